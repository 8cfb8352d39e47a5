#include "articles/query/ExportaListaExcel.h"

#include "data/Dll_Entorno.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/grid/VbColor.h"
#include "platform/vb/Currency.h"
#include "platform/vb/Regional.h"
#include "platform/vb/UserFolders.h"
#include "platform/workbook/Workbook.h"
#include "ui/common/Dll_Display.h"
#include "ui/common/Lbf_CtrlDisplay.h"

#include <QDate>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QHeaderView>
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

QString recortado(const QString& t) {
  if (t.isEmpty() || (!t.front().isSpace() && !t.back().isSpace())) return t;
  return t.trimmed();
}

bool digitos(QStringView t) {
  return !t.isEmpty() && std::all_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); });
}

// A day, month and year as the list writes them (one- or two-digit day and month).
QDate fecha(const QString& t) {
  if (t.size() < 6 || t.size() > 10 || !t[0].isDigit()) return {};
  const qsizetype a = t.indexOf(QLatin1Char('/'));
  const qsizetype b = a < 0 ? -1 : t.indexOf(QLatin1Char('/'), a + 1);
  if (a < 1 || a > 2 || b < 0 || b - a < 2 || b - a > 3) return {};
  const QStringView v(t);
  const QStringView dia = v.left(a), mes = v.mid(a + 1, b - a - 1), anio = v.mid(b + 1);
  if (!digitos(dia) || !digitos(mes) || !digitos(anio) || (anio.size() != 2 && anio.size() != 4))
    return {};
  int y = anio.toInt();
  if (anio.size() == 2) y += y < 50 ? 2000 : 1900;
  return QDate(y, mes.toInt(), dia.toInt());
}

// A number, not a code: digits with at most one sign and separators, no leading zero before
// another digit (codes such as "00124" stay text), not a barcode, and no more digits than a
// number keeps.
bool esNumero(const QString& t) {
  const qsizetype inicio = t.startsWith(QLatin1Char('-')) ? 1 : 0;
  if (t.size() <= inicio || !t[inicio].isDigit()) return false;
  int cifras = 0;
  bool separador = false;
  for (qsizetype i = inicio; i < t.size(); ++i) {
    const QChar c = t[i];
    if (c.isDigit())
      ++cifras;
    else if (c == QLatin1Char('.') || c == QLatin1Char(','))
      separador = true;
    else
      return false;
  }
  if (t.size() > inicio + 1 && t[inicio] == QLatin1Char('0') && t[inicio + 1].isDigit())
    return false;
  // A long run of bare digits is a barcode or a code, not a quantity.
  if (!separador && cifras > 10) return false;
  return cifras <= 15;
}

// The amount as the suite reads it: regional separators, four decimals at most.
double numero(const QString& t) {
  const QChar coma = vb::Regional::current().decimalSeparator;
  qint64 cifras = 0;
  int decimales = -1;
  for (const QChar c : t) {
    if (c.isDigit()) {
      cifras = cifras * 10 + (c.unicode() - u'0');
      if (decimales >= 0) ++decimales;
    } else if (c == coma) {
      if (decimales >= 0) return vb::Currency::fromString(t).toDouble();
      decimales = 0;
    }
  }
  if (decimales > 4) return vb::Currency::fromString(t).toDouble();
  static const double potencias[] = {1, 10, 100, 1000, 10000};
  const double v = double(cifras) / potencias[std::max(decimales, 0)];
  return t.startsWith(QLatin1Char('-')) ? -v : v;
}

void escribeValor(workbook::Cell& celda, const QString& t) {
  if (const QDate d = fecha(t); d.isValid()) {
    // A UTC moment needs no time-zone lookup when it is written.
    celda.value = QDateTime(d, QTime(0, 0), Qt::UTC);
    celda.style.numberFormat = kFormatoFecha;
  } else if (esNumero(t)) {
    const double v = numero(t);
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
  // Every column goes to the sheet column of its display position: a hidden one keeps its
  // place, empty and of width 0, so the titles after it stay over their own data.
  std::vector<int> visibles;
  int ultima = 0;  // the last position shown; hidden columns after it leave nothing
  for (int c = 0; c < int(lista.columnas.size()); ++c)
    if (lista.columnas[size_t(c)].ancho > kAnchoOculto) {
      visibles.push_back(c);
      ultima = std::max(ultima, lista.columnas[size_t(c)].posicion);
    }
  workbook::Worksheet* hoja = libro.AddSheet(QStringLiteral("Hoja1"));
  libro.AddSheet(QStringLiteral("Hoja2"));
  workbook::CellStyle titulo;
  titulo.bold = true;
  titulo.border = true;
  titulo.fill = QColor(0x00, 0x00, 0xFF);
  titulo.fontColor = Qt::white;
  for (const ListaExportable::Columna& col : lista.columnas) {
    if (col.posicion < 1 || col.posicion > ultima) continue;
    const bool visible = col.ancho > kAnchoOculto;
    workbook::Cell& c = hoja->Cells(1, col.posicion);
    c.value = visible ? QVariant(col.titulo) : QVariant();
    c.style = titulo;
    hoja->SetColumnWidth(col.posicion, visible ? col.ancho / kTwipsPorCaracter : 0);
  }
  int fila = 1;
  for (const ListaExportable::Fila& f : lista.filas) {
    if (soloMarcados && !f.marcada) continue;
    ++fila;
    for (const int c : visibles) {
      const int posicion = lista.columnas[size_t(c)].posicion;
      if (posicion < 1) continue;
      const QString t = c < f.textos.size() ? recortado(f.textos[c]) : QString();
      workbook::Cell& celda = hoja->Cells(fila, posicion);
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
  // In the user's own temporary folder: one shared folder would refuse every other user.
  const QString carpeta = gEntorno().ObtieneDirectorioTemporal() + QStringLiteral("/exportaciones");
  vb::MakePrivateFolder(carpeta);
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
