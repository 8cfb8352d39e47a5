/*
 * Sends a mail over SMTP with libcurl and reports problems as vb::RuntimeError. Send checks
 * account and message before it sets up the transfer, then puts address, encryption, envelope,
 * headers and MIME body on the handle. The handle only points to the lists and the MIME tree, so
 * these must outlive perform. The server's reply lines are copied before the handle is reset, and
 * raiseFailure uses them to tell an unknown outcome from a plain failure.
 */
#include "platform/net/SmtpClient.h"

#include <curl/curl.h>
#include <QDateTime>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QUuid>

#include <memory>

#include "platform/net/MimeText.h"
#include "platform/vb/RuntimeError.h"

namespace net {

namespace {

// Parsed once and used twice, for the addresses given to the server and for the From and To
// headers, so the two agree.
struct Envelope {
  MailAddress from;
  QList<MailAddress> to;
};

[[noreturn]] void raise(long number, const QString& text) { throw vb::RuntimeError(number, text); }

Envelope checkedEnvelope(const MailMessage& m) {
  Envelope e;
  QString error;
  if (HasLineBreak(m.Subject))
    raise(vb::vbErrInvalidCall,
          QStringLiteral("El asunto del correo no puede llevar ") + LineBreakKind(m.Subject));
  // Tested on its own because ParseMailAddress would call a blank sender invalid rather than
  // missing.
  if (m.From.trimmed().isEmpty())
    raise(kErrMissingData, QStringLiteral("Falta el remitente del correo"));
  if (!ParseMailAddress(m.From, &e.from, &error) || !ParseAddressList(m.To, &e.to, &error))
    raise(vb::vbErrInvalidCall, error);
  // ParseAddressList skips blank pieces and succeeds, so a text such as " ; " gets this far with
  // no recipient.
  if (e.to.isEmpty()) raise(kErrMissingData, QStringLiteral("Falta el destinatario del correo"));
  return e;
}

int checkedPort(const SmtpAccount& a) {
  // StartTls also defaults to 25, since such a connection begins unencrypted; only Tls takes 465.
  if (a.port.trimmed().isEmpty()) return a.security == SmtpSecurity::Tls ? 465 : 25;
  bool ok = false;
  const int port = a.port.trimmed().toInt(&ok);
  if (!ok || port < 1 || port > 65535)
    raise(kErrAccountData, QStringLiteral("El puerto del servidor de correo no es válido"));
  return port;
}

QByteArray mimeTypeOf(const QString& path) {
  // Goes by the name alone, without opening the file; an unknown extension gives
  // application/octet-stream.
  return QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension).name().toLatin1();
}

void addFilePart(curl_mime* mime, const MailFilePart& file) {
  curl_mimepart* part = curl_mime_addpart(mime);
  // This call also sets the part's file name from the path, so the name can only be cleared after
  // it.
  curl_mime_filedata(part, QFileInfo(file.path).absoluteFilePath().toLocal8Bit().constData());
  // libcurl would quote the name as it is, line breaks and all: the header is ours.
  curl_mime_filename(part, nullptr);
  curl_mime_type(part, mimeTypeOf(file.path).constData());
  curl_mime_encoder(part, "base64");
  const bool inlined = !file.contentId.isEmpty();
  curl_slist* headers = nullptr;
  if (inlined)
    headers =
        curl_slist_append(headers, ("Content-ID: <" + file.contentId.toLatin1() + ">").constData());
  headers = curl_slist_append(headers, ContentDisposition(inlined ? "inline" : "attachment",
                                                          QFileInfo(file.path).fileName())
                                           .constData());
  // The 1 hands the list over to the part, which frees it; freeing it here as well would be a
  // double free. A Content-Disposition in the list replaces the one libcurl would write.
  curl_mime_headers(part, headers, 1);
}

void addHtmlPart(curl_mime* mime, const QString& html) {
  const QByteArray bytes = html.toUtf8();
  curl_mimepart* part = curl_mime_addpart(mime);
  // libcurl copies the data, so bytes may go out of scope on return.
  curl_mime_data(part, bytes.constData(), static_cast<size_t>(bytes.size()));
  curl_mime_type(part, "text/html; charset=utf-8");
  // Keeps the lines short and in ASCII however long the lines of the HTML are.
  curl_mime_encoder(part, "quoted-printable");
}

// multipart/mixed { multipart/related { html, pictures } | html, attachments }
curl_mime* buildMime(CURL* curl, const MailMessage& m) {
  curl_mime* mime = curl_mime_init(curl);
  if (m.relatedParts().isEmpty()) {
    addHtmlPart(mime, m.HTMLBody);
  } else {
    curl_mime* related = curl_mime_init(curl);
    // The HTML goes in first because readers take the first part of multipart/related as the root
    // that refers to the others.
    addHtmlPart(related, m.HTMLBody);
    for (const MailFilePart& p : m.relatedParts()) addFilePart(related, p);
    curl_mimepart* part = curl_mime_addpart(mime);
    // The part now owns related, so freeing the outer mime frees both.
    curl_mime_subparts(part, related);
    curl_mime_type(part, "multipart/related");
  }
  for (const MailFilePart& p : m.attachments()) addFilePart(mime, p);
  return mime;
}

// Returns a list the caller must free. curl_slist_append copies each line, so the local texts need
// not outlive the call.
curl_slist* buildHeaders(const MailMessage& m, const Envelope& e) {
  QByteArray to;
  for (const MailAddress& a : e.to) to += (to.isEmpty() ? "" : ", ") + FormatMailAddress(a);
  // The Message-ID pairs a fresh UUID with the sender's domain, so sending the same mail twice
  // gives two identifiers.
  const QString domain = e.from.address.section(QLatin1Char('@'), 1);
  const QList<QByteArray> lines = {
      "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1(),
      "From: " + FormatMailAddress(e.from),
      "To: " + to,
      "Subject: " + EncodeHeaderText(m.Subject),
      "Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + "@" +
          domain.toLatin1() + ">",
  };
  curl_slist* headers = nullptr;
  for (const QByteArray& line : lines) headers = curl_slist_append(headers, line.constData());
  return headers;
}

// Accepts replies such as "450 ..." (temporary) and "550 ..." (permanent); a text under three
// characters is no reply code.
bool isServerRefusal(const QString& line) {
  return line.size() >= 3 && (line[0] == QLatin1Char('4') || line[0] == QLatin1Char('5')) &&
         line[1].isDigit() && line[2].isDigit();
}

// The server asked for the content (354) and gave no answer after it: the final dot may
// have reached it, and with it the mail.
bool contentWithoutAnswer(const Failure& f, const QList<QByteArray>& lines) {
  // Only the last line is looked at: a reply after the content, such as 250 or 554, would stand
  // there instead of the 354.
  return (f.code == kTimeout || f.code == kConnectionAborted) && !lines.isEmpty() &&
         lines.last().startsWith("354");
}

[[noreturn]] void raiseFailure(const Failure& f, const QList<QByteArray>& lines) {
  // Must come before the switch, where kConnectionAborted would be reported as a lost connection
  // and invite sending a mail twice that may have arrived.
  if (contentWithoutAnswer(f, lines))
    raise(kErrOutcomeUnknown,
          QStringLiteral("Puede haberse enviado: el servidor de correo no confirmó la recepción "
                         "del mensaje (%1). Revise si llegó antes de enviarlo de nuevo")
              .arg(f.code == kTimeout ? QStringLiteral("se agotó el tiempo de espera")
                                      : QStringLiteral("se cortó la conexión")));
  switch (f.code) {
    case kCannotConnect:
    case kNameNotResolved:
      raise(kErrNoConnection,
            QStringLiteral("No se pudo conectar con el servidor de correo: %1").arg(f.description));
    case kIncorrectPassword:
      raise(kErrLoginFailed, QStringLiteral("El servidor de correo rechazó el usuario o la "
                                            "contraseña de la cuenta"));
    case kFileNotFound:
      raise(vb::vbErrFileNotFound, QStringLiteral("No se pudo leer un archivo adjunto"));
    case kConnectionAborted:
    case kExtendedError:
    case kInvalidServerResponse:
      // These three codes can also cover a refusal, so the reply text decides: with a 4xx or 5xx
      // reply the server's words are shown, otherwise the connection counts as lost.
      if (isServerRefusal(f.serverResponse))
        raise(kErrServerRejected,
              QStringLiteral("El servidor de correo rechazó el envío: %1").arg(f.serverResponse));
      raise(kErrConnectionLost, QStringLiteral("Se perdió la conexión con el servidor de "
                                               "correo antes de terminar el envío"));
    // A timeout before the 354 reply ends up here.
    default:
      raise(HResultOf(f.code), f.description);
  }
}

}  // namespace

SmtpClient::SmtpClient(SmtpAccount account, Options options)
    : transfer_(std::move(options)), account_(std::move(account)) {}

void SmtpClient::Send(const MailMessage& message) {
  if (account_.server.trimmed().isEmpty())
    raise(kErrMissingData, QStringLiteral("Falta el servidor de correo de la cuenta"));
  if (HasLineBreak(account_.server) || HasLineBreak(account_.user))
    raise(kErrAccountData, QStringLiteral("El servidor o el usuario de la cuenta no son válidos"));
  const int port = checkedPort(account_);
  const Envelope envelope = checkedEnvelope(message);

  transfer_.reset();
  CURL* h = transfer_.handle();
  transfer_.setProtocols("smtp,smtps");
  const bool implicitTls = account_.security == SmtpSecurity::Tls;
  transfer_.setUrl(QStringLiteral("%1://%2:%3")
                       .arg(implicitTls ? QStringLiteral("smtps") : QStringLiteral("smtp"),
                            account_.server.trimmed())
                       .arg(port));
  const bool login = !account_.user.trimmed().isEmpty();
  // With a login, encryption is demanded even when the account is set to None, so the password
  // does not travel in clear: CURLUSESSL_ALL fails the transfer if the server offers no STARTTLS.
  // Only None without a user leaves it out; smtps is encrypted from the start.
  if (!implicitTls && (account_.security == SmtpSecurity::StartTls || login))
    curl_easy_setopt(h, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
  if (login) transfer_.setCredentials(account_.user.trimmed(), account_.password);

  // libcurl copies string options, so this temporary may die at once. The recipient list below is
  // not copied and is freed only after perform.
  curl_easy_setopt(h, CURLOPT_MAIL_FROM,
                   ("<" + envelope.from.address.toLatin1() + ">").constData());
  curl_slist* rcpt = nullptr;
  for (const MailAddress& a : envelope.to)
    rcpt = curl_slist_append(rcpt, ("<" + a.address.toLatin1() + ">").constData());
  curl_easy_setopt(h, CURLOPT_MAIL_RCPT, rcpt);
  // Owned by a unique_ptr, as the MIME tree is, so both are also freed when one of the raises
  // below leaves the function.
  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(
      buildHeaders(message, envelope), &curl_slist_free_all);
  curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
  std::unique_ptr<curl_mime, decltype(&curl_mime_free)> mime(buildMime(h, message),
                                                             &curl_mime_free);
  curl_easy_setopt(h, CURLOPT_MIMEPOST, mime.get());
  curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);

  const Failure f = transfer_.perform();
  // A copy, taken before the reset below, so raiseFailure does not depend on what the transfer
  // still holds.
  const QList<QByteArray> lines = transfer_.headerLines();
  curl_slist_free_all(rcpt);
  // Nothing of the account may stay in the handle once the mail is gone.
  transfer_.reset();
  // Only this combination demands encryption the account did not ask for, so the text points to
  // the account settings. The same failure under StartTls or Tls goes to raiseFailure.
  if (f && login && account_.security == SmtpSecurity::None && f.code == kSecureFailure)
    raise(HResultOf(kSecureFailure),
          QStringLiteral("El servidor de correo no ofrece una conexión cifrada (STARTTLS) y la "
                         "contraseña de la cuenta no se envía sin cifrar. Configure la cuenta "
                         "con conexión segura"));
  if (f) raiseFailure(f, lines);
}

}  // namespace net
