// A voucher saved at the real window with the program's services: its print data, and its
// automatic mail to a real SMTP server (aiosmtpd, started on 127.0.0.1) with the voucher's
// report attached as a PDF, read back with pdftotext; a mail that cannot go loses no voucher.

#include "app/tests/VentanaServicios.h"

#include "mail/FrmEnviar.h"
#include "mail/testing/EnviosRegistrados.h"
#include "platform/forms/TextBox.h"
#include "platform/grid/KeyCodes.h"
#include "platform/net/TrustStore.h"
#include "platform/net/testing/Peers.h"
#include "platform/net/testing/TestCertificates.h"
#include "printing/GeneraAuxiliarComprobantes.h"
#include "schema/tests/BaseAnterior.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

using namespace ventana_servicios;
using net_testing::Certificates;
using net_testing::SmtpMode;
using net_testing::SmtpPeer;

// Types and saves vouchers at the warehouse window, then checks the print data, the mail an SMTP
// peer received and the send log. Servidor starts the peer, then stores an account and a trigger
// in the open database, so it has to run before the save that should send the mail. Salida saves
// an issue (VS), while the receipt tests (IR) call Ingreso and Graba themselves. TextoAdjunto,
// Cuerpo, Envios and LineasImpresas read the results back, and the voucher checks rely on numero_,
// the number of the voucher saved last.
class CorreoVentana : public VentanaServicios {
 protected:
  void SetUp() override {
    VentanaServicios::SetUp();
    ASSERT_TRUE(Certificates().ok) << Certificates().error.toStdString();
    net::SetInstallationCaFile(Certificates().caFile);
  }
  // The mail form is released and the CA file cleared before the base fixture goes. The peer is a
  // local of each test, so it has already ended by now.
  void TearDown() override {
    mail::LiberaFrmEnviar();
    net::SetInstallationCaFile(QString());
    VentanaServicios::TearDown();
  }
  // The session user's account on the server (its kind from the company's settings), and a
  // trigger that mails the type at once (or shows the mail form first).
  std::unique_ptr<SmtpPeer> Servidor(const QString& clave, const QString& cert, const QString& key,
                                     const QString& tipo = "VS", bool sinConfirmacion = true) {
    // The peer accepts kClave, while the parameter clave goes into the stored account. Passing a
    // different clave is how a test gets a refused login.
    auto peer = std::make_unique<SmtpPeer>(SmtpMode::StartTls, kUser, kClave, cert, key);
    // EXPECT because gtest's fatal assertions need a function that returns void.
    EXPECT_TRUE(peer->ready()) << peer->log().toStdString();
    // Needs the running peer, whose port becomes part of the account.
    CuentaCorreo(kUser, clave, peer->port());
    // Adds a trigger without removing earlier ones, so a test that calls this twice has to empty
    // the table in between.
    ejecuta(QStringLiteral(
                "INSERT INTO V_MA_EMAIL (codigoactivador, baja, SinConfirmacion, De, Para, Asunto, "
                "mensaje) VALUES ('%1', 0, %2, 'yo', 'compras@cliente.test', 'Vale de salida', 'Le "
                "enviamos el vale')")
                .arg(tipo)
                .arg(sinConfirmacion ? 1 : 0));
    // The caller owns the peer and has to keep it alive until the mails are read.
    return peer;
  }
  // An issue of 7 screws, typed and saved without the test print.
  void Salida(const std::function<void(dialogs::ScriptedDialogs&)>& correo) {
    FrmZxAlmacen& v = Ventana(QString());
    Nuevo(v, QStringLiteral("VS"), QStringLiteral("1"));
    Celda(1, c::Articulo, QStringLiteral("101"));
    Celda(1, c::Cantidad, QStringLiteral("7"));
    // correo receives the scripted dialogs, so a test can announce the boxes the mail brings up
    // during the save. An empty function announces none.
    Graba(v, {}, true, false, correo);
  }
  // The PDF attached to a mail, written to a file and read back.
  QString TextoAdjunto(const QJsonObject& m) {
    QByteArray pdf;
    for (const QJsonValue& p : m["parts"].toArray())
      if (p.toObject()["type"] == "application/pdf")
        pdf = QByteArray::fromBase64(p.toObject()["data"].toString().toLatin1());
    // A mail without a PDF gives an empty string, the same as a file that can't be opened.
    if (pdf.isEmpty()) return QString();
    // The name is fixed, so each call overwrites the last PDF. The issue test relies on it when it
    // renders this file as a picture.
    const QString archivo = dir_.filePath(QStringLiteral("recibido.pdf"));
    QFile f(archivo);
    if (!f.open(QIODevice::WriteOnly)) return QString();
    f.write(pdf);
    f.close();
    return TextoPdf(archivo);
  }
  // The HTML body of a received mail.
  QString Cuerpo(const QJsonObject& m) {
    // Returns the first HTML part, decoded from base64 and then as UTF-8.
    for (const QJsonValue& p : m["parts"].toArray())
      if (p.toObject()["type"] == "text/html")
        return QString::fromUtf8(
            QByteArray::fromBase64(p.toObject()["data"].toString().toLatin1()));
    return QString();
  }
  QStringList Envios(const char* columna) { return EnviosRegistrados(QLatin1String(columna)); }

  // The print data of the receipt saved last: "code|description|quantity|lot" per line.
  QStringList LineasImpresas() {
    // Fixed to receipts: after saving another type, numero_ would not match this code.
    QString tc = QStringLiteral("IR");
    // The 13-character number is cut into 4 + 8 + 1: "   100009999A" gives "   1", "00009999" and
    // "A".
    const impresion::ResultadoImpresion r = impresion::GeneraAuxiliarComprobantes(
        tc, numero_.left(4), numero_.mid(4, 8), numero_.mid(12, 1), QStringLiteral("0"), 3, {}, {},
        {}, {}, {}, {}, {}, false);
    EXPECT_TRUE(r.correcto) << r.fallas.join('\n').toStdString();
    // Exactly one voucher must have been prepared; the query below then reads its rows.
    EXPECT_EQ(r.comprobantes, 1);
    ado::Recordset rs;
    QStringList lineas;
    // A failed query returns a single explanatory line, so the callers' check for two lines fails
    // and prints it.
    if (!rs.Open(QStringLiteral("SELECT Columna1, Columna2, Columna4, Columna8 FROM AUX_MV_CPTE "
                                "WHERE Tipo = 'IN' AND IdComprobante = '%1' ORDER BY ID")
                     .arg(numero_),
                 gDB().gCnn))
      return {QStringLiteral("print data not read")};
    // Going through double drops the decimals of a whole quantity, so 20 reads "20" however it is
    // stored. The lot is trimmed of padding.
    for (; !rs.EOF(); rs.MoveNext())
      lineas << QStringList{rs.Fields(0).Value().toString(), rs.Fields(1).Value().toString(),
                            QString::number(rs.Fields(2).Value().toDouble()),
                            rs.Fields(3).Value().toString().trimmed()}
                    .join('|');
    return lineas;
  }

  const QString kUser = QStringLiteral("deposito@orvolan.test");
  const QString kClave = QStringLiteral("k-9");
};

TEST_F(CorreoVentana, ASavedReceiptsPrintDataHoldItsLinesWithTheirLots) {
  FrmZxAlmacen& v = Ventana(QString());
  Ingreso(v);
  Graba(v, {}, true, false);
  const QStringList lineas = LineasImpresas();
  // Stops here on a wrong count, before the lines are indexed.
  ASSERT_EQ(lineas.size(), 2) << lineas.join('\n').toStdString();
  EXPECT_TRUE(lineas[0].startsWith(QStringLiteral("103|Pintura"))) << lineas[0].toStdString();
  // Bars on both sides match the whole quantity field: "|3|" is not found in "|13|" or "|30|".
  EXPECT_TRUE(lineas[0].contains(QStringLiteral("|3|"))) << lineas[0].toStdString();
  EXPECT_TRUE(lineas[0].contains(QStringLiteral("L-2026-09"))) << lineas[0].toStdString();
  EXPECT_TRUE(lineas[1].startsWith(QStringLiteral("101|Tornillo"))) << lineas[1].toStdString();
  EXPECT_TRUE(lineas[1].contains(QStringLiteral("|20|"))) << lineas[1].toStdString();
}

// A database file made before the voucher views (its V_MV_CPTE a table of its own) is brought
// up to date when the program opens it: a receipt saved on it has its print data and its mail.
TEST_F(CorreoVentana, AReceiptSavedOnAnOlderDatabaseFileIsPrintedAndMailed) {
  const QString anterior = dir_.filePath(QStringLiteral("anterior.db"));
  QString error;
  ASSERT_TRUE(schema_prueba::CreaBaseAnterior(anterior, &error)) << error.toStdString();
  // The fixture's own database is closed first, because gDB() is shared and is about to open the
  // older file.
  gDB().CierraConexion();
  AbreBaseEmbebida(anterior);
  ASSERT_TRUE(gDB().gOpenFlag);
  // Comes after the older file is open, since the account and the trigger are written to whichever
  // database is open.
  auto servidor =
      Servidor(kClave, Certificates().serverCert, Certificates().serverKey, QStringLiteral("IR"));
  FrmZxAlmacen& v = Ventana(QString());
  Ingreso(v);
  Graba(v, {}, true, false, {});
  const QStringList lineas = LineasImpresas();
  ASSERT_EQ(lineas.size(), 2) << lineas.join('\n').toStdString();
  EXPECT_TRUE(lineas[0].startsWith(QStringLiteral("103|Pintura"))) << lineas[0].toStdString();
  EXPECT_TRUE(lineas[1].startsWith(QStringLiteral("101|Tornillo"))) << lineas[1].toStdString();
  const auto mails = servidor->mails(1);
  ASSERT_EQ(mails.size(), 1);
  // The mailed report is checked as well as the print rows, so both uses of the updated views are
  // covered.
  const QString texto = TextoAdjunto(mails[0].info);
  for (const QString& e : {QStringLiteral("IR ") + numero_, QStringLiteral("Pintura"),
                           QStringLiteral("L-2026-09"), QStringLiteral("Tornillo")})
    EXPECT_TRUE(texto.contains(e)) << e.toStdString() << "\n" << texto.toStdString();
  EXPECT_EQ(Envios("status"), QStringList{QStringLiteral("OK")});
}

// Mailed without confirmation, an issue goes as its own report ("Vale de Salida") over the print
// rows, with the company's header; the trigger's message is the body once.
TEST_F(CorreoVentana, ASavedIssueArrivesWithItsReportAsPdf) {
  auto servidor = Servidor(kClave, Certificates().serverCert, Certificates().serverKey);
  Salida({});
  const auto mails = servidor->mails(1);
  ASSERT_EQ(mails.size(), 1);
  const QJsonObject m = mails[0].info;
  EXPECT_EQ(m["rcpt_tos"].toArray(), QJsonArray({QStringLiteral("compras@cliente.test")}));
  // The trigger's subject plus type and number in brackets, as for mails sent without the form.
  EXPECT_EQ(m["headers"].toObject()["Subject"].toString(),
            QStringLiteral("Vale de salida(VS %1)").arg(numero_));
  const QString texto = TextoAdjunto(m);
  ASSERT_FALSE(texto.isEmpty());
  for (const QString& e :
       {QStringLiteral("VALE DE SALIDA"), QStringLiteral("Orvolan Demo"),
        QStringLiteral("VS ") + numero_, QStringLiteral("ORIGINAL"), QStringLiteral("Tornillo")})
    EXPECT_TRUE(texto.contains(e)) << e.toStdString() << "\n" << texto.toStdString();
  // That title belongs to the window's test print; finding it here would mean the wrong report was
  // attached.
  EXPECT_FALSE(texto.contains(QStringLiteral("TESTIGO DE CARGA"))) << texto.toStdString();
  // Counts a word of the trigger's message to show that the body does not repeat it.
  EXPECT_EQ(Cuerpo(m).count(QStringLiteral("enviamos")), 1) << Cuerpo(m).toStdString();
  EXPECT_EQ(Envios("status"), QStringList{QStringLiteral("OK")});
  // The first page as the customer sees it.
  const QString png = testing_support::outputDir(QStringLiteral("forms")) +
                      QStringLiteral("/correo-vale-de-salida");
  // Reads the file TextoAdjunto wrote above and waits for pdftoppm to end. With -singlefile the
  // output is the given name plus ".png", without a page number.
  QProcess::execute(QStringLiteral("pdftoppm"),
                    {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
                     QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-singlefile"),
                     dir_.filePath(QStringLiteral("recibido.pdf")), png});
  EXPECT_TRUE(QFile::exists(png + QStringLiteral(".png")));
}

TEST_F(CorreoVentana, ASavedReceiptArrivesWithItsReceptionReport) {
  auto servidor =
      Servidor(kClave, Certificates().serverCert, Certificates().serverKey, QStringLiteral("IR"));
  FrmZxAlmacen& v = Ventana(QString());
  Ingreso(v);
  Graba(v, {}, true, false, {});
  const auto mails = servidor->mails(1);
  ASSERT_EQ(mails.size(), 1);
  const QString texto = TextoAdjunto(mails[0].info);
  // "23,00" is the total quantity of the two lines: 3 of article 103 plus 20 of article 101.
  for (const QString& e : {QStringLiteral("INGRESO A DEPÓSITO"), QStringLiteral("IR ") + numero_,
                           QStringLiteral("Pintura"), QStringLiteral("L-2026-09"),
                           QStringLiteral("Tornillo"), QStringLiteral("23,00")})
    EXPECT_TRUE(texto.contains(e)) << e.toStdString() << "\n" << texto.toStdString();
  EXPECT_EQ(Envios("status"), QStringList{QStringLiteral("OK")});
}

// The trigger asks for confirmation: the mail form opens after the save with the voucher's
// report attached; the user changes the subject and names two recipients before F2.
TEST_F(CorreoVentana, TheMailFormLetsTheUserChangeTheMailBeforeItGoes) {
  auto servidor = Servidor(kClave, Certificates().serverCert, Certificates().serverKey,
                           QStringLiteral("VS"), false);
  Salida({});
  mail::FrmEnviar& f = mail::gFrmEnviar();
  // With confirmation asked for, the save leaves the form open and the mail waits for F2.
  ASSERT_TRUE(f.isVisible());
  forms::testing::FormDriver form(&f);
  // TxtFields(2) holds the subject and TxtFields(1) the recipients, separated by semicolons.
  form.As<forms::TextBox>(QStringLiteral("TxtFields(2)"))
      ->SetText(QStringLiteral("Vale de salida corregido"));
  form.As<forms::TextBox>(QStringLiteral("TxtFields(1)"))
      ->SetText(QStringLiteral("a@cliente.test; b@cliente.test"));
  // Registered before F2 because the box appears while the key is being handled.
  form.Boxes().expectMsgBox(dialogs::vbOK, QStringLiteral("Mensaje enviado correctamente"));
  form.Press(grid::vbKeyF2);
  const auto mails = servidor->mails(1);
  ASSERT_EQ(mails.size(), 1);
  const QJsonObject m = mails[0].info;
  // One typed line becomes two recipients, and the blank after the semicolon is not part of the
  // second address.
  EXPECT_EQ(m["rcpt_tos"].toArray(),
            QJsonArray({QStringLiteral("a@cliente.test"), QStringLiteral("b@cliente.test")}));
  // The subject goes out exactly as typed, with no type and number added.
  EXPECT_EQ(m["headers"].toObject()["Subject"].toString(),
            QStringLiteral("Vale de salida corregido"));
  const QString texto = TextoAdjunto(m);
  for (const QString& e : {QStringLiteral("VS ") + numero_, QStringLiteral("Tornillo")})
    EXPECT_TRUE(texto.contains(e)) << e.toStdString() << "\n" << texto.toStdString();
  EXPECT_EQ(Envios("status"), QStringList{QStringLiteral("OK")});
  EXPECT_EQ(Filas("VS"), 1);
}

TEST_F(CorreoVentana, AMailThatCannotGoIsToldAndLoggedAndTheVoucherStays) {
  // The first case stores a password the peer does not accept. The second gives the peer a
  // self-signed certificate, which the installed test CA did not issue. The box titles differ by a
  // full stop, so they are kept per case.
  const struct {
    const char* caso;
    QString clave, cert, key, texto, titulo;
  } casos[] = {
      {"refused login", QStringLiteral("otra"), Certificates().serverCert, Certificates().serverKey,
       QStringLiteral("no son correctas."), QStringLiteral(" No se envió el correo ")},
      {"untrusted certificate", kClave, Certificates().selfSignedCert, Certificates().selfSignedKey,
       QString(), QStringLiteral(" No se envió el correo. ")},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    // Empties triggers and log, so the second round again has one trigger and one log row.
    ejecuta(QStringLiteral("DELETE FROM V_MA_EMAIL; DELETE FROM V_MA_EMAILMOV"));
    auto servidor = Servidor(c.clave, c.cert, c.key);
    // Two boxes are expected in this order: the failed mail, answered OK, and then one for which
    // just the answer, Abort, is given.
    Salida([&](dialogs::ScriptedDialogs& cajas) {
      cajas.expectMsgBox(dialogs::vbOK, c.texto, c.titulo);
      cajas.expectMsgBox(dialogs::vbAbort);
    });
    EXPECT_TRUE(servidor->mails(0, 300).isEmpty());
    const QStringList estados = Envios("status");
    ASSERT_EQ(estados.size(), 1);
    EXPECT_NE(estados[0], QStringLiteral("OK"));
    // The log must not reveal the password that was tried, "otra" in the first case.
    EXPECT_FALSE(estados[0].contains(QStringLiteral("otra")));
    // The voucher's row is still there: the failed mail does not undo the save.
    EXPECT_EQ(Filas("VS"), 1);
  }
}

}  // namespace
