/*
 * Checks the two files kept for the lookups, byte by byte where the layout matters: the mask file
 * of fixed-length records and the text file with a line of column widths for each table. Tests
 * write through GeneraMascarasDefault, AgregaMascara or ReescribeAnchos and read back through
 * LeeMascara, BuscaMascara or AnchosDeTabla, all inside the fixture's temporary folder. The last
 * two go on to what is made of the masks: select lists and the start-up preparation.
 */
#include <QDir>
#include <QFile>

#include "lookup/AnchosConsulta.h"
#include "lookup/Lib_ClsCons3.h"
#include "lookup/MascaraConsulta.h"
#include "lookup/ModMascaras.h"
#include "lookup/MotorConsultasLookup.h"
#include "lookup/tests/BaseConsultas.h"

namespace {

// A file that cannot be opened gives an empty array, so a missing file shows up as size 0 in the
// comparisons.
QByteArray Bytes(const QString& ruta) {
  QFile f(ruta);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

class ArchivosConsulta : public BaseConsultas {};

TEST_F(ArchivosConsulta, TheDefaultMasksAreElevenRecordsReadBackByteForByte) {
  GeneraMascarasDefault(rutaMascaras());
  const QByteArray escrito = Bytes(rutaMascaras());
  // A record is 1200 bytes of data plus a line end at bytes 1200 and 1201, which makes 11 * 1202 =
  // 13222 bytes in all.
  ASSERT_EQ(escrito.size(), 11 * 1202);
  EXPECT_EQ(escrito.mid(1200, 2), QByteArray("\r\n"));
  // Records count from 1. Comparing the rebuilt bytes, not only the texts, shows that padding and
  // line ends survive a reading.
  QByteArray releido;
  for (int n = 1; n <= 11; ++n)
    releido += consultas::BytesMascara(consultas::LeeMascara(rutaMascaras(), n));
  EXPECT_EQ(releido, escrito);
  const MascaraConsulta m = consultas::LeeMascara(rutaMascaras(), 2);
  EXPECT_EQ(m.Titulo, QStringLiteral("CLIENTES"));
  EXPECT_EQ(m.Tabla, QStringLiteral("VT_CLIENTES"));
  EXPECT_EQ(m.Campos, QStringLiteral("|RAZON_SOCIAL|CODIGO|CONTACTO|"));
  EXPECT_EQ(consultas::LeeMascara(rutaMascaras(), 11).Tabla, QStringLiteral("V_TA_DEPOSITO"));
}

TEST_F(ArchivosConsulta, AWindows1252RecordRoundTripsExactly) {
  MascaraConsulta m;
  m.Titulo = QStringLiteral("AÑO Ó €");
  m.Tabla = QStringLiteral("V_TA_Año");
  m.Campos = QStringLiteral("|Descripción|Código|");
  m.Condicion = QStringLiteral("Zona = 'Ñuñoa'");
  consultas::AgregaMascara(rutaMascaras(), m);
  const QByteArray b = Bytes(rutaMascaras());
  ASSERT_EQ(b.size(), 1202);
  // The table name starts at byte 100 and ñ takes the single byte F1; in UTF-8 it would take two
  // and push the later fields out of place. The ninth byte is padding.
  EXPECT_EQ(b.mid(100, 9), QByteArray("V_TA_A\xF1o ", 9));
  const MascaraConsulta r = consultas::LeeMascara(rutaMascaras(), 1);
  EXPECT_EQ(r.Titulo, m.Titulo);
  EXPECT_EQ(r.Campos, m.Campos);
  EXPECT_EQ(r.Condicion, m.Condicion);
  EXPECT_EQ(consultas::BytesMascara(r), b);
}

TEST_F(ArchivosConsulta, ARecordIsFoundThroughNulsCode255AndLetterCase) {
  QByteArray registro =
      consultas::BytesMascara({QStringLiteral("X"), QString(), QStringLiteral("|A|B|"), QString()});
  // The explicit length 14 keeps the embedded NUL, which would otherwise end the text: 11 letters,
  // NUL, FF and a space. Replacing 14 bytes with 14 keeps the following fields at their positions.
  registro.replace(100, 14, QByteArray("vt_clientes\0\xFF ", 14));
  QFile f(rutaMascaras());
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(registro);
  f.close();
  const auto m = consultas::BuscaMascara(rutaMascaras(), QStringLiteral(" VT_CLIENTES "));
  ASSERT_TRUE(m.has_value());
  EXPECT_EQ(m->Campos, QStringLiteral("|A|B|"));
  EXPECT_FALSE(consultas::BuscaMascara(rutaMascaras(), QStringLiteral("VT_PROVEEDORES")));
}

TEST_F(ArchivosConsulta, AnAppendedRecordOverwritesAnIncompleteTail) {
  GeneraMascarasDefault(rutaMascaras());
  QFile f(rutaMascaras());
  ASSERT_TRUE(f.open(QIODevice::Append));
  // A tail of 78 bytes is less than a record. The new one must begin at byte 13222, over that
  // tail; written after it, record 12 would be read 78 bytes too early.
  f.write(QByteArray(78, 'z'));
  f.close();
  consultas::AgregaMascara(rutaMascaras(),
                           {QStringLiteral("T"), QStringLiteral("X"), QString(), QString()});
  EXPECT_EQ(Bytes(rutaMascaras()).size(), 12 * 1202);
  EXPECT_EQ(consultas::LeeMascara(rutaMascaras(), 12).Tabla, QStringLiteral("X"));
}

TEST_F(ArchivosConsulta, TheFileIsFoundWhateverTheCaseOfItsName) {
  // Written in capitals while rutaMascaras gives small letters, so a search by exact name would
  // miss it on a file system that tells case apart.
  GeneraMascarasDefault(QDir(carpeta()).filePath(QStringLiteral("CONSULTAS.QDX")));
  EXPECT_TRUE(consultas::ExisteArchivo(rutaMascaras()));
  EXPECT_TRUE(consultas::BuscaMascara(rutaMascaras(), QStringLiteral("MA_CUENTAS")).has_value());
}

TEST_F(ArchivosConsulta, RewritingWidthsKeepsOtherTablesInOrderAndOneLineForTheTable) {
  // Each rewrite drops the table's old line, whatever the case of its name, and puts the new one
  // last: A moves behind B and C, then "a" gives way to "A".
  consultas::ReescribeAnchos(carpeta(), QStringLiteral("A"), QStringLiteral("1|2|"));
  consultas::ReescribeAnchos(carpeta(), QStringLiteral("B"), QStringLiteral("3|"));
  consultas::ReescribeAnchos(carpeta(), QStringLiteral("C"), QStringLiteral("4|"));
  consultas::ReescribeAnchos(carpeta(), QStringLiteral("a"), QStringLiteral("5|6|"));
  consultas::ReescribeAnchos(carpeta(), QStringLiteral("A"), QStringLiteral("7|8|"));
  EXPECT_EQ(Bytes(consultas::RutaAnchos(carpeta())),
            QByteArray("\"B\",\"3|\"\r\n\"C\",\"4|\"\r\n\"A\",\"7|8|\"\r\n"));
  // The auxiliary file must be gone once the rewriting is over.
  EXPECT_FALSE(QFile::exists(consultas::RutaAnchosAux(carpeta())));
  EXPECT_EQ(consultas::AnchosDeTabla(carpeta(), QStringLiteral("a")), QStringLiteral("7|8|"));
}

TEST_F(ArchivosConsulta, WidthsReadBackWithEitherDecimalSeparatorAndStopAtTheFirstMissing) {
  EXPECT_EQ(consultas::AnchosDeTexto(QStringLiteral("1529.188|1575,5|")),
            (QList<double>{1529.188, 1575.5}));
  // Reading stops at x instead of skipping it, since 30 would then pass for the width of the
  // second column. A number without its closing bar does not count either.
  EXPECT_EQ(consultas::AnchosDeTexto(QStringLiteral("10|x|30|")), (QList<double>{10}));
  EXPECT_EQ(consultas::AnchosDeTexto(QStringLiteral("10|20")), (QList<double>{10}));
}

TEST_F(ArchivosConsulta, TroopMasksAreWrittenOnlyForTheTroopViews) {
  // No path is passed: the masks land where the fixture pointed the engine. For any other table
  // not even an empty file may appear.
  GeneraMascarasTropa(QStringLiteral("OTRA_TABLA"));
  EXPECT_FALSE(consultas::ExisteArchivo(rutaMascaras()));
  GeneraMascarasTropa(QStringLiteral("V_MV_TROPA"));
  const auto m = consultas::BuscaMascara(rutaMascaras(), QStringLiteral("v_mv_tropa"));
  ASSERT_TRUE(m.has_value());
  EXPECT_EQ(m->Titulo, QStringLiteral("TROPA"));
  EXPECT_EQ(consultas::AnchosDeTabla(carpeta(), QStringLiteral("V_MV_TROPA")),
            QStringLiteral("1529.188|1575.081|1139.384|1304.258|3058.377|2908.234|1933.724|"));
}

TEST_F(ArchivosConsulta, MaskColumnsAsASelectList) {
  GeneraMascarasDefault(rutaMascaras());
  // Bars become commas and the first column is also the search column. In the two article tables
  // DESCRIPCION and IDARTICULO carry the table's name; stock adds Stock and PuntoPedido.
  struct Caso {
    const char* tabla;
    bool stock;
    const char* campos;
    const char* busqueda;
  } casos[] = {
      {"VT_CLIENTES", false, "RAZON_SOCIAL,CODIGO,CONTACTO", "RAZON_SOCIAL"},
      {"V_MA_ARTICULOS", false, "V_MA_ARTICULOS.DESCRIPCION,V_MA_ARTICULOS.IDARTICULO",
       "V_MA_ARTICULOS.DESCRIPCION"},
      {"STK_MA_ARTICULOS", false,
       "STK_MA_ARTICULOS.DESCRIPCION,STK_MA_ARTICULOS.IDARTICULO,Deposito",
       "STK_MA_ARTICULOS.DESCRIPCION"},
      {"STK_MA_ARTICULOS", true,
       "STK_MA_ARTICULOS.DESCRIPCION,STK_MA_ARTICULOS.IDARTICULO,Deposito,Stock,PuntoPedido",
       "STK_MA_ARTICULOS.DESCRIPCION"},
      {"SIN_MASCARA", false, "*", ""},
  };
  for (const Caso& c : casos) {
    // Starts as "x" so the table without a mask shows that the search column is emptied and not
    // just left alone.
    QString campos, busqueda = QStringLiteral("x");
    ObtieneCamposMascara(rutaMascaras(), QLatin1String(c.tabla), campos, busqueda, c.stock);
    EXPECT_EQ(campos, QLatin1String(c.campos)) << c.tabla;
    EXPECT_EQ(busqueda, QLatin1String(c.busqueda)) << c.tabla;
  }
}

TEST_F(ArchivosConsulta, TheStartUpWritesTheDefaultMasksOnlyWhenTheFileIsMissing) {
  MotorConsultasLookup motor;
  motor.Prepara(QStringLiteral("cadena"), rutaMascaras());
  EXPECT_EQ(Bytes(rutaMascaras()).size(), 13222);
  EXPECT_EQ(gConsulta().gConnString, QStringLiteral("cadena"));
  EXPECT_TRUE(gConsulta().gUsarMascarasConsultas);
  EXPECT_EQ(gConsulta().gRutaMascaraConsultas, rutaMascaras());
  // The file exists by now, so its size must stay the same; writing the defaults again behind the
  // old ones would double it.
  motor.Prepara(QStringLiteral("cadena"), rutaMascaras());
  EXPECT_EQ(Bytes(rutaMascaras()).size(), 13222);
}
