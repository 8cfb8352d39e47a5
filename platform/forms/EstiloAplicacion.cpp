/*
 * Wraps the application's style to change two answers and passes the rest to the base style. The
 * toolbar extension icons are handed out as placeholders that load the real icon when first asked
 * for anything about it, and the combo box popup hint is fixed at 0. InstalaEstiloAplicacion puts
 * the style in place and needs a QApplication to exist.
 */
#include "platform/forms/EstiloAplicacion.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QStyleOption>

namespace forms {

namespace {

// Asks the style for the real icon on first use; every answer is the real icon's.
class IconoAlDibujar : public QIconEngine {
 public:
  IconoAlDibujar(QStyle* estilo, QStyle::StandardPixmap icono, Qt::LayoutDirection direccion)
      : estilo_(estilo), icono_(icono), direccion_(direccion) {}

  void paint(QPainter* p, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    real().paint(p, rect, Qt::AlignCenter, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return real().pixmap(size, mode, state);
  }
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                       qreal scale) override {
    return real().pixmap(size, scale, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return real().actualSize(size, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return real().availableSizes(mode, state);
  }
  // Even this question loads the real icon.
  bool isNull() override { return real().isNull(); }
  QString key() const override { return QStringLiteral("IconoAlDibujar"); }
  // The copy takes along an icon already loaded; one cloned earlier loads its own later.
  QIconEngine* clone() const override { return new IconoAlDibujar(*this); }

 private:
  const QIcon& real() {
    if (!leido_) {
      // Set before asking, so the style is asked once even if it returns an empty icon.
      leido_ = true;
      QStyleOption opcion;
      opcion.direction = direccion_;
      if (estilo_) real_ = estilo_->standardIcon(icono_, &opcion);
    }
    return real_;
  }

  // Becomes null if the style is destroyed first; the icon then stays empty instead of using a
  // dangling pointer.
  QPointer<QStyle> estilo_;
  QStyle::StandardPixmap icono_;
  Qt::LayoutDirection direccion_;
  bool leido_ = false;
  QIcon real_;
};

}  // namespace

EstiloAplicacion::EstiloAplicacion(const QString& estiloBase) : QProxyStyle(estiloBase) {}

QIcon EstiloAplicacion::standardIcon(StandardPixmap icono, const QStyleOption* opcion,
                                     const QWidget* control) const {
  switch (icono) {
    case SP_ToolBarHorizontalExtensionButton:
    case SP_ToolBarVerticalExtensionButton:
      // QIcon takes ownership of the engine. It is given the base style, because asking this one
      // would return another placeholder without end. The direction comes from the option, then
      // the widget, then the application.
      return QIcon(new IconoAlDibujar(
          baseStyle(), icono,
          opcion ? opcion->direction
                 : (control ? control->layoutDirection() : qApp->layoutDirection())));
    default:
      return QProxyStyle::standardIcon(icono, opcion, control);
  }
}

int EstiloAplicacion::styleHint(StyleHint hint, const QStyleOption* opcion, const QWidget* control,
                                QStyleHintReturn* respuesta) const {
  // 0 asks for a plain drop-down list instead of a menu-like popup laid over the box.
  if (hint == SH_ComboBox_Popup) return 0;
  return QProxyStyle::styleHint(hint, opcion, control, respuesta);
}

void InstalaEstiloAplicacion() {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  // A second call changes nothing, so the style is never wrapped twice.
  if (dynamic_cast<EstiloAplicacion*>(QApplication::style())) return;
  // The base is created anew from the current style's name, since setStyle takes ownership of the
  // new style and deletes the old one.
  QApplication::setStyle(new EstiloAplicacion(QApplication::style()->name()));
}

}  // namespace forms
