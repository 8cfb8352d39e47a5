#pragma once
// Lays a report out in pages: report header, page headers and footers, group headers and
// footers when a group's value changes, the detail rows with their running totals and
// subreports, and the report footer. A fault (an unknown field, a subreport that cannot be
// read) is thrown as FallaInforme with the reason. With conTabla the detail rows are also
// kept as a table, for the outputs that take one.

#include "platform/printing/Documento.h"
#include "platform/printing/FuenteDatos.h"

#include <functional>
#include <map>
#include <memory>

namespace printing {

struct FallaInforme {
  QString que;
};

// A subreport with its rows for one row of the report that holds it.
struct DatosSubinforme {
  std::shared_ptr<const DefinicionInforme> definicion;
  TablaDatos datos;
};
// name, the subreport's linked field (empty when none) and the value it must equal.
using LeeSubinforme =
    std::function<DatosSubinforme(const QString& nombre, const QString& campo, const QVariant&)>;

Documento Maqueta(const DefinicionInforme& definicion, const TablaDatos& datos,
                  const std::map<QString, QString>& formulas, const LeeSubinforme& subinformes,
                  bool conTabla = false);

}  // namespace printing
