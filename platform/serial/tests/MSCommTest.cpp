/*
 * Drives MSComm against a socat pty pair, a plain file and a path that does not exist, and checks
 * the mapping from COM numbers to device paths. MappedPort points one number at a test device,
 * errorOf() turns a raised error into its number, and heldDescriptor() finds the open device so
 * its line settings can be read. In the main test a reader thread collects everything written, and
 * the result is compared byte by byte.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/serial/MSComm.h"
#include "platform/serial/PortMapping.h"
#include "platform/serial/testing/PtyPair.h"
#include "platform/vb/RuntimeError.h"

using serial::MSComm;

namespace {

// Maps one COM number to a path for the test's lifetime.
struct MappedPort {
  // The resolver is process-wide, so two of these must not overlap; numbers other than the mapped
  // one get an empty text and fall back to the system's port.
  MappedPort(int number, const QString& path) {
    serial::SetPortResolver([number, path](int n) { return n == number ? path : QString(); });
  }
  // An empty resolver brings back the default that reads the environment, on which the PortMapping
  // test relies.
  ~MappedPort() { serial::SetPortResolver({}); }
};

// The descriptor this process holds on the device. The port is opened exclusively, as a
// printer's port must be, so a second open is refused to anyone but root: the line settings
// are read through the port's own descriptor.
int heldDescriptor(const QString& device) {
  // The device path is a link made by socat, while /proc/self/fd shows the real device, so the
  // link is resolved before comparing.
  const QString target = QFileInfo(device).canonicalFilePath();
  const QDir fds(QStringLiteral("/proc/self/fd"));
  for (const QString& entry : fds.entryList(QDir::System | QDir::NoDotAndDotDot)) {
    if (QFileInfo(fds.filePath(entry)).symLinkTarget() == target) return entry.toInt();
  }
  return -1;
}

long errorOf(const std::function<void()>& f, QString* description = nullptr) {
  try {
    f();
  } catch (const vb::RuntimeError& e) {
    if (description) *description = e.Description;
    return e.Number;
  }
  // Zero stands for no error raised.
  return 0;
}

}  // namespace

TEST(MSComm, TicketBytesReachThePrinterWhole9600_8N1) {
  PtyPair pty;
  ASSERT_TRUE(pty.ok()) << "socat did not make the pty pair";
  MappedPort map(5, pty.printerEnd());

  QByteArray ticket = QByteArray::fromHex("1b21200d1b6101");  // wide centred
  ticket += QByteArray("EL COMEDOR\n");
  QByteArray bulk(48 * 1024, 'x');  // far more than the pty holds: close must wait for it
  // A repeating alphabet makes shifted or swapped blocks fail the comparison, which a run of equal
  // letters would let pass.
  for (int i = 0; i < bulk.size(); ++i) bulk[i] = char('a' + i % 26);
  // The literal is split after \xf1 because the following "a" is a hexadecimal digit and would be
  // read as part of the escape. In all 7 + 11 + 5 + 49152 + 3 = 49178 bytes are expected.
  const QByteArray expected = ticket +
                              "Ca\xf1"
                              "a\n" +
                              bulk + QByteArray::fromHex("1d5600");

  // The reader must run before the first write: the bulk does not fit in the pty, and closing
  // would otherwise wait with nobody emptying it.
  auto received = pty.readAsync(int(expected.size()), 20000);
  MSComm com;
  com.SetCommPort(5);
  com.SetPortOpen(true);
  ASSERT_TRUE(com.PortOpen());

  // The line as the printer expects it, read from the device itself.
  const int fd = heldDescriptor(pty.printerEnd());
  ASSERT_GE(fd, 0);
  termios t{};
  ASSERT_EQ(::tcgetattr(fd, &t), 0);
  EXPECT_EQ(cfgetospeed(&t), speed_t(B9600));
  EXPECT_EQ(t.c_cflag & CSIZE, tcflag_t(CS8));
  // One masked comparison covers parity, the second stop bit and hardware flow control, all of
  // which must be off.
  EXPECT_EQ(t.c_cflag & (PARENB | CSTOPB | CRTSCTS), tcflag_t(0));

  com.Output(ticket);
  com.Output(QString::fromUtf8("Caña\n"));  // one Windows-1252 byte a character
  com.Output(bulk);
  com.Output(QByteArray::fromHex("1d5600"));
  // Closing throws if bytes are left over, so getting past this line already means that the queues
  // ran empty in time.
  com.SetPortOpen(false);
  EXPECT_FALSE(com.PortOpen());
  const QByteArray got = received.get();
  EXPECT_EQ(got.size(), expected.size());
  EXPECT_TRUE(got == expected);
}

TEST(MSComm, AMissingOrUnfitDeviceHasItsOwnError) {
  QTemporaryDir dir;
  QFile plain(dir.filePath(QStringLiteral("archivo")));
  ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  plain.close();
  struct Case {
    QString path;
    long number;
    QString says;
  } cases[] = {
      {dir.filePath(QStringLiteral("no-existe")), serial::comNoDevice,
       QStringLiteral("PUERTO_COM7")},
      {plain.fileName(), serial::comPortBusy, QStringLiteral("puerto serie")},
  };
  // The missing path is stopped by the existence check, whose message names the setting to
  // correct. The plain file passes that check and fails when opened as a port, which gives
  // comPortBusy.
  for (const auto& c : cases) {
    MappedPort map(7, c.path);
    MSComm com;
    com.SetCommPort(7);
    QString description;
    EXPECT_EQ(errorOf([&] { com.SetPortOpen(true); }, &description), c.number)
        << c.path.toStdString();
    EXPECT_TRUE(description.contains(c.path)) << description.toStdString();
    EXPECT_TRUE(description.contains(c.says)) << description.toStdString();
    EXPECT_FALSE(com.PortOpen());
  }
}

TEST(MSComm, MembersRefuseWhatTheControlRefuses) {
  MSComm com;
  // 0 and 256 are the nearest values outside the accepted range of 1 to 255.
  EXPECT_EQ(errorOf([&] { com.SetCommPort(0); }), serial::comPortInvalid);
  EXPECT_EQ(errorOf([&] { com.SetCommPort(256); }), serial::comPortInvalid);
  EXPECT_EQ(errorOf([&] { com.Output(QStringLiteral("x")); }), serial::comPortNotOpen);
  EXPECT_EQ(errorOf([&] { com.SetPortOpen(false); }), 0);  // closing a closed port is nothing

  PtyPair pty;
  ASSERT_TRUE(pty.ok());
  MappedPort map(12, pty.printerEnd());
  com.SetCommPort(12);
  com.SetPortOpen(true);
  // 3 is a valid number, so only the open port can be the reason for the refusal.
  EXPECT_EQ(errorOf([&] { com.SetCommPort(3); }), serial::comPortAlreadyOpen);
  EXPECT_EQ(errorOf([&] { com.SetPortOpen(true); }), serial::comPortAlreadyOpen);
  // The refused change must leave the earlier number in place.
  EXPECT_EQ(com.CommPort(), 12);
  com.SetPortOpen(false);
}

TEST(PortMapping, TheSettingNamesTheDeviceElseTheSystemsPort) {
  qunsetenv("ORVOLAN_PUERTO_COM3");
  EXPECT_EQ(serial::DevicePathOfPort(1), QStringLiteral("/dev/ttyS0"));
  EXPECT_EQ(serial::DevicePathOfPort(12), QStringLiteral("/dev/ttyS11"));
  // The surrounding spaces check that the setting is trimmed before use.
  qputenv("ORVOLAN_PUERTO_COM3", " /dev/ttyUSB0 ");
  EXPECT_EQ(serial::DevicePathOfPort(3), QStringLiteral("/dev/ttyUSB0"));
  // COM4 has no setting here, so setting COM3 must not affect it: 4 - 1 gives ttyS3.
  EXPECT_EQ(serial::DevicePathOfPort(4), QStringLiteral("/dev/ttyS3"));
  qunsetenv("ORVOLAN_PUERTO_COM3");
}
