#pragma once
// Lays the code lookup control over a text box that is being typed into: from the box's
// Tag and the key it decides whether the lookup applies, places and sizes the control over
// the box, shows it and runs the first search with the box's text.

#include <QString>

class BusquedaCodigo;

namespace forms {
class TextBox;
}

// modo "0": placed by the box's position within its containers (up to four of them);
// "1": by the box's own position.
void ActivaBusquedaCodigo(BusquedaCodigo* control, forms::TextBox* caja, int& KeyCode,
                          const QString& modo);
