#pragma once
// Where a report's rows come from: one table read with a condition whose values are bound
// parameters. The program installs the one over its open connection; tests may give rows
// of their own.

#include "platform/ado/Connection.h"
#include "platform/printing/Seleccion.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <vector>

namespace printing {

struct TablaDatos {
  QStringList columnas;
  std::vector<std::vector<QVariant>> filas;
  int Columna(const QString& nombre) const;  // -1 when the table has no such column
};

class FuenteDatos {
 public:
  virtual ~FuenteDatos() = default;
  // The rows of tabla that meet condicion (empty text: all), ordered by orden ("+FIELD",
  // "-FIELD"). False with the reason in error.
  virtual bool Lee(const QString& tabla, const CondicionSql& condicion, const QStringList& orden,
                   TablaDatos& salida, QString& error) = 0;
};

// Reads through the program's ADO connection, given when asked for (it may be reopened).
class FuenteAdo : public FuenteDatos {
 public:
  explicit FuenteAdo(std::function<ado::ConnectionPtr()> conexion)
      : conexion_(std::move(conexion)) {}
  bool Lee(const QString& tabla, const CondicionSql& condicion, const QStringList& orden,
           TablaDatos& salida, QString& error) override;

 private:
  std::function<ado::ConnectionPtr()> conexion_;
};

}  // namespace printing
