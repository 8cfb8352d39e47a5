#pragma once
// Qt's own dialogs (open and save file, print) in the user's language: Qt's translations for
// the system's language, Spanish when Qt has none for it (this is a Spanish program).

#include <QLocale>
#include <QProcessEnvironment>
#include <QString>

class QCoreApplication;

// Installs the translations on app; the language whose file was loaded ("es", "pt_BR"...),
// empty when none could be. In Spanish it adds the few texts of the file dialogs that Qt's
// Spanish catalogue lacks ("Folder").
QString InstalaTraduccionesQt(QCoreApplication& app, const QLocale& idioma = QLocale::system());

// The time locale (LC_TIME) under which the file dialogs' dates match the language their texts
// will take, given the environment's locale variables: Spanish when the dialogs fall back to
// Spanish and the dates would not be; empty when nothing needs to change.
QString LocalFechasQt(const QProcessEnvironment& entorno);

// Sets that time locale in the environment. Qt reads the system's locale once, with the
// application object: call it before.
void PreparaFechasQt();
