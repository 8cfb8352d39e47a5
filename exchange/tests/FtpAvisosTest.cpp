// The FTP client's two small windows, its silent mode and its proxy, against a real FTP server
// (pyftpdlib, started by FtpPeer on 127.0.0.1).

#include "data/testing/BaseDatosPrueba.h"
#include "exchange/FrmMsg.h"
#include "exchange/FrmNotificacionRecepcioon.h"
#include "exchange/cFTP.h"
#include "platform/net/testing/Files.h"
#include "platform/net/testing/Peers.h"
#include "platform/vb/Regional.h"

#include <QDir>
#include <QLabel>
#include <QProgressBar>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using exchange::cFTP;

// Megabytes in the regional form, grouped, two decimals, no zero before the separator.
TEST(MegasFtp, ProgressTextInTheRegionalForm) {
  EXPECT_EQ(cFTP::MuestraMB(1572864, 1610612736), QStringLiteral("1,50 de 1.536,00 MB"));
  EXPECT_EQ(cFTP::MuestraMB(524288, 0), QStringLiteral(",50 de ,00 MB"));
  const vb::ScopedRegional punto(vb::Regional::spanishWithPoint());
  EXPECT_EQ(cFTP::MuestraMB(1572864, 1610612736), QStringLiteral("1.50 de 1,536.00 MB"));
}

const QString kUsuario = QStringLiteral("puesto2");
const QString kClave = QStringLiteral("Ftp-Clave-9");

// A listening socket that answers nothing: what a client sent is read once it has given up.
class ProxyMudo {
 public:
  ProxyMudo() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    if (bind(fd_, reinterpret_cast<sockaddr*>(&a), n) == 0 && listen(fd_, 4) == 0 &&
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n) == 0)
      port_ = ntohs(a.sin_port);
  }
  ~ProxyMudo() { close(fd_); }
  int port() const { return port_; }
  QByteArray recibido() {
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, 2000) <= 0) return {};
    const int c = accept(fd_, nullptr, nullptr);
    QByteArray r;
    char buf[4096];
    for (ssize_t k;
         poll(&(p = pollfd{c, POLLIN, 0}), 1, 500) > 0 && (k = recv(c, buf, sizeof buf, 0)) > 0;)
      r.append(buf, k);
    close(c);
    return r;
  }

 private:
  int fd_ = -1;
  int port_ = 0;
};

class AvisosFtp : public BaseDatosPrueba {
 protected:
  void SetUp() override {
    BaseDatosPrueba::SetUp();
    // These servers have no TLS: the installation allows them in the clear.
    qputenv("ORVOLAN_FTP_SIN_CIFRAR", "127.0.0.1");
    bytes_ = net_testing::PatternBytes(70000, 13, 10);
    ASSERT_TRUE(net_testing::WriteBytes(home_.filePath(QStringLiteral("a.bin")), bytes_));
    local_ = QDir(dir_.path()).filePath(QStringLiteral("local.bin"));
    ASSERT_TRUE(net_testing::WriteBytes(local_, bytes_));
  }
  void conecta(cFTP& ftp, const net_testing::FtpPeer& peer) {
    ASSERT_TRUE(peer.ready());
    ASSERT_TRUE(ftp.OpenConnection(QStringLiteral("127.0.0.1"), kUsuario, kClave, peer.port()))
        << ftp.GetLastErrorMessage().toStdString();
  }
  void TearDown() override {
    qunsetenv("ORVOLAN_FTP_SIN_CIFRAR");
    BaseDatosPrueba::TearDown();
  }
  QTemporaryDir home_;
  QByteArray bytes_;
  QString local_;
};

TEST_F(AvisosFtp, TheTwoWindowsAsTheyAreMade) {
  exchange::FrmNotificacionRecepcioon n;
  EXPECT_EQ(n.windowTitle(), QStringLiteral("Recepcionando..."));
  EXPECT_EQ(n.LblTitulo->text(), QStringLiteral("Recepcionando información de Puntos de Venta"));
  EXPECT_TRUE(n.windowFlags().testFlag(Qt::Tool));  // off the task bar
  EXPECT_FALSE(n.windowFlags().testFlag(Qt::WindowMinMaxButtonsHint));
  exchange::FrmMsg m;
  EXPECT_EQ(m.lblArchivo->alignment(), Qt::AlignCenter);
  EXPECT_FALSE(m.windowFlags().testFlag(Qt::WindowMinMaxButtonsHint));
  EXPECT_FALSE(n.isVisible() || m.isVisible());
}

TEST_F(AvisosFtp, WithoutMessagesTransfersShowTheirProgressAndRefusalsStayOutOfTheBox) {
  net_testing::FtpPeer peer(kUsuario, kClave, home_.path());
  cFTP ftp;
  ftp.OcultarMsg = true;
  conecta(ftp, peer);
  QList<std::pair<qint64, qint64>> avances;
  QObject::connect(&ftp, &cFTP::FileTransferProgress, [&](qint64 h, qint64 t) {
    avances.append({h, t});
  });
  QProgressBar* pb = ftp.Notificacion().pb;

  ASSERT_TRUE(ftp.FTPUploadFile(local_, QStringLiteral("subido.bin")));
  EXPECT_EQ(net_testing::ReadBytes(home_.filePath(QStringLiteral("subido.bin"))), bytes_);
  EXPECT_EQ(pb->minimum(), 0);
  EXPECT_EQ(pb->maximum(), 70000);
  EXPECT_EQ(pb->value(), 70000);
  EXPECT_EQ(ftp.Notificacion().LblProgreso->text(), cFTP::MuestraMB(70000, 70000));
  ASSERT_FALSE(avances.isEmpty());
  EXPECT_EQ(avances.last(), (std::pair<qint64, qint64>{70000, 70000}));

  const QString bajado = QDir(dir_.path()).filePath(QStringLiteral("bajado.bin"));
  ftp.Notificacion().pb->setRange(0, 1);
  ASSERT_TRUE(ftp.FTPDownloadFile(bajado, QStringLiteral("a.bin")));
  EXPECT_EQ(net_testing::ReadBytes(bajado), bytes_);
  EXPECT_EQ(pb->maximum(), 70000);
  EXPECT_EQ(pb->value(), 70000);

  // A refusal is only in the error text; the server's box is left alone.
  EXPECT_FALSE(ftp.DeleteFTPFile(QStringLiteral("no-esta.bin")));
  EXPECT_TRUE(ftp.GetLastErrorMessage().startsWith(QStringLiteral("550")));
  EXPECT_EQ(ftp.Msg().lblArchivo->text(), QString());
}

TEST_F(AvisosFtp, WithMessagesTheServersRefusalGoesIntoItsBox) {
  net_testing::FtpPeer peer(kUsuario, kClave, home_.path());
  cFTP ftp;
  conecta(ftp, peer);
  ASSERT_TRUE(ftp.FTPUploadFile(local_, QStringLiteral("subido.bin")));
  EXPECT_EQ(ftp.Notificacion().pb->maximum(), 0);  // untouched with messages on
  EXPECT_FALSE(ftp.RemoveFTPDirectory(QStringLiteral("no-esta")));
  const QString respuesta = ftp.GetLastErrorMessage();
  EXPECT_TRUE(respuesta.startsWith(QStringLiteral("550"))) << respuesta.toStdString();
  EXPECT_EQ(ftp.Msg().lblArchivo->text(), respuesta);
  // A failure that is not the server's answer does not replace it.
  EXPECT_FALSE(ftp.FTPUploadFile(QDir(dir_.path()).filePath(QStringLiteral("no-esta.bin")),
                                 QStringLiteral("x.bin")));
  EXPECT_EQ(ftp.Msg().lblArchivo->text(), respuesta);
  EXPECT_FALSE(ftp.Msg().isVisible());
}

// The proxy gets a CONNECT to the server and nothing of the login; a host of the bypass list
// goes straight to the server.
TEST_F(AvisosFtp, TheProxyIsAskedForATunnelAndTheBypassListGoesDirect) {
  net_testing::FtpPeer peer(kUsuario, kClave, home_.path());
  ASSERT_TRUE(peer.ready());
  ProxyMudo proxy;
  ASSERT_GT(proxy.port(), 0);
  cFTP ftp;
  ftp.options().connectTimeoutMs = 1500, ftp.options().stallTimeoutMs = 1000;
  ftp.options().totalTimeoutMs = 4000;
  ftp.pProxyName = QStringLiteral("127.0.0.1:%1").arg(proxy.port());
  EXPECT_FALSE(ftp.OpenConnection(QStringLiteral("127.0.0.1"), kUsuario, kClave, peer.port()));
  EXPECT_FALSE(ftp.GetLastErrorMessage().contains(kClave));
  const QByteArray pedido = proxy.recibido();
  EXPECT_TRUE(pedido.startsWith(QStringLiteral("CONNECT 127.0.0.1:%1 ").arg(peer.port()).toUtf8()))
      << pedido.toStdString();
  EXPECT_FALSE(pedido.contains(kClave.toUtf8()));
  EXPECT_FALSE(pedido.contains(kUsuario.toUtf8()));

  ftp.pProxyPass = QStringLiteral("localhost; 127.0.0.1");
  ASSERT_TRUE(ftp.OpenConnection(QStringLiteral("127.0.0.1"), kUsuario, kClave, peer.port()))
      << ftp.GetLastErrorMessage().toStdString();
  ASSERT_TRUE(ftp.GetDirectoryListing(QStringLiteral("*.*")));
  ASSERT_NE(ftp.Directory().Item(QStringLiteral("a.bin")), nullptr);
  // Without a proxy name the bypass list means nothing and the environment's proxy applies.
  ftp.pProxyName.clear();
  EXPECT_TRUE(ftp.OpenConnection(QStringLiteral("127.0.0.1"), kUsuario, kClave, peer.port()));
  EXPECT_TRUE(ftp.options().noProxy.isEmpty());
}

}  // namespace
