// A working day at the real window, offscreen: vouchers of every kind entered and saved with
// F2 one after another on the demo database, the stock by article, warehouse, lot and serial
// checked after each against figures worked out by hand, and a picture of the window at each
// step. Plain lines are typed into the grid; a line whose lots or serials come from a dialog
// gets the cells that dialog leaves (incoming numbers as typed, outgoing lots drawn from the
// stock first in, first out, by the line entry's own function).

#include "voucher/window/tests/JornadaPrueba.h"

#include "voucher/grid/PedidoLotesSeries.h"

namespace {

using namespace jornada;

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
