/*
 * Runs the open-file dialog from public fields the caller fills in and reads back afterwards.
 * MuestraAbrir turns them into a QFileDialog, runs it, and writes the file chosen, the filter and
 * the cancel flag into the same fields. The runner kept in Ejecutor is shared by all instances
 * and, when set, stands in for exec().
 */
#include "platform/printing/DialogoArchivo.h"

#include "platform/vb/RuntimeError.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace printing {

namespace {

std::function<bool(QFileDialog&)>& Ejecutor() {
  static std::function<bool(QFileDialog&)> e;
  return e;
}

}  // namespace

QString CarpetaDocumentos() {
  const QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // An empty path must be ruled out first, since QDir of an empty path means the current folder,
  // which exists.
  return !documentos.isEmpty() && QDir(documentos).exists() ? documentos : QDir::homePath();
}

void DialogoArchivo::SetEjecutor(std::function<bool(QFileDialog&)> ejecutor) {
  Ejecutor() = std::move(ejecutor);
}

QStringList DialogoArchivo::Filtros() const {
  const QStringList partes = FiltroArchivos.split(u'|');
  QStringList out;
  // Parts go in pairs and an odd one at the end is dropped: Textos (*.txt)|*.txt;*.log gives
  // Textos (*.txt *.log).
  for (int i = 0; i + 1 < partes.size(); i += 2) {
    QStringList patrones;
    for (const QString& p : partes[i + 1].split(u';', Qt::SkipEmptyParts)) patrones << p.trimmed();
    QString descripcion = partes[i].trimmed();
    // A description that already shows its patterns keeps them once.
    const int abre = descripcion.lastIndexOf(u'(');
    if (abre > 0 && descripcion.endsWith(u')') && descripcion.mid(abre).contains(u'*'))
      descripcion = descripcion.left(abre).trimmed();
    out << descripcion + QStringLiteral(" (") + patrones.join(u' ') + u')';
  }
  return out;
}

void DialogoArchivo::MuestraAbrir() {
  QFileDialog dialogo(nullptr, TituloDialogo);
  dialogo.setFileMode(QFileDialog::ExistingFile);
  dialogo.setAcceptMode(QFileDialog::AcceptOpen);
  const QStringList filtros = Filtros();
  if (!filtros.isEmpty()) {
    dialogo.setNameFilters(filtros);
    // IndiceFiltro counts from 1, and one out of range picks the first filter: with two filters, 3
    // asks for position 2 and gets the default.
    dialogo.selectNameFilter(filtros.value(std::max(0, IndiceFiltro - 1), filtros.front()));
  }
  QString carpeta = QDir::fromNativeSeparators(CarpetaInicial);
  const QString propuesto = QDir::fromNativeSeparators(NombreArchivo);
  // A bare name says no folder: it would be the one the program was started from.
  if (carpeta.isEmpty() && QFileInfo(propuesto).isAbsolute())
    carpeta = QFileInfo(propuesto).absolutePath();
  dialogo.setDirectory(carpeta.isEmpty() ? CarpetaDocumentos() : carpeta);
  if (!propuesto.isEmpty()) dialogo.selectFile(QFileInfo(propuesto).fileName());
  const bool aceptado = Ejecutor() ? Ejecutor()(dialogo) : dialogo.exec() == QDialog::Accepted;
  const QStringList elegidos = dialogo.selectedFiles();
  DialogoCancelado = !aceptado || elegidos.isEmpty();
  NombreArchivo = DialogoCancelado ? QString() : QDir::toNativeSeparators(elegidos.front());
  if (aceptado && !filtros.isEmpty())
    IndiceFiltro = int(filtros.indexOf(dialogo.selectedNameFilter())) + 1;
  // Raised last, so the fields already tell of the cancel when the caller handles the error.
  if (DialogoCancelado && IndicadorOpcion)
    vb::Raise(kErrDialogoCancelado, QStringLiteral("Se ha seleccionado Cancelar."),
              QStringLiteral("DialogoArchivo"));
}

}  // namespace printing
