#pragma once
// The export of a list to a spreadsheet workbook (.xlsx): a styled header row with the list's
// column titles and widths, one row per list row, amounts as numbers in "#,##0.00", dates as
// dates in "dd/mm/yyyy", codes as text; landscape with the header repeated on every page.

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QTreeWidget;

namespace workbook {
class Workbook;
}

namespace consulta {

// What the export reads of a list view.
struct ListaExportable {
  struct Columna {
    QString titulo;
    int ancho = 0;     // twips; 50 or less is a hidden column: its place stays, empty
    int posicion = 0;  // display position, from 1
  };
  struct Fila {
    QStringList textos;  // one per column, in the columns' own order
    bool marcada = false;
  };
  std::vector<Columna> columnas;
  std::vector<Fila> filas;
};

ListaExportable LeeLista(const QTreeWidget& lista);

// The workbook of the list; only the ticked rows with soloMarcados.
void ArmaLibro(const ListaExportable& lista, bool vistaPrevia, bool soloMarcados,
               workbook::Workbook& libro);

// Opens a written workbook with the desktop's program for it (tests install their own).
using AbridorArchivo = std::function<bool(const QString& ruta)>;
void InstalaAbridorArchivo(AbridorArchivo abridor);

// Writes the workbook (into destino, else a new file of the folder of exports) and opens it.
// Returns the file written; empty after telling the user why it could not be written.
QString ExportaListaExcel(const ListaExportable& lista, bool vista_previa, bool solo_marcados,
                          const QString& destino = QString());
// The folder and the file the export writes into (a setting-free default under the temp dir).
QString ArchivoExportacion();

}  // namespace consulta
