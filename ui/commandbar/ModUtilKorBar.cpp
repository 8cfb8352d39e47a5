#include "ui/commandbar/ModUtilKorBar.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QSysInfo>
#include <cmath>
#include <optional>

#include "platform/vb/AppPath.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/RuntimeError.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/TextFile.h"
#include "ui/common/EstiloColorBarra.h"

namespace ModUtilKorBar {

namespace {

LectorIni& lectorSuite() {
  static LectorIni lector;
  return lector;
}

std::optional<QString>& lineaFijada() {
  static std::optional<QString> linea;
  return linea;
}

bool terminaEnBarra(const QString& s) { return s.endsWith('/') || s.endsWith('\\'); }

// Lines of a text file as the suite writes them (UTF-8, else Windows-1252); nullopt when the
// file cannot be read.
std::optional<QStringList> leeLineas(const QString& ruta) {
  const QString real = ResuelveArchivo(ruta);
  if (real.isEmpty()) return std::nullopt;
  try {
    return vb::readLines(real);
  } catch (const vb::RuntimeError&) {
    return std::nullopt;
  }
}

// Where the value of the pair "key=value" starts: the key stands whole, at the start of the
// line or after a ";" or a blank, and is followed by "=" (blanks between allowed); -1 when
// no pair has that key. "@dbnameold=x" is not the key "@dbname".
qsizetype PosicionValor(const QString& linea, const QString& key) {
  for (qsizetype p = linea.indexOf(key, 0, Qt::CaseInsensitive); p >= 0;
       p = linea.indexOf(key, p + 1, Qt::CaseInsensitive)) {
    if (p > 0 && linea[p - 1] != ';' && !linea[p - 1].isSpace()) continue;
    qsizetype fin = p + key.size();
    while (fin < linea.size() && linea[fin].isSpace()) ++fin;
    if (fin < linea.size() && linea[fin] == '=') return fin + 1;
  }
  return -1;
}

}  // namespace

void FijaLectorIniSuite(LectorIni lector) { lectorSuite() = std::move(lector); }
void FijaLineaComando(const QString& linea) { lineaFijada() = linea; }
void RestableceLineaComando() { lineaFijada().reset(); }

QString AgregaBarraFinal(const QString& ruta) {
  QString s = ruta.trimmed();
  if (s.isEmpty()) return QString();
  return terminaEnBarra(s) ? s : s + '/';
}

QString ObtieneUsuarioContexto() {
  QString u = qEnvironmentVariable("USERNAME").trimmed();
  return u.isEmpty() ? QStringLiteral("DEFAULT") : u;
}

QString ObtieneBaseContexto() {
  // The key is found in any case, so "@DbName" needs no second search.
  QString v = LeeParametroComando("@dbname");
  if (!v.isEmpty()) return v;
  for (const char* nombre : {"ZRT_DBNAME", "GDBNAME", "DBNAME"}) {
    QString e = qEnvironmentVariable(nombre).trimmed();
    if (!e.isEmpty()) return e;
  }
  return QStringLiteral("DEFAULT");
}

QString ObtieneUsuarioSistema() {
  QString u = qEnvironmentVariable("USERNAME");
  if (u.trimmed().isEmpty()) u = qEnvironmentVariable("USER");
  return u;
}

QString ObtieneNombreEquipo() {
  // Windows always sets COMPUTERNAME; elsewhere the host name stands for it.
  if (qEnvironmentVariableIsSet("COMPUTERNAME")) return qEnvironmentVariable("COMPUTERNAME");
  return QSysInfo::machineHostName();
}

QString LeeParametroComando(const QString& clave) {
  QString linea = lineaFijada() ? *lineaFijada() : QCoreApplication::arguments().mid(1).join(' ');
  linea = linea.trimmed();
  QString key = clave.trimmed();
  if (linea.isEmpty() || key.isEmpty()) return QString();
  const qsizetype p = PosicionValor(linea, key);
  if (p < 0) return QString();
  QString v = linea.mid(p);
  qsizetype pc = v.indexOf(';');
  if (pc >= 0) v = v.left(pc);
  v = v.trimmed();
  if (v.size() >= 2 && v.startsWith('"') && v.endsWith('"')) v = v.mid(1, v.size() - 2);
  return v.trimmed();
}

QString ResuelveArchivo(const QString& ruta) {
  if (ruta.isEmpty()) return QString();
  QFileInfo fi(ruta);
  if (fi.isFile()) return ruta;
  QDir dir = fi.dir();
  if (!dir.exists()) return QString();
  const QStringList nombres = dir.entryList(QDir::Files | QDir::Hidden);
  for (const QString& n : nombres) {
    if (n.compare(fi.fileName(), Qt::CaseInsensitive) == 0) return dir.filePath(n);
  }
  return QString();
}

ArchivosCarpeta::ArchivosCarpeta(const QString& carpeta) : base_(AgregaBarraFinal(carpeta)) {}

QString ArchivosCarpeta::Resuelve(const QString& nombre) {
  if (base_.isEmpty() || nombre.isEmpty()) return QString();
  const QString ruta = base_ + nombre;
  const QFileInfo fi(ruta);
  if (fi.isFile()) return ruta;
  if (!leida_) {
    leida_ = true;
    const QDir dir = fi.dir();
    if (dir.exists())
      for (const QString& n : dir.entryList(QDir::Files | QDir::Hidden)) {
        const QString clave = n.toCaseFolded();
        if (!plegados_.contains(clave)) plegados_.insert(clave, dir.filePath(n));
      }
  }
  return plegados_.value(fi.fileName().toCaseFolded());
}

QString ObtieneRutaIni(const QString& archivo) {
  QString s = archivo.trimmed();
  if (s.isEmpty()) return QString();
  if (s.contains('/') || s.contains('\\')) return s;
  return AgregaBarraFinal(vb::AppPath()) + s;
}

QString LeeIni(const QString& archivo, const QString& seccion, const QString& clave,
               const QString& defecto) {
  QString ruta = ObtieneRutaIni(archivo);
  if (ruta.isEmpty()) return defecto;
  auto lineas = leeLineas(ruta);
  if (!lineas) return defecto;
  const QString sec = seccion.trimmed();
  const QString key = clave.trimmed();
  bool dentro = false;
  bool vista = false;  // only the first section of that name counts
  for (const QString& bruta : *lineas) {
    QString l = bruta.trimmed();
    if (l.startsWith('[')) {
      if (dentro) break;
      qsizetype fin = l.indexOf(']');
      QString nombre = (fin > 0 ? l.mid(1, fin - 1) : l.mid(1)).trimmed();
      dentro = !vista && nombre.compare(sec, Qt::CaseInsensitive) == 0;
      vista = vista || dentro;
      continue;
    }
    if (!dentro || l.isEmpty() || l.startsWith(';')) continue;
    qsizetype eq = l.indexOf('=');
    if (eq < 0 || l.left(eq).trimmed().compare(key, Qt::CaseInsensitive) != 0) continue;
    QString v = l.mid(eq + 1).trimmed();
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
      v = v.mid(1, v.size() - 2);
    v = v.left(1023);  // the reader's buffer holds 1024 characters with its terminator
    return v.isEmpty() ? defecto : v;
  }
  return defecto;
}

bool LeeEnteroCorto(const QString& texto, int& resultado) {
  const double d = std::nearbyint(vb::Val(texto));  // half to even, the default rounding mode
  if (!(d >= -32768 && d <= 32767)) return false;
  resultado = static_cast<int>(d);
  return true;
}

int LeeEstiloSeccion(const QString& ini, const QString& seccion) {
  if (seccion.trimmed().isEmpty()) return -1;
  QString v = LeeIni(ini, seccion, "Styles", QString()).trimmed();
  if (v.isEmpty()) return -1;
  int n = 0;
  if (!LeeEnteroCorto(v, n)) vb::RaiseOverflow();
  return (n >= 0 && n <= 99) ? n : -1;
}

QString BuscaSeccionEstilos(const QString& ini) {
  auto lineas = leeLineas(ObtieneRutaIni(ini));
  if (!lineas) return QString();
  for (const QString& bruta : *lineas) {
    QString l = bruta.trimmed();
    if (l.size() < 3) continue;
    if (l.startsWith('[') && l.endsWith(']')) {
      QString nombre = l.mid(1, l.size() - 2);
      if (nombre.right(6).compare("STYLES", Qt::CaseInsensitive) == 0) return nombre;
    }
  }
  return QString();
}

QString BuscaSeccionEstiloUsuario(const QString& ini, const QString& usuario, const QString& base) {
  const QString user = usuario.trimmed().toUpper();
  const QString db = base.trimmed().toUpper();
  const QString equipo = ObtieneNombreEquipo().trimmed().toUpper();
  QStringList candidatos;
  if (!user.isEmpty()) candidatos << user + "Styles";
  if (!user.isEmpty() && !equipo.isEmpty()) candidatos << equipo + "|" + user + "Styles";
  if (!user.isEmpty() && !db.isEmpty()) candidatos << user + "_" + db + "Styles";
  if (!user.isEmpty() && !db.isEmpty() && !equipo.isEmpty())
    candidatos << equipo + "|" + user + "_" + db + "Styles";
  if (!db.isEmpty()) candidatos << db + "_" + db + "Styles";
  for (const QString& s : candidatos) {
    if (LeeEstiloSeccion(ini, s) >= 0) return s;
  }
  return BuscaSeccionEstilos(ini);
}

int ObtieneEstiloBarra(const QString& usuario, const QString& base) {
  const QString ini = QStringLiteral("KM000ZT.INI");
  QString user = usuario.trimmed().toUpper();
  if (user.isEmpty()) user = ObtieneUsuarioContexto().toUpper();
  QString db = base.trimmed().toUpper();
  if (db.isEmpty()) db = ObtieneBaseContexto().toUpper();

  QString seccion;
  // A stored code out of range: go on as if no section held one.
  vb::IgnoreErrors([&] { seccion = BuscaSeccionEstiloUsuario(ini, user, db); });
  QString valorLeido;
  if (!seccion.isEmpty()) valorLeido = LeeIni(ini, seccion, "Styles", QString()).trimmed();
  if (valorLeido.isEmpty()) {
    const QString winUser = ObtieneUsuarioSistema().toUpper();
    const LectorIni& suite = lectorSuite();
    valorLeido = suite ? suite(ini, winUser + "Styles", "Styles", "0")
                       : LeeIni(ini, winUser + "Styles", "Styles", "0");
    if (valorLeido.isEmpty())
      valorLeido = LeeIni(ini, "UtilKorBar_" + db, "Estilo", QString()).trimmed();
  }
  if (valorLeido.isEmpty()) valorLeido = "4";
  int n = 0;
  if (!LeeEnteroCorto(valorLeido, n)) n = 0;
  return ObtieneEstiloColor(n);
}

}  // namespace ModUtilKorBar
