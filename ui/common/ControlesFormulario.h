#pragma once
#include <QList>
#include <QString>
#include <QWidget>

// How the common services see a form's controls: the original type names ("TextBox", "Label",
// ...), names, control arrays and bound fields. A widget may declare its type with the dynamic
// property "TipoControl" (the flexible grid's view says "MSFlexGrid", the suite's data grid
// "KVDBGRID"); otherwise the type follows from its Qt class. A member of a control array carries
// its index in the property "Index"; the bound field is the property "DataField".

// The type name of a control; empty for widgets that stand for no control (inner parts).
QString TipoControl(const QWidget* control);
// The name of the control (without index), or of the form.
QString NombreControl(const QWidget* control);
int IndiceControl(const QWidget* control);
QString DataFieldControl(const QWidget* control);

// The form's controls in the form's control order: creation order, depth first, inner parts of
// a control (the line edit of a combo box, the viewport of a list) left out.
QList<QWidget*> ControlesDe(QWidget* formulario);

// The values the form memories keep, read and set as the original controls held them: a text
// box's text, a check box's Value (0, 1 checked, 2 grayed), an option button's Value, a combo
// box's ListIndex (-1 none; an index outside the list is not applied).
QString TextoDeControl(const QWidget* control);
void PonTextoDeControl(QWidget* control, const QString& texto);
int ValorCasilla(const QWidget* control);
void PonValorCasilla(QWidget* control, int valor);
bool ValorOpcion(const QWidget* control);
void PonValorOpcion(QWidget* control, bool valor);
int IndiceLista(const QWidget* control);
void PonIndiceLista(QWidget* control, int indice);
// A Boolean as text in the regional form ("Verdadero").
QString TextoBooleano(bool valor);

// Twips of the original geometry: 15 a pixel.
constexpr int kTwipsPorPixel = 15;

// The form's border style as the original knew it: the property "BorderStyle" when set, else
// 3 (fixed dialog) for a form whose size is fixed and 2 (sizable) otherwise.
int BorderStyleFormulario(const QWidget* formulario);
