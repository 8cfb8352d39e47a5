#include "ui/common/FuentesLinux.h"

#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>

namespace {

// Best first; the last of each row is a DejaVu family, present wherever Qt draws text.
const QHash<QString, QStringList>& Tabla() {
  static const QHash<QString, QStringList> tabla = {
      {QStringLiteral("tahoma"), {"Tahoma", "DejaVu Sans"}},
      {QStringLiteral("ms sans serif"), {"MS Sans Serif", "Tahoma", "DejaVu Sans"}},
      {QStringLiteral("microsoft sans serif"), {"MS Sans Serif", "Tahoma", "DejaVu Sans"}},
      {QStringLiteral("ms shell dlg"), {"MS Sans Serif", "Tahoma", "DejaVu Sans"}},
      {QStringLiteral("ms shell dlg 2"), {"Tahoma", "DejaVu Sans"}},
      {QStringLiteral("arial"), {"Liberation Sans", "DejaVu Sans"}},
      {QStringLiteral("arial narrow"),
       {"Liberation Sans Narrow", "Liberation Sans", "DejaVu Sans"}},
      {QStringLiteral("arial rounded mt bold"), {"Liberation Sans", "DejaVu Sans"}},
      {QStringLiteral("calibri"), {"Carlito", "Liberation Sans", "DejaVu Sans"}},
      // No free font shares Segoe UI's metrics; Liberation Sans is the nearest in width of
      // the installed ones (DejaVu Sans runs wider and cuts captions).
      {QStringLiteral("segoe ui"), {"Liberation Sans", "DejaVu Sans"}},
      {QStringLiteral("verdana"), {"DejaVu Sans"}},
      {QStringLiteral("times new roman"), {"Liberation Serif", "DejaVu Serif"}},
      {QStringLiteral("courier new"), {"Liberation Mono", "DejaVu Sans Mono"}},
      {QStringLiteral("courier"), {"Liberation Mono", "DejaVu Sans Mono"}},
      {QStringLiteral("consolas"), {"DejaVu Sans Mono"}},
      {QStringLiteral("lucida console"), {"DejaVu Sans Mono"}},
      {QStringLiteral("terminal"), {"DejaVu Sans Mono"}},
  };
  return tabla;
}

// Where the Debian package and Wine's own builds put its fonts.
QStringList CarpetasFuentesWine() {
  return {QStringLiteral("/usr/share/wine/fonts"), QStringLiteral("/usr/lib/wine/fonts"),
          QStringLiteral("/opt/wine/share/wine/fonts")};
}

bool HayAplicacionGrafica() {
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

// Only the faces the forms use: Wine's folder also holds a "Courier" and a "System" that
// would take the place of better matches.
void RegistraFuentesWine() {
  static const char* const archivos[] = {"tahoma.ttf", "tahomabd.ttf", "ms_sans_serif.ttf",
                                         "marlett.ttf"};
  for (const QString& carpeta : CarpetasFuentesWine()) {
    const QDir dir(carpeta);
    if (!dir.exists(QLatin1String(archivos[0]))) continue;
    for (const char* archivo : archivos)
      QFontDatabase::addApplicationFont(dir.filePath(QLatin1String(archivo)));
    return;  // one installation is enough
  }
}

// Each answer of the font database asks fontconfig to resolve the name's aliases, and the
// table names the same families many times over; asked only once the faces are registered.
bool Instalada(const QString& familia) {
  static QHash<QString, bool> vistas;
  auto it = vistas.constFind(familia);
  if (it == vistas.constEnd()) it = vistas.insert(familia, QFontDatabase::hasFamily(familia));
  return it.value();
}

// The first candidate installed; the last one when none is.
QString Elige(const QStringList& candidatas) {
  for (const QString& familia : candidatas)
    if (Instalada(familia)) return familia;
  return candidatas.back();
}

void InstalaSustituciones() {
  const QHash<QString, QStringList>& tabla = Tabla();
  for (auto it = tabla.constBegin(); it != tabla.constEnd(); ++it) {
    const QString elegida = Elige(it.value());
    // Qt compares family names without regard to case.
    if (elegida.compare(it.key(), Qt::CaseInsensitive) != 0)
      QFont::insertSubstitution(it.key(), elegida);
  }
}

}  // namespace

QStringList CandidatasFuente(const QString& nombre) {
  return Tabla().value(nombre.trimmed().toLower());
}

void InstalaFuentesLinux() {
  if (!HayAplicacionGrafica()) return;
  static const bool hecho = [] {
    RegistraFuentesWine();
    InstalaSustituciones();
    return true;
  }();
  (void)hecho;
}

QString FuenteLinux(const QString& nombre) {
  const QStringList candidatas = CandidatasFuente(nombre);
  if (candidatas.isEmpty()) return nombre.trimmed();
  if (!HayAplicacionGrafica()) return candidatas.front();  // nothing to ask yet
  InstalaFuentesLinux();
  return Elige(candidatas);
}
