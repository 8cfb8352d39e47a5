// The article query window's selection: exporting a list of 10,000 rows x 20 columns to a
// workbook, against libxlsxwriter writing the same cells directly; and handing 500 selected
// lines over to a voucher line grid, each validated by the voucher's own field validation.

#include <xlsxwriter.h>

#include <QApplication>
#include <QDate>

#include <chrono>
#include <cstdio>

#include "articles/query/ExportaListaExcel.h"
#include "bench/AbreBase.h"
#include "bench/BaseTemporal.h"
#include "bench/Medicion.h"
#include "data/DB_Dll.h"
#include "platform/dialogs/DialogScript.h"
#include "platform/workbook/Workbook.h"
#include "session/ModSesion.h"
#include "stock/ColumnasGrilla.h"
#include "voucher/entry/CampoValida.h"
#include "voucher/entry/ObtieneBorrador.h"
#include "voucher/entry/tests/VentanaPrueba.h"

namespace {

constexpr int kFilas = 10000;
constexpr int kColumnas = 20;
// Sizes the source grid and names the last voucher row that entrega() checks, so both follow a
// change here.
constexpr int kLineas = 500;

// Codes, texts, amounts and dates, as the article list shows them.
consulta::ListaExportable lista() {
  consulta::ListaExportable l;
  for (int c = 0; c < kColumnas; ++c)
    l.columnas.push_back({QStringLiteral("Columna %1").arg(c + 1), 1200, c + 1});
  for (int r = 0; r < kFilas; ++r) {
    consulta::ListaExportable::Fila f;
    for (int c = 0; c < kColumnas; ++c) {
      // The kind of a column repeats every four: code, text, amount, date. Column 5, for example,
      // gives 5 % 4 = 1, a text. referencia() switches on the same remainder, so the two must
      // change together.
      switch (c % 4) {
        case 0:
          f.textos << QStringLiteral("%1").arg(100000 + r);
          break;
        case 1:
          f.textos << QStringLiteral("Articulo de prueba %1").arg(r);
          break;
        case 2:
          // The amount is text with a decimal comma: row 5001 gives "1,25", which referencia()
          // writes as the number 1.25.
          f.textos << QStringLiteral("%1,25").arg(r % 5000);
          break;
        default:
          // The day stays within 1 to 28, so every date exists: row 27 gives 28/03/2024 and row 28
          // starts again at 1/03/2024.
          f.textos << QStringLiteral("%1/03/2024").arg(1 + r % 28);
          break;
      }
    }
    l.filas.push_back(std::move(f));
  }
  return l;
}

// Building the workbook and saving it both fall inside the measured time. A failed save is
// reported on stderr and the run goes on.
void programa(const consulta::ListaExportable& l, const QString& ruta) {
  workbook::Workbook libro;
  consulta::ArmaLibro(l, true, false, libro);
  if (!libro.Save(ruta)) std::fprintf(stderr, "%s\n", qPrintable(libro.error()));
}

// The same cells, values already known, written straight through libxlsxwriter.
void referencia(const consulta::ListaExportable& l, const QByteArray& ruta) {
  lxw_workbook* wb = workbook_new(ruta.constData());
  lxw_worksheet* ws = workbook_add_worksheet(wb, "Hoja1");
  workbook_add_worksheet(wb, "Hoja2");
  lxw_format* titulo = workbook_add_format(wb);
  format_set_bold(titulo);
  format_set_border(titulo, LXW_BORDER_THIN);
  format_set_bg_color(titulo, 0x0000FF);
  format_set_font_color(titulo, 0xFFFFFF);
  lxw_format* importe = workbook_add_format(wb);
  format_set_num_format(importe, "#,##0.00");
  lxw_format* fecha = workbook_add_format(wb);
  format_set_num_format(fecha, "dd/mm/yyyy");
  for (int c = 0; c < kColumnas; ++c) {
    worksheet_write_string(ws, 0, lxw_col_t(c), l.columnas[size_t(c)].titulo.toUtf8().constData(),
                           titulo);
    // Dividing by 90.0 keeps the fraction, about 13.33 characters; the 1200 is the width lista()
    // gives each column.
    worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), 1200 / 90.0, nullptr);
  }
  for (int r = 0; r < kFilas; ++r) {
    const QStringList& t = l.filas[size_t(r)].textos;
    for (int c = 0; c < kColumnas; ++c) {
      // Row 0 holds the titles, so list row r lands on sheet row r + 1.
      const lxw_row_t fila = lxw_row_t(r + 1);
      switch (c % 4) {
        case 2:
          // Computed from r instead of parsed from the text, so this side pays for no conversion;
          // the formula has to match the one in lista().
          worksheet_write_number(ws, fila, lxw_col_t(c), (r % 5000) + 0.25, importe);
          break;
        case 3: {
          lxw_datetime d = {2024, 3, 1 + r % 28, 0, 0, 0};
          worksheet_write_datetime(ws, fila, lxw_col_t(c), &d, fecha);
          break;
        }
        default:
          worksheet_write_string(ws, fila, lxw_col_t(c), t[c].toUtf8().constData(), nullptr);
      }
    }
  }
  worksheet_set_landscape(ws);
  worksheet_repeat_rows(ws, 0, 0);
  // libxlsxwriter assembles the file here and frees the workbook with its sheets and formats, so
  // none of those pointers may be used afterwards.
  workbook_close(wb);
}

// 500 selected lines over the demo's articles into a fresh voucher grid.
double entrega() {
  const char* codigos[] = {"101", "102", "103", "105", "107", "108"};
  grid::FlexGrid carrito;
  carrito.SetCols(120);
  // Row 0 is left for the heading, rows 1 to 500 carry the lines and row 501 stays blank.
  carrito.SetRows(kLineas + 2);
  for (int i = 0; i < kLineas; ++i) {
    carrito.SetTextMatrix(i + 1, 0, QLatin1String(codigos[i % 6]));
    // Values run from 1,5 to 7,5 and repeat every seven lines, while the codes repeat every six.
    carrito.SetTextMatrix(i + 1, 8, QString::number(1 + i % 7) + QStringLiteral(",5"));
  }
  stock::Grilla voucher;
  voucher.SetCols(120);
  // One heading row and one free row: room for the other lines has to be made during the timed
  // call.
  voucher.SetRows(2);
  voucher.SetFixedRows(1);
  VentanaPrueba ventana(voucher);
  ventana.tipo = QStringLiteral("IR");
  ValidadorCampos validador(ventana);
  const auto t0 = std::chrono::steady_clock::now();
  ObtieneBorrador(voucher, validador, carrito, false);
  const auto t1 = std::chrono::steady_clock::now();
  // Looks at the last expected row only; an empty article there means that fewer than 500 lines
  // arrived.
  if (voucher.TextMatrix(kLineas, stock::col::Articulo).isEmpty())
    std::fprintf(stderr, "hand-over left lines out\n");
  return std::chrono::duration<double>(t1 - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
  // Qt chooses its platform plugin while QApplication is constructed, so this has to come first;
  // it lets the bench run without a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const bench::BaseTemporal base(true);

  // Built once, outside the measured time, and read by both writers.
  const consulta::ListaExportable l = lista();
  const QString nuestro = base.archivo(QStringLiteral("programa.xlsx"));
  const QByteArray directo = base.archivo(QStringLiteral("directo.xlsx")).toUtf8();
  const bench::Cifras c =
      bench::Compara([&] { programa(l, nuestro); }, [&] { referencia(l, directo); }, 5, 1);
  bench::Imprime("list export of 10,000 rows x 20 columns, against libxlsxwriter directly", c, 2);

  // The workbook comparison above runs without this; the hand-over below comes after it because it
  // looks articles up.
  bench::AbreGDB(base.ruta());
  dialogs::DialogScript cajas(
      [](const QString& m) { std::fprintf(stderr, "%s\n", qPrintable(m)); });
  entrega();  // warm the article lookups
  // Starts above any real time, so the first run replaces it. The shortest of three is kept as the
  // one least disturbed by other load.
  double mejor = 1e9;
  for (int i = 0; i < 3; ++i) mejor = std::min(mejor, entrega());
  std::printf("hand-over of 500 selected lines into the voucher grid: %.3f s (limit 1 s)\n", mejor);
  std::fflush(stdout);
  LiberaInstanciasDB();
  return 0;
}
