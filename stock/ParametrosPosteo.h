#pragma once
// What the voucher hands to the stock posting, and what the posting hands back.

#include "platform/vb/Currency.h"

#include <QString>
#include <QStringList>

namespace stock {

// A header value of the posting: nothing given, a code, or the marker that takes it from each
// line of the grid. Kept as a value, never as ready SQL, so that a cell or box text cannot
// pass for a literal.
struct ValorCabecera {
  enum class Tipo { Nulo, Valor, DelGrid };
  Tipo tipo = Tipo::Nulo;
  QString valor;

  static ValorCabecera Nulo() { return {}; }
  static ValorCabecera De(const QString& v) { return {Tipo::Valor, v}; }
  static ValorCabecera DelGrid() { return {Tipo::DelGrid, QString()}; }
  // The window's text: "ELDELGRID" (any case) is the per-line marker, blank is nothing.
  static ValorCabecera DeTexto(const QString& texto);
  bool esDelGrid() const { return tipo == Tipo::DelGrid; }
  bool esNulo() const { return tipo == Tipo::Nulo; }
};

struct ParametrosPosteo {
  QString TC;
  QString SucNroLetra;  // branch 4, number 8, letter 1
  QString IdComplemento = QStringLiteral("0");
  QString fecha;
  ValorCabecera IdDeposito;
  QString IdDepositoDestino;
  ValorCabecera IdMotivoStock;
  ValorCabecera TcOrigen;
  ValorCabecera ComprobanteOrigen;
  bool EsTransferencia = false;
  QString Cuenta = QStringLiteral("PorDefault");
  QString IdTecnico = QStringLiteral("Null");
  QString LoteFijo;
  QString Aduana;
  QString LoteOrigen;
  qint16 SignoRemota = 0;
  bool MuestraCartel = false;
  QString IdVendedor;
  long SecuenciaFija = 0;
  QString ArtMoneda = QStringLiteral("   1");
  vb::Currency ArtCotizacion = 1;
  // False: the direct mode, which runs each row with its own ledger lines at once instead of
  // handing the statements back. The run keeps those rows in one transaction of its own, so
  // a refused row leaves none of the voucher's.
  bool GeneraSentenciaSQL = true;

  // Out: the statements (each after a carriage return) and whether the run failed. On a
  // failure SqlTemp is left as it came in.
  QString SqlTemp;
  // True: each statement (a row, the ledger entry) goes to SentenciasTemp instead, so that a
  // long posting can be sent in parts; SqlTemp is left as it came.
  bool SentenciasEnLista = false;
  QStringList SentenciasTemp;
  bool HayError = false;
};

}  // namespace stock
