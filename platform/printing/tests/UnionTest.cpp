// A report over a voucher header joined with its print-work rows, rendered to PDF by the real
// engine over the embedded database and read back with pdftotext.

#include "BaseInformes.h"

#include "platform/vb/RuntimeError.h"

#include <QFile>

using namespace printing;

namespace {

// Tipo = '1' compares with a literal inside the join, so it filters the joined rows rather than
// pairing them. The refusal test replaces fragments of this text, such as {AUX_MV_CPTE.Columna1};
// they must stay spelled the same in both places, or the replacement changes nothing.
const char* kDefinicion =
    "TABLA V_MV_CPTE\n"
    "UNE AUX_MV_CPTE EN {AUX_MV_CPTE.TC} = {V_MV_CPTE.TC} Y "
    "{AUX_MV_CPTE.IdComprobante} = {V_MV_CPTE.IDCOMPROBANTE} Y {AUX_MV_CPTE.Tipo} = '1'\n"
    "ORDEN {AUX_MV_CPTE.ID}\n"
    "TOTAL Filas CUENTA\n"
    "TOTAL Suma SUMA {AUX_MV_CPTE.COLUMNA17}\n"
    "ENCABEZADO_INFORME 8\n"
    "  TEXTO 0 0 180 5 \"Orden {V_MV_CPTE.IDCOMPROBANTE} de {V_MV_CPTE.CUENTA}\"\n"
    "DETALLE 5\n"
    "  TEXTO 0 0 180 5 \"renglón {AUX_MV_CPTE.ID}: {AUX_MV_CPTE.Columna1} de "
    "{AUX_MV_CPTE.Usuario} / cabecera {V_MV_CPTE.ID}\"\n"
    "PIE_INFORME 8\n"
    "  TEXTO 0 0 40 5 \"{#Filas} renglones\"\n"
    "  TEXTO 40 0 40 5 \"suma {#Suma}\" FORMATO \"0.00\"\n";

// Filters on both tables at once. The three leading spaces are part of the stored voucher number.
const QString kSeleccion = QStringLiteral(
    "{V_MV_CPTE.TC} = 'OPG' AND {V_MV_CPTE.IDCOMPROBANTE} = '   100000055X' and "
    "{AUX_MV_CPTE.USUARIO} = 'PC1|JUAN'");

class Union : public BaseInformes {
 protected:
  // Of the five joined rows only 1 and 2 should print: 3 has another user, 4 another Tipo and 5
  // another voucher. Those three carry 100 in COLUMNA17, so one that slips in also spoils the sum.
  // Row 2 is inserted before row 1, so that printing them as 1, 2 shows the sort at work.
  void SetUp() override {
    BaseInformes::SetUp();
    // Both tables have ID, TC and IdComprobante: each report field keeps its own table's.
    Sql(QStringLiteral(
        "CREATE TABLE V_MV_CPTE (ID INT, TC VARCHAR(4), IDCOMPROBANTE VARCHAR(13),"
        " IDCOMPLEMENTO INT, CUENTA VARCHAR(15));"
        "INSERT INTO V_MV_CPTE VALUES (70, 'OPG', '   100000055X', 0, 'Bulonera'),"
        " (71, 'OPG', '   100000056X', 0, 'Otra');"
        "CREATE TABLE AUX_MV_CPTE (ID INT, Usuario VARCHAR(100), TC VARCHAR(4),"
        " IdComprobante VARCHAR(13), IdComplemento INT, Tipo VARCHAR(4), Columna1 TEXT,"
        " COLUMNA17 NUMERIC(18,4));"
        "INSERT INTO AUX_MV_CPTE VALUES"
        " (2, 'PC1|JUAN', 'OPG', '   100000055X', 0, '1', 'segunda', 2.5),"
        " (1, 'PC1|JUAN', 'OPG', '   100000055X', 0, '1', 'primera', 1),"
        " (3, 'PC2|ANA', 'OPG', '   100000055X', 0, '1', 'ajena', 100),"
        " (4, 'PC1|JUAN', 'OPG', '   100000055X', 0, '2', 'copia dos', 100),"
        " (5, 'PC1|JUAN', 'OPG', '   100000056X', 0, '1', 'otra orden', 100);"));
    EscribeDefinicion("UNIDO", QString::fromUtf8(kDefinicion));
  }

  // With an empty orden the definition's own ORDEN applies.
  QString Imprime(const QStringList& orden = {}) {
    const QString pdf = Ruta("unido.pdf");
    ArchivoEn(kArchivoPdf, pdf);
    motor->ImprimeReporte("UNIDO", orden, kSeleccion, QString(), {}, {});
    // simplified() trims the text and reduces each run of white space to one space, line breaks
    // included. That is why the tests look for "Orden 100000055X" although the stored number
    // begins with three spaces.
    return TextoPdf(pdf).simplified();
  }
};

TEST_F(Union, JoinedRowsPrintWithTheFieldsOfBothTables) {
  const QString texto = Imprime();
  EXPECT_TRUE(texto.contains("Orden 100000055X de Bulonera")) << texto.toStdString();
  // The line's 1 is the joined row's ID and the 70 is the header's: mixing up the two ID columns
  // would show here.
  const qsizetype primera = texto.indexOf("renglón 1: primera de PC1|JUAN / cabecera 70");
  const qsizetype segunda = texto.indexOf("renglón 2: segunda de PC1|JUAN / cabecera 70");
  EXPECT_GE(primera, 0) << texto.toStdString();
  // A missing second line gives -1 and fails here as well.
  EXPECT_GT(segunda, primera) << "in the joined table's order";
  // Two rows, 1 + 2.5 = 3.5, which the format 0.00 prints with two decimals and a decimal comma.
  EXPECT_TRUE(texto.contains("2 renglones suma 3,50")) << texto.toStdString();
  // Another workstation's row, a row the join's own value leaves out, another voucher's.
  for (const char* fuera : {"ajena", "copia dos", "otra orden", "Otra"})
    EXPECT_FALSE(texto.contains(fuera)) << fuera;
}

TEST_F(Union, TheCallersSortFieldMayBeOfTheJoinedTable) {
  // The leading minus sorts downwards and takes precedence over the definition's ascending ORDEN,
  // so row 2 comes out before row 1.
  const QString texto = Imprime({"-{AUX_MV_CPTE.ID}"});
  EXPECT_GT(texto.indexOf("renglón 1: primera"), texto.indexOf("renglón 2: segunda"))
      << texto.toStdString();
}

TEST_F(Union, UnknownJoinedNamesAreRefusedAndNothingIsWritten) {
  // Each case spoils one input. An empty cambia keeps the definition, an empty seleccion means
  // kSeleccion and an empty orden passes no sort field.
  const struct {
    const char* cambia;  // replaced in the definition; "*": the whole of it
    const char* por;
    const char* seleccion;
    const char* orden;
    // kErrSeleccion is for a selection or sort field whose table is not in the report; kErrDatos
    // is for a column or a joined table that the database lacks.
    long numero;
    const char* texto;
  } casos[] = {
      {"{AUX_MV_CPTE.Columna1}", "{AUX_MV_CPTE.NoHay}", "", "", kErrDatos,
       "el campo {AUX_MV_CPTE.NoHay} no existe en la tabla"},
      {"", "", "{AUX_MV_CPTE.NoHay} = 'x'", "", kErrDatos,
       "no se pudo leer V_MV_CPTE y AUX_MV_CPTE"},
      {"{AUX_MV_CPTE.Tipo} = '1'", "{AUX_MV_CPTE.NoHay} = '1'", "", "", kErrDatos,
       "no se pudo leer V_MV_CPTE y AUX_MV_CPTE"},
      {"*", "TABLA V_MV_CPTE\nUNE AUX_NOHAY EN {AUX_NOHAY.TC} = {V_MV_CPTE.TC}\nDETALLE 5\n",
       "{V_MV_CPTE.TC} = 'OPG'", "", kErrDatos, "no se pudo leer V_MV_CPTE y AUX_NOHAY"},
      {"", "", "{ZX_ALMACEN.TC} = 'x'", "", kErrSeleccion,
       "el campo {ZX_ALMACEN.TC} de la selección no es de la tabla V_MV_CPTE ni de AUX_MV_CPTE"},
      {"", "", "", "+{ZX_ALMACEN.ID}", kErrSeleccion, "el campo de orden +{ZX_ALMACEN.ID}"},
  };
  for (const auto& c : casos) {
    QString definicion = QString::fromUtf8(kDefinicion);
    // Tested before the replacement, which would look for a literal asterisk, find none and leave
    // the good definition in place.
    if (QLatin1String(c.cambia) == QLatin1String("*"))  // a definition of its own
      definicion = QString::fromUtf8(c.por);
    else if (*c.cambia)
      definicion.replace(QString::fromUtf8(c.cambia), QString::fromUtf8(c.por));
    EscribeDefinicion("MAL", definicion);
    const QString pdf = Ruta("mal.pdf");
    ArchivoEn(kArchivoPdf, pdf);
    try {
      motor->ImprimeReporte("MAL", *c.orden ? QStringList{c.orden} : QStringList(),
                            *c.seleccion ? QString::fromUtf8(c.seleccion) : kSeleccion, QString(),
                            {}, {});
      // Reached only when nothing was thrown; without it, a case that printed would skip the
      // checks on the error.
      ADD_FAILURE() << c.por << c.seleccion << c.orden << " printed";
    } catch (const vb::RuntimeError& e) {
      EXPECT_EQ(e.Number, c.numero) << e.Description.toStdString();
      EXPECT_TRUE(e.Description.contains(QString::fromUtf8(c.texto)))
          << e.Description.toStdString();
    }
    // The cases share this path, so a file left behind by one would fail the following ones too.
    EXPECT_FALSE(QFile::exists(pdf)) << c.por << c.seleccion;
  }
}

}  // namespace
