#pragma once
// Why a network call failed, as the Windows internet functions number it (12xxx), with
// the program's own Spanish text. The clients turn it into the numbers their callers test.

#include <QString>

namespace net {

enum InternetCode : int {
  kOk = 0,
  kFileNotFound = 2,      // a local file to send is missing
  kWriteFault = 29,       // a local file could not be written
  kInvalidName = 87,      // a name that would change the command it goes into
  kModuleNotFound = 126,  // libcurl could not be opened: the loader's reason says why
  kTimeout = 12002,
  kExtendedError = 12003,  // the server refused: its own answer says why
  kInvalidUrl = 12005,
  kUnrecognizedScheme = 12006,
  kNameNotResolved = 12007,
  kIncorrectPassword = 12014,
  kCancelled = 12017,
  kCannotConnect = 12029,
  kConnectionAborted = 12030,
  kCertDateInvalid = 12037,
  kCertNameInvalid = 12038,
  kInvalidCa = 12045,
  kInvalidServerResponse = 12152,
  kRedirectFailed = 12156,
  kSecureFailure = 12175,
};

struct Failure {
  int code = kOk;
  QString description;     // Spanish, never holds a secret
  QString serverResponse;  // the server's last answer line, when it gave one

  bool ok() const { return code == kOk; }
  explicit operator bool() const { return !ok(); }
};

// The program's text for an internet code.
QString InternetMessage(int code);
Failure MakeFailure(int code, const QString& detail = QString());

// The code as the HTTP objects raise it: 0x80070000 | code (12029 gives 0x80072EFD), as
// a signed 32-bit number.
long HResultOf(int code);
inline constexpr long kErrCannotConnect = -2147012867L;  // 0x80072EFD

// An address with its user, password, query and fragment cut off, for messages.
QString RedactedUrl(const QString& url);

}  // namespace net
