// A stored voucher back into the header and the grid, and posted again as it was.

#include "platform/grid/FlexGrid.h"
#include "voucher/window/CargaComprobante.h"
#include "voucher/window/FilasCarga.h"
#include "voucher/window/tests/CopiaCargaBase.h"

namespace {

using vwin::CargaComprobante;
using vwin::testing::VentanaCopia;

// Goes before the serial number in the first of the two lists a serial article's line is given, so
// that for S1 the list reads bar, this character, S1, bar.
const QChar kPar(0xFF);
// The columns a loaded line gets back.
const int kColumnas[] = {0,  1,  4,  5,  6,  8,  10, 11, 12, 14, 15, 16, 17, 18, 20, 22, 23,
                         24, 25, 36, 44, 48, 64, 65, 66, 67, 71, 77, 83, 84, 88, 91, 100};
// What two postings are compared by. The voucher's number and Secuencia are left out, so rows
// posted under 00000008 can equal those posted under 00000007.
const QString kFilas = QStringLiteral(
    "IdArticulo, NroLote, NroSerie, Cantidad, CantidadUD, IdDeposito, IDDEPOSITO_DESTINO, "
    "IdPosicion, IdUnidad, IdUnidadBase, EQUIV_UDBASE, IdMotivoStock, CANT_BL, CANT_M3, "
    "CANT_KG, DtoItem, Ud_Pr, Importe_Ud, Importe_S_Iva, IVARI, IVARNI, IDINSERT, IDCOMPULSA, "
    "Oferta, EnComodato");

// The inherited window v enters and posts the original voucher, and a second window loads it from
// the stock table. A test then compares the two grids cell by cell, or posts the loaded one under
// a new number and compares the stored rows.
class CargaComprobanteTest : public vwin::testing::CopiaCargaBase {
 protected:
  // Another window of the same type loads the stored voucher.
  void recarga(VentanaCopia& w, const QString& numero) {
    // The list of types and the chosen one are copied first, since the load works on a window that
    // already has its type.
    for (const QString& e : v.lista) w.lista << e;
    w.elegido = v.elegido;
    // Set before AbreComprobante, which reads the voucher from the table named here.
    w.estado.mTablaActiva = QStringLiteral("ZX_Almacen");
    CargaComprobante c(w);
    // The identifier is four digits of branch, eight of number and the letter: 0001, 00000007 and
    // X give 000100000007X. AbreComprobante has to come first, as AsignarDatos fills the window
    // from the rows it opened.
    c.AbreComprobante(v.FNTC(), QStringLiteral("0001") + numero + QStringLiteral("X"));
    c.AsignarDatos();
  }
  // A full line of the demo article with its flags, as the line entry leaves it.
  // Each demo article with its supplier's code and the figures a line brought from a sales
  // voucher carries; 101 entered with packages, volume and weight.
  void lineaCompleta(const QString& articulo, const QString& cantidad, const QString& lotes,
                     const QString& series, bool serie = false, bool lote = false) {
    const bool con = articulo == QLatin1String("101");
    // An article without an entry here would get an empty text in column 100.
    const QHash<QString, QString> proveedor = {
        {"101", "TA-8X1"}, {"102", "AC-TP750"}, {"103", "CL-LAT4"}, {"108", "TH-8"}};
    // Flags are written as -1 for yes and 0 for no. Figures are cell texts with a decimal comma,
    // unlike the decimal point used in the SQL of these tests.
    lineaArticulo(articulo, cantidad, lotes, series,
                  {{4, con ? QStringLiteral("A0101") : QString()},
                   {17, QStringLiteral("0")},
                   {18, QStringLiteral("0")},
                   {22, serie ? QStringLiteral("-1") : QStringLiteral("0")},
                   {23, lote ? QStringLiteral("-1") : QStringLiteral("0")},
                   {64, QStringLiteral("0")},
                   {66, con ? QStringLiteral("2") : QStringLiteral("0")},
                   {65, con ? QStringLiteral("0,75") : QStringLiteral("0")},
                   {67, con ? QStringLiteral("12,5") : QStringLiteral("0")},
                   {71, QStringLiteral("0")},
                   {100, proveedor.value(articulo)}});
    grid::FlexGrid& g = v.Grilla();
    // Row 0 is the heading, so the line lineaArticulo has just entered is at Rows() - 1. The cells
    // below must be written after that call.
    const long f = g.Rows() - 1;
    // The same for every article, and no column here is also set by the call above.
    const QMap<int, QString> ventas = {{14, "5"},    {15, "3"}, {16, "4,25"}, {20, "10,5"},
                                       {36, "10,5"}, {48, "2"}, {83, "7"},    {84, "9"},
                                       {88, "1"},    {91, "1"}};
    for (auto it = ventas.begin(); it != ventas.end(); ++it)
      g.SetTextMatrix(f, it.key(), it.value());
    // With the equivalent unit shown, each line has it: 101 in boxes of six.
    if (equivalente_) {
      // Three of 101 make 3 / 6 = 0,5 boxes. Any other article has 1 in column 11 and repeats its
      // quantity in column 12.
      g.SetTextMatrix(f, 11, con ? QStringLiteral("3") : QStringLiteral("1"));
      g.SetTextMatrix(f, 12, con ? QStringLiteral("0,5") : cantidad);
    }
  }
  // Ordering by Secuencia matters because the results are compared as lists, row by row. The
  // arguments are joined into the SQL as they come, so a quote in them would break it.
  QList<QStringList> guardadas(const QString& tc, const QString& numero) {
    return filas(gDB(), QStringLiteral("SELECT ") + kFilas +
                            QStringLiteral(" FROM ZX_ALMACEN WHERE TC = '") + tc +
                            QStringLiteral("' AND IdComprobante = '0001") + numero +
                            QStringLiteral("X' ORDER BY Secuencia"));
  }
  // Set it before entering lines, as both lineaCompleta and comparaLineas read it. Each test
  // starts with a fresh fixture and so with false.
  bool equivalente_ = false;  // the setting that shows the equivalent unit and quantity
  // The row count is asserted first so that the loop never asks for a row the loaded grid lacks. A
  // failed assertion leaves only this function, and the calling test goes on.
  void comparaLineas(grid::FlexGrid& original, grid::FlexGrid& cargada) {
    ASSERT_EQ(cargada.Rows(), original.Rows());
    for (long f = 1; f < original.Rows(); ++f)
      for (int c : kColumnas)
        // The row keeps the stock-unit figures of the equivalent unit only.
        if (!equivalente_ || (c != 44 && c != 77)) {
          EXPECT_EQ(cargada.TextMatrix(f, c), original.TextMatrix(f, c))
              << "line " << f << " col " << c;
        }
  }
};

// Each case enters five lines, posts them as number 7, loads them into w, compares header and
// grid, and posts the loaded grid as number 8. Equal rows under both numbers show that the load
// lost nothing the posting needs.
TEST_F(CargaComprobanteTest, AnIssueAndAReceiptComeBackCellForCellAndPostTheSameRowsAgain) {
  const struct {
    const char* tc;
    QString serial25;  // the serial article's list of column 25: a receipt reads it there
    bool equivalente;  // the stock-unit figures are those of the equivalent unit
  } casos[] = {{"VS", QStringLiteral("|1|"), false},
               {"AJP", QStringLiteral("|S1|"), false},
               {"VS", QStringLiteral("|1|"), true}};
  for (const auto& c : casos) {
    const QString tc = QString::fromLatin1(c.tc);
    SCOPED_TRACE(c.tc + std::string(c.equivalente ? " with the equivalent unit" : ""));
    equivalente_ = c.equivalente;
    // Written in every case, because the setting stays in the database and an empty value has to
    // undo an earlier SI.
    fijaCfg(QStringLiteral("ConfirmaUDEquiv"), c.equivalente ? QStringLiteral("SI") : QString());
    // The cases reuse numbers 7 and 8, so rows of an earlier case would be counted with the new
    // ones.
    ejecuta(QStringLiteral("DELETE ZX_ALMACEN"));
    // Back to the heading and one blank line, as in a new window. Row 1 outlives SetRows, so its
    // cells are emptied one by one.
    v.Grilla().SetRows(2);
    for (int col = 0; col < v.Grilla().Cols(); ++col) v.Grilla().SetTextMatrix(1, col, QString());
    cabecera(tc, QStringLiteral("00000007"));
    lineaCompleta(QStringLiteral("101"), QStringLiteral("3"), QStringLiteral("||"),
                  QStringLiteral("||"));
    // Lots and their quantities go in two parallel lists: L1 with 2, which adds up to the line's
    // quantity.
    lineaCompleta(QStringLiteral("103"), QStringLiteral("2"), QStringLiteral("|L1|"),
                  QStringLiteral("|2|"), false, true);
    lineaCompleta(QStringLiteral("102"), QStringLiteral("1"), QLatin1Char('|') + kPar + "S1|",
                  c.serial25, true);
    // Articles met again after others: each line gets its own article's cells.
    lineaCompleta(QStringLiteral("101"), QStringLiteral("5"), QStringLiteral("||"),
                  QStringLiteral("||"));
    lineaCompleta(QStringLiteral("103"), QStringLiteral("4"), QStringLiteral("|L2|"),
                  QStringLiteral("|4|"), false, true);
    graba(0, false);
    const QList<QStringList> antes = guardadas(tc, QStringLiteral("00000007"));
    // Without this check, two empty results would pass the last comparison as equal.
    ASSERT_EQ(antes.size(), 5);

    VentanaCopia w;
    recarga(w, QStringLiteral("00000007"));
    comparaLineas(v.Grilla(), w.Grilla());
    for (const char* campo :
         {"SUCURSAL", "NUMERO", "LETRA", "FECHA", "IdMotivoStock", "IdDeposito"})
      EXPECT_EQ(w.Campo(QLatin1String(campo)), v.Campo(QLatin1String(campo))) << campo;
    EXPECT_EQ(w.FNTC(), tc);
    // The names that go with the motive and the deposit come back too, not just their identifiers.
    EXPECT_EQ(w.motivo, QStringLiteral("Transferencia"));
    EXPECT_EQ(w.deposito, QStringLiteral("Depósito Central"));
    // Lines of several suppliers: the box stays empty, each row keeps its article's.
    EXPECT_TRUE(w.Campo(QStringLiteral("CuentaProveedor")).isEmpty());
    // The window keeps none of the loaded rows.
    EXPECT_EQ(w.estado.mLrcs->State(), ado::adStateClosed);

    w.PonCampo(QStringLiteral("NUMERO"), QStringLiteral("00000008"));
    // postea builds its SQL from v, so the loaded grid is lent to v while the text is made and
    // handed back before the batch runs. The next case then finds v with its own grid. The lambda
    // runs while the string is being joined, so the swaps are over before ejecuta starts.
    ejecuta(QStringLiteral("BEGIN TRANSACTION \r") + [&] {
      std::swap(v.grilla, w.grilla);
      v.PonCampo(QStringLiteral("NUMERO"), QStringLiteral("00000008"));
      const QString sql = postea(0, false);
      std::swap(v.grilla, w.grilla);
      return sql;
    }() + QStringLiteral("\rCOMMIT TRANSACTION"));
    EXPECT_EQ(guardadas(tc, QStringLiteral("00000008")), antes);
  }
}

// A voucher of more lines than the load reads at once comes back whole, in order, with the
// supplier its rows share.
TEST_F(CargaComprobanteTest, AVoucherLongerThanAReadComesBackWhole) {
  cabecera(QStringLiteral("VS"), QStringLiteral("00000007"));
  // Two full reads and a short one of 7 rows, so the load has to cross two limits and stop at an
  // incomplete read.
  const int lineas = 2 * vwin::FilasCarga::kTramo + 7;
  // Articles alternate and the quantity is the line's number (101 with 1, 108 with 2, 101 with 3),
  // so a lost, repeated or misplaced line shows up in the comparison.
  for (int i = 0; i < lineas; ++i)
    lineaCompleta(i % 2 ? QStringLiteral("108") : QStringLiteral("101"), QString::number(i + 1),
                  QStringLiteral("||"), QStringLiteral("||"));
  graba(0, false);
  // Without a WHERE, so that all rows agree on one supplier, which is what lets the header box be
  // filled.
  ejecuta(QStringLiteral("UPDATE ZX_ALMACEN SET CuentaProveedor = '2.1.01.009'"));
  VentanaCopia w;
  recarga(w, QStringLiteral("00000007"));
  comparaLineas(v.Grilla(), w.Grilla());
  EXPECT_EQ(w.Campo(QStringLiteral("CuentaProveedor")), QStringLiteral("2.1.01.009"));
  EXPECT_EQ(w.estado.mLrcs->State(), ado::adStateClosed);
  // One row of another supplier, far into the voucher: the box stays empty.
  ejecuta(
      QStringLiteral("UPDATE ZX_ALMACEN SET CuentaProveedor = '2.1.01.001' WHERE "
                     "Secuencia = (SELECT MAX(Secuencia) - 3 FROM ZX_ALMACEN)"));
  VentanaCopia x;
  recarga(x, QStringLiteral("00000007"));
  EXPECT_EQ(x.Grilla().Rows(), lineas + 1);
  EXPECT_TRUE(x.Campo(QStringLiteral("CuentaProveedor")).isEmpty());
}

// A transfer posted in two passes stores two rows for each line, and the load must give one line
// back. Posted in one pass it stores one row, and the destination's company has to be found as
// well.
TEST_F(CargaComprobanteTest, ATransferComesBackWithItsIssuedLinesAndItsDestination) {
  // Puts deposit 3 in another company, while deposit 2 stays inside. Stored identifiers are padded
  // on the left to four characters.
  ejecuta(
      QStringLiteral("UPDATE V_TA_DEPOSITO SET Empresa = 'EMPRESA2' WHERE IDDEPOSITO = '   3'"));
  const struct {
    const char* que;
    bool dosPasadas;  // within the company; else the copy's one pass with its destination noted
    const char* destino;
    const char* empresa;
  } casos[] = {{"two passes", true, "2", ""}, {"copied elsewhere", false, "3", "EMPRESA2"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.que);
    ejecuta(QStringLiteral("DELETE ZX_ALMACEN"));
    v.Grilla().SetRows(2);
    for (int col = 0; col < v.Grilla().Cols(); ++col) v.Grilla().SetTextMatrix(1, col, QString());
    cabecera(QStringLiteral("TR"), QStringLiteral("00000007"));
    v.PonCampo(QStringLiteral("IdDepositoDestino"), QString::fromLatin1(c.destino));
    lineaCompleta(QStringLiteral("101"), QStringLiteral("3"), QStringLiteral("||"),
                  QStringLiteral("||"));
    lineaCompleta(QStringLiteral("103"), QStringLiteral("2"), QStringLiteral("|L1|"),
                  QStringLiteral("|2|"), false, true);
    if (c.dosPasadas) {
      graba(0, true);
    } else {
      graba(-1, false);
      // The padded value is stored here, and the header is expected to show it as a plain 3.
      ejecuta(QStringLiteral("UPDATE ZX_ALMACEN SET IDDEPOSITO_DESTINO = '   3'"));
    }
    VentanaCopia w;
    recarga(w, QStringLiteral("00000007"));
    comparaLineas(v.Grilla(), w.Grilla());  // one line each, its quantity positive
    EXPECT_EQ(w.Campo(QStringLiteral("IdDepositoDestino")), QString::fromLatin1(c.destino));
    // Empty for a destination inside the company, otherwise the company set for the deposit.
    EXPECT_EQ(w.estado.mBaseDestino, QString::fromLatin1(c.empresa));
  }
  // A transfer inside the company reloaded and posted again gives both passes again.
  ejecuta(QStringLiteral("DELETE ZX_ALMACEN"));
  // The grid of v still holds the two lines of the last case, so only the destination changes
  // before posting.
  v.PonCampo(QStringLiteral("IdDepositoDestino"), QStringLiteral("2"));
  graba(0, true);
  const QList<QStringList> antes = guardadas(QStringLiteral("TR"), QStringLiteral("00000007"));
  // Two lines in two passes give four rows.
  ASSERT_EQ(antes.size(), 4);
  VentanaCopia w;
  recarga(w, QStringLiteral("00000007"));
  // Here the grids stay swapped. PonCampos brings over the loaded header, number 7 included, so
  // the new number has to be set after it.
  std::swap(v.grilla, w.grilla);
  v.PonCampos(w.Campos());
  v.PonCampo(QStringLiteral("NUMERO"), QStringLiteral("00000008"));
  graba(0, true);
  EXPECT_EQ(guardadas(QStringLiteral("TR"), QStringLiteral("00000008")), antes);
}

TEST_F(CargaComprobanteTest, OnlyTheFirstVouchersRowsInForceAreTaken) {
  cabecera(QStringLiteral("VS"), QStringLiteral("00000007"));
  lineaCompleta(QStringLiteral("101"), QStringLiteral("3"), QStringLiteral("||"),
                QStringLiteral("||"));
  lineaCompleta(QStringLiteral("108"), QStringLiteral("4"), QStringLiteral("||"),
                QStringLiteral("||"));
  graba(0, false);
  // The same lines under a second number, so that one type has two vouchers in the table.
  v.PonCampo(QStringLiteral("NUMERO"), QStringLiteral("00000009"));
  graba(0, false);
  ejecuta(
      QStringLiteral("UPDATE ZX_ALMACEN SET Anulado = 1 WHERE IdArticulo LIKE '%108' AND "
                     "IdComprobante = '000100000007X'"));
  // The rows of two vouchers, an annulled one first.
  VentanaCopia w;
  w.lista = v.lista, w.elegido = v.elegido;
  // Opened by hand instead of through AbreComprobante, so AsignarDatos itself must pick the rows.
  // They come as 108 annulled and 101 of number 7, then both lines of number 9. Only the 101 of
  // number 7 may be loaded, although the first row read is an annulled one.
  gDB().AbrirRecordset(QStringLiteral("SELECT * FROM ZX_ALMACEN WHERE TC = 'VS' ORDER BY "
                                      "IdComprobante, Anulado DESC, Secuencia"),
                       w.estado.mLrcs);
  w.estado.mDespacho = QStringLiteral("VIEJO");  // left by an earlier entry
  // The temporary object can go at once, as what it loads is kept in w.
  CargaComprobante(w).AsignarDatos();
  EXPECT_TRUE(w.estado.mDespacho.isEmpty());
  EXPECT_EQ(w.Grilla().Rows(), 2);
  EXPECT_EQ(w.Grilla().TextMatrix(1, 0), QStringLiteral("101"));
  EXPECT_EQ(w.Campo(QStringLiteral("NUMERO")), QStringLiteral("00000007"));
  // The supplier the rows share comes back.
  EXPECT_EQ(w.Campo(QStringLiteral("CuentaProveedor")), QStringLiteral("2.1.01.001"));

  // A reopened recordset holds no row: nothing of any voucher is loaded from it.
  VentanaCopia x;
  x.lista = v.lista, x.elegido = v.elegido;
  // A mark that has to survive: an empty recordset must leave the header as it was.
  x.PonCampo(QStringLiteral("NUMERO"), QStringLiteral("00000123"));
  CargaComprobante carga(x);
  carga.AbrirRecordset(QStringLiteral("ZX_Almacen"));
  ASSERT_TRUE(x.estado.mLrcs);
  EXPECT_TRUE(x.estado.mLrcs->EOF());
  carga.AsignarDatos();
  EXPECT_EQ(x.Campo(QStringLiteral("NUMERO")), QStringLiteral("00000123"));
  // Still the heading and the blank line of a new window.
  EXPECT_EQ(x.Grilla().Rows(), 2);
  EXPECT_TRUE(x.Grilla().TextMatrix(1, 0).isEmpty());
}

TEST_F(CargaComprobanteTest, TheDispatchOfEveryLineComesBackAsTheVouchersDispatch) {
  ejecuta(
      QStringLiteral("INSERT INTO STK_DESPACHOS (NroLote, ControladoPor, IdOrigen, "
                     "Descripcion) VALUES ('D-1', 'ADUANA SUR', '   4', 'Despacho 1')"));
  cabecera(QStringLiteral("VS"), QStringLiteral("00000007"));
  // Both lines carry the same lot, which is also the dispatch stored above. That agreement lets
  // the header take its dispatch, origin and customs office.
  for (const char* articulo : {"103", "105"})
    lineaArticulo(QString::fromLatin1(articulo), QStringLiteral("2"), QStringLiteral("|D-1|"),
                  QStringLiteral("|2|"), {{23, QStringLiteral("-1")}});
  graba(0, false);
  VentanaCopia w;
  recarga(w, QStringLiteral("00000007"));
  EXPECT_EQ(w.estado.mDespacho, QStringLiteral("D-1"));
  EXPECT_EQ(w.estado.mOrigen, QStringLiteral("4"));
  EXPECT_EQ(w.estado.mAduana, QStringLiteral("ADUANA SUR"));
  // The origin also reaches the lines themselves, here the second, without its padding.
  EXPECT_EQ(w.Grilla().TextMatrix(2, 39), QStringLiteral("4"));
}

// Quantity, stock units, packages, volume and weight: what is still open of the part.
TEST_F(CargaComprobanteTest, AReturnShowsTheConsumptionPartsOpenQuantityUnderItsOwnType) {
  // The part is stored with negative quantities, as an issue, and the cells are expected positive.
  ejecuta(
      QStringLiteral("INSERT INTO ZX_ALMACEN (TC, IdComprobante, IdComplemento, Secuencia, "
                     "Fecha, IdDeposito, IdArticulo, Cantidad, CantidadUD, PrecioVenta, CANT_BL, "
                     "CANT_M3, CANT_KG) VALUES ('PE', '000100000007X', 0, 1, "
                     "'2026-03-15 00:00:00.000', '   1', '                      101', -10, -20, "
                     "3, -3, -5, -12.5)"));
  cabecera(QStringLiteral("DVPE"), QStringLiteral("00000007"));
  // With 5 of 10 returned, half is open: stock units go from 20 to 10, volume from 5 to 2,5 and
  // weight from 12,5 to 6,25. Packages are whole, so 1,5 becomes 2. Column 18 stays at 10 x 3 =
  // 30.
  const struct {
    const char* que;
    const char* devuelto;  // a return in force of the part's row; empty: none
    QStringList celdas;    // columns 8, 26, 18, 77, 66, 65, 67
  } casos[] = {
      {"nothing returned", "", {"10", "10", "30", "20", "3", "5", "12,5"}},
      {"half returned", "5", {"5", "5", "30", "10", "2", "2,5", "6,25"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.que);
    // An empty text adds no return. Otherwise the inserted row takes the part's id as its
    // Id_Origen, which is how the load knows what it was taken from.
    if (*c.devuelto)
      ejecuta(QStringLiteral(
                  "INSERT INTO ZX_ALMACEN (TC, IdComprobante, IdComplemento, Secuencia, Fecha, "
                  "IdDeposito, IdArticulo, Cantidad, Id_Origen) SELECT 'DVPE', '000100000001X', "
                  "0, 1, Fecha, IdDeposito, IdArticulo, %1, id FROM ZX_ALMACEN WHERE TC = 'PE'")
                  .arg(QLatin1String(c.devuelto)));
    VentanaCopia w;
    w.lista = v.lista, w.elegido = v.elegido;
    w.estado.mTablaActiva = QStringLiteral("ZX_Almacen");
    CargaComprobante carga(w);
    // The type asked for is DVPE although the stored rows are PE, and the window must keep DVPE
    // afterwards.
    carga.AbreComprobante(w.FNTC(), QStringLiteral("000100000007X"));
    carga.AsignarDatos();
    EXPECT_EQ(w.FNTC(), QStringLiteral("DVPE"));
    QStringList celdas;
    for (int col : {8, 26, 18, 77, 66, 65, 67}) celdas << w.Grilla().TextMatrix(1, col);
    EXPECT_EQ(celdas, c.celdas);
  }
}

TEST_F(CargaComprobanteTest, TheOriginComesBackOnlyWhenItNamesAVoucher) {
  // The origin's identifier is split by position: 000200000003A gives 0002, 00000003 and A. The
  // word NULL stored as text, or an empty identifier, must leave all four fields empty.
  const struct {
    const char* tc;
    const char* cpte;
    const char* tipo;
    const char* sucursal;
    const char* numero;
    const char* letra;
  } casos[] = {{"OC", "000200000003A", "OC", "0002", "00000003", "A"},
               {"NULL", "000200000003A", "", "", "", ""},
               {"OC", "", "", "", "", ""}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.tc);
    ejecuta(QStringLiteral("DELETE ZX_ALMACEN"));
    // The identifier ends in a blank where the letter would be, and the voucher is then opened by
    // its twelve digits alone.
    ejecuta(QStringLiteral("INSERT INTO ZX_ALMACEN (TC, IdComprobante, IdComplemento, Secuencia, "
                           "Fecha, IdDeposito, IdArticulo, Cantidad, Tc_Origen, "
                           "IdComprobante_Origen) VALUES ('VS', '000100000007 ', 0, 1, "
                           "'2026-03-15 00:00:00.000', '   1', '                      101', -2, "
                           "'%1', '%2')")
                .arg(QLatin1String(c.tc), QLatin1String(c.cpte)));
    cabecera(QStringLiteral("VS"), QStringLiteral("00000007"));
    VentanaCopia w;
    w.lista = v.lista, w.elegido = v.elegido;
    // Set beforehand so that an empty letter at the end proves the load cleared it.
    w.PonCampo(QStringLiteral("LETRA"), QStringLiteral("Z"));
    CargaComprobante carga(w);
    w.estado.mTablaActiva = QStringLiteral("ZX_Almacen");
    carga.AbreComprobante(QStringLiteral("VS"), QStringLiteral("000100000007"));
    carga.AsignarDatos();
    EXPECT_EQ(w.Campo(QStringLiteral("TC_Origen")), QLatin1String(c.tipo));
    EXPECT_EQ(w.Campo(QStringLiteral("SUCURSAL_O")), QLatin1String(c.sucursal));
    EXPECT_EQ(w.Campo(QStringLiteral("NUMERO_O")), QLatin1String(c.numero));
    EXPECT_EQ(w.Campo(QStringLiteral("LETRA_O")), QLatin1String(c.letra));
    EXPECT_TRUE(w.Campo(QStringLiteral("LETRA")).isEmpty());  // a number without its letter
    EXPECT_EQ(w.Grilla().TextMatrix(1, 8), QStringLiteral("2"));
  }
}

}  // namespace
