/*
 * Drives FtpClient against a real FTP server process on the loopback and compares the files on
 * both sides byte for byte. Each test starts its own peer over the fixture's home folder, opens a
 * session, and then looks at the disk directly instead of trusting the client's return value.
 * Settings that affect the login, such as the clear-text hosts, active mode or the authority file,
 * are given before the connection is opened. The failure tests also check what must not change:
 * the local file, the current folder, and what the server got to see.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/net/FtpClient.h"
#include "platform/net/testing/Files.h"
#include "platform/net/testing/Peers.h"
#include "platform/net/testing/TestCertificates.h"

namespace {

using net::FtpClient;
using net::FtpEntry;
using net_testing::Certificates;
using net_testing::FtpPeer;

const QString kUser = QStringLiteral("puesto1");
const QString kPassword = QStringLiteral("Ftp-Secreta-7");

// Tests call this again with the same size instead of keeping the bytes, so equal sizes have to
// give equal contents.
QByteArray binaryBytes(int size) { return net_testing::PatternBytes(size, 31, 5); }

// ASSERT_ macros need a void function, and a failure here ends this helper, not the test that
// called it.
void writeFile(const QString& path, const QByteArray& bytes) {
  ASSERT_TRUE(net_testing::WriteBytes(path, bytes));
}

QByteArray fileBytes(const QString& path) { return net_testing::ReadBytes(path); }

// The pointer goes into the caller's list and is good until that list is filled again. It is null
// when the name is absent, so tests assert it before they read through it.
const FtpEntry* find(const QList<FtpEntry>& entries, const QString& name) {
  for (const FtpEntry& e : entries)
    if (e.name == name) return &e;
  return nullptr;
}

// home is the server's side and local the client's. googletest builds a new fixture for each test,
// so no files carry over, and the folders outlive the peers and clients declared in a test's body.
class FtpTest : public ::testing::Test {
 protected:
  // The starting state that tests count on: one folder in the root, with one file of 1000 bytes in
  // it.
  void SetUp() override {
    QDir(home.path()).mkdir(QStringLiteral("recepcion"));
    writeFile(home.filePath(QStringLiteral("recepcion/ventas.dat")), binaryBytes(1000));
  }
  // Opens a session that is expected to succeed; tests of refused logins call OpenConnection
  // themselves. With a certificate the clear-text permission is not given, so such a session
  // cannot quietly fall back to an unencrypted login.
  void connect(FtpClient& ftp, FtpPeer& peer) {
    ASSERT_TRUE(peer.ready()) << peer.log().toStdString();
    // A peer without a certificate is reached in the clear, as an installation may allow.
    if (peer.config().value(QStringLiteral("cert")).toString().isEmpty())
      ftp.SetHostsAllowedInClear(QStringLiteral("127.0.0.1"));
    ASSERT_TRUE(ftp.OpenConnection(QStringLiteral("127.0.0.1"), kUser, kPassword, peer.port()))
        << ftp.GetLastErrorMessage().toStdString();
  }
  QTemporaryDir home;
  QTemporaryDir local;
};

TEST_F(FtpTest, FoldersListingAndFilesRoundTripBinary) {
  FtpPeer peer(kUser, kPassword, home.path());
  FtpClient ftp;
  connect(ftp, peer);
  EXPECT_EQ(ftp.GetFTPDirectory(), QStringLiteral("/"));
  ASSERT_TRUE(ftp.SetFTPDirectory(QStringLiteral("recepcion")));
  EXPECT_EQ(ftp.GetFTPDirectory(), QStringLiteral("/recepcion"));

  // 300000 bytes are enough for the transfer to report progress more than once, which the count of
  // calls checks further down.
  const QByteArray bytes = binaryBytes(300000);
  writeFile(local.filePath(QStringLiteral("envio.bin")), bytes);
  qint64 done = 0, total = 0;
  int calls = 0;
  // The count may repeat but must not go back. Returning true lets the transfer go on.
  ftp.options().progress = [&](qint64 d, qint64 t) {
    EXPECT_GE(d, done);
    done = d;
    total = t;
    ++calls;
    return true;
  };
  // The remote name has an accent and a space, so its encoding on the wire is tested along with
  // the contents.
  ASSERT_TRUE(
      ftp.Upload(local.filePath(QStringLiteral("envio.bin")), QStringLiteral("envío 1.bin")))
      << ftp.GetLastErrorMessage().toStdString();
  EXPECT_EQ(fileBytes(home.filePath(QStringLiteral("recepcion/envío 1.bin"))), bytes);
  EXPECT_EQ(done, bytes.size());
  EXPECT_EQ(total, bytes.size());
  EXPECT_GT(calls, 1);
  // Removed before the download: done still holds 300000, and a new transfer reporting from a
  // lower count would fail the check in the callback.
  ftp.options().progress = nullptr;
  EXPECT_EQ(ftp.GetFTPFileSize(QStringLiteral("envío 1.bin")), bytes.size());
  // A missing file gives -1, which keeps it apart from an empty file of size 0.
  EXPECT_EQ(ftp.GetFTPFileSize(QStringLiteral("no-existe.bin")), -1);

  ASSERT_TRUE(
      ftp.Download(QStringLiteral("envío 1.bin"), local.filePath(QStringLiteral("vuelta.bin"))));
  EXPECT_EQ(fileBytes(local.filePath(QStringLiteral("vuelta.bin"))), bytes);

  QList<FtpEntry> entries;
  ASSERT_TRUE(ftp.GetDirectoryListing(QStringLiteral("*.*"), &entries));
  // The file from SetUp and the one just uploaded.
  EXPECT_EQ(entries.size(), 2);
  ASSERT_TRUE(find(entries, QStringLiteral("ventas.dat")));
  EXPECT_EQ(find(entries, QStringLiteral("ventas.dat"))->size, 1000);
  EXPECT_TRUE(find(entries, QStringLiteral("ventas.dat"))->modified.isValid());
  ASSERT_TRUE(ftp.GetDirectoryListing(QStringLiteral("*.dat"), &entries));
  // The same list is passed again, so this also shows that a listing replaces its contents:
  // appending would give 2 + 1 = 3.
  EXPECT_EQ(entries.size(), 1);

  ASSERT_TRUE(ftp.SetFTPDirectory(QStringLiteral("..")));
  EXPECT_EQ(ftp.GetFTPDirectory(), QStringLiteral("/"));
  ASSERT_TRUE(ftp.GetDirectoryListing(QStringLiteral("*.*"), &entries));
  ASSERT_TRUE(find(entries, QStringLiteral("recepcion")));
  EXPECT_TRUE(find(entries, QStringLiteral("recepcion"))->isDirectory);
  EXPECT_FALSE(ftp.SetFTPDirectory(QStringLiteral("no-existe")));
  // A refused change of folder leaves the session where it was.
  EXPECT_EQ(ftp.GetFTPDirectory(), QStringLiteral("/"));
}

// Paths are taken from the root, where a session starts, with or without a leading slash. The
// steps depend on each other: the renamed file is deleted before its folder, so that the folder is
// empty when it is removed.
TEST_F(FtpTest, RenameDeleteAndFolders) {
  FtpPeer peer(kUser, kPassword, home.path());
  FtpClient ftp;
  connect(ftp, peer);
  ASSERT_TRUE(ftp.CreateFTPDirectory(QStringLiteral("nueva carpeta")));
  EXPECT_TRUE(QDir(home.filePath(QStringLiteral("nueva carpeta"))).exists());
  // The new name lies in another folder, so the rename is also a move.
  ASSERT_TRUE(ftp.RenameFTPFile(QStringLiteral("recepcion/ventas.dat"),
                                QStringLiteral("nueva carpeta/v.dat")));
  EXPECT_TRUE(QFile::exists(home.filePath(QStringLiteral("nueva carpeta/v.dat"))));
  ASSERT_TRUE(ftp.DeleteFTPFile(QStringLiteral("/nueva carpeta/v.dat")));
  EXPECT_FALSE(QFile::exists(home.filePath(QStringLiteral("nueva carpeta/v.dat"))));
  ASSERT_TRUE(ftp.RemoveFTPDirectory(QStringLiteral("nueva carpeta")));
  EXPECT_FALSE(QDir(home.filePath(QStringLiteral("nueva carpeta"))).exists());

  // The server's own answer is the message of a refusal.
  EXPECT_FALSE(ftp.DeleteFTPFile(QStringLiteral("no-existe.dat")));
  EXPECT_TRUE(ftp.GetLastErrorMessage().startsWith(QStringLiteral("550")))
      << ftp.GetLastErrorMessage().toStdString();
  // A line break would smuggle a command of its own.
  EXPECT_FALSE(ftp.DeleteFTPFile(QStringLiteral("x\r\nRMD recepcion")));
  // The text is the client's own and has no 550 in front, unlike the server's refusal above.
  EXPECT_EQ(ftp.GetLastErrorMessage(),
            QStringLiteral("DeleteFTPFile error code: 87 Message: El nombre no es válido: no puede "
                           "llevar saltos de línea"));
  // This check can really fail: ventas.dat was moved out earlier, so the folder is empty and a
  // smuggled RMD would have removed it.
  EXPECT_TRUE(QDir(home.filePath(QStringLiteral("recepcion"))).exists());
}

TEST_F(FtpTest, RefusedLoginAndUnreachableServerKeepNoSecret) {
  FtpPeer peer(kUser, kPassword, home.path());
  ASSERT_TRUE(peer.ready()) << peer.log().toStdString();
  FtpClient ftp;
  // Clear text is allowed here so that the attempt gets as far as the password; otherwise the
  // missing TLS would end it first.
  ftp.SetHostsAllowedInClear(QStringLiteral("127.0.0.1"));
  EXPECT_FALSE(ftp.OpenConnection(QStringLiteral("127.0.0.1"), kUser, QStringLiteral("mala-clave"),
                                  peer.port()));
  // A refused login must not leave a half-open session behind.
  EXPECT_FALSE(ftp.isOpen());
  EXPECT_TRUE(
      ftp.GetLastErrorMessage().startsWith(QStringLiteral("InternetConnect error code: 12014")))
      << ftp.GetLastErrorMessage().toStdString();
  // The message may end up in a log or on a screen, so the password that was tried must not be in
  // it.
  EXPECT_FALSE(ftp.GetLastErrorMessage().contains(QStringLiteral("mala-clave")));

  // Nothing is expected to listen on port 1, so the connection itself fails. The same client is
  // used again, and its message must now describe the new failure, not the refused login.
  EXPECT_FALSE(ftp.OpenConnection(QStringLiteral("127.0.0.1"), kUser, kPassword, 1));
  EXPECT_EQ(ftp.GetLastErrorMessage(),
            QStringLiteral("InternetConnect error code: 12029 Message: No se pudo establecer una "
                           "conexión con el servidor"));
}

TEST_F(FtpTest, CutTransferLeavesTheLocalFileAsItWas) {
  writeFile(home.filePath(QStringLiteral("grande.bin")), binaryBytes(200000));
  // The last argument makes the server drop a download after 50000 of the 200000 bytes.
  FtpPeer peer(kUser, kPassword, home.path(), QString(), QString(), 50000);
  FtpClient ftp;
  connect(ftp, peer);
  const QString target = local.filePath(QStringLiteral("grande.bin"));
  // An older copy is in place, so a download that wrote straight into the target would show as
  // damage.
  writeFile(target, "copia buena");
  EXPECT_FALSE(ftp.Download(QStringLiteral("grande.bin"), target));
  EXPECT_EQ(fileBytes(target), QByteArray("copia buena"));
  // One file means that the target is there and no partial file was left next to it.
  EXPECT_EQ(QDir(local.path()).entryList(QDir::Files).size(), 1);
  EXPECT_EQ(ftp.lastFailure().code, net::kConnectionAborted)
      << ftp.GetLastErrorMessage().toStdString();
}

TEST_F(FtpTest, StoppedTransferLeavesTheLocalFileAsItWas) {
  // Two million bytes, so that the transfer is still under way when the callback stops it.
  writeFile(home.filePath(QStringLiteral("grande.bin")), binaryBytes(2000000));
  FtpPeer peer(kUser, kPassword, home.path());
  FtpClient ftp;
  connect(ftp, peer);
  const QString target = local.filePath(QStringLiteral("grande.bin"));
  writeFile(target, "copia buena");
  // Returning false stops the transfer: a report of 0 bytes lets it start, and the first report
  // above 0 ends it.
  ftp.options().progress = [](qint64 done, qint64) { return done == 0; };  // Cancel at once
  EXPECT_FALSE(ftp.Download(QStringLiteral("grande.bin"), target));
  // A stop asked for by the caller has its own code, apart from the broken connection of the
  // previous test.
  EXPECT_EQ(ftp.lastFailure().code, net::kCancelled);
  EXPECT_EQ(fileBytes(target), QByteArray("copia buena"));
  EXPECT_EQ(QDir(local.path()).entryList(QDir::Files).size(), 1);
  // The stopped call's connection is cut; the session goes on over a new one.
  ftp.options().progress = nullptr;
  EXPECT_TRUE(ftp.Download(QStringLiteral("grande.bin"), target))
      << ftp.GetLastErrorMessage().toStdString();
  // The finished download replaces the old copy as a whole.
  EXPECT_EQ(fileBytes(target), binaryBytes(2000000));
}

TEST_F(FtpTest, RemoteNamesCannotWriteOutsideTheLocalFolder) {
  FtpPeer peer(kUser, kPassword, home.path());
  FtpClient ftp;
  connect(ftp, peer);
  // The target is a subfolder, so that a name with "../" would land in local, where the test can
  // see it.
  QDir(local.path()).mkdir(QStringLiteral("destino"));
  const QString folder = local.filePath(QStringLiteral("destino"));
  // "recepcion/ventas.dat" does exist on the server, so its refusal comes from the name and not
  // from a missing file.
  for (const char* name : {"../ventas.dat", "recepcion/ventas.dat", "..", "a\\b.dat"}) {
    EXPECT_FALSE(ftp.DownloadToFolder(QString::fromLatin1(name), folder)) << name;
    EXPECT_EQ(ftp.lastFailure().code, net::kInvalidName) << name;
  }
  EXPECT_TRUE(QDir(folder).isEmpty());
  // Looks one level up, where "../ventas.dat" would have been written.
  EXPECT_EQ(QDir(local.path()).entryList(QDir::Files).size(), 0);
  // The accepted way to the same file: change the remote folder first, then ask for the bare name.
  // It also shows that the refusals left the session usable.
  ASSERT_TRUE(ftp.SetFTPDirectory(QStringLiteral("recepcion")));
  ASSERT_TRUE(ftp.DownloadToFolder(QStringLiteral("ventas.dat"), folder));
  EXPECT_EQ(fileBytes(folder + QStringLiteral("/ventas.dat")), binaryBytes(1000));
}

TEST_F(FtpTest, MissingLocalFileIsNotSentAsEmpty) {
  FtpPeer peer(kUser, kPassword, home.path());
  FtpClient ftp;
  connect(ftp, peer);
  EXPECT_FALSE(
      ftp.Upload(local.filePath(QStringLiteral("no-existe.bin")), QStringLiteral("x.bin")));
  EXPECT_EQ(ftp.lastFailure().code, net::kFileNotFound);
  // The remote file must not even be created, since an empty x.bin would look like a finished
  // upload.
  EXPECT_FALSE(QFile::exists(home.filePath(QStringLiteral("x.bin"))));
}

TEST_F(FtpTest, ActiveModeAndTextTransfers) {
  FtpPeer peer(kUser, kPassword, home.path());
  FtpClient ftp;
  // In active mode the server opens the data connection back to the client. The mode is chosen
  // before the session is opened.
  ftp.SetModeActive();
  connect(ftp, peer);
  QList<FtpEntry> entries;
  ASSERT_TRUE(ftp.GetDirectoryListing(QStringLiteral("*.*"), &entries))
      << ftp.GetLastErrorMessage().toStdString();
  EXPECT_TRUE(find(entries, QStringLiteral("recepcion")));
  writeFile(local.filePath(QStringLiteral("texto.txt")), "linea 1\nlinea 2\n");
  ftp.SetTransferASCII();
  ASSERT_TRUE(ftp.Upload(local.filePath(QStringLiteral("texto.txt")), QStringLiteral("texto.txt")));
  ASSERT_TRUE(
      ftp.Download(QStringLiteral("texto.txt"), local.filePath(QStringLiteral("vuelta.txt"))));
  // Just the start is compared, because a text transfer may change the line ends.
  EXPECT_TRUE(fileBytes(local.filePath(QStringLiteral("vuelta.txt"))).startsWith("linea 1"));
}

// Login and data go over TLS whenever the server offers it (this server requires it), and a
// certificate the installation does not trust stops the login.
TEST_F(FtpTest, TlsWhenOfferedWithTheCertificateChecked) {
  const auto& certs = Certificates();
  ASSERT_TRUE(certs.ok) << certs.error.toStdString();
  FtpPeer trusted(kUser, kPassword, home.path(), certs.serverCert, certs.serverKey);
  // Naming the authority is what makes the server's certificate acceptable; the client without it
  // is refused further down.
  net::Options options;
  options.caFile = certs.caFile;
  FtpClient ftp(options);
  connect(ftp, trusted);
  ASSERT_TRUE(ftp.SetFTPDirectory(QStringLiteral("recepcion")));
  ASSERT_TRUE(ftp.Download(QStringLiteral("ventas.dat"), local.filePath(QStringLiteral("v.dat"))))
      << ftp.GetLastErrorMessage().toStdString();
  EXPECT_EQ(fileBytes(local.filePath(QStringLiteral("v.dat"))), binaryBytes(1000));
  // Sends back the file just downloaded, so both directions of the encrypted data connection are
  // compared with the same 1000 bytes.
  ASSERT_TRUE(ftp.Upload(local.filePath(QStringLiteral("v.dat")), QStringLiteral("copia.dat")));
  EXPECT_EQ(fileBytes(home.filePath(QStringLiteral("recepcion/copia.dat"))), binaryBytes(1000));
  QList<FtpEntry> entries;
  ASSERT_TRUE(ftp.GetDirectoryListing(QStringLiteral("*.dat"), &entries));
  // ventas.dat and the new copia.dat.
  EXPECT_EQ(entries.size(), 2);

  FtpClient untrusted;  // same server, the authority not named
  EXPECT_FALSE(
      untrusted.OpenConnection(QStringLiteral("127.0.0.1"), kUser, kPassword, trusted.port()));
  EXPECT_EQ(untrusted.lastFailure().code, net::kInvalidCa);
  // The message names the setting to fill in, so whoever installs the program can act on it.
  EXPECT_TRUE(untrusted.GetLastErrorMessage().contains(QStringLiteral("CA_CERTIFICADOS")));

  FtpPeer selfSigned(kUser, kPassword, home.path(), certs.selfSignedCert, certs.selfSignedKey);
  ASSERT_TRUE(selfSigned.ready()) << selfSigned.log().toStdString();
  FtpClient refused(options);
  EXPECT_FALSE(
      refused.OpenConnection(QStringLiteral("127.0.0.1"), kUser, kPassword, selfSigned.port()));
  EXPECT_EQ(refused.lastFailure().code, net::kInvalidCa);
}

// A server without TLS never sees the login, unless the installation names it.
TEST_F(FtpTest, PasswordGoesOnlyOverTls) {
  // The server's record of commands is the evidence here: it shows what was really sent, whatever
  // the client reports.
  net_testing::FtpPeerExtras extras;
  extras.commandsFile = local.filePath(QStringLiteral("comandos.txt"));
  FtpPeer peer(kUser, kPassword, home.path(), QString(), QString(), extras);
  ASSERT_TRUE(peer.ready()) << peer.log().toStdString();
  FtpClient ftp;
  // The list is not empty but does not name this host, so having the setting filled in is not
  // enough by itself.
  ftp.SetHostsAllowedInClear(QStringLiteral("ftp.empresa.com; 10.0.0.1"));
  EXPECT_FALSE(ftp.OpenConnection(QStringLiteral("127.0.0.1"), kUser, kPassword, peer.port()));
  EXPECT_FALSE(ftp.isOpen());
  EXPECT_EQ(ftp.lastFailure().code, net::kSecureFailure);
  EXPECT_TRUE(ftp.GetLastErrorMessage().contains(
      QStringLiteral("el servidor 127.0.0.1 no ofrece TLS, y el usuario y la clave no se envían "
                     "sin cifrar")))
      << ftp.GetLastErrorMessage().toStdString();
  EXPECT_TRUE(ftp.GetLastErrorMessage().contains(QLatin1String(net::kFtpClearHostsSetting)));
  // A copy taken before the second attempt; the file keeps growing when the login is allowed later
  // on.
  const QStringList before = peer.commands();
  ASSERT_FALSE(before.isEmpty());  // it asked for TLS
  for (const QString& line : before) {
    EXPECT_FALSE(line.startsWith(QStringLiteral("USER"), Qt::CaseInsensitive))
        << line.toStdString();
    EXPECT_FALSE(line.contains(kPassword)) << line.toStdString();
  }

  // Naming the host lets the same client in. The list takes a comma here and a semicolon above.
  ftp.SetHostsAllowedInClear(QStringLiteral("ftp.empresa.com, 127.0.0.1"));
  ASSERT_TRUE(ftp.OpenConnection(QStringLiteral("127.0.0.1"), kUser, kPassword, peer.port()))
      << ftp.GetLastErrorMessage().toStdString();
  EXPECT_TRUE(peer.commands().contains(QStringLiteral("USER ") + kUser));
}

// Passive and active, each upload whole: libcurl 7.87 and 7.88 send an active data connection
// without its TLS layer, which broke every active upload with 12030.
TEST_F(FtpTest, FiftyTlsUploadsInARowInEitherMode) {
  const auto& certs = Certificates();
  ASSERT_TRUE(certs.ok) << certs.error.toStdString();
  FtpPeer peer(kUser, kPassword, home.path(), certs.serverCert, certs.serverKey);
  // One server serves both rounds; the mode belongs to the client, so each round makes a new one.
  for (const bool active : {false, true}) {
    net::Options options;
    options.caFile = certs.caFile;
    FtpClient ftp(options);
    if (active) ftp.SetModeActive();
    connect(ftp, peer);
    for (int i = 0; i < 50; ++i) {
      // Sizes run from 1000 to 1000 + 49 * 997 = 49853 bytes. No two uploads of a round are alike,
      // so a stale or cut file cannot pass for the right one.
      const QByteArray bytes = binaryBytes(1000 + i * 997);
      writeFile(local.filePath(QStringLiteral("u.bin")), bytes);
      // The bool is written as 0 or 1, giving u0-0.bin to u1-49.bin, so the active round does not
      // overwrite the passive one's files.
      const QString name = QStringLiteral("u%1-%2.bin").arg(active).arg(i);
      ASSERT_TRUE(ftp.Upload(local.filePath(QStringLiteral("u.bin")), name))
          << (active ? "active " : "passive ") << i << ": "
          << ftp.GetLastErrorMessage().toStdString();
      EXPECT_EQ(fileBytes(home.filePath(name)), bytes) << i;
    }
    // The data connection's other way, downloads, too.
    ASSERT_TRUE(ftp.Download(QStringLiteral("u%1-49.bin").arg(active),
                             local.filePath(QStringLiteral("d.bin"))))
        << ftp.GetLastErrorMessage().toStdString();
    // The last file of the round, i = 49, with its contents made afresh from the size.
    EXPECT_EQ(fileBytes(local.filePath(QStringLiteral("d.bin"))), binaryBytes(1000 + 49 * 997));
  }
}

}  // namespace
