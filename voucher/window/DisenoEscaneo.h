#pragma once
// The scanned documents of a voucher (CTROL_ESCANEO): the voucher asked for, and each of its
// files opened with the desktop's viewer. Only documents (PDF and pictures) inside the scans
// folder are opened; anything else is refused with a message, never run.

#include <QString>

namespace vwin {

struct ClaveEscaneo {
  QString tipo;    // padded with blanks on the right to 4
  QString numero;  // branch 4, number 8, letter 1
  QString Cpte() const { return tipo + numero; }
};

// The number is the answer's last 13 characters and the type what is left without it.
ClaveEscaneo DescomponeClaveEscaneo(const QString& respuesta);

// The scans folder: setting "RutaEscaneos", else "Escaneos" under the program folder.
QString CarpetaEscaneos();

// The file to open for a stored path (relative paths are taken under the folder; either
// separator): its canonical path when it is a document inside the folder, else empty with
// the user's message in motivo.
QString DocumentoEscaneo(const QString& rutaArchivo, const QString& carpeta, QString* motivo);

// The button "Ver Scan": asks for the voucher and opens each of its scanned files.
void VerScan();

}  // namespace vwin
