#include "ui/common/FuentesLinux.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QSet>

#include <fontconfig/fontconfig.h>

#include <condition_variable>
#include <mutex>
#include <thread>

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
// would take the place of better matches. Those of the first installation found.
QStringList ArchivosWine() {
  static const char* const archivos[] = {"tahoma.ttf", "tahomabd.ttf", "ms_sans_serif.ttf",
                                         "marlett.ttf"};
  for (const QString& carpeta : CarpetasFuentesWine()) {
    const QDir dir(carpeta);
    if (!dir.exists(QLatin1String(archivos[0]))) continue;
    QStringList rutas;
    for (const char* archivo : archivos) rutas << dir.filePath(QLatin1String(archivo));
    return rutas;  // one installation is enough
  }
  return {};
}

void RegistraFuentesWine(const QStringList& archivos) {
  for (const QString& ruta : archivos) QFontDatabase::addApplicationFont(ruta);
}

// Fontconfig keeps one configuration for the process; whichever thread reads it first makes
// it. Read ahead, with Wine's faces and which families of the table are installed, so that the
// window system's start runs beside it; then, once the application object exists, Qt's list of
// the fonts (its font database serves every thread), which the first text measured would
// otherwise make on the main thread.
struct LecturaAdelantada {
  std::thread hilo;
  std::mutex m;
  std::condition_variable cambio;
  bool leida = false;               // the configuration and instaladas
  bool aplicacion = false;          // the application object exists: Qt's list may be made
  bool suelta = false;              // the list is not to be made (the end of the run)
  QHash<QString, bool> instaladas;  // by the table's family names
  ~LecturaAdelantada() { Suelta(); }
  void Avisa(bool& que) {
    {
      const std::lock_guard<std::mutex> g(m);
      que = true;
    }
    cambio.notify_all();
  }
  // Until the configuration is read, when it is read ahead.
  void EsperaLectura() {
    std::unique_lock<std::mutex> g(m);
    if (hilo.joinable()) cambio.wait(g, [this] { return leida; });
  }
  void Suelta() {
    Avisa(suelta);
    if (hilo.joinable()) hilo.join();
  }
};

LecturaAdelantada& Lectura() {
  static LecturaAdelantada l;
  return l;
}

// Fontconfig compares family names without regard to case or blanks.
QString ClaveFamilia(const QString& familia) {
  QString clave = familia.toCaseFolded();
  clave.remove(QLatin1Char(' '));
  return clave;
}

// Every family of the system's fonts and the application's, in one listing: a listing per name
// walks every font each time.
QSet<QString> FamiliasDelSistema() {
  QSet<QString> familias;
  FcPattern* p = FcPatternCreate();
  FcObjectSet* os = FcObjectSetBuild(FC_FAMILY, nullptr);
  FcFontSet* fs = FcFontList(nullptr, p, os);
  for (int i = 0; fs && i < fs->nfont; ++i) {
    FcChar8* f = nullptr;
    for (int k = 0; FcPatternGetString(fs->fonts[i], FC_FAMILY, k, &f) == FcResultMatch; ++k)
      familias.insert(ClaveFamilia(QString::fromUtf8(reinterpret_cast<const char*>(f))));
  }
  if (fs) FcFontSetDestroy(fs);
  FcObjectSetDestroy(os);
  FcPatternDestroy(p);
  return familias;
}

void LeeConfiguracion(LecturaAdelantada& l) {
  FcInit();
  // Wine's faces join fontconfig's own application fonts, before Qt lists the fonts: Qt finds
  // them there as it finds the others (registering them through Qt reads each file again, on
  // the main thread).
  for (const QString& ruta : ArchivosWine())
    FcConfigAppFontAddFile(nullptr,
                           reinterpret_cast<const FcChar8*>(QFile::encodeName(ruta).constData()));
  const QSet<QString> delSistema = FamiliasDelSistema();
  for (const QStringList& candidatas : Tabla())
    for (const QString& familia : candidatas)
      if (!l.instaladas.contains(familia))
        l.instaladas.insert(familia, delSistema.contains(ClaveFamilia(familia)));
  l.Avisa(l.leida);
  {
    std::unique_lock<std::mutex> g(l.m);
    l.cambio.wait(g, [&l] { return l.aplicacion || l.suelta; });
    if (l.suelta) return;
  }
  QFontDatabase::families();
}

// Before the application object goes: the list may still be in the making.
void SueltaLectura() { Lectura().Suelta(); }

// Each answer of the font database asks fontconfig to resolve the name's aliases, and the
// table names the same families many times over; asked only once the faces are registered,
// when the configuration was not read ahead.
bool Instalada(const QString& familia) {
  const LecturaAdelantada& l = Lectura();
  if (l.leida && l.instaladas.contains(familia)) return l.instaladas.value(familia);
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

void AdelantaConfiguracionFuentes() {
  LecturaAdelantada& l = Lectura();
  if (!l.hilo.joinable() && !l.leida) l.hilo = std::thread([&l] { LeeConfiguracion(l); });
}

QStringList CandidatasFuente(const QString& nombre) {
  return Tabla().value(nombre.trimmed().toLower());
}

void InstalaFuentesLinux() {
  if (!HayAplicacionGrafica()) return;
  // Set first: the application font below asks the table again.
  static bool hecho = false;
  if (hecho) return;
  hecho = true;
  LecturaAdelantada& l = Lectura();
  if (l.hilo.joinable()) {
    qAddPostRoutine(SueltaLectura);
    l.Avisa(l.aplicacion);
  }
  l.EsperaLectura();
  // Not read ahead: registered with Qt, whose font list may be made already.
  if (!l.leida) RegistraFuentesWine(ArchivosWine());
  InstalaSustituciones();
  // Menus, message boxes and controls no style reaches show the font Windows shows them in,
  // which the forms' style starts from too: most of a window draws with one font engine.
  QGuiApplication::setFont(QFont(FuenteLinux(QLatin1String(kFuenteWindows)), kPuntosFuenteWindows));
}

QString FuenteLinux(const QString& nombre) {
  const QStringList candidatas = CandidatasFuente(nombre);
  if (candidatas.isEmpty()) return nombre.trimmed();
  if (!HayAplicacionGrafica()) return candidatas.front();  // nothing to ask yet
  InstalaFuentesLinux();
  return Elige(candidatas);
}
