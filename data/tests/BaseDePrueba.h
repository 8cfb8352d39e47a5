#pragma once
// A fresh embedded database per test, the program folder and the temporary folder in a
// temporary directory, and scripted answers to every box.

#include "data/DB_Dll.h"
#include "data/GlobalesSesion.h"
#include "platform/ado/SqliteEngine.h"
#include "platform/dialogs/ScriptedDialogs.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// Readable texts in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// The embedded engine, keeping the text of every batch it is sent.
class MotorGrabador : public ado::SqliteEngine {
 public:
  explicit MotorGrabador(QStringList* enviados) : enviados_(enviados) {}
  ado::EngineOutcome execute(const QString& text, int timeout) override {
    enviados_->append(text);
    return ado::SqliteEngine::execute(text, timeout);
  }

 private:
  QStringList* enviados_;
};

class BaseDePrueba : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Creates a database file in the temporary folder: the suite's tables, or none.
  QString creaBase(const QString& nombre, bool conEsquema);
  // Opens gDB on a new database (inside the temporary folder).
  void abre(const QString& nombre = QStringLiteral("prueba.db"), bool esAdmin = true,
            bool conEsquema = true);
  // Runs statements straight on gDB's connection; fails the test on an error.
  void ejecuta(const QString& sql);
  // The first column of the first row of a query, read straight on the connection.
  QVariant valor(const QString& sql);
  QString leeArchivo(const QString& ruta) const;

  QTemporaryDir dir_;
  QStringList enviados_;  // batches the engine received
  std::unique_ptr<dialogs::ScriptedDialogs> cajas_;
};
