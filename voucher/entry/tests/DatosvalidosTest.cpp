/*
 * Checks the last validation before a voucher is accepted, on a grid filled by the test.
 * VerificaLineas goes through the lines and returns the text of a refusal, or an empty string when
 * they pass. Datosvalidos puts that check together with the header fields, which it sends to a
 * ValidacionCampos, and shows the refusal in a message box completed with the article's code and
 * description. Both work from one ContextoVerificacion, which points to the grid and to the fake
 * header validator of the fixture. The automatic lot setting is a global, so it carries over from
 * one case to the next.
 */
#include "voucher/entry/Datosvalidos.h"

#include "session/ModSesion.h"
#include "stock/ColumnasGrilla.h"
#include "voucher/entry/tests/BaseEntrada.h"

#include <QMap>

namespace col = stock::col;

namespace {

// Stands in for the window's field validation: it accepts everything except warehouse 99 and keeps
// the names asked, in order, so a test can see where the header check stopped.
class Cabecera : public ValidacionCampos {
 public:
  bool CampoValida(const QString& campo, const QString& texto, bool) override {
    pedidos << campo;
    return !(campo == QLatin1String("IdDeposito") && texto == QLatin1String("99"));
  }
  QStringList pedidos;
};

class DatosvalidosTest : public BaseEntrada {
 protected:
  void SetUp() override {
    BaseEntrada::SetUp();
    // 5 units of the lot article 103 without lot in warehouse 1
    ejecuta(QStringLiteral(
        "INSERT INTO ZX_ALMACEN (TC, IdComprobante, IdComplemento, Secuencia, IdDeposito, "
        "IdArticulo, NroLote, NroSerie, IdUnidad, Cantidad, CantidadUD, Anulado) VALUES ('AJP', "
        "'000100000050X', 0, 1, '   1', '                      103', '', '', '   4', 5, 5, 0)"));
    // The context keeps plain pointers to fixture members, which live as long as the test does.
    c_.grilla = &grilla_;
    c_.validacion = &cabecera_;
    c_.tipo = QStringLiteral("VS");
  }
  // One line: article, description, unit, warehouse and quantity, then the flag cells.
  void linea(const QString& articulo, const QString& cantidad, const QMap<int, QString>& extra) {
    // The last row is the empty one waiting for input. It is filled here and a new empty row is
    // added at the end, so repeated calls build consecutive lines.
    const long f = grilla_.Rows() - 1;
    grilla_.SetTextMatrix(f, col::Articulo, articulo);
    grilla_.SetTextMatrix(f, col::Descripcion, QStringLiteral("DESC ") + articulo);
    grilla_.SetTextMatrix(f, col::Unidad, QStringLiteral("1"));
    grilla_.SetTextMatrix(f, col::Deposito, QStringLiteral("1"));
    grilla_.SetTextMatrix(f, col::Cantidad, cantidad);
    // Written after the defaults so that a case can override them, as the one that blanks the unit
    // does.
    for (auto it = extra.begin(); it != extra.end(); ++it)
      grilla_.SetTextMatrix(f, it.key(), it.value());
    grilla_.SetRows(grilla_.Rows() + 1);
  }
  QString verifica() {
    const QString m = VerificaLineas(c_);
    // Shrinking to the header row first discards the lines; going straight to 2 would keep the
    // first line with its old cells for the next case.
    grilla_.SetRows(1);
    grilla_.SetRows(2);
    return m;
  }
  ContextoVerificacion c_;
  Cabecera cabecera_;
};

TEST_F(DatosvalidosTest, ReglasDeCadaLinea) {
  // The character 0xFF after the lot name makes the serial number cell count as quantities per
  // lot: with it "|6|" matches a line of 6 and "|4|" does not. With a plain "|L1|" the same cell
  // is still counted as serial numbers.
  const QString lote = QStringLiteral("|L1") + QChar(0xFF) + "|";
  struct Caso {
    const char* tipo;
    bool automaticos;
    const char* articulo;
    const char* cantidad;
    QMap<int, QString> celdas;
    const char* mensaje;
  };
  // An empty message means the line passes. Article 103 has 5 units without lot, so with automatic
  // lots a VS line of 5 passes and one of 6 is refused, while an IR line of 6 is not held to the
  // stock. Serials are counted: "|S1|S2|" fits 2 but not 3. In the range cases 1E22 is named
  // alone, but two lots of 900000000000000 are named as the whole cell, because it is their sum
  // that goes past the range.
  const Caso casos[] = {
      {"VS", false, "101", "3", {}, ""},
      {"VS", false, "999", "3", {}, "El articulo no existe en el maestro de articulos, Articulo:"},
      {"VS",
       false,
       "101",
       "3",
       {{col::Unidad, " "}},
       "Falta Informar la Unidad de Medida, Articulo:"},
      {"VS",
       false,
       "102",
       "1",
       {{col::PideSerie, "-1"}, {col::PideLote, "-1"}},
       "Falta Informar el Nº de Serie, Articulo:"},
      {"IR", false, "102", "2", {{col::PideSerie, "-1"}, {col::NroSerie, "|S1|S2|"}}, ""},
      {"IR",
       false,
       "102",
       "3",
       {{col::PideSerie, "-1"}, {col::NroSerie, "|S1|S2|"}},
       "La cantidad de Nº de Serie no coincide con la cantidad, Articulo:"},
      // A plain lot beside the serials does not excuse the count ("S2|S3" split in two).
      {"IR",
       false,
       "102",
       "2",
       {{col::PideSerie, "-1"}, {col::NroLote, "|L1|"}, {col::NroSerie, "|S1|S2|S3|"}},
       "La cantidad de Nº de Serie no coincide con la cantidad, Articulo:"},
      {"IR",
       false,
       "102",
       "1",
       {{col::PideSerie, "-1"}, {col::NroLote, lote}, {col::NroSerie, "|1|"}},
       ""},
      {"VS", true, "103", "5", {{col::PideLote, "-1"}}, ""},
      {"VS",
       true,
       "103",
       "6",
       {{col::PideLote, "-1"}},
       "Falta Informar el Nº de Lote/Serie, Articulo:"},
      {"VS",
       true,
       "101",
       "900000",
       {{col::PideLote, "-1"}},
       "No posee Stock suficiente del Articulo:"},
      {"IR", true, "103", "6", {{col::PideLote, "-1"}}, ""},
      {"IR",
       false,
       "103",
       "6",
       {{col::PideLote, "-1"}},
       "Falta Informar el Nº de Lote/Serie, Articulo:"},
      {"IR", false, "103", "0", {{col::PideLote, "-1"}}, ""},
      {"IR",
       false,
       "103",
       "6",
       {{col::PideLote, "-1"}, {col::NroLote, lote}, {col::NroSerie, "|6|"}},
       ""},
      {"IR",
       false,
       "103",
       "6",
       {{col::PideLote, "-1"}, {col::NroLote, lote}, {col::NroSerie, "|4|"}},
       "La suma de las cantidades de los lotes no coincide con la cantidad, Articulo:"},
      {"IR",
       false,
       "105",
       "1",
       {{col::EsPerecedero, "-1"}},
       "Falta Informar el Nº de Lote, Articulo:"},
      {"VS", false, "105", "1", {{col::EsPerecedero, "-1"}}, ""},
      {"VS",
       false,
       "104",
       "1",
       {{col::PideTalle, "-1"}},
       "Falta Informar los Talles, Colores, Sexos, Articulo:"},
      // quantities past the range, however they reached the line, are named
      {"IR",
       false,
       "103",
       "6",
       {{col::PideLote, "-1"}, {col::NroLote, lote + "L2|"}, {col::NroSerie, "|1E22|3|"}},
       "La cantidad 1E22 está fuera de rango, Articulo:"},
      {"IR",
       false,
       "103",
       "6",
       {{col::PideLote, "-1"},
        {col::NroLote, lote + "L2|"},
        {col::NroSerie, "|900000000000000|900000000000000|"}},
       "La cantidad |900000000000000|900000000000000| está fuera de rango, Articulo:"},
      {"IR",
       false,
       "102",
       "2",
       {{col::PideSerie, "-1"}, {col::NroSerie, "|S1*99999999999999999|S2|"}},
       "La cantidad 99999999999999999 está fuera de rango, Articulo:"},
      {"VS",
       false,
       "101",
       "8888888888888888844444",
       {},
       "La cantidad 8888888888888888844444 está fuera de rango, Articulo:"},
  };
  for (const Caso& c : casos) {
    c_.tipo = QString::fromLatin1(c.tipo);
    // Set for each row, since the value of the previous one would otherwise still apply.
    gAsignaLoteAutomaticoIng = c.automaticos;
    linea(QString::fromLatin1(c.articulo), QString::fromLatin1(c.cantidad), c.celdas);
    // The messages hold accented letters and º, so they are read as UTF-8, unlike the plain codes
    // above.
    EXPECT_EQ(verifica(), QString::fromUtf8(c.mensaje))
        << c.tipo << " " << c.articulo << " " << c.cantidad;
  }
  // a voucher-wide lot lets lot lines without lot pass
  c_.DespachoComprobante = QStringLiteral("D-1");
  // Type VS and automatic lots off remain from the last row of the table; a row added at its end
  // can change what this checks. The 60 units are far above the 5 in stock.
  linea(QStringLiteral("103"), QStringLiteral("60"), {{col::PideLote, "-1"}});
  EXPECT_EQ(verifica(), QString());
}

// The first line is valid, so the box must name the second. A refused header does not hide the
// line's message: both come out of the same call.
TEST_F(DatosvalidosTest, RechazaNombrandoLaLineaYTrasLaCabecera) {
  c_.cabecera = {{"SUCURSAL", "1"}, {"IdDeposito", "99"}, {"IdDepositoDestino", "2"}};
  linea(QStringLiteral("101"), QStringLiteral("1"), {});
  linea(QStringLiteral("103"), QStringLiteral("9"), {{col::PideLote, "-1"}});
  cajas_->expectMsgBox(1,
                       QStringLiteral("Falta Informar el Nº de Lote/Serie, Articulo:103 DESC 103"));
  EXPECT_FALSE(Datosvalidos(c_));
  cajas_->verify();
  // The check stops at the first refused field, so IdDepositoDestino is not asked.
  EXPECT_EQ(cabecera_.pedidos, (QStringList{"SUCURSAL", "IdDeposito"}));
  c_.cabecera.clear();
  // Both causes have to go before the call can succeed: the header with warehouse 99 is cleared
  // and the quantity drops from 9 to the 5 units available.
  grilla_.SetTextMatrix(2, col::Cantidad, QStringLiteral("5"));
  EXPECT_TRUE(Datosvalidos(c_));
}

}  // namespace
