#pragma once
#include <QRect>
#include <QString>
#include <QWidget>

// Form memory in files: the values of a form's text boxes, check boxes, option buttons and combo
// boxes, and its position, in <temporary folder>/<form><Sufijo>.PRM, fixed records of 281 bytes
// in Windows-1252 (name 25, value 254, CR LF).

void GuardaValoresFormulario(QWidget* Formulario, const QString& Sufijo = QString());
// SoloControl empty restores every control, else only the one of that name (with its index for
// a member of a control array). The position comes back only with an empty Sufijo.
void RestauraValoresFormulario(QWidget* Formulario, const QString& Sufijo = QString(),
                               const QString& SoloControl = QString());

// The .PRM file of a form.
QString ArchivoValoresFormulario(QWidget* Formulario, const QString& Sufijo);

// A form's place in twips, as the original kept it.
struct PosicionTwips {
  int Top = 0, Left = 0, Width = 0, Height = 0;
  friend bool operator==(const PosicionTwips&, const PosicionTwips&) = default;
};
PosicionTwips PosicionDe(const QWidget* formulario);
void PonPosicion(QWidget* formulario, const PosicionTwips& posicion);
// The screen in twips.
QSize PantallaTwips();
// The smallest width and height a form is given back (a stored 0 would restore an empty
// window).
inline constexpr int kMedidaMinima = 3500;
// Brings a place back onto a screen of the given size: left and top outside it become 0; a
// width or height larger than the screen becomes the screen's, one below minimo becomes
// minimo (the screen's when that is smaller).
PosicionTwips AjustaAPantalla(PosicionTwips posicion, QSize pantalla, int minimo = kMedidaMinima);
// The leading number of a stored value as an int: 0 when there is none, cut to int's range.
int NumeroInicial(const QString& texto);
