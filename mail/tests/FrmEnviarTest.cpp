// The mail form: its layout, the address book's choice, opening attachments and F2.

#include "data/Dll_Utiles.h"
#include "mail/AccionesFormulario.h"
#include "mail/FrmEnviar.h"
#include "mail/ListaAdjuntos.h"
#include "mail/SelectorAdjuntos.h"
#include "mail/tests/PruebaCorreo.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/testing/FormDriver.h"
#include "platform/grid/KeyCodes.h"
#include "platform/net/TrustStore.h"
#include "platform/net/testing/Files.h"
#include "platform/net/testing/Peers.h"
#include "platform/net/testing/TestCertificates.h"

#include <QDesktopServices>
#include <QJsonArray>
#include <QPlainTextEdit>
#include <QTextBrowser>
#include <QUrl>

using namespace mail;
using net_testing::Certificates;

TEST(AccionesFormularioTest, LaLibretaDeDireccionesLlenaPara) {
  FormularioEnviar f;
  // A single address goes straight into Para. Two or more put a fixed text there and the addresses
  // in gDestinosMultiples, after a blank entry 0; the send later recognizes that text and reads
  // the list.
  EligeDestinos(f, {QStringLiteral("a@x.test")});
  EXPECT_EQ(f.Para, QStringLiteral("a@x.test"));
  EligeDestinos(f, {QStringLiteral("a@x.test"), QStringLiteral("b@x.test")});
  EXPECT_EQ(f.Para, QStringLiteral("Seleccion Multiple"));
  EXPECT_EQ(gDestinosMultiples, QStringList({QString(), "a@x.test", "b@x.test"}));
  // An empty choice clears Para but leaves the global list alone. The old addresses do no harm
  // while Para lacks the fixed text, since that text is what brings the list into use.
  EligeDestinos(f, {});
  EXPECT_TRUE(f.Para.isEmpty());
  EXPECT_EQ(gDestinosMultiples.size(), 3);  // the previous choice stays
  AgregaAdjuntos(f, {QStringLiteral("/a"), QStringLiteral("/b")});
  AgregaAdjuntos(f, {QStringLiteral("/c")});
  EXPECT_EQ(f.txtAttach, QStringLiteral("/a;/b;/c"));
}

namespace {
// The desktop's handler of files: notes what it is asked to open.
class ManejadorArchivos : public QObject {
  Q_OBJECT
 public:
  // Qt finds this method by name when a file URL is opened, so it must stay invokable and its name
  // must match the string given to setUrlHandler.
  Q_INVOKABLE void abre(const QUrl& url) { abierto = url; }
  QUrl abierto;
};

// "Abrir" with the box's text: the file the desktop was asked to open, empty when none.
QUrl Abre(const FormularioEnviar& f) {
  ManejadorArchivos desktop;
  // While this handler is set, opening a file URL ends up in the local object and starts no
  // program. It must be unset before the function returns, because the object is destroyed then
  // and Qt would keep pointing at it.
  QDesktopServices::setUrlHandler(QStringLiteral("file"), &desktop, "abre");
  EXPECT_TRUE(AbrirAdjunto(f, f.txtAttach, true));
  QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
  return desktop.abierto;
}
}  // namespace

// The attachment box's text: a name never cut at a ";" or a quote of its own; texts of paths
// without either stay as they were ("a;b;" too, whose last piece names no file).
TEST(ListaAdjuntosTest, LosNombresConSeparadorOComillasSeConservan) {
  // Names with a quote and a separator, with a separator alone, wholly in quotes, and with just a
  // space. Joined and split again, they must give the same four paths.
  const QStringList rutas{QStringLiteral("/t/va\"le;x.pdf"), QStringLiteral("/t/a;b"),
                          QStringLiteral("/t/\"c\""), QStringLiteral("/t/IR 45.pdf")};
  const QString texto = UneAdjuntos(rutas);
  EXPECT_EQ(SeparaAdjuntos(texto), rutas) << texto.toStdString();
  // Quotes count when they open a piece and are closed: they are then removed. A quote in the
  // middle of a name is kept, and one that is never closed is plain text, so that piece still ends
  // at the next separator. Spaces around a piece are trimmed, and an empty text gives no pieces,
  // not one empty piece.
  const struct {
    const char* texto;
    QStringList piezas;
  } casos[] = {
      {"", {}},
      {"/a;/b;/c", {"/a", "/b", "/c"}},
      {"/a; /b ;", {"/a", "/b", ""}},
      {"\"/x y/a.pdf\"", {"/x y/a.pdf"}},
      {"/t/va\"le.pdf", {"/t/va\"le.pdf"}},
      {"\"/sin cierre;/b", {"\"/sin cierre", "/b"}},
  };
  for (const auto& c : casos)
    EXPECT_EQ(SeparaAdjuntos(QString::fromUtf8(c.texto)), c.piezas) << c.texto;
  EXPECT_EQ(UneAdjuntos({QStringLiteral("/a"), QStringLiteral("/b")}), QStringLiteral("/a;/b"));
}

TEST_F(PruebaCorreo, AbrirAbreElAdjuntoCuyoNombreTienePuntoYComa) {
  const QString ruta = dir_.filePath(QStringLiteral("va\"le;x.pdf"));
  net_testing::WriteBytes(ruta, "%PDF");
  FormularioEnviar f;
  f.CarpetaTrabajo = dir_.path();
  AgregaAdjuntos(f, {ruta});
  // The desktop must get the real path, without the quoting that the box's text needs for this
  // name.
  EXPECT_EQ(Abre(f), QUrl::fromLocalFile(ruta));
}

TEST_F(PruebaCorreo, SoloSeAbrenAdjuntosDeLaCarpetaDeTrabajo) {
  QTemporaryDir fuera;
  const QString ajeno = fuera.filePath(QStringLiteral("programa.sh"));
  net_testing::WriteBytes(ajeno, "#!/bin/sh\n");
  const QString propio = dir_.filePath(QStringLiteral("C1.PDF"));
  net_testing::WriteBytes(propio, "%PDF");
  FormularioEnviar f;
  f.CarpetaTrabajo = dir_.path();
  // Each request breaks the rule in its own way: a file elsewhere, two paths in one text although
  // each would be accepted alone, a file that does not exist, a path that climbs out of the
  // folder, and a web address. All of them show the notice and open nothing.
  for (const QString& pedido :
       {ajeno, propio + QLatin1Char(';') + propio, dir_.filePath(QStringLiteral("no.pdf")),
        dir_.filePath(QStringLiteral("../x")), QStringLiteral("https://orvolan.example/")}) {
    cajas_->expectMsgBox(dialogs::vbOK, QStringLiteral("carpeta de trabajo del correo"));
    EXPECT_FALSE(AbrirAdjunto(f, pedido, true)) << pedido.toStdString();
  }
  EXPECT_TRUE(ArchivoDeTrabajo(f, propio));
}

// A file the user picked with "..." opens wherever it is: it is the user's own choice.
// Typed into the box, the same file is refused.
TEST_F(PruebaCorreo, AbrirAbreElArchivoElegidoFueraDeLaCarpetaDeTrabajo) {
  QTemporaryDir documentos;
  const QString elegido = documentos.filePath(QStringLiteral("lista de precios.pdf"));
  net_testing::WriteBytes(elegido, "%PDF");
  FormularioEnviar f;
  f.CarpetaTrabajo = dir_.path();
  f.txtAttach = elegido;
  cajas_->expectMsgBox(dialogs::vbOK, QStringLiteral("carpeta de trabajo del correo"));
  EXPECT_FALSE(AbrirAdjunto(f, f.txtAttach, true));
  // The box is emptied first so that it holds just the picked path; added to the typed text, it
  // would read as two paths and be refused. What differs now is that AgregaAdjuntos made the form
  // remember the file as picked.
  f.txtAttach.clear();
  AgregaAdjuntos(f, {elegido});
  EXPECT_EQ(Abre(f), QUrl::fromLocalFile(elegido));
}

// The frames "Mensaje" and "Estado" have bold captions; their controls keep their own fonts.
TEST_F(PruebaCorreo, LosMarcosEnNegritaSoloTienenNegritaEnSuTitulo) {
  FrmEnviar* f = new FrmEnviar();
  forms::testing::FormDriver driver(f);
  // Qt hands a parent's font down to children that set none of their own, so making a frame bold
  // would make its contents bold too. The list mixes frames and controls to catch that; CmdAbrir
  // is bold in its own right.
  const std::pair<const char*, bool> casos[] = {
      {"Frame5(0)", false}, {"Frame3", true},     {"Frame4", true},      {"TxtFields(2)", false},
      {"txtAttach", false}, {"cmdBrowse", false}, {"CmdAbrir", true},    {"TxtComen", false},
      {"OptArriba", false}, {"lstStatus", false}, {"lblProgress", false}};
  for (const auto& [nombre, negrita] : casos) {
    const QString n = QString::fromLatin1(nombre);
    QWidget* w = f->findChild<QWidget*>(n);  // "Frame5(0)" is its name, not an array's
    if (!w) w = driver.As<QWidget>(n);
    ASSERT_TRUE(w) << nombre;
    EXPECT_EQ(w->font().bold(), negrita) << nombre;
  }
  EXPECT_FALSE(f->TxtMensaje->font().bold());
  EXPECT_FALSE(f->WebBrowser1->font().bold());
}

TEST_F(PruebaCorreo, ElFormularioEnviaConF2LoQueElUsuarioCambio) {
  ASSERT_TRUE(Certificates().ok);
  // This test uses the base fixture, which does not handle the authority file, so it installs it
  // here and clears it on its last line.
  net::SetInstallationCaFile(Certificates().caFile);
  const QString kUser = QStringLiteral("deposito@orvolan.test");
  net_testing::SmtpPeer peer(net_testing::SmtpMode::StartTls, kUser, QStringLiteral("k-9"),
                             Certificates().serverCert, Certificates().serverKey);
  ASSERT_TRUE(peer.ready()) << peer.log().toStdString();
  // The account is stored before the form is created, because the form loads it while being built.
  // The password goes in encrypted, as the form expects to read it.
  usuario(QStringLiteral("Otro"), kUser, gUtiles().EncriptaTexto(QStringLiteral("k-9")),
          QStringLiteral("Depósito"), QStringLiteral("127.0.0.1"));
  ejecuta(
      QStringLiteral("UPDATE TA_USUARIOS SET eMail_Server = ''"));  // kind and port of the company
  // With the user's own server left blank, the form must fall back to these company values. The
  // port check after the form is built proves that it did.
  fijaCfg(QStringLiteral("email_server"), QStringLiteral("Otro"));
  fijaCfg(QStringLiteral("email_puerto"), QString::number(peer.port()));
  // Three files picked in two goes, each attached as it was.
  const QList<QByteArray> bytes{net_testing::PatternBytes(30000, 5, 1),
                                net_testing::PatternBytes(700, 3, 2), QByteArray("lista\r\n")};
  const QStringList rutas{dir_.filePath(QStringLiteral("C1.PDF")),
                          dir_.filePath(QStringLiteral("C1 anexo.PDF")),
                          dir_.filePath(QStringLiteral("precios.txt"))};
  for (int i = 0; i < 3; ++i) net_testing::WriteBytes(rutas[i], bytes[i]);
  // One entry for each click on the browse button: two files, then nothing, then one file. The
  // empty entry stands for a cancelled dialog.
  QList<QStringList> elecciones{{rutas[0], rutas[1]}, {}, {rutas[2]}};
  // Takes the place of the modal file dialog, which would wait for a user. Returning false means
  // cancelled. It holds references to local variables, so it is removed as soon as the last click
  // is done.
  SetEjecutorAdjuntos([&](QFileDialog& q, QStringList& elegidos) {
    EXPECT_EQ(q.fileMode(), QFileDialog::ExistingFiles);
    EXPECT_EQ(q.windowTitle(), QStringLiteral("Select File Attachment(s)"));
    elegidos = elecciones.takeFirst();
    return !elegidos.isEmpty();
  });

  FrmEnviar* f = new FrmEnviar();
  forms::testing::FormDriver driver(f);
  EXPECT_EQ(f->d.cuenta.Puerto, QString::number(peer.port()));
  EXPECT_TRUE(f->TxtMensaje->isHidden());
  f->d.MostrarAntes = true;
  f->d.Asunto = QStringLiteral("Remito");
  f->d.Mensaje = QStringLiteral("Adjunto el remito");
  // Copies the values just set in d into the controls. From here on the controls hold what the
  // user sees and edits.
  f->MuestraValores();
  f->show();
  driver.Click(QStringLiteral("cmdBrowse"));
  driver.Boxes().expectMsgBox(dialogs::vbOK, QStringLiteral("Se ha seleccionado Cancelar."));
  driver.Click(QStringLiteral("cmdBrowse"));  // cancelled: nothing added
  driver.Click(QStringLiteral("cmdBrowse"));
  SetEjecutorAdjuntos({});
  // The cancelled round left the earlier files in place and added no stray separator. None of
  // these names needs quoting, not even the one with a space, so a plain join gives the same text.
  EXPECT_EQ(driver.As<forms::TextBox>(QStringLiteral("txtAttach"))->Text(), rutas.join(u';'));
  // The changes are typed into the controls and d is not touched, so the mail carries them only if
  // the form reads its controls back before sending.
  driver.As<forms::TextBox>(QStringLiteral("TxtFields(2)"))
      ->SetText(QStringLiteral("Remito corregido"));
  driver.As<forms::TextBox>(QStringLiteral("TxtFields(1)"))
      ->SetText(QStringLiteral("a@cliente.test; b@cliente.test"));
  driver.Boxes().expectMsgBox(dialogs::vbOK, QStringLiteral("Mensaje enviado correctamente"));
  driver.Press(grid::vbKeyF2);

  const auto mails = peer.mails(1);
  ASSERT_EQ(mails.size(), 1);
  // Two addresses typed in the box share one mail with two recipients, unlike a multiple
  // selection, which sends one mail to each.
  EXPECT_EQ(mails[0].info["rcpt_tos"].toArray(),
            QJsonArray({QStringLiteral("a@cliente.test"), QStringLiteral("b@cliente.test")}));
  EXPECT_EQ(mails[0].info["headers"].toObject()["Subject"].toString(),
            QStringLiteral("Remito corregido"));
  QList<QByteArray> recibidos;
  QStringList nombres;
  // Parts without a file name are the body and are passed over. Names and contents are gathered in
  // the order of arrival, so the checks below also prove that the attachments keep the order in
  // which they were picked.
  for (const QJsonValue& p : mails[0].info["parts"].toArray())
    if (!p.toObject()["filename"].toString().isEmpty()) {
      nombres << p.toObject()["filename"].toString();
      recibidos << QByteArray::fromBase64(p.toObject()["data"].toString().toLatin1());
    }
  EXPECT_EQ(nombres, QStringList({"C1.PDF", "C1 anexo.PDF", "precios.txt"}));
  EXPECT_EQ(recibidos, bytes);
  EXPECT_EQ(log("Asunto"), QStringList{QStringLiteral("Remito corregido")});
  EXPECT_EQ(log("status"), QStringList{QStringLiteral("OK")});
  EXPECT_FALSE(f->Loaded());  // shown for confirmation: unloaded after the send
  net::SetInstallationCaFile(QString());
}

#include "FrmEnviarTest.moc"
