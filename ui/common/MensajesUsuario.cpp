/*
 * Shows a message in a modal window that blocks the caller until it closes, or paints a wait text
 * into a label that stays until it is hidden.
 */
#include "ui/common/MensajesUsuario.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>
#include <cmath>

#include "ui/common/frmMsgBox.h"

void MuestraMensajeTemporal(const QString& mensaje, int tipo, const QString& titulo, int espera) {
  frmMsgBox ventana;
  ventana.mensaje = mensaje;
  ventana.Titulo = titulo;
  ventana.Espera = espera;
  ventana.MuestraIcono(tipo);
  ventana.exec();
}

void MuestraMensajeEspera(QLabel* caja, const QString& texto, const QString& texto2) {
  if (!caja) return;
  if (caja->isHidden()) caja->show();
  const QString linea = texto + QLatin1Char(' ') + texto2;
  const QFontMetrics medidas(caja->font());
  const QSize tam = caja->size();
  const int ancho = medidas.horizontalAdvance(linea), alto = medidas.height();
  // A 200 pixel box and an 81 pixel text give 59.5, rounded to 60; a wider text gets a negative x
  // and loses both ends.
  const int x = int(std::lround(tam.width() / 2.0 - ancho / 2.0));
  const int y = int(std::lround(tam.height() / 2.0 - alto / 2.0));
  // A pixmap without area is null and cannot be painted on, hence at least one pixel.
  QPixmap lienzo(tam.expandedTo(QSize(1, 1)));
  lienzo.fill(Qt::white);
  QPainter p(&lienzo);
  p.setFont(caja->font());
  p.setPen(QColor(0, 0, 0x80));  // &H800000: navy
  p.drawText(QRect(x, y, ancho, alto), Qt::AlignLeft | Qt::AlignTop, linea);
  p.end();
  caja->setPixmap(lienzo);
  caja->setProperty("TextoEspera", linea);
  caja->setProperty("PosicionEspera", QPoint(x, y));
  // Painted at once, as a busy caller may not return to the event loop.
  caja->repaint();
}

void OcultaMensajeEspera(QLabel* caja) {
  if (caja) caja->hide();
}
