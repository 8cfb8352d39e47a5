// Qt's own dialogs speak the user's language, and Spanish when Qt has none for it.

#include "app/TraduccionesQt.h"

#include <QCoreApplication>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

// The caption Qt's dialogs give their cancel button.
QString Cancelar() { return QCoreApplication::translate("QPlatformTheme", "Cancel"); }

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
    for (QTranslator* t : QCoreApplication::instance()->findChildren<QTranslator*>()) {
      QCoreApplication::removeTranslator(t);
      delete t;
    }
  }
}

}  // namespace
