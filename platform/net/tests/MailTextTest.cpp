/*
 * Checks how sender and recipient text is parsed into name and address, and how names and header
 * text are written back out for a mail header. The parsing cases run from a table, followed by a
 * list with blank entries; the encoding cases compare exact bytes or the limits of an encoded
 * word.
 */
#include <gtest/gtest.h>

#include "platform/net/MimeText.h"

namespace {

TEST(MailTextTest, AddressesAreReadWithOrWithoutAName) {
  struct Case {
    QString text;
    bool ok;
    QString name, address;
  };
  const Case cases[] = {
      {QStringLiteral("a@b.test"), true, QString(), QStringLiteral("a@b.test")},
      {QStringLiteral("Envio Automatico<a@b.test>"), true, QStringLiteral("Envio Automatico"),
       QStringLiteral("a@b.test")},
      {QStringLiteral(" \"Pérez, Ana\" <ana@b.test> "), true, QStringLiteral("Pérez, Ana"),
       QStringLiteral("ana@b.test")},
      {QStringLiteral("sin-arroba"), false, {}, {}},
      {QStringLiteral("a@b.test\r\nBcc: c@d.test"), false, {}, {}},
      {QStringLiteral("Yo <a@b@c>"), false, {}, {}},
      {QStringLiteral("ñandú@b.test"), false, {}, {}},
  };
  for (const Case& c : cases) {
    net::MailAddress a;
    QString error;
    EXPECT_EQ(net::ParseMailAddress(c.text, &a, &error), c.ok) << c.text.toStdString();
    // A refused text must also leave a reason in error; name and address are not looked at then.
    if (!c.ok) {
      EXPECT_FALSE(error.isEmpty());
      continue;
    }
    EXPECT_EQ(a.name, c.name);
    EXPECT_EQ(a.address, c.address);
  }
  QList<net::MailAddress> list;
  QString error;
  // Both separators count and blank entries are dropped, so this text gives 2 addresses. A line
  // feed between entries is refused below, not trimmed away.
  ASSERT_TRUE(net::ParseAddressList(QStringLiteral("a@b.test; ;c@d.test,"), &list, &error));
  EXPECT_EQ(list.size(), 2);
  EXPECT_FALSE(net::ParseAddressList(QStringLiteral("a@b.test;\nc@d.test"), &list, &error));
}

TEST(MailTextTest, NonAsciiHeaderTextIsEncodedInShortWords) {
  EXPECT_EQ(net::EncodeHeaderText(QStringLiteral("Remito 45")), QByteArray("Remito 45"));
  const QByteArray encoded = net::EncodeHeaderText(QString(60, QChar(0x00F1)));  // ñ x 60
  // 60 ñ are 120 bytes in UTF-8 and 160 base64 characters, while a word of 75 has room for 63
  // beside its 12 of wrapping, so the text has to be split.
  for (const QByteArray& word : encoded.split(' ')) {
    EXPECT_TRUE(word.startsWith("=?UTF-8?B?") && word.endsWith("?="));
    EXPECT_LE(word.size(), 75);
  }
  EXPECT_EQ(net::FormatMailAddress({QStringLiteral("Envio"), QStringLiteral("a@b.test")}),
            QByteArray("\"Envio\" <a@b.test>"));
  EXPECT_EQ(net::FormatMailAddress({QString(), QStringLiteral("a@b.test")}),
            QByteArray("<a@b.test>"));
}

}  // namespace
