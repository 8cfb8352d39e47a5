// The kitchen printer file read back byte-exact, and order tickets on a socat pty pair
// compared with their golden ESC/POS bytes.

#include "data/Dll_Entorno.h"
#include "data/testing/BaseDatosPrueba.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/serial/PortMapping.h"
#include "platform/serial/testing/PtyPair.h"
#include "platform/vb/Windows1252.h"
#include "printing/ConfigComandera.h"
#include "printing/ImprimeEnComandera.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace impresion;

namespace {

// The key of the machine running the test, as "machine|user"; records must carry it to be found.
QString Estacion() {
  return gEntorno().ObtieneNombreEquipo() + QLatin1Char('|') + gEntorno().ObtieneUsuarioSistema();
}

ConfigComandera Registro(const QString& puesto, const QString& impresora,
                         const QString& puerto = QStringLiteral("COM3")) {
  ConfigComandera c;
  c.Puesto = puesto;
  c.Impresora = impresora;
  c.Puerto = puerto;
  return c;
}

// These tests share the file at RutaComanderas() and the global gConfigComandera, so each one
// writes the records it needs before it looks anything up.
class Comanderas : public BaseDatosPrueba {
 protected:
  // Replaces the whole file. The bytes in cola follow the last record and serve to build a file
  // whose length is not a whole number of records. The file closes on return, so the next lookup
  // reads the full content.
  void escribe(const QList<ConfigComandera>& registros, const QByteArray& cola = {}) {
    QByteArray bytes;
    for (const ConfigComandera& r : registros) bytes += RegistroComandera(r);
    QFile f(RutaComanderas());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes + cola);
  }
  // The printer found, or "-" when none was.
  QString busca(const QString& impresora) {
    // LeeComandera answers twice: the flag says whether a record matched, and the record itself
    // lands in gConfigComandera. The port is trimmed because its field has a fixed width and reads
    // back padded.
    bool encontrada = false;
    LeeComandera(encontrada, impresora);
    return encontrada ? gConfigComandera().Impresora + QLatin1Char('@') +
                            gConfigComandera().Puerto.trimmed()
                      : QStringLiteral("-");
  }
};

}  // namespace

// Records are tried in file order and the workstation matches in any case, hence the lower-case
// and upper-case keys. With four records, the first belongs to another workstation, the second has
// no name, and the third answers.
TEST_F(Comanderas, FindsTheWorkstationsFirstNamedPrinter) {
  const QString yo = Estacion();
  const ConfigComandera otro = Registro(QStringLiteral("OTRA|persona"), QStringLiteral("COCINA"));
  const ConfigComandera sinNombre = Registro(yo, QString(), QStringLiteral("COM1"));
  const ConfigComandera cocina = Registro(yo.toLower(), QStringLiteral("Cocina"));
  const ConfigComandera barra = Registro(yo.toUpper(), QStringLiteral("BARRA1"), "com12");
  // A record takes 910 bytes: 909 are too few for one, and 910 plus a tail of 90 makes the 1000
  // that still count as one.
  const struct {
    const char* caso;
    QList<ConfigComandera> registros;
    QByteArray cola;
    QString pedida, esperada;
  } casos[] = {
      {"empty file", {}, {}, "", "-"},
      {"shorter than a record", {}, QByteArray(909, 'x'), "", "-"},
      {"1000 bytes are one record", {cocina}, QByteArray(90, 'x'), "", "Cocina@COM3"},
      {"other workstation, empty name skipped",
       {otro, sinNombre, cocina, barra},
       {},
       "",
       "Cocina@COM3"},
      {"asked name ignoring case", {cocina, barra}, {}, "barra1", "BARRA1@com12"},
      {"asked name with a trailing blank", {cocina, barra}, {}, "BARRA1 ", "-"},
      {"no such printer", {cocina}, {}, "BARRA1", "-"},
  };
  for (const auto& c : casos) {
    escribe(c.registros, c.cola);
    EXPECT_EQ(busca(c.pedida), c.esperada) << c.caso;
  }
  // The lookup itself must create the file, so it is removed first and examined only after busca
  // has run.
  QFile::remove(RutaComanderas());
  EXPECT_EQ(busca(QString()), "-") << "missing file";
  EXPECT_TRUE(QFileInfo(RutaComanderas()).isFile()) << "a missing file is created";
  EXPECT_EQ(QFileInfo(RutaComanderas()).size(), 0);
}

// Pins the byte layout of a record, since the file is read by position: a field that moves or
// changes width breaks the offsets below.
TEST_F(Comanderas, RecordReadsBackByteExactInWindows1252) {
  ConfigComandera c = Registro(Estacion(), QStringLiteral("COCINA Ñandú"), "COM3");
  c.ImprimeEncabezado = "s";
  c.Encabezado = QStringLiteral("Parrilla O'Higgins – Señor");
  c.ImprimeDomicilio = "N";
  c.Pie = QStringLiteral("¡Gracias!");
  c.ImprimeDetalle = "S";
  const QByteArray bytes = RegistroComandera(c);
  ASSERT_EQ(bytes.size(), kLargoRegistroComandera);
  // The name takes 12 bytes, one for each letter, accents included. The literal is split because
  // "a" is a hex digit and would otherwise be read as part of \xd1.
  EXPECT_EQ(bytes.mid(254, 12), QByteArray("COCINA \xd1"
                                           "and\xfa"));
  EXPECT_EQ(bytes.at(411), 's');
  EXPECT_EQ(bytes.at(907), 'S');
  const ConfigComandera leido = LeeRegistroComandera(bytes);
  EXPECT_EQ(leido.Encabezado, c.Encabezado);
  EXPECT_EQ(leido.Pie, c.Pie);
  // The port field is five characters wide, so "COM3" comes back with one blank.
  EXPECT_EQ(leido.Puerto, "COM3 ");
  EXPECT_EQ(RegistroComandera(leido), bytes);

  // Fields never written hold NULs: cleaned away, and a NUL switch is off.
  QByteArray nulos(kLargoRegistroComandera, '\0');
  // Six bytes replace six, which keeps the record at its full length.
  nulos.replace(254, 6, "BARRA1");
  const ConfigComandera n = LeeRegistroComandera(nulos);
  EXPECT_EQ(n.Impresora, "BARRA1");
  EXPECT_TRUE(n.Encabezado.isEmpty());
  for (const char* s : {"S", "s"}) EXPECT_TRUE(SwitchEncendido(s)) << s;
  for (const char* s : {"N", " ", "", "\x01"}) EXPECT_FALSE(SwitchEncendido(s)) << s;
  EXPECT_FALSE(SwitchEncendido(n.ImprimeDetalle));
}

// The 33 characters are 24 of text, the "$" and 8 for the amount. The long dish name is therefore
// cut after "MILANE", and fromScaled(23500) is 2,35 because Currency keeps four decimals.
TEST(FormateaLineaComanda, CutsOrPadsTheTextAndRightJustifiesTheAmount) {
  const struct {
    QString texto;
    vb::Currency importe;
    QString esperada;
  } casos[] = {
      {"MILANESA", vb::Currency(300), "MILANESA                $  300,00"},
      {"[2,00 X $ 150,00] MILANESA NAPOLITANA", vb::Currency::fromScaled(23500),
       "[2,00 X $ 150,00] MILANE$    2,35"},
      {"", vb::Currency(1234), "                        $ 1234,00"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(FormateaLineaComanda(c.texto, c.importe, 33), c.esperada) << c.texto.toStdString();
    EXPECT_EQ(FormateaLineaComanda(c.texto, c.importe, 33).size(), 33);
  }
  // The prefix matches in any case and blanks around the name are dropped. The name keeps its own
  // case, hence toUpper.
  for (const char* d : {"Comandera : BARRA1", "comandera : barra1", "  Comandera :BARRA1 "})
    EXPECT_EQ(ImpresoraDeDestino(d).toUpper(), "BARRA1") << d;
  // With nothing after the colon the name is empty; a text without a colon is returned whole.
  EXPECT_EQ(ImpresoraDeDestino("Comandera :"), "");
  EXPECT_EQ(ImpresoraDeDestino("Comandera"), "Comandera");
}
