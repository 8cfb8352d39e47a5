#pragma once
// Where a report's rows come from: one table, or two joined, read with a condition whose
// values are bound parameters. The program installs the one over its open connection; tests
// may give rows of their own.

#include "platform/ado/Connection.h"
#include "platform/printing/Seleccion.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <vector>

namespace printing {

struct TablaDatos {
  QStringList columnas;  // the joined table's as "TABLE.FIELD"
  std::vector<std::vector<QVariant>> filas;
  int Columna(const QString& nombre) const;  // -1 when the table has no such column
};

// What to read. With a joined table, enlace and condicion name their columns through the
// aliases of ComoSql: tabla is t0, unida t1.
struct Lectura {
  QString tabla;
  QString unida;           // empty: tabla alone
  CondicionSql enlace;     // the terms that join unida's rows to tabla's
  CondicionSql condicion;  // empty text: every row
  QStringList orden;       // "+FIELD", "-FIELD"; "+UNIDA.FIELD" for the joined table's
};

class FuenteDatos {
 public:
  virtual ~FuenteDatos() = default;
  // The rows that meet the reading's condition, in its order. False with the reason in error.
  virtual bool Lee(const Lectura& lectura, TablaDatos& salida, QString& error) = 0;
};

// Reads through the program's ADO connection, given when asked for (it may be reopened).
// reescribe, when given, turns the query text into the one the session may run (the
// per-user security views), as every other read of the program is turned.
class FuenteAdo : public FuenteDatos {
 public:
  explicit FuenteAdo(std::function<ado::ConnectionPtr()> conexion,
                     std::function<QString(const QString&)> reescribe = {})
      : conexion_(std::move(conexion)), reescribe_(std::move(reescribe)) {}
  bool Lee(const Lectura& lectura, TablaDatos& salida, QString& error) override;

 private:
  std::function<ado::ConnectionPtr()> conexion_;
  std::function<QString(const QString&)> reescribe_;
};

}  // namespace printing
