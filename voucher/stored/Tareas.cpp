// The task lines of a stored voucher, into the tasks grid.

#include "voucher/stored/Carga.h"

#include "data/Dll_Utiles.h"
#include "platform/grid/FlexGrid.h"
#include "platform/vb/Conversion.h"
#include "ui/common/Formatos.h"

namespace guardados {

namespace {

// Gives an amount of the task as cell text. When converting, the exchange rate is applied before
// formatting: 10 at a rate of 2 becomes 20 and is then formatted.
QString Importe(Carga& c, const char* campo) {
  ado::Recordset& t = *c.tareas;
  if (!c.a.ConvertirMoneda) return FmtMoneda(T(t, campo), -1, false, 0);
  return FmtMoneda(Texto(Convertido(c, t, campo)).trimmed(), -1, false, 0);
}

void Tarea(Carga& c, grid::FlexGrid& g) {
  ado::Recordset& t = *c.tareas;
  const long f = g.Rows() - 1;
  g.SetTextMatrix(f, 0, T(t, "IDTAREA"));
  g.SetTextMatrix(f, 11, T(t, "IDTAREA"));
  g.SetTextMatrix(f, 1, T(t, "Descripcion"));
  // Despite its name the field holds minutes: 90 is shown as 01:30.
  g.SetTextMatrix(f, 2, MinutosAHora(T(t, "Horas"), false));
  g.SetTextMatrix(f, 3, Importe(c, "ValorHora"));
  g.SetTextMatrix(f, 6, Importe(c, "valorHora_S_Iva"));
  g.SetTextMatrix(f, 4, Importe(c, "Total"));
  g.SetTextMatrix(f, 7, T(t, "descripcionadicional"));
  g.SetTextMatrix(f, 8, T(t, "FechaEstInicio"));
  g.SetTextMatrix(f, 9, T(t, "FechaEstFin"));
  g.SetTextMatrix(f, 10, T(t, "IdTecnico"));
  g.SetTextMatrix(f, 12, T(t, "FechaREALInicio"));
  g.SetTextMatrix(f, 13, T(t, "FechaREALFin"));
  // Val keeps the number at the start of a text and gives 0 when there is none, so "3 alta"
  // becomes 3 and "ADMIN" becomes 0.
  g.SetTextMatrix(f, 15, Texto(vb::Val(V(t, "Prioridad"))));
  g.SetTextMatrix(f, 16, Texto(vb::Val(V(t, "Usuario"))));
  g.SetTextMatrix(f, 17, V(t, "FHPRESENTACION"));
  g.SetTextMatrix(f, 18, V(t, "FhEmision"));
  g.SetTextMatrix(f, 19, V(t, "NroExp"));
  g.SetTextMatrix(f, 20, V(t, "FhEntrega"));
}

}  // namespace

// Tarea writes into the last row and adds none itself, so LlenaGrilla must hand it the grid with a
// free row at the end for each task.
void CargaTareas(Carga& c) {
  LlenaGrilla(c.tareas, c.a.MSFlexGrid1, [&](grid::FlexGrid& g) { Tarea(c, g); });
}

}  // namespace guardados
