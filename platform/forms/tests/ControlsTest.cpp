/*
 * Drives the form controls directly through their setters, and through FormDriver where the result
 * depends on a user's keys, clicks or focus. Signals are counted or logged in locals that the
 * handlers capture by reference, so a test compares what was announced with what was done. Refused
 * calls surface as vb::RuntimeError, which ErrorOf reduces to a number to compare. The Runtime
 * tests run nested event loops to provoke re-entry, and the label and button tests near the end
 * tell the stored caption from what is shown or painted.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <functional>

#include <QAction>
#include <QMenu>

#include "platform/forms/Buttons.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/ControlEvents.h"
#include "platform/forms/Form.h"
#include "platform/forms/Runtime.h"
#include "platform/forms/StaticControls.h"
#include "platform/forms/StatusBar.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/testing/FormDriver.h"
#include "platform/grid/VbColor.h"
#include "platform/vb/RuntimeError.h"

using namespace forms;
using forms::testing::FormDriver;

namespace {

// Runs f and returns the Number of the vb::RuntimeError it throws, or 0 when it returns normally,
// so a missing error shows up as 0 against the expected code. Other exception types pass through
// to the test framework.
long ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const vb::RuntimeError& e) {
    return e.Number;
  }
  return 0;
}

TEST(TextBox, SelectionLengthAndColoursAsTheOriginal) {
  TextBox t;
  t.SetText(QStringLiteral("ABCDEF"));
  EXPECT_EQ(t.SelStart(), 0);
  t.SetSelStart(1000);  // past the end falls on the end
  EXPECT_EQ(t.SelStart(), 6);
  // The length is cut to what remains after the start: from 2 in a text of six, 3 gives CDE and 99
  // becomes 4.
  t.SetSelStart(2);
  t.SetSelLength(3);
  EXPECT_EQ(t.SelText(), QStringLiteral("CDE"));
  t.SetSelLength(99);
  EXPECT_EQ(t.SelLength(), 4);
  // Zero means no limit of its own, so the widget's maximum has to stay large.
  t.SetMaxLength(0);
  EXPECT_GE(t.maxLength(), 32767);
  t.SetMaxLength(3);
  t.SetText(QStringLiteral("12345"));  // code may put more than the user could type
  EXPECT_EQ(t.Text(), QStringLiteral("12345"));
  t.SetBackColor(grid::RGB(255, 255, 0));
  EXPECT_EQ(t.palette().color(QPalette::Base), QColor(255, 255, 0));
  // A system colour constant resolves to a real colour, white here, and replaces the yellow set
  // before.
  t.SetBackColor(grid::vbWindowBackground);
  EXPECT_EQ(t.palette().color(QPalette::Base), QColor(255, 255, 255));
  // The field name is readable through Qt's property system, so code holding a plain QObject can
  // ask for it.
  t.SetDataField(QStringLiteral("IDARTICULO"));
  EXPECT_EQ(t.property("DataField").toString(), QStringLiteral("IDARTICULO"));
}

TEST(TextBox, MaxLengthAndLockedStopTheUser) {
  Form f;
  auto* t = new TextBox(&f, QStringLiteral("txtCodigo"));
  t->SetMaxLength(4);
  FormDriver d(&f);
  d.Type(QStringLiteral("txtCodigo"), QStringLiteral("123456"));
  EXPECT_EQ(t->Text(), QStringLiteral("1234"));
  // A longer text from code is kept; once shortened, the limit holds again.
  t->SetText(QStringLiteral("ABCDEF"));
  EXPECT_EQ(t->Text(), QStringLiteral("ABCDEF"));
  // The caret goes to the end so that the backspaces take F, E and D.
  t->SetSelStart(6);
  // ABC leaves one place under the limit of 4: x enters, y and z are dropped.
  d.Type(QStringLiteral("\b\b\bxyz"));
  EXPECT_EQ(t->Text(), QStringLiteral("ABCx"));
  // Locked refuses deletion as well as typing, so neither the backspaces nor the x change the
  // text.
  t->SetLocked(true);
  d.Type(QStringLiteral("\b\bx"));
  EXPECT_EQ(t->Text(), QStringLiteral("ABCx"));
}

TEST(TextBox, PasswordShowsTheFormsCharacter) {
  Form f;
  f.resize(200, 60);
  auto* t = new TextBox(&f, QStringLiteral("txtPassword"));
  t->setGeometry(10, 10, 150, 24);
  t->SetPasswordChar(QStringLiteral("*"));
  t->SetText(QStringLiteral("secreto"));
  // The mask character is asked of the style with the widget passed along, because the answer may
  // differ from one widget to another.
  EXPECT_EQ(t->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, t), int('*'));
  // Masking changes the display alone: seven letters show as seven asterisks while Text() still
  // gives the real value.
  EXPECT_EQ(t->displayText(), QStringLiteral("*******"));
  EXPECT_EQ(t->Text(), QStringLiteral("secreto"));
  // An empty character turns masking off.
  t->SetPasswordChar(QString());
  EXPECT_EQ(t->displayText(), QStringLiteral("secreto"));
}

TEST(TextBox, TextSelectedOnFocusStaysSelectedWhenEnteredWithAClick) {
  Form f;
  f.resize(200, 80);
  auto* other = new TextBox(&f, QStringLiteral("txtOtro"));
  other->setGeometry(10, 40, 150, 24);
  auto* t = new TextBox(&f, QStringLiteral("txtUsuario"));
  t->setGeometry(10, 10, 150, 24);
  t->SetText(QStringLiteral("Usuario"));
  // The handler selects the whole text while the click is still being handled; the caret placement
  // that a mouse press normally does must not undo that selection.
  QObject::connect(Events(t), &ControlEvents::GotFocus, [t] {
    t->SetSelStart(0);
    t->SetSelLength(int(t->Text().size()));
  });
  FormDriver d(&f);
  // The focus starts in the other box, so it is the click that brings GotFocus to txtUsuario.
  d.Focus(QStringLiteral("txtOtro"));
  d.Click(QStringLiteral("txtUsuario"));
  EXPECT_EQ(t->SelText(), QStringLiteral("Usuario"));
  // Typing replaces the placeholder.
  d.Type(QStringLiteral("ana"));
  EXPECT_EQ(t->Text(), QStringLiteral("ana"));
  // Entered with Tab, the box is selected whole (its GotFocus selects it too).
  d.Focus(QStringLiteral("txtOtro"));
  d.Tab(false);
  EXPECT_EQ(d.Focused(), QStringLiteral("txtUsuario"));
  EXPECT_EQ(t->SelText(), QStringLiteral("ana"));
}

TEST(ComboBox, ListIndexItemDataAndClick) {
  ComboBox c;
  int clicks = 0;
  QObject::connect(&c, &ComboBox::Click, [&] { ++clicks; });
  c.AddItem(QStringLiteral("Depósito"));
  c.SetItemData(c.NewIndex(), 10);
  // Inserting at 0 pushes the first item to index 1. NewIndex follows the latest insertion, so 20
  // goes to Central and 10 stays with Depósito.
  c.AddItem(QStringLiteral("Central"), 0);
  c.SetItemData(c.NewIndex(), 20);
  EXPECT_EQ(c.ListCount(), 2);
  EXPECT_EQ(c.ListIndex(), -1);
  EXPECT_EQ(clicks, 0);  // adding items chooses none
  c.SetListIndex(1);
  EXPECT_EQ(c.Text(), QStringLiteral("Depósito"));
  EXPECT_EQ(c.ItemData(c.ListIndex()), 10);
  EXPECT_EQ(clicks, 1);
  // In this default style, setting the text looks for a matching item without regard to case,
  // selects it and raises Click as SetListIndex does.
  c.SetText(QStringLiteral("central"));
  EXPECT_EQ(c.ListIndex(), 0);
  EXPECT_EQ(clicks, 2);
  // Reading List past the end gives an empty string, while ItemData with a bad index raises an
  // error.
  EXPECT_EQ(c.List(5), QString());
  EXPECT_EQ(ErrorOf([&] { c.SetListIndex(2); }), 380);
  EXPECT_EQ(ErrorOf([&] { c.ItemData(7); }), 5);
  EXPECT_EQ(ErrorOf([&] { c.AddItem(QStringLiteral("x"), 9); }), 5);
  // A text that matches no item is refused in this style; the editable style tested further down
  // accepts it.
  EXPECT_EQ(ErrorOf([&] { c.SetText(QStringLiteral("Otro")); }), 383);
  // Removing the chosen item leaves nothing chosen, even though the remaining item now takes index
  // 0.
  c.RemoveItem(0);
  EXPECT_EQ(c.ListIndex(), -1);
  EXPECT_EQ(c.ListCount(), 1);
  c.Clear();
  EXPECT_EQ(c.ListCount(), 0);
}

TEST(ComboBox, ChosenByTheUserThroughTheHarness) {
  Form f;
  auto* c = new ComboBox(&f, QStringLiteral("CmbLista"));
  c->AddItem(QStringLiteral("Ingreso"));
  c->AddItem(QStringLiteral("Egreso"));
  QStringList log;
  // The handler reads Text() during Click, so the new choice must already be in place when the
  // signal is raised.
  QObject::connect(c, &ComboBox::Click, [&] { log << c->Text(); });
  FormDriver d(&f);
  d.Choose(QStringLiteral("CmbLista"), QStringLiteral("Egreso"));
  EXPECT_EQ(log, QStringList{QStringLiteral("Egreso")});
  EXPECT_EQ(d.Focused(), QStringLiteral("CmbLista"));
}

TEST(CheckAndOption, ValueAndClick) {
  CheckBox chk;
  int clicks = 0;
  QObject::connect(&chk, &CheckBox::Click, [&] { ++clicks; });
  // Setting the value from code raises Click too, which is why three clicks are counted below:
  // this one and the two from click().
  chk.SetValue(2);
  EXPECT_EQ(chk.Value(), 2);
  chk.click();  // a grayed box becomes checked, then toggles
  EXPECT_EQ(chk.Value(), 1);
  chk.click();
  EXPECT_EQ(chk.Value(), 0);
  EXPECT_EQ(clicks, 3);
  // The accepted values are 0, 1 and 2.
  EXPECT_EQ(ErrorOf([&] { chk.SetValue(3); }), 380);

  // Options under the same parent exclude one another. Choosing B turns A off without a Click from
  // A, and clearing B from code raises none either, so the log is just A B.
  QWidget box;
  auto* a = new OptionButton(QStringLiteral("A"), &box);
  auto* b = new OptionButton(QStringLiteral("B"), &box);
  QStringList chosen;
  QObject::connect(a, &OptionButton::Click, [&] { chosen << "A"; });
  QObject::connect(b, &OptionButton::Click, [&] { chosen << "B"; });
  a->SetValue(true);
  b->SetValue(true);
  EXPECT_FALSE(a->Value());
  b->SetValue(false);
  EXPECT_FALSE(b->Value());
  EXPECT_EQ(chosen.join(' ').toStdString(), "A B");
}

TEST(ControlArray, MembersByIndexAndByDataField) {
  QWidget form;
  // Members share one object name and are told apart by their Index property, which Load sets from
  // the slot number.
  ControlArray<TextBox> txtFields(QStringLiteral("txtFields"));
  const char* fields[] = {"IDARTICULO", "DESCRIPCION", "IDUNIDAD"};
  for (int i = 0; i < 3; ++i)
    txtFields.Load(i, new TextBox(&form))->SetDataField(QString::fromLatin1(fields[i]));
  EXPECT_EQ(txtFields.Count(), 3);
  EXPECT_EQ(txtFields.UBound(), 2);
  EXPECT_EQ(txtFields(1)->objectName(), QStringLiteral("txtFields"));
  EXPECT_EQ(txtFields(1)->property("Index").toInt(), 1);
  // Field names are matched without regard to case; a name nobody has gives a null pointer rather
  // than an error.
  EXPECT_EQ(txtFields.IndexOfDataField(QStringLiteral("idunidad")), 2);
  EXPECT_EQ(txtFields.ByDataField(QStringLiteral("nada")), nullptr);
  // Asking for a slot that was not loaded and loading one already taken raise different errors.
  EXPECT_EQ(ErrorOf([&] { txtFields(7); }), 340);
  // The refused box is still a child of form, which deletes it.
  EXPECT_EQ(ErrorOf([&] { txtFields.Load(1, new TextBox(&form)); }), 360);
  QList<int> changed;
  // OnEach connects the signal of the loaded members and hands the handler the index of the
  // sender, so changing box 2 logs just 2.
  txtFields.OnEach(&TextBox::Change, [&](int index) { changed << index; });
  txtFields(2)->SetText(QStringLiteral("UN"));
  EXPECT_EQ(changed, QList<int>{2});
}

TEST(StatusBar, PanelsByKeyAndNumber) {
  StatusBar bar;
  // Widths are given in twips and kept in pixels at 15 twips each: 1500 becomes the 100 checked
  // below.
  bar.AddPanel(QStringLiteral("USUARIO"), QStringLiteral("ana"), 1500);
  bar.AddPanel(QStringLiteral("BASE"));
  // Panels are found by key without regard to case, or by number counting from 1.
  bar.Panels(QStringLiteral("base"))->SetText(QStringLiteral("DEMO"));
  EXPECT_EQ(bar.Panels(2)->Text(), QStringLiteral("DEMO"));
  EXPECT_EQ(bar.Panels(1)->width(), 100);
  EXPECT_EQ(ErrorOf([&] { bar.Panels(QStringLiteral("NADA")); }), 35601);
  EXPECT_EQ(ErrorOf([&] { bar.Panels(3); }), 35601);
  // Usuario clashes with the existing USUARIO because keys ignore case.
  EXPECT_EQ(ErrorOf([&] { bar.AddPanel(QStringLiteral("Usuario")); }), 35602);
}

TEST(Menus, ShortcutsAndCheckableItemsFoundByName) {
  Form f;
  QMenu* archivo = f.AddMenu(QStringLiteral("&Archivo"));
  QAction* grabar = f.AddMenuItem(archivo, QStringLiteral("mnuGrabar"), QStringLiteral("&Grabar"),
                                  QKeySequence(Qt::Key_F2));
  f.AddMenuItem(archivo, QStringLiteral("mnuPerecederos"), QStringLiteral("Pedir vencimiento"), {},
                true);
  EXPECT_EQ(f.MenuItem(QStringLiteral("mnuGrabar")), grabar);
  EXPECT_EQ(grabar->shortcut(), QKeySequence(Qt::Key_F2));
  QAction* check = f.MenuItem(QStringLiteral("mnuPerecederos"));
  // An assertion rather than an expectation: the lines below dereference the pointer.
  ASSERT_TRUE(check);
  EXPECT_TRUE(check->isCheckable());
  FormDriver d(&f);
  int saved = 0;
  QObject::connect(grabar, &QAction::triggered, [&] { ++saved; });
  d.Menu(QStringLiteral("mnuGrabar"));
  EXPECT_EQ(saved, 1);
  // Choosing a checkable item toggles it, so one choice from the unchecked state leaves it
  // checked.
  d.Menu(QStringLiteral("mnuPerecederos"));
  EXPECT_TRUE(check->isChecked());
  EXPECT_GT(f.MenuHeight(), 0);
}

TEST(Runtime, ReentryGuardRefusesASecondRunInsideDoEvents) {
  bool saving = false;
  int runs = 0, refused = 0;
  // A std::function rather than auto, since the body refers to save itself when it queues the
  // second call.
  std::function<void()> save = [&] {
    // The guard holds the flag while it lives and tests false when the flag was already taken. Its
    // destructor releases the flag, which lets the later direct call run.
    ReentryGuard guard(saving);
    if (!guard) return void(++refused);
    ++runs;
    // Only the first run queues another save; the direct call at the end raises runs to 2 without
    // leaving an event that refers to these locals.
    if (runs == 1) {
      QMetaObject::invokeMethod(
          qApp, [&] { save(); }, Qt::QueuedConnection);
      DoEvents();  // the queued second save arrives while the first runs
    }
  };
  save();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(refused, 1);
  EXPECT_FALSE(saving);
  save();
  EXPECT_EQ(runs, 2);
}

TEST(Runtime, HourglassAndTimer) {
  {
    // The scope matters: the pointer is restored when the Hourglass is destroyed at the closing
    // brace.
    Hourglass wait;
    EXPECT_EQ(MousePointer(), vbHourglass);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  }
  EXPECT_EQ(MousePointer(), vbDefault);
  // Null means the override itself was removed, not replaced by an arrow cursor.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  Timer t;
  EXPECT_EQ(t.Interval(), 100);
  int ticks = 0;
  QObject::connect(&t, &Timer::Tick, [&] {
    ++ticks;
    QEventLoop wait;  // a long handler: the timer does not enter it again
    QTimer::singleShot(250, &wait, &QEventLoop::quit);
    wait.exec();
  });
  t.SetEnabled(true);
  QEventLoop loop;
  // The first tick comes at about 100 ms and its handler lasts until about 350. The quit at 330 is
  // delivered inside the handler's own loop and takes effect when the handler returns, so a timer
  // that re-entered its handler near 200 or 300 would count more than one tick.
  QTimer::singleShot(330, &loop, &QEventLoop::quit);
  loop.exec();
  t.SetEnabled(false);
  EXPECT_EQ(ticks, 1);
}

}  // namespace

namespace {

TEST(OtherControls, TabStripPictureLabelAndAnEditableCombo) {
  Form f;
  f.resize(400, 200);
  auto* tab = new TabStrip(&f, QStringLiteral("SSTab1"));
  tab->setGeometry(10, 10, 200, 80);
  tab->AddTab(QStringLiteral("Stock"));
  tab->AddTab(QStringLiteral("Precios"));
  QList<int> previous;
  // Click carries the tab being left: going from 0 to 1 reports 0, and coming back reports 1.
  QObject::connect(tab, &TabStrip::Click, [&](int PreviousTab) { previous << PreviousTab; });
  tab->SetTab(1);
  tab->SetTab(0);
  EXPECT_EQ(previous, (QList<int>{0, 1}));
  EXPECT_EQ(ErrorOf([&] { tab->SetTab(2); }), 380);
  // Hiding keeps the tab in its place, so its index can still be asked about.
  tab->SetTabVisible(1, false);
  EXPECT_FALSE(tab->TabVisible(1));

  auto* pic = new PictureBox(&f, QStringLiteral("picArticulo"));
  pic->Print(QStringLiteral("Sin imagen"));
  // Print moves the current position down past the line it wrote, and Cls takes it back to the
  // top.
  EXPECT_GT(pic->CurrentY(), 0);
  EXPECT_GT(pic->TextWidth(QStringLiteral("XXXX")), pic->TextWidth(QStringLiteral("X")));
  pic->Cls();
  EXPECT_EQ(pic->CurrentY(), 0);

  auto* lbl = new Label(QStringLiteral("<b>Total</b>"), &f, QStringLiteral("lblTotal"));
  lbl->setGeometry(220, 10, 100, 20);
  int clicks = 0;
  QObject::connect(lbl, &Label::Click, [&] { ++clicks; });

  auto* cmb = new ComboBox(&f, QStringLiteral("cmbBusca"), vbComboDropdown);
  cmb->setGeometry(220, 40, 150, 24);
  QStringList changes;
  // Change comes once per typed character, but once for a whole text set from code.
  QObject::connect(cmb, &ComboBox::Change, [&] { changes << cmb->Text(); });
  FormDriver d(&f);
  d.Click(QStringLiteral("lblTotal"));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(d.Text(QStringLiteral("lblTotal")), QStringLiteral("<b>Total</b>"));  // plain text
  d.Type(QStringLiteral("cmbBusca"), QStringLiteral("ab"));
  EXPECT_EQ(changes, (QStringList{"a", "ab"}));
  cmb->SetText(QStringLiteral("xyz"));  // from code too
  EXPECT_EQ(changes, (QStringList{"a", "ab", "xyz"}));
}

}  // namespace

TEST(Label, AccessKeyMarkerIsNotShownAndDoubleAmpersandIsOne) {
  struct Caso {
    const char* caption;
    const char* shown;
  };
  // A single ampersand marks the next letter and is dropped, a pair shows as one, and a lone one
  // at the end stays. In &&&Total the first two give the shown ampersand and the third marks the
  // T.
  const Caso casos[] = {
      {"&Artículos", "Artículos"},
      {"Dep&ósito", "Depósito"},
      {"Pérez && Hijos", "Pérez & Hijos"},
      {"&&&Total", "&Total"},
      {"Fin &", "Fin &"},
      {"Sin marca", "Sin marca"},
      {"&&", "&"},
      {"", ""},
  };
  Form f;
  for (const Caso& c : casos) {
    const QString caption = QString::fromUtf8(c.caption);
    Label lbl(caption, &f);
    EXPECT_EQ(lbl.text(), QString::fromUtf8(c.shown)) << c.caption;
    EXPECT_EQ(lbl.Caption(), caption) << c.caption;
    // Passing through another caption makes the next call a real change, so the setter's
    // conversion is tested as well as the constructor's.
    lbl.SetCaption(QStringLiteral("x"));
    lbl.SetCaption(caption);
    EXPECT_EQ(lbl.text(), QString::fromUtf8(c.shown)) << c.caption;
  }
  // A description put straight into the label is shown and read back as it is.
  Label desc(QStringLiteral("&Motivo"), &f);
  // Text set this way skips the marker rule, and Caption() must return it instead of the earlier
  // &Motivo.
  desc.setText(QStringLiteral("Pérez & Hijos"));
  EXPECT_EQ(desc.Caption(), QStringLiteral("Pérez & Hijos"));
}

// A caption set later is read back at once and shown when the window is next painted: by
// DoEvents, by the event loop, or by painting the label; a text put straight into the label
// meanwhile wins, and a label gone before then is passed over.
TEST(Controls, ACaptionSetLaterIsShownByTheNextYieldOrPaint) {
  Form f;
  Label lbl(QStringLiteral("antes"), &f);
  lbl.SetCaptionLater(QStringLiteral("&Uno"));
  // The last pending caption replaces the one before it.
  lbl.SetCaptionLater(QStringLiteral("&Dos"));
  EXPECT_EQ(lbl.Caption(), QStringLiteral("&Dos"));
  EXPECT_EQ(lbl.text(), QStringLiteral("antes"));
  // Yield::Now is needed because a throttled DoEvents may return without yielding.
  DoEvents(Yield::Now);
  EXPECT_EQ(lbl.text(), QStringLiteral("Dos"));

  lbl.SetCaptionLater(QStringLiteral("tres"));
  QCoreApplication::processEvents();
  EXPECT_EQ(lbl.text(), QStringLiteral("tres"));

  lbl.SetCaptionLater(QStringLiteral("cuatro"));
  // grab() paints the label into a pixmap, with no event loop involved.
  lbl.grab();
  EXPECT_EQ(lbl.text(), QStringLiteral("cuatro"));

  lbl.SetCaptionLater(QStringLiteral("cinco"));
  lbl.setText(QStringLiteral("puesto"));
  EXPECT_EQ(lbl.Caption(), QStringLiteral("puesto"));
  // The yield must not bring back the pending cinco over the text set after it.
  DoEvents(Yield::Now);
  EXPECT_EQ(lbl.text(), QStringLiteral("puesto"));

  lbl.SetCaptionLater(QStringLiteral("seis"));
  lbl.SetCaption(QStringLiteral("siete"));
  DoEvents(Yield::Now);
  EXPECT_EQ(lbl.text(), QStringLiteral("siete"));

  auto* ida = new Label(QString(), &f);
  ida->SetCaptionLater(QStringLiteral("ida"));
  delete ida;
  // Nothing is compared here: the yield has to get past a pending caption whose label is already
  // deleted.
  DoEvents(Yield::Now);
}

namespace {

// The bands of rows of a button's picture that hold the caption's dark pixels.
int LineasDeTexto(forms::CommandButton& b) {
  const QImage img = b.grab().toImage();
  // The background is sampled at the middle of the third row, inside the frame and above the text.
  const int fondo = qGray(img.pixel(img.width() / 2, 3));
  int bandas = 0;
  bool enBanda = false;
  // A margin of 4 pixels keeps the button's frame from being taken for ink.
  for (int y = 4; y < img.height() - 4; ++y) {
    bool tinta = false;
    for (int x = 4; x < img.width() - 4 && !tinta; ++x)
      tinta = fondo - qGray(img.pixel(x, y)) > 100;
    // A band is counted where ink begins after a row without it, so two lines of text give 2
    // whatever their height.
    if (tinta && !enBanda) ++bandas;
    enBanda = tinta;
  }
  return bandas;
}

}  // namespace

TEST(CommandButton, ACaptionWiderThanTheButtonBreaksBetweenItsWords) {
  struct Caso {
    const char* caption;
    int ancho, alto, lineas;
  };
  // 975 twips at 15 per pixel are 65 pixels. At that width the two-word captions need two lines
  // and the single word one; at 200 pixels the same caption fits on one.
  const Caso casos[] = {
      {"&Exportar Excel", 65, 40, 2},  // the article query's 975-twip buttons
      {"Descargar Imagenes", 65, 40, 2},
      {"Cerrar", 65, 40, 1},
      {"&Exportar Excel", 200, 40, 1},  // room enough: one line, as before
  };
  for (const Caso& c : casos) {
    forms::CommandButton b(QString::fromUtf8(c.caption));
    b.resize(c.ancho, c.alto);
    EXPECT_EQ(LineasDeTexto(b), c.lineas) << c.caption << " at " << c.ancho << " px";
    // The break belongs to the painting: the caption reads back with its marker and without a line
    // break.
    EXPECT_EQ(b.Caption(), QString::fromUtf8(c.caption));
  }
}
