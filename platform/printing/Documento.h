#pragma once
// A report laid out: pages of marks in millimetres, ready to be painted on any device, and
// the detail rows as a table for the file types that take a table (HTML, spreadsheet).

#include "platform/printing/DefinicionInforme.h"

#include <QImage>
#include <QLineF>
#include <QRectF>
#include <QVariant>

#include <vector>

namespace printing {

// Stand-ins for the page number and the page count inside laid-out texts, replaced when a
// page is painted and the count is known.
inline constexpr char16_t kMarcaPagina = 0xE000;
inline constexpr char16_t kMarcaPaginas = 0xE001;

struct Trazo {
  Elemento::Tipo tipo = Elemento::Texto;
  QRectF caja;  // mm from the page's top left
  QLineF linea;
  QString texto;
  QFont fuente;
  Qt::Alignment alineacion = Qt::AlignLeft;
  bool ajusta = false;
  double grosor = 0.2;
  QImage imagen;
};

struct Pagina {
  std::vector<Trazo> trazos;
};

struct ColumnaTabla {
  QString titulo;
  QString formato;
  double ancho = 0;  // mm
};

struct Documento {
  QString titulo;
  QSizeF pagina{210, 297};
  bool apaisada = false;
  std::vector<Pagina> paginas;
  std::vector<ColumnaTabla> columnas;        // one per text of the detail band, left to right
  std::vector<std::vector<QVariant>> filas;  // a lone field keeps its value, other texts are text
};

// A value as a report shows it: numbers and dates through the Format pattern (dates
// dd/mm/yyyy by default, with the time when there is one), text as it is, Null empty.
QString TextoDeValor(const QVariant& valor, const QString& formato);

// The text of a page with the page number and count put in.
QString TextoDePagina(const QString& texto, int pagina, int paginas);

}  // namespace printing
