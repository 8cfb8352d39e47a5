// Order tickets on a socat pty pair standing for the serial printer: the bytes that arrive
// are the golden ESC/POS bytes of a full, a kitchen and a bar ticket.

#include "data/Dll_Entorno.h"
#include "data/testing/BaseDatosPrueba.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/serial/PortMapping.h"
#include "platform/serial/testing/PtyPair.h"
#include "printing/ConfigComandera.h"
#include "printing/ImprimeEnComandera.h"

#include <QFile>

using namespace impresion;

namespace {

// The waiter is stored right-aligned in the master and otherwise on the voucher: they are
// compared trimmed. His name is cut to 15 characters as stored, then trimmed.
const char kFixture[] = R"sql(
INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, transporte, IdVendedor, Nombre, Importe)
  VALUES ('PE', '   100000007A', ' 12 ', '  1', ' JUAN PEREZ ', 1500);
INSERT INTO V_TA_VENDEDORES (idvendedor, NOMBRE) VALUES ('   1', ' MOZO UNO CON NOMBRE LARGO');
INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, TalleDefault, Pesable)
  VALUES ('MIL', 'MILANESA', 'C', 0), ('CER', 'CERVEZA', 'B', 0), ('QUE', 'QUESO', 'CB', 1);
INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDARTICULO, DESCRIPCION, CANTIDAD,
  Cantidadpreparada, CANTIDADAFACTURAR, IMPORTE) VALUES
  ('PE', '   100000007A', 'MIL', 'MILANESA A LA NAPOLITANA CON PAPAS FRITAS', 3, 1, 3, 150),
  ('PE', '   100000007A', 'CER', 'CERVEZA', 2, 0, 1, 1.1725),
  ('PE', '   100000007A', 'QUE', 'QUESO', 0.25, 0.25, 0, 10);
)sql";

// Takes the bytes as hexadecimal text, so the zero bytes inside the printer commands survive; a
// plain C string would end at the first one.
QByteArray Hex(const char* h) { return QByteArray::fromHex(h); }
// Each mode is ESC ! n (20 double width, 00 normal), a carriage return and ESC a n (0 left, 1
// centre, 2 right). kCorte is GS V 0, the full paper cut.
const QByteArray kAnchoCentrado = Hex("1b21200d1b6101"), kNormalCentrado = Hex("1b21000d1b6101"),
                 kNormalDerecha = Hex("1b21000d1b6102"), kNormalIzquierda = Hex("1b21000d1b6100"),
                 kAnchoDerecha = Hex("1b21200d1b6102"), kCorte = Hex("1d5600");

// Sends one COM number to a given path for the length of a scope; another number gets an empty
// path. The destructor puts an empty resolver back, so a later test does not inherit a path that
// is gone.
struct MappedPort {
  MappedPort(int number, const QString& path) {
    serial::SetPortResolver([number, path](int n) { return n == number ? path : QString(); });
  }
  ~MappedPort() { serial::SetPortResolver({}); }
};

class TicketComanda : public BaseDatosPrueba {
 protected:
  // The base class sets up first, then the database is opened and filled. NOMBRE is the business
  // name expected as the first line of the ticket.
  void SetUp() override {
    BaseDatosPrueba::SetUp();
    abreBaseDemo(QStringLiteral("comanda.db"), false);
    ejecuta(QString::fromUtf8(kFixture));
    fijaCfg(QStringLiteral("NOMBRE"), QStringLiteral("EL COMEDOR"));
  }
  // Leaves exactly one printer record, for this machine and user. The odd spellings are deliberate
  // inputs: "com3 " must still reach port 3, and the lower-case "s" must still print the voucher
  // line. The file is closed on return, so the record is written before a ticket is printed.
  void configura(bool detalle, const QString& puerto = QStringLiteral("com3 ")) {
    ConfigComandera c;
    c.Puesto = gEntorno().ObtieneNombreEquipo() + '|' + gEntorno().ObtieneUsuarioSistema();
    c.Impresora = QStringLiteral("SALON");
    c.Puerto = puerto;
    c.ImprimeEncabezado = "S";
    c.ImprimeDomicilio = "S";
    c.Domicilio = QStringLiteral("Av. Siempreviva 742");
    c.ImprimeComprobante = "s";
    c.ImprimeCliente = "S";
    c.ImprimePie = "S";
    c.Pie = QStringLiteral("Gracias por su visita");
    c.ImprimeDetalle = detalle ? "S" : "N";
    QFile f(RutaComanderas());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(RegistroComandera(c));
  }
  // The bytes that reach the printer for one ticket.
  QByteArray imprime(bool cocina, bool barra, int esperados, bool* completo = nullptr) {
    PtyPair pty;
    EXPECT_TRUE(pty.ok()) << "socat did not make the pty pair";
    // Declared after the pty pair, so the mapping is removed before the pair it points to is
    // destroyed.
    MappedPort map(3, pty.printerEnd());
    // Reading is requested before the ticket is sent and collected with get() afterwards. The
    // count comes from the golden text, so a change in its length changes how much is asked for.
    auto llegan = pty.readAsync(esperados, 5000);
    const bool r = ImprimeEnComandera("PE", "   100000007A", "Comandera : salon", cocina, barra,
                                      QDateTime(QDate(2026, 3, 9), QTime(21, 5)));
    if (completo) *completo = r;
    return llegan.get();
  }
  // The waiter's first 15 stored characters are " MOZO UNO CON N", 14 once trimmed. The voucher
  // number keeps its three leading blanks after the separating one, hence four blanks after PE.
  static QByteArray Cabecera(bool cliente = true) {
    QByteArray b = kAnchoCentrado + "EL COMEDOR\n" + kNormalCentrado + "Av. Siempreviva 742\n" +
                   kNormalDerecha + "\n" + "09/03/26 21:05\n" + "MESA:12  Mozo:MOZO UNO CON N\n" +
                   kNormalDerecha + "PE    100000007A\n";
    if (cliente) b += kNormalIzquierda + "JUAN PEREZ\n\n\n";
    return b;
  }
  // An empty total or sector still leaves its line feeds and the double-width command, so the
  // layout differs only in the text itself. The footer is the one part that disappears whole, and
  // the cut comes last.
  static QByteArray Cierre(const QByteArray& total, const QByteArray& sector, bool pie) {
    QByteArray b = "\n\n" + kAnchoDerecha + total + "\n\n" + sector + "\n\n";
    if (pie) b += kNormalCentrado + "Gracias por su visita\n";
    return b + "\n\n\n" + kCorte;
  }
};

}  // namespace

// Prices: 3 x 150,00 = 450,00, 0,25 x 10,00 = 2,50, and 2 x 1,1725 = 2,345 is expected as 2,34.
// TOTAL is the voucher's own 1500, not the lines' sum of 454,84. Lines are 33 characters: 24 of
// name and 9 of amount, or 6 of quantity and 27 of description, whose remainder is indented by 6.
TEST_F(TicketComanda, FullTicketWithDetailShowsPricesPiecesTotalAndFooter) {
  configura(true);
  const QByteArray esperado =
      Cabecera() + kNormalIzquierda + "[3,00 X $ 150,00]\n" +
      "MILANESA A LA NAPOLITANA$  450,00\n" + "3,00  MILANESA A LA NAPOLITANA CO\n" +
      "      N PAPAS FRITAS\n" + kNormalIzquierda + "[2,00 X $ 1,17]\n" +
      "CERVEZA                 $    2,34\n" + "2,00  CERVEZA\n" + kNormalIzquierda +
      "[0,25 X $ 10,00]\n" + "QUESO                   $    2,50\n" + "0,25  QUESO\n" +
      Cierre("TOTAL $  1500,00", "", true);
  bool completo = false;
  EXPECT_EQ(imprime(false, false, int(esperado.size()), &completo), esperado);
  EXPECT_TRUE(completo);
}

// QUESO carries both sector letters, CB: the kitchen computes 0,25 - 0,25 = 0 and drops it, while
// the bar computes 0,25 - 0 and prints it. The footer is absent although the record asks for it.
TEST_F(TicketComanda, KitchenAndBarTicketsFilterBySectorAndShowNoPrices) {
  configura(false);
  // Kitchen: 3 ordered, 1 prepared prints 2; the fully prepared cheese is left out.
  const QByteArray cocina = Cabecera() + "2,00  MILANESA A LA NAPOLITANA CO\n" +
                            "      N PAPAS FRITAS\n" + Cierre("", "** COCINA **\n", false);
  EXPECT_EQ(imprime(true, false, int(cocina.size())), cocina);
  // Bar: quantity less the quantity to invoice; the kitchen item is left out.
  const QByteArray barra =
      Cabecera() + "1,00  CERVEZA\n" + "0,25  QUESO\n" + Cierre("", "** BARRA **\n", false);
  EXPECT_EQ(imprime(false, true, int(barra.size())), barra);
}

// Quantity, price and name share the 24 characters before the amount: "[3,00 X $ 150,00] " takes
// 18, leaving 6 for MILANE.
TEST_F(TicketComanda, WithoutDetailEachItemIsOnePriceLine) {
  configura(false);
  const QByteArray esperado =
      Cabecera() + "[3,00 X $ 150,00] MILANE$  450,00\n" + "[2,00 X $ 1,17] CERVEZA $    2,34\n" +
      "[0,25 X $ 10,00] QUESO  $    2,50\n" + Cierre("TOTAL $  1500,00", "", true);
  EXPECT_EQ(imprime(false, false, int(esperado.size())), esperado);
}

TEST_F(TicketComanda, MissingPortOrPrinterGivesItsMessageAndPrintsNothing) {
  configura(true, QStringLiteral("COM9"));
  // Port 9 resolves to a path that was never created, so the failure comes from opening it. The
  // name after "Comandera :" is empty, yet the message names COM9, the port of the only record.
  MappedPort map(9, dir_.filePath(QStringLiteral("no-existe")));
  cajas_->expectMsgBox(dialogs::vbOK,
                       QStringLiteral("Error de Comunicacion con el Puerto seleccionado (COM9 ) "
                                      "verifiquelo y vuelva a intentarlo. EL COMPROBANTE NO SE HA "
                                      "IMPRESO"),
                       QStringLiteral("Aviso al operador!!"));
  EXPECT_FALSE(ImprimeEnComandera("PE", "   100000007A", "Comandera :", false, false));

  cajas_->expectMsgBox(dialogs::vbOK, QStringLiteral("No se ha configurado una comandera"),
                       QStringLiteral("Aviso al operador!!! - 7"));
  EXPECT_FALSE(ImprimeEnComandera("PE", "   100000007A", "Comandera : BARRA1", false, false));
  // Still one record long: asking for the unknown BARRA1 did not add one to the file.
  EXPECT_EQ(QFile(RutaComanderas()).size(), kLargoRegistroComandera);
}
