/*
 * Runs one FTP session and turns its outcomes into progress and error text for the windows. A
 * block transfer learns the file's size, prepares the bar, runs inside conProgreso and ends with a
 * progress signal at full size. Results of the session pass through registra, while errors found
 * on this side stay in errorLocal_, which GetLastErrorMessage prefers. OcultarMsg decides which of
 * the two small windows is written.
 */
#include "exchange/cFTP.h"

#include "data/AjustesInstalacion.h"
#include "exchange/FrmMsg.h"
#include "exchange/FrmNotificacionRecepcioon.h"
#include "platform/vb/Format.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QRegularExpression>

namespace exchange {

// Nine flags of three characters in a fixed order give 27 characters, so the rows line up; a file
// with ReadOnly alone has " R " after six " - " groups.
QString cDirItem::TextoAtributos() const {
  const struct {
    bool activo;
    const char* letra;
  } marcas[] = {{Archive, " A "},  {Compressed, " C "}, {Directory, " D "},
                {Hidden, " H "},   {Normal, " N "},     {Offline, " O "},
                {ReadOnly, " R "}, {System, " S "},     {Temporary, " T "}};
  QString r;
  for (const auto& m : marcas) r += QString::fromLatin1(m.activo ? m.letra : " - ");
  return r;
}

// Gives the first exact match. The pointer looks into items_, so do not keep it across the next
// listing, which clears the list.
const cDirItem* cDirList::Item(const QString& nombre) const {
  for (const cDirItem& i : items_)
    if (i.Filename == nombre) return &i;
  return nullptr;
}

cFTP::cFTP() {
  // Binary by default: ASCII transfers corrupt anything that is not text.
  ftp_.SetTransferBinary();
  ftp_.SetModeActive();
}

// Defined here because the unique_ptr members need the complete window classes, which the header
// only declares.
cFTP::~cFTP() = default;

FrmNotificacionRecepcioon& cFTP::Notificacion() {
  if (!notificacion_) notificacion_ = std::make_unique<FrmNotificacionRecepcioon>();
  return *notificacion_;
}

FrmMsg& cFTP::Msg() {
  if (!msg_) msg_ = std::make_unique<FrmMsg>();
  return *msg_;
}

QString cFTP::GetLastErrorMessage() const {
  return errorLocal_.isEmpty() ? ftp_.GetLastErrorMessage() : errorLocal_;
}

// Hands bien back unchanged, so callers can return the result directly.
bool cFTP::registra(bool bien) {
  if (bien || OcultarMsg || ftp_.lastFailure().code != net::kExtendedError) return bien;
  Msg().lblArchivo->setText(ftp_.GetLastErrorMessage());
  Msg().repaint();
  return false;
}

bool cFTP::OpenConnection(const QString& server, const QString& user, const QString& password,
                          int port) {
  errorLocal_.clear();
  // The bypass list counts only with a proxy named, as the system's own settings do.
  net::Options& o = ftp_.options();
  o.proxy = pProxyName.trimmed();
  // pProxyPass holds a host list here: "a; b c" becomes "a,b,c".
  o.noProxy =
      o.proxy.isEmpty()
          ? QString()
          : pProxyPass.split(QRegularExpression(QStringLiteral("[;,\\s]+")), Qt::SkipEmptyParts)
                .join(QLatin1Char(','));
  ftp_.SetHostsAllowedInClear(AjusteInstalacion(QLatin1String(net::kFtpClearHostsSetting)));
  return registra(ftp_.OpenConnection(server, user, password, port));
}

// The cap matches the one in conProgreso: a 3 GB file gets a range of 2147483647, and the bar
// stands full from that byte on.
void cFTP::iniciaBarra(qint64 total) {
  if (!OcultarMsg) return;
  QProgressBar* pb = Notificacion().pb;
  pb->setRange(0, int(qMin<qint64>(total, INT_MAX)));
  pb->setValue(0);
}

// The callback is dropped after the transfer; otherwise a later one run outside this method, such
// as SimpleFTPGetFile, would still report through it.
bool cFTP::conProgreso(const std::function<bool()>& transferencia, bool textoAvance) {
  ftp_.options().progress = [this, textoAvance](qint64 hechos, qint64 total) {
    // Lets the windows repaint during the transfer; user input can also be handled before it
    // returns.
    QCoreApplication::processEvents();
    if (OcultarMsg && hechos > 0) {
      Notificacion().pb->setValue(int(qMin<qint64>(hechos, INT_MAX)));
      if (textoAvance) Notificacion().LblProgreso->setText(MuestraMB(hechos, total));
    }
    emit FileTransferProgress(hechos, total);
    return true;
  };
  const bool bien = transferencia();
  ftp_.options().progress = nullptr;
  return registra(bien);
}

bool cFTP::SimpleFTPPutFile(const QString& local, const QString& remoto) {
  return FTPUploadFile(local, remoto);
}

bool cFTP::SimpleFTPGetFile(const QString& local, const QString& remoto) {
  errorLocal_.clear();
  return registra(ftp_.Download(remoto, local));
}

bool cFTP::FTPUploadFile(const QString& local, const QString& remoto) {
  errorLocal_.clear();
  const QString l = local.trimmed(), r = remoto.trimmed();
  if (l.isEmpty() || r.isEmpty()) return false;
  // A file that cannot be read is a failed upload, never an empty one sent.
  QFile archivo(l);
  if (!QFileInfo(l).isFile() || !archivo.open(QIODevice::ReadOnly)) {
    errorLocal_ = QStringLiteral("No se pudo abrir el archivo local ") + l + QLatin1Char('.');
    return false;
  }
  const qint64 total = archivo.size();
  archivo.close();
  iniciaBarra(total);
  const bool bien = conProgreso([&] { return ftp_.Upload(l, r); }, true);
  if (!bien) return false;
  emit FileTransferProgress(total, total);
  if (OcultarMsg) {
    Notificacion().pb->setValue(Notificacion().pb->maximum());
    Notificacion().LblProgreso->setText(MuestraMB(total, total));
  }
  return true;
}

bool cFTP::FTPDownloadFile(const QString& local, const QString& remoto) {
  errorLocal_.clear();
  const QString l = local.trimmed(), r = remoto.trimmed();
  if (l.isEmpty() || r.isEmpty()) return false;
  // Asked before the local file is touched. A result of -2 sets no errorLocal_, so
  // GetLastErrorMessage gives the session's own text.
  const qint64 total = GetFTPFileSize(r);
  // Said in words: a caller that shows the error text would otherwise show nothing.
  if (total == -1)
    errorLocal_ = QStringLiteral("El archivo ") + r + QStringLiteral(" no está en el servidor.");
  if (total == 0)
    errorLocal_ = QStringLiteral("El archivo ") + r +
                  QStringLiteral(" está vacío en el servidor: no se bajó.");
  if (total <= 0) return false;
  iniciaBarra(total);
  const bool bien = conProgreso([&] { return ftp_.Download(r, l); }, false);
  if (!bien) return false;
  emit FileTransferProgress(total, total);
  if (OcultarMsg) Notificacion().pb->setValue(Notificacion().pb->maximum());
  return true;
}

// If the full path can be entered, nothing is created. Otherwise "/a/b" is walked as "/a" and then
// "/a/b", creating each level that cannot be entered. Failures are not reported, and the session's
// current folder changes.
void cFTP::FtpCreaArbolDirectorios(const QString& ruta) {
  const QStringList partes = ruta.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  const bool existia = ftp_.SetFTPDirectory(QLatin1Char('/') + partes.join(QLatin1Char('/')));
  QString camino;
  for (const QString& p : partes) {
    if (p.trimmed().isEmpty()) continue;
    camino += QLatin1Char('/') + p.trimmed();
    if (!existia && !ftp_.SetFTPDirectory(camino)) {
      ftp_.CreateFTPDirectory(camino);
    }
    ftp_.SetFTPDirectory(camino);
  }
}

// An empty listing also gives false, so false alone does not mean an error.
bool cFTP::GetDirectoryListing(const QString& filtro) {
  directory_.Clear();
  QList<net::FtpEntry> entradas;
  if (!registra(ftp_.GetDirectoryListing(filtro, &entradas))) return false;
  for (const net::FtpEntry& e : entradas) {
    cDirItem i;
    i.Filename = e.name;
    i.FileSize = e.size;
    i.Directory = e.isDirectory;
    i.ReadOnly = e.readOnly;
    i.Normal = !e.isDirectory && !e.readOnly;
    i.LastWriteTime = i.LastAccessTime = i.CreationTime = e.modified;
    directory_.Add(i);
  }
  return directory_.Count() > 0;
}

QString cFTP::MuestraMB(qint64 hechos, qint64 total) {
  auto mb = [](qint64 b) {
    return vb::Format(double(b) / 1024.0 / 1024.0, QStringLiteral("###,###,###,###.#0"));
  };
  return mb(hechos) + QStringLiteral(" de ") + mb(total) + QStringLiteral(" MB");
}

}  // namespace exchange
