#include "exchange/cFTP.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace exchange {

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

QString cFTP::GetLastErrorMessage() const {
  return errorLocal_.isEmpty() ? ftp_.GetLastErrorMessage() : errorLocal_;
}

bool cFTP::OpenConnection(const QString& server, const QString& user, const QString& password,
                          int port) {
  errorLocal_.clear();
  return ftp_.OpenConnection(server, user, password, port);
}

bool cFTP::conProgreso(const std::function<bool()>& transferencia) {
  ftp_.options().progress = [this](qint64 hechos, qint64 total) {
    QCoreApplication::processEvents();
    emit FileTransferProgress(hechos, total);
    return true;
  };
  const bool bien = transferencia();
  ftp_.options().progress = nullptr;
  return bien;
}

bool cFTP::SimpleFTPPutFile(const QString& local, const QString& remoto) {
  return FTPUploadFile(local, remoto);
}

bool cFTP::SimpleFTPGetFile(const QString& local, const QString& remoto) {
  errorLocal_.clear();
  return ftp_.Download(remoto, local);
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
  const bool bien = conProgreso([&] { return ftp_.Upload(l, r); });
  if (bien) emit FileTransferProgress(total, total);
  return bien;
}

bool cFTP::FTPDownloadFile(const QString& local, const QString& remoto) {
  errorLocal_.clear();
  const QString l = local.trimmed(), r = remoto.trimmed();
  if (l.isEmpty() || r.isEmpty()) return false;
  const qint64 total = ftp_.GetFTPFileSize(r);
  if (total <= 0) return false;
  const bool bien = conProgreso([&] { return ftp_.Download(r, l); });
  if (bien) emit FileTransferProgress(total, total);
  return bien;
}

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

bool cFTP::GetDirectoryListing(const QString& filtro) {
  directory_.Clear();
  QList<net::FtpEntry> entradas;
  if (!ftp_.GetDirectoryListing(filtro, &entradas)) return false;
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
  const QLocale l;
  auto mb = [&](qint64 b) { return l.toString(double(b) / 1048576.0, 'f', 2); };
  return mb(hechos) + QStringLiteral(" de ") + mb(total) + QStringLiteral(" MB");
}

}  // namespace exchange
