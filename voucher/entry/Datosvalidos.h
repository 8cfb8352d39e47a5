#pragma once
// The check of the whole voucher before it is saved: every header field again, then every
// line's article, unit, lots, serial numbers, expiry lot and sizes. It stops at the first
// fault with one message that names the line.

#include "stock/GrillaStock.h"
#include "voucher/entry/ValidacionCampos.h"

#include <QList>
#include <QPair>
#include <QString>

struct ContextoVerificacion {
  stock::Grilla* grilla = nullptr;
  ValidacionCampos* validacion = nullptr;
  // The header boxes in their order (DataField, text).
  QList<QPair<QString, QString>> cabecera;
  QString tipo;                 // the voucher type chosen
  QString DespachoComprobante;  // the voucher-wide lot or dispatch
};

// The message of the first faulty line (without the article), empty when every line passes.
// fila receives the faulty row.
QString VerificaLineas(const ContextoVerificacion& c, long* fila = nullptr);

// True when the voucher may be saved; a faulty line is told with the rule's message, the
// article code and its description.
bool Datosvalidos(const ContextoVerificacion& c);
