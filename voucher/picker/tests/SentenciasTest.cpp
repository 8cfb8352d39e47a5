// Every rule of choice of the picker's statement, run on the demo company.
#include "voucher/picker/tests/BaseSelector.h"

#include "voucher/picker/SentenciasConsulta.h"

namespace {

class Sentencias : public BaseSelector {};

// One call of the picker with its settings, and the rule and vouchers expected from it.
struct Caso {
  const char* clave;
  const char* filtro;
  const char* ajustes;  // "CLAVE=VALOR" separated by ";"
  int fila;
  int columna;           // the column that shows the voucher's number
  const char* listados;  // the numbers in the list's order, separated by blanks
};

// The cases follow the order of the rules, and fila is the number the picker must report as its
// choice. Neighbouring entries often differ in a single input, which shows what decides:
// RM/PENDIENTES for one account takes rule 2 with UsaRemitoContado=SI and rule 3 without it, and
// the list changes with it.
const Caso kCasos[] = {
    {"RM/PENDIENTES_COMPRAS", "CUENTA = '2.1.01.003'", "", 1, 2, "000100000071A"},
    {"RM/PENDIENTES", "CUENTA = '1.1.03.002'", "UsaRemitoContado=SI", 2, 2,
     "000100000012A 000100000010A"},
    {"RM/PENDIENTES", "CUENTA = '1.1.03.002'", "", 3, 2, "000100000010A"},
    {"RM/PENDIENTES", "", "UsaRemitoContado=si", 4, 2, "000100000013A 000100000012A 000100000010A"},
    {"rm/pendientes", "", "UsaRemitoContado=SI;EntregaParcialRemito=SI", 5, 2,
     "000100000013A 000100000010A"},
    {"T3", "CUENTA = 'nadie'", "", 6, 3, "000100000090A"},
    {"NCPE", "Cuenta = '9.9.99.999'", "", 7, 2, "000100000006A"},
    {"NCPE", "", "", 8, 2, "000100000005A 000100000006A"},
    {"FCC", "", "", 9, 2, "000100000070A"},
    {"OT/PENDIENTES", "CUENTA = '1.1.03.001'", "", 10, 2, "000100000020A"},
    {"OT", "Nombre LIKE 'Taller%'", "", 11, 2, "000100000020A"},
    {"OT", "", "", 12, 2, "000100000020A"},
    {"NP/PENDIENTES", "", "FacturaNPPreparadas= SI ", 13, 2, "000100000002X"},
    {"NP/PENDIENTES", "CUENTA = '1.1.03.002'", "", 14, 2, "000100000002X"},
    {"NP/PENDIENTES", "", "", 15, 2, "000100000002X"},
    {"PR/PENDIENTES", "Nombre LIKE 'Presupuesto%'", "", 16, 2, "000100000031A 000100000030A"},
    {"PR/PENDIENTES", "Nombre LIKE 'Presupuesto%'", "NPSinAprobar=NO", 17, 2, "000100000030A"},
    {"PR/PENDIENTES", "", "", 18, 2, "000100000031A 000100000030A"},
    {"PR/PENDIENTES", "", "NPSinAprobar=no", 19, 2, "000100000030A"},
    {"OC", "", "", 20, 3, "000100000004X 000100000002X 000100000001X"},
    {"FP/PENDIENTES", "", "", 21, 2, "000100000040A"},
    {"RM/TRANSPORTE", "", "", 22, 2, "000100000080A"},
    {"NP", "CUENTA = '1.1.03.002'", "FacturaNPPreparadas=SI", 23, 2, "000100000002X"},
    {"RM", "CUENTA = '1.1.03.001'", "", 24, 2, "000100000013A"},
    {"AJP", "Importe > 9", "", 25, 2, "000100000062A 000100000061A"},
    {"RM", "", "", 26, 2, "000100000011A 000100000010A 000100000013A"},
    {"NP", "", "FacturaNPPreparadas=SI", 27, 2, "000100000002X"},
    {"AJP", "", "", 28, 2, "000100000060A 000100000062A 000100000001X 000100000061A"},
};

TEST_F(Sentencias, EachRuleOfChoiceListsItsVouchers) {
  int filas = 0;
  for (const Caso& c : kCasos) {
    // Settings live in the database and outlast a case, so all five are deleted before each one;
    // otherwise UsaRemitoContado from rule 2 would still be on for rule 3. VigenciaPresupuestos is
    // set by no case here but would narrow the quotes of rules 16 to 19.
    for (const char* k : {"UsaRemitoContado", "EntregaParcialRemito", "FacturaNPPreparadas",
                          "NPSinAprobar", "VigenciaPresupuestos"})
      ejecuta(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = '%1'").arg(k));
    // "A=SI;B=SI" gives two settings, and an empty text gives none because empty parts are
    // skipped. The value is not trimmed, so rule 13 stores " SI " with its blanks and proves that
    // they don't matter.
    for (const QString& a :
         QString::fromUtf8(c.ajustes).split(QLatin1Char(';'), Qt::SkipEmptyParts))
      fijaCfg(a.section(QLatin1Char('='), 0, 0), a.section(QLatin1Char('='), 1));
    const Corrida r = corre(QLatin1String(c.clave), QLatin1String(c.filtro));
    SCOPED_TRACE(r.resultado.sentencia.toStdString());
    EXPECT_EQ(r.resultado.eleccion.fila, c.fila) << c.clave << " " << c.filtro;
    // The column is joined with blanks in list order, so a wrong ORDER BY fails as surely as a
    // missing voucher.
    EXPECT_EQ(r.Columna(c.columna).join(QLatin1Char(' ')), QLatin1String(c.listados))
        << "rule " << c.fila;
    // A statement that the database refuses could look like an empty list, so the connection's
    // error count is checked as well.
    EXPECT_EQ(gDB().gCnn->Errors().Count(), 0) << "rule " << c.fila;
    ++filas;
  }
  // The count must be raised together with the table when a rule is added, or the new rule could
  // go untested.
  EXPECT_EQ(filas, 28);  // one case per rule
}

// The part after the slash is resolved in different ways: PENDIENTES becomes a mode,
// PENDIENTES_COMPRAS also turns RM into RMC, and TRANSPORTE keeps the type but moves to the layout
// RM-T. FC/ANTICIPOS and FP/PENDIENTES resolve to no mode at all. Capitals don't matter.
TEST_F(Sentencias, KeysResolveToTypeModeAndLayout) {
  const struct {
    const char *clave, *tipo;
    vpick::Modo modo;
    const char* diseno;
  } casos[] = {
      {"RM/PENDIENTES", "RM", vpick::Modo::Pendientes, "RM"},
      {"rm/pendientes_compras", "RMC", vpick::Modo::Pendientes, "RMC"},
      {"RM/TRANSPORTE", "RM", vpick::Modo::Transporte, "RM-T"},
      {"FC/ANTICIPOS", "FC", vpick::Modo::Ninguno, "FC"},
      {"FP/PENDIENTES", "FP", vpick::Modo::Ninguno, "FP"},
      {"AJP", "AJP", vpick::Modo::Ninguno, "AJP"},
  };
  for (const auto& c : casos) {
    const vpick::TipoConsulta t = vpick::ResuelveClave(QLatin1String(c.clave));
    EXPECT_EQ(t.tipo, QLatin1String(c.tipo)) << c.clave;
    EXPECT_EQ(t.modo, c.modo) << c.clave;
    EXPECT_EQ(t.claveDiseno, QLatin1String(c.diseno)) << c.clave;
  }
}

// With a window of 30, or 29,6 with a decimal comma, the older quote 31A drops out. A setting of
// 0, an empty one or one that is no number sets no window, so both quotes are listed.
TEST_F(Sentencias, PendingQuotesKeepToTheirValidityWindow) {
  const struct {
    const char* vigencia;
    const char* listados;
  } casos[] = {
      {"30", "000100000030A"},
      {"29,6", "000100000030A"},
      {"0", "000100000031A 000100000030A"},
      {"", "000100000031A 000100000030A"},
      {"treinta", "000100000031A 000100000030A"},
  };
  for (const auto& c : casos) {
    // Each pass overwrites the same setting, so the cases need no cleaning between them.
    fijaCfg(QStringLiteral("VigenciaPresupuestos"), QLatin1String(c.vigencia));
    EXPECT_EQ(corre(QStringLiteral("PR/PENDIENTES")).Columna(2).join(QLatin1Char(' ')),
              QLatin1String(c.listados))
        << c.vigencia;
  }
}

// The two box texts travel as values, not as part of the statement. That is why O'Higgins finds
// its two vouchers without an error, and why x' OR '1'='1 lists nothing: spliced into the text it
// would have matched every row.
TEST_F(Sentencias, SearchBoxesNarrowTheListAsBoundText) {
  const struct {
    const char *nombre, *numero, *listados;
  } casos[] = {
      // the prompts, in any capitals, search nothing
      {"BUSCAR POR NOMBRE...", "buscar por numero...", "000100000011A 000100000010A 000100000013A"},
      {"rosa", "Buscar por Numero...", "000100000010A"},
      // both boxes: only the number narrows
      {"rosa", "0013", "000100000013A"},
      // blanks only: a pattern of two % signs, which every name matches
      {"   ", "Buscar por Numero...", "000100000011A 000100000010A 000100000013A"},
      // a quote is searched for like any other character
      {"O'Higgins", "", "000100000011A 000100000013A"},
      {"x' OR '1'='1", "", ""},
  };
  for (const auto& c : casos) {
    const Corrida r = corre(QStringLiteral("RM"), QString(), QString::fromUtf8(c.nombre),
                            QLatin1String(c.numero));
    EXPECT_EQ(r.Columna(2).join(QLatin1Char(' ')), QLatin1String(c.listados)) << c.nombre;
    // An unbalanced quote in the statement would show up here as a database error, even where the
    // list came out empty as expected.
    EXPECT_EQ(gDB().gCnn->Errors().Count(), 0) << c.nombre;
  }
  // a search run of a special key still lists what the key asks for
  const Corrida pendientes =
      corre(QStringLiteral("RM/PENDIENTES"), QString(), QStringLiteral("Higgins"), QString());
  // RM alone finds 11A and 13A for Higgins, while the pending key leaves just 13A, so the search
  // is added to the key's own conditions and doesn't replace them.
  EXPECT_EQ(pendientes.Columna(2), QStringList{QStringLiteral("000100000013A")});
  // the transport statement has no search
  EXPECT_EQ(corre(QStringLiteral("RM/TRANSPORTE"), QString(), QStringLiteral("nadie"), QString())
                .Columna(2),
            QStringList{QStringLiteral("000100000080A")});
}

// These two keys take a filter in the middle or at the end of their statement. A filter of blanks
// must not leave the joining AND behind, either before a closing bracket or as the last word,
// since the database would refuse both.
TEST_F(Sentencias, FilterAlwaysWithoutAFilterStillRuns) {
  for (const char* clave : {"RM/PENDIENTES_COMPRAS", "OT/PENDIENTES"}) {
    const Corrida r = corre(QLatin1String(clave), QStringLiteral("   "));
    EXPECT_FALSE(r.resultado.sentencia.contains(QLatin1String("AND )"))) << clave;
    EXPECT_FALSE(r.resultado.sentencia.trimmed().endsWith(QLatin1String("AND"))) << clave;
    EXPECT_EQ(r.lista.Filas(), 1) << clave;
    EXPECT_EQ(gDB().gCnn->Errors().Count(), 0) << clave;
  }
}

}  // namespace

namespace {

// The filter has the form of a valid condition, column, operator and number, so it passes the
// reader and fails only in the database, where the column is unknown.
TEST_F(Sentencias, AStatementTheDatabaseRefusesIsToldAndListsNothing) {
  cajas_->expectMsgBox(3, QStringLiteral("Ha ocurrido el Siguiente Error"));
  const Corrida r = corre(QStringLiteral("AJP"), QStringLiteral("COLUMNA_QUE_NO_ESTA = 1"));
  EXPECT_EQ(r.lista.Filas(), 0);
  // The six columns are still laid out after the failure, so the operator sees an empty list and
  // not a blank grid.
  EXPECT_EQ(r.lista.Columnas().size(), 6);
}

}  // namespace
