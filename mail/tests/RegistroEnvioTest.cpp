// The mail log and the answered mark.

#include "mail/RegistroEnvio.h"
#include "mail/tests/PruebaCorreo.h"

using namespace mail;

// One successful and one failed send from the same form must leave two rows: index 0 is the
// success, index 1 the failure.
TEST_F(PruebaCorreo, CadaEnvioDejaSuFilaConElResultado) {
  FormularioEnviar f;
  f.De = QStringLiteral("yo@orvolan.test");
  // The apostrophe shows that the address reaches the log unchanged instead of ending the SQL text
  // early.
  f.Para = QStringLiteral("o'brien@cliente.test");
  f.Asunto = QStringLiteral("Remito");
  f.Mensaje = QStringLiteral("Texto");
  f.txtAttach = QStringLiteral("/a.pdf;/b.pdf");
  f.TC = QStringLiteral("IR");
  f.IdComprobante = QStringLiteral("000100000045A");
  f.Cuenta = QStringLiteral("C001");
  f.cuenta.Usuario = QStringLiteral("envios@orvolan.test");
  f.MostrarAntes = true;
  cajas_->expectMsgBox(dialogs::vbOK, QStringLiteral("Mensaje enviado correctamente"));
  InformaEnvioCorrecto(f);
  // Disabled by hand so that the later check proves that the failure enables it again.
  f.cmdSendHabilitado = false;
  cajas_->expectMsgBox(dialogs::vbOK,
                       QStringLiteral("falló por las posibles razones:: \r\nsin red"));
  InformaEnvioFallido(f, QStringLiteral("sin red"));
  EXPECT_TRUE(f.cmdSendHabilitado);
  EXPECT_EQ(log("status"), QStringList({QStringLiteral("OK"), QStringLiteral("sin red")}));
  EXPECT_EQ(log("Para")[0], QStringLiteral("o'brien@cliente.test"));
  EXPECT_EQ(log("Adjunto")[0], QStringLiteral("/a.pdf;/b.pdf"));
  EXPECT_EQ(log("Usuario")[0], QStringLiteral("ANA"));
  EXPECT_EQ(log("Tipo")[0], QStringLiteral("E"));
  EXPECT_EQ(log("CuentaEmail")[1], QStringLiteral("envios@orvolan.test"));
  EXPECT_FALSE(log("FechaHora")[0].isEmpty());
}

TEST_F(PruebaCorreo, LaMarcaDeContestadoSoloAlcanzaAlCorreoDeSuUidl) {
  ejecuta(
      QStringLiteral("INSERT INTO V_MA_EMAILMOV (Tipo, uidl, status) VALUES ('R', '', 'N'), "
                     "('R', NULL, 'N'), ('R', 'x''1', 'N'), ('R', 'x2', 'N')"));
  // An empty or blank uidl must mark nothing, not even the rows whose own uidl is empty or NULL.
  ActualizaContestado(QStringLiteral(" ANA "), QString(), QString());
  ActualizaContestado(QStringLiteral(" ANA "), QStringLiteral("  "), QString());
  EXPECT_EQ(log("status"), QStringList(4, QStringLiteral("N")));
  // The stored 'x''1' is the text x'1, so only index 2 may change. The user's name must lose its
  // outer spaces and keep its apostrophe.
  ActualizaContestado(QStringLiteral(" O'Neil "), QStringLiteral("x'1"), QString());
  EXPECT_EQ(log("status"), QStringList({QStringLiteral("N"), QStringLiteral("N"),
                                        QStringLiteral("HTML"), QStringLiteral("N")}));
  EXPECT_EQ(log("contestadopor")[2], QStringLiteral("O'Neil"));
}

// When the insert is refused, the earlier row must keep its subject and status, and no second row
// may appear. The message box expected here is answered with Ignore.
TEST_F(PruebaCorreo, UnaFilaQueLaBaseRechazaNoPisaOtra) {
  ejecuta(QStringLiteral(
      "INSERT INTO V_MA_EMAILMOV (Tipo, Asunto, status) VALUES ('R', 'previo', 'N')"));
  FormularioEnviar f;
  f.Asunto = QString(300, QLatin1Char('x'));  // longer than the column
  cajas_->expectMsgBox(dialogs::vbIgnore);
  RegistrarEnvio(f, false, QString(), QString());
  EXPECT_EQ(log("Asunto"), QStringList{QStringLiteral("previo")});
  EXPECT_EQ(log("status"), QStringList{QStringLiteral("N")});
}
