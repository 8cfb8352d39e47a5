/*
 * Builds the lookup control and keeps its layout, its database connection and its settings. The
 * constructor creates the search field, the result list and three clickable pictures, and
 * resizeEvent arranges them, or swaps the list for a calendar when the field's Tag says it holds a
 * date. AbrirConexion goes through numbered steps that share the connection from conexion(), then
 * reads two switches through sp_Cfg. Database errors in both end in TratamientoErrores, which
 * shows them to the operator.
 */
#include "ui/codelookup/BusquedaCodigo.h"

#include <QCoreApplication>
#include <QEvent>
#include <QListWidget>
#include <QPainter>
#include <QRegularExpression>

#include "data/Dll_Utiles.h"
#include "platform/ado/Command.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/forms/Runtime.h"
#include "platform/forms/StaticControls.h"
#include "platform/forms/TextBox.h"
#include "platform/vb/StepRunner.h"
#include "ui/codelookup/ComandoPropio.h"
#include "ui/common/PaletaControles.h"

namespace {

constexpr int kTwips = 15;  // twips a pixel

// Integer division drops the fraction: 280 twips become 18 pixels, not 19.
QRect enPixeles(int x, int y, int w, int h) {
  return QRect(x / kTwips, y / kTwips, w / kTwips, h / kTwips);
}

// The three small pictures: accept, add, cancel.
QImage dibujo(char cual) {
  QImage img(26, 26, QImage::Format_ARGB32);
  // A new QImage holds undefined pixels, so it has to be filled before anything is drawn on it.
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  // A character other than 'v' and '+' gives the red cross, here and in the drawing below.
  const QColor color = cual == 'v'   ? QColor(0, 140, 0)
                       : cual == '+' ? QColor(0, 70, 200)
                                     : QColor(200, 0, 0);
  p.setPen(QPen(color, 4, Qt::SolidLine, Qt::RoundCap));
  if (cual == 'v') {
    p.drawLine(4, 14, 10, 21);
    p.drawLine(10, 21, 22, 5);
  } else if (cual == '+') {
    p.drawLine(13, 3, 13, 23);
    p.drawLine(3, 13, 23, 13);
  } else {
    p.drawLine(5, 5, 21, 21);
    p.drawLine(21, 5, 5, 21);
  }
  return img;
}

forms::PictureBox* imagen(QWidget* padre, const char* nombre, char cual) {
  auto* pb = new forms::PictureBox(padre, QString::fromLatin1(nombre));
  // The 26-pixel drawing has to shrink to the 13 pixels that 195 or 200 twips give.
  pb->SetStretch(true);
  pb->SetPicture(dibujo(cual));
  pb->setCursor(Qt::PointingHandCursor);
  return pb;
}

}  // namespace

BusquedaCodigo::BusquedaCodigo(QWidget* parent, const QString& name) : QWidget(parent) {
  setObjectName(name.isEmpty() ? QStringLiteral("BusquedaCodigo") : name);
  // The controls must exist before the next calls, which use TxtBusqueda, and before a resize
  // event, which moves them all.
  creaControles();
  conectaEventos();
  AplicaEstiloControl();
  // Focus given to the control goes to the search field; ActivaBusquedaCodigo relies on this when
  // it calls setFocus on the control.
  setFocusProxy(TxtBusqueda);
  resize(3930 / kTwips, 3780 / kTwips);
  // An explicit hide keeps the control out of sight when its parent is shown; Qt would otherwise
  // show the child along with it.
  hide();
}

BusquedaCodigo::~BusquedaCodigo() = default;

// show() and hide() pass through here as well, so a field whose font lost its bold in the meantime
// gets it back at the next showing.
void BusquedaCodigo::setVisible(bool visible) {
  if (visible && !TxtBusqueda->font().bold()) {
    QFont f = TxtBusqueda->font();
    f.setBold(true);
    TxtBusqueda->setFont(f);
  }
  QWidget::setVisible(visible);
}

void BusquedaCodigo::creaControles() {
  TxtBusqueda = new forms::TextBox(this, QStringLiteral("TxtBusqueda"));
  TxtBusqueda->setGeometry(enPixeles(0, 0, 3045, 285));
  TxtBusqueda->SetMaxLength(50);
  TxtBusqueda->installEventFilter(this);
  LstBusqueda = new QListWidget(this);
  LstBusqueda->setObjectName(QStringLiteral("LstBusqueda"));
  LstBusqueda->setGeometry(enPixeles(30, 280, 3885, 1590));
  LstBusqueda->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // A line is the description, a gap and the code: a narrow list cuts the gap, never the code.
  LstBusqueda->setTextElideMode(Qt::ElideMiddle);
  IMGOK = imagen(this, "IMGOK", 'v');
  IMGOK->setGeometry(enPixeles(3160, 10, 200, 200));
  imgMas = imagen(this, "imgMas", '+');
  imgMas->setGeometry(enPixeles(3435, 0, 195, 195));
  imgMas->hide();
  ImgX = imagen(this, "ImgX", 'x');
  ImgX->setGeometry(enPixeles(3660, 10, 195, 195));
}

void BusquedaCodigo::AplicaEstiloControl() {
  // Without this Qt does not paint a child widget's own Window colour, and the parent would show
  // through.
  setAutoFillBackground(true);
  PintaPaleta(this, {{QPalette::Window, Qt::white}});
  TxtBusqueda->setFrame(false);
  // A white field the form's style pass leaves as it is.
  PintaPaleta(TxtBusqueda, {{QPalette::Base, Qt::white}, {QPalette::Text, Qt::black}});
}

bool BusquedaCodigo::eventFilter(QObject* watched, QEvent* event) {
  if (watched == TxtBusqueda && event->type() == QEvent::MouseButtonPress) {
    TxtBusqueda->setFocus(Qt::MouseFocusReason);
    TxtBusqueda->setCursorPosition(TxtBusqueda->cursorPosition());
    // Returning true keeps the press from the field, so a click gives it the focus but does not
    // move the caret to the clicked place.
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

// Calendar stays null until a date first needs it. isHidden looks at the calendar's own state, so
// this can be true while the whole control is off screen.
bool BusquedaCodigo::calendarioVisible() const { return Calendar && !Calendar->isHidden(); }

void BusquedaCodigo::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (TxtBusqueda->Tag().compare(QLatin1String("Fecha"), Qt::CaseInsensitive) == 0) {
    asegurarCalendario();
    const QSize s(Calendar->width(), TxtBusqueda->height() + Calendar->height());
    LstBusqueda->hide();
    // For a date the control takes the calendar's size whatever was asked. The new size brings
    // another resize event, which finds the sizes equal and does the layout below; without the
    // comparison it would go on resizing.
    if (size() != s) return resize(s);
  } else {
    if (Calendar) Calendar->hide();
    LstBusqueda->show();
  }
  // At 260 pixels wide, three pictures of 13 and a gap of 6 leave 215 for the field. The width of
  // imgMas is set aside even while it is hidden.
  const int w = width() - (ImgX->width() + imgMas->width() + IMGOK->width() + 100 / kTwips);
  TxtBusqueda->resize(std::max(w, 10), TxtBusqueda->height());
  // Each picture is placed from the one before it, so these moves must stay in this order, after
  // the field's resize.
  IMGOK->move(TxtBusqueda->x() + TxtBusqueda->width() + 1, IMGOK->y());
  imgMas->move(IMGOK->x() + IMGOK->width() + 1, imgMas->y());
  ImgX->move(imgMas->x() + imgMas->width() + 1, ImgX->y());
  LstBusqueda->setGeometry(1, TxtBusqueda->y() + TxtBusqueda->height() + 1, width() - 3,
                           std::max(height() - TxtBusqueda->height() - 2, 10));
}

// Creates the connection object on first use without opening it; AbrirConexion opens it.
ado::ConnectionPtr BusquedaCodigo::conexion() {
  if (!cnn_) cnn_ = std::make_shared<ado::Connection>();
  return cnn_;
}

void BusquedaCodigo::AbrirConexion() {
  QString base;
  vb::RunSteps(
      1, 4,
      [&](int& paso) {
        switch (paso) {
          case 1:
            // A blank connection string leaves the connection marked as closed and skips steps 2
            // and 3.
            if (connString_.trimmed().isEmpty()) {
              conexionAbierta_ = false;
              paso = 4;
            }
            break;
          case 2: {
            static const QRegularExpression re(QStringLiteral("database([^;]*);?"),
                                               QRegularExpression::CaseInsensitiveOption);
            // "Server=a;Database=Ventas;" captures "=Ventas", and the text after the equals sign,
            // "Ventas", is the name. Step 3 uses it, so this step must come first.
            const QRegularExpressionMatch m = re.match(connString_);
            if (!m.hasMatch())
              throw vb::RuntimeError(
                  5, QStringLiteral("La cadena de conexión no indica la base de datos."));
            const QString parte = m.captured(1);
            base = parte.mid(parte.indexOf(u'=') + 1).trimmed();
            break;
          }
          case 3: {
            ado::ConnectionPtr c = conexion();
            // A connection already open is kept as it is; Open runs only from the closed state.
            if (c->State() == 0 && !c->Open(connString_))
              throw vb::RuntimeError(c->lastError().Number(), c->lastError().Description(),
                                     c->lastError().Source());
            conexionAbierta_ = true;
            if (!c->embedded()) c->setDefaultDatabase(base);
            c->setCommandTimeout(60);
            break;
          }
          case 4:
            // Only "SI", in either case, turns a switch on. A missing setting reads as a blank and
            // a failed one as empty, so both leave it off.
            DeshabilitarBCArticulos = sp_Cfg(QStringLiteral("DeshabilitaBusquedaCodigoArt"))
                                          .compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
            DeshabilitarBCTodos = sp_Cfg(QStringLiteral("DeshabilitaBusquedaCodigo"))
                                      .compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
            break;
        }
      },
      [&](int) {
        try {
          // Rethrows the error being handled to get at its type, so this handler may only be
          // called from inside a catch block.
          throw;
        } catch (const vb::RuntimeError& e) {
          return vb::AnswerOfBox(TratamientoErrores(e));
        }
      });
}

// Returns the setting's Valor, a single blank when there is no row, or an empty text when the
// reading fails. ValorAux may be null; otherwise it receives the auxiliary value.
QString BusquedaCodigo::sp_Cfg(const QString& Campo, QString* ValorAux) {
  QString resultado;
  QString aux;
  const bool ok = vb::RunStep(
      [&] {
        ado::ConnectionPtr c = conexion();
        // Pending events run here, so other handlers can act before the query does; the local
        // pointer keeps the connection alive meanwhile.
        forms::DoEvents();
        ado::RecordsetPtr rs;
        // If a key exists in several groups, the row of group DATOS wins.
        if (c->embedded()) {
          // The embedded database has no stored procedures: the same setting, read directly.
          rs = EjecutaConValores(
              c,
              QStringLiteral(
                  "SELECT TOP 1 VALOR AS Valor, VALORAUX AS ValorAux FROM TA_CONFIGURACION "
                  "WHERE CLAVE = ? ORDER BY CASE WHEN GRUPO = 'DATOS' THEN 0 ELSE 1 END"),
              {Campo});
        } else {
          ado::Command cmd;
          cmd.setActiveConnection(c);
          cmd.setCommandText(QStringLiteral("sp1_getCfg"));
          cmd.setCommandType(ado::adCmdStoredProc);
          cmd.setCommandTimeout(c->CommandTimeout());
          cmd.Parameters().Append(cmd.CreateParameter(QStringLiteral("@Campo"), ado::adChar,
                                                      ado::adParamInput, 50, Campo));
          rs = cmd.Execute();
        }
        // A failure noted in the connection's Errors is thrown here so that the handler below
        // reports it.
        if (c->Errors().Count() > 0)
          throw vb::RuntimeError(c->Errors()(0).Number(), c->Errors()(0).Description(),
                                 c->Errors()(0).Source());
        if (!rs || rs->State() == 0 || rs->EOF()) {
          resultado = QStringLiteral(" ");
          return;
        }
        resultado = gUtiles().ObtieneValorCampo(rs->Fields(QStringLiteral("Valor")).Value());
        aux = gUtiles().ObtieneValorCampo(rs->Fields(QStringLiteral("ValorAux")).Value());
        static const QStringList mensajes = {"Mensaje_Respuesta", "Mensaje_Recibido",
                                             "Mensaje_Bienvenida", "Mensaje_FueraHorario",
                                             "Mensaje_ContactosIgnorados"};
        // These message settings may have their text in ValorAux; it stands in when Valor is
        // empty.
        if (mensajes.contains(Campo, Qt::CaseInsensitive) && resultado.isEmpty() && !aux.isEmpty())
          resultado = aux;
      },
      [&](int) {
        try {
          throw;
        } catch (const vb::RuntimeError& e) {
          // Whatever the answer, the setting reads as empty.
          TratamientoErrores(e, 18, QStringLiteral("sp_Cfg"));
          return vb::ErrorAnswer::Leave;
        }
      });
  // An error while reading ValorAux comes after Valor has been stored, so both are emptied to
  // return nothing half read.
  if (!ok) resultado.clear(), aux.clear();
  if (ValorAux) *ValorAux = aux;
  return resultado;
}

// Returns the button pressed, or 0 without showing a box when there is no error. AbrirConexion
// turns that answer into how its steps go on. The routine's name, if given, follows the error's
// source in the title.
int BusquedaCodigo::TratamientoErrores(const vb::RuntimeError& CodErr, int Botones,
                                       const QString& Rutina) {
  if (CodErr.Number == 0) return 0;
  const QString mensaje = QStringLiteral("Ha ocurrido el Siguiente Error (") +
                          QString::number(CodErr.Number).trimmed() + QStringLiteral(") ") +
                          CodErr.Description.trimmed();
  QString titulo = CodErr.Source;
  if (!Rutina.isEmpty()) titulo += QStringLiteral(" - ") + Rutina;
  titulo += QStringLiteral(" Aviso al operador!!! ");
  return dialogs::MsgBox(mensaje, Botones, titulo);
}

// Gives a code the right-aligned form in which AltaDirecta stores new ones: "12" with Largo 4
// becomes two blanks and "12". Without a Largo the length of the text received is used, trailing
// blanks included. Codes with anything but digits are only trimmed, and an empty one stays empty.
QString BusquedaCodigo::FmtLeerCodigo(const QString& codigo, int Largo) const {
  const QString t = codigo.trimmed();
  const int ancho = Largo > 0 ? Largo : int(codigo.size());
  bool numero = !t.isEmpty();
  for (QChar c : t) numero = numero && c.isDigit();
  if (!numero) return t;
  // The last argument cuts a number longer than the width, keeping its left part: "12345" in 4
  // gives "1234".
  return t.rightJustified(ancho, u' ', true);
}
