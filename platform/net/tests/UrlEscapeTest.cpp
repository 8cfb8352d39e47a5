/*
 * Pins down how addresses are escaped, turned back and shortened for messages. Escaping works on
 * the part before the query or fragment, while unescaping covers the whole text, and the length
 * limit and its error are checked at the boundary.
 */
#include <gtest/gtest.h>

#include "platform/net/Failure.h"
#include "platform/net/UrlEscape.h"
#include "platform/vb/RuntimeError.h"

namespace {

TEST(UrlEscapeTest, EscapesOnlyThePartBeforeTheQuery) {
  struct Case {
    QString in, out;
  };
  // The space after ? or # stays, while the one in the path becomes %20. A percent sign is escaped
  // even when it stands alone, so 100% gives 100%25, and ñ becomes the single byte %F1, not its
  // two UTF-8 bytes.
  const Case cases[] = {
      {QStringLiteral("http://h/CommerceFavIcon/Mi Tienda+1?ApiKey=a b"),
       QStringLiteral("http://h/CommerceFavIcon/Mi%20Tienda+1?ApiKey=a b")},
      {QStringLiteral("http://h/100%/a\"b<c>|{}^`\\"),
       QStringLiteral("http://h/100%25/a%22b%3Cc%3E%7C%7B%7D%5E%60%5C")},
      {QStringLiteral("http://h/año#sección 1"), QStringLiteral("http://h/a%F1o#sección 1")},
      {QStringLiteral("http://h/a-b_c.d~e/f;g=h&i"), QStringLiteral("http://h/a-b_c.d~e/f;g=h&i")},
      {QString(), QString()},
  };
  for (const Case& c : cases) EXPECT_EQ(net::UrlEscape(c.in), c.out) << c.in.toStdString();
}

TEST(UrlEscapeTest, UnescapeTurnsEveryHexPairBack) {
  EXPECT_EQ(net::UrlUnescape(QStringLiteral("Mi%20Tienda%2B1?q=%F1%25")),
            QStringLiteral("Mi Tienda+1?q=ñ%"));
  // A percent sign without two hex digits after it is left as it stands.
  EXPECT_EQ(net::UrlUnescape(QStringLiteral("100%ZZ%4")), QStringLiteral("100%ZZ%4"));
  const QString text = QStringLiteral("http://h/a b%c/ñ");
  EXPECT_EQ(net::UrlUnescape(net::UrlEscape(text)), text);
}

TEST(UrlEscapeTest, LongerThan2048IsRefused) {
  // Escaping does not lengthen the letter a, so 2048 in gives 2048 out; one more is refused.
  EXPECT_EQ(net::UrlEscape(QString(2048, QLatin1Char('a'))).size(), 2048);
  try {
    net::UrlEscape(QString(2049, QLatin1Char('a')), QStringLiteral("URLUtility.URLEncode"));
    FAIL() << "no error";
  } catch (const vb::RuntimeError& e) {
    EXPECT_EQ(e.Number, net::kErrUrlTooLong);
    // The cast compares the low 32 bits as unsigned, whether or not the number is held as a
    // negative value.
    EXPECT_EQ(static_cast<quint32>(e.Number), 0x8004D700u);
    EXPECT_EQ(e.Description, QStringLiteral("URL parameter too long"));
    EXPECT_EQ(e.Source, QStringLiteral("URLUtility.URLEncode"));
  }
}

TEST(UrlEscapeTest, AddressesInMessagesLoseTheirSecrets) {
  // User, password, query and fragment go; scheme, host, port and path stay.
  EXPECT_EQ(
      net::RedactedUrl(QStringLiteral("https://u:clave@h:8080/api/ProductInfo/779?ApiKey=K#x")),
      QStringLiteral("https://h:8080/api/ProductInfo/779"));
  EXPECT_EQ(net::RedactedUrl(QStringLiteral("https://h/Ticket/Consumir?t=UNO")),
            QStringLiteral("https://h/Ticket/Consumir"));
}

}  // namespace
