// The registered connections of BASES.TXT, the secondary connection and the login dialog.

#include "data/Dll_Utiles.h"
#include "data/GlobalesSesion.h"
#include "platform/ado/Connection.h"
#include "platform/ado/ConnectionString.h"
#include "platform/ado/SqliteEngine.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/testing/TestSupport.h"
#include "session/LBM_Common.h"
#include "session/frmAcceso.h"
#include "session/tests/BaseSesion.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>

namespace {

// Each test works on its own BASES.TXT, written raw by escribe or built by AgregaBaseArchivo, and
// then looks at it in two ways: as bytes through lee and as entries through busca. A lookup also
// sets gServidorSecundario and gBaseSecundaria, so calling busca is what decides where a later
// ConectaBaseSecundaria goes.
class Bases : public BaseSesion {
 protected:
  // The functions under test take no path, so the tests hold only while those functions resolve
  // BASES.TXT to this same temporary folder.
  QString archivo() const { return ruta(QStringLiteral("BASES.TXT")); }
  // Replaces the whole file. It is opened without the Text flag, so each CR and LF reaches the
  // disk exactly as the test gives it, which the line-end cases depend on. A failed ASSERT leaves
  // only this helper; the calling test goes on.
  void escribe(const QByteArray& bytes) {
    QFile f(archivo());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
  }
  // A missing file and an empty one both come back as an empty array, so tests that need the file
  // to be absent ask QFile::exists instead.
  QByteArray lee() {
    QFile f(archivo());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  struct Entrada {
    QString nombre, base, usuario, clave, servidor;
  };
  // The output fields start empty and the sixth output is dropped. Empty fields therefore do not
  // show whether the lookup cleared them or left them alone; the test that needs to know calls
  // BuscaBaseArchivo itself with filled fields.
  Entrada busca(const QString& nombre) {
    Entrada e;
    QString a;
    BuscaBaseArchivo(nombre, e.nombre, e.base, e.usuario, e.clave, e.servidor, a);
    return e;
  }
};

TEST_F(Bases, WrittenEntriesAreFoundByNameInAnyCaseWhateverTheLineEnds) {
  const QByteArray cifrada = gUtiles().EncriptaTexto(QStringLiteral("x")).toLatin1();
  // The same two lines under three line ends. PRIMERA has the five fields of an entry, while MALA
  // splits into six and must be kept in the file without being found.
  const std::pair<const char*, QByteArray> archivos[] = {
      {"CR LF", "PRIMERA,B1,U1," + cifrada + ",SRV1\r\nMALA,con,coma,en,un,campo\r\n"},
      {"CR only", "PRIMERA,B1,U1," + cifrada + ",SRV1\rMALA,con,coma,en,un,campo\r"},
      {"no final break", "PRIMERA,B1,U1," + cifrada + ",SRV1\r\nMALA,con,coma,en,un,campo"},
  };
  for (const auto& [que, contenido] : archivos) {
    escribe(contenido);
    // The port is no argument of AgregaBaseArchivo; it is taken from this global. Server SRV with
    // 1500 here is stored as SRV:1500.
    gPuertoSecundario = QStringLiteral("1500");
    bool oracle = false;
    // The name goes in with blanks around it and is found without them. The password may hold a
    // comma because it is stored enciphered; in the database or the server a comma is refused.
    AgregaBaseArchivo(QStringLiteral(" STOCK / SRV "), QStringLiteral("STOCK"), QStringLiteral("u"),
                      QStringLiteral("cl,ve"), QStringLiteral("SRV"), QString(), oracle);
    const QByteArray escrito = lee();
    // The new line ends in CR LF even in the file whose older lines end in CR alone.
    EXPECT_TRUE(escrito.endsWith("\r\n")) << que;
    // The old lines are kept and the new one stands on a line of its own.
    EXPECT_EQ(LineasArchivoBases(archivo()).size(), 3) << que;
    // The old bytes must still open the file unchanged: adding an entry neither converts their
    // line ends nor drops the malformed line. Where the last line had no break, one is added after
    // it.
    EXPECT_TRUE(escrito.startsWith(contenido)) << que;

    const Entrada e = busca(QStringLiteral("stock / srv"));
    EXPECT_EQ(e.nombre, QStringLiteral("STOCK / SRV")) << que;
    EXPECT_EQ(e.base, QStringLiteral("STOCK")) << que;
    EXPECT_EQ(e.servidor, QStringLiteral("SRV:1500")) << que;
    // The lookup hands the password back still enciphered, so whoever uses it has to decipher it.
    EXPECT_EQ(gUtiles().DesencriptaTexto(e.clave), QStringLiteral("cl,ve")) << que;
    EXPECT_EQ(gServidorSecundario, QStringLiteral("SRV:1500"));
    EXPECT_EQ(gBaseSecundaria, QStringLiteral("STOCK"));
    // The line with a comma in a field is no entry.
    busca(QStringLiteral("MALA"));
    // The lookup before this one left SRV:1500 here. A failed lookup has to empty the global, or a
    // later secondary connection would go to the previous entry's server.
    EXPECT_TRUE(gServidorSecundario.isEmpty()) << que;
    EXPECT_EQ(busca(QStringLiteral("primera")).servidor, QStringLiteral("SRV1")) << que;
  }
}

TEST_F(Bases, OracleAndAddressPartsOfANewEntry) {
  bool oracle = true;
  gPuertoSecundario = QStringLiteral("1521");
  AgregaBaseArchivo(QStringLiteral("ORA"), QStringLiteral("B"), QStringLiteral("u"), QString(),
                    QStringLiteral("HOST"), QStringLiteral("10.0.0.1"), oracle);
  // The stored server text is put together from four parts: "#" for Oracle, the host, "/" with the
  // address, and ":" with the port from the global.
  EXPECT_EQ(busca(QStringLiteral("ORA")).servidor, QStringLiteral("#HOST/10.0.0.1:1521"));
  EXPECT_FALSE(lee().startsWith('\r'));  // a new file gets no leading break
}

TEST_F(Bases, ServerTextSplitIntoHostAndPort) {
  // The split has three results: the returned text, the argument rewritten in place and the port
  // global. "A/B:1500" returns A, turns the argument into A/A and sets 1500. "SRV" has no port and
  // sets 1433. "SRV:1500" has no slash, so its port stays in both texts as well as going to the
  // global.
  const struct {
    const char* entrada;
    const char* servidor;
    const char* puerto;
    const char* resultado;
  } casos[] = {
      {"A/B:1500", "A/A", "1500", "A"},
      {"SRV", "SRV", "1433", "SRV"},
      {"SRV:1500", "SRV:1500", "1500", "SRV:1500"},
  };
  for (const auto& c : casos) {
    // A fresh copy for each case, because the call changes the text it is given.
    QString s = QString::fromLatin1(c.entrada);
    EXPECT_EQ(SeparaServidorPuerto(s), QString::fromLatin1(c.resultado)) << c.entrada;
    EXPECT_EQ(s, QString::fromLatin1(c.servidor)) << c.entrada;
    EXPECT_EQ(gPuertoSecundario, QString::fromLatin1(c.puerto)) << c.entrada;
  }
}

TEST_F(Bases, SecondaryConnectionGoesToTheEntrysAddress) {
  abre();
  const QString otra = creaBase(QStringLiteral("empresa2.db"));
  bool oracle = false;
  // Name part OLD, address sqlite: the connection must reach the address.
  AgregaBaseArchivo(QStringLiteral("EMPRESA2"), otra, QStringLiteral("u"), QString(),
                    QStringLiteral("OLD/sqlite"), QString(), oracle);
  // The lookup has to come first: ConectaBaseSecundaria takes no arguments and uses what the
  // lookup left behind.
  busca(QStringLiteral("empresa2"));
  ConectaBaseSecundaria();
  EXPECT_TRUE(gDBSecundaria().gOpenFlag);
  EXPECT_EQ(gDBSecundaria().gServidor, QStringLiteral("sqlite"));
  EXPECT_EQ(gDBSecundaria().gDBName, otra);

  // A name no line carries: nothing happens.
  gDBSecundaria().gCnn->Close();
  // The flag is lowered by hand so that the last check can tell a call that did nothing from one
  // that opened a connection again.
  gDBSecundaria().gOpenFlag = false;
  busca(QStringLiteral("NINGUNA"));
  ConectaBaseSecundaria();
  EXPECT_FALSE(gDBSecundaria().gOpenFlag);
}

// The dialog feels like the suite's: the password shows "*", a focused button takes Enter.
TEST_F(Bases, ThePasswordShowsAStarAFocusedButtonTakesEnterAndAClickKeepsThePlaceholder) {
  frmAcceso f;
  EXPECT_EQ(f.TxtUserPassword->echoMode(), QLineEdit::Password);
  // The echo mode only says that the text is hidden. The character drawn in its place comes from
  // the style, so the style is asked for it with this box as the widget.
  EXPECT_EQ(QChar(f.TxtUserPassword->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter,
                                                        nullptr, f.TxtUserPassword)),
            QLatin1Char('*'));
  int pulsado = 0;
  QObject::connect(f.bcCancelar, &QPushButton::clicked, [&] { ++pulsado; });
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  // sendEvent delivers the key to the button directly and returns after it has been handled, so
  // the counter can be read on the next line without an event loop or real keyboard focus.
  QCoreApplication::sendEvent(f.bcCancelar, &enter);
  EXPECT_EQ(pulsado, 1);

  // Entering the user box with a click keeps its placeholder selected, ready to be typed over.
  f.show();
  // The two events follow the order of a real click, focus first and then the press. An ordinary
  // line edit moves the cursor on the press and loses its selection, so selecting the text on
  // focus alone would not pass.
  QFocusEvent entra(QEvent::FocusIn, Qt::MouseFocusReason);
  QCoreApplication::sendEvent(f.TxtUserId, &entra);
  QMouseEvent clic(QEvent::MouseButtonPress, QPointF(3, 3), QPointF(3, 3), Qt::LeftButton,
                   Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(f.TxtUserId, &clic);
  EXPECT_EQ(f.TxtUserId->selectedText(), QStringLiteral("Ingrese el usuario"));
}

TEST_F(Bases, TheDialogListsTheConnectionsAndLoadsTheChosenOne) {
  // Four lines, of which two make entries: the second has only blanks for a name and the third has
  // six fields, so the list skips both.
  escribe(
      "STOCK / SRV,STOCK,STOCK,x,SRV:1500\r\n   ,VACIA,u,x,S\r\nMALA,a,b,c,d,e\r\nOTRA / "
      "S2,OTRA,u,x,s2\r\n");
  frmAcceso f;
  // An ASSERT because the next lines dereference the first two items, which would be null in a
  // shorter list.
  ASSERT_EQ(f.lstBases->count(), 2);
  EXPECT_EQ(f.lstBases->item(0)->text(), QStringLiteral("STOCK / SRV"));
  EXPECT_EQ(f.lstBases->item(1)->text(), QStringLiteral("OTRA / S2"));
  // The first entry is loaded at once: server without its port, the port in its box.
  EXPECT_EQ(f.TxtServidor->text(), QStringLiteral("SRV"));
  EXPECT_EQ(f.TxtPuerto->text(), QStringLiteral("1500"));
  EXPECT_EQ(f.TxtDbName->text(), QStringLiteral("STOCK"));
  EXPECT_EQ(f.TxtUserId->text(), QStringLiteral("Ingrese el usuario"));  // placeholder
  // A user and a password are typed before the row changes, to show that choosing another entry
  // empties the password box again.
  f.TxtUserId->setText(QStringLiteral("ANA"));
  f.TxtUserPassword->setText(QStringLiteral("clave"));
  f.lstBases->setCurrentRow(1);
  EXPECT_EQ(f.TxtServidor->text(), QStringLiteral("s2"));
  EXPECT_EQ(f.TxtPuerto->text(), QStringLiteral("1500"));  // the last port value
  EXPECT_EQ(f.TxtUserPassword->text(), QString());         // stored login never shown
  // Lookup by display name is exact.
  EXPECT_TRUE(f.DatosBase(QStringLiteral("OTRA / S2")));
  // BuscaBaseArchivo ignores case but DatosBase does not, so a name has to be passed here exactly
  // as the list shows it.
  EXPECT_FALSE(f.DatosBase(QStringLiteral("otra / s2")));

  f.TxtDbName->setText(QStringLiteral(" stock "));
  f.TxtServidor->setText(QStringLiteral("srv:1500"));
  // The connection's name is made from the boxes: blanks trimmed, letters in upper case and the
  // port left out. " stock " and "srv:1500" give "STOCK / SRV", the name of the first entry, so
  // Registrar must see a duplicate.
  EXPECT_EQ(f.NombreConexion(), QStringLiteral("STOCK / SRV"));
  cajas_->expectMsgBox(dialogs::vbOK,
                       QStringLiteral("La conexion que intenta registrar ya existe "),
                       QStringLiteral("Atencion"));
  // The bytes are compared rather than the entries, so that even a rewrite with the same content
  // but other line ends would show.
  const QByteArray antes = lee();
  f.Registrar();
  EXPECT_EQ(lee(), antes);
  f.show();
  f.grab().save(testing_support::outputDir(QStringLiteral("session")) +
                QStringLiteral("/frmAcceso.png"));
}

TEST_F(Bases, ConectarWithoutFileRegistersTheTypedConnection) {
  abre();
  frmAcceso f;
  EXPECT_EQ(f.lstBases->count(), 0);
  f.TxtServidor->setText(QStringLiteral("sqlite"));
  f.TxtDbName->setText(base_);
  f.TxtUserId->setText(QStringLiteral("ANA"));
  f.TxtUserPassword->setText(QStringLiteral("x"));
  // With no entry to choose from, Conectar registers what was typed before it accepts, so one call
  // fills the file, the list and the login globals.
  f.Conectar();
  EXPECT_TRUE(f.Aceptar);
  EXPECT_EQ(gUsuarioLogeado, QStringLiteral("ANA"));
  EXPECT_EQ(gClaveUsuario, QStringLiteral("x"));
  const QStringList lineas = LineasArchivoBases(archivo());
  ASSERT_EQ(lineas.size(), 1);
  // The name part is in upper case, while the database field after the comma keeps the path as
  // typed. On a file system that tells case apart, an upper-case path would not open the file.
  EXPECT_TRUE(lineas[0].startsWith(base_.toUpper() + QStringLiteral(" / SQLITE,") + base_))
      << lineas[0].toStdString();
  EXPECT_EQ(f.lstBases->count(), 1);
  // The session's connection is as it was.
  EXPECT_TRUE(gDB().gOpenFlag);
  EXPECT_EQ(gDB().gDBName, base_);
}

TEST_F(Bases, ConectarIsNotAcceptedWhenTheConnectionCannotBeRegistered) {
  frmAcceso f;
  f.TxtServidor->setText(QStringLiteral("sqlite"));
  f.TxtDbName->setText(QStringLiteral("no-existe"));
  f.TxtUserId->setText(QStringLiteral("ANA"));
  // Two boxes are expected, in this order: the data layer's report, answered No, and then the
  // dialog's own notice. The login globals and the file must stay untouched after both.
  cajas_->expectMsgBox(dialogs::vbNo, QStringLiteral("Error"));  // the data layer's own report
  cajas_->expectMsgBox(dialogs::vbOK, QStringLiteral("NO SE PUDO CONECTAR AL SERVIDOR sqlite"),
                       QStringLiteral("AVISO AL OPERADOR"));
  f.Conectar();
  EXPECT_FALSE(f.Aceptar);
  EXPECT_TRUE(gUsuarioLogeado.isEmpty());
  EXPECT_FALSE(QFile::exists(archivo()));
}

TEST_F(Bases, AFileTheEngineRefusesIsReportedOnceWithoutLoginAdvice) {
  // The file exists, so opening it as a path works, but its 4096 bytes are no SQLite header. This
  // is a different failure from the missing database of the previous test. The inner block closes
  // the file, which flushes it before the engine reads it.
  const QString texto = ruta(QStringLiteral("texto.db"));
  {
    QFile f(texto);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
  }
  frmAcceso f;
  f.TxtServidor->setText(QStringLiteral("sqlite"));
  f.TxtDbName->setText(texto);
  f.TxtUserId->setText(QStringLiteral("ANA"));
  cajas_->expectMsgBox(dialogs::vbOK, QStringLiteral("texto.db no es una base de datos"),
                       QStringLiteral("Atencion!"));
  f.Conectar();
  cajas_->verify();
  // The count rules out a second box, such as the notice that no connection could be made.
  EXPECT_EQ(cajas_->shown().size(), 1);
  EXPECT_FALSE(f.Aceptar);
  EXPECT_FALSE(QFile::exists(archivo()));
}

TEST_F(Bases, UntouchedBoxesGiveEmptyValuesAndIncompleteOnesAreNotAccepted) {
  escribe("STOCK / SRV,STOCK,STOCK,x,SRV\r\n");
  frmAcceso f;
  // The chosen entry fills database and server; the user box shows its placeholder.
  EXPECT_EQ(f.TxtUserId->text(), QStringLiteral("Ingrese el usuario"));
  // Datos is the way to read the boxes, since text() also returns a placeholder. The user box
  // shows "Ingrese el usuario" and yet usuario is empty; the STOCK login stored in the entry is
  // not offered either.
  DatosConexion d = f.Datos();
  EXPECT_EQ(d.usuario, QString());
  EXPECT_EQ(d.clave, QString());
  EXPECT_EQ(d.dbName, QStringLiteral("STOCK"));
  f.TxtDbName->clear();  // its placeholder comes back: still no value
  EXPECT_EQ(f.TxtDbName->text(), QStringLiteral("ingrese el nombre de la base de datos"));
  EXPECT_EQ(f.Datos().dbName, QString());

  // A double-click on the entry: database and server, but no user.
  cajas_->expectMsgBox(dialogs::vbOK, QStringLiteral("Ingrese el usuario."),
                       QStringLiteral("Atencion"));
  // The signal is emitted by hand, without a mouse. It loads the entry again, which refills the
  // database cleared above, and then tries to connect, so the user is the only thing still
  // missing.
  emit f.lstBases->itemDoubleClicked(f.lstBases->item(0));
  EXPECT_FALSE(f.Aceptar);
  f.TxtUserId->setText(QStringLiteral("ANA"));
  // Now the user is there and the server is not, which leads to the other message.
  f.TxtServidor->clear();
  cajas_->expectMsgBox(dialogs::vbOK, QStringLiteral("Ingrese la base de datos y el servidor"));
  f.Conectar();
  EXPECT_FALSE(f.Aceptar);
  EXPECT_EQ(cajas_->pending(), 0);
  EXPECT_TRUE(gUsuarioLogeado.isEmpty());
}

TEST_F(Bases, FieldsTheFileCannotKeepAreRefusedAndNothingIsWritten) {
  // mensaje is a fragment that both the error thrown by AgregaBaseArchivo and the dialog's box
  // must contain. In the last case É is part of Windows-1252 and passes; only the character after
  // it is refused.
  const struct {
    const char* que;
    QString base;
    QString servidor;
    const char* mensaje;
  } casos[] = {
      {"comma in the database", QStringLiteral("STOCK,2"), QStringLiteral("SRV"), "comas"},
      {"comma in the server", QStringLiteral("STOCK"), QStringLiteral("SRV,1433"), "comas"},
      {"line break", QStringLiteral("STOCK\nX"), QStringLiteral("SRV"), "saltos de línea"},
      {"outside Windows-1252", QStringLiteral("ALMACÉN\u4e2d"), QStringLiteral("SRV"), "no admite"},
  };
  for (const auto& c : casos) {
    bool oracle = false;
    try {
      AgregaBaseArchivo(c.base + QStringLiteral(" / SRV"), c.base, QStringLiteral("u"),
                        QStringLiteral("x"), c.servidor, QString(), oracle);
      // Reached only if the call returns without throwing, which would mean that the entry was
      // accepted.
      ADD_FAILURE() << c.que << ": written";
    } catch (const vb::RuntimeError& e) {
      EXPECT_EQ(e.Number, 5) << c.que;
      EXPECT_TRUE(e.Description.contains(QString::fromUtf8(c.mensaje))) << c.que;
    }
    EXPECT_FALSE(QFile::exists(archivo())) << c.que;

    // The dialog says why before it tries to connect.
    frmAcceso f;
    f.TxtDbName->setText(c.base);
    f.TxtServidor->setText(c.servidor);
    f.TxtUserId->setText(QStringLiteral("ANA"));
    // A single box is expected. Had Registrar tried to connect to SRV first, a connection failure
    // would have been reported as well.
    cajas_->expectMsgBox(dialogs::vbOK, QString::fromUtf8(c.mensaje), QStringLiteral("Atencion"));
    EXPECT_FALSE(f.Registrar()) << c.que;
    EXPECT_FALSE(QFile::exists(archivo())) << c.que;
  }
  // Accented letters of the code page are kept and found again.
  bool oracle = false;
  AgregaBaseArchivo(QStringLiteral("ALMACÉN / SRV"), QStringLiteral("ALMACÉN"), QStringLiteral("u"),
                    QStringLiteral("x"), QStringLiteral("SRV"), QString(), oracle);
  // The lookup folds accented letters too: "almacén" has to match "ALMACÉN", so a comparison that
  // folds only A to Z is not enough.
  EXPECT_EQ(busca(QStringLiteral("almacén / srv")).base, QStringLiteral("ALMACÉN"));
}

TEST_F(Bases, ANameNoLineCarriesLeavesNothingOfTheLastLine) {
  escribe("UNA,B1,U1,x,SRV1\r\nOTRA,B2,U2,y,SRV2\r\n");
  // The fields start with text so that the loop below proves the lookup empties them. Neither
  // "previo" nor the values of OTRA, the last line read, may remain.
  Entrada e{QStringLiteral("previo"), QStringLiteral("previo"), QStringLiteral("previo"),
            QStringLiteral("previo"), QStringLiteral("previo")};
  QString a;
  BuscaBaseArchivo(QStringLiteral("NINGUNA"), e.nombre, e.base, e.usuario, e.clave, e.servidor, a);
  for (const QString& campo : {e.nombre, e.base, e.usuario, e.clave, e.servidor})
    EXPECT_EQ(campo, QString());
  EXPECT_TRUE(gServidorSecundario.isEmpty());
  EXPECT_EQ(busca(QStringLiteral("una")).servidor, QStringLiteral("SRV1"));
}

TEST_F(Bases, APortOfAnEarlierSplitIsNotAddedToAnotherServer) {
  abre();
  QString otro = QStringLiteral("OTRO:1500");
  // Leaves 1500 in the port global, as showing another connection in the dialog would.
  SeparaServidorPuerto(otro);
  ASSERT_EQ(gPuertoSecundario, QStringLiteral("1500"));
  frmAcceso f;
  f.TxtServidor->setText(QStringLiteral("sqlite"));
  f.TxtDbName->setText(base_);
  f.TxtUserId->setText(QStringLiteral("ANA"));
  EXPECT_TRUE(f.Registrar());
  // The boxes carry no port, so the entry must read "sqlite" and not "sqlite:1500". The global
  // still holds 1500 afterwards, so registering does not use it up or clear it.
  EXPECT_EQ(busca(base_.toUpper() + QStringLiteral(" / SQLITE")).servidor,
            QStringLiteral("sqlite"));
  EXPECT_EQ(gPuertoSecundario, QStringLiteral("1500"));
  // A server text with its own port keeps only that one.
  bool oracle = false;
  // The global is 1500 during this call, but the text brings 1600. The result is SRV:1600, with no
  // second port added behind it.
  AgregaBaseArchivo(QStringLiteral("P"), QStringLiteral("B"), QStringLiteral("u"), QString(),
                    QStringLiteral("SRV:1600"), QString(), oracle);
  EXPECT_EQ(busca(QStringLiteral("P")).servidor, QStringLiteral("SRV:1600"));
}

// The embedded engine, keeping every connection string it is opened with.
class MotorDeAperturas : public ado::SqliteEngine {
 public:
  explicit MotorDeAperturas(QStringList* abiertas) : abiertas_(abiertas) {}
  bool open(const QString& cadena, int espera, std::vector<ado::EngineError>& errores) override {
    // Noted before the real open, so that an attempt which fails is on the list too.
    abiertas_->append(cadena);
    return ado::SqliteEngine::open(cadena, espera, errores);
  }

 private:
  // Not owned: the list belongs to the test and has to outlive each open made through this engine.
  QStringList* abiertas_;
};

TEST_F(Bases, RegistrarConnectsWithTheDatabaseLoginNeverTheSuiteUser) {
  QStringList abiertas;
  // Installed before abre(), so that the session's connection is opened through it as well.
  ado::Connection::setEngineFactory([&](const QString& cadena) -> std::unique_ptr<ado::Engine> {
    if (ado::isSqliteConnection(cadena)) return std::make_unique<MotorDeAperturas>(&abiertas);
    return nullptr;
  });
  abre();
  // Drops the string of abre(), so that the loop below looks only at the connections Registrar
  // makes.
  abiertas.clear();
  frmAcceso f;
  f.TxtServidor->setText(QStringLiteral("sqlite"));
  f.TxtDbName->setText(base_);
  f.TxtUserId->setText(QStringLiteral("UsuarioDeLaSuite"));
  f.TxtUserPassword->setText(QStringLiteral("clave-de-ana"));
  EXPECT_TRUE(f.Registrar());
  // Without this check the loop would pass on an empty list, that is, if Registrar never
  // connected.
  ASSERT_FALSE(abiertas.isEmpty());
  for (const QString& cadena : abiertas) {
    EXPECT_FALSE(cadena.contains(QStringLiteral("UsuarioDeLaSuite"))) << cadena.toStdString();
    EXPECT_FALSE(cadena.contains(QStringLiteral("clave-de-ana"))) << cadena.toStdString();
  }
}

TEST_F(Bases, DesktopShortcutCarriesTheConnectionWithoutPassword) {
  // ruta only builds a path and this test does not create the folder, so the shortcut code has to
  // cope with a desktop folder that is not there yet.
  const QString escritorio = ruta(QStringLiteral("Escritorio"));
  frmAcceso::setCarpetaEscritorio(escritorio);
  frmAcceso f;
  f.TxtServidor->setText(QStringLiteral("SRV"));
  f.TxtDbName->setText(QStringLiteral("STOCK"));
  f.TxtUserId->setText(QStringLiteral("ANA"));
  f.TxtUserPassword->setText(QStringLiteral("secreta"));
  cajas_->expectMsgBox(dialogs::vbOK, QStringLiteral("Acceso directo creado correctamente"),
                       QStringLiteral("Acceso Directo"));
  f.CreaAccesoDirecto();
  const QStringList archivos = QDir(escritorio).entryList({QStringLiteral("*.desktop")});
  ASSERT_EQ(archivos.size(), 1);
  QFile a(QDir(escritorio).filePath(archivos[0]));
  ASSERT_TRUE(a.open(QIODevice::ReadOnly));
  const QString texto = QString::fromUtf8(a.readAll());
  // The user goes into the command line but @Password stays empty, although a password was typed.
  // The next check makes sure that it does not appear anywhere else in the file.
  EXPECT_TRUE(
      texto.contains(QStringLiteral("\" ; @server=SRV; @dbname=STOCK; @usuario=ANA; "
                                    "@Password=; @ParametroAdicional=; vunt@ ; "
                                    "@UsuarioLogeado = ; @Caja=;\"")))
      << texto.toStdString();
  EXPECT_FALSE(texto.contains(QStringLiteral("secreta")));
  cajas_->expectMsgBox(dialogs::vbOK, QStringLiteral("El acceso directo ya existe."),
                       QStringLiteral("Acceso Directo"));
  // The same connection a second time finds the shortcut already there and says so instead of
  // replacing it.
  f.CreaAccesoDirecto();
  // The folder is a static setting that outlives the form, so it is put back for the tests that
  // follow.
  frmAcceso::setCarpetaEscritorio(QString());
}

}  // namespace

TEST_F(Bases, EjecutarCmdRegDBWaitsForTheCommandAndReportsOneThatCannotStart) {
  frmAcceso f;
  QString err;
  // A folder of the test's own: a fixed name in the shared folder may be another user's.
  QTemporaryDir carpeta;
  ASSERT_TRUE(carpeta.isValid());
  const QString marca = carpeta.filePath(QStringLiteral("orv-cmdregdb"));
  // The arguments are passed as they are: no shell sees the quotes or the ";".
  EXPECT_TRUE(f.EjecutarCmdRegDB(QStringLiteral("touch \"") + marca + QStringLiteral("\""), err));
  // Checked straight after the call, without waiting: a command merely started in the background
  // could still be running here.
  EXPECT_TRUE(QFileInfo::exists(marca)) << "the call returns only once the command has run";
  QFile::remove(marca);

  // A shell would run "touch x" after the failed first command. Here the ";" and what follows are
  // only arguments of a program that does not exist, so the whole call fails.
  EXPECT_FALSE(f.EjecutarCmdRegDB(QStringLiteral("programa-que-no-existe-orv ; touch x"), err));
  EXPECT_EQ(err, QStringLiteral("Error al ejecutar el comando"));
  // Emptied so that the next check cannot pass on the message of the previous call.
  err.clear();
  // A command of blanks names no program and is reported like one that cannot start.
  EXPECT_FALSE(f.EjecutarCmdRegDB(QStringLiteral("   "), err));
  EXPECT_EQ(err, QStringLiteral("Error al ejecutar el comando"));
}
