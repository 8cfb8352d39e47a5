#pragma once
// A mail as the mail form builds it: sender, recipients, subject, an HTML body, pictures
// embedded by Content-ID and attached files.

#include <QList>
#include <QString>

namespace net {

struct MailFilePart {
  QString path;
  QString contentId;  // empty for an attachment
};

class MailMessage {
 public:
  QString From;  // "Name<addr>" or "addr"
  QString To;    // one or many addresses separated by ";"
  QString Subject;
  QString HTMLBody;

  // A picture the body shows as "cid:" + contentId. Raises error 53 when the file is missing.
  void AddRelatedBodyPart(const QString& path, const QString& contentId);
  // Raises error 53 for an empty path or a missing file, as the mail object did.
  void AddAttachment(const QString& path);

  const QList<MailFilePart>& relatedParts() const { return related_; }
  const QList<MailFilePart>& attachments() const { return attachments_; }

 private:
  QList<MailFilePart> related_;
  QList<MailFilePart> attachments_;
};

}  // namespace net
