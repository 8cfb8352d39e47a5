#pragma once
// Lot allocation and bill of materials, as the production-input step reads them.

#include "platform/vb/Currency.h"

#include <QList>
#include <QString>

struct LoteAsignado {
  QString NroLote;  // as stored; empty for the part no lot covers
  QString IdDeposito;
  vb::Currency Cantidad;
};

struct InsumoCantidad {
  QString IdArticuloInsumo;  // 25 characters at most
  QString IdUnidadInsumo;    // 4 characters at most
  double Cantidad = 0;       // as stored: a blend's share may have more than four decimals
};

// Spreads Cantidad over the article's lots with stock in the warehouse, lowest lot number
// (text order) first. Lotes gets one element per lot used and, when the lots fall short, one
// element without lot for the rest; no element of quantity 0 is ever added. A negative
// quantity (inputs given back) goes whole to the lowest lot. False when the
// article has no lot with stock there (Lotes then holds the whole quantity without lot), and
// for the per-line marker "ELDELGRID" (Lotes untouched).
bool ArticuloTieneLotes(const QString& IdArticulo, const QString& IdDeposito,
                        QList<LoteAsignado>& Lotes, vb::Currency Cantidad);
// The article's inputs in the order the database gives them; with SoloVerifica only the answer.
bool IdArticuloTieneInsumos(const QString& IdArticulo, QList<InsumoCantidad>& Insumos,
                            bool SoloVerifica);
