// The window as its users meet it, by real keys offscreen: an entry recovered under its own
// type, the lookups taking the keyboard at once, the grid after the lot dialog, the dispatch
// lookup, a stored number typed over, a proposed number another station saves meanwhile and a
// voucher with no items.
#include "voucher/window/tests/FrmZxAlmacenPrueba.h"

#include "lookup/Lib_FrmCons3.h"
#include "platform/ado/Connection.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/dialogs/ScriptedDialogs.h"
#include "platform/forms/StaticControls.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/testing/FormDriver.h"
#include "platform/grid/FlexGridView.h"
#include "stock/ColumnasGrilla.h"
#include "stock/ComprobantesContables.h"
#include "stock/ServiciosComprobante.h"
#include "ui/codelookup/BusquedaCodigo.h"
#include "voucher/grid/FrmDespacho.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QImage>
#include <QTimer>

namespace {

using forms::testing::FormDriver;
using vwin::FrmZxAlmacen;
namespace c = stock::col;

// Runs pasos on the first visible top-level window of type T once it is shown modally.
template <class T>
void EnDialogo(std::function<void(T&, FormDriver&)> pasos, bool* visto, int intentos = 100) {
  QTimer::singleShot(10, [pasos, visto, intentos] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* f = qobject_cast<T*>(w); f && f->isVisible()) {
        if (visto) *visto = true;
        FormDriver d(f);
        pasos(*f, d);
        if (f->isVisible()) {
          ADD_FAILURE() << "the dialog stayed open: " << f->metaObject()->className();
          f->close();
        }
        return;
      }
    if (intentos > 0) return EnDialogo<T>(pasos, visto, intentos - 1);
    ADD_FAILURE() << "the dialog was not shown";
    // Whatever modal window is open instead is closed, so that the test ends.
    if (QWidget* m = QApplication::activeModalWidget()) {
      ADD_FAILURE() << "shown instead: " << m->metaObject()->className() << " "
                    << m->windowTitle().toStdString();
      m->close();
    }
  });
}

// A window active again once the dialog over it is gone, as the window manager makes it.
void Reactiva(QWidget& w) {
  w.activateWindow();
  QApplication::processEvents();
}

class UsoVentana : public VentanaAlmacenPrueba {
 protected:
  void SetUp() override {
    VentanaAlmacenPrueba::SetUp();
    gCaja = QStringLiteral("1");
    stock::InstalaServiciosComprobante(std::make_unique<ComprobantesContables>());
  }
  void TearDown() override {
    d_.reset();
    stock::InstalaServiciosComprobante(nullptr);
    VentanaAlmacenPrueba::TearDown();
  }
  FrmZxAlmacen& Ventana(const QString& modo = QString()) {
    d_.reset();
    FrmZxAlmacen& v = Abre(modo);
    v.BusquedaCodigo1->DeshabilitarBCTodos = true;
    v.BusquedaCodigo2->DeshabilitarBCTodos = true;
    d_ = std::make_unique<FormDriver>(&v);
    return v;
  }
  static QString Caja(FrmZxAlmacen& v, const char* campo) {
    for (int i = 0; i <= v.txtFields.UBound(); ++i)
      if (v.txtFields(i)->DataField() == QLatin1String(campo))
        return QStringLiteral("txtFields(%1)").arg(i);
    ADD_FAILURE() << "no box for " << campo;
    return QString();
  }
  // The type chosen in the list, then the header walked by keys up to the open grid.
  void Cabecera(FrmZxAlmacen& v, const QString& tc) {
    for (int i = 0; i < v.CmbLista->ListCount(); ++i)
      if (v.CmbLista->List(i).left(4).trimmed() == tc) {
        d_->Choose(QStringLiteral("CmbLista"), v.CmbLista->List(i));
        break;
      }
    ASSERT_EQ(v.FNTC(), tc);
    d_->Press(13);
    for (int i = 0; i < 3; ++i) d_->Type(QStringLiteral("\r"));
    d_->Type(QStringLiteral("15/03/2026\r1\r"));
    d_->Type(Caja(v, "IdDeposito"), QStringLiteral("\b\b\b\b1\r"));
    ASSERT_TRUE(v.MSFlexGrid2->isEnabled()) << "the line phase did not open";
    ASSERT_TRUE(d_->Focus(QStringLiteral("MSFlexGrid2")));
  }
  std::unique_ptr<FormDriver> d_;
};

// ---- recovery

TEST_F(UsoVentana, ARecoveredEntryComesBackUnderItsOwnTypeWithItsLines) {
  {
    FrmZxAlmacen& v = Ventana();
    Cabecera(v, QStringLiteral("VS"));
    d_->Type(QStringLiteral("101\r4\r"));
    ASSERT_EQ(v.Grilla().TextMatrix(1, c::Articulo).trimmed(), QStringLiteral("101"));
    vwin::GrabaAutosave(v, true);
    d_.reset();
    ventana_.reset();  // a forced end: nothing archived
    vwin::LiberaAutosave();
  }
  dialogs::ScriptedDialogs cajas;
  cajas.expectMsgBox(dialogs::vbYes, QStringLiteral("Hay una carga pendiente sin grabar."));
  FrmZxAlmacen& v = Ventana();
  cajas.verify();
  EXPECT_EQ(v.FNTC(), QStringLiteral("VS"));
  EXPECT_EQ(v.Grilla().TextMatrix(1, c::Articulo).trimmed(), QStringLiteral("101"));
  EXPECT_EQ(v.Grilla().TextMatrix(1, c::Cantidad).trimmed(), QStringLiteral("4"));
  EXPECT_TRUE(v.Estado().mEsAlta);
  EXPECT_TRUE(v.MSFlexGrid2->isEnabled()) << "the lines are not open for entry";
  d_->Screenshot(QStringLiteral("uso-carga-recuperada"));
  // The grid takes the keys where the entry was left, and F2 saves it under its type.
  ASSERT_TRUE(d_->Focus(QStringLiteral("MSFlexGrid2")));
  d_->Boxes().expectMsgBox(dialogs::vbYes, QStringLiteral("Confirma la Grabación"));
  d_->Boxes().expectMsgBox(dialogs::vbNo, QStringLiteral("Testigo de Cargas"));
  d_->Boxes().expectMsgBox(dialogs::vbNo, QStringLiteral("Asignar Posiciones"));
  d_->Press(113);
  d_->Boxes().verify();
  EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ZX_ALMACEN WHERE TC = 'VS' AND "
                                 "LTRIM(IdArticulo) = '101' AND CantidadUD = -4"))
                .toInt(),
            1);
}

// ---- the lookups

TEST_F(UsoVentana, ALookupTakesTheTypedTextAtOnceAndEnterAcceptsTheMatch) {
  FrmZxAlmacen& v = Ventana();
  ASSERT_TRUE(v.EligeTipo(QStringLiteral("IR")));
  ASSERT_TRUE(d_->Focus(Caja(v, "IdMotivoStock")));
  bool visto = false;
  QString foco;
  QColor fondo;
  EnDialogo<Lib_FrmCons3>(
      [&](Lib_FrmCons3& f, FormDriver& d) {
        foco = d.Focused();
        d.Type(QStringLiteral("Rot"));
        QApplication::processEvents();
        grid::FlexGrid& g = f.ListView1->model();
        // The matched row is painted as chosen, the search box keeping the focus.
        const QImage img = f.ListView1->viewport()->grab().toImage();
        for (long col : {0L, g.Cols() - 1}) {
          const QRect celda = f.ListView1->CellRect(g.Row(), col);
          fondo = img.pixelColor(celda.left() + 1, celda.center().y());
          if (fondo != QApplication::palette().color(QPalette::Highlight)) break;
        }
        d.Screenshot(QStringLiteral("uso-consulta-resaltada"));
        d.Type(QStringLiteral("\r"));
      },
      &visto);
  d_->Press(116);
  ASSERT_TRUE(visto);
  EXPECT_EQ(foco, QStringLiteral("CmbSearch(0)"));
  EXPECT_EQ(fondo, QApplication::palette().color(QPalette::Highlight));
  EXPECT_EQ(v.Campo(QStringLiteral("IdMotivoStock")).trimmed(), QStringLiteral("2"));
}

// ---- the grid after the lot dialogs

TEST_F(UsoVentana, EnterOnTheQuantityOpensANewLineAfterTheIncomingLotDialog) {
  FrmZxAlmacen& v = Ventana();
  Cabecera(v, QStringLiteral("IR"));
  bool visto = false;
  EnDialogo<vgrid::FrmDespacho>(
      [](vgrid::FrmDespacho&, FormDriver& d) {
        d.Type(QStringLiteral("TxtFields(1)"), QStringLiteral("L-2026-09\r1\rBuenos Aires"));
        d.Press(113);  // F2 accepts
      },
      &visto);
  d_->Type(QStringLiteral("103\r3\r"));
  ASSERT_TRUE(visto);
  grid::FlexGrid& g = v.Grilla();
  EXPECT_EQ(g.TextMatrix(1, c::NroLote).trimmed(), QStringLiteral("L-2026-09"));
  EXPECT_EQ(g.Row(), 2);
  EXPECT_EQ(g.Col(), 0);
  EXPECT_EQ(d_->Focused(), QStringLiteral("MSFlexGrid2"));
  d_->Screenshot(QStringLiteral("uso-grilla-tras-lote"));
  // The next article is typed straight away.
  d_->Type(QStringLiteral("101\r2\r"));
  EXPECT_EQ(g.TextMatrix(2, c::Articulo).trimmed(), QStringLiteral("101"));
}

TEST_F(UsoVentana, TheDispatchLookupFillsOriginAndEnterWalksTheFields) {
  FrmZxAlmacen& v = Ventana();
  Cabecera(v, QStringLiteral("IR"));
  bool visto = false, consulta = false;
  QStringList recorrido;
  QString origen, tecleado;
  EnDialogo<vgrid::FrmDespacho>(
      [&](vgrid::FrmDespacho& f, FormDriver& d) {
        recorrido << d.Focused();
        d.Type(QStringLiteral("L-2026-10\r"));
        recorrido << d.Focused();
        d.Type(QStringLiteral("9\r"));
        recorrido << d.Focused();
        // A lookup left without a choice keeps what was typed.
        EnDialogo<Lib_FrmCons3>([](Lib_FrmCons3&, FormDriver& c) { c.Press(27); }, nullptr);
        d.Focus(QStringLiteral("TxtFields(0)"));
        d.Press(116);
        Reactiva(f);
        tecleado = f.TxtFields(0)->Text();
        EnDialogo<Lib_FrmCons3>(
            [](Lib_FrmCons3&, FormDriver& c) { c.Type(QStringLiteral("Impor\r")); }, &consulta);
        d.Click(QStringLiteral("CmdConsultar"));
        Reactiva(f);
        origen = f.TxtFields(0)->Text();
        d.Type(QStringLiteral("TxtFields(2)"), QStringLiteral("Buenos Aires"));
        d.Press(113);
      },
      &visto);
  d_->Type(QStringLiteral("103\r3\r"));
  ASSERT_TRUE(visto);
  EXPECT_EQ(recorrido, QStringList({"TxtFields(1)", "TxtFields(0)", "TxtFields(2)"}));
  EXPECT_EQ(tecleado, QStringLiteral("9"));
  EXPECT_TRUE(consulta);
  EXPECT_EQ(origen, QStringLiteral("2"));
}

// ---- typing over a stored number

TEST_F(UsoVentana, AStoredNumberTypedOverTheProposedOneBringsTheVoucherBack) {
  // IR 0001-00000001 saved with one line of screws.
  {
    FrmZxAlmacen& v = Ventana();
    Cabecera(v, QStringLiteral("IR"));
    d_->Type(QStringLiteral("101\r5\r"));
    ASSERT_FALSE(v.lblStockInfo(2)->text().isEmpty());
    d_->Boxes().expectMsgBox(dialogs::vbYes, QStringLiteral("Confirma la Grabación"));
    d_->Boxes().expectMsgBox(dialogs::vbNo, QStringLiteral("Testigo de Cargas"));
    d_->Boxes().expectMsgBox(dialogs::vbNo, QStringLiteral("Asignar Posiciones"));
    d_->Press(113);
    d_->Boxes().verify();
    // The next voucher shows no stock of the screws.
    for (forms::Label* l : v.lblStockInfo.Members()) EXPECT_EQ(l->text(), QString());
  }
  const QString guardado = valor(QStringLiteral("SELECT MIN(SUBSTRING(IdComprobante, 5, 8)) "
                                                "FROM ZX_ALMACEN WHERE TC = 'IR'"))
                               .toString();
  ASSERT_FALSE(guardado.isEmpty());
  FrmZxAlmacen& v = Ventana();
  for (int i = 0; i < v.CmbLista->ListCount(); ++i)
    if (v.CmbLista->List(i).left(4).trimmed() == QLatin1String("IR"))
      d_->Choose(QStringLiteral("CmbLista"), v.CmbLista->List(i));
  d_->Press(13);
  d_->Type(QStringLiteral("\r"));
  ASSERT_EQ(d_->Focused(), Caja(v, "NUMERO"));
  ASSERT_NE(v.Campo(QStringLiteral("NUMERO")), guardado);
  // The box entered by Enter is selected whole: the typed number replaces it.
  d_->Type(QString::number(guardado.toInt()) + QStringLiteral("\r\r"));
  EXPECT_EQ(v.Campo(QStringLiteral("NUMERO")), guardado);
  EXPECT_TRUE(v.Estado().mEsModificacion) << "the stored voucher was not brought back";
  EXPECT_EQ(v.Grilla().TextMatrix(1, c::Articulo).trimmed(), QStringLiteral("101"));
}

// ---- an empty voucher

TEST_F(UsoVentana, AVoucherWithNoItemsIsRefusedAndBurnsNoNumber) {
  FrmZxAlmacen& v = Ventana();
  Cabecera(v, QStringLiteral("IR"));
  const QString numero = v.Campo(QStringLiteral("NUMERO"));
  d_->Boxes().expectMsgBox(dialogs::vbOK, QStringLiteral("no tiene artículos"));
  d_->Press(113);
  d_->Boxes().verify();
  EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ZX_ALMACEN WHERE TC = 'IR'")).toInt(), 0);
  EXPECT_EQ(v.Campo(QStringLiteral("NUMERO")), numero);
  EXPECT_TRUE(v.MSFlexGrid2->isEnabled()) << "the entry was not kept";
}

TEST_F(UsoVentana, AnArticleLeftInTheCellEditorIsValidatedBeforeTheSave) {
  FrmZxAlmacen& v = Ventana();
  Cabecera(v, QStringLiteral("IR"));
  d_->Type(QStringLiteral("101\r5\r"));
  // An unknown code typed and left in the open editor: F2 validates it first.
  d_->Type(QStringLiteral("99999"));
  ASSERT_TRUE(v.txtEdit2->isVisible());
  d_->Boxes().expectMsgBox(dialogs::vbOK, QStringLiteral("El Código Informado no es Correcto"));
  d_->Press(113);
  d_->Boxes().verify();
  EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ZX_ALMACEN WHERE TC = 'IR'")).toInt(), 0);
}

}  // namespace

namespace {

// ---- the header's deposit

TEST_F(UsoVentana, ADepositTypedWithLeadingZerosIsTheStoredOne) {
  FrmZxAlmacen& v = Ventana();
  ASSERT_TRUE(v.EligeTipo(QStringLiteral("IR")));
  d_->Type(Caja(v, "IdDeposito"), QStringLiteral("\b\b\b\b01\r"));
  EXPECT_EQ(v.Campo(QStringLiteral("IdDeposito")).trimmed(), QStringLiteral("1"));
  EXPECT_NE(v.LblDescDeposito->text(), QStringLiteral("..."));
  EXPECT_TRUE(v.MSFlexGrid2->isEnabled());
}

TEST_F(UsoVentana, LinesFollowTheHeadersDepositWhenItIsCorrected) {
  FrmZxAlmacen& v = Ventana();
  Cabecera(v, QStringLiteral("IR"));
  d_->Type(QStringLiteral("101\r5\r"));
  ASSERT_EQ(v.Grilla().TextMatrix(1, c::Deposito).trimmed(), QStringLiteral("1"));
  d_->Type(Caja(v, "IdDeposito"), QStringLiteral("\b\b\b\b2\r"));
  EXPECT_EQ(v.Grilla().TextMatrix(1, c::Deposito).trimmed(), QStringLiteral("2"));
  ASSERT_TRUE(d_->Focus(QStringLiteral("MSFlexGrid2")));
  d_->Boxes().expectMsgBox(dialogs::vbYes, QStringLiteral("Confirma la Grabación"));
  d_->Boxes().expectMsgBox(dialogs::vbNo, QStringLiteral("Testigo de Cargas"));
  d_->Press(113);
  d_->Boxes().verify();
  EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ZX_ALMACEN WHERE TC = 'IR' AND "
                                 "LTRIM(IdDeposito) = '2'"))
                .toInt(),
            1);
}

// ---- a number another station saves meanwhile

// The header's number boxes never left (the operator went straight to the deposit): the
// window has no mode until the save's check, which then finds the proposed number stored by
// another station. The voucher is new all the same: it is saved under the next free number
// and the operator told.
TEST_F(UsoVentana, AProposedNumberAnotherStationSavedMeanwhileGivesWayToTheNextFree) {
  FrmZxAlmacen& v = Ventana();
  ASSERT_TRUE(v.EligeTipo(QStringLiteral("IR")));
  d_->Type(Caja(v, "IdMotivoStock"), QStringLiteral("1\r"));
  d_->Type(Caja(v, "IdDeposito"), QStringLiteral("\b\b\b\b1\r"));
  ASSERT_TRUE(v.MSFlexGrid2->isEnabled());
  ASSERT_TRUE(d_->Focus(QStringLiteral("MSFlexGrid2")));
  d_->Type(QStringLiteral("101\r5\r"));
  ASSERT_FALSE(v.Estado().mEsAlta || v.Estado().mEsModificacion);
  const QString propuesto = v.NumeroComprobante();
  const QString siguiente = v.Campo(QStringLiteral("SUCURSAL")) + QLatin1Char(' ') +
                            QString::number(v.Campo(QStringLiteral("NUMERO")).toLongLong() + 1)
                                .rightJustified(8, QLatin1Char('0')) +
                            v.Campo(QStringLiteral("LETRA"));

  // The other station, on a connection of its own to the same file, saves that number.
  auto otro = std::make_shared<ado::Connection>();
  ASSERT_TRUE(otro->Open(QStringLiteral("Server=sqlite;Database=") + gDB().gDBName));
  for (const QString& sql :
       {QStringLiteral("INSERT INTO V_MV_CTROL_CPTE (TC, SUCURSAL, NUMERO, LETRA) VALUES ('IR', "
                       "'%1', '%2', '%3')")
            .arg(propuesto.left(4), propuesto.mid(4, 8), propuesto.mid(12)),
        QStringLiteral("INSERT INTO ZX_ALMACEN (TC, IdComprobante, IdComplemento, Secuencia, "
                       "IdDeposito, IdArticulo, Cantidad, ControladoPor) VALUES ('IR', '%1', 0, "
                       "1, '   1', '                      108', 3, 'OTRO PUESTO')")
            .arg(propuesto)}) {
    otro->Execute(sql);
    ASSERT_EQ(otro->Errors().Count(), 0) << otro->Errors()(0).Description().toStdString();
  }
  otro->Close();

  d_->Boxes().expectMsgBox(dialogs::vbYes, QStringLiteral("Confirma la Grabación"));
  d_->Boxes().expectMsgBox(dialogs::vbNo, QStringLiteral("Testigo de Cargas"));
  d_->Boxes().expectMsgBox(dialogs::vbNo, QStringLiteral("Asignar Posiciones"));
  d_->Boxes().expectMsgBox(dialogs::vbOK, QStringLiteral("El numero asignado es: ") + siguiente);
  d_->Press(113);
  d_->Boxes().verify();
  const QString guardado = QString(siguiente).remove(QLatin1Char(' '));
  EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ZX_ALMACEN WHERE TC = 'IR' AND "
                                 "IdComprobante = '%1' AND LTRIM(IdArticulo) = '101'")
                      .arg(guardado))
                .toInt(),
            1);
  // The other station's voucher is as it saved it.
  EXPECT_EQ(valor(QStringLiteral("SELECT GROUP_CONCAT(LTRIM(IdArticulo) || ':' || ControladoPor) "
                                 "FROM ZX_ALMACEN WHERE TC = 'IR' AND IdComprobante = '%1'")
                      .arg(propuesto))
                .toString(),
            QStringLiteral("108:OTRO PUESTO"));
  EXPECT_FALSE(vwin::ExisteCargaPendiente()) << "the saved entry was not archived";
  EXPECT_FALSE(v.MSFlexGrid2->isEnabled()) << "no new voucher after the save";
}

// ---- a save in no mode

TEST_F(UsoVentana, ASaveInNoModeSaysSoAndKeepsTheEntry) {
  FrmZxAlmacen& v = Ventana();
  Cabecera(v, QStringLiteral("IR"));
  const QString guardado = v.Campo(QStringLiteral("NUMERO"));
  d_->Type(QStringLiteral("101\r5\r"));
  d_->Boxes().expectMsgBox(dialogs::vbYes, QStringLiteral("Confirma la Grabación"));
  d_->Boxes().expectMsgBox(dialogs::vbNo, QStringLiteral("Testigo de Cargas"));
  d_->Boxes().expectMsgBox(dialogs::vbNo, QStringLiteral("Asignar Posiciones"));
  d_->Press(113);
  d_->Boxes().verify();
  // The header filled again without NUEVO, with the saved number: neither new nor a change.
  Nuevo(v, QStringLiteral("IR"), QStringLiteral("1"));
  v.PonCampo(QStringLiteral("NUMERO"), guardado);
  ASSERT_FALSE(v.Estado().mEsAlta || v.Estado().mEsModificacion);
  // The line through the editor's validation, as Enter would take it.
  grid::FlexGrid& g = v.Grilla();
  for (const auto& [columna, texto] : {std::pair{c::Articulo, "108"}, {c::Cantidad, "7"}}) {
    g.SetCurrentCell(1, columna);
    v.txtEdit2->SetText(QLatin1String(texto));
    v.txtEdit2->SetDataField(columna == c::Articulo ? QStringLiteral("IdArticulo")
                                                    : QStringLiteral("Cantidad"));
    v.CampoValida(*v.txtEdit2);
    g.SetTextMatrix(1, columna, v.txtEdit2->Text());
  }
  vwin::GrabaAutosave(v, true);
  d_->Boxes().expectMsgBox(dialogs::vbYes, QStringLiteral("Confirma la Grabación"));
  d_->Boxes().expectMsgBox(dialogs::vbOK, QStringLiteral("No se grabó el comprobante"));
  d_->Press(113);
  d_->Boxes().verify();
  EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ZX_ALMACEN WHERE TC = 'IR' AND "
                                 "LTRIM(IdArticulo) = '108'"))
                .toInt(),
            0);
  EXPECT_TRUE(vwin::ExisteCargaPendiente()) << "the entry was archived as if saved";
  EXPECT_EQ(v.Grilla().TextMatrix(1, c::Articulo).trimmed(), QStringLiteral("108"));
}

// ---- the date box after a save

TEST_F(UsoVentana, AfterF2TheDateBoxOpensNoDropDownAndEscKeepsTheDate) {
  FrmZxAlmacen& v = Ventana();
  Cabecera(v, QStringLiteral("IR"));
  d_->Type(QStringLiteral("101\r5\r"));
  d_->Boxes().expectMsgBox(dialogs::vbYes, QStringLiteral("Confirma la Grabación"));
  d_->Boxes().expectMsgBox(dialogs::vbNo, QStringLiteral("Testigo de Cargas"));
  d_->Boxes().expectMsgBox(dialogs::vbNo, QStringLiteral("Asignar Posiciones"));
  d_->Press(113);
  d_->Boxes().verify();
  // The F2 released in the date box the save focused opens nothing there.
  EXPECT_EQ(d_->Focused(), Caja(v, "FECHA"));
  EXPECT_FALSE(v.BusquedaCodigo1->isVisible());
  const QString fecha = v.Campo(QStringLiteral("FECHA"));
  ASSERT_FALSE(fecha.isEmpty());
  // The calendar opened by typing and left with Esc does not empty the date.
  d_->Type(QStringLiteral("1"));
  ASSERT_TRUE(v.BusquedaCodigo1->isVisible());
  const QString antes = v.Campo(QStringLiteral("FECHA"));
  d_->Press(27);
  EXPECT_FALSE(v.BusquedaCodigo1->isVisible());
  EXPECT_FALSE(v.Campo(QStringLiteral("FECHA")).trimmed().isEmpty());
  EXPECT_EQ(v.Campo(QStringLiteral("FECHA")), antes);
}

TEST_F(UsoVentana, AnEmptyMotiveIsLeftForTheTypeListWithOneClick) {
  FrmZxAlmacen& v = Ventana();
  ASSERT_TRUE(v.EligeTipo(QStringLiteral("IR")));
  ASSERT_TRUE(d_->Focus(Caja(v, "IdMotivoStock")));
  ASSERT_TRUE(v.Campo(QStringLiteral("IdMotivoStock")).isEmpty());
  d_->Click(QStringLiteral("CmbLista"));  // no message box on the way
  // The click arrived: the list is open (it holds the keyboard while open).
  EXPECT_TRUE(v.CmbLista->view()->isVisible() || v.CmbLista->hasFocus());
  v.CmbLista->hidePopup();
}

}  // namespace
