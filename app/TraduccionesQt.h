#pragma once
// Qt's own dialogs (open and save file, print) in the user's language: Qt's translations for
// the system's language, Spanish when Qt has none for it (this is a Spanish program).

#include <QLocale>
#include <QString>

class QCoreApplication;

// Installs the translations on app; the language whose file was loaded ("es", "pt_BR"...),
// empty when none could be.
QString InstalaTraduccionesQt(QCoreApplication& app, const QLocale& idioma = QLocale::system());
