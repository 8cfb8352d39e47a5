#include "app/TraduccionesQt.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QTranslator>

#include <filesystem>

namespace {

QString CarpetaTraducciones() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath); }

// "qt" names the catalogue of every Qt module's translations; English has an empty one.
bool CargaCatalogo(QTranslator& t, const QLocale& l) {
  return t.load(l, QStringLiteral("qt"), QStringLiteral("_"), CarpetaTraducciones()) &&
         !t.isEmpty();
}

// What the file dialogs say that Qt's Spanish catalogue does not translate: the kinds of the
// entries (Qt 6 moved them to a context the catalogue does not have yet).
class FaltantesEspanol : public QTranslator {
 public:
  using QTranslator::QTranslator;
  bool isEmpty() const override { return false; }
  QString translate(const char* contexto, const char* texto, const char*, int) const override {
    static const QHash<QByteArray, QString> tipos{
        {"Folder", QStringLiteral("Carpeta")},     {"Drive", QStringLiteral("Unidad")},
        {"File", QStringLiteral("Archivo")},       {"%1 File", QStringLiteral("Archivo %1")},
        {"Alias", QStringLiteral("Alias")},        {"Shortcut", QStringLiteral("Acceso directo")},
        {"Unknown", QStringLiteral("Desconocido")}};
    if (qstrcmp(contexto, "QAbstractFileIconProvider") != 0) return QString();
    return tipos.value(QByteArray(texto));
  }
};

// A locale variable as the C library reads it: LC_ALL over the category over LANG.
QString Variable(const QProcessEnvironment& e, const char* categoria) {
  for (const QString& v :
       {QStringLiteral("LC_ALL"), QString::fromLatin1(categoria), QStringLiteral("LANG")})
    if (!e.value(v).isEmpty()) return e.value(v);
  return QStringLiteral("C");
}

}  // namespace

QString InstalaTraduccionesQt(QCoreApplication& app, const QLocale& idioma) {
  for (const QLocale& l : {idioma, QLocale(QLocale::Spanish)}) {
    auto* t = new QTranslator(&app);
    if (CargaCatalogo(*t, l) && QCoreApplication::installTranslator(t)) {
      const QString archivo = t->filePath();
      const QString cargado = archivo.mid(archivo.lastIndexOf(QLatin1String("qt_")) + 3)
                                  .section(QLatin1Char('.'), 0, 0);
      // Installed last, asked first: it answers only its own texts.
      if (cargado.startsWith(QLatin1String("es")))
        QCoreApplication::installTranslator(new FaltantesEspanol(&app));
      return cargado;
    }
    delete t;
  }
  return QString();
}

// Whether Qt has a catalogue for the language, found by its file where Qt was installed: any
// question to Qt's own file lookup reads the system's locale, which then stays as it is for
// the life of the program. An empty catalogue (English) is a header alone.
bool HayCatalogo(const QLocale& idioma) {
  for (QString nombre : idioma.uiLanguages()) {
    const std::filesystem::path archivo =
        std::filesystem::path(ORV_TRADUCCIONES_QT) /
        ("qt_" + nombre.replace(u'-', u'_').toStdString() + ".qm");
    std::error_code error;
    if (std::filesystem::file_size(archivo, error) > 16 && !error) return true;
  }
  return false;
}

QString LocalFechasQt(const QProcessEnvironment& entorno) {
  // The dialogs speak the system's language: their dates follow the system, as they should.
  if (HayCatalogo(QLocale(Variable(entorno, "LC_MESSAGES")))) return QString();
  if (QLocale(Variable(entorno, "LC_TIME")).language() == QLocale::Spanish) return QString();
  return QStringLiteral("es_ES.UTF-8");
}

void PreparaFechasQt() {
  const QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
  const QString fechas = LocalFechasQt(entorno);
  if (fechas.isEmpty()) return;
  // LC_ALL would override the time locale: its value goes to each category instead.
  if (const QByteArray todo = qgetenv("LC_ALL"); !todo.isEmpty()) {
    for (const char* v : {"LANG", "LC_CTYPE", "LC_NUMERIC", "LC_MONETARY", "LC_MESSAGES",
                          "LC_COLLATE", "LC_MEASUREMENT", "LC_PAPER"})
      qputenv(v, todo);
    qunsetenv("LC_ALL");
  }
  qputenv("LC_TIME", fechas.toLatin1());
}
