#pragma once
// Labels of scales and label printers: an article's short code with a weight, a quantity
// or a total, in the one layout the installation names (setting TIPOEAN).

#include "platform/vb/Currency.h"

#include <QString>

// The settings TIPOEAN and DECIMALESEAN, trimmed; the voucher window's load fills them
// (CargaAjustesBalanza).
extern QString gTipoEAN;
extern QString gDecimalesEAN;
void CargaAjustesBalanza();

// What one search carries between the decoding and the adjustment after the lookup.
struct EstadoBalanza {
  bool candidato = true;  // still a scale-label candidate
  int signo = 1;
  bool decodificado = false;  // a layout gave the code part
};

// True when tipoEAN names one of the eighteen layouts (any case).
bool EsDisposicionBalanza(const QString& tipoEAN);

// True when the code has the shape of a scale label (leading minus allowed).
bool EsCandidatoBalanza(const QString& codigo);

// The divisor of totals and quantities: 10^DECIMALESEAN for 0 to 4; any other value reads 0.
vb::Currency DivisorBalanza(const QString& decimalesEAN);

// Replaces codigo by its article-code part and sets Cantidad / Importe as the layout
// tipoEAN says. Clears estado.candidato when the code is no candidate.
void DecodificaBalanza(QString& codigo, vb::Currency& Cantidad, vb::Currency& Importe,
                       EstadoBalanza& estado, const QString& tipoEAN, const QString& decimalesEAN);

// After the lookup: the quantity in the unit of the article found (udBase), for the
// layouts that give grams or a count. unidadKG is the kilogram unit.
void AjustaCantidadBalanza(vb::Currency& Cantidad, const EstadoBalanza& estado,
                           const QString& tipoEAN, const QString& udBase, const QString& unidadKG);
