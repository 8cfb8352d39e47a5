#pragma once
// The printing component's open-file dialog as its callers set it and read it back. The
// filter text is the original's "description|pattern|description|pattern" form.

#include <QString>
#include <QStringList>

#include <functional>

class QFileDialog;

namespace printing {

// Where a file dialog starts when its caller names no folder: the user's documents folder,
// or home when there is none (never the folder the program was started from).
QString CarpetaDocumentos();

// The error a cancelled dialog raises when IndicadorOpcion is True.
inline constexpr long kErrDialogoCancelado = 32755;

class DialogoArchivo {
 public:
  QString TituloDialogo;
  QString FiltroArchivos;
  int IndiceFiltro = 1;  // from 1
  // True: a cancelled dialog raises error 32755 ("the user cancelled") besides leaving
  // NombreArchivo empty.
  bool IndicadorOpcion = false;
  QString CarpetaInicial;  // empty: the folder of NombreArchivo, else CarpetaDocumentos()
  QString NombreArchivo;   // the name proposed; after MuestraAbrir the one chosen, or empty
  bool DialogoCancelado = false;

  // Shows the modal open-file dialog.
  void MuestraAbrir();

  // The name filters for QFileDialog: "Archivos de Texto (*.Txt)"...
  QStringList Filtros() const;

  // How the dialog is run: exec() by default; tests answer it instead (true: accepted).
  static void SetEjecutor(std::function<bool(QFileDialog&)> ejecutor);
};

}  // namespace printing
