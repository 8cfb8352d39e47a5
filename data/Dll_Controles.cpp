/*
 * Moves data between recordsets and form widgets and handles the keyboard in entry forms. A widget
 * is tied to a column by its dynamic property DataField, which loading, clearing and index lookup
 * all read, and Numerico marks the boxes whose typed characters are filtered. These properties
 * must be set before the calls, since an untied widget is passed over when loading. The methods
 * are const and keep their state in the widgets, so one shared instance, reached through
 * gControles, serves the forms.
 */
#include "data/Dll_Controles.h"

#include "data/InstanciaGlobal.h"

#include "data/Dll_Utiles.h"
#include "platform/ado/Recordset.h"
#include "platform/vb/Regional.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace {

// A null widget or one without the property gives an empty string, which callers take as not tied
// to a column.
QString campoDe(const QWidget* w) { return w ? w->property("DataField").toString() : QString(); }

// Widgets of other kinds are left untouched, so callers can pass labels or frames without
// checking.
void ponTexto(QWidget* w, const QString& texto) {
  if (auto* e = qobject_cast<QLineEdit*>(w)) {
    e->setText(texto);
  } else if (auto* t = qobject_cast<QTextEdit*>(w)) {
    t->setPlainText(texto);
  } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
    p->setPlainText(texto);
  } else if (auto* c = qobject_cast<QComboBox*>(w)) {
    // A fixed list can only show its own items. When the text is not among them findText gives -1,
    // which clears the selection.
    if (c->isEditable())
      c->setEditText(texto);
    else
      c->setCurrentIndex(c->findText(texto));
  }
}

}  // namespace

void Dll_Controles::CargaControles(const QList<QWidget*>& controles, ado::Recordset& rs) const {
  for (QWidget* w : controles) {
    const QString campo = campoDe(w);
    // A control whose column is not in this recordset keeps its contents, so one form can be
    // filled from several queries.
    if (campo.isEmpty() || rs.Fields().indexOf(campo) < 0) continue;
    ponTexto(w, gUtiles().ObtieneValorCampo(rs.Fields(campo)));
  }
}

namespace {

// The form's own controls only: a window parented to it (a dialog, another form shown over
// it) keeps what its user typed, whatever its boxes are named.
void limpiaPropios(QWidget* padre, const QString& nombreArreglo) {
  for (QObject* o : padre->children()) {
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || w->isWindow()) continue;
    // Without a prefix the controls tied to a column are cleared. With one the object name
    // decides, ignoring case: "txt" takes both txt1 and TxtNombre.
    const bool miembro = nombreArreglo.isEmpty()
                             ? !campoDe(w).isEmpty()
                             : w->objectName().startsWith(nombreArreglo, Qt::CaseInsensitive);
    if (miembro) ponTexto(w, QString());
    // Goes down into every child that is not a window, cleared or not, because frames and tabs
    // hold further controls.
    limpiaPropios(w, nombreArreglo);
  }
}

}  // namespace

void Dll_Controles::LimpiaControles(QWidget* formulario, const QString&, const QString&,
                                    const QString& nombreArreglo) const {
  if (formulario) limpiaPropios(formulario, nombreArreglo);
}

// Accepts the character code 13 as well as Qt's two Enter keys, whose codes are different numbers.
bool Dll_Controles::EsTeclaAvance(int tecla) const {
  return tecla == 13 || tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
}

bool Dll_Controles::EsTeclaSalidaCelda(int tecla) const {
  return EsTeclaAvance(tecla) || tecla == 27 || tecla == 38 || tecla == 40;
}

void Dll_Controles::AvanzaControl(int tecla) const {
  if (!EsTeclaAvance(tecla)) return;
  QWidget* foco = QApplication::focusWidget();
  if (!foco) return;
  // A move by the keyboard: the style then marks the control reached (a check box or a
  // button shows no other sign of the focus).
  foco->window()->setAttribute(Qt::WA_KeyboardFocusChange);
  if (QWidget* siguiente = foco->nextInFocusChain()) {
    // The focus chain is a ring, so the search ends at the starting control if no other is
    // enabled, visible and reachable by Tab; the focus then stays there.
    while (siguiente != foco && (!siguiente->isEnabled() || !siguiente->isVisible() ||
                                 !(siguiente->focusPolicy() & Qt::TabFocus)))
      siguiente = siguiente->nextInFocusChain();
    siguiente->setFocus(Qt::TabFocusReason);
  }
}

void Dll_Controles::FiltraTecla(QWidget* control, QChar& caracter) const {
  if (!control || !control->property("Numerico").toBool()) return;
  // Either mark becomes the regional separator: where that is a comma, typing "3.5" enters "3,5".
  if (caracter == QLatin1Char(',') || caracter == QLatin1Char('.')) {
    caracter = vb::Regional::current().decimalSeparator;
  } else if (!caracter.isDigit() && caracter != QLatin1Char('-') && caracter.unicode() >= 32) {
    // A null character tells the caller to drop the key. Codes below 32, such as Backspace, pass
    // unchanged. Each character is judged alone, without looking at the text already in the box.
    caracter = QChar(0);
  }
}

QString Dll_Controles::SeparadorDecimal() const {
  return QString(vb::Regional::current().decimalSeparator);
}

// Searches by DataField, not by object name, and gives the first match or -1. A blank name matches
// the first control that has no column.
int Dll_Controles::BuscaIndiceControl(const QString& nombre, const QList<QWidget*>& controles,
                                      const QString&) const {
  for (int i = 0; i < controles.size(); ++i)
    if (campoDe(controles[i]).compare(nombre.trimmed(), Qt::CaseInsensitive) == 0) return i;
  return -1;
}

// A null or unsupported control fails every cast and nothing happens.
void Dll_Controles::SeleccionaTexto(QWidget* control, const QString&) const {
  if (auto* e = qobject_cast<QLineEdit*>(control))
    e->selectAll();
  else if (auto* t = qobject_cast<QTextEdit*>(control))
    t->selectAll();
  else if (auto* p = qobject_cast<QPlainTextEdit*>(control))
    p->selectAll();
  else if (auto* s = qobject_cast<QAbstractSpinBox*>(control))
    s->selectAll();
}

namespace {
InstanciaGlobal<Dll_Controles> instancia;
}  // namespace

Dll_Controles& gControles() { return instancia.get(); }

void LiberaControles() { instancia.libera(); }
