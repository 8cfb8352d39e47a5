// A return loaded from a saved consumption part names the part's rows by their identity and
// offers only what the returns in force have not yet taken back.

#include "platform/grid/FlexGrid.h"
#include "voucher/window/CargaComprobante.h"
#include "voucher/window/tests/CopiaCargaBase.h"

namespace {

using vwin::CargaComprobante;
using vwin::testing::VentanaCopia;

const QString kParte = QStringLiteral("000100000007X");

class CargaIdentidadTest : public vwin::testing::CopiaCargaBase {
 protected:
  // The part PE 0001-00000007 X: 10 of 101 and 4 of 108, saved as the window saves it.
  void SetUp() override {
    CopiaCargaBase::SetUp();
    cabecera(QStringLiteral("PE"), QStringLiteral("00000007"));
    lineaArticulo(QStringLiteral("101"), QStringLiteral("10"));
    lineaArticulo(QStringLiteral("108"), QStringLiteral("4"));
    graba(0, false);
    for (const QStringList& f :
         filas(gDB(), QStringLiteral("SELECT id FROM ZX_ALMACEN WHERE TC = 'PE' ORDER BY "
                                     "Secuencia")))
      ids << f.value(0);
  }
  // The part typed under the return's type, as the operator opens it, into window w.
  void cargaDevolucion(VentanaCopia& w, const QString& tabla = QStringLiteral("ZX_Almacen")) {
    w.lista = v.lista;
    w.estado.mTablaActiva = tabla;
    w.EligeTipo(QStringLiteral("DVPE"));
    CargaComprobante c(w);
    c.AbreComprobante(w.FNTC(), kParte);
    c.AsignarDatos();
  }
  // Column of every loaded line.
  static QStringList columna(VentanaCopia& w, int c) {
    QStringList r;
    for (long f = 1; f < w.Grilla().Rows(); ++f) r << w.Grilla().TextMatrix(f, c);
    return r;
  }
  QStringList ids;
};

TEST_F(CargaIdentidadTest, TheReturnNamesThePartsRowsAndOffersTheirWholeQuantity) {
  ASSERT_EQ(ids.size(), 2);
  EXPECT_FALSE(ids[0].isEmpty());
  EXPECT_NE(ids[0], ids[1]);
  VentanaCopia w;
  cargaDevolucion(w);
  EXPECT_EQ(w.FNTC(), QStringLiteral("DVPE"));
  EXPECT_EQ(columna(w, 38), ids);
  EXPECT_EQ(columna(w, 8), (QStringList{"10", "4"}));
  EXPECT_EQ(columna(w, 26), (QStringList{"10", "4"}));
}

// Saved, the return points at the part's rows, so the part offers only the rest; the same
// quantity cannot be returned twice. Annulled, it gives the quantity back.
TEST_F(CargaIdentidadTest, ASavedReturnLeavesOnlyWhatIsStillOpen) {
  ASSERT_EQ(ids.size(), 2);
  v.Grilla().SetRows(1);
  cargaDevolucion(v);
  ASSERT_EQ(v.Grilla().Rows(), 3);
  // the operator gives back 3 of 101 and all of 108
  v.Grilla().SetTextMatrix(1, 8, QStringLiteral("3"));
  v.Grilla().SetTextMatrix(1, 77, QStringLiteral("3"));
  cabecera(QStringLiteral("DVPE"), QStringLiteral("00000001"));
  graba(0, false);
  EXPECT_EQ(filas(gDB(), QStringLiteral("SELECT Id_Origen, Cantidad FROM ZX_ALMACEN WHERE TC = "
                                        "'DVPE' ORDER BY Secuencia")),
            (QList<QStringList>{{ids[0], "3"}, {ids[1], "4"}}));

  VentanaCopia otra;
  cargaDevolucion(otra);
  EXPECT_EQ(columna(otra, 38), ids);
  EXPECT_EQ(columna(otra, 8), (QStringList{"7", "0"}));
  EXPECT_EQ(columna(otra, 26), (QStringList{"7", "0"}));
  // saved as loaded, the second return gives back what was open, in the stock unit too
  EXPECT_EQ(columna(otra, 77), (QStringList{"7", "0"}));

  ejecuta(QStringLiteral("UPDATE ZX_ALMACEN SET Anulado = 1 WHERE TC = 'DVPE'"));
  VentanaCopia anulada;
  cargaDevolucion(anulada);
  EXPECT_EQ(columna(anulada, 8), (QStringList{"10", "4"}));
}

// A database made before the stock rows had their identity: the return still loads, with no
// origin row named and the part's whole quantity offered.
TEST_F(CargaIdentidadTest, StockRowsWithoutIdentityLoadAsBefore) {
  // the stock table as it was: every column but the identity
  ado::Recordset rs;
  ASSERT_TRUE(rs.Open(QStringLiteral("SELECT * FROM ZX_ALMACEN WHERE 1 = 0"), gDB().gCnn));
  QStringList columnas;
  for (int i = 0; i < rs.Fields().Count(); ++i)
    if (rs.Fields(i).Name().compare(QLatin1String("id"), Qt::CaseInsensitive) != 0)
      columnas << rs.Fields(i).Name();
  ASSERT_EQ(columnas.size(), rs.Fields().Count() - 1);
  ejecuta(QStringLiteral("CREATE VIEW ZX_SIN_ID AS SELECT ") + columnas.join(QLatin1Char(',')) +
          QStringLiteral(" FROM ZX_ALMACEN"));
  VentanaCopia w;
  cargaDevolucion(w, QStringLiteral("ZX_SIN_ID"));
  EXPECT_FALSE(w.estado.mHayError);
  EXPECT_EQ(columna(w, 38), (QStringList{"", ""}));
  EXPECT_EQ(columna(w, 8), (QStringList{"10", "4"}));
}

}  // namespace
