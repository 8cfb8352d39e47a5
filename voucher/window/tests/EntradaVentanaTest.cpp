// Line entry at the real window, offscreen and by keys: barcodes scanned into the article
// cell, an issue beyond the stock, a transfer, a template start, a warehouse's stock loaded
// and the check before saving, each on a fresh demo database with a picture of the window.

#include "voucher/window/tests/FrmZxAlmacenPrueba.h"

#include "platform/dialogs/MsgBox.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/testing/AlMostrarse.h"
#include "platform/forms/testing/FormDriver.h"
#include "platform/grid/VbColor.h"
#include "stock/ColumnasGrilla.h"
#include "stock/ComprobantesContables.h"
#include "stock/ServiciosComprobante.h"
#include "ui/codelookup/BusquedaCodigo.h"
#include "ui/common/EntornoComun.h"
#include "voucher/grid/FrmCargaLotesySeries.h"
#include "voucher/grid/FrmDespacho.h"

#include <QApplication>
#include <QTimer>

#include <QSet>

namespace {

using forms::testing::FormDriver;
using vwin::FrmZxAlmacen;
namespace c = stock::col;

class EntradaVentana : public VentanaAlmacenPrueba {
 protected:
  void SetUp() override {
    VentanaAlmacenPrueba::SetUp();
    gCaja = QStringLiteral("1");
    stock::InstalaServiciosComprobante(std::make_unique<ComprobantesContables>());
  }
  void TearDown() override {
    d_.reset();
    stock::InstalaServiciosComprobante(nullptr);
    VentanaAlmacenPrueba::TearDown();
  }

  FrmZxAlmacen& Ventana(const QString& modo) {
    d_.reset();
    FrmZxAlmacen& v = Abre(modo);
    v.BusquedaCodigo2->DeshabilitarBCTodos = true;
    d_ = std::make_unique<FormDriver>(&v);
    return v;
  }
  // The name the driver knows a header box by.
  static QString Caja(FrmZxAlmacen& v, const char* campo) {
    for (int i = 0; i <= v.txtFields.UBound(); ++i)
      if (v.txtFields(i)->DataField() == QLatin1String(campo))
        return QStringLiteral("txtFields(%1)").arg(i);
    ADD_FAILURE() << "no box for " << campo;
    return QString();
  }
  // Text typed into a cell of the grid and the cell left with Enter.
  void Celda(long fila, int col, const QString& texto) {
    d_->ClickCell(QStringLiteral("MSFlexGrid2"), fila, col);
    d_->Type(texto + '\r');
  }
  void Graba(FrmZxAlmacen& v, const QString& foto, bool posiciones = false) {
    dialogs::ScriptedDialogs& cajas = d_->Boxes();
    cajas.expectMsgBox(dialogs::vbYes, QStringLiteral("Confirma la Grabación"));
    cajas.expectMsgBox(dialogs::vbNo, QStringLiteral("Testigo de Cargas"));
    if (posiciones) cajas.expectMsgBox(dialogs::vbNo, QStringLiteral("Asignar Posiciones"));
    d_->Screenshot(foto);
    d_->Press(113);
    cajas.verify();
    EXPECT_FALSE(v.Estado().mHayError) << foto.toStdString();
  }
  double Saldo(const char* articulo, const char* deposito) {
    return valor(QStringLiteral("SELECT COALESCE(SUM(CantidadUD), 0) FROM ZX_ALMACEN WHERE "
                                "LTRIM(IdArticulo) = '%1' AND LTRIM(IdDeposito) = '%2' AND "
                                "COALESCE(Anulado, 0) = 0")
                     .arg(QLatin1String(articulo), QLatin1String(deposito)))
        .toDouble();
  }

  std::unique_ptr<FormDriver> d_;
};

TEST_F(EntradaVentana, ScannedBarcodesFillTheLine) {
  // A weighed cheese kept in kilograms, labelled by the scale with its weight in grams.
  ejecuta(
      QStringLiteral("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IdUnidad, "
                     "UD_STOCK, Pesable) VALUES ('                    12345', 'Queso de "
                     "balanza', '   2', '   2', 1)"));
  fijaCfg(QStringLiteral("TIPOEAN"), QStringLiteral("0CCCCCPPPPP"));
  fijaCfg(QStringLiteral("DECIMALESEAN"), QStringLiteral("2"));
  FrmZxAlmacen& v = Ventana(QString());
  Nuevo(v, QStringLiteral("IR"), QStringLiteral("1"));
  struct Caso {
    const char* codigo;
    const char* articulo;
    const char* unidad;    // empty: not checked here
    const char* cantidad;  // empty: not filled by the scan, or not checked here
  };
  // The box's own unit and the label's weight in kilograms depend on settings this fixture
  // does not make (the package barcode and gUnidadMedidaKG); only the article is checked.
  const Caso casos[] = {
      {"7790001000101", "101", "1", ""},   // the screw's EAN
      {"17790001000101", "101", "", ""},   // the box of screws
      {"7790001000108", "108", "1", ""},   // an EAN that also fits the scale layout
      {"2012345012505", "12345", "", ""},  // a scale label
  };
  long fila = 1;
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.codigo);
    if (fila >= v.Grilla().Rows()) v.Grilla().SetRows(fila + 1);
    Celda(fila, c::Articulo, QLatin1String(k.codigo));
    grid::FlexGrid& g = v.Grilla();
    EXPECT_EQ(g.TextMatrix(fila, c::Articulo).trimmed(), QLatin1String(k.articulo));
    EXPECT_FALSE(g.TextMatrix(fila, c::Descripcion).trimmed().isEmpty());
    if (*k.unidad) {
      EXPECT_EQ(g.TextMatrix(fila, c::Unidad).trimmed(), QLatin1String(k.unidad));
    }
    if (*k.cantidad) {
      EXPECT_EQ(g.TextMatrix(fila, c::Cantidad).trimmed(), QLatin1String(k.cantidad));
    }
    ++fila;
  }
  d_->Screenshot(QStringLiteral("entrada-barras"));
}

TEST_F(EntradaVentana, AnIssueBeyondTheStockIsMarkedAndKept) {
  // 2000 screws in the central warehouse: 5000 are taken as typed, the cell in yellow.
  FrmZxAlmacen& v = Ventana(QString());
  Nuevo(v, QStringLiteral("VS"), QStringLiteral("1"));
  Celda(1, c::Articulo, QStringLiteral("101"));
  Celda(1, c::Cantidad, QStringLiteral("5000"));
  grid::FlexGrid& g = v.Grilla();
  EXPECT_EQ(g.TextMatrix(1, c::Cantidad).trimmed(), QStringLiteral("5000"));
  g.SetCurrentCell(1, c::Cantidad);
  EXPECT_EQ(g.CellBackColor(), grid::RGB(255, 255, 0));
  d_->Screenshot(QStringLiteral("entrada-salida-sin-stock"));
  // A quantity within the stock clears the mark.
  Celda(1, c::Cantidad, QStringLiteral("5"));
  g.SetCurrentCell(1, c::Cantidad);
  EXPECT_NE(g.CellBackColor(), grid::RGB(255, 255, 0));
}

TEST_F(EntradaVentana, ATypedQuantityThatIsNoNumberLeavesTheCellEmpty) {
  FrmZxAlmacen& v = Ventana(QString());
  Nuevo(v, QStringLiteral("VS"), QStringLiteral("1"));
  Celda(1, c::Articulo, QStringLiteral("101"));
  d_->Boxes().expectMsgBox(dialogs::vbOK, QStringLiteral("La cantidad informada no es un número"));
  Celda(1, c::Cantidad, QStringLiteral("12x"));
  d_->Boxes().verify();
  EXPECT_NE(v.Grilla().TextMatrix(1, c::Cantidad).trimmed(), QStringLiteral("12x"));
}

TEST_F(EntradaVentana, ATransferMovesTheStockBetweenWarehouses) {
  FrmZxAlmacen& v = Ventana(QStringLiteral("1"));
  ASSERT_TRUE(v.EligeTipo(QStringLiteral("TR")));
  v.PonCampo(QStringLiteral("FECHA"), QStringLiteral("15/03/2026"));
  v.PonCampo(QStringLiteral("IdMotivoStock"), QStringLiteral("1"));
  // Both warehouses typed; the same one twice is refused and the box keeps the focus.
  d_->Type(Caja(v, "IdDeposito"), QStringLiteral("1\r"));
  d_->Boxes().expectMsgBox(
      dialogs::vbOK, QStringLiteral("El Deposito Destino no puede ser igual al Depósito Origen"));
  d_->Type(Caja(v, "IdDepositoDestino"), QStringLiteral("1\r"));
  d_->Boxes().verify();
  EXPECT_EQ(d_->Focused(), Caja(v, "IdDepositoDestino"));
  d_->Type(Caja(v, "IdDepositoDestino"), QStringLiteral("\b\b\b\b3\r"));
  EXPECT_EQ(v.Campo(QStringLiteral("IdDepositoDestino")).trimmed(), QStringLiteral("3"));
  v.DetalleOn(true);
  Celda(1, c::Articulo, QStringLiteral("101"));
  Celda(1, c::Cantidad, QStringLiteral("50"));
  Graba(v, QStringLiteral("entrada-transferencia"));
  EXPECT_EQ(Saldo("101", "1"), 1950);
  EXPECT_EQ(Saldo("101", "3"), 50);
}

TEST_F(EntradaVentana, ATemplateStartsTheVoucherWithItsLines) {
  ejecuta(QStringLiteral(
      "INSERT INTO V_CPTES_MODELO_CAB (IdCpteModelo, nombre, DETALLE, TCDefault, "
      "DepositoOrigen, IdMotivoStock) VALUES (1, 'REPOSICION', 'Reposición', 'AJP', '   3', "
      "'   1')"));
  ejecuta(QStringLiteral(
      "INSERT INTO V_CPTES_MODELO_DET (IdCpteModelo, IdArticulo, Cantidad, IdUnidad) VALUES "
      "(1, '                      108', 7, '   1'), (1, '                      101', 3, '   1')"));
  FrmZxAlmacen& v = Ventana(QStringLiteral("MODELO_REPOSICION"));
  EXPECT_EQ(v.FNTC(), QStringLiteral("AJP"));
  EXPECT_EQ(v.Grilla().TextMatrix(1, c::Articulo).trimmed(), QStringLiteral("108"));
  EXPECT_EQ(v.Grilla().TextMatrix(2, c::Articulo).trimmed(), QStringLiteral("101"));
  Graba(v, QStringLiteral("entrada-modelo"));
  EXPECT_EQ(Saldo("108", "3"), 7);
  EXPECT_EQ(Saldo("101", "3"), 3);
}

TEST_F(EntradaVentana, AWarehouseStockLoadGivesALinePerArticleWithStock) {
  FrmZxAlmacen& v = Ventana(QStringLiteral("1"));
  Nuevo(v, QStringLiteral("TR"), QStringLiteral("2"), QStringLiteral("3"));
  dialogs::ScriptedDialogs& cajas = d_->Boxes();
  cajas.expectMsgBox(dialogs::vbYes, QStringLiteral("carga todo el stock disponible"));
  cajas.expectMsgBox(dialogs::vbOK, QStringLiteral("Proceso Completado!"));
  d_->Click(QStringLiteral("CmdCargar"));
  cajas.verify();
  d_->Screenshot(QStringLiteral("entrada-carga-deposito"));
  // The second warehouse holds 500 screws and 12 litres of paint of one lot.
  grid::FlexGrid& g = v.Grilla();
  QStringList articulos;
  for (long f = 1; f < g.Rows(); ++f)
    if (!g.TextMatrix(f, c::Articulo).trimmed().isEmpty())
      articulos << g.TextMatrix(f, c::Articulo).trimmed() + '=' +
                       g.TextMatrix(f, c::Cantidad).trimmed();
  EXPECT_EQ(articulos, QStringList({"101=500", "103=12"}));
}

TEST_F(EntradaVentana, TheCheckBeforeSavingNamesTheLineWithoutItsLot) {
  FrmZxAlmacen& v = Ventana(QString());
  Nuevo(v, QStringLiteral("IR"), QStringLiteral("1"));
  Celda(1, c::Articulo, QStringLiteral("101"));
  Celda(1, c::Cantidad, QStringLiteral("4"));
  // The paint's line comes without its lot, as a line left by a load would.
  grid::FlexGrid& g = v.Grilla();
  g.SetRows(3);
  const QMap<int, QString> celdas{
      {c::Articulo, "103"},  {c::Descripcion, "Pintura látex interior 4 L"},
      {c::Unidad, "4"},      {c::Cantidad, "10"},
      {c::Coeficiente, "1"}, {c::IdUnidadBase, "4"},
      {c::CantidadUD, "10"}, {c::PideLote, "-1"},
      {c::PideSerie, "0"},   {c::PideTalle, "0"}};
  for (auto it = celdas.begin(); it != celdas.end(); ++it) g.SetTextMatrix(2, it.key(), it.value());
  dialogs::ScriptedDialogs& cajas = d_->Boxes();
  cajas.expectMsgBox(dialogs::vbYes, QStringLiteral("Confirma la Grabación"));
  cajas.expectMsgBox(dialogs::vbOK,
                     QStringLiteral("Falta Informar el Nº de Lote/Serie, Articulo:103 Pintura"));
  d_->Screenshot(QStringLiteral("entrada-falta-lote"));
  d_->Press(113);
  cajas.verify();
  EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ZX_ALMACEN WHERE LTRIM(IdArticulo) = "
                                 "'103' AND LTRIM(IdDeposito) = '1'"))
                .toInt(),
            1)
      << "nothing saved";
}

TEST_F(EntradaVentana, AReceiptOfALotArticleTakesItsLotFromTheDialog) {
  FrmZxAlmacen& v = Ventana(QString());
  Nuevo(v, QStringLiteral("IR"), QStringLiteral("1"));
  Celda(1, c::Articulo, QStringLiteral("103"));
  // Three cans of a new lot: its number typed in the dialog and accepted.
  bool visto = false;
  EnElDialogoDeLote([&visto](FormDriver& d) {
    visto = true;
    d.Type(QStringLiteral("TxtFields(1)"), QStringLiteral("L-2026-09"));
    d.Type(QStringLiteral("TxtFields(0)"), QStringLiteral("1"));
    d.Type(QStringLiteral("TxtFields(2)"), QStringLiteral("Buenos Aires"));
    d.Screenshot(QStringLiteral("entrada-lote-dialogo"));
    d.Click(QStringLiteral("CmdAceptar"));
  });
  Celda(1, c::Cantidad, QStringLiteral("3"));
  ASSERT_TRUE(visto);
  EXPECT_FALSE(v.Grilla().TextMatrix(1, c::NroLote).trimmed().isEmpty());
  // The modal dialog leaves no control focused offscreen: the grid gets it back for F2.
  v.activateWindow();
  QApplication::processEvents();
  ASSERT_TRUE(d_->Focus(QStringLiteral("MSFlexGrid2"))) << d_->Focused().toStdString();
  Graba(v, QStringLiteral("entrada-lotes"), true);
  EXPECT_EQ(valor(QStringLiteral("SELECT SUM(CantidadUD) FROM ZX_ALMACEN WHERE LTRIM(IdArticulo) "
                                 "= '103' AND LTRIM(NroLote) = 'L-2026-09'"))
                .toDouble(),
            3);
  EXPECT_EQ(Saldo("103", "1"), 43);
}

TEST_F(EntradaVentana, AReceiptOfSerialsThatAlsoKeepExpiryDatesAsksForLotsAndSeries) {
  FrmZxAlmacen& v = Ventana(QString());
  Nuevo(v, QStringLiteral("IR"), QStringLiteral("1"));
  Celda(1, c::Articulo, QStringLiteral("102"));
  // Two drills that expire 30 days after the voucher's date, which is taken unasked.
  grid::FlexGrid& g = v.Grilla();
  g.SetTextMatrix(1, c::EsPerecedero, QStringLiteral("-1"));
  g.SetTextMatrix(1, 87, QStringLiteral("30"));
  QString titulo;
  forms::testing::AlMostrarse<vgrid::FrmCargaLotesySeries>(
      [&titulo](FormDriver& d, vgrid::FrmCargaLotesySeries& f) {
        titulo = f.windowTitle();
        d.ClickCell(QStringLiteral("MSFlexGrid1"), 1, 1);
        d.Type(QStringLiteral("SN-0020\r"));
        d.Type(QStringLiteral("SN-0021\r"));
        d.Click(QStringLiteral("CmdAceptar"));
      },
      "the series dialog");
  Celda(1, c::Cantidad, QStringLiteral("2"));
  EXPECT_EQ(titulo.toStdString(), "Números de Lote y Serie (Deposito: )");
  EXPECT_EQ(g.TextMatrix(1, c::NroSerie), QStringLiteral("|SN-0020|SN-0021|"));
  EXPECT_EQ(g.TextMatrix(1, c::NroLote), QStringLiteral("20260414"));
  v.activateWindow();
  QApplication::processEvents();
  ASSERT_TRUE(d_->Focus(QStringLiteral("MSFlexGrid2"))) << d_->Focused().toStdString();
  Graba(v, QStringLiteral("entrada-series-vencimiento"), true);
  EXPECT_EQ(valor(QStringLiteral("SELECT GROUP_CONCAT(LTRIM(NroLote) || ' ' || LTRIM(NroSerie) || "
                                 "' ' || CantidadUD, ',') FROM (SELECT * FROM ZX_ALMACEN WHERE "
                                 "LTRIM(IdArticulo) = '102' ORDER BY NroSerie)"))
                .toString()
                .toStdString(),
            "20260414 SN-0020 1,20260414 SN-0021 1");
}

}  // namespace
