#pragma once
// The print data of one or more saved vouchers: the rows of AUX_MV_CPTE and the image row of
// AUX_MV_CPTEQR under the workstation's key, which the voucher's report then reads.

#include "printing/SentenciasImpresion.h"

#include "platform/ado/Recordset.h"
#include "platform/vb/Currency.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <vector>

namespace impresion {

// What a run could not write. A caller that mails the report stops when it is not correct.
struct ResultadoImpresion {
  bool correcto = true;
  int comprobantes = 0;
  QStringList fallas;
  // The text each voucher's QR encodes (empty when no QR was made), in the run's order.
  QStringList textosQR;
};

// The workstation's keys: the rows carry "computer|user"; the image row the session's copy
// (capitals, at most 50 characters).
struct EstacionImpresion {
  QString clave;
  QString claveImagen;
  static EstacionImpresion actual();
};

// The fourteen arguments, in their order. TC comes back in its stored form.
ResultadoImpresion GeneraAuxiliarComprobantes(
    QString& TC, const QString& Sucursal, const QString& Numero, const QString& Letra,
    const QString& IdComplemento, qint16 CantLineasSeccion, const QString& SucursalHasta,
    const QString& NumeroHasta, const QString& LetraHasta, const QString& IdComplementoHasta,
    const QString& ListaIds, const QString& ListaComprobantes, const QString& IdTarea,
    bool ConservaFilas, const EstacionImpresion& estacion = EstacionImpresion::actual());

// One run; the section steps share its values. Split by section over several files.
class DatosImpresion {
 public:
  explicit DatosImpresion(const EstacionImpresion& estacion) : estacion_(estacion) {}
  ResultadoImpresion genera(QString& TC, const QString& Sucursal, const QString& Numero,
                            const QString& Letra, const QString& IdComplemento,
                            qint16 CantLineasSeccion, const QString& SucursalHasta,
                            const QString& NumeroHasta, const QString& LetraHasta,
                            const QString& IdComplementoHasta, const QString& ListaIds,
                            const QString& ListaComprobantes, const QString& IdTarea,
                            bool ConservaFilas);

  // The selection of vouchers (where clause and its values); false when a list is unreadable.
  struct Seleccion {
    QString where;
    QVariantList valores;
  };
  bool armaSeleccion(QString& TC, const QString& Sucursal, const QString& Numero,
                     const QString& Letra, const QString& IdComplemento,
                     const QString& SucursalHasta, const QString& NumeroHasta,
                     const QString& LetraHasta, const QString& IdComplementoHasta,
                     const QString& ListaIds, const QString& ListaComprobantes, Seleccion& sel);

  // A number field's text as the line read last gave it, and the bits of its value.
  struct TextoNumero {
    quint64 bits = 0;
    bool hay = false;
    QString texto;
  };

 private:
  using Columnas = QList<QPair<QString, QVariant>>;

  void leeBanderas();
  QString posicionLogo(const QString& tc, const QString& listaIds);
  void procesaComprobante(ado::Recordset& cpte);
  void valoresComprobante(ado::Recordset& cpte);
  void leeTextosComprobante(ado::Recordset& cpte);
  bool claveNueva();
  void corre(const QString& paso, const std::function<void()>& cuerpo);

  // Rows.
  QString identificador() const { return sucursal_ + numero_ + letra_; }
  QString filtro() const;  // " WHERE TC = ? AND IDCOMPROBANTE = ? AND IDCOMPLEMENTO = ?"
  QVariantList valoresFiltro() const;
  QString filtroFilas() const;  // the same with USUARIO, for the voucher's print rows
  QVariantList valoresFiltroFilas() const;
  Columnas clave(const QString& tipo) const;
  // Immediate: the caller needs to know whether the row went in.
  bool inserta(const QString& paso, const Columnas& columnas);
  void agrega(const QString& paso, const Columnas& columnas, bool avisa = false);
  // The voucher-wide texts that go with each row (none when the updates write them).
  void agregaTextos(QStringList* nombres, QVariantList& valores) const;
  ado::RecordsetPtr observaciones(const QString& paso, const QString& tipo);

  // Section steps.
  void AgregaTituloSeccion(const QString& Titulo);
  void AgregaFilaEncabezado();
  void AgregaFilaImagenes(ado::Recordset& cpte);
  void AgregaFilasTareas();
  void AgregaFilasDiarios();
  void AgregaFilasInsumos();
  void preparaLineas(ado::Recordset& lineas);
  void AgregaFilaInsumo(ado::Recordset& rs, qsizetype linea, QString& lotesComprobante);
  void AgregaDespachoALote(QString& TextoColumna8);
  void AgregaFilaDespacho(QString& TextoColumna8);
  void AgregaInsumosPedidoOrigen(ado::Recordset& cpte);
  void AgregaFilasOtrosConceptos();
  void AgregaPieDePagina();
  void ActualizaImporteEnLetras();
  void ActualizaEncabezado();
  void ActualizaFormaDePagoUnidad(ado::Recordset& cpte);
  // The first "EN" observation, or "."; the payment form of the voucher's business unit.
  QString encabezadoComprobante(const QString& paso);
  QString formaDePagoUnidad(ado::Recordset& cpte);

  // Image row helpers.
  QString cotizacion(const QVariant& fecha);
  QString monedaAfip();

  EstacionImpresion estacion_;
  SentenciasImpresion sql_;
  QStringList textosQR_;
  bool entregadoMostrador_ = false;
  bool noMostrarImportesOT_ = false;
  QString posicionLogo_ = QStringLiteral("NO");
  QString tc_;
  qint16 cantLineasSeccion_ = 3;
  QString idTarea_;

  QString sucursal_, numero_, letra_, complemento_;
  QString moneda_ = QStringLiteral("1");
  QString importeEnLetras_;  // as the rows carry it: after a blank
  QString cae_;
  // The voucher-wide texts go with each row when no row of an earlier voucher of the run, nor
  // one kept from before it, can share the voucher's key: the updates after its rows would
  // then reach exactly these rows. Otherwise the updates write them, as they always may.
  struct TextosComprobante {
    bool conFilas = false;
    bool conEncabezado = false;  // not with a task id
    QString encabezado;
    QString formaDePago;  // empty: the rows keep theirs
  };
  TextosComprobante textos_;
  bool limpio_ = false;                // this run cleared the workstation's rows
  QList<QPair<QString, int>> claves_;  // TC and identifier, complement, of the run's vouchers
  bool esCreditoElectronico_ = false;
  // Read once per voucher's inputs section.
  bool robaIvaProforma_ = false;
  int decimalesDinero_ = 2;  // as FmtMoneda writes amounts
  QString DineroFijo(const vb::Currency& importe);
  // The texts of the last few amounts: a line's amounts mostly repeat (its total and its net,
  // the price of the line above, a stock line's zeros). Emptied with the decimals.
  struct TextoDinero {
    qint64 scaled = 0;
    QString texto;
  };
  std::vector<TextoDinero> textosDinero_;
  size_t siguienteDinero_ = 0;
  QStringList nombresInsumo_;
  QVariantList claveInsumo_;
  QHash<QString, QString> codigosProveedor_;
  // Whether a voucher type is a stock issue, by type: its stock rows carry the quantities
  // negative, its lines print them as typed.
  QHash<QString, bool> salidasStock_;
  // By the line's place: a transfer's stock row into the destination, not a line of its own.
  QList<bool> pasadaDestino_;
  bool salidaStock(const QString& tc);
  bool salidaStockDe(const QString& tc);
  // The last type asked and its answer: a voucher's lines are of one type.
  QString ultimoTipo_;
  bool ultimaSalida_ = false;
  // Customs dispatches by trimmed lot text (capitals), found or not, for the voucher.
  struct Despacho {
    bool hallado = false;
    QString controladoPor, descripcion;
  };
  QHash<QString, Despacho> despachos_;
  // The last text looked up and what it found: a line looks its lot text up twice, and
  // unchanged when it names no dispatch. Forgotten with the dispatches.
  QString ultimoLote_;
  Despacho ultimoDespacho_;
  // The text of each number field of the line read last: a line with the same value takes
  // it instead of converting it again (a voucher's lines mostly repeat their quantities,
  // rates and equivalences). Emptied for each voucher.
  std::vector<TextoNumero> textosNumeros_;
  // ArmaTextoLotes of each line's lots and quantities, made once for the dispatches and the
  // row: by the line's place, with the fields it was made from.
  struct LotesLinea {
    QString lote, serie;   // the fields
    QString lotes, texto;  // what ArmaTextoLotes leaves of the lots, and its text
    QString clave;         // of texto among the dispatches, when texto has one
  };
  // The line's lot text and its dispatch key, made in the first walk: its first lookup finds
  // the dispatch by the key without making it again.
  QString pistaTexto_, pistaClave_;
  QList<LotesLinea> lotesLineas_;
  QString textoLotes(qsizetype linea, QString& lotes, const QString& serie);
  void leeCodigosProveedor();
  void precargaDespachos(ado::Recordset& lineas);
  Despacho buscaDespacho(const QString& paso, const QString& texto);
  Despacho despachoDe(const QString& paso, const QString& texto);
};

// Equal ignoring case, untrimmed.
bool Es(const QString& a, const char* b);
// Equal to one of the codes, ignoring case.
bool EsUno(const QString& a, std::initializer_list<const char*> codigos);

}  // namespace impresion
