#pragma once
// The voucher book from which a new voucher of a type takes its number: its default branch,
// letter, next number, upper bound and whether the number may be changed.

#include <QString>

// Reads the books and never writes. Sucursal or Letra beginning with "*" keep only the books
// of that default branch (letter A's) or that serve that letter. Agotados, when given, tells
// whether books of the type exist and none has a number left.
void Obtener_Nro_Comprobante_Contable(const QString& TC, QString& Sucursal, QString& Numero,
                                      QString& Letra, bool& ModificaNro,
                                      const QString& FechaControl, const QString& UnidadNegocio,
                                      QString& NroHasta, bool* Agotados = nullptr);
