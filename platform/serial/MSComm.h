#pragma once
// The serial communications control as the ticket printer uses it: a port number, open and
// close, and text written out. The line is 9600 baud, 8 data bits, no parity, 1 stop bit.

#include <QByteArray>
#include <QString>
#include <memory>

namespace serial {

class PuertoSerie;

// Error numbers raised (vb::RuntimeError), each with its own Spanish description.
enum MSCommError : long {
  comPortInvalid = 8002,      // number out of range
  comPortAlreadyOpen = 8005,  // CommPort changed or port opened twice
  comPortBusy = 8010,         // the device exists but cannot be opened (in use, no rights)
  comNoDevice = 8012,         // no device at the port's path
  comSetCommStateFailed = 8015,
  comPortNotOpen = 8018,  // Output on a closed port
  comWriteError = 8020,   // bytes not accepted, or not all sent before closing
};

class MSComm {
 public:
  MSComm();
  ~MSComm();
  MSComm(const MSComm&) = delete;
  MSComm& operator=(const MSComm&) = delete;

  int CommPort() const { return commPort_; }
  // 1 to 255; not while the port is open.
  void SetCommPort(int number);

  bool PortOpen() const;
  // True opens the port's device; false sends every byte still pending, then closes.
  void SetPortOpen(bool open);

  // One byte a character in Windows-1252.
  void Output(const QString& text);
  void Output(const QByteArray& bytes);

  // The device the port was (or would be) opened on.
  QString DevicePath() const;

  // Longest wait for the pending bytes when closing, beyond their time on the line.
  static constexpr int kDrainSlackMs = 3000;

 private:
  void open();
  void drainAndClose();
  [[noreturn]] void fail(long number, const QString& description);

  int commPort_ = 1;
  std::unique_ptr<PuertoSerie> port_;
};

}  // namespace serial
