#pragma once
// Sending a mail over SMTP: plain (no login), STARTTLS or TLS from the start, login, one or
// many recipients, the HTML body with its pictures and the attachments as MIME.
// Failures raise vb::RuntimeError with the numbers of the mail objects the form tests.

#include <QString>

#include "platform/net/MailMessage.h"
#include "platform/net/Transfer.h"

namespace net {

enum class SmtpSecurity { None, StartTls, Tls };

struct SmtpAccount {
  QString server;
  QString port;  // as the account keeps it; empty gives 25, or 465 with Tls
  SmtpSecurity security = SmtpSecurity::StartTls;
  QString user;
  QString password;
};

inline constexpr long kErrAccountData = 3749;             // the account cannot be used as it is
inline constexpr long kErrMissingData = -2147220979L;     // 0x8004020D
inline constexpr long kErrLoginFailed = -2147220975L;     // 0x80040211
inline constexpr long kErrServerRejected = -2147220977L;  // 0x8004020F
inline constexpr long kErrConnectionLost = -2147220974L;  // 0x80040212
inline constexpr long kErrNoConnection = -2147220973L;    // 0x80040213
// Ours: the server took the mail's content and the answer never came, so the mail may
// have gone. Not a failure to log as one.
inline constexpr long kErrOutcomeUnknown = -2147220972L;  // 0x80040214

class SmtpClient {
 public:
  explicit SmtpClient(SmtpAccount account, Options options = {});

  // With a login, an account without TLS still sends it only after STARTTLS: a password
  // never goes over the wire in the clear.
  void Send(const MailMessage& message);

  Options& options() { return transfer_.options(); }

 private:
  Transfer transfer_;
  SmtpAccount account_;
};

}  // namespace net
