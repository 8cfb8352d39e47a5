/*
 * Collects the file parts of a mail, checking each one as it is added. A failed check raises
 * before the append, so the lists keep only accepted parts.
 */
#include "platform/net/MailMessage.h"

#include <QFileInfo>

#include "platform/net/MimeText.h"
#include "platform/vb/RuntimeError.h"

namespace net {

namespace {

void requireFile(const QString& path) {
  // No file system name holds one: saying the file is missing would send the user looking.
  const qsizetype nul = path.indexOf(QChar(0));
  if (nul >= 0)
    vb::Raise(vb::vbErrBadFileName,
              QStringLiteral("El nombre del archivo a adjuntar lleva un carácter nulo (código 0) "
                             "después de \"%1\"")
                  .arg(path.left(nul)));
  const QFileInfo info(path);
  // A folder or an unreadable file is reported as missing too. The content is not read here, so
  // the file can still disappear before the mail is sent.
  if (path.trimmed().isEmpty() || !info.isFile() || !info.isReadable())
    vb::Raise(vb::vbErrFileNotFound,
              QStringLiteral("No se encontró el archivo a adjuntar: \"%1\"").arg(path));
}

}  // namespace

void MailMessage::AddRelatedBodyPart(const QString& path, const QString& contentId) {
  requireFile(path);
  // The identifier is later written between "<" and ">" in a Content-ID header, which these
  // characters would end early.
  if (HasLineBreak(contentId) || contentId.contains(QLatin1Char('<')) ||
      contentId.contains(QLatin1Char('>')))
    vb::Raise(vb::vbErrInvalidCall,
              QStringLiteral("El identificador de la imagen no es válido: \"%1\"").arg(contentId));
  related_.append({path, contentId});
}

void MailMessage::AddAttachment(const QString& path) {
  requireFile(path);
  attachments_.append({path, QString()});
}

}  // namespace net
