// The working day's delivery, at the real window offscreen: a supplier's delivery note of the
// suite has its order ticket printed on the serial ticket printer (a socat pty pair, the bytes
// read at the far end), an issue takes its lines from it through the origin boxes, and the
// issue is then annulled. Balances, stock rows, audit rows and the error log after each step.

#include "voucher/window/tests/JornadaPrueba.h"

#include "data/Dll_Entorno.h"
#include "platform/forms/TextBox.h"
#include "platform/serial/PortMapping.h"
#include "platform/serial/testing/PtyPair.h"
#include "printing/ConfigComandera.h"
#include "printing/ImprimeEnComandera.h"

#include <QDateTime>

namespace {

using namespace jornada;

const char* const kRemito = "000100000042A";

class JornadaOrigen : public JornadaTrabajo {
 protected:
  void SetUp() override {
    JornadaTrabajo::SetUp();
    ejecuta(
        QStringLiteral("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, transporte, "
                       "IdVendedor, Nombre, "
                       "Importe) VALUES ('RM', '%1', 0, ' 3 ', '  7 ', ' Bulonera del Sur ', 124)")
            .arg(QLatin1String(kRemito)));
    ejecuta(
        QStringLiteral(
            "INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, Secuencia, IDARTICULO, DESCRIPCION, "
            "CANTIDAD, Cantidadpreparada, CANTIDADAFACTURAR, IMPORTE) VALUES "
            "('RM', '%1', 1, '                      101', 'Tornillo autoperforante 8 x 1\"', 40, "
            "0, "
            "40, 2.5), "
            "('RM', '%1', 2, '                      108', 'Tuerca hexagonal 8 mm', 30, 0, 30, 0.8)")
            .arg(QLatin1String(kRemito)));
    ejecuta(
        QStringLiteral("INSERT INTO V_TA_VENDEDORES (idvendedor, NOMBRE) VALUES ('7', "
                       "'RAMIRO CHOFER DE REPARTO')"));
  }
  void TearDown() override {
    serial::SetPortResolver({});
    JornadaTrabajo::TearDown();
  }
};

TEST_F(JornadaOrigen, ADeliveryNotesTicketItsIssueAndTheIssuesAnnulment) {
  {  // The order ticket of the delivery note, on the warehouse's serial printer.
    impresion::ConfigComandera c;
    c.Puesto = gEntorno().ObtieneNombreEquipo() + '|' + gEntorno().ObtieneUsuarioSistema();
    c.Impresora = QStringLiteral("DEPOSITO");
    c.Puerto = QStringLiteral("COM4");
    c.ImprimeEncabezado = c.ImprimeDomicilio = c.ImprimeComprobante = c.ImprimeCliente =
        c.ImprimePie = QStringLiteral("S");
    c.ImprimeDetalle = QStringLiteral("N");
    c.Domicilio = QStringLiteral("Av. San Martín 1234");
    c.Pie = QStringLiteral("Controlar al recibir");
    QFile f(impresion::RutaComanderas());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(impresion::RegistroComandera(c));
    f.close();
    PtyPair pty;
    ASSERT_TRUE(pty.ok()) << "socat did not make the pty pair";
    const QString extremo = pty.printerEnd();
    serial::SetPortResolver([extremo](int n) { return n == 4 ? extremo : QString(); });
    const auto h = [](const char* x) { return QByteArray::fromHex(x); };
    // Worked out by hand: ESC ! and ESC a for each mode, Windows-1252 text, 33 columns a line.
    const QByteArray esperado =
        h("1b21200d1b6101") + "Orvolan Demo S.A.\n" + h("1b21000d1b6101") +
        "Av. San Mart\xedn 1234\n" + h("1b21000d1b6102") + "\n" + "27/12/26 07:45\n" +
        "MESA:3  Mozo:RAMIRO CHOFER D\n" + h("1b21000d1b6102") + "RM " + kRemito + "\n" +
        h("1b21000d1b6100") + "Bulonera del Sur\n\n\n" + "[40,00 X $ 2,50] Tornill$  100,00\n" +
        "[30,00 X $ 0,80] Tuerca $   24,00\n" + "\n\n" + h("1b21200d1b6102") +
        "TOTAL $   124,00\n\n" + "\n\n" + h("1b21000d1b6101") + "Controlar al recibir\n" +
        "\n\n\n" + h("1d5600");
    auto llegan = pty.readAsync(int(esperado.size()), 5000);
    EXPECT_TRUE(impresion::ImprimeEnComandera(QStringLiteral("RM"), QString::fromLatin1(kRemito),
                                              QStringLiteral("Comandera : deposito"), false, false,
                                              QDateTime(QDate(2026, 12, 27), QTime(7, 45))));
    EXPECT_EQ(llegan.get().toHex(' ').toStdString(), esperado.toHex(' ').toStdString());
    CompruebaRegistro("ticket", {});
  }
  {  // The issue: the delivery note's key read into the origin box brings its lines.
    FrmZxAlmacen& v = Ventana(QString());
    Nuevo(v, QStringLiteral("VS"), QStringLiteral("1"));
    d_->Boxes().expectMsgBox(dialogs::vbOK, QStringLiteral("Proceso Completado!"));
    d_->Type(QStringLiteral("txtFields(8)"), QString::fromLatin1(kRemito) + QStringLiteral("RM\r"));
    d_->Boxes().verify();
    EXPECT_EQ(v.Campo(QStringLiteral("TC_Origen")).trimmed(), QStringLiteral("RM"));
    EXPECT_EQ(v.Campo(QStringLiteral("NUMERO_O")).trimmed(), QStringLiteral("00000042"));
    const stock::Grilla& g = v.Grilla();
    ASSERT_EQ(g.TextMatrix(1, c::Articulo).trimmed(), QStringLiteral("101"));
    EXPECT_EQ(g.TextMatrix(1, c::Cantidad).trimmed(), QStringLiteral("40"));
    ASSERT_EQ(g.TextMatrix(2, c::Articulo).trimmed(), QStringLiteral("108"));
    EXPECT_EQ(g.TextMatrix(2, c::Cantidad).trimmed(), QStringLiteral("30"));
    Graba(v, "15-salida-origen", true);
    Comprueba("issue from the delivery note", {{"101|1||", -40}, {"108|1||", -30}});
    CompruebaRegistro("issue", {QStringLiteral("VS|") + numero_ + QStringLiteral("|A")});
    // Each stock row names its origin.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ZX_ALMACEN WHERE LTRIM(TC) = 'VS' AND "
                                   "LTRIM(Tc_Origen) = 'RM' AND IdComprobante_Origen = '%1'")
                        .arg(QLatin1String(kRemito)))
                  .toInt(),
              2);
  }
  {  // The issue annulled: the stock as before it, its rows kept as annulled.
    FrmZxAlmacen& v = Ventana(QString());
    Carga(v, QStringLiteral("VS"), numero_.mid(4, 8));
    d_->Boxes().expectMsgBox(dialogs::vbYes, QStringLiteral("Confirma la baja"));
    d_->Boxes().expectMsgBox(dialogs::vbYes, QStringLiteral("desea anular este comprobante"));
    d_->Boxes().expectMsgBox(dialogs::vbOK, QStringLiteral("El Comprobante fue anulado con éxito"));
    d_->Screenshot(QStringLiteral("jornada-16-anulacion-origen"));
    d_->Press(121);
    d_->Boxes().verify();
    Comprueba("annulment", {{"101|1||", 40}, {"108|1||", 30}});
    // The annulment is a removal ("B") in the audit.
    CompruebaRegistro("annulment", {QStringLiteral("VS|") + numero_ + QStringLiteral("|B")});
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ZX_ALMACEN WHERE LTRIM(TC) = 'VS' AND "
                                   "Anulado = 1"))
                  .toInt(),
              2);
  }
}

}  // namespace
