#pragma once
#include <QString>
#include <optional>

// Amounts in Spanish words for printed vouchers and receipts.

// Fills the word tables; kept for callers that load them explicitly.
void CargaTablaNumeros();

// Words of a whole number written in the system's number format ("cero" when unreadable).
QString ConvierteNumeroEnLetras(const QString& numero);
// Words of a whole number.
QString ConvierteNumeroEnLetras(qint64 numero);

// "mil doscientos treinta y cuatro pesos con 56/100". The amount is read as a number in the
// system's format; cents are cut (not rounded) to two digits. ancho > 0 fits the text to it.
QString ConvierteImporteEnLetras(const QString& importe, int ancho = 0,
                                 const std::optional<QString>& moneda = std::nullopt,
                                 const std::optional<QString>& centavos = std::nullopt);
