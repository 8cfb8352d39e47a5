#include "voucher/window/tests/IntegracionPrueba.h"

#include "accounting/NumeroComprobante.h"
#include "data/DB_Dll.h"
#include "data/GlobalesSesion.h"
#include "platform/ado/Connection.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/grid/FlexGrid.h"
#include "session/LBM_Common.h"
#include "session/ModSesion.h"
#include "stock/ComprobantesContables.h"
#include "stock/LiteralStock.h"
#include "stock/ServiciosComprobante.h"
#include "ui/commandbar/UtilKor.h"
#include "voucher/entry/LineaArticulo.h"
#include "voucher/grid/Columnas.h"
#include "voucher/grid/PedidoLotesSeries.h"

#include <QFile>

#include <sqlite3.h>

namespace vwin::testing {

namespace col = vgrid::col;

VentanaIntegrada::VentanaIntegrada() {
  estado.mTablaActiva = QStringLiteral("ZX_Almacen");
  estado.gPermiteModificar = true;  // the default mode's right to change stored vouchers
  // Only the reason is noted, so a test can tell from the list's size how many operations reached
  // this callback.
  comandos.archiva = [this](const QString& motivo) { archivados << motivo; };
}

// A new empty voucher of the chosen type, as the window starts one.
void VentanaIntegrada::Inicializa() {
  VentanaPrueba::Inicializa();
  PonCampos({});
  InicializaGrids();
  // A voucher opened earlier by abre leaves mEsModificacion set; without this reset the next one
  // would start as a change.
  estado.mEsAlta = estado.mEsBaja = estado.mEsModificacion = false;
  estado.mGrabando = false;
  // The destination database goes too, so a test sending goods to another company sets
  // mBaseDestino after nuevo, not before.
  estado.mBaseDestino.clear();
  estado.mDespacho.clear(), estado.mOrigen.clear(), estado.mAduana.clear();
  AbrirRecordset(estado.mTablaActiva);
}

// The number the window proposes for the chosen type.
void VentanaIntegrada::AsignarNumeroComprobante() {
  VentanaPrueba::AsignarNumeroComprobante();
  QString sucursal, numero, letra;
  // The type code is read from the first four characters of the list's text, so a type must be
  // chosen before this runs.
  Obtener_Nro_Comprobante(TextoLista().left(4).trimmed(), sucursal, numero, letra,
                          estado.mModificaNumeracion, true, QString(), gUnidadNegocio, false);
  // Going through a number drops any padding the proposal carries before zeros are added: "12"
  // becomes "0012" here and "00000012" for the number. Empty or non-numeric text turns into all
  // zeros.
  PonCampo(QStringLiteral("SUCURSAL"),
           QString::number(sucursal.toLongLong()).rightJustified(4, '0'));
  PonCampo(QStringLiteral("NUMERO"), QString::number(numero.toLongLong()).rightJustified(8, '0'));
  PonCampo(QStringLiteral("LETRA"), letra.trimmed());
}

// The base step runs first, then the real save on this same window's state.
void VentanaIntegrada::ActualizarDatos() {
  VentanaPrueba::ActualizarDatos();
  grabacion.ActualizarDatos();
}

void VentanaIntegrada::AbrirRecordset(const QString& tabla) {
  VentanaPrueba::AbrirRecordset(tabla);
  carga.AbrirRecordset(tabla);
}

void VentanaIntegrada::AsignarDatos() {
  VentanaPrueba::AsignarDatos();
  carga.AsignarDatos();
}

// The base fixture goes first and the globals are reset before the demo database opens, so the
// user, business unit and till set afterwards are not wiped.
void IntegracionPrueba::SetUp() {
  BaseDatosPrueba::SetUp();
  ReiniciaGlobalesSesion();
  gArchivoBases.clear();
  gServidorSecundario.clear();
  gBaseSecundaria.clear();
  gPuertoSecundario.clear();
  // The path is kept because directo works on the file itself rather than through the session's
  // connection.
  ruta_ = abreBaseDemo();
  ASSERT_TRUE(gDB().gOpenFlag);
  gUsuarioLogeado = QStringLiteral("ADMIN");
  gUnidadNegocio = QStringLiteral("   1");
  gCaja = QStringLiteral("1");
  stock::InstalaServiciosComprobante(std::make_unique<ComprobantesContables>());
  // nuevo and abre can only choose types registered here; another type makes their EligeTipo check
  // fail.
  for (const char* tc : {"IR", "VS", "TR"})
    v.AgregaTipo(QString::fromLatin1(tc),
                 valor(QStringLiteral("SELECT DESCRIPCION FROM V_TA_CPTE WHERE CODIGO = '%1'")
                           .arg(QLatin1String(tc)))
                     .toString());
  // The bar as the window has it: keys and clicks reach the commands.
  v.barra->UserControl_InitProperties();
  v.barra->LoadDefaultItems();
  // This link is what lets KeyAnalisis in grabar and borrar end in the same handler that comando
  // calls directly.
  QObject::connect(v.barra.get(), &UtilKor::click,
                   [this](QString& tag) { v.comandos.UtilKor1_click(tag); });
}

void IntegracionPrueba::TearDown() {
  // The flag belongs to a global connection that outlives the test, so it is lowered here for the
  // next one.
  gDBSecundaria().gOpenFlag = false;
  stock::InstalaServiciosComprobante(nullptr);
  ReiniciaGlobalesSesion();
  BaseDatosPrueba::TearDown();
}

// The handler takes its tag by non-const reference, so it gets a local copy.
void IntegracionPrueba::comando(const QString& tag) {
  QString t = tag;
  v.comandos.UtilKor1_click(t);
}

// The type precedes the number because the number is proposed from the chosen type. A failed
// ASSERT leaves only this helper; the calling test carries on.
void IntegracionPrueba::nuevo(const QString& tc, const QString& deposito) {
  comando(QStringLiteral("NUEVO"));
  ASSERT_TRUE(v.EligeTipo(tc));
  v.AsignarNumeroComprobante();
  v.PonCampo(QStringLiteral("FECHA"), QStringLiteral("15/03/2026"));
  v.PonCampo(QStringLiteral("IdMotivoStock"), QStringLiteral("1"));
  v.PonCampo(QStringLiteral("IdDeposito"), deposito);
  v.DetalleOn(true);
}

void IntegracionPrueba::linea(const QString& articulo, const QString& cantidad,
                              const QString& lotes, const QString& series) {
  grid::FlexGrid& g = v.Grilla();
  long f = g.Rows() - 1;
  // An empty last row is reused. With 2 rows and row 1 filled, f becomes 2 and the grid grows to 3
  // rows.
  if (!g.TextMatrix(f, col::Articulo).isEmpty()) g.SetRows(++f + 1);
  const ado::RecordsetPtr a =
      stock::Consulta(QStringLiteral("SELECT * FROM V_MA_ARTICULOS WHERE IDARTICULO = ") +
                      stock::Texto(gUtiles().FormateaCodigo(articulo, 25)));
  ASSERT_FALSE(a->EOF()) << articulo.toStdString();
  // The article's own cells are written first, so the values set below have the last word.
  EscribeDatosArticulo(g, f, a);
  auto campo = [&](const char* c) {
    return gUtiles().ObtieneValorCampo(a->Fields(QLatin1String(c))).trimmed();
  };
  g.SetTextMatrix(f, col::Articulo, articulo);
  g.SetTextMatrix(f, col::Descripcion, campo("DESCRIPCION"));
  g.SetTextMatrix(f, col::Deposito, v.Campo(QStringLiteral("IdDeposito")));
  g.SetTextMatrix(f, col::Cantidad, cantidad);
  g.SetTextMatrix(f, col::CantidadUD, cantidad);
  // With a coefficient of 1 both quantity cells hold the same figure; a test that edits one must
  // edit the other as well.
  g.SetTextMatrix(f, col::Coeficiente, QStringLiteral("1"));
  // The line entry keeps the stock unit as the master stores it.
  g.SetTextMatrix(f, col::IdUnidadBase,
                  gUtiles().ObtieneValorCampo(a->Fields(QStringLiteral("IdUnidad"))));
  g.SetTextMatrix(f, col::Importe, QStringLiteral("0"));
  g.SetTextMatrix(f, vgrid::col::Total, QStringLiteral("0"));
  g.SetTextMatrix(f, col::Costo, campo("Costo"));
  g.SetTextMatrix(f, col::NroLote, lotes);
  g.SetTextMatrix(f, col::NroSerie, series);
}

// Added to the 40 already in L-2026-01, this lets an issue of 45 span two lots: 40 from the first
// and 5 from this one.
void IntegracionPrueba::otroLoteDePintura() {
  ejecuta(
      "INSERT INTO ZX_ALMACEN (TC, IdComprobante, IdComplemento, Secuencia, Fecha, IdDeposito, "
      "IdArticulo, Descripcion, NroLote, IdUnidad, Cantidad, CantidadUD, IdUnidadBase, Anulado) "
      "VALUES ('AJP', '000100000002X', 0, 1, '2026-02-01 00:00:00.000', '   1', "
      "'                      103', 'Pintura látex interior 4 L', 'L-2026-03', '   4', 10, 10, "
      "'   4', 0)");
}

void IntegracionPrueba::tomaDelStock(long fila) {
  grid::FlexGrid& g = v.Grilla();
  g.SetCurrentCell(fila, col::Cantidad);
  double cantidad = gUtiles().ConvierteMoneda(g.TextMatrix(fila, col::Cantidad)).toDouble();
  QString deposito = v.Campo(QStringLiteral("IdDeposito")), lotes, cantidades;
  // A serial is drawn as a lot and serial pair (in the dialog: its stock is not proposed).
  const bool lote = stock::Bandera(g.TextMatrix(fila, col::PideLote));
  const bool serie = stock::Bandera(g.TextMatrix(fila, col::PideSerie));
  // The picker fills lotes and cantidades, which replace the empty lists that linea left in the
  // row.
  ASSERT_TRUE(vgrid::PideSerieLote_Salidas(
      g, g.TextMatrix(fila, col::Articulo), g.TextMatrix(fila, col::Descripcion), cantidad, "", "",
      lotes, cantidades, lote || serie, serie, false, deposito, false));
  g.SetTextMatrix(fila, col::NroLote, lotes);
  g.SetTextMatrix(fila, col::NroSerie, cantidades);
}

// The answers are queued before the key is pressed, since the boxes appear while KeyAnalisis is
// still running. Tests expecting a failed save queue their own boxes instead.
void IntegracionPrueba::grabar(bool preguntaPosiciones) {
  cajas_->expectMsgBox(dialogs::vbYes, QStringLiteral("Confirma la Grabación?"),
                       QStringLiteral("Atención"));
  cajas_->expectMsgBox(dialogs::vbNo, QStringLiteral("Desea Imprimir un Testigo de Cargas??"));
  if (preguntaPosiciones)
    cajas_->expectMsgBox(dialogs::vbNo, QStringLiteral("Desea Asignar Posiciones ??"));
  v.barra->KeyAnalisis(113);  // F2
}

void IntegracionPrueba::abre(const QString& tc, const QString& clave) {
  ASSERT_TRUE(v.EligeTipo(tc));
  // Loading comes before AsignarDatos, which puts the loaded voucher into the window. The mode
  // flags are set last, so the next grabar is taken as a change and not as a new voucher.
  v.carga.AbreComprobante(tc, clave);
  v.AsignarDatos();
  v.estado.mEsAlta = v.estado.mEsBaja = false;
  v.estado.mEsModificacion = true;
  v.DetalleOn(true);
}

void IntegracionPrueba::borrar(bool conExito) {
  cajas_->expectMsgBox(dialogs::vbYes, QStringLiteral("Confirma la baja de este registro?"));
  cajas_->expectMsgBox(dialogs::vbYes, QStringLiteral("¿Realmente desea anular este comprobante?"));
  // Annulling a transfer that has a copy in another company ends without this message, so such
  // tests pass false.
  if (conExito)
    cajas_->expectMsgBox(dialogs::vbOK, QStringLiteral("El Comprobante fue anulado con éxito"),
                         QStringLiteral("Aviso al operador"));
  v.barra->KeyAnalisis(121);  // F10
}

QList<QStringList> IntegracionPrueba::filas(const QString& tc, const QString& clave) {
  QList<QStringList> r;
  ado::Recordset rs;
  const QString sql = QStringLiteral("SELECT * FROM ZX_ALMACEN WHERE TC = ") +
                      stock::Texto(gUtiles().FormateaCodigo(tc, 4)) +
                      QStringLiteral(" AND IdComprobante = ") + stock::Texto(clave) +
                      QStringLiteral(" ORDER BY Secuencia");
  if (!rs.Open(sql, gDB().gCnn)) {
    // A query that cannot open marks the test as failed but still returns an empty list, which
    // looks the same as a voucher without rows.
    ADD_FAILURE() << sql.toStdString();
    return r;
  }
  for (; !rs.EOF(); rs.MoveNext()) {
    QStringList f;
    for (int i = 0; i < rs.Fields().Count(); ++i) {
      const QString nombre = rs.Fields(i).Name();
      // These two values can differ between otherwise equal rows, so leaving them out lets two
      // readings be compared directly.
      if (nombre.compare(QLatin1String("FechaHora_Grabacion"), Qt::CaseInsensitive) == 0 ||
          nombre.compare(QLatin1String("id"), Qt::CaseInsensitive) == 0)
        continue;
      const QVariant x = rs.Fields(i).Value();
      // NULL is spelled out to keep it apart from empty text: "NroLote=NULL" against "NroLote=".
      f << nombre + QLatin1Char('=') +
               (x.isNull() ? QStringLiteral("NULL") : gUtiles().ObtieneValorCampo(x).trimmed());
    }
    r << f;
  }
  return r;
}

double IntegracionPrueba::saldo(const QString& articulo, const QString& deposito,
                                const QString& lote) {
  // COALESCE turns the sum of no rows into 0, so an article without movements reads as a zero
  // balance. With no lot given, the sum covers all lots of that article in the warehouse.
  QString sql = QStringLiteral(
                    "SELECT COALESCE(SUM(CANTIDAD), 0) FROM STK_SERIES_Y_LOTES WHERE "
                    "IDARTICULO = ") +
                stock::Texto(gUtiles().FormateaCodigo(articulo, 25)) +
                QStringLiteral(" AND IdDeposito = ") +
                stock::Texto(gUtiles().FormateaCodigo(deposito, 4));
  if (!lote.isEmpty()) sql += QStringLiteral(" AND LTRIM(NroLote) = ") + stock::Texto(lote);
  return valor(sql).toDouble();
}

// The text is placed straight after FROM, so it may carry its own condition, as in "ZX_ALMACEN
// WHERE TC = 'TR'".
long IntegracionPrueba::cuenta(const QString& desdeDonde) {
  return valor(QStringLiteral("SELECT COUNT(*) FROM ") + desdeDonde).toLongLong();
}

void IntegracionPrueba::directo(const char* sql) { EjecutaEnArchivo(ruta_, sql); }

}  // namespace vwin::testing
