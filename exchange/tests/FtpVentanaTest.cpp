// The FTP window against a real FTP server (pyftpdlib, started by FtpPeer on 127.0.0.1) and a
// real secret store (gnome-keyring-daemon on a private session bus).

#include "data/Dll_Utiles.h"
#include "data/testing/BaseDatosPrueba.h"
#include "exchange/frmMainFTP.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/net/TrustStore.h"
#include "platform/net/testing/Files.h"
#include "platform/net/testing/Peers.h"
#include "platform/net/testing/TestCertificates.h"
#include "platform/secrets/SecretStore.h"
#include "platform/secrets/testing/PrivateSecretService.h"
#include "platform/vb/Regional.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSettings>
#include <QTreeWidget>

namespace {

using exchange::frmMainFTP;
using secrets_testing::PrivateSecretService;

const QString kUsuario = QStringLiteral("puesto1");
const QString kClave = QStringLiteral("Ftp-Secreta-7");

// The FTP window offscreen against the local FTP server (TLS offered, certificate checked).
class VentanaFtp : public BaseDatosPrueba {
 protected:
  void SetUp() override {
    BaseDatosPrueba::SetUp();
    const auto& cert = net_testing::Certificates();
    ASSERT_TRUE(cert.ok) << cert.error.toStdString();
    net::SetInstallationCaFile(cert.caFile);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir_.path());
    QDir(home_.path()).mkdir(QStringLiteral("sub"));
    bytes_ = net_testing::PatternBytes(70000, 13, 10);  // carries CR and LF bytes
    ASSERT_TRUE(net_testing::WriteBytes(home_.filePath(QStringLiteral("a.bin")), bytes_));
    auto& llavero = PrivateSecretService::instance();
    ASSERT_TRUE(llavero.startKeyring()) << llavero.error().toStdString();
    ASSERT_EQ(secrets::Store().remove(exchange::kAplicacionFtp, "Password"), secrets::Answer::Done);
  }
  void TearDown() override {
    PrivateSecretService::instance().stopKeyring();
    qunsetenv("ORVOLAN_FTP_SIN_CIFRAR");
    net::SetInstallationCaFile(QString());
    BaseDatosPrueba::TearDown();
  }
  std::unique_ptr<frmMainFTP> conecta(net_testing::FtpPeer& peer) {
    EXPECT_TRUE(peer.ready()) << peer.log().toStdString();
    auto v = std::make_unique<frmMainFTP>();
    v->txtServer->setText(QStringLiteral("127.0.0.1"));
    v->txtUser->setText(kUsuario);
    v->txtPassword->setText(kClave);
    v->puerto = peer.port();
    v->cmdConnect_Click();
    return v;
  }
  void selecciona(frmMainFTP& v, const QString& nombre) {
    const auto hallados = v.lv->findItems(nombre, Qt::MatchExactly, 0);
    ASSERT_EQ(hallados.size(), 1) << nombre.toStdString();
    v.lv->setCurrentItem(hallados.first());
  }
  QTemporaryDir home_;
  QByteArray bytes_;
};

TEST_F(VentanaFtp, ListsGetsAndPutsBinaryFilesAndRemembersTheLogin) {
  net_testing::FtpPeer peer(kUsuario, kClave, home_.path(), net_testing::Certificates().serverCert,
                            net_testing::Certificates().serverKey);
  auto v = conecta(peer);
  EXPECT_TRUE(v->windowTitle().startsWith(QStringLiteral("Conectado a 127.0.0.1 como puesto1")));
  // Dates and times in the regional form.
  const QRegularExpression fecha(QStringLiteral("\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d$"));
  EXPECT_TRUE(QRegularExpression(QStringLiteral(" a la hora: ") + fecha.pattern())
                  .match(v->windowTitle())
                  .hasMatch())
      << v->windowTitle().toStdString();
  ASSERT_EQ(v->lv->topLevelItemCount(), 3);
  EXPECT_EQ(v->lv->topLevelItem(0)->text(0), QStringLiteral(".."));
  selecciona(*v, QStringLiteral("sub"));
  EXPECT_EQ(v->lv->currentItem()->text(1), QStringLiteral("< DIRECTORIO >"));
  selecciona(*v, QStringLiteral("a.bin"));
  EXPECT_EQ(v->lv->currentItem()->text(1), QStringLiteral("70000"));
  EXPECT_TRUE(fecha.match(v->lv->currentItem()->text(2)).hasMatch())
      << v->lv->currentItem()->text(2).toStdString();

  const QString bajado = QDir(dir_.path()).filePath(QStringLiteral("bajado.bin"));
  v->pideArchivoGuardar = [&](const QString&) { return bajado; };
  cajas_->expectMsgBox(dialogs::vbOK, QStringLiteral("Bajada completada en "));
  v->cmdDownload_Click();
  EXPECT_EQ(net_testing::ReadBytes(bajado), bytes_);
  // Whole seconds, in the regional form.
  const QRegularExpression segundos(QStringLiteral("^Bajada completada en \\d+,00 Segundos\\.$"));
  EXPECT_TRUE(segundos.match(cajas_->shown().last().prompt).hasMatch())
      << cajas_->shown().last().prompt.toStdString();

  v->pideArchivoAbrir = [&] { return bajado; };
  cajas_->expectMsgBox(dialogs::vbOK, QStringLiteral("Subida de archivos completa en "));
  v->cmdUpload_Click();
  EXPECT_EQ(net_testing::ReadBytes(home_.filePath(QStringLiteral("bajado.bin"))), bytes_);
  EXPECT_TRUE(cajas_->shown().last().prompt.endsWith(QStringLiteral(",00 segundos.")))
      << cajas_->shown().last().prompt.toStdString();

  // A local file that cannot be read is a failed upload.
  v->pideArchivoAbrir = [&] { return QDir(dir_.path()).filePath(QStringLiteral("no-esta.bin")); };
  cajas_->expectMsgBox(dialogs::vbOK, QStringLiteral("No se pudo abrir el archivo local"));
  v->cmdUpload_Click();
  EXPECT_FALSE(QFile::exists(home_.filePath(QStringLiteral("no-esta.bin"))));

  selecciona(*v, QStringLiteral(".."));
  v->cmdDelete_Click();  // nothing asked, nothing deleted

  QSettings s(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Orvolan"),
              QString::fromLatin1(exchange::kAplicacionFtp));
  EXPECT_EQ(s.value(QStringLiteral("Settings/User")).toString(), kUsuario);
  // The password is in the user's keyring alone.
  EXPECT_FALSE(s.contains(QStringLiteral("Settings/Password")));
  EXPECT_EQ(secrets::Store().read(exchange::kAplicacionFtp, "Password").secret, kClave);
  v.reset();
  frmMainFTP otra;
  EXPECT_EQ(otra.txtServer->text(), QStringLiteral("127.0.0.1"));
  EXPECT_EQ(otra.txtPassword->text(), kClave);
}

TEST(SegundosFtp, WholeSecondsInTheRegionalForm) {
  const struct {
    qint64 segundos;
    const char *espanol, *conPunto;
  } casos[] = {{0, "0,00", "0.00"}, {7, "7,00", "7.00"}, {1234567, "1.234.567,00", "1,234,567.00"}};
  for (const auto& c : casos) {
    EXPECT_EQ(exchange::TextoSegundos(c.segundos), QString::fromLatin1(c.espanol));
    const vb::ScopedRegional punto(vb::Regional::spanishWithPoint());
    EXPECT_EQ(exchange::TextoSegundos(c.segundos), QString::fromLatin1(c.conPunto));
  }
}

// Without a Secret Service nothing is remembered, and the operator is told once.
TEST_F(VentanaFtp, WithoutSecretServiceThePasswordIsNotRememberedAndThatIsToldOnce) {
  net_testing::FtpPeer peer(kUsuario, kClave, home_.path(), net_testing::Certificates().serverCert,
                            net_testing::Certificates().serverKey);
  PrivateSecretService::instance().stopKeyring();
  cajas_->expectMsgBox(dialogs::vbOK, QStringLiteral("la contraseña no se recordará"),
                       QStringLiteral("Aviso al Operador"));
  auto v = conecta(peer);
  EXPECT_TRUE(v->windowTitle().startsWith(QStringLiteral("Conectado a 127.0.0.1")));
  v->cmdConnect_Click();  // not told again
  EXPECT_EQ(cajas_->shown().size(), 1);
  QSettings s(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Orvolan"),
              QString::fromLatin1(exchange::kAplicacionFtp));
  EXPECT_FALSE(s.contains(QStringLiteral("Settings/Password")));
  v.reset();
  ASSERT_TRUE(PrivateSecretService::instance().startKeyring());
  frmMainFTP otra;
  EXPECT_EQ(otra.txtUser->text(), kUsuario);
  EXPECT_EQ(otra.txtPassword->text(), QString());
}

// A password remembered the old way (enciphered with the installation's key among the
// settings) moves into the keyring; without one it is dropped, and said. No old copy stays.
TEST_F(VentanaFtp, APasswordRememberedTheOldWayLeavesTheSettings) {
  for (const bool conLlavero : {true, false}) {
    SCOPED_TRACE(conLlavero);
    {
      QSettings s(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Orvolan"),
                  QString::fromLatin1(exchange::kAplicacionFtp));
      s.setValue(QStringLiteral("Settings/Password"), gUtiles().EncriptaTexto(kClave));
    }
    if (conLlavero) {
      ASSERT_TRUE(PrivateSecretService::instance().startKeyring());
    } else {
      PrivateSecretService::instance().stopKeyring();
      cajas_->expectMsgBox(dialogs::vbOK, QStringLiteral("se ha borrado"),
                           QStringLiteral("Aviso al Operador"));
    }
    {
      frmMainFTP v;
      EXPECT_EQ(v.txtPassword->text(), conLlavero ? kClave : QString());
    }
    QSettings s(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Orvolan"),
                QString::fromLatin1(exchange::kAplicacionFtp));
    EXPECT_FALSE(s.contains(QStringLiteral("Settings/Password")));
    ASSERT_TRUE(PrivateSecretService::instance().startKeyring());
    frmMainFTP otra;  // read from the keyring, or none
    EXPECT_EQ(otra.txtPassword->text(), conLlavero ? kClave : QString());
    ASSERT_EQ(secrets::Store().remove(exchange::kAplicacionFtp, "Password"), secrets::Answer::Done);
  }
}

// Closing the window, by its close box or by Escape, ends the session with the server.
TEST_F(VentanaFtp, ClosingTheWindowClosesTheConnection) {
  net_testing::FtpPeer peer(kUsuario, kClave, home_.path(), net_testing::Certificates().serverCert,
                            net_testing::Certificates().serverKey);
  for (const bool escape : {false, true}) {
    SCOPED_TRACE(escape);
    auto v = conecta(peer);
    v->show();
    ASSERT_EQ(v->ftp().GetFTPDirectory(), QStringLiteral("/"));
    if (escape)
      v->reject();
    else
      v->close();
    EXPECT_EQ(v->ftp().GetFTPDirectory(), QString());
  }
}

TEST_F(VentanaFtp, BrokenDownloadIsReportedAndLeavesNoFile) {
  qputenv("ORVOLAN_FTP_SIN_CIFRAR", "127.0.0.1");
  net_testing::FtpPeer peer(kUsuario, kClave, home_.path(), QString(), QString(), 1000);
  auto v = conecta(peer);
  selecciona(*v, QStringLiteral("a.bin"));
  const QString bajado = QDir(dir_.path()).filePath(QStringLiteral("cortado.bin"));
  v->pideArchivoGuardar = [&](const QString&) { return bajado; };
  cajas_->expectMsgBox(dialogs::vbOK, QString());
  v->cmdDownload_Click();
  EXPECT_FALSE(QFile::exists(bajado));
  EXPECT_FALSE(cajas_->shown().last().prompt.contains(QStringLiteral("completada")));
}

// A server's listing may name files with folders or ".."; accepting what the window proposes
// writes only inside the chosen folder, and the changed name is said.
TEST_F(VentanaFtp, ServersNamesWithFoldersAreSavedInsideTheChosenFolder) {
  const QByteArray corto = "abc";
  ASSERT_TRUE(QDir(home_.path()).mkpath(QStringLiteral("abs")));
  for (const char* f : {"x", "x2", "abs/y"})
    ASSERT_TRUE(net_testing::WriteBytes(home_.filePath(QString::fromLatin1(f)), corto));
  net_testing::FtpPeerExtras extras;
  extras.listedNames = {QStringLiteral("../../x"), QStringLiteral("../x2"),
                        QStringLiteral("/abs/y"), QStringLiteral("..\\.."),
                        QStringLiteral("fantasma")};
  const auto& cert = net_testing::Certificates();
  net_testing::FtpPeer peer(kUsuario, kClave, home_.path(), cert.serverCert, cert.serverKey,
                            extras);
  auto v = conecta(peer);
  const QDir dir(dir_.path());
  ASSERT_TRUE(dir.mkpath(QStringLiteral("uno/dos/elegida")));
  const QString elegida = dir.filePath(QStringLiteral("uno/dos/elegida"));
  QStringList propuestos;
  // The operator accepts the proposed name in the chosen folder.
  v->pideArchivoGuardar = [&](const QString& nombre) {
    propuestos << nombre;
    return QDir(elegida).filePath(nombre);
  };
  const struct {
    const char* listado;
    const char* guardado;
  } casos[] = {{"../../x", "x"}, {"../x2", "x2"}, {"/abs/y", "y"}};
  for (const auto& c : casos) {
    selecciona(*v, QString::fromLatin1(c.listado));
    cajas_->expectMsgBox(
        dialogs::vbOK,
        QStringLiteral("se propone guardarlo como \"%1\"").arg(QLatin1String(c.guardado)));
    cajas_->expectMsgBox(dialogs::vbOK, QStringLiteral("Bajada completada en "));
    v->cmdDownload_Click();
    EXPECT_EQ(net_testing::ReadBytes(QDir(elegida).filePath(QLatin1String(c.guardado))), corto)
        << c.listado;
  }
  EXPECT_EQ(propuestos,
            (QStringList{QStringLiteral("x"), QStringLiteral("x2"), QStringLiteral("y")}));
  // A name with no part that can be a file's is refused before any dialog.
  selecciona(*v, QStringLiteral("..\\.."));
  cajas_->expectMsgBox(dialogs::vbOK, QStringLiteral("no sirve como nombre de archivo"));
  v->cmdDownload_Click();
  EXPECT_EQ(propuestos.size(), 3);
  // A listed file the server does not have is said so, never an empty box.
  selecciona(*v, QStringLiteral("fantasma"));
  cajas_->expectMsgBox(dialogs::vbOK,
                       QStringLiteral("El archivo fantasma no está en el servidor."));
  v->cmdDownload_Click();
  // Nothing above the chosen folder.
  EXPECT_EQ(QDir(dir.filePath(QStringLiteral("uno/dos"))).entryList(QDir::Files | QDir::Hidden),
            QStringList());
  EXPECT_EQ(QDir(dir.filePath(QStringLiteral("uno"))).entryList(QDir::Files | QDir::Hidden),
            QStringList());
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("x"))));
  EXPECT_EQ(QDir(elegida).entryList(QDir::Files).size(), 3);
}

// Two server files that the window proposes under one plain name: the second never replaces
// the first without a word. It is refused, and saved under another name it arrives whole.
TEST_F(VentanaFtp, AServerFileNeverReplacesAnotherSavedUnderTheSameProposedName) {
  ASSERT_TRUE(QDir(home_.path()).mkpath(QStringLiteral("otra")));
  ASSERT_TRUE(net_testing::WriteBytes(home_.filePath(QStringLiteral("x")), "uno"));
  ASSERT_TRUE(net_testing::WriteBytes(home_.filePath(QStringLiteral("otra/x")), "dos"));
  net_testing::FtpPeerExtras extras;
  extras.listedNames = {QStringLiteral("../../x"), QStringLiteral("/otra/x")};
  const auto& cert = net_testing::Certificates();
  net_testing::FtpPeer peer(kUsuario, kClave, home_.path(), cert.serverCert, cert.serverKey,
                            extras);
  auto v = conecta(peer);
  const QDir elegida(dir_.path());
  QString guardarComo;  // empty: the name proposed
  v->pideArchivoGuardar = [&](const QString& nombre) {
    return elegida.filePath(guardarComo.isEmpty() ? nombre : guardarComo);
  };
  const auto baja = [&](const char* listado, const char* ultimo) {
    selecciona(*v, QString::fromLatin1(listado));
    cajas_->expectMsgBox(dialogs::vbOK, QStringLiteral("se propone guardarlo como \"x\""));
    cajas_->expectMsgBox(dialogs::vbOK, QString::fromUtf8(ultimo));
    v->cmdDownload_Click();
  };
  baja("../../x", "Bajada completada en ");
  EXPECT_EQ(net_testing::ReadBytes(elegida.filePath(QStringLiteral("x"))), "uno");

  baja("/otra/x", "no se reemplaza con \"/otra/x\" de 127.0.0.1");
  EXPECT_TRUE(cajas_->shown().last().prompt.contains(
      QStringLiteral("ya guarda \"/../../x\" de 127.0.0.1, bajado antes")))
      << cajas_->shown().last().prompt.toStdString();
  EXPECT_EQ(cajas_->shown().last().buttons, dialogs::vbExclamation);
  EXPECT_EQ(net_testing::ReadBytes(elegida.filePath(QStringLiteral("x"))), "uno");

  guardarComo = QStringLiteral("x-otra");
  baja("/otra/x", "Bajada completada en ");
  EXPECT_EQ(net_testing::ReadBytes(elegida.filePath(QStringLiteral("x-otra"))), "dos");
  // The same server file again replaces its own copy.
  guardarComo.clear();
  baja("../../x", "Bajada completada en ");
  EXPECT_EQ(net_testing::ReadBytes(elegida.filePath(QStringLiteral("x"))), "uno");
}

// A server without TLS gets no login, and the operator is told why and what allows it.
TEST_F(VentanaFtp, ServerWithoutTlsIsRefusedWithItsReason) {
  net_testing::FtpPeer peer(kUsuario, kClave, home_.path());
  cajas_->expectMsgBox(dialogs::vbOK,
                       QStringLiteral("No se pudo conectar\n\nInternetConnect error code: 12175"),
                       QStringLiteral("Aviso al Operador"));
  auto v = conecta(peer);
  EXPECT_TRUE(cajas_->shown().last().prompt.contains(QStringLiteral("FTP_SIN_CIFRAR")));
  EXPECT_FALSE(v->ftp().GetFTPDirectory().size());
  // Named by the installation, the same server is reached.
  qputenv("ORVOLAN_FTP_SIN_CIFRAR", "ftp.empresa.com;127.0.0.1");
  v->cmdConnect_Click();
  EXPECT_TRUE(v->windowTitle().startsWith(QStringLiteral("Conectado a 127.0.0.1")));
}

}  // namespace
