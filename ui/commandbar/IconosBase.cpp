#include "ui/commandbar/IconosBase.h"

#include <QPainterPath>
#include <QPolygonF>
#include <cmath>

namespace IconosBase {

namespace {

// Drawing on a 24 x 24 grid scaled into the box.
struct Lienzo {
  QPainter& p;
  QRectF caja;
  double k;
  QPointF o;
  Lienzo(QPainter& pintor, const QRectF& c) : p(pintor), caja(c) {
    k = std::min(c.width(), c.height()) / 24.0;
    o = QPointF(c.center().x() - 12 * k, c.center().y() - 12 * k);
  }
  QPointF P(double x, double y) const { return o + QPointF(x * k, y * k); }
  QRectF R(double x, double y, double w, double h) const {
    return QRectF(P(x, y), P(x + w, y + h));
  }
  void linea(double x1, double y1, double x2, double y2) { p.drawLine(P(x1, y1), P(x2, y2)); }
  void rect(double x, double y, double w, double h) { p.drawRect(R(x, y, w, h)); }
  void elipse(double cx, double cy, double rx, double ry) {
    p.drawEllipse(P(cx, cy), rx * k, ry * k);
  }
  void poli(std::initializer_list<QPointF> pts, bool cerrada = true) {
    QPolygonF pol;
    for (const QPointF& q : pts) pol << P(q.x(), q.y());
    cerrada ? p.drawPolygon(pol) : p.drawPolyline(pol);
  }
};

void hoja(Lienzo& l) { l.poli({{5, 2}, {15, 2}, {19, 6}, {19, 22}, {5, 22}}); }

}  // namespace

void Dibuja(QPainter& p, const QRectF& caja, int indice, const QColor& tinta) {
  if (indice < 0 || indice > 18 || caja.isEmpty()) return;
  p.save();
  Lienzo l(p, caja);
  QPen pen(tinta, std::max(1.0, 1.6 * l.k), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  switch (indice) {
    case 0:  // NUEVO: sheet with a plus
      hoja(l);
      l.linea(12, 9, 12, 17);
      l.linea(8, 13, 16, 13);
      break;
    case 1:  // BORRAR: bin
      l.linea(4, 6, 20, 6);
      l.poli({{9, 6}, {9, 3}, {15, 3}, {15, 6}}, false);
      l.poli({{6, 6}, {7, 21}, {17, 21}, {18, 6}}, false);
      l.linea(10, 10, 10, 17);
      l.linea(14, 10, 14, 17);
      break;
    case 2:  // REPORTE: sheet with lines
      hoja(l);
      for (int y : {9, 13, 17}) l.linea(8, y, 16, y);
      break;
    case 3:  // CONSULTAR: magnifier
      l.elipse(10, 10, 6, 6);
      l.linea(14.5, 14.5, 21, 21);
      break;
    case 4:  // PLANILLA: grid
      l.rect(3, 4, 18, 16);
      l.linea(3, 9, 21, 9);
      l.linea(3, 14.5, 21, 14.5);
      l.linea(9, 4, 9, 20);
      l.linea(15, 4, 15, 20);
      break;
    case 5:  // CANCELAR: circle with a bar
      l.elipse(12, 12, 9, 9);
      l.linea(5.6, 18.4, 18.4, 5.6);
      break;
    case 6:  // GRABAR: diskette
      l.poli({{3, 3}, {18, 3}, {21, 6}, {21, 21}, {3, 21}});
      l.rect(7, 3, 9, 6);
      l.rect(6, 13, 12, 8);
      break;
    case 7:  // CERRAR: door and arrow
      l.poli({{13, 3}, {4, 3}, {4, 21}, {13, 21}}, false);
      l.linea(9, 12, 21, 12);
      l.poli({{17, 8}, {21, 12}, {17, 16}}, false);
      break;
    case 8:  // CLIENTE: person
      l.elipse(12, 8, 4, 4);
      l.poli({{4, 21}, {5, 16}, {9, 13.5}, {15, 13.5}, {19, 16}, {20, 21}}, false);
      break;
    case 9:  // PEDIDO: clipboard with ticks
      l.rect(5, 4, 14, 18);
      l.rect(9, 2, 6, 4);
      l.linea(8, 11, 16, 11);
      l.linea(8, 15, 16, 15);
      l.linea(8, 19, 13, 19);
      break;
    case 10:  // REMITO: lorry
      l.rect(2, 6, 12, 11);
      l.poli({{14, 9}, {18, 9}, {22, 13}, {22, 17}, {14, 17}}, false);
      l.elipse(6, 19, 2, 2);
      l.elipse(18, 19, 2, 2);
      break;
    case 11:  // CAJERO: till with coin slot
      l.rect(3, 10, 18, 11);
      l.rect(6, 4, 12, 6);
      l.linea(9, 15, 15, 15);
      break;
    case 12:  // UNIDADNEGOCIO: building
      l.rect(5, 3, 14, 19);
      for (double y : {7.0, 11.0, 15.0}) {
        l.linea(8, y, 10, y);
        l.linea(14, y, 16, y);
      }
      l.rect(10, 18, 4, 4);
      break;
    case 13:  // IMPORTAR: arrow into a tray
      l.linea(12, 2, 12, 14);
      l.poli({{8, 10}, {12, 14}, {16, 10}}, false);
      l.poli({{3, 14}, {3, 21}, {21, 21}, {21, 14}}, false);
      break;
    case 14:  // PROCESARIA: spark
      l.poli({{12, 2}, {14, 10}, {22, 12}, {14, 14}, {12, 22}, {10, 14}, {2, 12}, {10, 10}});
      break;
    case 15:  // PANTALLA: screen
      l.rect(2, 4, 20, 13);
      l.linea(12, 17, 12, 21);
      l.linea(7, 21, 17, 21);
      break;
    case 16:  // IMPRESORA: printer
      l.rect(6, 2, 12, 6);
      l.rect(2, 8, 20, 9);
      l.rect(6, 14, 12, 8);
      break;
    case 17:  // COMPARTIR: three joined nodes
      l.elipse(18, 5, 3, 3);
      l.elipse(6, 12, 3, 3);
      l.elipse(18, 19, 3, 3);
      l.linea(8.7, 10.6, 15.3, 6.4);
      l.linea(8.7, 13.4, 15.3, 17.6);
      break;
    case 18:  // AJUSTES: cog
      l.elipse(12, 12, 3.5, 3.5);
      for (int k = 0; k < 8; ++k) {
        const double a = k * M_PI / 4;
        l.linea(12 + 6 * std::cos(a), 12 + 6 * std::sin(a), 12 + 9.5 * std::cos(a),
                12 + 9.5 * std::sin(a));
      }
      l.elipse(12, 12, 6.5, 6.5);
      break;
  }
  p.restore();
}

}  // namespace IconosBase
