#pragma once
// What the tests on gDB share: the program folder and the temporary folder in a temporary
// directory, the data services of ServiciosDatosPrueba (the end of the program turned into
// an exception), scripted answers to every box, and statements run straight on the
// connection.

#include "data/DB_Dll.h"
#include "data/testing/ServiciosDatosPrueba.h"
#include "platform/dialogs/ScriptedDialogs.h"

#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// Readable texts in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// Opens gDB on the embedded database file at ruta, as an administrator session.
void AbreBaseEmbebida(const QString& ruta);

// Runs SQLite text on the file at ruta through a connection of its own (what the program's
// dialect cannot say, such as a trigger that refuses a statement); fails the test on an error.
void EjecutaEnArchivo(const QString& ruta, const char* sql);

class BaseDatosPrueba : public ::testing::Test {
 protected:
  // clave: the installation's enciphering key for the test, or nullptr to leave it unset.
  explicit BaseDatosPrueba(const char* clave = "clave de prueba") : clave_(clave) {}
  void SetUp() override;
  void TearDown() override;

  // Creates a database file in the temporary folder, with the suite's tables (no demo rows)
  // or with none, and answers its path.
  QString creaBase(const QString& nombre, bool conEsquema);
  // Builds the suite's database (with the demo company unless told) in the temporary folder
  // and opens gDB on it (the embedded engine, an administrator session); answers its path.
  QString abreBaseDemo(const QString& nombre = QStringLiteral("demo.db"), bool conDemo = true);
  // Replaces the setting clave of the group DATOS.
  void fijaCfg(const QString& clave, const QString& valor);
  // Runs statements straight on gDB's connection; fails the test on an error.
  void ejecuta(const QString& sql);
  // The first column of the first row of a query, read straight on the connection.
  QVariant valor(const QString& sql);

  QTemporaryDir dir_;
  std::unique_ptr<dialogs::ScriptedDialogs> cajas_;
  std::shared_ptr<ServiciosDatosPrueba> servicios_;

 private:
  const char* clave_;
};
