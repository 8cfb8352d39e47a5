#pragma once
// Voucher lines from a text file, one line a text line, in the layout of setting
// ImportaMov. Every line passes the same validation as a typed one; every rejected line
// is marked in the grid and named in the report.

#include "platform/vb/Currency.h"
#include "stock/GrillaStock.h"
#include "voucher/entry/ValidacionCampos.h"
#include "voucher/entry/VentanaValidacion.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The fields of one text line.
struct LineaImportada {
  QString codigo;
  QString descripcion;
  vb::Currency cantidad;
  qint32 solicitud = 0;
};

// A text line cut by the layout (field code CDC, CC, C or CCD and its separator). Nothing
// for a line of fewer than two fields; falta is set when the layout reads a field the line
// lacks, and fueraDeRango receives a number field that does not fit (the line is refused).
// In the comma layouts a decimal comma inside the quantity is read as such.
std::optional<LineaImportada> LeeLineaImportada(const QString& linea, const QString& campos,
                                                const QString& separador, bool modoSolicitud,
                                                bool* falta = nullptr,
                                                QString* fueraDeRango = nullptr);

struct ContextoImportacion {
  stock::Grilla* grilla = nullptr;
  ValidacionCampos* validacion = nullptr;
  QString deposito;  // the header's warehouse
  bool esTransferencia = false;
  bool modoLector = false;
  bool enModoSolicitud = false;
  qint32 nroSolicitud = 0;
  bool usaTipoArtEnDescripcion = false;
  bool llamadaInterna = false;  // opened by another program's form: no completion notice
  std::function<void(const QString&)> progreso;  // the notice strip
  // With true while the lines go in, false at the end: the window's panels that follow the
  // current cell wait meanwhile, as the grid's repaint does.
  std::function<void(bool)> retienePaneles;
};

// The import of the window's voucher: its grid, warehouse, modes and request, and the
// progress in the window's notice strip, which is painted after every line.
ContextoImportacion ContextoDeVentana(VentanaValidacion& ventana, ValidacionCampos& validacion);

struct ResultadoImportacion {
  bool leido = false;  // the file was read to its end
  long leidos = 0;
  vb::Currency suma;
  QStringList informe;
};

// Imports the file into the grid: the lines already there stay, the first line read goes
// into the grid's last row when it is empty.
ResultadoImportacion ImportaLineas(const QString& ruta, ContextoImportacion& c);

// The command: asks, lets the user choose the file when Nombre is empty (elige), imports,
// writes the report to a temporary file and opens it.
void ImportarDatos(QString& Nombre, ContextoImportacion& c, const std::function<QString()>& elige);
