/*
 * Prepares a demo database for the print tests and gives them the means to run a print and check
 * its rows. SetUp loads the fixture and the settings, imprime runs the generator for one voucher,
 * and filas reads back what it left in AUX_MV_CPTE. comparaFilas then sets those rows against the
 * expected ones, column by column. Reading and comparing share kColumnasFila, so a column missing
 * from that list is never checked.
 */
#include "printing/tests/BaseImpresion.h"

#include "data/Dll_Utiles.h"
#include "session/ModSesion.h"

// The names serve both as column names in the recordset and as keys of a Fila. Keys are matched
// with their exact case, so an expected row must write COLUMNA17 and CANTIDAD_ORIGEN in capitals
// and Columna1 to Columna16 as here.
const QStringList kColumnasFila = [] {
  QStringList c{"Tipo", "Seccion", "Encabezado", "PieDePagina", "FormaDePago", "IMPORTEENLETRAS"};
  for (int i = 1; i <= 16; ++i) c << QStringLiteral("Columna%1").arg(i);
  c << "COLUMNA17"
    << "CANTIDAD_ORIGEN";
  return c;
}();

namespace {

// Identifiers hold four characters of branch, eight digits and a letter. Voucher 45A has the
// fullest data: three lines, lots with and without bars, and two "EN" and two "PP" texts, so a
// test can tell that the first one was taken. 46A has an empty UNegocio and 47A a null one, while
// 45A's "   2" matches the key FormaDePago_UN_2. RM names an NP voucher as its origin, of which
// only the lines exist. Apostrophes appear in many texts to show that they arrive whole. The raw
// string keeps the backslashes of the rich text as written.
const char* kFixture = R"SQL(
INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, FECHA, CUENTA, Nombre, IMPORTE, Moneda, UNegocio, CodCpteAfip, documentotipo, DOCUMENTONUMERO, TCORIGEN, COMPROBANTEORIGEN) VALUES
  ('IR', '   100000045A', 0, '2025-03-10 00:00:00.000', '2.1.01.001', 'Bulonera del Plata', 1234.5, '   1', '   2', NULL, '80', '30-71234567-9', NULL, NULL),
  ('IR', '   100000046A', 0, '2025-03-11 00:00:00.000', '2.1.01.001', 'Bulonera del Plata', 10, '   1', '', NULL, NULL, NULL, NULL, NULL),
  ('IR', '   100000047A', 0, '2025-03-12 00:00:00.000', '2.1.01.001', 'Bulonera del Plata', 20, '', NULL, NULL, NULL, NULL, NULL, NULL),
  ('OT', '   100000020A', 0, '2025-04-01 00:00:00.000', '1.1.03.001', 'Taller Norte', 300, '   1', NULL, NULL, NULL, NULL, NULL, NULL),
  ('RM', '   100000080A', 0, '2025-05-02 00:00:00.000', '1.1.03.002', 'Kiosco', 50, '   1', NULL, NULL, NULL, NULL, 'NP', '   100000002X'),
  ('AJP', '   100000060X', 0, '2025-06-03 00:00:00.000', '', 'Ajuste', 0, '   1', NULL, NULL, NULL, NULL, NULL, NULL);

INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, Secuencia, IDARTICULO, DESCRIPCION, IdUnidad, CANTIDAD, IMPORTE, IMPORTE_S_IVA, TOTAL, AlicIVA, Nro_Lote, Nro_Serie, PorcDto, impuestos, ControladoPor, CantidadUD, IdUnidadBase, Equiv_UDBase, CANTIDAD_ORIGEN, CondicionIva, Ud_Pr, Importe_Ud, EntregadoMOstrador, CANTIDADAFACTURAR) VALUES
  ('IR', '   100000045A', 0, 1, '                      101', 'Tornillo autoperforante 8 x 1"', '   1', 10, 2.5, 2.5, 25, 21, '|L1|L2|', '|6|4|', 0, 0, '', 10, '   1', 1, 10, '1', NULL, 0, 0, 0),
  ('IR', '   100000045A', 0, 2, '                      108', 'Tuerca hexagonal 8 mm', '   1', 4, 0.8, 0.8, 3.2, 10.5, 'L9', '', 5, 0, '2,5', 4, '   1', 1, 0, '1', NULL, 0, 0, 0),
  ('IR', '   100000045A', 0, 3, '                      110', 'Arandela de O''Neill', '   2', 3, 1, 1, 3, 21, '|L7|', '|3|', 0, 0, '', 3, '   1', 1, 3, '1', NULL, 0, 0, 0),
  ('RM', '   100000080A', 0, 1, '                      101', 'Tornillo autoperforante 8 x 1"', '   1', 1, 2.5, 2.5, 2.5, 21, '', '', 0, 0, '', 1, '   1', 1, 0, '1', NULL, 0, 0, 0),
  ('NP', '   100000002X', 0, 1, '                      105', 'Yogur de O''Higgins', '   1', 12.5, 2, 2, 25, 21, '|A|B|', ' S1 ', 0, 0, '', 12.5, '   1', 1, 0, '1', NULL, 0, 0, 12.5),
  ('NP', '   100000002X', 0, 2, '                      108', 'Tuerca hexagonal 8 mm', '   1', 2, 1, 1, 2, 21, '', '', 0, 0, '', 2, '   1', 1, 0, '1', NULL, 0, 0, 0),
  ('AJP', '   100000060X', 0, 1, '                      101', 'Tornillo autoperforante 8 x 1"', '   1', -2, 0, 0, 0, 0, '', '', 0, 0, '', -2, '   1', 1, 0, '', NULL, 0, 0, 0);

INSERT INTO V_MV_CPTE_OBSERV (TC, IDCOMPROBANTE, IDCOMPLEMENTO, TIPO_OBS, OBSERVACION, Importe, Importe_S_IVA, NroViaje, fechavj) VALUES
  ('IR', '   100000045A', 0, 'EN', 'Recepción de O''Brien', 0, 0, NULL, NULL),
  ('IR', '   100000045A', 0, 'EN', 'Segundo encabezado', 0, 0, NULL, NULL),
  ('IR', '   100000045A', 0, 'OC', '  Flete de L''Avenir  ', 121, 100, 'V-7', '2025-03-09 00:00:00.000'),
  ('IR', '   100000045A', 0, 'OC', 'Descarga', 0, 0, NULL, NULL),
  ('IR', '   100000045A', 0, 'PP', 'Firma: D''Angelo', 0, 0, NULL, NULL),
  ('IR', '   100000045A', 0, 'PP', 'Otro pie', 0, 0, NULL, NULL);

INSERT INTO V_MV_CPTETAREAS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDTAREA, Horas, Descripcion, descripcionadicional, ValorHora, valorHora_S_Iva, Total) VALUES
  ('OT', '   100000020A', 0, '  T1', 90, ' Cambio de aceite ', 'texto simple', 100, 82.64, 150),
  ('OT', '   100000020A', 0, '  T2', 30, 'Revision', '{\RTF1\ansi Revisi\f3n de frenos}', 200, 165.29, 100);

INSERT INTO V_MV_DIARIOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDTAREA, Descripcion, Observaciones, Minutos) VALUES
  ('OT', '   100000020A', 0, '  T9', ' Revision ', 'abc', 90),
  ('OT', '   100000020A', 0, '  T9', 'Ajuste', 'de O''Brien', 45),
  ('OT', '   100000020A', 0, '  T9', 'Limpieza', '   ', 15);

INSERT INTO STK_DESPACHOS (NroLote, ControladoPor, Descripcion) VALUES
  ('L9', 'A2', 'C2'), ('L7', 'A1', 'C1');

INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, CodigoArtProveedor) VALUES
  ('                      101', 'Tornillo autoperforante 8 x 1"', 'PRV-101');

INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR, VALORAUX) VALUES
  ('DATOS', 'FormaDePago_UN_2', 'SI', 'Cuenta corriente 30 días');
)SQL";

}  // namespace

void BaseImpresion::SetUp() {
  // The base class goes first, then the database is opened, since the fixture's INSERTs and the
  // settings below need it open.
  BaseDatosPrueba::SetUp();
  abreBaseDemo(QStringLiteral("impresion.db"), false);
  // The fixture holds accented letters, so it has to be read as UTF-8 for texts such as
  // "Recepción" to compare equal later.
  ejecuta(QString::fromUtf8(kFixture));
  fijaCfg(QStringLiteral("CantidadDecimales"), QStringLiteral("2"));
  fijaCfg(QStringLiteral("RutaImagenes"), dir_.filePath(QStringLiteral("imagenes")) + '/');
  // This is a global, so a value left by an earlier test in the same process would otherwise carry
  // over into this one.
  gMaderera = false;
}

// Cuts a full identifier into the parts the generator takes: "   100000045A" gives "   1",
// "00000045" and "A". An identifier without its four-character branch would be cut in the wrong
// places. tc is a copy, so a change to it during the run does not reach the test.
impresion::ResultadoImpresion BaseImpresion::imprime(QString tc, const QString& id,
                                                     const impresion::EstacionImpresion& estacion,
                                                     const QString& idTarea, bool conserva) {
  return impresion::GeneraAuxiliarComprobantes(tc, id.left(4), id.mid(4, 8), id.mid(12, 1),
                                               QStringLiteral("0"), 3, {}, {}, {}, {}, {}, {},
                                               idTarea, conserva, estacion);
}

// Gives one station's rows for the voucher in ID order; an empty usuario stands for the fixture's
// own station. Null columns are left out of the Fila, which lets comparaFilas tell a null from an
// empty text.
QList<BaseImpresion::Fila> BaseImpresion::filas(const QString& tc, const QString& id,
                                                const QString& usuario) {
  ado::Recordset rs;
  // The values are written into the SQL text here, so an apostrophe in the user key has to be
  // doubled or it would end the literal early.
  const QString sql =
      QStringLiteral(
          "SELECT * FROM AUX_MV_CPTE WHERE TC = '%1' AND "
          "IDCOMPROBANTE = '%2' AND USUARIO = '%3' ORDER BY ID")
          .arg(tc, id, QString(usuario.isEmpty() ? estacion_.clave : usuario).replace("'", "''"));
  // An EXPECT is used because ASSERT can't leave a function that returns a value. After a failed
  // open the loop's state test stops the reading, and the result is an empty list.
  EXPECT_TRUE(rs.Open(sql, gDB().gCnn));
  QList<Fila> r;
  for (; rs.State() == ado::adStateOpen && !rs.EOF(); rs.MoveNext()) {
    Fila f;
    for (const QString& c : kColumnasFila)
      if (!rs(c).Value().isNull()) f[c] = gUtiles().ObtieneValorCampo(rs(c));
    r << f;
  }
  return r;
}

void BaseImpresion::comparaFilas(const QList<Fila>& reales, const QList<Fila>& esperadas) {
  // Different counts end the comparison here, as the loop uses one index for both lists. The
  // ASSERT leaves only this function; the calling test goes on.
  ASSERT_EQ(reales.size(), esperadas.size());
  for (qsizetype i = 0; i < reales.size(); ++i) {
    for (const QString& c : kColumnasFila) {
      const bool numero = c == QLatin1String("COLUMNA17") || c == QLatin1String("CANTIDAD_ORIGEN");
      // An expected row need only list the columns that matter: one left out must be null, or 0
      // for the two numeric columns. A column that holds an empty text where none was expected
      // therefore fails, since "" differs from "<null>".
      const QString porOmision = numero ? QStringLiteral("0") : QStringLiteral("<null>");
      const QString esperado = esperadas[i].value(c, porOmision);
      const QString real =
          reales[i].value(c, numero ? QStringLiteral("0") : QStringLiteral("<null>"));
      // Rows are counted from 1 in the message, so "fila 1" is the first row in ID order.
      EXPECT_EQ(real, esperado) << "fila " << i + 1 << ", columna " << c.toStdString();
    }
  }
}

// A short way to check which rows were written and in what order. A null type and an empty one
// both come out as an empty text here.
QStringList BaseImpresion::tipos(const QString& tc, const QString& id) {
  QStringList t;
  for (const Fila& f : filas(tc, id)) t << f.value(QStringLiteral("Tipo"));
  return t;
}
