#pragma once
// One run of the receipt print data: its arguments, the two lists it walks, its totals and its
// error policy, shared by the steps (split by concern over the Recibo*.cpp files).

#include "printing/GeneraAuxiliarComprobantes.h"

#include "platform/ado/Recordset.h"
#include "platform/vb/Currency.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace impresion {

class ReciboImpresion {
 public:
  // A row read from a query, by column name in capitals.
  using Registro = QHash<QString, QVariant>;
  // A print row being built: column -> value; a column not set stays Null.
  using FilaImpresion = QList<QPair<QString, QVariant>>;

  ReciboImpresion(const QString& TC, const QString& Sucursal, const QString& Numero,
                  const QString& Letra, const QString& Cuenta, qint32 CopiasPorPagina, qint32 Items,
                  const QString& Puesto);
  ResultadoImpresion genera(QStringList& Formulas);

  struct Totales {
    vb::Currency comprobante, aplicado, saldo, mediosPago, retIva, retOtras, retIBrutos,
        retGanancias, retSuss, descuentos;
  };

 private:
  struct Lista {
    QList<Registro> filas;
    qsizetype pos = 0;
    bool fin() const { return pos >= filas.size(); }
    const Registro& actual() const { return filas[pos]; }
  };

  // Error policy: true when the step ran; a failure is kept, a box asked where it must be.
  bool paso(const QString& nombre, const std::function<void()>& cuerpo);
  // Statements with bound values; a refused statement raises the provider's error.
  QList<Registro> lee(const QString& sql, const QVariantList& valores = {});
  void ejecuta(const QString& sql, const QVariantList& valores = {});
  void grabaFila(const FilaImpresion& fila);

  QString identificador() const { return sucursal_ + numero_ + letra_; }
  QString tcCodigo() const;  // the type in its stored form, for TC_PRINT and V_MV_CPTE
  bool hayCuenta() const { return !cuenta_.trimmed().isEmpty(); }
  FilaImpresion claveFila() const;
  static void fija(FilaImpresion& fila, const QString& columna, const QVariant& valor);

  // The first print loop and its left-hand side.
  void abreListas();
  void bucleImpresion();
  void ladoAplicado(FilaImpresion& fila, Totales& exactos);
  Registro fechaYTotal(const Registro& ap, const QString& t, const QString& n);

  // The payment-line step and its cases.
  void lineaPago(FilaImpresion& fila);
  bool retencionODescuento(const QString& cuenta, vb::Currency importe);
  bool lineaEfectivo(FilaImpresion& fila, const Registro& asiento, const QString& cuenta);
  bool lineaCheque(FilaImpresion& fila, const Registro& asiento, const QString& cuenta);
  bool lineaTarjeta(FilaImpresion& fila, const Registro& asiento, const QString& cuenta);
  bool lineaDC(FilaImpresion& fila, const Registro& asiento, const QString& cuenta);
  void lineaComoEfectivo(FilaImpresion& fila, const Registro& asiento, const QString& descripcion);
  QString cuentaRetencion(const QString& codigo, const char* medio);

  // The second list, the filler rows and the copies.
  void otrosAplicados();
  void filasRelleno();
  void copias();

  // The header amounts and the formulas.
  void importesEncabezado();
  QStringList formulas() const;

  QString tc_, sucursal_, numero_, letra_, cuenta_, puesto_;
  qint32 copiasPorPagina_, items_;

  Lista aplicados_, asientos_;
  bool guiaAsientos_ = false;  // the ledger list drives the loop
  Totales t_;
  bool cuitLibrador_ = false;
  QString cuentaDescuento_;
  QString concepto_;
  bool contrapartida_ = false;

  QStringList fallas_;
  bool abandona_ = false;
};

// Texts of these vouchers (types, sides, kinds, settings) compare without regard to case.
bool IgualTexto(const QString& a, const QString& b);
// A column of a row read as text; Null gives the empty text.
QString TextoDe(const ReciboImpresion::Registro& r, const char* columna);
// A value as money, four decimals; Null and text that is no number give 0.
vb::Currency MonedaDe(const QVariant& valor);

}  // namespace impresion
