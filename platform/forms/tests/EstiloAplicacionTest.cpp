#include "platform/forms/EstiloAplicacion.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QMenuBar>
#include <QStyleFactory>
#include <QStyleOption>
#include <QToolButton>

#include <memory>

namespace {

QImage Imagen(const QIcon& icono) { return icono.pixmap(QSize(16, 16)).toImage(); }

// The bar's extension button, read when drawn, shows what the application's own style gives,
// in either direction; the other icons come from that style as they are.
TEST(EstiloAplicacion, TheExtensionIconsShowTheBaseStylesPicture) {
  const QString nombre = QApplication::style()->name();
  forms::InstalaEstiloAplicacion();
  const auto* estilo = dynamic_cast<forms::EstiloAplicacion*>(QApplication::style());
  ASSERT_NE(estilo, nullptr);
  EXPECT_EQ(estilo->baseStyle()->name(), nombre);
  const std::unique_ptr<QStyle> base(QStyleFactory::create(nombre));
  for (Qt::LayoutDirection d : {Qt::LeftToRight, Qt::RightToLeft}) {
    QStyleOption opcion;
    opcion.direction = d;
    for (QStyle::StandardPixmap p :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton,
          QStyle::SP_MessageBoxWarning}) {
      const QIcon icono = QApplication::style()->standardIcon(p, &opcion);
      EXPECT_FALSE(icono.isNull()) << p;
      EXPECT_EQ(Imagen(icono), Imagen(base->standardIcon(p, &opcion))) << p << " " << d;
    }
  }
  QMenuBar barra;
  const auto* extension = barra.findChild<QToolButton*>();
  ASSERT_NE(extension, nullptr);
  QStyleOption opcion;
  opcion.direction = barra.layoutDirection();
  EXPECT_EQ(Imagen(extension->icon()),
            Imagen(base->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, &opcion)));
}

// A drop-down list opens below its box, whatever entry is current: the base style may lay the
// list over the box, centred on its current entry.
TEST(EstiloAplicacion, ADropDownListOpensBelowItsBox) {
  forms::InstalaEstiloAplicacion();
  QComboBox caja;
  for (int i = 0; i < 12; ++i) caja.addItem(QStringLiteral("Tipo %1").arg(i));
  caja.setCurrentIndex(9);
  caja.setGeometry(100, 300, 240, 24);
  caja.show();
  caja.showPopup();
  QWidget* lista = caja.view()->window();
  ASSERT_TRUE(lista->isVisible());
  EXPECT_GE(lista->geometry().top(), caja.mapToGlobal(QPoint(0, caja.height())).y() - 1);
  caja.hidePopup();
}

}  // namespace
