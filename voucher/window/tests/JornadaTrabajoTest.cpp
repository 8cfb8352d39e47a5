// A working day at the real window, offscreen: vouchers of every kind entered and saved with
// F2 one after another on the demo database, the stock by article, warehouse, lot and serial
// checked after each against figures worked out by hand, and a picture of the window at each
// step. Plain lines are typed into the grid; a line whose lots or serials come from a dialog
// gets the cells that dialog leaves (incoming numbers as typed, outgoing lots drawn from the
// stock first in, first out, by the line entry's own function).

#include "voucher/window/tests/FrmZxAlmacenPrueba.h"

#include "platform/dialogs/MsgBox.h"
#include "platform/forms/testing/FormDriver.h"
#include "stock/ColumnasGrilla.h"
#include "stock/ComprobantesContables.h"
#include "stock/ListaSeriesLotes.h"
#include "stock/ServiciosComprobante.h"
#include "ui/codelookup/BusquedaCodigo.h"
#include "ui/commandbar/UtilKor.h"
#include "ui/common/EntornoComun.h"
#include "voucher/grid/PedidoLotesSeries.h"

#include <QFile>
#include <QMap>

namespace {

using forms::testing::FormDriver;
using vwin::FrmZxAlmacen;
namespace c = stock::col;

// Stock in the stock unit by "article|warehouse|lot|serial", annulled rows left out, zero
// balances dropped.
using Saldos = QMap<QString, double>;

class JornadaTrabajo : public VentanaAlmacenPrueba {
 protected:
  void SetUp() override {
    VentanaAlmacenPrueba::SetUp();
    gUnidadNegocio = QStringLiteral("   1");
    gCaja = QStringLiteral("1");
    stock::InstalaServiciosComprobante(std::make_unique<ComprobantesContables>());
    // The import's report is opened with its program: kept here instead.
    gEntornoComun().ejecutaArchivo = [this](const QString& archivo, bool) {
      abiertos_ << archivo;
      return true;
    };
    // Counted stock, as the suite defines it: an entry whose lines are the counts.
    ejecuta(QStringLiteral(
        "INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, DESCRIPCION, Sistema, Letras, Externo, "
        "Modificanumeracion, DEBEHABER, ES, Signo, X_ULTIMO_NRO, X_NRO_DESDE, X_NRO_HASTA, "
        "X_SUC_DEFAULT) VALUES ('SI', 1, 'Stock inicial', 'STOCK', 'X', 0, 0, 'D', 'E', 1, 1, 1, "
        "99999999, '0001')"));
    saldos_ = {{"101|1||", 2000},          {"101|2||", 500},          {"102|1||SN-0001", 1},
               {"102|1||SN-0002", 1},      {"102|1||SN-0003", 1},     {"103|1|L-2026-01|", 40},
               {"103|2|L-2026-02|", 12},   {"104|1|M-BLANCO-U|", 30}, {"104|1|L-NEGRO-U|", 25},
               {"105|1|01/06/2026|", 120}, {"105|1|15/06/2026|", 80}, {"106|1||", 35.5},
               {"108|1||", 3000}};
  }
  void TearDown() override {
    gEntornoComun().ejecutaArchivo = nullptr;
    stock::InstalaServiciosComprobante(nullptr);
    VentanaAlmacenPrueba::TearDown();
  }

  Saldos Leidos() {
    ado::Recordset rs;
    Saldos r;
    const QString sql = QStringLiteral(
        "SELECT LTRIM(IdArticulo), LTRIM(IdDeposito), COALESCE(LTRIM(NroLote), ''), "
        "COALESCE(LTRIM(NroSerie), ''), SUM(CantidadUD) FROM ZX_ALMACEN WHERE COALESCE(Anulado, "
        "0) = 0 GROUP BY LTRIM(IdArticulo), LTRIM(IdDeposito), COALESCE(LTRIM(NroLote), ''), "
        "COALESCE(LTRIM(NroSerie), '')");
    if (!rs.Open(sql, gDB().gCnn)) ADD_FAILURE() << "balances not read";
    for (; !rs.EOF(); rs.MoveNext()) {
      const double cantidad = rs.Fields(4).Value().toDouble();
      if (cantidad == 0) continue;
      QStringList k;
      for (int i = 0; i < 4; ++i) k << rs.Fields(i).Value().toString().trimmed();
      r[k.join('|')] = cantidad;
    }
    return r;
  }
  static std::string Texto(const Saldos& s) {
    std::string r;
    for (auto it = s.begin(); it != s.end(); ++it)
      r += it.key().toStdString() + " = " + QString::number(it.value()).toStdString() + "\n";
    return r;
  }
  // The hand-worked changes of a step applied; then the database must say the same.
  void Comprueba(const char* paso, const Saldos& cambios) {
    for (auto it = cambios.begin(); it != cambios.end(); ++it) {
      saldos_[it.key()] += it.value();
      if (saldos_[it.key()] == 0) saldos_.remove(it.key());
    }
    EXPECT_EQ(Texto(Leidos()), Texto(saldos_)) << paso;
  }

  // The window of a mode, with a driver and the type-ahead drop-down off.
  FrmZxAlmacen& Ventana(const QString& modo) {
    d_.reset();
    ventana_.reset();
    vwin::LiberaAutosave();
    // Every voucher before was saved or annulled: its entry is archived, none is offered.
    EXPECT_FALSE(vwin::ExisteCargaPendiente())
        << "before the window of mode " << modo.toStdString();
    FrmZxAlmacen& v = Abre(modo);
    v.BusquedaCodigo2->DeshabilitarBCTodos = true;
    d_ = std::make_unique<FormDriver>(&v);
    return v;
  }
  // Article and quantity typed into the next empty row of the grid.
  void Teclea(FrmZxAlmacen& v, const QString& articulo, const QString& cantidad) {
    const long fila = Fila(v);
    d_->ClickCell(QStringLiteral("MSFlexGrid2"), fila, c::Articulo);
    d_->Type(articulo + '\r');
    d_->ClickCell(QStringLiteral("MSFlexGrid2"), fila, c::Cantidad);
    d_->Type(cantidad + '\r');
    ASSERT_EQ(v.Grilla().TextMatrix(fila, c::Articulo).trimmed(), articulo);
  }
  // The row of the next line: the last one when it is still empty.
  static long Fila(FrmZxAlmacen& v) {
    grid::FlexGrid& g = v.Grilla();
    long f = g.Rows() - 1;
    if (!g.TextMatrix(f, c::Articulo).trimmed().isEmpty()) g.SetRows(++f + 1);
    return f;
  }
  // A line with the cells the line entry leaves for an article in its stock unit.
  long Pone(FrmZxAlmacen& v, const QString& articulo, const QString& unidad,
            const QString& cantidad, const QMap<int, QString>& otras = {}) {
    const long f = Fila(v);
    grid::FlexGrid& g = v.Grilla();
    QMap<int, QString> celdas{{c::Articulo, articulo},   {c::Unidad, unidad},
                              {c::Cantidad, cantidad},   {c::Coeficiente, "1"},
                              {c::IdUnidadBase, unidad}, {c::CantidadUD, cantidad},
                              {c::PideSerie, "0"},       {c::PideLote, "0"},
                              {c::PideTalle, "0"},       {c::Costo, "1"}};
    for (auto it = otras.begin(); it != otras.end(); ++it) celdas[it.key()] = it.value();
    for (auto it = celdas.begin(); it != celdas.end(); ++it)
      g.SetTextMatrix(f, it.key(), it.value());
    return f;
  }
  // F2, answered as the operator: save, no proof print, no positions.
  void Graba(FrmZxAlmacen& v, const char* foto, bool posiciones = false) {
    dialogs::ScriptedDialogs& cajas = d_->Boxes();
    cajas.expectMsgBox(dialogs::vbYes, QStringLiteral("Confirma la Grabación"));
    cajas.expectMsgBox(dialogs::vbNo, QStringLiteral("Testigo de Cargas"));
    if (posiciones) cajas.expectMsgBox(dialogs::vbNo, QStringLiteral("Asignar Posiciones"));
    d_->Screenshot(QStringLiteral("jornada-%1").arg(QLatin1String(foto)));
    numero_ = v.NumeroComprobante();
    d_->Press(113);
    cajas.verify();
    EXPECT_FALSE(v.Estado().mHayError) << foto;
  }

  // A stored voucher brought up by its number: the number typed and the letter box left.
  void Carga(FrmZxAlmacen& v, const QString& tc, const QString& numero) {
    ASSERT_TRUE(v.EligeTipo(tc));
    v.PonCampo(QStringLiteral("SUCURSAL"), QStringLiteral("0001"));
    v.PonCampo(QStringLiteral("NUMERO"), numero);
    v.PonCampo(QStringLiteral("LETRA"), QStringLiteral("X"));
    ASSERT_TRUE(d_->Focus(QStringLiteral("txtFields(2)")));
    d_->Tab();
    ASSERT_TRUE(v.Estado().mEsModificacion) << "voucher " << numero.toStdString() << " not loaded";
  }

  std::unique_ptr<FormDriver> d_;
  Saldos saldos_;
  QString numero_;  // the key of the voucher saved last
  QStringList abiertos_;
};

TEST_F(JornadaTrabajo, ADayOfVouchersKeepsTheStockAsWorkedOutByHand) {
  ASSERT_EQ(Texto(Leidos()), Texto(saldos_)) << "the demo's opening stock";
  const QString par = QString(lotes::kSeparadorPar);

  {  // A receipt from a supplier: screws typed, a new lot of paint, two new drills.
    FrmZxAlmacen& v = Ventana(QString());
    Nuevo(v, QStringLiteral("IR"), QStringLiteral("1"));
    Teclea(v, QStringLiteral("101"), QStringLiteral("100"));
    Pone(v, "103", "4", "10", {{c::PideLote, "-1"}, {c::NroLote, "|L-2026-05" + par + "|"}});
    Pone(v, "102", "1", "2", {{c::PideSerie, "-1"}, {c::NroSerie, "|SN-0010|SN-0011|"}});
    Graba(v, "01-ingreso", true);
    Comprueba(
        "receipt",
        {{"101|1||", 100}, {"103|1|L-2026-05|", 10}, {"102|1||SN-0010", 1}, {"102|1||SN-0011", 1}});
  }
  {  // An issue of 45 litres of paint: the oldest lot first, the rest from the new one.
    FrmZxAlmacen& v = Ventana(QString());
    Nuevo(v, QStringLiteral("VS"), QStringLiteral("1"));
    const long f = Pone(v, "103", "4", "45", {{c::PideLote, "-1"}});
    double cantidad = 45;
    QString lotes, cantidades, deposito = QStringLiteral("   1");
    v.Grilla().SetRow(f);
    ASSERT_TRUE(vgrid::PideSerieLote_Salidas(v.Grilla(), QStringLiteral("103"), QString(), cantidad,
                                             QString(), QString(), lotes, cantidades, true, false,
                                             false, deposito, false));
    v.Grilla().SetTextMatrix(f, c::NroLote, lotes);
    v.Grilla().SetTextMatrix(f, c::NroSerie, cantidades);
    Graba(v, "02-salida", true);
    Comprueba("issue", {{"103|1|L-2026-01|", -40}, {"103|1|L-2026-05|", -5}});
  }
  {  // A transfer of screws from the central warehouse to the transit one.
    FrmZxAlmacen& v = Ventana(QStringLiteral("1"));
    Nuevo(v, QStringLiteral("TR"), QStringLiteral("1"), QStringLiteral("3"));
    Teclea(v, QStringLiteral("101"), QStringLiteral("50"));
    Graba(v, "03-transferencia");
    Comprueba("transfer", {{"101|1||", -50}, {"101|3||", 50}});
  }
  {  // The count of nuts: 2990 counted where 3000 were; the save stores the difference.
    FrmZxAlmacen& v = Ventana(QString());
    Nuevo(v, QStringLiteral("SI"), QStringLiteral("1"));
    Pone(v, "108", "1", "2990");
    Graba(v, "04-ajuste");
    Comprueba("counted stock", {{"108|1||", -10}});
  }
  {  // A receipt of shirts by size, screws in boxes of 100, and screws into a position.
    FrmZxAlmacen& v = Ventana(QString());
    Nuevo(v, QStringLiteral("IR"), QStringLiteral("1"));
    Pone(v, "104", "1", "5",
         {{c::PideTalle, "-1"}, {c::NroLote, "|S-BLANCO-U|M-NEGRO-U|"}, {c::NroSerie, "|2|3|"}});
    Pone(v, "101", "3", "2",
         {{c::IdUnidadBase, "1"}, {c::Coeficiente, "100"}, {c::CantidadUD, "200"}});
    Pone(v, "101", "1", "5", {{c::Posicion, "A0201"}});
    Graba(v, "05-talles-bultos-posicion", true);
    Comprueba("sizes, boxes, position",
              {{"104|1|S-BLANCO-U|", 2}, {"104|1|M-NEGRO-U|", 3}, {"101|1||", 205}});
    EXPECT_EQ(valor(QStringLiteral("SELECT SUM(CantidadUD) FROM ZX_ALMACEN WHERE IdPosicion = "
                                   "'A0201'"))
                  .toDouble(),
              5);
  }
  {  // The morning's receipt brought back and its screws changed from 100 to 120.
    FrmZxAlmacen& v = Ventana(QString());
    Carga(v, QStringLiteral("IR"), QStringLiteral("00000001"));
    d_->ClickCell(QStringLiteral("MSFlexGrid2"), 1, c::Cantidad);
    d_->Type(QStringLiteral("120\r"));
    Graba(v, "06-cambio", true);
    Comprueba("change", {{"101|1||", 20}});
  }
  {  // The issue annulled: its paint comes back to both lots.
    FrmZxAlmacen& v = Ventana(QString());
    Carga(v, QStringLiteral("VS"), QStringLiteral("00000001"));
    d_->Boxes().expectMsgBox(dialogs::vbYes, QStringLiteral("Confirma la baja"));
    d_->Boxes().expectMsgBox(dialogs::vbYes, QStringLiteral("desea anular este comprobante"));
    d_->Boxes().expectMsgBox(dialogs::vbOK, QStringLiteral("El Comprobante fue anulado con éxito"));
    d_->Screenshot(QStringLiteral("jornada-07-anulacion"));
    QString tag = QStringLiteral("BORRAR");
    emit v.UtilKor1->click(tag);
    d_->Boxes().verify();
    Comprueba("annulment", {{"103|1|L-2026-01|", 40}, {"103|1|L-2026-05|", 5}});
  }
  {  // A receipt imported from a text file (code, description, quantity, tab-separated).
    const QString archivo = dir_.filePath(QStringLiteral("recepcion.txt"));
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("108\tTuerca hexagonal 8 mm\t25\r\n101\tTornillo\t12\r\n");
    f.close();
    FrmZxAlmacen& v = Ventana(QString());
    Nuevo(v, QStringLiteral("IR"), QStringLiteral("1"));
    d_->Boxes().expectMsgBox(dialogs::vbOK, QStringLiteral("Proceso Completado!"));
    QString nombre = archivo;
    v.ImportarDatos(nombre);
    d_->Boxes().verify();
    EXPECT_EQ(abiertos_.size(), 1) << "the import's report";
    Graba(v, "08-importacion", true);
    Comprueba("import", {{"108|1||", 25}, {"101|1||", 12}});
  }
  {  // A start on a template: the replenishment of nuts into the transit warehouse.
    CreaModeloReposicion();
    // The template's voucher is on screen; the start offers nothing back.
    FrmZxAlmacen& v = Ventana(QStringLiteral("MODELO_REPOSICION"));
    cajas_->verify();
    EXPECT_EQ(v.FNTC(), QStringLiteral("AJP"));
    EXPECT_EQ(v.Grilla().TextMatrix(1, c::Articulo).trimmed(), QStringLiteral("108"));
    Graba(v, "09-modelo");
    Comprueba("template", {{"108|3||", 7}});
  }
}

}  // namespace
