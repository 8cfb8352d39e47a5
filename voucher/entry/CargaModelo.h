#pragma once
// Load templates: a run started with "MODELO_<name>" fills every new voucher from the named
// template of V_CPTES_MODELO_CAB / V_CPTES_MODELO_DET.

#include "stock/GrillaStock.h"
#include "voucher/entry/ValidacionCampos.h"
#include "voucher/entry/VentanaValidacion.h"

#include <QList>
#include <QString>

// The template name of a mode parameter: every "MODELO_" removed (any case); empty when
// the parameter holds none.
QString NombreModeloDe(const QString& parametro);

struct LineaModelo {
  QString articulo;
  QString unidad;
  QString cantidad;  // regional text of the absolute quantity
};

struct ModeloCarga {
  bool encontrado = false;
  QString motivo, deposito, depositoDestino, detalle;
  QString entradaTipo;  // the type list entry; empty when the type is no voucher type
  bool esTransferencia = false;
  QList<LineaModelo> lineas;
};

// Reads the template (the name passed as a literal, never as SQL).
ModeloCarga LeeModelo(const QString& nombre);

// Enters one line per template line into a freshly laid-out grid. Article, unit and
// quantity each pass the field validation: a refused article leaves no line, a refused
// unit or quantity leaves what the validation of the article wrote.
void CargaLineasModelo(stock::Grilla& grilla, ValidacionCampos& validacion,
                       const QList<LineaModelo>& lineas);

// A new voucher filled from the template: the caption names it, the header boxes take its
// reason, warehouses and free text, the type list its voucher type (and the window the
// transfer or only-movements mode), the window goes to the detail phase, the grid is laid
// out again and gets its lines, and reader mode is turned on. Nothing for an empty name; a
// name no template has changes the caption only. A fault goes to the standard error box
// ("Asignar Datos"): retry repeats the step, ignore goes on, any other answer leaves.
void CargarModelo(VentanaValidacion& ventana, ValidacionCampos& validacion, const QString& Modelo);
