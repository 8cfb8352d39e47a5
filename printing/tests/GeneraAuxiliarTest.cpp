// The run as a whole: which vouchers it selects, what it clears, workstations kept apart,
// and failures told to the caller.

#include "printing/tests/BaseImpresion.h"

#include "data/Dll_Entorno.h"
#include "data/ModSentenciasSQL.h"
#include "platform/dialogs/MsgBox.h"
#include "ui/common/ImporteEnLetras.h"

#include <QFile>

namespace {

using impresion::EstacionImpresion;
using impresion::GeneraAuxiliarComprobantes;

// Adds to the shared fixture a way to read back which vouchers a run took, in the order in which
// it wrote them.
class Corrida : public BaseImpresion {
 protected:
  // The vouchers (identifiers) a run wrote header rows for.
  QStringList impresos() {
    QStringList r;
    ado::Recordset rs;
    // A voucher's opening row and its closing row both have an empty Tipo. The test on PieDePagina
    // leaves only the opening one, so each voucher counts once. The user is written out, so the
    // rows of another workstation are not seen.
    rs.Open(QStringLiteral("SELECT IDCOMPROBANTE FROM AUX_MV_CPTE WHERE USUARIO = 'PC1|juan' "
                           "AND Tipo = '' AND PieDePagina IS NULL ORDER BY ID"),
            gDB().gCnn);
    for (; !rs.EOF(); rs.MoveNext()) r << rs(0).Value().toString();
    return r;
  }
};

TEST_F(Corrida, SelectsVouchersByStoredIdentifierListsAndRangesAsPairs) {
  // A second voucher under an identifier that is already there, told apart only by its complement
  // 2.
  ejecuta(QStringLiteral(
      "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, FECHA, IMPORTE) VALUES "
      "('IR', '   100000046A', 2, '2025-03-11 00:00:00.000', 5)"));
  const QString id45 = QStringLiteral("   100000045A"), id46 = QStringLiteral("   100000046A"),
                id47 = QStringLiteral("   100000047A");
  // Limits are compared as pairs of identifier and complement: from (46A, 2) to (47A, 0) leaves
  // out 46A with complement 0. A list of identifiers has no complement, so it brings both 46A, and
  // it overrides the ids and the range given with it. The voucher inserted last is expected last.
  // A list that does not have the right form selects nothing instead of everything.
  const struct {
    const char* nombre;
    QString desde, cDesde, hasta, cHasta, ids, lista;
    QStringList esperados;
  } casos[] = {
      {"one voucher", id45, "0", "", "", "", "", {id45}},
      {"range by pairs", id45, "0", id46, "0", "", "", {id45, id46}},
      {"range from a complement", id46, "2", id47, "0", "", "", {id47, id46}},
      {"ids", "", "", "", "", "1, 3", "", {id45, id47}},
      {"voucher list wins",
       id45,
       "0",
       "",
       "",
       "2",
       "'   100000047A','   100000046A'",
       {id46, id47, id46}},
      {"injection in a list selects nothing", "", "", "", "", "", "'x') OR (1=1", {}},
      {"ids not numbers", "", "", "", "", "1) OR (1=1", "", {}},
  };
  for (const auto& c : casos) {
    // Declared inside the loop because the call may rewrite it; each case has to start from the
    // same small letters.
    QString tc = QStringLiteral("ir");
    // The 13 characters of an identifier go in as three pieces of 4, 8 and 1: "   1", "00000045"
    // and "A". An empty text gives three empty pieces, meaning no limit.
    GeneraAuxiliarComprobantes(tc, c.desde.left(4), c.desde.mid(4, 8), c.desde.mid(12, 1), c.cDesde,
                               3, c.hasta.left(4), c.hasta.mid(4, 8), c.hasta.mid(12, 1), c.cHasta,
                               c.ids, c.lista, {}, false, estacion_);
    EXPECT_EQ(impresos(), c.esperados) << c.nombre;
  }
}

TEST_F(Corrida, TheCallerGetsTheStoredTypeCode) {
  // Has to be a variable, not a literal, as the trimmed code comes back through the same argument.
  QString tc = QStringLiteral("  IR ");
  GeneraAuxiliarComprobantes(tc, "   1", "00000046", "A", "0", 3, {}, {}, {}, {}, {}, {}, {}, false,
                             estacion_);
  EXPECT_EQ(tc, "IR");
  EXPECT_EQ(impresos(), QStringList{"   100000046A"});
}

TEST_F(Corrida, KeepsOrClearsTheWorkstationsRows) {
  imprime(QStringLiteral("IR"), QStringLiteral("   100000046A"));
  // The last argument asks to keep what the workstation already has, so the rows of 46A are still
  // there beside those of 47A.
  imprime(QStringLiteral("IR"), QStringLiteral("   100000047A"), estacion_, {}, true);
  EXPECT_EQ(impresos(), (QStringList{"   100000046A", "   100000047A"}));
  // no voucher selected: the workstation's rows go all the same, and the shared field list is
  // left empty for the next statement
  gCamposSQL = {{QStringLiteral("TC"), QStringLiteral("'IR'")}};
  imprime(QStringLiteral("IR"), QStringLiteral("   199999999A"));
  EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM AUX_MV_CPTE")).toInt(), 0);
  EXPECT_TRUE(gCamposSQL.isEmpty());
}

TEST_F(Corrida, TwoWorkstationsKeepTheirOwnRowsAndImages) {
  // The name has an apostrophe, so each statement built with it must double it; a missed one would
  // show as a failure in r.fallas.
  const EstacionImpresion otra{QStringLiteral("PC2|O'Brien"), QStringLiteral("PC2|O'BRIEN")};
  imprime(QStringLiteral("IR"), QStringLiteral("   100000045A"), estacion_);
  const auto r = imprime(QStringLiteral("IR"), QStringLiteral("   100000045A"), otra);
  EXPECT_TRUE(r.correcto) << r.fallas.join('\n').toStdString();
  imprime(QStringLiteral("IR"), QStringLiteral("   100000046A"), estacion_);
  const auto mias = filas(QStringLiteral("IR"), QStringLiteral("   100000046A"));
  const auto suyas = filas(QStringLiteral("IR"), QStringLiteral("   100000045A"), otra.clave);
  // The third run cleared only the first workstation's rows: one row of 46A is left there, and the
  // fifteen of 45A stay on the other.
  EXPECT_EQ(mias.size(), 1);
  EXPECT_EQ(suyas.size(), 15);
  EXPECT_EQ(suyas[0].value("Encabezado"), "Recepción de O'Brien");
  // One image row per workstation for the same voucher.
  EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM AUX_MV_CPTEQR WHERE IDCOMPROBANTE = "
                                 "'   100000045A'"))
                .toInt(),
            2);
  // the same voucher again on one workstation replaces its image row only
  imprime(QStringLiteral("IR"), QStringLiteral("   100000045A"), otra);
  EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM AUX_MV_CPTEQR WHERE IDCOMPROBANTE = "
                                 "'   100000045A' AND USUARIO = 'PC2|O''BRIEN'"))
                .toInt(),
            1);
  // The two images of 45A and the one of 46A. The first workstation's image of 45A outlives its
  // printed rows, which were cleared when 46A was run.
  EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM AUX_MV_CPTEQR")).toInt(), 3);
}

TEST_F(Corrida, AFailureIsToldToTheCallerAndLogged) {
  // Removing the table makes one section fail in the middle of the run, whatever the voucher
  // holds.
  ejecuta(QStringLiteral("DROP TABLE V_MV_CPTETAREAS"));
  const auto r = imprime(QStringLiteral("IR"), QStringLiteral("   100000046A"));
  EXPECT_FALSE(r.correcto);
  ASSERT_FALSE(r.fallas.isEmpty());
  // The text of a failure opens with the name of the section that raised it.
  EXPECT_TRUE(r.fallas.first().startsWith("AgregaFilasTareas")) << r.fallas.first().toStdString();
  // the other sections still ran
  EXPECT_EQ(tipos(QStringLiteral("IR"), QStringLiteral("   100000046A")).size(), 1);
  QFile log(RegistroErroresUsuario());
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains("GeneraAuxiliarComprobantes"));
}

TEST_F(Corrida, ALineTheDatabaseRefusesIsShownAndOnlyItIsMissing) {
  // The trigger refuses the row of article 108 alone, and its message is what the database reports
  // for that insert.
  EjecutaEnArchivo(gDB().gDBName.isEmpty() ? QString() : gDB().gDBName,
                   "CREATE TRIGGER niega BEFORE INSERT ON AUX_MV_CPTE WHEN NEW.Columna1 = '108' "
                   "BEGIN SELECT RAISE(ABORT, 'fila rechazada'); END");
  // Must be announced before the run, because the box comes up while the rows are being written.
  cajas_->expectMsgBox(dialogs::vbOK, QStringLiteral("fila rechazada"));
  const auto r = imprime(QStringLiteral("IR"), QStringLiteral("   100000045A"));
  EXPECT_FALSE(r.correcto);
  QStringList articulos;
  for (const Fila& f : filas(QStringLiteral("IR"), QStringLiteral("   100000045A")))
    if (f.value("Tipo") == "IN") articulos << f.value("Columna1");
  EXPECT_EQ(articulos, (QStringList{"101", "110"}));
  // its dispatch row still follows where the line was
  EXPECT_EQ(tipos(QStringLiteral("IR"), QStringLiteral("   100000045A")).mid(4, 3),
            (QStringList{"IN", "XX", "IN"}));
}

TEST_F(Corrida, VoucherWideTexts) {
  // an empty currency prints in pesos; a unit without setting leaves the payment form empty
  imprime(QStringLiteral("IR"), QStringLiteral("   100000047A"));
  // This voucher has nothing but its opening row, so index 0 carries the texts under test.
  const auto f = filas(QStringLiteral("IR"), QStringLiteral("   100000047A"));
  ASSERT_EQ(f.size(), 1);
  EXPECT_TRUE(f[0].value("IMPORTEENLETRAS").startsWith(' '));
  EXPECT_TRUE(f[0].value("IMPORTEENLETRAS").contains("Pesos"))
      << f[0].value("IMPORTEENLETRAS").toStdString();
  EXPECT_FALSE(f[0].contains("FormaDePago"));
  // a foreign currency names itself; a long payment form is cut to 250
  ejecuta(
      QStringLiteral("INSERT INTO TA_MONEDAS (CODIGO, DESCRIPCION) VALUES ('   2', 'Dolares')"));
  // The currency is saved as '2' while its code in TA_MONEDAS is '   2'; the name must be found in
  // spite of the padding. The unit is padded here, and its setting's name ends in a bare 2.
  ejecuta(
      QStringLiteral("UPDATE V_MV_CPTE SET Moneda = '2', UNegocio = '   2' WHERE IDCOMPROBANTE = ' "
                     "  100000047A'"));
  ejecuta(
      QStringLiteral("UPDATE TA_CONFIGURACION SET VALORAUX = '%1' WHERE CLAVE = 'FormaDePago_UN_2'")
          .arg(QString(300, 'x')));
  imprime(QStringLiteral("IR"), QStringLiteral("   100000047A"));
  const auto g = filas(QStringLiteral("IR"), QStringLiteral("   100000047A"));
  EXPECT_TRUE(g[0].value("IMPORTEENLETRAS").contains("Dolares"));
  // 300 characters in the setting, 250 in the row.
  EXPECT_EQ(g[0].value("FormaDePago").size(), 250);
}

// The texts reach every row of the voucher's key, also the rows that a run kept from before or
// another voucher of the same run wrote under it.
TEST_F(Corrida, VoucherWideTextsReachEveryRowOfTheKey) {
  const QString id = QStringLiteral("   100000045A");
  imprime(QStringLiteral("IR"), id);
  // Both sources change between the runs, so an old row can show the new texts only if the second
  // run went back and updated it.
  ejecuta(
      QStringLiteral("UPDATE V_MV_CPTE_OBSERV SET OBSERVACION = 'Nuevo' WHERE OBSERVACION = "
                     "'Recepción de O''Brien'"));
  ejecuta(QStringLiteral(
      "UPDATE TA_CONFIGURACION SET VALORAUX = 'Contado' WHERE CLAVE = 'FormaDePago_UN_2'"));
  imprime(QStringLiteral("IR"), id, estacion_, {}, true);
  auto f = filas(QStringLiteral("IR"), id);
  // 15 rows kept from the first run and 14 new ones; the row XX is the one not repeated.
  ASSERT_EQ(f.size(), 29);  // the dispatch rows are not written twice
  for (const Fila& x : f) {
    EXPECT_EQ(x.value("Encabezado"), "Nuevo");
    EXPECT_EQ(x.value("FormaDePago"), "Contado");
  }
  // two vouchers of one run under one key (the run's type is the first one's): the last
  // voucher's amount in words is on every row
  ejecuta(
      QStringLiteral("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, FECHA, IMPORTE, "
                     "Moneda) VALUES ('VS', '   100000045A', 0, '2025-03-10 00:00:00.000', 7, "
                     "'   1')"));
  // The selection goes by ID because the two vouchers differ in type and share the identifier.
  const QString ids =
      valor(QStringLiteral("SELECT ID FROM V_MV_CPTE WHERE TC = 'IR' AND IDCOMPROBANTE = "
                           "'   100000045A'"))
          .toString() +
      ',' +
      valor(QStringLiteral("SELECT ID FROM V_MV_CPTE WHERE TC = 'VS' AND IDCOMPROBANTE = "
                           "'   100000045A'"))
          .toString();
  // Not the type of either voucher: the ids decide what is selected, and the rows are then found
  // under IR, the first one's type.
  QString tc = QStringLiteral("todo");
  const auto r = GeneraAuxiliarComprobantes(tc, {}, {}, {}, {}, 3, {}, {}, {}, {}, ids, {}, {},
                                            false, estacion_);
  EXPECT_EQ(r.comprobantes, 2);
  const QString siete =
      ' ' + ConvierteImporteEnLetras(QStringLiteral("7"), 0, QStringLiteral("Pesos"),
                                     QStringLiteral("Centavos"));
  f = filas(QStringLiteral("IR"), id);
  // Again 15 + 14: the second voucher writes the lines found under the shared key once more,
  // without the row XX.
  ASSERT_EQ(f.size(), 29);
  // The amount of the VS voucher, 7, replaces the other's on the rows written before it.
  for (const Fila& x : f) EXPECT_EQ(x.value("IMPORTEENLETRAS"), siete);
}

TEST_F(Corrida, HeadingBlockLengths) {
  // One concept gives the voucher exactly one heading, followed by a single row.
  ejecuta(
      QStringLiteral("INSERT INTO V_MV_CPTE_OBSERV (TC, IDCOMPROBANTE, TIPO_OBS, OBSERVACION) "
                     "VALUES ('IR', '   100000046A', 'OC', 'x')"));
  // n is the length of the block with the title in it: n / 2 spacers go before the title, by whole
  // division, and the remainder after it. For 4 that is 2 before and 1 after; for 5, 2 and 2. The
  // title is printed even for 0.
  const struct {
    qint16 n;
    QStringList tipos;
  } casos[] = {{0, {"M"}},
               {1, {"M"}},
               {2, {"3", "M"}},
               {4, {"3", "3", "M", "3"}},
               {5, {"3", "3", "M", "3", "3"}}};
  for (const auto& c : casos) {
    QString tc = QStringLiteral("IR");
    GeneraAuxiliarComprobantes(tc, "   1", "00000046", "A", "0", c.n, {}, {}, {}, {}, {}, {}, {},
                               false, estacion_);
    QStringList t = tipos(QStringLiteral("IR"), QStringLiteral("   100000046A"));
    // Drops the opening row and the concept at the end, which leaves the heading block alone.
    EXPECT_EQ(t.mid(1, t.size() - 2), c.tipos) << c.n;
  }
}

}  // namespace
