#pragma once
// The mail form's attachment picker: an open-file dialog that takes several existing files
// at once, with the form's filters and title.

#include <QFileDialog>
#include <QStringList>

#include <functional>

namespace mail {

// The chosen files with their full paths. A cancelled dialog raises vb::RuntimeError 32755
// ("Se ha seleccionado Cancelar."), as the form expects of its dialog.
QStringList EligeAdjuntos();

// How the dialog is run: exec() and its selected files by default; tests answer it instead
// (true: accepted, elegidos filled).
void SetEjecutorAdjuntos(std::function<bool(QFileDialog&, QStringList& elegidos)> ejecutor);

}  // namespace mail
