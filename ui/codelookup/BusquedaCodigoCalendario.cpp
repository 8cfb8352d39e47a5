// The calendar mode: the month and year lists, the 42 day buttons and the date mask.

#include "ui/codelookup/BusquedaCodigo.h"

#include <QDate>
#include <QListWidget>

#include "platform/forms/Buttons.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/ControlEvents.h"
#include "platform/forms/StaticControls.h"
#include "platform/forms/TextBox.h"
#include "platform/vb/StepRunner.h"
#include "ui/codelookup/Calendario.h"
#include "ui/common/EstiloFormulario.h"

namespace {

// Twips per pixel at 96 dots per inch: 1440 / 96.
constexpr int kTwips = 15;
constexpr int kEnter = 13;

// Converts a twip rectangle to pixels with integer division: the calendar's 2775 by 3255 becomes
// 185 by 217.
QRect px(int x, int y, int w, int h) {
  return QRect(x / kTwips, y / kTwips, w / kTwips, h / kTwips);
}

// Sunday first, matching the columns in which ArmaMes places the days.
const char* const kCabeceras[7] = {"D", "L", "Ma", "Mi", "J", "V", "S"};

}  // namespace

// Most lookups are lists: the calendar's fifty controls are made the first time one is a date.
void BusquedaCodigo::asegurarCalendario() {
  // The pointer itself tells whether the controls exist, so repeated calls build and connect them
  // only once.
  if (Calendar) return;
  creaCalendario();
  conectaCalendario();
  AplicaEstiloDeSuFormulario(Calendar);
}

void BusquedaCodigo::creaCalendario() {
  Calendar = new forms::Frame(QString(), this, QStringLiteral("Calendar"));
  Calendar->setFlat(true);
  Calendar->setStyleSheet(QStringLiteral("QGroupBox { border: none; background: white; }"));
  Calendar->setGeometry(px(0, 240, 2775, 3255));
  CmbMes = new forms::ComboBox(Calendar, QStringLiteral("CmbMes"));
  CmbMes->setGeometry(px(120, 240, 1335, 315));
  CmbAño = new forms::ComboBox(Calendar, QStringLiteral("CmbAño"));
  CmbAño->setGeometry(px(1680, 240, 975, 315));
  for (int i = 0; i < 7; ++i) {
    LblDesc[size_t(i)] =
        new forms::Label(QString::fromLatin1(kCabeceras[i]), Calendar, QStringLiteral("LblDesc"));
    LblDesc[size_t(i)]->setProperty("Index", i);
    LblDesc[size_t(i)]->setAlignment(Qt::AlignCenter);
    LblDesc[size_t(i)]->setGeometry(px(120 + 360 * i, 720, 360, 240));
  }
  for (int i = 0; i < 42; ++i) {
    auto* b = new forms::OptionButton(QString(), Calendar, QStringLiteral("OptDia"));
    b->setProperty("Index", i);
    b->setProperty("orvArrayMember", true);
    // Column is i % 7 and row i / 7: button 10 falls in column 3, row 1, at pixel 80, 88, under
    // the "Mi" heading.
    b->setGeometry(px(120 + 360 * (i % 7), 960 + 360 * (i / 7), 360, 360));
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(8.25);
    f.setBold(true);
    b->setFont(f);
    OptDia[size_t(i)] = b;
  }
  Calendar->hide();
}

// Needs the controls from creaCalendario. A second call would connect the handlers twice, which
// asegurarCalendario prevents.
void BusquedaCodigo::conectaCalendario() {
  for (int i = 0; i < 42; ++i) {
    forms::OptionButton* b = OptDia[size_t(i)];
    connect(b, &forms::OptionButton::Click, this, [this, i] { clicDia(i); });
    connect(forms::Events(b), &forms::ControlEvents::DblClick, this,
            [this, i] { dobleClicDia(i); });
    connect(forms::Events(b), &forms::ControlEvents::KeyDown, this,
            [this](int& k, int s) { teclaPrevia(k, s); });
    connect(forms::Events(b), &forms::ControlEvents::KeyPress, this, [this](int& a) {
      // Enter on a day reports the date in the box; the key is zeroed as handled.
      if (a == kEnter) {
        a = 0;
        ObtieneCodigo(false);
      }
    });
  }
  // Rebuilds the buttons for the chosen month and year. No day is left checked and the date in the
  // box does not change.
  const auto rearma = [this] {
    vb::IgnoreErrors(
        [&] { ArmarAlmanaque(Nromes(CmbMes->Text()), CmbAño->Text().trimmed().toInt()); });
  };
  connect(CmbMes, &forms::ComboBox::Click, this, rearma);
  connect(CmbAño, &forms::ComboBox::Click, this, rearma);
}

void BusquedaCodigo::CargarMesAño() {
  const QDate hoy = QDate::currentDate();
  CmbMes->clear();
  for (int m = 1; m <= 12; ++m) CmbMes->AddItem(NombreMes(m));
  // The index is the month minus one, which relies on the twelve names being added in order.
  CmbMes->setCurrentIndex(hoy.month() - 1);
  CmbAño->clear();
  for (int a = 1930; a <= 2049; ++a) CmbAño->AddItem(QString::number(a));
  CmbAño->setCurrentIndex(CmbAño->findText(QString::number(hoy.year())));
}

// Runs when a date lookup opens and again on each box change while the calendar shows. The three
// steps are guarded separately, so a failure in one does not stop the next, and focus returns to
// the box in the end.
void BusquedaCodigo::CargarCalendario() {
  asegurarCalendario();
  vb::IgnoreErrors([&] {
    Calendar->show();
    Calendar->raise();
    LstBusqueda->hide();
    // Ten characters hold dd/mm/yyyy; BusquedaDisponible sets 50 again for a list lookup.
    TxtBusqueda->SetMaxLength(10);
    if (TxtBusqueda->Text() != Buscar) {
      // Writing the box runs the search, which in this mode comes back here.
      const QSignalBlocker quieto(TxtBusqueda);
      TxtBusqueda->SetText(Buscar);
    }
    // The start position may lie beyond a shorter text, so it is limited to the text's length.
    TxtBusqueda->SetSelStart(std::min(selStartInicial_, int(TxtBusqueda->Text().size())));
  });
  vb::IgnoreErrors([&] {
    // Filled lists mean this already ran, so the month the user has moved to is not reset to today
    // on later calls.
    if (CmbMes->count() < 2) {
      const QDate hoy = QDate::currentDate();
      // Without the blockers, filling the lists could trigger the rebuild handler while they are
      // half filled.
      const QSignalBlocker m(CmbMes), a(CmbAño);
      CargarMesAño();
      ArmarAlmanaque(hoy.month(), hoy.year());
      Seleccionar(IndCaption(QString::number(hoy.day())));
    }
  });
  vb::IgnoreErrors([&] {
    const QDate f = LeeFechaDiaPrimero(Buscar);
    // Only a full ten-character date moves the calendar; a partly typed one leaves the shown month
    // alone.
    if (!f.isValid() || Buscar.trimmed().size() != 10) return;
    ArmarAlmanaque(f.month(), f.year());
    const QString texto = f.toString(QStringLiteral("dd/MM/yyyy"));
    if (TxtBusqueda->Text() != texto) {
      const QSignalBlocker quieto(TxtBusqueda);
      TxtBusqueda->SetText(texto);
    }
    Seleccionar(IndCaption(QString::number(f.day())));
    // The lists follow the date silently: their Click handler would rebuild the buttons and
    // uncheck the day just selected.
    const QSignalBlocker m(CmbMes), a(CmbAño);
    CmbMes->setCurrentIndex(f.month() - 1);
    CmbAño->setCurrentIndex(CmbAño->findText(QString::number(f.year())));
  });
  TxtBusqueda->setFocus();
}

// Refills the 42 buttons from ArmaMes. The calendarioArmado_ flag is down meanwhile, so clicDia
// ignores a Click raised by these changes. An invalid month gives 42 disabled "." buttons.
void BusquedaCodigo::ArmarAlmanaque(int Mes, int año) {
  calendarioArmado_ = false;
  const auto dias = ArmaMes(Mes, año);
  for (int i = 0; i < 42; ++i) {
    forms::OptionButton* b = OptDia[size_t(i)];
    const DiaCalendario& d = dias[size_t(i)];
    b->setText(d.caption);
    b->setEnabled(d.habilitado);
    const char* color = !d.habilitado ? "black" : d.finDeSemana ? "red" : "blue";
    b->setStyleSheet(
        QStringLiteral("QRadioButton { color: %1; background: white; border: 1px solid "
                       "#c0c0c0; padding-left: 4px; } QRadioButton:checked { background: "
                       "#d0d0d0; } QRadioButton::indicator { width: 0; height: 0; }")
            .arg(QLatin1String(color)));
    // Qt does not let the checked button of an exclusive group be unchecked, so exclusivity is
    // lifted for the moment.
    b->setAutoExclusive(false);
    b->setChecked(false);
    b->setAutoExclusive(true);
  }
  calendarioArmado_ = true;
}

// DIA is a button position, not a day number: in a month that begins on a Wednesday, day 10 is
// button 12. Positions outside 0 to 41 are ignored.
void BusquedaCodigo::Seleccionar(int DIA) {
  if (DIA < 0 || DIA >= 42) return;
  calendarioArmado_ = false;
  OptDia[size_t(DIA)]->setChecked(true);
  calendarioArmado_ = true;
}

// Finds a button by its text and returns the first match. A day number appears once in a month,
// while "." can repeat.
int BusquedaCodigo::IndCaption(const QString& Caption) const {
  for (int i = 0; i < 42; ++i)
    if (OptDia[size_t(i)]->text().compare(Caption, Qt::CaseInsensitive) == 0) return i;
  return 0;
}

// The box takes the day as two digits, the month without leading zero and the year.
void BusquedaCodigo::escribeDia(int i) {
  // 5 March 2024 becomes "05/3/2024", nine characters, which CargarCalendario does not use to
  // rebuild; 5 November becomes "05/11/2024", ten characters, and the buttons are rebuilt from it.
  const QString dia = OptDia[size_t(i)]->text().rightJustified(2, u'0');
  TxtBusqueda->SetText(dia + u'/' + QString::number(Nromes(CmbMes->Text())) + u'/' +
                       CmbAño->Text().trimmed());
}

void BusquedaCodigo::clicDia(int i) {
  if (!calendarioArmado_) return;
  vb::IgnoreErrors([&] {
    // Writing the box can rebuild the buttons and clear the check, so the caption is kept first
    // and the day selected again afterwards.
    const QString caption = OptDia[size_t(i)]->text();
    escribeDia(i);
    Seleccionar(IndCaption(caption));
  });
}

// Writes the day and confirms it at once; ObtieneCodigo takes the date from the box and hides the
// calendar.
void BusquedaCodigo::dobleClicDia(int i) {
  vb::IgnoreErrors([&] { escribeDia(i); });
  ObtieneCodigo(false);
}

// Acts only when the box's Tag, set by BusquedaDisponible, is FECHA; for other tables the key
// passes through unchanged.
void BusquedaCodigo::ClsDatosOk(forms::TextBox* Textos, int& KeyAscii) {
  if (Textos->Tag().compare(QLatin1String("FECHA"), Qt::CaseInsensitive) != 0) return;
  const MascaraFecha m = AplicaMascaraFecha(Textos->Text(), Textos->SelStart(), KeyAscii,
                                            Textos->MaxLength() > 0 ? Textos->MaxLength() : 10);
  Textos->SetText(m.texto);
  // Must follow SetText, whose Change handler reaches CargarCalendario and moves the caret to
  // selStartInicial_. A negative caret keeps that position.
  if (m.caret >= 0) Textos->SetSelStart(m.caret);
  // The mask has already applied the key; left as it was, the box would process it a second time.
  KeyAscii = 0;
}
