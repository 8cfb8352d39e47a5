#pragma once
// Load templates: a run started with "MODELO_<name>" fills every new voucher from the named
// template of V_CPTES_MODELO_CAB / V_CPTES_MODELO_DET.

#include "stock/GrillaStock.h"
#include "voucher/entry/ValidacionCampos.h"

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
