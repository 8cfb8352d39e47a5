/*
 * Provides a host widget for tests of the command bar. It owns a bar, turns simulated keys and
 * mouse actions into Qt events sent at once, and collects the bar's answers in Eventos. Keys go to
 * the host, which passes them on; mouse events go straight to the bar in its own pixel
 * coordinates.
 */
#pragma once
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStringList>
#include <QWidget>
#include <functional>

#include "ui/commandbar/UtilKor.h"

// A host form as the windows of the suite use the bar: it hands its keys to the bar
// and records the events it receives ("CLICK:TAG", "CHECK:TAG:1").
class AnfitrionPrueba : public QWidget {
 public:
  AnfitrionPrueba() {
    resize(700, 200);
    Barra = new UtilKor(this);
    Barra->setGeometry(0, 0, UtilKor::TwipsAPixeles(10095), UtilKor::TwipsAPixeles(855));
    QObject::connect(Barra, &UtilKor::click, this, [this](QString& tag) {
      // Recorded before AlClick runs, so the list keeps the tag as the bar sent it even if the
      // callback changes it.
      Eventos << "CLICK:" + tag;
      if (AlClick) AlClick(tag);
    });
    QObject::connect(Barra, &UtilKor::CheckClick, this, [this](QString tag, bool checked) {
      Eventos << QString("CHECK:%1:%2").arg(tag).arg(checked ? 1 : 0);
    });
  }

  // The window's stored bar: item height 600 and PLANILLA visible as well.
  void CargaComoVentanaPrincipal() {
    // The bag holds one value; the other properties load with their defaults.
    BolsaPropiedades bag;
    bag.WriteProperty("ItemHeight", 600.0f);
    Barra->UserControl_ReadProperties(bag);
    Barra->SetPlanillaVisible(true);
  }

  void Tecla(int qtKey) {
    QKeyEvent e(QEvent::KeyPress, qtKey, Qt::NoModifier);
    QApplication::sendEvent(this, &e);
  }

  QPoint CentroDe(int i) const {
    const QRectF t = Barra->Ranura(i).Item;
    // Slots are in twips and mouse events in pixels. At 15 twips a pixel, a centre of (540, 250)
    // becomes (36, 16), the fractions being cut off.
    const double tpp = UtilKor::TwipsPorPixel();
    return QPoint(int(t.center().x() / tpp), int(t.center().y() / tpp));
  }

  void Raton(QEvent::Type tipo, QPoint p, Qt::MouseButton boton = Qt::LeftButton) {
    QMouseEvent e(tipo, QPointF(p), Barra->mapToGlobal(QPointF(p)), boton,
                  tipo == QEvent::MouseButtonRelease ? Qt::NoButton : boton, Qt::NoModifier);
    QApplication::sendEvent(Barra, &e);
  }
  void Clic(QPoint p) {
    Raton(QEvent::MouseButtonPress, p);
    Raton(QEvent::MouseButtonRelease, p);
  }
  void ClicEnItem(const QString& tag) { Clic(CentroDe(Barra->FindItem(tag))); }
  void Mueve(QPoint p) {
    QMouseEvent e(QEvent::MouseMove, QPointF(p), Barra->mapToGlobal(QPointF(p)), Qt::NoButton,
                  Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(Barra, &e);
  }

  UtilKor* Barra = nullptr;
  QStringList Eventos;
  // Optional; it gets the tag by reference, so a test can alter it during the click.
  std::function<void(QString&)> AlClick;

 protected:
  void keyPressEvent(QKeyEvent* e) override { Barra->KeyAnalisis(UtilKor::CodigoTecla(e->key())); }
};
