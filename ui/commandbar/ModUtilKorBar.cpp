#include "ui/commandbar/ModUtilKorBar.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringList>
#include <QSysInfo>
#include <cmath>
#include <optional>
#include <stdexcept>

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

// The bytes 0x80..0x9F of Windows-1252; the rest match Latin-1.
QString desdeWindows1252(const QByteArray& bytes) {
  static const char16_t tabla[32] = {
      0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  QString s;
  s.reserve(bytes.size());
  for (char c : bytes) {
    auto b = static_cast<unsigned char>(c);
    s.append(b >= 0x80 && b <= 0x9F ? QChar(tabla[b - 0x80]) : QChar(b));
  }
  return s;
}

// Lines of a text file: UTF-8, or Windows-1252 when it is not valid UTF-8.
std::optional<QStringList> leeLineas(const QString& ruta) {
  QString real = ResuelveArchivo(ruta);
  if (real.isEmpty()) return std::nullopt;
  QFile f(real);
  if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
  QByteArray bytes = f.readAll();
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString texto = utf8(bytes);
  if (utf8.hasError()) texto = desdeWindows1252(bytes);
  if (texto.startsWith(QChar(0xFEFF))) texto.remove(0, 1);
  texto.replace("\r\n", "\n").replace('\r', '\n');
  return texto.split('\n');
}

// Leading number of a text, as the original's Val reads it.
double valor(const QString& texto) {
  QString s = texto.trimmed();
  int i = 0;
  QString num;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) num += s[i++];
  bool digitos = false;
  while (i < s.size() && s[i].isDigit()) num += s[i++], digitos = true;
  if (i < s.size() && s[i] == '.') {
    num += s[i++];
    while (i < s.size() && s[i].isDigit()) num += s[i++], digitos = true;
  }
  if (!digitos) return 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    QString exp = "e";
    int j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) exp += s[j++];
    bool hay = false;
    while (j < s.size() && s[j].isDigit()) exp += s[j++], hay = true;
    if (hay) num += exp;
  }
  return num.toDouble();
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

QString CarpetaAplicacion() {
  QString dir = qEnvironmentVariable("ORVOLAN_DIR").trimmed();
  if (!dir.isEmpty()) return dir;
  return QCoreApplication::applicationDirPath();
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
  qsizetype p = linea.indexOf(key, 0, Qt::CaseInsensitive);
  if (p < 0) return QString();
  QString resto = linea.mid(p + key.size()).trimmed();
  if (!resto.startsWith('=')) return QString();
  QString v = resto.mid(1);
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

QString ObtieneRutaIni(const QString& archivo) {
  QString s = archivo.trimmed();
  if (s.isEmpty()) return QString();
  if (s.contains('/') || s.contains('\\')) return s;
  return AgregaBarraFinal(CarpetaAplicacion()) + s;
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
  double d = std::nearbyint(valor(texto));  // half to even under the default rounding mode
  if (!(d >= -32768 && d <= 32767)) return false;
  resultado = static_cast<int>(d);
  return true;
}

int LeeEstiloSeccion(const QString& ini, const QString& seccion) {
  if (seccion.trimmed().isEmpty()) return -1;
  QString v = LeeIni(ini, seccion, "Styles", QString()).trimmed();
  if (v.isEmpty()) return -1;
  int n = 0;
  if (!LeeEnteroCorto(v, n)) throw std::overflow_error("Desbordamiento");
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

int NormalizaEstiloBarra(int n) {
  switch (n) {
    case 0:
      return 1;
    case 2:
      return 3;
    case 3:
      return 4;
    case 4:
      return 5;
    default:
      return 2;
  }
}

int ObtieneEstiloBarra(const QString& usuario, const QString& base) {
  const QString ini = QStringLiteral("KM000ZT.INI");
  QString user = usuario.trimmed().toUpper();
  if (user.isEmpty()) user = ObtieneUsuarioContexto().toUpper();
  QString db = base.trimmed().toUpper();
  if (db.isEmpty()) db = ObtieneBaseContexto().toUpper();

  QString seccion;
  try {
    seccion = BuscaSeccionEstiloUsuario(ini, user, db);
  } catch (const std::exception&) {
    // a stored code out of range: go on as if no section held one
  }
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
  return NormalizaEstiloBarra(n);
}

}  // namespace ModUtilKorBar
