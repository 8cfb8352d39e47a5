// A new voucher: the chosen type kept, the number proposal, the deposit's precedence, the
// request type, the two phases, and a line typed into the grid through its editor.
#include "voucher/window/tests/FrmZxAlmacenPrueba.h"

#include "platform/dialogs/DialogHook.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/forms/StaticControls.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/testing/FormDriver.h"
#include "platform/grid/FlexGridView.h"
#include "stock/ColumnasGrilla.h"
#include "ui/commandbar/UtilKor.h"
#include "voucher/window/ImagenAjuste.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

namespace {

using vwin::FrmZxAlmacen;

// Inicializa starts a new voucher in the same window: it empties the header fields and proposes a
// number, but selects again the list position held in mIndiceLista, so the type survives.
TEST_F(VentanaAlmacenPrueba, NewVoucherKeepsTheChosenType) {
  FrmZxAlmacen& v = Abre(QString());
  // The position stands for IR only while the demo list keeps its order; the ASSERT below ends the
  // test if it does not, since the later checks would then speak of another type.
  v.CmbLista->SetListIndex(2);
  ASSERT_EQ(v.FNTC(), QStringLiteral("IR"));
  v.PonCampo(QStringLiteral("ControladoPor"), QStringLiteral("algo"));
  v.Inicializa();
  EXPECT_EQ(v.CmbLista->ListIndex(), 2);
  EXPECT_EQ(v.FNTC(), QStringLiteral("IR"));
  EXPECT_EQ(v.LblES->text(), QStringLiteral("[E]"));
  EXPECT_TRUE(v.Campo(QStringLiteral("ControladoPor")).isEmpty());
  EXPECT_EQ(v.Campo(QStringLiteral("NUMERO")), QStringLiteral("00000001"));
  // A position the refilled list no longer has falls back to the first entry.
  v.Estado().mIndiceLista = 40;
  v.Inicializa();
  EXPECT_EQ(v.CmbLista->ListIndex(), 0);
}

// 77 is a number no proposal gives here, so finding it again after a change of type shows that
// none was made.
TEST_F(VentanaAlmacenPrueba, PurchaseInvoicesLeaveTheNumberAsItWas) {
  FrmZxAlmacen& v = Abre(QString());
  v.PonCampo(QStringLiteral("NUMERO"), QStringLiteral("00000077"));
  ASSERT_TRUE(v.EligeTipo(QStringLiteral("FCC")));
  EXPECT_EQ(v.Campo(QStringLiteral("NUMERO")), QStringLiteral("00000077"));
  ASSERT_TRUE(v.EligeTipo(QStringLiteral("FPC")));
  EXPECT_EQ(v.Campo(QStringLiteral("NUMERO")), QStringLiteral("00000077"));
  EXPECT_EQ(v.FNTC(), QStringLiteral("FPC"));
  // The counterpart: without a type that does replace the 77, the checks above would also pass if
  // choosing a type never touched the number.
  ASSERT_TRUE(v.EligeTipo(QStringLiteral("VS")));
  EXPECT_EQ(v.Campo(QStringLiteral("NUMERO")), QStringLiteral("00000001"));
}

// In the plain mode the user's deposit comes first, then the type's, then the setting. With 4, 2
// and 3 in those places the box gets 4; with the user's empty it gets 2; with the type's empty
// too, 3. A template looks at the setting alone, so the same three values give 3.
TEST_F(VentanaAlmacenPrueba, DepositFollowsTypeSettingThenUser) {
  struct Caso {
    const char* nombre;
    const char* deTipo;   // V_TA_CPTE.IdDeposito of AJN
    const char* defecto;  // setting DepositoDefault
    const char* usuario;  // TA_USUARIOS.IDDEPOSITO of ADMIN
    const char* modo;
    // Compared after trimming, so it is written without the padding the stored codes carry.
    const char* esperado;
  };
  const Caso casos[] = {
      {"the user's deposit wins", "   2", "   3", "   4", "", "4"},
      {"type, without the user's", "   2", "   3", "", "", "2"},
      {"setting when the type has none", "", "   3", "", "", "3"},
      {"none at all", "", "", "", "", ""},
      {"a template takes neither type nor user", "   2", "   3", "   4", "MODELO_NINGUNO", "3"},
  };
  // The database lives through the whole loop, so each pass writes all three sources, the empty
  // ones too; a value left from the case before would otherwise decide the next one.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    ejecuta(QStringLiteral("UPDATE V_TA_CPTE SET IdDeposito = '%1' WHERE CODIGO = 'AJN'")
                .arg(QLatin1String(c.deTipo)));
    // A business unit without deposits: the user's deposit is only TA_USUARIOS' own.
    ejecuta(QStringLiteral("UPDATE TA_USUARIOS SET IDDEPOSITO = '%1', UNEGOCIO = '  99' WHERE "
                           "NOMBRE = 'ADMIN'")
                .arg(QLatin1String(c.usuario)));
    fijaCfg(QStringLiteral("DepositoDefault"), QLatin1String(c.defecto));
    FrmZxAlmacen& v = Abre(QLatin1String(c.modo));
    // The type's deposit was written to AJN's row only: with another type selected the expected
    // values would mean nothing.
    ASSERT_EQ(v.FNTC(), QStringLiteral("AJN"));
    EXPECT_EQ(v.Campo(QStringLiteral("IdDeposito")).trimmed(), QLatin1String(c.esperado));
  }
}

TEST_F(VentanaAlmacenPrueba, RequestTypeIsAddedOnceWhenMissing) {
  ejecuta(QStringLiteral("DELETE FROM V_TA_CPTE WHERE CODIGO = 'SPNL'"));
  // Handed to Abre and not set on the returned window, because the checks look at what the opening
  // itself has done with these two values.
  const auto solicitud = [](FrmZxAlmacen& v) {
    v.Estado().pLlamadaInterna = true;
    v.Estado().pNroSolicitud = 5;
  };
  // The mode carries the type and the voucher the request comes from: SPNL, 0001, 00000012 and X.
  // The first part must arrive in TC_Origen and the third in NUMERO_O.
  FrmZxAlmacen& v = Abre(QStringLiteral("SPNL000100000012X"), QString(), solicitud);
  EXPECT_TRUE(v.Estado().mEsSolicitud);
  EXPECT_EQ(conexiones_, 0);
  EXPECT_EQ(Tipos(v), QStringList{QStringLiteral("SPNL")});
  EXPECT_EQ(v.Campo(QStringLiteral("TC_Origen")), QStringLiteral("SPNL"));
  EXPECT_EQ(v.Campo(QStringLiteral("NUMERO_O")), QStringLiteral("00000012"));
  // Two more chances to add the type, a new voucher in this window and a second opening; the count
  // below would pass 1 if either inserted without looking first.
  v.Inicializa();
  Abre(QStringLiteral("SPNL000100000012X"), QString(), solicitud);
  EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM V_TA_CPTE WHERE CODIGO = 'SPNL'")).toInt(),
            1);
  EXPECT_EQ(
      valor(QStringLiteral("SELECT DESCRIPCION FROM V_TA_CPTE WHERE CODIGO = 'SPNL'")).toString(),
      QStringLiteral("SOLICITUD PAÑOL"));
}

// The header phase offers New and Close, the detail phase Cancel and Save with the grid open.
// Delete goes with the detail phase except under ANULA_PARTE, and the report stays available in
// both.
TEST_F(VentanaAlmacenPrueba, PhasesSetTheBarTheGridAndTheTransferFields) {
  struct Caso {
    const char* modo;
    bool detalle;
    bool nuevo, cancelar, borrar, grabar, cerrar, grilla;
  };
  const Caso casos[] = {
      {"", false, true, false, false, false, true, false},
      {"", true, false, true, true, true, false, true},
      {"ANULA_PARTE", true, false, true, false, true, false, true},
      {"1", true, false, true, true, true, false, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.modo) + (c.detalle ? " detail" : " header"));
    FrmZxAlmacen& v = Abre(QLatin1String(c.modo));
    v.DetalleOn(c.detalle);
    UtilKor& b = v.Barra();
    EXPECT_EQ(b.NuevoEnabled(), c.nuevo);
    EXPECT_EQ(b.CancelarEnabled(), c.cancelar);
    EXPECT_EQ(b.BorrarEnabled(), c.borrar);
    EXPECT_EQ(b.GrabarEnabled(), c.grabar);
    EXPECT_EQ(b.CerrarEnabled(), c.cerrar);
    EXPECT_TRUE(b.ReporteEnabled());
    EXPECT_EQ(v.MSFlexGrid2->isEnabled(), c.grilla);
    EXPECT_EQ(v.CmdBorrador->isEnabled(), c.detalle);
    // Taken from the window's state, not from the table: box 6 and its label must show exactly
    // when box 12 does not. isVisibleTo ignores whether the window itself is on screen.
    const bool tr = v.Estado().pEsTransferencia;
    EXPECT_EQ(v.txtFields(6)->isVisibleTo(&v), tr);
    EXPECT_EQ(v.Label5(3)->isVisibleTo(&v), tr);
    EXPECT_EQ(v.txtFields(12)->isVisibleTo(&v), !tr);
    // The detail phase puts the cursor on the first line; row 0 is not a line of the voucher.
    if (c.detalle) {
      EXPECT_EQ(v.Grilla().Row(), 1);
    }
  }
}

// The handlers take the key by reference and set it to 0 to swallow it: Backspace (8) is lost in
// both, while the down arrow (40) comes back unchanged.
TEST_F(VentanaAlmacenPrueba, TypeListTakesArrowsAndEnterOnly) {
  FrmZxAlmacen& v = Abre(QString());
  int tecla = 8;
  v.CmbLista_KeyDown(tecla, 0);
  EXPECT_EQ(tecla, 0);
  tecla = 40;
  v.CmbLista_KeyDown(tecla, 0);
  EXPECT_EQ(tecla, 40);
  int caracter = 8;
  v.CmbLista_KeyPress(caracter);
  EXPECT_EQ(caracter, 0);
  // Enter is sent as a real key, since what matters is where the focus goes and not the handler's
  // value.
  forms::testing::FormDriver d(&v);
  ASSERT_TRUE(d.Focus(QStringLiteral("CmbLista")));
  EXPECT_FALSE(v.Barra().ConsultaEnabled());
  d.Press(13);
  EXPECT_NE(d.Focused(), QStringLiteral("CmbLista"));
}

// A receipt's line typed into the grid goes through the editor and the field validation;
// F2 then saves it.
TEST_F(VentanaAlmacenPrueba, ArticleTypedIntoTheDropDownFillsTheLine) {
  FrmZxAlmacen& v = Abre(QString());
  ASSERT_TRUE(v.EligeTipo(QStringLiteral("IR")));
  forms::testing::FormDriver d(&v);
  // The grid is disabled in the header phase, so this must come before any click on a cell.
  v.DetalleOn(true);
  d.ClickCell(QStringLiteral("MSFlexGrid2"), 1, stock::col::Articulo);
  d.Type(QStringLiteral("101\r"));
  EXPECT_EQ(v.Grilla().TextMatrix(1, stock::col::Articulo).trimmed(), QStringLiteral("101"));
  EXPECT_FALSE(v.Grilla().TextMatrix(1, stock::col::Descripcion).isEmpty());
}

TEST_F(VentanaAlmacenPrueba, LineTypedIntoTheGridIsValidated) {
  // Without the type-ahead drop-down the keys stay in the cell editor.
  fijaCfg(QStringLiteral("DeshabilitaBusquedaCodigo"), QStringLiteral("SI"));
  FrmZxAlmacen& v = Abre(QString());
  ASSERT_TRUE(v.EligeTipo(QStringLiteral("IR")));
  forms::testing::FormDriver d(&v);
  v.PonCampo(QStringLiteral("IdMotivoStock"), QStringLiteral("1"));
  v.DetalleOn(true);
  d.ClickCell(QStringLiteral("MSFlexGrid2"), 1, stock::col::Articulo);
  // Typed without Enter, so that the focus can be checked while the editor is still open; the
  // Enter that follows commits the cell.
  d.Type(QStringLiteral("101"));
  EXPECT_EQ(d.Focused(), QStringLiteral("txtEdit2"));
  d.Type(QStringLiteral("\r"));
  const grid::FlexGrid& g = v.Grilla();
  EXPECT_EQ(g.TextMatrix(1, stock::col::Articulo).trimmed(), QStringLiteral("101"));
  EXPECT_FALSE(g.TextMatrix(1, stock::col::Descripcion).isEmpty());
  d.ClickCell(QStringLiteral("MSFlexGrid2"), 1, stock::col::Cantidad);
  d.Type(QStringLiteral("5\r"));
  EXPECT_EQ(g.TextMatrix(1, stock::col::Cantidad).trimmed(), QStringLiteral("5"));
  EXPECT_FALSE(v.Estado().mHayError);
  // While a save runs the grid takes no edit.
  v.Estado().mGrabando = true;
  d.ClickCell(QStringLiteral("MSFlexGrid2"), 1, stock::col::Cantidad);
  d.Type(QStringLiteral("9\r"));
  EXPECT_EQ(g.TextMatrix(1, stock::col::Cantidad).trimmed(), QStringLiteral("5"));
  // Raised by hand above, so it must be lowered by hand before the real save below.
  v.Estado().mGrabando = false;
  // Yes to the first box lets the save go on; No declines the two offers that follow it.
  d.Boxes()
      .expectMsgBox(dialogs::vbYes, QStringLiteral("Confirma la Grabación"))
      .expectMsgBox(dialogs::vbNo, QStringLiteral("Testigo de Cargas"))
      .expectMsgBox(dialogs::vbNo, QStringLiteral("Asignar Posiciones"));
  d.Press(113);
  // The key joins 0001, the number 00000001 and the letter X; one line typed means one row stored.
  EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ZX_ALMACEN WHERE TC = 'IR' AND "
                                 "IDCOMPROBANTE = '000100000001X'"))
                .toInt(),
            1);
  // After the save the window is already on the next voucher, back in the header phase, which is
  // why Save is disabled.
  EXPECT_EQ(v.Campo(QStringLiteral("NUMERO")), QStringLiteral("00000002"));
  EXPECT_FALSE(v.Barra().GrabarEnabled());
  // Its number typed again brings it back for change.
  v.PonCampo(QStringLiteral("NUMERO"), QStringLiteral("00000001"));
  // The validation is called directly, in place of leaving the box by keys.
  v.CampoValida(*v.txtFields(2));
  EXPECT_FALSE(v.Estado().mHayError);
  EXPECT_TRUE(v.Estado().mEsModificacion);
  EXPECT_EQ(g.TextMatrix(1, stock::col::Articulo).trimmed(), QStringLiteral("101"));
  EXPECT_EQ(g.TextMatrix(1, stock::col::Cantidad).trimmed(), QStringLiteral("5"));
  EXPECT_TRUE(v.Barra().GrabarEnabled());
}

// The save moves the grid's cursor over every line: no line's picture is looked up while it
// runs (the files would be read once per line), and a picture held back is not shown over
// the logo the new voucher brings.
TEST_F(VentanaAlmacenPrueba, ASaveLooksUpNoLinePictureWhileItRuns) {
  fijaCfg(QStringLiteral("DeshabilitaBusquedaCodigo"), QStringLiteral("SI"));
  const QString miniatura = dir_.filePath(QStringLiteral("Imagenes/ImagenesWeb/thumbs3/101.bmp"));
  QDir().mkpath(QFileInfo(miniatura).path());
  // Only whether a picture is present is checked, so any readable image will do.
  QImage roja(60, 40, QImage::Format_RGB32);
  roja.fill(Qt::red);
  ASSERT_TRUE(roja.save(miniatura));
  FrmZxAlmacen& v = Abre(QString());
  ASSERT_TRUE(v.EligeTipo(QStringLiteral("IR")));
  forms::testing::FormDriver d(&v);
  v.PonCampo(QStringLiteral("IdMotivoStock"), QStringLiteral("1"));
  v.DetalleOn(true);
  d.ClickCell(QStringLiteral("MSFlexGrid2"), 1, stock::col::Articulo);
  d.Type(QStringLiteral("101\r"));
  d.ClickCell(QStringLiteral("MSFlexGrid2"), 1, stock::col::Cantidad);
  d.Type(QStringLiteral("5\r"));
  // Proves that the file is found at this path. Without it, the empty picture box seen during the
  // save would prove nothing.
  v.MostrarImagen(QStringLiteral("101"));
  ASSERT_FALSE(v.imglogo->Picture().isNull())
      << vwin::RutaMiniatura(v.Estado().mRutaImagenes, "101").toStdString();
  // Emptied again, so that a picture seen from here on can only come from the save.
  v.MostrarImagen(QString());
  ASSERT_TRUE(v.imglogo->Picture().isNull());

  // The boxes after the posting see what the picture box holds then.
  struct Mira : dialogs::DialogHook {
    FrmZxAlmacen& v;
    QStringList vistas;
    explicit Mira(FrmZxAlmacen& w) : v(w) {}
    // Notes the first 20 characters of the prompt and the state of the picture box at that moment,
    // then answers Yes to the confirmation and No to the rest. A prompt starting "Confirma la
    // Grabación" gives "Confirma la Grabació: -" while no picture is shown.
    int msgBox(const QString& prompt, int, const QString&) override {
      vistas << prompt.left(20) + QLatin1String(v.imglogo->Picture().isNull() ? ": -" : ": 101");
      return prompt.contains(QLatin1String("Confirma")) ? dialogs::vbYes : dialogs::vbNo;
    }
    bool inputBox(const QString&, const QString&, const QString&, QString*) override {
      return false;
    }
  } mira(v);
  // Installed for the save alone and removed straight after, as the hook is a local object that
  // must not be called once the test has ended.
  dialogs::installHook(&mira);
  d.Press(113);
  dialogs::removeHook(&mira);
  EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ZX_ALMACEN WHERE TC = 'IR' AND "
                                 "IDCOMPROBANTE = '000100000001X'"))
                .toInt(),
            1);
  for (const QString& vista : mira.vistas)
    EXPECT_TRUE(vista.endsWith(QLatin1String(": -"))) << vista.toStdString();
  // Keeps the loop above from passing on an empty list: the confirmation and at least one later
  // box must have been seen.
  EXPECT_GE(mira.vistas.size(), 2);
  // The new voucher shows the logo's place, not the last line's picture.
  EXPECT_TRUE(v.imglogo->Picture().isNull());
}

}  // namespace

namespace {

// A mode whose list comes back empty: the selection fails, the box under "Inicializa" asks,
// Ignore goes on with the next step and Abort leaves the new voucher where it was.
const QString kTituloError = QStringLiteral(" - Inicializa Aviso al operador!!! ");

TEST_F(VentanaAlmacenPrueba, NewVoucherAnswersItsErrorsStepByStep) {
  // Opened while the types still exist, so that the empty list is first met by Inicializa and not
  // by the opening.
  FrmZxAlmacen& v = Abre(QStringLiteral("SOLO_AJUSTES"));
  ejecuta(QStringLiteral("DELETE FROM V_TA_CPTE WHERE CODIGO IN ('AJP', 'AJN')"));
  cajas_->expectMsgBox(dialogs::vbIgnore, QStringLiteral("(380)"), kTituloError);
  v.Inicializa();
  EXPECT_EQ(v.CmbLista->ListCount(), 0);
  EXPECT_EQ(v.Estado().mIndiceLista, -1);
  // The date shows that the steps after the failed selection were still run; the number stays
  // empty, with no type selected to propose one for.
  EXPECT_FALSE(v.Campo(QStringLiteral("FECHA")).isEmpty());
  EXPECT_TRUE(v.Campo(QStringLiteral("NUMERO")).isEmpty());
  // A value that differs from the -1 left by the first call, so that a step run after Abort would
  // show by changing it.
  v.Estado().mIndiceLista = 7;
  cajas_->expectMsgBox(dialogs::vbAbort, QStringLiteral("(380)"), kTituloError);
  v.Inicializa();
  EXPECT_EQ(v.Estado().mIndiceLista, 7);
  // The first call had filled the date. Finding it empty places the clearing of the fields before
  // the failed step and the filling of the date after it.
  EXPECT_TRUE(v.Campo(QStringLiteral("FECHA")).isEmpty());
}

}  // namespace
