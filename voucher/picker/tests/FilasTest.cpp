// Layouts, the rows of each family, the accept rules and the sort, on the list model.
#include "voucher/picker/tests/BaseSelector.h"

#include "voucher/picker/DisenoColumnas.h"

namespace {

// Works on the list model that the query fills, without a window, so the formatting, the answers
// and the sort are tested apart from the grid.
class Filas : public BaseSelector {
 protected:
  // The row of the run whose column col holds numero.
  QStringList fila(const Corrida& r, const QString& numero, int col = 2) {
    // The first matching row wins. The default column 2 holds the voucher number in most layouts;
    // purchase orders and outside parties have it in column 3. The cells come back counted from 0,
    // so index 3 of the result is column 4.
    for (int i = 0; i < r.lista.Filas(); ++i)
      if (r.lista.Celda(i, col) == numero) {
        QStringList celdas;
        for (int c = 1; c <= vpick::kColumnas; ++c) celdas << r.lista.Celda(i, c);
        return celdas;
      }
    // Marks the test as failed without stopping it, then returns an empty list.
    ADD_FAILURE() << "no row " << numero.toStdString();
    return {};
  }
  // Converts from UTF-8 so that expected texts with accents compare equal to the cells.
  static QStringList L(std::initializer_list<const char*> celdas) {
    QStringList l;
    for (const char* c : celdas) l << QString::fromUtf8(c);
    return l;
  }
};

TEST_F(Filas, EachLayoutHasItsCaptions) {
  // The lower-case key "fc" shows that the layout is found whatever the case.
  const struct {
    const char* clave;
    const char* titulos;
  } casos[] = {
      {"RM-T", "ID|COMPROBANTE|COMPLEMENTO|FECHA|CUENTA"},
      {"fc", "FECHA|COMPROBANTE|ID|NOMBRE|Referencia|IMPORTE"},
      {"NDPR", "FECHA|COMPROBANTE|PROVEEDOR|NOMBRE|CONCEPTO|IMPORTE"},
      {"PR", "FECHA|COMPROBANTE|NOMBRE|ID|Referencia|IMPORTE"},
      {"T3", "Nº Int.|FECHA|COMPROBANTE|ID|FH Envio|FH Recep"},
      {"OC", "FECHA|PROVEEDOR|COMPROBANTE|IMPORTE|COMENTARIOS|Inf. Recepción"},
      {"AJP", "FECHA|COMPROBANTE|CUENTA|NOMBRE|CONCEPTO|IMPORTE"},
  };
  for (const auto& c : casos) {
    QStringList t;
    // Joining the captions checks their number, order and text in one comparison.
    for (const vpick::ColumnaLista& col : vpick::Columnas(QLatin1String(c.clave))) t << col.titulo;
    EXPECT_EQ(t.join(QLatin1Char('|')), QString::fromUtf8(c.titulos)) << c.clave;
  }
}

TEST_F(Filas, EachFamilyFillsItsColumns) {
  // general: a recording time with seconds, else the short date; comments or observations
  const Corrida rm = corre(QStringLiteral("RM"));
  // The complement is 0 in the table, yet the ID column of a delivery note stays empty. Note 13A
  // has no recording time and shows its date, 20260109, as 09/01/26.
  EXPECT_EQ(fila(rm, QStringLiteral("000100000010A")),
            L({"10/01/2026 10:15:30", "000100000010A", "", "Almacén Doña Rosa",
               "Entregar por la tarde", "100"}));
  EXPECT_EQ(fila(rm, QStringLiteral("000100000013A"))[0], QStringLiteral("09/01/26"));
  const Corrida fc = corre(QStringLiteral("FC"));
  // The comments of this invoice are an empty string and not null, and the observation Pagada
  // still takes their place.
  EXPECT_EQ(fila(fc, QStringLiteral("000100000050A")),
            L({"05/01/26", "000100000050A", "1", "Factura Uno", "Pagada", "700"}));
  EXPECT_TRUE(fc.lista.Fila(0).resaltada);
  EXPECT_FALSE(rm.lista.Fila(0).resaltada);
  // a stock type: the amount under its own caption, the concept empty
  EXPECT_EQ(fila(corre(QStringLiteral("AJP")), QStringLiteral("000100000060A")),
            L({"03/01/26", "000100000060A", "", "Ajuste enero", "", "9"}));
  // purchase: the amount under "IMPORTE", not under "CONCEPTO"
  EXPECT_EQ(fila(corre(QStringLiteral("FCC")), QStringLiteral("000100000070A")),
            L({"06/01/26", "000100000070A", "2.1.01.003", "Colorar Pinturas S.A.", "", "123"}));
  // quote: no ID, its comments and amount
  EXPECT_EQ(fila(corre(QStringLiteral("PR/PENDIENTES")), QStringLiteral("000100000030A")).mid(2),
            L({"Presupuesto reciente", "", "Vigente", "800"}));
  // ledger note: the supplier's name, empty for an account that is no supplier
  const Corrida nc = corre(QStringLiteral("NCPE"));
  // The number is put together from branch 0001, number 00000005 and letter A. The entry's detail
  // fills the concept, and the supplier's name is found through the account.
  EXPECT_EQ(fila(nc, QStringLiteral("000100000005A")),
            L({"08/01/26", "000100000005A", "2.1.01.001", "Bulonera del Plata S.R.L.",
               "Nota de credito", "55"}));
  EXPECT_EQ(fila(nc, QStringLiteral("000100000006A"))[3], QString());
  // purchase order: account and name, the receipt report made from it or nothing
  const Corrida oc = corre(QStringLiteral("OC"));
  // Receipt report 99A names order 1X as its origin, which is how it reaches the last column.
  // Order 2X has no such report, so that cell is empty.
  EXPECT_EQ(fila(oc, QStringLiteral("000100000001X"), 3),
            L({"05/01/26", "2.1.01.001 Bulonera del Plata S.R.L.", "000100000001X", "4100", "",
               "000100000099A"}));
  EXPECT_EQ(fila(oc, QStringLiteral("000100000002X"), 3)[5], QString());
  // transport: five columns, the first empty
  const Corrida tte = corre(QStringLiteral("RM/TRANSPORTE"));
  EXPECT_EQ(tte.lista.Columnas().size(), 5);
  // The helper reads six cells whatever the layout, so the result is cut to the five columns this
  // list has.
  EXPECT_EQ(fila(tte, QStringLiteral("000100000080A")).mid(0, 5),
            L({"", "000100000080A", "0", "16/01/26", "1.1.03.002"}));
  // outside party: the internal number first, the sending and receiving times as read
  ejecuta(QStringLiteral("UPDATE V_MV_CPTETERCEROS SET FECHARECIBIDO = '20260106 09:30:00'"));
  const Corrida t3 = corre(QStringLiteral("T3"));
  // The internal number is skipped because the database assigns it. The sending date was stored
  // without a time and shows none, while the receiving time shows its hours.
  EXPECT_EQ(fila(t3, QStringLiteral("000100000090A"), 3).mid(1),
            L({"04/01/26", "000100000090A", "3", "05/01/2026", "06/01/2026 09:30:00"}));
}

TEST_F(Filas, APendingOrderNoteWithoutPreparationIsLeftOut) {
  // The second check proves that order note 1X exists, so its absence from the pending list comes
  // from the mode. The fixture gives a preparation to 2X alone.
  EXPECT_FALSE(
      corre(QStringLiteral("NP/PENDIENTES")).Columna(2).contains(QStringLiteral("000100000001X")));
  EXPECT_TRUE(corre(QStringLiteral("NP")).Columna(2).contains(QStringLiteral("000100000001X")));
}

TEST_F(Filas, AcceptAnswersByType) {
  // A null pointer means that the answer must leave that value unset, which differs from setting
  // it to empty text. The numbers are those of the first row in each list.
  const struct {
    const char *clave, *numero, *complemento, *proveedor;
  } casos[] = {
      {"FC", "000100000050A", "1", nullptr},
      {"OT/PENDIENTES", "000100000020A", "2", nullptr},
      {"FCC", "000100000070A", nullptr, "2.1.01.003"},
      {"PR/PENDIENTES", "000100000031A", "0", nullptr},
      {"OC", "000100000004X", "0", nullptr},
      {"AJP", "000100000060A", nullptr, nullptr},  // nothing else changes
  };
  for (const auto& c : casos) {
    // The filter is three spaces and must not break the statement. With it, the quote from 100
    // days ago heads the list of pending quotes.
    Corrida r = corre(QLatin1String(c.clave), QStringLiteral("   "));
    r.lista.Selecciona(0);
    // The accept rule gets the type the query resolved, not the key with its mode, such as
    // OT/PENDIENTES.
    const vpick::Respuesta a = vpick::Acepta(r.lista, r.resultado.tipo.tipo);
    EXPECT_EQ(a.NroComprobante, QLatin1String(c.numero)) << c.clave;
    // The dash stands for an unset value, so an answer of empty text would not pass as unset.
    EXPECT_EQ(a.IdComplemento.value_or(QStringLiteral("-")),
              c.complemento ? QLatin1String(c.complemento) : QLatin1String("-"))
        << c.clave;
    EXPECT_EQ(a.Proveedor.value_or(QStringLiteral("-")),
              c.proveedor ? QLatin1String(c.proveedor) : QLatin1String("-"))
        << c.clave;
  }
  // outside parties answer the internal number
  Corrida t3 = corre(QStringLiteral("T3"));
  // The internal number is not known in advance, so the answer is compared with the cell it was
  // taken from.
  t3.lista.Selecciona(0);
  EXPECT_EQ(vpick::Acepta(t3.lista, QStringLiteral("T3")).NroComprobante, t3.lista.Celda(0, 1));
  // no selected row: nothing chosen
  Corrida sin = corre(QStringLiteral("FC"));
  // A run leaves no row selected. The complement then has no value at all, so the caller can tell
  // that nothing was answered.
  EXPECT_TRUE(vpick::Acepta(sin.lista, QStringLiteral("FC")).NroComprobante.isEmpty());
  EXPECT_FALSE(vpick::Acepta(sin.lista, QStringLiteral("FC")).IdComplemento.has_value());
}

TEST_F(Filas, PurchaseOrdersAnswerTheTickedOnesInTheListsOrder) {
  // A fourth order, with amount 5, makes room for two ticked rows and an unticked one between
  // them. The list follows the number downwards and not the date: 5X is dated after 4X but has the
  // higher number, and 2X is newer than both.
  ejecuta(QStringLiteral(
      "INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE, FECHA, CUENTA, NOMBRE, IMPORTE, APROBADO) "
      "VALUES ('OC', '000100000005X', '20260101', '2.1.01.001', 'Bulonera', 5, 1)"));
  Corrida r = corre(QStringLiteral("OC"));
  ASSERT_EQ(r.Columna(3),
            (QStringList{QStringLiteral("000100000005X"), QStringLiteral("000100000004X"),
                         QStringLiteral("000100000002X"), QStringLiteral("000100000001X")}));
  // Rows count from 0, so these are orders 4X and 1X.
  r.lista.Tilda(1, true);
  r.lista.Tilda(3, true);
  // ticks without a selected row answer nothing
  EXPECT_TRUE(vpick::Acepta(r.lista, QStringLiteral("OC")).NroComprobante.isEmpty());
  // Row 2 is order 2X, which has no tick. It allows an answer but is not part of it.
  r.lista.Selecciona(2);
  EXPECT_EQ(vpick::Acepta(r.lista, QStringLiteral("OC")).NroComprobante,
            QStringLiteral("000100000004X,000100000001X"));
  // sorted by amount, ascending after two clicks: 4100 after 50
  r.lista.ClickEncabezado(4);
  // The first click sorts downwards and the second upwards. Compared as text, 4100 would come
  // before 5; as numbers the order is 5, 50, 900, 4100, which again places the orders as 5X, 4X,
  // 2X, 1X.
  r.lista.ClickEncabezado(4);
  EXPECT_EQ(r.Columna(4), (QStringList{QStringLiteral("5"), QStringLiteral("50"),
                                       QStringLiteral("900"), QStringLiteral("4100")}));
  EXPECT_EQ(vpick::Acepta(r.lista, QStringLiteral("OC")).NroComprobante,
            QStringLiteral("000100000004X,000100000001X"));
  // The selection is still on order 2X after both sorts.
  EXPECT_EQ(r.lista.Celda(r.lista.Seleccion(), 3), QStringLiteral("000100000002X"));
  // no tick: the selected order alone
  for (int i = 0; i < r.lista.Filas(); ++i) r.lista.Tilda(i, false);
  const vpick::Respuesta a = vpick::Acepta(r.lista, QStringLiteral("OC"));
  EXPECT_EQ(a.NroComprobante, QStringLiteral("000100000002X"));
  EXPECT_EQ(a.IdComplemento.value_or(QString()), QStringLiteral("0"));
}

TEST_F(Filas, DatesSortAsDatesAndTheFirstColumnNever) {
  Corrida t3 = corre(QStringLiteral("T3"));
  ejecuta(
      QStringLiteral("INSERT INTO V_MV_CPTETERCEROS (TC, IDCOMPROBANTE, FECHA) VALUES "
                     "('XX', '000100000091A', '20251231'), ('XX', '000100000092A', '20260201')"));
  // The first run was made before the inserts and does not hold the new rows, so the list is read
  // again.
  t3 = corre(QStringLiteral("T3"));
  const QStringList antes = t3.Columna(2);
  // False tells the caller that nothing was sorted, and the order stays as it was.
  EXPECT_FALSE(t3.lista.ClickEncabezado(1));
  EXPECT_EQ(t3.Columna(2), antes);
  t3.lista.ClickEncabezado(2);  // first click: descending
  EXPECT_EQ(t3.Columna(2), (QStringList{QStringLiteral("01/02/26"), QStringLiteral("04/01/26"),
                                        QStringLiteral("31/12/25")}));
  t3.lista.ClickEncabezado(2);
  EXPECT_EQ(t3.Columna(2), (QStringList{QStringLiteral("31/12/25"), QStringLiteral("04/01/26"),
                                        QStringLiteral("01/02/26")}));
  // an empty date stands before every date
  t3.lista.ClickEncabezado(5);
  // The two added rows have no sending date. Ascending, they come first, and the one dated row,
  // 05/01/2026, ends the list.
  t3.lista.ClickEncabezado(5);
  EXPECT_EQ(t3.Columna(5).last(), QStringLiteral("05/01/2026"));
}

}  // namespace
