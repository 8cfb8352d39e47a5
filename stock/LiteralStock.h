#pragma once
// What the stock procedures share: code forms, the literal forms of their statements,
// the readings of grid cells, and one way to read the database and report its faults.

#include "platform/ado/Recordset.h"
#include "platform/vb/Currency.h"
#include "platform/vb/RuntimeError.h"
#include "platform/vb/StepRunner.h"

#include <QString>
#include <QVariant>

namespace stock {

// A fault already shown to the operator (and answered): callers abort without a second box.
class ErrorInformado : public vb::RuntimeError {
 public:
  using vb::RuntimeError::RuntimeError;
};

// Code form: a code that reads as a whole number right-aligned in the width, any other trimmed.
QString Codigo(const QString& codigo, int ancho = 4);
// Text literal: between apostrophes, an apostrophe inside written twice.
QString Texto(const QString& valor);
// The same literal written at the end of destino (a list of them is built without a text each).
void AgregaTexto(QString& destino, const QString& valor);
// Number literal with a point and at most four decimals.
QString Numero(vb::Currency valor);
QString NumeroTexto(const QString& valor);
QString Entero(qint64 valor);

// Cell readings: a regional amount (0 for an empty or non-numeric text) and a flag read as
// "everything but the false words is true".
vb::Currency Moneda(const QString& texto);
bool Bandera(const QString& texto);
bool EsBlanco(const QString& texto);
bool Igual(const QString& a, const QString& b);
QString SinApostrofes(const QString& texto);

// Runs a read-only query on gDB; a failure is shown by the data layer (retry there) and then
// raised as ErrorInformado.
ado::RecordsetPtr Consulta(const QString& sql);
// The first column of the first row as text (empty for no row or Null).
QString PrimerValor(const QString& sql);

// The standard error box under the routine's name; Retry is the only answer that goes on.
// An ErrorInformado is not shown again. Call inside a catch block.
bool ReintentaTrasError(const QString& rutina);

// Runs the body; on a fault the operator may retry it, any other answer raises ErrorInformado
// so that no caller takes a partial result for a whole one.
template <class Cuerpo>
void ConReintento(const QString& rutina, Cuerpo&& cuerpo) {
  const bool hecho = vb::RunStep(std::forward<Cuerpo>(cuerpo), [&](int) {
    return ReintentaTrasError(rutina) ? vb::ErrorAnswer::Retry : vb::ErrorAnswer::Leave;
  });
  if (!hecho) throw ErrorInformado(3704, QStringLiteral("Operación cancelada: ") + rutina, rutina);
}

}  // namespace stock
