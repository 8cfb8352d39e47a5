#pragma once
// Colours set by palette, which the controls inside inherit. A style sheet would give the
// same look but puts each control under Qt's style sheet style, parsed as the window starts.

#include <QColor>
#include <QPalette>

#include <initializer_list>
#include <utility>

class QWidget;

// One palette change for all the roles, in every colour group: each change is sent to the
// control and every control inside it.
void PintaPaleta(QWidget* w, std::initializer_list<std::pair<QPalette::ColorRole, QColor>> colores);

// A label's own look: its text on a filled background. The form's style pass gives labels the
// theme's text and no background, so a label that keeps its own colours gets them again after it.
void PintaEtiqueta(QWidget* etiqueta, const QColor& fondo, const QColor& texto);

// A panel's background also under its boxes and buttons (their fields, frames and faces),
// whatever the style pass gave them; their texts keep their colours.
void PintaFondoPanel(QWidget* panel, const QColor& fondo);
