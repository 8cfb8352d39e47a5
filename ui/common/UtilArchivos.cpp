/*
 * Checks, copies and opens files, makes paths absolute, cleans text, searches lists and keeps one
 * temporary text file for the program. GenTmp works on a single static ArchivoTemporal, so its
 * modes depend on each other across calls: mode 1 sets the path and the open file that the other
 * modes use. AbreArchivo and AbreURL first try the launcher held in gEntornoComun() and, when none
 * is set, go through gEntorno(). Copying and file creation report failure by their result, while
 * GenTmp asks the user what to do.
 */
#include "ui/common/UtilArchivos.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTime>
#include <memory>

#include "data/Dll_Entorno.h"
#include "data/Dll_Utiles.h"
#include "data/ModErrores.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/vb/AppPath.h"
#include "ui/common/EntornoComun.h"

bool ExisteArchivo(const QString& ruta) {
  // A folder is turned away before the open is tried, and a file that exists but cannot be read
  // counts as missing.
  if (ruta.isEmpty() || QFileInfo(ruta).isDir()) return false;
  QFile f(ruta);
  if (!f.open(QIODevice::ReadOnly)) return false;
  f.close();
  return true;
}

bool VerificaExisteArchivo(const QString& ruta) {
  QString limpia = ruta;
  limpia.remove(QLatin1Char('"'));
  return ExisteArchivo(limpia);
}

bool CopiaArchivo(const QString& origen, const QString& destino) {
  if (!VerificaExisteArchivo(origen)) return false;
  QString fuente = origen;
  // VerificaExisteArchivo removed the quotes from its own copy only, so they are removed again
  // here before opening. The target path is used as given.
  fuente.remove(QLatin1Char('"'));
  // A file copied onto itself is already there; opening the target would empty it.
  const QString canonica = QFileInfo(destino).canonicalFilePath();
  // The canonical path is empty when the target does not exist yet, so the empty case must go on
  // to the copy.
  if (!canonica.isEmpty() && canonica == QFileInfo(fuente).canonicalFilePath()) return true;
  QFile in(fuente);
  if (!in.open(QIODevice::ReadOnly)) return false;
  // The target is replaced only by a whole copy: a failure leaves it as it was.
  QSaveFile out(destino);
  if (!out.open(QIODevice::WriteOnly)) return false;
  QByteArray bloque;
  // Reads blocks of 65536 bytes. Leaving before commit() drops what was written so far and keeps
  // the old target.
  while (!(bloque = in.read(1 << 16)).isEmpty()) {
    if (out.write(bloque) != bloque.size()) return false;
  }
  // An empty block ends the loop both at the end of the file and on a read error; without this
  // test a half-read source would be committed.
  if (in.error() != QFileDevice::NoError) return false;
  return out.commit();
}

namespace {
bool EsAbsoluta(const QString& ruta) {
  // Two leading backslashes are a network path; a colon in second place is a drive letter, as in
  // "C:".
  return ruta.startsWith(QLatin1Char('/')) || ruta.startsWith(QStringLiteral("\\\\")) ||
         (ruta.size() > 1 && ruta[1] == QLatin1Char(':'));
}
}  // namespace

QString RutaCompleta(const QString& ruta) {
  if (ruta.size() < 3) return QString();
  const QString programa = gUtiles().AgregaSeparadorRuta(vb::AppPath());
  const int punto = ruta.indexOf(QLatin1Char('.'));
  // Without a dot after the first character the path counts as a folder: "datos" becomes program
  // folder + "datos" + separator, while "datos/a.txt" gets no separator at the end. Paths under
  // three characters were already answered with an empty text.
  if (punto <= 0) return gUtiles().AgregaSeparadorRuta(EsAbsoluta(ruta) ? ruta : programa + ruta);
  return EsAbsoluta(ruta) ? ruta : programa + ruta;
}

QString LimpiaTexto(const QVariant& valor) {
  const QString texto = gUtiles().ObtieneValorCampo(valor);
  return gUtiles()
      .QuitaCaracteres(texto, QString(QChar(0)), QString(QChar(0xFF)), QStringLiteral("\n"))
      .trimmed();
}

int BuscaEnArreglo(const QStringList& arreglo, const QString& valor, int inicio) {
  // A negative start searches from 0, and a start past the end gives -1.
  for (int i = qMax(0, inicio); i < arreglo.size(); ++i)
    if (arreglo[i].compare(valor, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

namespace {

// The path outlives the open file: Cierra drops only the file, so modes 3 and 4 can still open or
// delete one that mode 5 closed.
struct ArchivoTemporal {
  QString ruta;
  std::unique_ptr<QFile> archivo;

  void Cierra() {
    if (archivo) archivo->close();
    archivo.reset();
  }
  bool Escribe(const QString& linea) {
    if (!archivo || !archivo->isOpen()) return false;
    // The ending follows the name: CR LF for a path ending in "xls", CR CR LF for others. The file
    // is opened without text translation, so these bytes are written as they are.
    const QString fin = ruta.endsWith(QStringLiteral("xls"), Qt::CaseInsensitive)
                            ? QStringLiteral("\r\n")
                            : QStringLiteral("\r\r\n");
    // The count is compared in bytes, since one accented letter takes two in UTF-8.
    const QByteArray bytes = (linea + fin).toUtf8();
    return archivo->write(bytes) == bytes.size();
  }
};

ArchivoTemporal& gTemporal() {
  static ArchivoTemporal t;
  return t;
}

// Creates the file; a generated name is never one that is already taken, not even by a file
// made in the same second.
std::unique_ptr<QFile> CreaTemporal(QString& ruta, const QString& extension, bool generado) {
  // A name chosen by the caller is overwritten; the search for a free name is for generated ones.
  if (!generado) {
    auto f = std::make_unique<QFile>(ruta);
    if (f->open(QIODevice::WriteOnly | QIODevice::Truncate)) return f;
    return nullptr;
  }
  const QString base = gUtiles().AgregaSeparadorRuta(CarpetaTemporal()) +
                       QTime::currentTime().toString(QStringLiteral("HHmmss"));
  // At 14:30:05 with ".txt" it tries 143005.txt, then 143005_1.txt, up to _9999. NewOnly makes the
  // check and the creation one step, and `ruta` changes only on success.
  for (int n = 0; n < 10000; ++n) {
    const QString candidato =
        base + (n == 0 ? QString() : QStringLiteral("_%1").arg(n)) + extension;
    auto f = std::make_unique<QFile>(candidato);
    if (f->open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
      ruta = candidato;
      return f;
    }
    if (!QFileInfo::exists(candidato)) return nullptr;  // not a clash: the folder fails
  }
  return nullptr;
}

// Reports a failed step; the answer says whether to repeat it, go on or leave.
enum class Respuesta { Repetir, Seguir, Salir };
Respuesta InformaFallo(const QString& descripcion) {
  const int r = InformaError(vb::RuntimeError(vb::vbErrPathFileAccess, descripcion), 18,
                             QStringLiteral("GenTmp"));
  // Any answer other than 4 or 5 counts as leaving.
  return r == 4 ? Respuesta::Repetir : r == 5 ? Respuesta::Seguir : Respuesta::Salir;
}

}  // namespace

void GenTmp(int modo, const QString& linea, QString& extension, QString& archivo) {
  ArchivoTemporal& t = gTemporal();
  switch (modo) {
    case 1: {
      t.Cierra();  // a file left open is closed first
      t.ruta.clear();
      // This changes the caller's own text: "txt" comes back as ".txt".
      if (!extension.startsWith(QLatin1Char('.'))) extension.prepend(QLatin1Char('.'));
      const bool generado = archivo.isEmpty();
      QString ruta = archivo;
      for (;;) {
        t.archivo = CreaTemporal(ruta, extension, generado);
        if (t.archivo) break;
        const Respuesta r = InformaFallo(QStringLiteral("No se pudo crear el archivo temporal ") +
                                         (generado ? CarpetaTemporal() : ruta));
        if (r == Respuesta::Repetir) continue;
        // Leaving here keeps the caller's `archivo` as it was, with the stored path already
        // cleared.
        if (r == Respuesta::Salir) return;
        break;
      }
      t.ruta = ruta;
      if (!linea.trimmed().isEmpty()) t.Escribe(linea);
      break;
    }
    case 2:
      if (!t.archivo) return;  // no file open: leave without touching the caller's path
      while (!t.Escribe(linea)) {
        const Respuesta r = InformaFallo(QStringLiteral("No se pudo escribir en ") + t.ruta);
        if (r == Respuesta::Repetir) continue;
        if (r == Respuesta::Salir) return;
        break;
      }
      break;
    case 3:
      // Closing first writes out the buffered text, so the other program finds the whole file.
      t.Cierra();
      if (!t.ruta.isEmpty()) AbreArchivo(t.ruta, true);
      break;
    case 4:
      // Windows does not delete a file that is still open, so it is closed first.
      t.Cierra();
      if (!t.ruta.isEmpty()) QFile::remove(t.ruta);
      break;
    case 5:
      t.Cierra();
      break;
    default:
      break;
  }
  // Reached by the modes that did not return early, an unknown mode included, which just reports
  // the current path.
  archivo = t.ruta;
}

namespace {
bool Ejecuta(const QString& archivo, bool minimizado) {
  const auto& ejecuta = gEntornoComun().ejecutaArchivo;
  if (ejecuta) return ejecuta(archivo, minimizado);
  // A result above 32 means success, the same limit AbreURL uses.
  return gEntorno().EjecutaArchivo(0, QString(), archivo, QString(), QString(),
                                   minimizado ? 6 : 1) > 32;
}
}  // namespace

void AbreArchivo(const QString& ruta, const QVariant& minimizado) {
  QString archivo = ruta;
  // Quotes are added only to a path with a space and no quote of its own, so a quoted path is not
  // quoted twice.
  if (archivo.contains(QLatin1Char(' ')) && !archivo.contains(QLatin1Char('"')))
    archivo = QLatin1Char('"') + archivo + QLatin1Char('"');
  Ejecuta(archivo, !minimizado.isNull() && minimizado.toBool());
}

void AbreURL(const QString& direccion) {
  const QString url = direccion.trimmed();
  if (url.isEmpty()) {
    dialogs::MsgBox(QStringLiteral("URL vacia"), dialogs::vbExclamation);
    return;
  }
  const auto& ejecuta = gEntornoComun().ejecutaArchivo;
  // The launcher in gEntornoComun() answers only yes or no, so it is turned into 33 or 2, one on
  // each side of the limit of 32; a failure there shows "Codigo: 2".
  const long resultado =
      ejecuta ? (ejecuta(url, false) ? 33 : 2)
              : gEntorno().EjecutaArchivo(0, QStringLiteral("open"), url, QString(), QString(), 1);
  if (resultado <= 32)
    dialogs::MsgBox(QStringLiteral("No se pudo abrir la URL: ") + url + QStringLiteral("\n") +
                        QStringLiteral("Codigo: ") + QString::number(resultado),
                    dialogs::vbCritical);
}
