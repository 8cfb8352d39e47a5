#pragma once
// The statement of one run of the voucher picker: which of the 28 rules of choice applies to
// the resolved type, mode, filter and settings, and the text of its statement (27 in all).

#include "voucher/picker/ClaveComprobantes.h"

#include <QDate>
#include <QString>

#include <functional>

namespace vpick {

// A setting of the group DATOS by key, trimmed.
using LeeAjuste = std::function<QString(const QString& clave)>;

struct Eleccion {
  int fila = 0;       // the rule that matched, 1 to 28
  int sentencia = 0;  // the statement it names, 1 to 27
};

// conFiltro: the caller's filter is not empty. Only the settings a rule names are read.
Eleccion EligeSentencia(const TipoConsulta& t, bool conFiltro, const LeeAjuste& ajuste);

struct PiezasSentencia {
  QString tipo;      // the formatted type as the statement compares it (unquoted)
  QString busqueda;  // the search condition, or empty
  QString filtro;    // the caller's checked condition, or empty
  QString vigencia;  // the validity window of pending quotes, or empty
};

QString ArmaSentencia(int sentencia, const PiezasSentencia& p);

// The search of the two boxes: the number one wins; a box holding its prompt (any case) or
// nothing searches nothing. The pattern goes as one quoted literal.
QString CondicionBusqueda(const QString& nombre, const QString& numero);

// "fecha on or after the server's date less N days", N the setting rounded; empty for N <= 0.
QString CondicionVigencia(const QString& ajuste, const QDate& hoy);

}  // namespace vpick
