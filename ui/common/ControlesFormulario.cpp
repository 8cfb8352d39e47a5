/*
 * Translates between Qt widgets and the control model the common services work with. ControlesDe
 * walks a form's widget tree and drops the parts Qt built for itself; TipoControl and its
 * neighbours then describe what is left. The value getters and setters try the matching Qt class
 * first and otherwise fall back to a property, so a widget of another class can take part by
 * carrying that property. No state is kept here.
 */
#include "ui/common/ControlesFormulario.h"

#include "platform/forms/Buttons.h"
#include "platform/vb/Conversion.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QTreeView>

// A declared type wins even when it is an empty string. The bar is matched by class name, so its
// header is not needed here. The casts also accept subclasses: a QTableWidget counts as MSFlexGrid
// and a QTreeWidget as ListView. A widget that matches nothing gives its own class name.
QString TipoControl(const QWidget* control) {
  if (!control) return QString();
  const QVariant declarado = control->property("TipoControl");
  if (declarado.isValid()) return declarado.toString();
  const QString clase = QString::fromLatin1(control->metaObject()->className());
  if (clase == QLatin1String("UtilKor")) return clase;
  if (qobject_cast<const QCheckBox*>(control)) return QStringLiteral("CheckBox");
  if (qobject_cast<const QRadioButton*>(control)) return QStringLiteral("OptionButton");
  if (qobject_cast<const QPushButton*>(control)) return QStringLiteral("CommandButton");
  if (qobject_cast<const QComboBox*>(control)) return QStringLiteral("ComboBox");
  if (qobject_cast<const QLineEdit*>(control) || qobject_cast<const QPlainTextEdit*>(control) ||
      qobject_cast<const QTextEdit*>(control))
    return QStringLiteral("TextBox");
  if (qobject_cast<const QLabel*>(control)) return QStringLiteral("Label");
  if (qobject_cast<const QGroupBox*>(control)) return QStringLiteral("Frame");
  if (qobject_cast<const QTabWidget*>(control)) return QStringLiteral("SSTab");
  if (qobject_cast<const QTableView*>(control)) return QStringLiteral("MSFlexGrid");
  if (qobject_cast<const QTreeView*>(control)) return QStringLiteral("ListView");
  if (qobject_cast<const QListView*>(control)) return QStringLiteral("ListBox");
  return clase;
}

QString NombreControl(const QWidget* control) {
  if (!control) return QString();
  if (!control->objectName().isEmpty()) return control->objectName();
  return QString::fromLatin1(control->metaObject()->className());
}

// Gives 0 both for index 0 and for a control without the property, so the result alone does not
// tell whether a control belongs to an array.
int IndiceControl(const QWidget* control) {
  return control ? control->property("Index").toInt() : 0;
}

QString DataFieldControl(const QWidget* control) {
  return control ? control->property("DataField").toString() : QString();
}

namespace {

// Inner parts that Qt builds inside a control are not controls of the form.
bool EsParteInterna(const QWidget* w) {
  // Climbs through all the ancestors, past the form itself, so whatever lies inside a widget that
  // declares TipoControl counts as inner at any depth.
  for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
    if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractItemView*>(p) ||
        qobject_cast<const QLineEdit*>(p) || qobject_cast<const QPlainTextEdit*>(p) ||
        qobject_cast<const QTextEdit*>(p))
      return true;
    if (p->property("TipoControl").isValid() ||
        p->metaObject()->className() == QByteArray("UtilKor"))
      return true;
  }
  // Qt gives such names to its own helpers, for example qt_scrollarea_viewport.
  return w->objectName().startsWith(QLatin1String("qt_"));
}

void Recorre(QWidget* padre, QList<QWidget*>& lista) {
  for (QObject* hijo : padre->children()) {
    auto* w = qobject_cast<QWidget*>(hijo);
    // A child that is a window of its own, such as a dialog, is left out with all it contains.
    if (!w || w->isWindow()) continue;
    if (!EsParteInterna(w)) lista.append(w);
    // Goes down even into a skipped part: the pages of a tab widget hang under Qt's own stack
    // widget, and their controls would be lost otherwise.
    Recorre(w, lista);
  }
}

}  // namespace

QList<QWidget*> ControlesDe(QWidget* formulario) {
  QList<QWidget*> lista;
  if (formulario) Recorre(formulario, lista);
  return lista;
}

int BorderStyleFormulario(const QWidget* formulario) {
  const QVariant estilo = formulario->property("BorderStyle");
  if (estilo.isValid()) return estilo.toInt();
  // Equal minimum and maximum sizes mean the user cannot resize the form. The pointer is not
  // checked here, so it must not be null.
  return formulario->minimumSize() == formulario->maximumSize() ? 3 : 2;
}

QString TextoDeControl(const QWidget* w) {
  if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
  if (auto* e = qobject_cast<const QPlainTextEdit*>(w)) return e->toPlainText();
  if (auto* e = qobject_cast<const QTextEdit*>(w)) return e->toPlainText();
  return w->property("Text").toString();
}

void PonTextoDeControl(QWidget* w, const QString& texto) {
  if (auto* e = qobject_cast<QLineEdit*>(w)) return e->setText(texto);
  if (auto* e = qobject_cast<QPlainTextEdit*>(w)) return e->setPlainText(texto);
  if (auto* e = qobject_cast<QTextEdit*>(w)) return e->setPlainText(texto);
  // Setting an undeclared property creates a dynamic one, which TextoDeControl reads back.
  w->setProperty("Text", texto);
}

int ValorCasilla(const QWidget* w) {
  auto* c = qobject_cast<const QCheckBox*>(w);
  return c ? forms::CheckValue(*c) : w->property("Value").toInt();
}

void PonValorCasilla(QWidget* w, int valor) {
  auto* c = qobject_cast<QCheckBox*>(w);
  if (!c) return void(w->setProperty("Value", valor));
  forms::SetCheckValue(*c, valor);
}

bool ValorOpcion(const QWidget* w) {
  if (auto* r = qobject_cast<const QRadioButton*>(w)) return r->isChecked();
  return w->property("Value").toBool();
}

void PonValorOpcion(QWidget* w, bool valor) {
  if (auto* r = qobject_cast<QRadioButton*>(w)) {
    // Exclusive groups cannot turn their checked button off by itself.
    const bool exclusivo = r->autoExclusive();
    // Exclusivity is lifted only for switching off. When switching on it has to stay, because it
    // is what clears the sibling buttons.
    if (!valor) r->setAutoExclusive(false);
    r->setChecked(valor);
    r->setAutoExclusive(exclusivo);
    return;
  }
  w->setProperty("Value", valor);
}

int IndiceLista(const QWidget* w) {
  if (auto* c = qobject_cast<const QComboBox*>(w)) return c->currentIndex();
  return w->property("ListIndex").toInt();
}

void PonIndiceLista(QWidget* w, int indice) {
  if (auto* c = qobject_cast<QComboBox*>(w)) {
    // With three entries, -1 to 2 are accepted, and 3 leaves the selection as it was.
    if (indice >= -1 && indice < c->count()) c->setCurrentIndex(indice);
    return;
  }
  w->setProperty("ListIndex", indice);
}

QString TextoBooleano(bool valor) { return vb::CStr(QVariant(valor)); }
