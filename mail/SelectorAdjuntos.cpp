/*
 * Lets the user pick files to attach and returns their paths in the platform's notation.
 * EligeAdjuntos builds the dialog, then either runs it or hands it to the function set through
 * SetEjecutorAdjuntos; a cancelled or empty choice leaves by an error, so a returned list has at
 * least one path.
 */
#include "mail/SelectorAdjuntos.h"

#include "platform/printing/DialogoArchivo.h"
#include "platform/vb/RuntimeError.h"

#include <QDir>

namespace mail {

namespace {

std::function<bool(QFileDialog&, QStringList&)>& Ejecutor() {
  // Empty until one is set, which means the real dialog is run; setting an empty function brings
  // that back.
  static std::function<bool(QFileDialog&, QStringList&)> e;
  return e;
}

}  // namespace

void SetEjecutorAdjuntos(std::function<bool(QFileDialog&, QStringList&)> ejecutor) {
  Ejecutor() = std::move(ejecutor);
}

QStringList EligeAdjuntos() {
  printing::DialogoArchivo formato;
  formato.FiltroArchivos = QStringLiteral(
      "All Files (*.*)|*.*|HTML Files (*.htm;*.html;*.shtml)|*.htm;*.html;*.shtml|Images "
      "(*.bmp;*.jpg;*.gif)|*.bmp;*.jpg;*.gif");
  QFileDialog dialogo(nullptr, QStringLiteral("Select File Attachment(s)"));
  dialogo.setFileMode(QFileDialog::ExistingFiles);
  dialogo.setAcceptMode(QFileDialog::AcceptOpen);
  const QStringList filtros = formato.Filtros();
  dialogo.setNameFilters(filtros);
  // front() needs a filter in the list; the fixed text above supplies them.
  dialogo.selectNameFilter(filtros.front());
  QStringList elegidos;
  bool aceptado;
  if (Ejecutor()) {
    aceptado = Ejecutor()(dialogo, elegidos);
  } else {
    aceptado = dialogo.exec() == QDialog::Accepted;
    elegidos = dialogo.selectedFiles();
  }
  if (!aceptado || elegidos.isEmpty())
    vb::Raise(printing::kErrDialogoCancelado, QStringLiteral("Se ha seleccionado Cancelar."),
              QStringLiteral("cmdBrowse_Click"));
  QStringList rutas;
  // Qt gives paths with "/" on every platform.
  for (const QString& e : elegidos) rutas << QDir::toNativeSeparators(e);
  return rutas;
}

}  // namespace mail
