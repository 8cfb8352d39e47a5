/*
 * Checks the reader of report definitions, which turns a text into an object with page, bands,
 * elements, groups, formulas and totals. The first two tests read valid texts and look at the
 * resulting fields, the second with a joined table. The third feeds damaged texts and expects a
 * null result with a message that tells the fault. The last one reads the shipped definitions from
 * the source tree.
 */
#include "platform/printing/DefinicionInforme.h"

#include <QFile>

#include "platform/testing/TestSupport.h"

#include <gtest/gtest.h>

using namespace printing;

namespace {

// Declarations that come before the page and bands of the first test. The formula's text has
// doubled quotes inside its quotes, and the total is tied to group 1.
const char* kBase =
    "TABLA T\n"
    "GRUPO {T.G}\n"
    "FORMULA Empresa = \"ACME \"\"Sur\"\"\"\n"
    "TOTAL Suma SUMA {T.N} GRUPO 1\n";

TEST(DefinicionInforme, ReadsPageBandsElementsAndDeclarations) {
  QString error;
  const auto d =
      LeeDefinicion(QString::fromUtf8(kBase) +
                        "PAGINA A4 HORIZONTAL\nMARGENES 5 6 7 8\n"
                        "ENCABEZADO_GRUPO 1 7\n"
                        "  TEXTO 1 2 30 5 \"{@Empresa} {T.G}\" DERECHA NEGRITA TAMANO 12\n"
                        "DETALLE 5\n  TEXTO 0 0 20 5 \"{T.N}\" FORMATO \"#,##0.00\"\n"
                        "  LINEA 0 5 180 5 GROSOR 0.5\n  IMAGEN 0 0 10 10 CAMPO {T.QR}\n"
                        "PIE_GRUPO 1 6\n  TEXTO 0 0 20 5 \"{#Suma} {PAGINA}/{PAGINAS}\"\n",
                    "PRUEBA", error);
  ASSERT_NE(d, nullptr) << error.toStdString();
  EXPECT_TRUE(d->apaisada);
  // HORIZONTAL turns A4 on its side, so its long edge of 297 mm becomes the width.
  EXPECT_NEAR(d->pagina.width(), 297, 0.5);
  // The bottom margin is the fourth number of MARGENES 5 6 7 8.
  EXPECT_EQ(d->margenInferior, 8);
  // A field of the main table is kept without the table's name: {T.G} becomes "G".
  EXPECT_EQ(d->grupos, QStringList{"G"});
  // Formulas are stored under their name in capitals, and each doubled quote in the text becomes a
  // single one.
  EXPECT_EQ(d->formulas.at("EMPRESA"), "ACME \"Sur\"");
  const Banda* g = d->BuscaBanda(Banda::EncabezadoGrupo, 1);
  ASSERT_NE(g, nullptr);
  // The text element carries its options in any case of the line's tail: alignment, weight and a
  // size in points.
  const Elemento& t = g->elementos.at(0);
  EXPECT_EQ(t.alineacion, Qt::AlignRight);
  EXPECT_TRUE(t.fuente.bold());
  EXPECT_EQ(t.fuente.pointSizeF(), 12);
  const Banda* det = d->BuscaBanda(Banda::Detalle);
  ASSERT_EQ(det->elementos.size(), 3u);
  EXPECT_EQ(det->elementos[0].formato, "#,##0.00");
  EXPECT_EQ(det->elementos[1].grosor, 0.5);
  EXPECT_EQ(det->elementos[2].campo, "QR");
}

// Fields of the joined table keep their table's name in the result, as in "U.G", so they cannot be
// taken for a field of the main table with the same name.
TEST(DefinicionInforme, AJoinedTableLendsItsFieldsUnderItsName) {
  QString error;
  const auto d = LeeDefinicion(
      "TABLA T\nUNE U EN {U.IdT} = {T.Id} Y {U.Tipo} = '1'\nORDEN {U.ID} DESCENDENTE\n"
      "GRUPO {u.G}\nTOTAL Suma SUMA {U.N}\nDETALLE 5\nTEXTO 0 0 20 5 \"{T.A} {U.B}\"\n",
      "PRUEBA", error);
  ASSERT_NE(d, nullptr) << error.toStdString();
  EXPECT_EQ(d->unida, "U");
  EXPECT_EQ(d->enlace, "{U.IdT} = {T.Id} Y {U.Tipo} = '1'");
  EXPECT_EQ(d->Tablas(), (QStringList{"T", "U"}));
  // A leading minus marks a descending field.
  EXPECT_EQ(d->orden, QStringList{"-U.ID"});
  EXPECT_EQ(d->grupos, QStringList{"U.G"});
  EXPECT_EQ(d->totales.at(0).campo, "U.N");
  // Table names match whatever their case, and a table that is not part of the definition gives an
  // empty column name.
  EXPECT_EQ(d->Columna("t", "A"), "A");
  EXPECT_EQ(d->Columna("OTRA", "A"), QString());
}

TEST(DefinicionInforme, DamagedDefinitionsSayWhatAndWhere) {
  const struct {
    const char* texto;
    const char* error;
  } casos[] = {
      {"DETALLE 5\n", "falta la línea TABLA"},
      {"TABLA T\n", "falta la banda DETALLE"},
      {"TABLA T\nDETALLE 5\nTEXTO 0 0 10 5 \"{@Nada}\"\n",
       "línea 3: la fórmula {@Nada} no está declarada"},
      {"TABLA T\nDETALLE 5\nTEXTO 0 0 10 5 \"{#Nada}\"\n", "el total {#Nada} no está declarado"},
      {"TABLA T\nDETALLE 5\nTEXTO 0 0 10 5 \"{OTRA.A}\"\n", "no es de la tabla T"},
      {"TABLA T\nDETALLE 5\nTEXTO 0 0 10 5 \"sin cerrar\n", "línea 3: falta cerrar las comillas"},
      {"TABLA T\nDETALLE x\n", "\"x\" no es una medida"},
      {"TABLA T\nDETALLE 5\nTEXTO 0 0 10 5 \"a\" PARPADEA\n", "opción desconocida: PARPADEA"},
      {"TABLA T\nTEXTO 0 0 10 5 \"a\"\n", "TEXTO fuera de una banda"},
      {"TABLA T\nPIE_GRUPO 1 5\n", "el grupo 1 no está declarado"},
      {"TABLA T\nDETALLE 5\nDETALLE 5\n", "la banda está repetida"},
      {"TABLA T\nSELECCION {T.A} like 'x'\n", "selección no válida"},
      {"TABLA T;DROP\n", "tabla no válida"},
      {"TABLA T\nPAGINA A9\n", "papel desconocido"},
      {"TABLA T\nMAGIA\n", "palabra desconocida: MAGIA"},
      {"UNE U EN {U.A} = {T.A}\n", "falta la línea TABLA antes de UNE"},
      {"TABLA T\nUNE U\n", "UNE lleva la tabla, EN y los campos que la unen"},
      {"TABLA T\nUNE T EN {T.A} = {T.B}\n", "tabla no válida para unir: T"},
      {"TABLA T\nUNE U;DROP EN {U.A} = {T.A}\n", "tabla no válida para unir"},
      {"TABLA T\nUNE U EN {U.A} = 'x'\n", "la unión no compara un campo de cada tabla"},
      {"TABLA T\nUNE U EN {U.A} = {U.B}\n", "la unión no compara un campo de cada tabla"},
      {"TABLA T\nUNE U EN {U.A} = {X.B}\n",
       "el campo {X.B} de la unión no es de la tabla T ni de U"},
      {"TABLA T\nUNE U EN {U.A} = {T.A} OR\n", "unión no válida"},
      {"TABLA T\nUNE U EN {U.A} = {T.A}\nUNE V EN {V.A} = {T.A}\n", "ya une la tabla U"},
      {"TABLA T\nUNE U EN {U.A} = {T.A}\nDETALLE 5\nTEXTO 0 0 10 5 \"{V.A}\"\n",
       "no es de la tabla T ni de U"},
  };
  for (const auto& c : casos) {
    QString error;
    EXPECT_EQ(LeeDefinicion(QString::fromUtf8(c.texto), "X", error), nullptr) << c.texto;
    // Looks for the piece anywhere in the message, so a case can leave out the line number or the
    // rest of the wording.
    EXPECT_TRUE(error.contains(QString::fromUtf8(c.error)))
        << c.texto << " -> " << error.toStdString();
  }
}

TEST(DefinicionInforme, TheShippedDefinitionsRead) {
  for (const char* nombre : {"STK5", "STK7", "Asientos"}) {
    // Reads the files in the source folder, so an error introduced in one of them shows here
    // without printing a report.
    QFile f(QStringLiteral("%1/platform/printing/informes/%2.informe")
                .arg(testing_support::sourceDir(), nombre));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << nombre;
    QString error;
    EXPECT_NE(LeeDefinicion(QString::fromUtf8(f.readAll()), nombre, error), nullptr)
        << nombre << ": " << error.toStdString();
  }
}

}  // namespace
