/*
 * Gives forms and their controls the user's font and theme colours. AplicaEstiloFormulario reads
 * the settings from the INI file, bundles them in an EstiloControles and hands that to
 * EstilaControl for each control, then passes the matching colour style to the command bars. It
 * also stores the settings as a property on the form, from which AplicaEstiloDeSuFormulario styles
 * parts built later. The theme last applied is shared by the program in gTema. Separately, a
 * window icon is drawn once and set on forms.
 */
#include "ui/common/EstiloFormulario.h"
#include "ui/common/FuentesLinux.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMetaObject>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

#include "data/DB_Dll.h"
#include "data/Dll_Entorno.h"
#include "data/Dll_Ini.h"
#include "platform/forms/Runtime.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/StepRunner.h"
#include "ui/common/ControlesFormulario.h"
#include "ui/common/EntornoComun.h"
#include "ui/common/PaletaControles.h"

namespace {

// Changed only by AplicaEstiloFormulario. It lasts from form to form, so when a stored theme is
// not a number the previous one stays in force.
int gTema = 0;

QColor C(int r, int g, int b) { return QColor(r, g, b); }

void Pinta(QWidget* w, QPalette::ColorRole rol, const QColor& color) {
  PintaPaleta(w, {{rol, color}});
}

// The key is part of the section name as well: for a user U1 and a database DB1, the font is the
// key Font in the section U1_DB1Font. Each setting therefore has a section of its own.
QString LeeEstilo(const QString& seccion, const QString& clave, const QString& defecto) {
  return gIni().LeeValorIni(QStringLiteral("KM000ZT.INI"), seccion + clave, clave, defecto);
}

}  // namespace

// The colours are given by position, so their order has to match the fields of PaletaTema, and a
// field added there needs a value in each row. Numbers outside 0 to 4, negative ones included, get
// the default palette.
PaletaTema PaletaDeTema(int tema) {
  switch (tema) {
    case 0:
      return {C(239, 245, 250), C(214, 228, 240), C(255, 255, 255), C(34, 48, 62),   C(78, 94, 110),
              C(216, 229, 242), C(28, 44, 60),    C(210, 222, 234), C(184, 202, 218)};
    case 1:
      return {C(205, 208, 211), C(184, 188, 192), C(242, 243, 244), C(0, 0, 0),      C(20, 20, 20),
              C(218, 220, 222), C(0, 0, 0),       C(198, 202, 206), C(170, 176, 182)};
    case 2:
      return {C(242, 241, 225), C(220, 218, 200), C(255, 255, 244), C(58, 56, 46),   C(95, 92, 76),
              C(224, 221, 205), C(54, 52, 42),    C(212, 208, 188), C(188, 184, 164)};
    case 3:
      return {C(238, 238, 244), C(222, 222, 232), C(255, 255, 255), C(48, 48, 62),   C(86, 86, 104),
              C(220, 220, 232), C(42, 42, 56),    C(210, 210, 222), C(188, 188, 206)};
    case 4:
      return {C(235, 236, 238), C(218, 220, 222), C(255, 255, 255), C(42, 44, 46),   C(88, 90, 92),
              C(218, 221, 224), C(36, 38, 40),    C(210, 212, 214), C(188, 192, 196)};
    default:
      return {C(244, 245, 247), C(232, 235, 239), C(255, 255, 255), C(38, 42, 46),   C(86, 90, 96),
              C(224, 229, 234), C(34, 38, 42),    C(214, 219, 224), C(190, 198, 206)};
  }
}

int TemaActual() { return gTema; }

// The step text is not shown; the call only lets pending events run when cede is true.
void MuestraMensajeInicio(const QString& /*paso*/, bool cede) {
  if (cede) forms::DoEvents();
}

namespace {

// What a styled form's controls get: kept on the form for the controls built after it.
struct EstiloControles {
  QString familia;
  // Zero means no usable size was read, and EstilaControl then leaves fonts alone.
  double puntos = 0;
  PaletaTema pal;
  bool estiloPlano = true;
};

const char* const kEstiloGuardado = "orvEstiloControles";

// Chooses by the lower-case type name, so a widget that declares its type is styled as that type
// whatever its Qt class. A type not named below, the command bar among them, is left unchanged.
void EstilaControl(QWidget* w, const EstiloControles& e) {
  static const QStringList conFuente = {"commandbutton", "label",      "textbox", "checkbox",
                                        "optionbutton",  "combobox",   "listbox", "sstab",
                                        "listview",      "msflexgrid", "frame"};
  const QString tipo = TipoControl(w).toLower();
  if (conFuente.contains(tipo)) {
    const QFont actual = w->font();
    const double tam = actual.pointSizeF();
    // Marlett draws symbols, so another family would turn them into letters. Text above 12 points,
    // such as a 14 point heading, keeps its font. A font sized in pixels reports -1 points, passes
    // this test and gets the point size.
    if (actual.family().compare(QLatin1String("Marlett"), Qt::CaseInsensitive) != 0 && tam <= 12 &&
        !e.familia.isEmpty() && e.puntos > 0) {
      QFont nueva = actual;
      nueva.setFamily(e.familia);
      nueva.setPointSizeF(e.puntos);
      w->setFont(nueva);
    }
  }
  if (tipo == QLatin1String("label")) {
    // White text would vanish on the light window colours, so such a label keeps its white and
    // gets an opaque black background. Other labels take the theme's text colour and let the form
    // show through.
    if (w->palette().color(QPalette::WindowText) != QColor(255, 255, 255)) {
      Pinta(w, QPalette::WindowText, e.pal.texto);
      w->setAutoFillBackground(false);
      w->setProperty("BackStyle", 0);
    } else {
      Pinta(w, QPalette::Window, QColor(0, 0, 0));
      w->setAutoFillBackground(true);
      w->setProperty("BackStyle", 1);
    }
  } else if (tipo == QLatin1String("frame")) {
    w->setAutoFillBackground(true);
    PintaPaleta(
        w, {{QPalette::Window, e.pal.fondoVentana}, {QPalette::WindowText, e.pal.tituloMarco}});
  } else if (tipo == QLatin1String("textbox")) {
    // Only a background set to pure white on purpose keeps its colours; the default is
    // the theme's.
    const QPalette& actual = w->palette();
    // isBrushSet tells a colour that was put there from a default that merely happens to be white;
    // comparing the colour alone would exclude ordinary text boxes too.
    const bool blancoPuesto = actual.isBrushSet(QPalette::Active, QPalette::Base) &&
                              actual.color(QPalette::Base) == QColor(255, 255, 255);
    if (!blancoPuesto) {
      PintaPaleta(w, {{QPalette::Base, e.pal.fondoEntrada}, {QPalette::Text, e.pal.texto}});
    }
    if (e.estiloPlano) {
      w->setProperty("BorderStyle", 1);
      w->setProperty("Appearance", 0);
      if (auto* linea = qobject_cast<QLineEdit*>(w)) linea->setFrame(true);
    }
  } else if (tipo == QLatin1String("combobox")) {
    PintaPaleta(w, {{QPalette::Base, e.pal.fondoEntrada},
                    {QPalette::Text, e.pal.texto},
                    {QPalette::Button, e.pal.fondoEntrada},
                    {QPalette::ButtonText, e.pal.texto}});
    if (e.estiloPlano) w->setProperty("Appearance", 0);
  } else if (tipo == QLatin1String("listbox") || tipo == QLatin1String("listview")) {
    PintaPaleta(w, {{QPalette::Base, e.pal.fondoEntrada}, {QPalette::Text, e.pal.texto}});
  } else if (tipo == QLatin1String("checkbox") || tipo == QLatin1String("optionbutton")) {
    w->setAutoFillBackground(true);
    PintaPaleta(w, {{QPalette::Window, e.pal.fondoVentana}, {QPalette::WindowText, e.pal.texto}});
  } else if (tipo == QLatin1String("commandbutton")) {
    Pinta(w, QPalette::ButtonText, e.pal.textoBoton);
    if (e.estiloPlano) {
      w->setProperty("Style", 1);
      w->setProperty("Appearance", 0);
      Pinta(w, QPalette::Button, e.pal.fondoBoton);
    }
  } else if (tipo == QLatin1String("sstab")) {
    w->setAutoFillBackground(true);
    PintaPaleta(w, {{QPalette::Window, e.pal.fondoPanel}, {QPalette::WindowText, e.pal.texto}});
  } else if (tipo == QLatin1String("msflexgrid")) {
    // The grid's view takes the fixed-cell and line colours from these properties.
    PintaPaleta(w, {{QPalette::Base, e.pal.fondoEntrada}, {QPalette::Text, e.pal.texto}});
    w->setProperty("BackColor", e.pal.fondoEntrada);
    w->setProperty("BackColorFixed", e.pal.fondoPanel);
    w->setProperty("ForeColor", e.pal.texto);
    w->setProperty("ForeColorFixed", e.pal.texto);
    w->setProperty("GridColor", e.pal.lineasGrilla);
    w->setProperty("GridColorFixed", e.pal.lineasGrillaFija);
  }
}

}  // namespace

void AplicaEstiloFormulario(QWidget* formulario, bool estiloPlano, int temaForzado) {
  if (!formulario) return;
  // User and database names are put in upper case, so the section does not depend on how they were
  // typed.
  const QString seccion =
      gEntorno().ObtieneUsuarioSistema().toUpper() + QLatin1Char('_') + gDB().gDBName.toUpper();
  const QString fuente =
      LeeEstilo(seccion, QStringLiteral("Font"), QLatin1String(kFuenteWindows)).trimmed();
  // The number the text begins with: a size the suite wrote with the regional comma ("9,5")
  // still gives its points.
  double puntos = 0;
  // If reading or converting fails, puntos stays 0 and the form is still styled, only without a
  // font change.
  vb::IgnoreErrors([&] {
    puntos = vb::Val(
        LeeEstilo(seccion, QStringLiteral("FontSize"), QString::number(kPuntosFuenteWindows))
            .trimmed());
  });
  bool ok = false;
  const QString temaTexto =
      LeeEstilo(seccion, QStringLiteral("Styles"), QStringLiteral("4")).trimmed();
  const int temaLeido = temaTexto.toInt(&ok);
  if (ok) gTema = temaLeido;
  // A theme of 0 or more passed by the caller replaces the stored one, and a negative value means
  // none was forced. A stored 2 with nothing forced makes gTema 2 and the bar style 3.
  if (temaForzado >= 0) gTema = temaForzado;
  const int estiloBarra = ObtieneEstiloColor(gTema);
  EstiloControles e;
  e.familia = FuenteLinux(fuente);
  e.puntos = puntos;
  e.pal = PaletaDeTema(gTema);
  e.estiloPlano = estiloPlano;
  const PaletaTema& pal = e.pal;

  // Lets events run before the list of controls is gathered. Events can destroy widgets, and the
  // list holds plain pointers.
  MuestraMensajeInicio(QStringLiteral("Aplicando estilo liviano..."), true);

  formulario->setAutoFillBackground(true);
  Pinta(formulario, QPalette::Window, pal.fondoVentana);

  const QList<QWidget*> controles = ControlesDe(formulario);
  for (QWidget* w : controles) EstilaControl(w, e);
  // AplicaEstiloDeSuFormulario reads these four values back by position, so their order and number
  // must change in both places together.
  formulario->setProperty(kEstiloGuardado, QVariantList{e.familia, e.puntos, gTema, estiloPlano});

  for (QWidget* w : controles) {
    if (TipoControl(w).compare(QLatin1String("UtilKor"), Qt::CaseInsensitive) != 0) continue;
    // ApplyColorStyle has to come last. Setting Theme makes the bar look up its own user's style
    // and ignore the number given, as the bar's tests show, so the second call is what puts
    // estiloBarra in place. Both go by name, which spares this code the bar's header.
    w->setProperty("Theme", estiloBarra);
    QMetaObject::invokeMethod(w, "ApplyColorStyle", Q_ARG(int, estiloBarra));
  }
}

// For controls created after their form was styled; the part must already sit inside that form,
// since window() finds the stored values. It uses the form's saved theme, not gTema, so the part
// matches its form even if another form has changed the theme since. A form not yet styled has no
// list of four, and nothing is done.
void AplicaEstiloDeSuFormulario(QWidget* parte) {
  if (!parte) return;
  const QVariantList g = parte->window()->property(kEstiloGuardado).toList();
  if (g.size() != 4) return;
  EstiloControles e;
  e.familia = g[0].toString();
  e.puntos = g[1].toDouble();
  e.pal = PaletaDeTema(g[2].toInt());
  e.estiloPlano = g[3].toBool();
  EstilaControl(parte, e);
  for (QWidget* w : ControlesDe(parte)) EstilaControl(w, e);
}

namespace {

// The suite's window icon, drawn rather than shipped as a file: its "F" is drawn as three bars,
// so that no font is loaded for it at start-up.
QIcon IconoFendral() {
  static const QIcon icono = [] {
    QIcon i;
    for (int lado : {16, 32, 48}) {
      QPixmap pm(lado, lado);
      // A new pixmap starts with undefined contents, which would show at the rounded corners.
      pm.fill(Qt::transparent);
      QPainter p(&pm);
      p.setRenderHint(QPainter::Antialiasing);
      p.setBrush(QColor(28, 60, 110));
      p.setPen(Qt::NoPen);
      p.drawRoundedRect(QRectF(0, 0, lado, lado), lado / 6.0, lado / 6.0);
      p.setBrush(Qt::white);
      // Takes fractions of the side, so one set of numbers serves all sizes: at 32 pixels the stem
      // starts at x 9.6 and is 4.8 wide.
      const auto barra = [&](double x, double y, double ancho, double alto) {
        p.drawRect(QRectF(x * lado, y * lado, ancho * lado, alto * lado));
      };
      barra(0.30, 0.19, 0.15, 0.62);  // stem
      barra(0.30, 0.19, 0.42, 0.13);  // top arm
      barra(0.30, 0.45, 0.34, 0.12);  // middle arm
      // Painting has to end before the pixmap is handed to the icon.
      p.end();
      i.addPixmap(pm);
    }
    return i;
  }();
  return icono;
}

}  // namespace

void AsignaIconoFormulario(QWidget* formulario) {
  if (!formulario) return;
  QIcon icono = IconoFendral();
  // The file in the working directory is tried only when the drawn icon is null, and a form keeps
  // the icon it had if neither is available.
  if (icono.isNull()) {
    const QString archivo = QDir::current().filePath(QStringLiteral("fendral.ico"));
    if (QFile::exists(archivo)) icono = QIcon(archivo);
  }
  if (!icono.isNull()) formulario->setWindowIcon(icono);
  forms::DoEvents();
}
