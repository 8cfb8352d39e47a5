#include "app/TraduccionesQt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

QString InstalaTraduccionesQt(QCoreApplication& app, const QLocale& idioma) {
  const QString carpeta = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  for (const QLocale& l : {idioma, QLocale(QLocale::Spanish)}) {
    // "qt" names the catalogue of every Qt module's translations.
    auto* t = new QTranslator(&app);
    if (t->load(l, QStringLiteral("qt"), QStringLiteral("_"), carpeta) &&
        QCoreApplication::installTranslator(t)) {
      const QString archivo = t->filePath();
      return archivo.mid(archivo.lastIndexOf(QLatin1String("qt_")) + 3)
          .section(QLatin1Char('.'), 0, 0);
    }
    delete t;
  }
  return QString();
}
