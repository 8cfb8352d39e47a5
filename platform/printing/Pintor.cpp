/*
 * Draws the strokes of laid-out pages with a QPainter, turning millimetres into units of the
 * device it paints on. PintaDocumento settles the page range and the scale, then hands one page
 * after another to PintaPagina. A device takes its layout from DisposicionDe before the painter
 * begins, because its first page exists from then on.
 */
#include "platform/printing/Pintor.h"

#include <QPageSize>

namespace printing {

QPageLayout DisposicionDe(const Documento& doc) {
  // QPageSize takes the upright size and the orientation turns it: a 297 x 210 landscape page goes
  // in as 210 x 297 and comes out as 297 x 210.
  const QSizeF vertical = doc.apaisada ? doc.pagina.transposed() : doc.pagina;
  return QPageLayout(QPageSize(vertical, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                     doc.apaisada ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(),
                     QPageLayout::Millimeter);
}

namespace {

void PintaPagina(const Pagina& pagina, int numero, int total, QPainter& p, double k) {
  auto aDispositivo = [k](const QRectF& r) {
    return QRectF(r.x() * k, r.y() * k, r.width() * k, r.height() * k);
  };
  for (const Trazo& t : pagina.trazos) {
    switch (t.tipo) {
      case Elemento::Texto: {
        p.setFont(t.fuente);
        const int flags = int(t.alineacion) | Qt::AlignVCenter |
                          (t.ajusta ? Qt::TextWordWrap : Qt::TextSingleLine);
        p.drawText(aDispositivo(t.caja), flags, TextoDePagina(t.texto, numero, total));
        break;
      }
      case Elemento::Linea:
        p.setPen(QPen(Qt::black, t.grosor * k));
        p.drawLine(QLineF(t.linea.p1() * k, t.linea.p2() * k));
        break;
      case Elemento::Caja:
        p.setPen(QPen(Qt::black, t.grosor * k));
        p.setBrush(Qt::NoBrush);
        p.drawRect(aDispositivo(t.caja));
        break;
      case Elemento::Imagen: {
        const QRectF caja = aDispositivo(t.caja);
        // The picture keeps its proportions: 200 x 100 pixels in a 50 x 50 box become 50 x 25,
        // centred.
        QSizeF tam = QSizeF(t.imagen.size()).scaled(caja.size(), Qt::KeepAspectRatio);
        QRectF destino(QPointF(), tam);
        destino.moveCenter(caja.center());
        p.drawImage(destino, t.imagen);
        break;
      }
      case Elemento::Subinforme:
        break;
    }
  }
}

}  // namespace

void PintaDocumento(const Documento& doc, QPainter& painter, QPagedPaintDevice& device, int desde,
                    int hasta) {
  const int total = int(doc.paginas.size());
  if (desde < 1) desde = 1;
  if (hasta < 1 || hasta > total) hasta = total;
  const double k = device.logicalDpiX() / 25.4;
  painter.setPen(Qt::black);
  for (int n = desde; n <= hasta; ++n) {
    // The active painter already has a first page, so a new one is asked for only between pages.
    if (n > desde) device.newPage();
    painter.setPen(Qt::black);
    PintaPagina(doc.paginas[size_t(n - 1)], n, total, painter, k);
  }
}

}  // namespace printing
