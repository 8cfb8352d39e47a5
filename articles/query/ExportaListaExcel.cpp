#include "articles/query/ExportaListaExcel.h"

#include "data/Dll_Utiles.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/grid/VbColor.h"
#include "platform/workbook/Workbook.h"
#include "ui/common/Dll_Display.h"
#include "ui/common/Lbf_CtrlDisplay.h"

#include <QDate>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QHeaderView>
#include <QRegularExpression>
#include <QTreeWidget>
#include <QUrl>

#include <algorithm>

namespace consulta {

namespace {

constexpr int kAnchoOculto = 50;
constexpr double kTwipsPorCaracter = 90;
const QString kFormatoImporte = QStringLiteral("#,##0.00");
const QString kFormatoFecha = QStringLiteral("dd/mm/yyyy");

AbridorArchivo& abridor() {
  static AbridorArchivo a = [](const QString& ruta) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(ruta));
  };
  return a;
}

// A day, month and year as the list writes them (one- or two-digit day and month).
QDate fecha(const QString& t) {
  static const QRegularExpression re(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{2}|\\d{4})$"));
  const QRegularExpressionMatch m = re.match(t);
  if (!m.hasMatch()) return {};
  int anio = m.captured(3).toInt();
  if (m.captured(3).size() == 2) anio += anio < 50 ? 2000 : 1900;
  return QDate(anio, m.captured(2).toInt(), m.captured(1).toInt());
}

// A number, not a code: digits with at most one sign and separators, no leading zero before
// another digit (codes such as "00124" stay text), not a barcode, and no more digits than a
// number keeps.
bool esNumero(const QString& t) {
  static const QRegularExpression re(QStringLiteral("^-?\\d[\\d.,]*$"));
  if (!re.match(t).hasMatch()) return false;
  const QString digitos = QString(t).remove(QRegularExpression(QStringLiteral("[^\\d]")));
  const int inicio = t.startsWith(QLatin1Char('-')) ? 1 : 0;
  // A long run of bare digits is a barcode or a code, not a quantity.
  if (digitos.size() == t.size() - inicio && digitos.size() > 10) return false;
  if (t.size() > inicio + 1 && t[inicio] == QLatin1Char('0') && t[inicio + 1].isDigit())
    return false;
  return digitos.size() <= 15;
}

void escribeValor(workbook::Cell& celda, const QString& t) {
  if (const QDate d = fecha(t); d.isValid()) {
    celda.value = d;
    celda.style.numberFormat = kFormatoFecha;
  } else if (esNumero(t)) {
    const double v = gUtiles().ConvierteMoneda(t).toDouble();
    celda.value = v;
    if (v > 0) celda.style.numberFormat = kFormatoImporte;
  } else {
    celda.value = t;
  }
}

}  // namespace

ListaExportable LeeLista(const QTreeWidget& lista) {
  ListaExportable r;
  const QHeaderView* h = lista.header();
  const QTreeWidgetItem* cab = lista.headerItem();
  for (int c = 0; c < lista.columnCount(); ++c) {
    // A column sized to nothing is drawn at the header's minimum: it is a hidden one.
    const bool oculta = h->isSectionHidden(c) || h->sectionSize(c) <= h->minimumSectionSize();
    r.columnas.push_back(
        {cab->text(c), oculta ? 0 : grid::TwipsOf(h->sectionSize(c)), h->visualIndex(c) + 1});
  }
  for (int i = 0; i < lista.topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = lista.topLevelItem(i);
    ListaExportable::Fila f;
    for (int c = 0; c < lista.columnCount(); ++c) f.textos << item->text(c);
    f.marcada = item->checkState(0) == Qt::Checked;
    r.filas.push_back(std::move(f));
  }
  return r;
}

void ArmaLibro(const ListaExportable& lista, bool vistaPrevia, bool soloMarcados,
               workbook::Workbook& libro) {
  // The columns shown, in display order, one sheet column each: a hidden column leaves no gap.
  std::vector<int> orden;
  for (int c = 0; c < int(lista.columnas.size()); ++c)
    if (lista.columnas[size_t(c)].ancho > kAnchoOculto) orden.push_back(c);
  std::stable_sort(orden.begin(), orden.end(), [&](int a, int b) {
    return lista.columnas[size_t(a)].posicion < lista.columnas[size_t(b)].posicion;
  });
  workbook::Worksheet* hoja = libro.AddSheet(QStringLiteral("Hoja1"));
  libro.AddSheet(QStringLiteral("Hoja2"));
  workbook::CellStyle titulo;
  titulo.bold = true;
  titulo.border = true;
  titulo.fill = QColor(0x00, 0x00, 0xFF);
  titulo.fontColor = Qt::white;
  for (int j = 0; j < int(orden.size()); ++j) {
    const ListaExportable::Columna& col = lista.columnas[size_t(orden[size_t(j)])];
    workbook::Cell& c = hoja->Cells(1, j + 1);
    c.value = col.titulo;
    c.style = titulo;
    hoja->SetColumnWidth(j + 1, col.ancho / kTwipsPorCaracter);
  }
  int fila = 1;
  for (const ListaExportable::Fila& f : lista.filas) {
    if (soloMarcados && !f.marcada) continue;
    ++fila;
    for (int j = 0; j < int(orden.size()); ++j) {
      const int c = orden[size_t(j)];
      const QString t = c < f.textos.size() ? f.textos[c].trimmed() : QString();
      workbook::Cell& celda = hoja->Cells(fila, j + 1);
      // The first column is the row's own text (the article code): always text.
      if (c == 0)
        celda.value = t;
      else
        escribeValor(celda, t);
    }
  }
  hoja->SetPrintTitleRows(1, 1);
  hoja->SetLandscape(vistaPrevia);
}

void InstalaAbridorArchivo(AbridorArchivo a) { abridor() = std::move(a); }

QString ArchivoExportacion() {
  const QString carpeta = QDir::tempPath() + QStringLiteral("/orvolan-exportaciones");
  QDir().mkpath(carpeta);
  return carpeta + QStringLiteral("/Exportacion_") +
         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_hhmmss_zzz")) +
         QStringLiteral(".xlsx");
}

QString ExportaListaExcel(const ListaExportable& lista, bool vista_previa, bool solo_marcados,
                          const QString& destino) {
  gDisplay().CartelInicio(QStringLiteral("Exportando a Excel"), 0);
  bool cancelado = false;
  gDisplay().CartelMostrar(cancelado, QStringLiteral("Exportando a Excel"),
                           QStringLiteral("Espere Por Favor"));
  workbook::Workbook libro;
  ArmaLibro(lista, vista_previa, solo_marcados, libro);
  const QString ruta = destino.isEmpty() ? ArchivoExportacion() : destino;
  const bool grabado = libro.Save(ruta);
  gDisplay().CartelCerrar();
  if (!grabado) {
    dialogs::MsgBox(QStringLiteral("No se pudo generar la planilla: ") + libro.error(),
                    dialogs::vbCritical, QStringLiteral("Aviso al Operador!"));
    return QString();
  }
  // The workbook stays with the user, as the spreadsheet program shows it.
  if (!abridor()(ruta))
    dialogs::MsgBox(QStringLiteral("La planilla se grabó en ") + ruta +
                        QStringLiteral(" pero no hay un programa para abrirla."),
                    dialogs::vbInformation);
  return ruta;
}

}  // namespace consulta
