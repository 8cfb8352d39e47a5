// The automatic mail of a saved voucher, with its report as a PDF, to a real SMTP server.

#include "mail/ImpresionEnvio.h"
#include "mail/tests/PruebaCorreoAutomatico.h"

using namespace mail;

namespace {

// Three triggers compete for RM: the first lists only RMC, which merely begins with it; the third
// names RM but is out of use; the second has it whole in a list. Each has a different subject, so
// the subject of the mail tells which one was taken.
TEST_F(CorreoAutomatico, UnRemitoGrabadoSaleConSuPdfSegunElActivadorExacto) {
  activador("RMC", 0, "1", "Remito de compra");
  activador("IR, RM", 0, "1", "Remito");
  activador("RM", 1, "1", "De baja");
  verifica(QStringLiteral("RM"));

  const auto mails = peer_->mails(1);
  ASSERT_EQ(mails.size(), 1);
  const QJsonObject m = mails[0].info;
  EXPECT_EQ(m["rcpt_tos"].toArray(), QJsonArray({QStringLiteral("compras@cliente.test")}));
  // The trigger's subject is followed by the type and the voucher id in brackets.
  EXPECT_EQ(m["headers"].toObject()["Subject"].toString(),
            QStringLiteral("Remito(RM 000100000045A)"));
  const QStringList archivos = archivosEnvio();
  ASSERT_EQ(archivos.size(), 1) << archivos.join(' ').toStdString();  // the preview file is gone
  // No account was given, so the voucher id names the file: 000100000045A, then "1." and the
  // format.
  EXPECT_TRUE(archivos[0].endsWith(QStringLiteral("/000100000045A1.PDF")));
  // Closed to the machine's other users.
  EXPECT_EQ(int(QFile::permissions(dir_.filePath(QStringLiteral("E-MAILS")))) & 0x7077, 0x7000);
  // Compared byte by byte with the file on disk, so the mail carries the very file that was
  // rendered.
  EXPECT_EQ(Adjuntos(mails[0], "application/pdf"), QList<QByteArray>{LeeArchivo(archivos[0])});
  EXPECT_TRUE(TextoPdf(archivos[0]).contains(QStringLiteral("Comprobante RM 000100000045A")));
  ASSERT_EQ(impresion_->llamadas.size(), 2);  // the preview, then the attachment
  EXPECT_EQ(impresion_->llamadas[1].formulario, QStringLiteral("Todos"));
  EXPECT_EQ(log("status"), QStringList{QStringLiteral("OK")});
  EXPECT_EQ(log("TC"), QStringList{QStringLiteral("RM")});
  EXPECT_FALSE(FrmEnviarVisible());
}

// RMC contains RM but is another type, so no trigger applies. The check must then stop before its
// first effect: no rendering, no work folder, no mail and not even a log row.
TEST_F(CorreoAutomatico, SinActivadorNoSeHaceNada) {
  activador("RMC", 0, "1", "Remito de compra");
  verifica(QStringLiteral("RM"));
  EXPECT_TRUE(impresion_->llamadas.isEmpty());
  EXPECT_FALSE(QFile::exists(dir_.filePath(QStringLiteral("E-MAILS"))));
  EXPECT_TRUE(peer_->mails(0, 300).isEmpty());
  EXPECT_TRUE(log("status").isEmpty());
}

// Each case breaks the attachment at a different point: the print data cannot be prepared, the
// rendering answers false, or the rendering throws. All three must end with a notice and a log row
// that is not OK.
TEST_F(CorreoAutomatico, SinAdjuntoElCorreoNoSaleYQuedaComoFallido) {
  activador("RM", 0, "1", "Remito");
  const struct {
    bool datos, rinde, lanza;
    const char* aviso;
  } casos[] = {{false, true, false, "No se pudieron preparar los datos"},
               {true, false, false, "No se pudo generar el archivo adjunto"},
               // The operator goes on past the failed rendering: still no mail.
               {true, true, true, "No se pudo imprimir el comprobante RM"}};
  for (const auto& c : casos) {
    // All three switches are set on each pass, so no case inherits the failure of the one before.
    impresion_->datos = c.datos;
    impresion_->rinde = c.rinde;
    impresion_->lanza = c.lanza;
    // Only the throwing case shows two boxes: the error, answered Ignore, and then the notice that
    // the mail does not go.
    if (c.lanza) cajas_->expectMsgBox(dialogs::vbIgnore, QStringLiteral("No se puede imprimir"));
    cajas_->expectMsgBox(dialogs::vbOK, QString::fromUtf8(c.aviso));
    verifica(QStringLiteral("RM"));
  }
  EXPECT_TRUE(peer_->mails(0, 300).isEmpty());
  // One row for each of the three passes, read together at the end.
  ASSERT_EQ(log("status").size(), 3);
  for (const QString& s : log("status")) EXPECT_NE(s, QStringLiteral("OK"));
}

TEST_F(CorreoAutomatico, UnNuloEnElAsuntoDelActivadorSeNombraYElEnvioQuedaRegistrado) {
  activador("RM", 0, "1", "Remito");
  // The NUL is put into the trigger's subject by SQLite's char(0), straight in the database file.
  EjecutaEnArchivo(dir_.filePath(QStringLiteral("correo.db")),
                   "UPDATE V_MA_EMAIL SET Asunto = 'Remito' || char(0) || 'x'");
  // The boxes are expected in this order. The middle one is answered Ignore, and the failure must
  // still be told and logged after it.
  cajas_->expectMsgBox(dialogs::vbOK, QStringLiteral("un carácter nulo (código 0)"),
                       QStringLiteral(" No se envió el correo. "));
  cajas_->expectMsgBox(dialogs::vbIgnore);
  cajas_->expectMsgBox(dialogs::vbOK, QStringLiteral("carácter nulo"),
                       QStringLiteral(" Error al enviar el amil "));
  verifica(QStringLiteral("RM"));
  EXPECT_TRUE(peer_->mails(0, 300).isEmpty());
  // The log holds a visible backslash and 0 where the subject had the NUL: RegistrarEnvio passes
  // its texts through TextoSinNul, so this row can be stored although the mail could not go.
  EXPECT_EQ(log("Asunto"), QStringList{QStringLiteral("Remito\\0x(RM 000100000045A)")});
  ASSERT_EQ(log("status").size(), 1);
  EXPECT_TRUE(log("status")[0].contains(QStringLiteral("carácter nulo")));
}

// The account's contacts for the voucher family, else its own address, else the trigger's.
TEST_F(CorreoAutomatico, ParaSaleDeLosContactosDeLaCuenta) {
  // With NULL in place of 1 the form is shown instead of the mail being sent, so Para can be read
  // from it.
  activador("RM", 0, "NULL", "Remito");
  // The third contact has mailPGCB at 0 and must be left out; the other two are joined with ";".
  ejecuta(
      QStringLiteral("INSERT INTO MA_CONTACTOS (CuentaRel, email, mailPGCB) VALUES ('CLI01', "
                     "'pagos@cliente.test', 1), ('CLI01', 'ventas@cliente.test', 1), ('CLI01', "
                     "'otro@cliente.test', 0)"));
  // CLI02 has no contacts, only an address of its own, which makes it the second choice.
  ejecuta(
      QStringLiteral("INSERT INTO MA_CUENTASADIC (CODIGO, mail) VALUES ('CLI02', "
                     "'admin@cliente2.test')"));
  // One account for each source: CLI01 has contacts and CLI02 its own address. CLI03 has neither
  // and the last case names no account, so both fall back to the trigger's address.
  const struct {
    const char *cuenta, *para;
  } casos[] = {{"CLI01", "pagos@cliente.test;ventas@cliente.test"},
               {"CLI02", "admin@cliente2.test"},
               {"CLI03", "compras@cliente.test"},
               {"", "compras@cliente.test"}};
  for (const auto& c : casos) {
    verifica(QStringLiteral("RM"), QString::fromLatin1(c.cuenta));
    ASSERT_TRUE(FrmEnviarVisible());
    EXPECT_EQ(gFrmEnviar().d.Para, QString::fromLatin1(c.para)) << c.cuenta;
  }
}

// The account is chosen to look like a path that climbs out of the work folder, since its text
// also names the attachment.
TEST_F(CorreoAutomatico, ConConfirmacionSeMuestraElFormularioLleno) {
  activador("RM", 0, "NULL", "Remito");
  verifica(QStringLiteral("RM"), QStringLiteral("../../fuera"));
  ASSERT_TRUE(FrmEnviarVisible());
  const FormularioEnviar& d = gFrmEnviar().d;
  EXPECT_TRUE(d.MostrarAntes);
  // The account itself is kept as given; only the file name made from it is changed.
  EXPECT_EQ(d.Cuenta, QStringLiteral("../../fuera"));
  EXPECT_EQ(d.Para, QStringLiteral("compras@cliente.test"));
  EXPECT_EQ(d.TxtComen, QStringLiteral("Le enviamos el comprobante"));
  // The account's text names the file, which stays in the work folder.
  EXPECT_TRUE(d.txtAttach.startsWith(d.CarpetaTrabajo)) << d.txtAttach.toStdString();
  // The prefix check alone would also accept the folder followed by "../../fuera". With no "/"
  // left after the folder, the name cannot lead to another one.
  EXPECT_FALSE(d.txtAttach.mid(d.CarpetaTrabajo.size()).contains(QLatin1Char('/')));
  // The attachment is rendered before the form appears, while the mail itself waits for the user.
  EXPECT_TRUE(QFile::exists(d.txtAttach));
  EXPECT_TRUE(peer_->mails(0, 300).isEmpty());
}

// A type counts only when it stands whole in the trigger's list, whatever its case and the blanks
// around it: RM is found in "IR,RM" but not in RMC.
TEST(ActivadorTest, ElTipoDebeFigurarEntero) {
  EXPECT_TRUE(ActivadorIncluye(QStringLiteral("IR,RM"), QStringLiteral("rm")));
  EXPECT_TRUE(ActivadorIncluye(QStringLiteral(" RM "), QStringLiteral("RM")));
  EXPECT_FALSE(ActivadorIncluye(QStringLiteral("RMC"), QStringLiteral("RM")));
  // Whatever the list's marks between types: quotes, dashes, brackets, dots.
  for (const char* lista : {"'IR','RM'", "IR-RM", "(IR) (RM)", "IR.RM", "\"RM\""})
    EXPECT_TRUE(ActivadorIncluye(QString::fromLatin1(lista), QStringLiteral("RM"))) << lista;
  // The "@" belongs to the type and does not separate, unlike the ";" before it.
  EXPECT_TRUE(ActivadorIncluye(QStringLiteral("CB;@CJA"), QStringLiteral("@cja")));
  EXPECT_FALSE(ActivadorIncluye(QStringLiteral("'RMC'"), QStringLiteral("RM")));
  // A "%" is plain text here and not a wildcard that would match every list; an empty type matches
  // nothing either.
  EXPECT_FALSE(ActivadorIncluye(QStringLiteral("IR"), QStringLiteral("%")));
  EXPECT_FALSE(ActivadorIncluye(QStringLiteral("IR"), QString()));
  EXPECT_EQ(CodigoFormato(QStringLiteral("pdf")), 31);
  EXPECT_EQ(CodigoFormato(QStringLiteral("XLS")), 25);
  // A format without a code gives 0.
  EXPECT_EQ(CodigoFormato(QStringLiteral("DOC")), 0);
}

// Families go by the whole type in any case: cb is a receipt, while CBX, which only begins like
// one, falls to the general voucher family.
TEST(ImpresionEnvioTest, FamiliaYSeleccionSegunElTipo) {
  const struct {
    const char* tc;
    FamiliaCorreo familia;
  } casos[] = {{"@CJA", FamiliaCorreo::CierreCaja}, {"cb", FamiliaCorreo::Recibo},
               {"CBFP", FamiliaCorreo::Recibo},     {"OPG", FamiliaCorreo::OrdenPago},
               {"GAN", FamiliaCorreo::OrdenPago},   {"RM", FamiliaCorreo::Comprobante},
               {"CBX", FamiliaCorreo::Comprobante}};
  for (const auto& c : casos) EXPECT_EQ(FamiliaDe(QString::fromLatin1(c.tc)), c.familia) << c.tc;
  // The account is trimmed and its quote doubled, so " P'1 " becomes 'P''1'. The sales type RM
  // below starts from no selection.
  EXPECT_EQ(SeleccionInicial(QStringLiteral("rmc"), QStringLiteral(" P'1 ")),
            QStringLiteral("{C_MV_CPTE.CUENTA}= 'P''1'"));
  EXPECT_TRUE(SeleccionInicial(QStringLiteral("RM"), QStringLiteral("P1")).isEmpty());
}

}  // namespace
