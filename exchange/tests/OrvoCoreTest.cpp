/*
 * Checks how a stored browser command turns into a started OrvoCore module. The first test feeds
 * command lines to the address helpers with no setup at all. The Modulos tests run AbrirOrvoCore
 * against a test HTTPS peer whose answer depends on the ticket route set in the environment, while
 * Registra stands in for the program launcher and leaves what it was given in two globals. Each of
 * those tests sets the ticket route before the call, and TearDown clears it.
 */
#include "data/DB_Dll.h"
#include "data/GlobalesSesion.h"
#include "data/testing/BaseDatosPrueba.h"
#include "exchange/OrvoCore.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/net/TrustStore.h"
#include "platform/net/testing/Peers.h"
#include "platform/net/testing/TestCertificates.h"
#include "session/ModConfiguracion.h"
#include "session/ModLanzador.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace {

using namespace exchange;

TEST(DireccionesWeb, AddressPartsAndEncoding) {
  const struct {
    const char* comando;
    const char* direccion;
    const char* base;
    const char* modulo;
  } casos[] = {
      {"msedge --app=\"https://h:8443/ventas/pedidos?directo=1#x\"",
       "https://h:8443/ventas/pedidos?directo=1#x", "https://h:8443", "ventas/pedidos"},
      {"msedge --app='https://h/a b?directo=1", "https://h/a b?directo=1", "https://h", "a b"},
      {"msedge --APP=https://h/m?directo=1 --otro", "https://h/m?directo=1", "https://h", "m"},
      {"msedge --app=https://h?directo=1", "https://h?directo=1", "https://h?directo=1", ""},
      {"msedge", "", "", ""},
  };
  for (const auto& c : casos) {
    const QString d = ExtraeUrlApp(QString::fromUtf8(c.comando));
    EXPECT_EQ(d, QString::fromUtf8(c.direccion)) << c.comando;
    EXPECT_EQ(ObtieneUrlBase(d), QString::fromUtf8(c.base)) << c.comando;
    EXPECT_EQ(ObtieneModuloUrl(d), QString::fromUtf8(c.modulo)) << c.comando;
  }
  // Escapes are per UTF-8 byte: ñ gives two, € gives three. The slash is escaped as well, while
  // the tilde stays.
  EXPECT_EQ(CodificaUrl(QStringLiteral("a ñ€/~")), QStringLiteral("a%20%C3%B1%E2%82%AC%2F~"));
  EXPECT_FALSE(AbrirOrvoCore(QStringLiteral("msedge --app=https://h/m"), false));
}

// The browser as the program starts it: the program and its argument list.
QString gPrograma;
QStringList gArgumentos;
// Starts nothing. The launcher hook takes a plain function pointer, which can carry no state, so
// the call is kept in file globals.
qint64 Registra(const QString& programa, const QStringList& argumentos) {
  gPrograma = programa;
  gArgumentos = argumentos;
  return 4242;
}

class Modulos : public BaseDatosPrueba {
 protected:
  void SetUp() override {
    BaseDatosPrueba::SetUp();
    abreBaseDemo();
    const auto& cert = net_testing::Certificates();
    ASSERT_TRUE(cert.ok) << cert.error.toStdString();
    // The peer's certificate comes from the test set, so its CA has to be installed before an
    // https call can accept it.
    net::SetInstallationCaFile(cert.caFile);
    peer_ = std::make_unique<net_testing::HttpPeer>(cert.serverCert, cert.serverKey);
    ASSERT_TRUE(peer_->ready());
    // Trailing slashes go because the tests append paths that begin with one.
    base_ = peer_->url(QString());
    while (base_.endsWith(QLatin1Char('/'))) base_.chop(1);
    qputenv("ORVOLAN_ORVOCORE_BASE", base_.toUtf8());
    qputenv("ORVOLAN_ORVOCORE_NAVEGADOR", "/usr/bin/navegador");
    qputenv("ORVOLAN_ORVOCORE_RUTA_CONSUMO", "/consumir");
    setArrancaPrograma(&Registra);
    gDB().gUsuario = QStringLiteral("sa");
    gDB().gUserPassWord = QStringLiteral("clave sql");
    gUsuarioLogeado = QStringLiteral("ADMIN");
    // The ñ makes the ticket test show that the password is sent as UTF-8 escapes.
    gClaveUsuario = QStringLiteral("añil");
    // The globals outlive a test, and two tests rely on an empty list to show that no browser was
    // started.
    gPrograma.clear();
    gArgumentos.clear();
  }
  // The environment, the launcher hook and the CA file belong to the whole process, so they would
  // leak into later tests.
  void TearDown() override {
    for (const char* v : {"ORVOLAN_ORVOCORE_BASE", "ORVOLAN_ORVOCORE_NAVEGADOR",
                          "ORVOLAN_ORVOCORE_RUTA_CONSUMO", "ORVOLAN_ORVOCORE_RUTA_TICKET"})
      qunsetenv(v);
    setArrancaPrograma(nullptr);
    net::SetInstallationCaFile(QString());
    BaseDatosPrueba::TearDown();
  }
  QString comando(const QString& base) const {
    return QStringLiteral("msedge --app=\"") + base + QStringLiteral("/ventas/pedidos?directo=1\"");
  }
  std::unique_ptr<net_testing::HttpPeer> peer_;
  QString base_;
};

TEST_F(Modulos, TicketOpensTheModuleWithTheAddressAsOneArgument) {
  qputenv("ORVOLAN_ORVOCORE_RUTA_TICKET", "/echo");  // the peer answers what it received
  // The blanks around 12 must be gone in the posted body, which is checked to end in
  // idBaseCentral=12.
  fijaCfg(QStringLiteral("ORVOCORE_IDBASE"), QStringLiteral(" 12 "));
  EXPECT_TRUE(AbrirOrvoCore(comando(base_), true));
  ASSERT_EQ(gArgumentos.size(), 1);
  EXPECT_EQ(gPrograma, QStringLiteral("/usr/bin/navegador"));
  const QString prefijo = QStringLiteral("--app=") + base_ + QStringLiteral("/consumir?t=");
  ASSERT_TRUE(gArgumentos.at(0).startsWith(prefijo)) << gArgumentos.at(0).toStdString();
  // With /echo the ticket is the peer's whole JSON reply, so undoing the percent escapes gives
  // back the request, its body in base64.
  const QString ticket = QUrl::fromPercentEncoding(gArgumentos.at(0).mid(prefijo.size()).toUtf8());
  const QJsonObject eco = QJsonDocument::fromJson(ticket.toUtf8()).object();
  EXPECT_EQ(eco.value(QStringLiteral("method")).toString(), QStringLiteral("POST"));
  const QString cuerpo = QString::fromUtf8(
      QByteArray::fromBase64(eco.value(QStringLiteral("body")).toString().toLatin1()));
  EXPECT_TRUE(cuerpo.contains(QStringLiteral("&modulo=ventas%2Fpedidos&")));
  EXPECT_TRUE(cuerpo.contains(QStringLiteral("passwordSistema=a%C3%B1il")));
  EXPECT_TRUE(cuerpo.endsWith(QStringLiteral("&idBaseCentral=12"))) << cuerpo.toStdString();
}

// The first 428 brings up the input box, answered with 7; the retry gets 428 again and ends in a
// message instead of a second question. The id stays stored, and the result is true although no
// browser was started.
TEST_F(Modulos, MissingIdIsAskedOnceStoredAndASecondRefusalShown) {
  qputenv("ORVOLAN_ORVOCORE_RUTA_TICKET", "/status/428");
  cajas_->expectInputBox(QStringLiteral("7"), QStringLiteral("Id de base"));
  cajas_->expectMsgBox(dialogs::vbOK, QStringLiteral("HTTP: 428"), QStringLiteral("OrvoCore"));
  EXPECT_TRUE(AbrirOrvoCore(comando(base_), true));
  EXPECT_EQ(Cfg(QStringLiteral("ORVOCORE_IDBASE")), QStringLiteral("7"));
  EXPECT_TRUE(gArgumentos.isEmpty());
}

TEST_F(Modulos, CredentialsGoOnlyToTheConfiguredSecureBase) {
  qputenv("ORVOLAN_ORVOCORE_RUTA_TICKET", "/echo");
  cajas_->expectMsgBox(dialogs::vbOK, QStringLiteral("no es la de OrvoCore configurada"));
  EXPECT_TRUE(AbrirOrvoCore(comando(QStringLiteral("https://otro.example")), true));
  // The configured base is turned to http as well, so the two addresses match and only the scheme
  // is left to refuse. The copy matters: replace would otherwise change base_ itself.
  qputenv("ORVOLAN_ORVOCORE_BASE",
          QString(base_).replace(QStringLiteral("https"), QStringLiteral("http")).toUtf8());
  cajas_->expectMsgBox(dialogs::vbOK, QStringLiteral("dirección segura (https)"));
  EXPECT_TRUE(AbrirOrvoCore(
      comando(QString(base_).replace(QStringLiteral("https"), QStringLiteral("http"))), true));
  EXPECT_TRUE(gArgumentos.isEmpty());
}

}  // namespace
