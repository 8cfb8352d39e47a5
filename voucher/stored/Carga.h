#pragma once
// The working state of one load of a stored voucher, shared by its steps.

#include "voucher/stored/CargaComprobante.h"

#include "platform/ado/Recordset.h"
#include "platform/grid/FlexGrid.h"
#include "platform/vb/Currency.h"
#include "platform/vb/RuntimeError.h"
#include "platform/vb/StepRunner.h"
#include "stock/ClsCmnCptes.h"

#include <QString>
#include <QVariant>

namespace guardados {

// The operator chose to leave the load after a fault.
struct CargaAbandonada {};

struct Ajustes {
  bool FacturaNPPreparadas = false, PreciosFinales = false, PideBultosAPP = false;
  bool NoConvertirBLaKG = false, DescargaStockRemitos = false, EntregaParcialRemito = false;
  static Ajustes Lee();
};

struct Carga {
  ArgumentosCarga& a;
  CargaComprobante& clase;
  ClsCmnCptes cmn;  // PIVA and the counter-delivery flag, read when created
  Ajustes ajustes;
  QString prefijo, clave;
  int capacidad = 9999;
  bool compras = false;  // the type's system is COMPRAS
  bool negar = false;
  int contador = 0;
  bool primeraFila = true;
  bool pideDeposito = false;
  double aplicado = 0;
  long filaLinea = 0;  // the row the line's last steps write into (after a merge, the kept one)
  bool fusionada = false;
  ado::RecordsetPtr cab, tareas, lineas, conceptos, articulo, lista;
  bool hayArticulo = false;

  Carga(ArgumentosCarga& args, CargaComprobante& c) : a(args), clase(c) {}
};

// One statement of the load: on a fault the error box answers; retry runs it again,
// ignore goes on, anything else abandons the load.
template <class Cuerpo>
void Paso(Cuerpo&& cuerpo);
vb::ErrorAnswer RespuestaCarga();

// Field readings: the null-safe text, trimmed, and the raw value.
QString V(ado::Recordset& rs, const char* campo);
QString T(ado::Recordset& rs, const char* campo);
QVariant R(ado::Recordset& rs, const char* campo);
bool EsNulo(ado::Recordset& rs, const char* campo);
// The raw value as a number; Null has none (comparisons with it are false).
bool Numero(ado::Recordset& rs, const char* campo, double& valor);
vb::Currency Moneda(const QString& texto);
// The header's exchange rate, and a field of the record times it: a Null on either side has
// nothing to convert and is a fault of the statement (type mismatch).
vb::Currency Cotizacion(Carga& c);
vb::Currency Convertido(Carga& c, ado::Recordset& rs, const char* campo);
bool IgualTexto(const QString& a, const QString& b);
// A computed amount in its regional text form.
QString Texto(vb::Currency c);
QString Texto(double d);

// The steps of one article line, in order.
void CantidadAplicada(Carga& c);
void InicioLinea(Carga& c);
void PreciosLinea(Carga& c);
void ImportesLinea(Carga& c);
void LotesLinea(Carga& c);
void FinLinea(Carga& c);
// The merge of a repeated timber line; true when the line went into an earlier row.
bool FusionaLineaRepetida(grid::FlexGrid& g, long& filaDestino);
void CargaTareas(Carga& c);

// The records of an open recordset into a grid: the first into its last (empty) row, a row
// added before each further one and one empty row after the last; no record, no change.
template <class Fila>
void LlenaGrilla(const ado::RecordsetPtr& rs, grid::FlexGrid* g, Fila&& fila);
void CorrigeLineasPedido(Carga& c);

template <class Cuerpo>
void Paso(Cuerpo&& cuerpo) {
  vb::RunStep(std::forward<Cuerpo>(cuerpo), [](int) {
    const vb::ErrorAnswer r = RespuestaCarga();
    if (r == vb::ErrorAnswer::Leave) throw CargaAbandonada{};
    return r;
  });
}

template <class Fila>
void LlenaGrilla(const ado::RecordsetPtr& rs, grid::FlexGrid* g, Fila&& fila) {
  if (!rs || rs->State() != ado::adStateOpen)
    throw vb::RuntimeError(3704,
                           QStringLiteral("Operation is not allowed when the object is closed."));
  if (rs->EOF()) return;
  if (!g) throw vb::RuntimeError(91, QStringLiteral("Object variable not set"));
  for (bool primera = true; !rs->EOF(); rs->MoveNext(), primera = false) {
    if (!primera) g->SetRows(g->Rows() + 1);
    Paso([&] { fila(*g); });
  }
  g->SetRows(g->Rows() + 1);
}

}  // namespace guardados
