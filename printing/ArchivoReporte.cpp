/*
 * Turns a configured or default report name into the path a print opens. A name is completed or
 * replaced by a fallback, checked against the allowed report folders, and its definition is then
 * copied with its images to a cache under TEMP. Folders are compared in one canonical form, so
 * every check passes through the same path helpers. The program folder is the base for bare names
 * and defaults, and the only one that may answer with a built-in definition.
 */
#include "printing/ArchivoReporte.h"

#include "data/DB_Dll.h"
#include "data/Dll_Entorno.h"
#include "data/Dll_Utiles.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/printing/MotorInformes.h"
#include "session/ModConfiguracion.h"
#include "ui/codelookup/ComandoPropio.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

namespace impresion {

namespace {

QString Barras(const QString& ruta) { return QString(ruta).replace(u'\\', u'/').trimmed(); }

// Makes folders comparable as plain strings: absolute, with forward slashes, "." and ".." resolved
// and exactly one closing slash. Thus "/r/a/../b" and "/r/b/" both become "/r/b/".
QString Canonica(const QString& carpeta) {
  const QString c = QDir::cleanPath(QFileInfo(Barras(carpeta)).absoluteFilePath());
  return c.endsWith(u'/') ? c : c + u'/';
}

QString CarpetaDe(const QString& archivo) {
  return Canonica(QFileInfo(Barras(archivo)).absolutePath());
}

bool EsCompras(const QString& codigo) {
  const ado::ConnectionPtr cnn = gDB().gCnn;
  if (!cnn) return false;
  // Old errors are cleared first, because the result is judged by the connection's error list and
  // an earlier failure would read as "not a purchase".
  cnn->Errors().Clear();
  const ado::RecordsetPtr rs = EjecutaConValores(
      cnn,
      QStringLiteral("SELECT SISTEMA FROM V_TA_CPTE WHERE LTRIM(RTRIM(CODIGO)) = ? AND "
                     "SISTEMA = 'Compras'"),
      {codigo.trimmed()});
  return ErrorDe(*cnn).isEmpty() && rs->State() == ado::adStateOpen && !rs->EOF();
}

// "present" for a fallback: its definition sits in the program folder (or is built in).
bool Presente(const QString& archivo) { return ExisteDefinicionReporte(archivo); }

// Shortens a name of 4 to 6 characters whose next-to-last one is a dash: "FC-A" has its dash at
// index 2 and gives "FC.RPT". Such a name returns at once, found or not; the purchases form is
// tried here only for names of another shape.
QString Fallback(const QString& reporte) {
  const QString app = CarpetaPrograma();
  for (int largo = 4; largo <= 6; ++largo)
    if (reporte.size() == largo && reporte.at(largo - 2) == u'-') {
      const QString corto = app + reporte.left(largo - 2) + QStringLiteral(".RPT");
      return Presente(corto) ? corto : QString();
    }
  return EsCompras(reporte) ? app + QStringLiteral("CpteCompras.RPT") : QString();
}

// The definition behind a .rpt path, in its own folder; the program folder also holds the
// built-in ones.
QString Definicion(const QString& archivo) {
  const QString encontrada = printing::ArchivoDefinicion(archivo, CarpetaPrograma());
  if (encontrada.isEmpty()) return {};
  // A path starting with ":/" is a Qt resource with no folder on disk, so it is accepted only when
  // the request was for the program folder.
  if (encontrada.startsWith(QLatin1String(":/")))
    return CarpetaDe(archivo) == Canonica(CarpetaPrograma()) ? encontrada : QString();
  return CarpetaDe(encontrada) == CarpetaDe(archivo) ? encontrada : QString();
}

QByteArray Contenido(const QString& ruta) {
  QFile f(ruta);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool CopiaSiDifiere(const QString& origen, const QString& copia) {
  const QByteArray bytes = Contenido(origen);
  // A missing copy also reads as empty bytes, so existence is tested first; otherwise an empty
  // source would pass as already copied.
  if (QFileInfo::exists(copia) && Contenido(copia) == bytes) return true;
  // QSaveFile replaces the copy only at commit, so a write that fails midway leaves the previous
  // copy whole.
  QSaveFile f(copia);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit();
}

// The local copy: one folder per source folder (a hash of its path), so that two sources of
// one name never share a copy; the copy is rewritten whenever its bytes differ, and the
// images the definition names by file go with it.
QString CopiaLocal(const QString& archivo, const QString& definicion) {
  const QString temp = qEnvironmentVariable("TEMP").trimmed();
  // Without a TEMP folder, or for a built-in definition, the original path is served; the same
  // happens below when the cache folder or the definition's copy cannot be written.
  if (temp.isEmpty() || definicion.startsWith(QLatin1String(":/"))) return archivo;
  const QByteArray clave =
      QCryptographicHash::hash(CarpetaDe(definicion).toUtf8(), QCryptographicHash::Sha1).toHex();
  const QString carpeta = gUtiles().AgregaSeparadorRuta(temp) + QStringLiteral("ZRT_RPT_CACHE/") +
                          QString::fromLatin1(clave.left(16));
  if (!QDir().mkpath(carpeta)) return archivo;
  const QFileInfo def(definicion);
  if (!CopiaSiDifiere(definicion, carpeta + u'/' + def.fileName())) return archivo;
  // Matches the word ARCHIVO followed by a quoted name in any case: from ARCHIVO "img/logo.png" it
  // captures img/logo.png.
  static const QRegularExpression imagen(QStringLiteral("\\bARCHIVO\\s+\"([^\"]+)\""),
                                         QRegularExpression::CaseInsensitiveOption);
  for (auto m = imagen.globalMatch(QString::fromUtf8(Contenido(definicion))); m.hasNext();) {
    const QString nombre = m.next().captured(1);
    // Absolute names and names with ".." are skipped, so that images are read from below the
    // definition's folder and written below the cache folder.
    if (nombre.contains(QLatin1String("..")) || QDir::isAbsolutePath(nombre)) continue;
    const QString origen = def.dir().filePath(nombre);
    if (!QFileInfo::exists(origen)) continue;
    QDir().mkpath(QFileInfo(carpeta + u'/' + nombre).absolutePath());
    CopiaSiDifiere(origen, carpeta + u'/' + nombre);
  }
  // The name asked for is kept, even where the definition copied beside it has a different file
  // name.
  return carpeta + u'/' + QFileInfo(Barras(archivo)).fileName();
}

}  // namespace

QString CarpetaPrograma() { return gUtiles().AgregaSeparadorRuta(CarpetaAplicacion()); }

QStringList CarpetasReportes() {
  QStringList r{Canonica(CarpetaPrograma())};
  const QString equipo = gEntorno().ObtieneNombreEquipo();
  for (const QString& clave : {equipo + QStringLiteral("_RUTA_FORMULARIOS_EFACTURA"),
                               QStringLiteral("RUTA_FORMULARIOS_EFACTURA")})
    if (const QString c = Cfg(clave).trimmed(); !c.isEmpty()) r << Canonica(c);
  if (const ado::ConnectionPtr cnn = gDB().gCnn) {
    cnn->Errors().Clear();
    const ado::RecordsetPtr rs = EjecutaConValores(
        cnn, QStringLiteral("SELECT ruta_reporte FROM V_TA_UNIDADNEGOCIO WHERE ruta_reporte IS NOT "
                            "NULL"));
    if (ErrorDe(*cnn).isEmpty() && rs->State() == ado::adStateOpen)
      for (; !rs->EOF(); rs->MoveNext())
        if (const QString c = rs->Fields(0).Value().toString().trimmed(); !c.isEmpty())
          r << Canonica(c);
  }
  // Duplicates go and the first occurrence stays, so the program folder remains first.
  r.removeDuplicates();
  return r;
}

bool ExisteDefinicionReporte(const QString& archivo) {
  // The folder must match a listed one exactly; a subfolder of a configured folder does not
  // qualify.
  if (!CarpetasReportes().contains(CarpetaDe(archivo))) return false;
  const QString d = Definicion(archivo);
  return !d.isEmpty() && QFile(d).open(QIODevice::ReadOnly);
}

QString ObtieneArchivoReporte(QString& Archivo, const QString& Reporte) {
  const QString app = CarpetaPrograma();
  const QString porDefecto = app + Reporte + QStringLiteral(".rpt");
  if (Archivo.isEmpty()) {
    Archivo = porDefecto;
    if (!Presente(Archivo)) {
      Archivo = Fallback(Reporte);
      // The last try for an unconfigured report looks up the part before the dash: "FC-A" is
      // checked as "FC", and a purchase type gets the general purchases form.
      if (Archivo.isEmpty() && EsCompras(Reporte.section(u'-', 0, 0)))
        Archivo = app + QStringLiteral("CpteCompras.RPT");
    }
  }
  // A value without the extension is taken as a bare name in the program folder: "Lista" becomes
  // "Lista.rpt" there. One that already ends in .rpt, in any case, keeps its own path.
  if (!Archivo.trimmed().endsWith(QLatin1String(".RPT"), Qt::CaseInsensitive))
    Archivo = app + Archivo + QStringLiteral(".rpt");
  if (!ExisteDefinicionReporte(Archivo)) {
    dialogs::MsgBox(QStringLiteral("No se encuentra el Archivo ") + Archivo + QStringLiteral(" (") +
                        Reporte + QStringLiteral(")") +
                        QStringLiteral(" por favor verifique la configuracion de Reportes") +
                        QStringLiteral("\r\n") +
                        QStringLiteral(" Se tomara en su lugar el formulario ") + porDefecto,
                    dialogs::vbCritical | dialogs::vbOKOnly, QStringLiteral("Aviso al Operador"));
    Archivo = porDefecto;
  }
  // Runs after the fallback, so the default is cached too. With no definition found, the path is
  // returned as it stands.
  if (const QString d = Definicion(Archivo); !d.isEmpty()) Archivo = CopiaLocal(Archivo, d);
  return Archivo;
}

}  // namespace impresion
