#include "voucher/window/CargaComprobante.h"
#include "platform/grid/FlexGrid.h"
#include "voucher/entry/ExisteArticulo.h"

#include "data/DB_Dll.h"
#include "data/ModErrores.h"
#include "platform/grid/FlexGrid.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/StepRunner.h"
#include "stock/LiteralStock.h"
#include "voucher/grid/DisposicionGrilla.h"
#include "voucher/window/CargaLinea.h"
#include "voucher/window/FilasCarga.h"
#include "voucher/window/VentanaComprobante.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace vwin {

void VentanaComprobante::InicializaGrids() {
  vgrid::GrillasComprobante g;
  g.lineas = &Grilla();
  vgrid::InicializaGrids(g, vgrid::MedidaFormulario(nullptr), TipoAlmacenado());
}

namespace {

// One step of the load; false when the operator chose to leave it.
template <class Cuerpo>
bool Paso(Cuerpo&& cuerpo) {
  bool sale = false;
  vb::RunStep(std::forward<Cuerpo>(cuerpo), [&](int) {
    const vb::ErrorAnswer r = RespuestaCarga(QStringLiteral("Asignar Datos"));
    sale = r == vb::ErrorAnswer::Leave;
    return r;
  });
  return !sale;
}

bool Abierto(const ado::RecordsetPtr& rs) { return rs && rs->State() == ado::adStateOpen; }

QString Fecha(const QVariant& valor) {
  if (valor.isNull() || !vb::IsDate(valor)) return gUtiles().ObtieneValorCampo(valor);
  return vb::CDate(valor).toString(QStringLiteral("dd/MM/yyyy"));
}

QString Descripcion(const QString& tabla, const QString& campo, const QString& codigo) {
  if (codigo.trimmed().isEmpty()) return QStringLiteral("...");
  const QString d = gDB().DatosTabla(tabla, codigo, QStringLiteral("Descripcion"), campo, 8);
  return d.trimmed().isEmpty() ? QStringLiteral("...") : d.trimmed();
}

}  // namespace

void MuestraDescripcionesCabecera(VentanaComprobante& v) {
  v.MuestraDescripciones(
      Descripcion(QStringLiteral("V_TA_MotivoStock"), QStringLiteral("IdMotivoStock"),
                  v.Campo(QStringLiteral("IdMotivoStock")).trimmed()),
      Descripcion(QStringLiteral("V_TA_Deposito"), QStringLiteral("IdDeposito"),
                  v.Campo(QStringLiteral("IdDeposito")).trimmed()));
}

void CargaComprobante::AbrirRecordset(const QString& tabla) {
  // No row: nothing written through it later (an annulment) can reach another voucher.
  origen_.clear();
  AbreFilas(v_.Estado().mLrcs, QStringLiteral("SELECT TOP 1 * FROM ") + tabla +
                                   QStringLiteral(" with(nolock) WHERE 1 = 0"));
}

void CargaComprobante::AbreComprobante(const QString& tc, const QString& clave) {
  EstadoVentana& e = v_.Estado();
  // A return is typed with the number of its consumption part, whose rows it shows.
  const QString tipo =
      stock::Igual(tc.trimmed(), QStringLiteral("DVPE")) ? QStringLiteral("PE") : tc;
  origen_ = QStringLiteral("FROM ") + e.mTablaActiva + QStringLiteral(" with(nolock) WHERE TC = ") +
            stock::Texto(gUtiles().FormateaCodigo(tipo.trimmed(), 4)) +
            QStringLiteral(" AND IDCOMPROBANTE = ") + stock::Texto(clave.trimmed()) +
            QStringLiteral(" AND ISNULL(Anulado, 0) = 0");
  // Its first part: the load reads the rest a part at a time.
  AbreFilas(e.mLrcs, FilasCarga::Primeras(origen_));
  leido_ = e.mLrcs && e.mLrcs->State() == ado::adStateOpen ? e.mLrcs->Source() : QString();
}

void CargaComprobante::AsignarDatos() {
  {
    // One read of each article for the whole load; the grid painted once at the end.
    const MemoriaArticulos memoria;
    const grid::RepaintHold sinRepintar(v_.Grilla());
    asigna();
  }
  // Nothing after the load reads these rows (a change or an annulment reads the voucher's
  // rows as stored when it runs): a long voucher's every column is not kept for the
  // window's life.
  gDB().CierraRecordset(v_.Estado().mLrcs);
#ifdef __GLIBC__
  // The allocator keeps the freed rows' pages, below the grid's, for itself otherwise.
  malloc_trim(0);
#endif
}

void CargaComprobante::asigna() {
  EstadoVentana& e = v_.Estado();
  if (!Paso([&] { v_.InicializaGrids(); })) return;
  if (!Abierto(e.mLrcs) || (e.mLrcs->BOF() && e.mLrcs->EOF())) return;
  // The rows AbreComprobante opened are read a part at a time; any others as they are.
  const bool porTramos = !origen_.isEmpty() && e.mLrcs->Source() == leido_;
  FilasCarga filas = porTramos ? FilasCarga(e.mLrcs, origen_) : FilasCarga(e.mLrcs);
  LecturaFilas lectura;
  // The voucher is that of the first row in force; rows of any other are no part of it.
  tc_.clear(), clave_.clear();
  if (!Paso([&] {
        for (filas.MoveFirst(); !filas.EOF(); filas.MoveNext())
          if (!lectura.Anulada(filas.rs())) break;
        if (filas.EOF()) return;
        tc_ = lectura.Valor(filas.rs(), "TC").trimmed();
        clave_ = lectura.Valor(filas.rs(), "IdComprobante").trimmed();
      }))
    return;
  if (tc_.isEmpty() && clave_.isEmpty()) return;
  if (!Paso([&] { cabecera(filas.rs()); })) return;
  if (!Paso([&] { destinoTransferencia(filas); })) return;
  if (!Paso([&] { v_.PonCampo(QStringLiteral("CuentaProveedor"), cuentaComun(filas, lectura)); }))
    return;
  const bool transferencia = stock::Igual(tc_, QStringLiteral("TR"));
  const bool devolucion = stock::Igual(v_.TipoAlmacenado().trimmed(), QStringLiteral("DVPE"));
  grid::FlexGrid& g = v_.Grilla();
  const CabeceraCargada cargada{
      v_.Campo(QStringLiteral("IdMotivoStock")), v_.Campo(QStringLiteral("TC_Origen")),
      v_.Campo(QStringLiteral("SUCURSAL_O")) + v_.Campo(QStringLiteral("NUMERO_O")) +
          v_.Campo(QStringLiteral("LETRA_O")),
      v_.Campo(QStringLiteral("ControladoPor"))};
  long fila = 0;
  if (!Paso([&] { filas.MoveFirst(); })) return;
  while (filas.Abierto() && !filas.EOF()) {
    ado::Recordset& rs = filas.rs();
    const bool propia = stock::Igual(lectura.Valor(rs, "TC").trimmed(), tc_) &&
                        stock::Igual(lectura.Valor(rs, "IdComprobante").trimmed(), clave_) &&
                        !lectura.Anulada(rs);
    if (propia && (!transferencia || lectura.Cantidad(rs, "Cantidad") < vb::Currency())) {
      ++fila;
      if (fila >= g.Rows()) g.SetRows(fila + 1);
      if (!Paso([&] { CargaLinea(g, fila, rs, devolucion, lectura); })) return;
      // A return is a new voucher of its own: it takes nothing of the part's rows. A transfer
      // posts its copy into another company from its lines, under that copy's own rules.
      if (!devolucion && !transferencia &&
          !Paso([&] { CargaPropios(g, fila, rs, lectura, cargada); }))
        return;
    }
    if (!Paso([&] { filas.MoveNext(); })) return;
  }
  Paso([&] { despacho(); });
}

void CargaComprobante::cabecera(ado::Recordset& rs) {
  const QString tipo = v_.TipoAlmacenado();
  // The loaded voucher's type stays chosen; a return shows the consumption part's rows.
  if (!stock::Igual(tipo, tc_) && !stock::Igual(tipo, QStringLiteral("DVPE"))) v_.EligeTipo(tc_);
  v_.PonCampo(QStringLiteral("FECHA"), Fecha(rs.Fields(QStringLiteral("fecha")).Value()));
  v_.PonCampo(QStringLiteral("SUCURSAL"), clave_.mid(0, 4));
  v_.PonCampo(QStringLiteral("NUMERO"), clave_.mid(4, 8));
  v_.PonCampo(QStringLiteral("LETRA"), clave_.mid(12, 1));
  const QString motivo = ValorFila(rs, "IdMotivoStock").trimmed();
  const QString deposito = ValorFila(rs, "IdDeposito").trimmed();
  v_.PonCampo(QStringLiteral("IdMotivoStock"), motivo);
  v_.PonCampo(QStringLiteral("IdDeposito"), deposito);
  v_.PonCampo(QStringLiteral("ControladoPor"), ValorFila(rs, "ControladoPor"));
  QString origen = ValorFila(rs, "Tc_Origen").trimmed();
  const QString cpte = ValorFila(rs, "IdComprobante_Origen").trimmed();
  if (stock::Igual(origen, QStringLiteral("NULL"))) origen.clear();
  if (cpte.mid(0, 4).trimmed().isEmpty()) origen.clear();
  v_.PonCampo(QStringLiteral("TC_Origen"), origen);
  v_.PonCampo(QStringLiteral("SUCURSAL_O"), origen.isEmpty() ? QString() : cpte.mid(0, 4));
  v_.PonCampo(QStringLiteral("NUMERO_O"), origen.isEmpty() ? QString() : cpte.mid(4, 8));
  v_.PonCampo(QStringLiteral("LETRA_O"), origen.isEmpty() ? QString() : cpte.mid(12, 1));
  MuestraDescripcionesCabecera(v_);
}

// The supplier typed in the header went to every row; rows that differ took theirs from
// their articles, and the box stays empty so that saving again does the same.
QString CargaComprobante::cuentaComun(FilasCarga& filas, LecturaFilas& lectura) {
  // Three fields of every row: a long voucher's are read for it alone, not its rows again.
  ado::RecordsetPtr estrechas;
  const bool solo = filas.LeeSolo({QStringLiteral("IdComprobante"), QStringLiteral("Anulado"),
                                   QStringLiteral("CuentaProveedor")},
                                  estrechas);
  FilasCarga propias(estrechas);
  LecturaFilas suya;  // the places of the fields differ from those of the whole rows
  return cuentaDe(solo ? propias : filas, solo ? suya : lectura);
}

QString CargaComprobante::cuentaDe(FilasCarga& filas, LecturaFilas& lectura) {
  QString cuenta;
  bool primera = true;
  for (filas.MoveFirst(); !filas.EOF(); filas.MoveNext()) {
    ado::Recordset& rs = filas.rs();
    if (!stock::Igual(lectura.Valor(rs, "IdComprobante").trimmed(), clave_) || lectura.Anulada(rs))
      continue;
    const QString c = lectura.Valor(rs, "CuentaProveedor").trimmed();
    if (!primera && !stock::Igual(c, cuenta)) return QString();
    cuenta = c, primera = false;
  }
  return cuenta;
}

// A transfer comes back with its destination warehouse, and with the company that owns it,
// so that saving it again posts both sides (and its copy) as the first save did.
void CargaComprobante::destinoTransferencia(FilasCarga& filas) {
  EstadoVentana& e = v_.Estado();
  QString destino = ValorFila(filas.rs(), "IDDEPOSITO_DESTINO").trimmed();
  if (stock::Igual(tc_, QStringLiteral("TR"))) {
    // The rows of the second pass are the entries into the destination.
    for (filas.MoveFirst(); !filas.EOF(); filas.MoveNext())
      if (stock::Igual(ValorFila(filas.rs(), "IdComprobante").trimmed(), clave_) &&
          CantidadFila(filas.rs(), "Cantidad") > vb::Currency()) {
        destino = ValorFila(filas.rs(), "IdDeposito").trimmed();
        break;
      }
    e.mBaseDestino = destino.isEmpty() ? QString()
                                       : gDB()
                                             .DatosTabla(QStringLiteral("V_TA_Deposito"), destino,
                                                         QStringLiteral("Empresa"),
                                                         QStringLiteral("IdDeposito"), 8)
                                             .trimmed();
  }
  v_.PonCampo(QStringLiteral("IdDepositoDestino"), destino);
}

// The dispatch chosen for all the lines comes back when every line carries the same one;
// none left from an earlier entry reaches the reloaded lines.
void CargaComprobante::despacho() {
  EstadoVentana& e = v_.Estado();
  e.mDespacho.clear(), e.mOrigen.clear(), e.mAduana.clear();
  grid::FlexGrid& g = v_.Grilla();
  QString lote, origen;
  for (long f = 1; f < g.Rows(); ++f) {
    const QString l = g.TextMatrix(f, 24).remove(QLatin1Char('|'));
    const QString o = g.TextMatrix(f, 39);
    if (f > 1 && (l != lote || o != origen)) return;
    lote = l, origen = o;
  }
  if (lote.isEmpty()) return;
  ado::RecordsetPtr rs = stock::Consulta(
      QStringLiteral("SELECT * FROM STK_DESPACHOS with(nolock) WHERE LTRIM(RTRIM(NroLote)) = ") +
      stock::Texto(lote));
  if (rs->EOF()) return;
  e.mDespacho = lote;
  e.mOrigen = origen;
  e.mAduana = gUtiles().ObtieneValorCampo(rs->Fields(QStringLiteral("ControladoPor"))).trimmed();
}

}  // namespace vwin
