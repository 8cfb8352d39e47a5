// Qt's own dialogs speak the user's language, and Spanish when Qt has none for it.

#include "app/TraduccionesQt.h"

#include <QCoreApplication>
#include <QFileIconProvider>
#include <QTemporaryDir>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

// The caption Qt's dialogs give their cancel button.
QString Cancelar() { return QCoreApplication::translate("QPlatformTheme", "Cancel"); }

void QuitaTraducciones() {
  for (QTranslator* t : QCoreApplication::instance()->findChildren<QTranslator*>()) {
    QCoreApplication::removeTranslator(t);
    delete t;
  }
}

TEST(TraduccionesQt, QtsDialogsSpeakTheSystemsLanguageOrSpanish) {
  const struct {
    const char* sistema;
    const char* cargado;
    const char* cancelar;
  } casos[] = {
      {"es_AR", "es", "Cancelar"},
      {"pt_BR", "pt_BR", "Cancelar"},
      {"fr_FR", "fr", "Annuler"},
      // Qt has no English file: the program stays in Spanish
      {"en_US", "es", "Cancelar"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.sistema);
    ASSERT_EQ(Cancelar(), QStringLiteral("Cancel"));
    EXPECT_EQ(InstalaTraduccionesQt(*QCoreApplication::instance(), QLocale(c.sistema)),
              QLatin1String(c.cargado));
    EXPECT_EQ(Cancelar(), QString::fromUtf8(c.cancelar));
    QuitaTraducciones();
  }
}

// The kind column of the file dialogs: Qt's Spanish catalogue has no text for it.
TEST(TraduccionesQt, InSpanishTheFileDialogCallsAFolderCarpeta) {
  QTemporaryDir carpeta;
  ASSERT_TRUE(carpeta.isValid());
  const QFileIconProvider tipos;
  ASSERT_EQ(InstalaTraduccionesQt(*QCoreApplication::instance(), QLocale("es_AR")), "es");
  EXPECT_EQ(tipos.type(QFileInfo(carpeta.path())), QStringLiteral("Carpeta"));
  EXPECT_EQ(Cancelar(), QStringLiteral("Cancelar"));  // the rest still comes from Qt's catalogue
  QuitaTraducciones();
  EXPECT_EQ(tipos.type(QFileInfo(carpeta.path())), QStringLiteral("Folder"));
}

// The dates of the file dialogs go with their texts: Spanish when the texts fall back to
// Spanish, the system's own when Qt speaks the system's language.
TEST(TraduccionesQt, TheFileDialogsDatesFollowTheLanguageOfTheirTexts) {
  const struct {
    const char *lcAll, *lcTime, *lang;
    const char* fechas;
  } casos[] = {
      {"", "", "C.UTF-8", "es_ES.UTF-8"},
      {"", "", "", "es_ES.UTF-8"},
      {"", "", "en_US.UTF-8", "es_ES.UTF-8"},
      {"C", "", "fr_FR.UTF-8", "es_ES.UTF-8"},
      {"", "", "fr_FR.UTF-8", ""},
      {"", "en_GB.UTF-8", "fr_FR.UTF-8", ""},
      {"", "", "es_AR.UTF-8", ""},
      {"", "es_AR.UTF-8", "C.UTF-8", ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.lcAll) + "/" + c.lcTime + "/" + c.lang);
    QProcessEnvironment e;
    for (auto [nombre, valor] :
         {std::pair{"LC_ALL", c.lcAll}, std::pair{"LC_TIME", c.lcTime}, std::pair{"LANG", c.lang}})
      if (*valor) e.insert(QLatin1String(nombre), QLatin1String(valor));
    EXPECT_EQ(LocalFechasQt(e), QLatin1String(c.fechas));
  }
}

}  // namespace
