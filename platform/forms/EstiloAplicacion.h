#pragma once
// The application's style: the one Qt would pick, except that the extension buttons' icons of
// menu bars and toolbars are read from their image when first drawn. Qt reads them when the bar
// is built, and the first image read of a process loads every image format plugin: the start
// would pay for a button that shows only when a bar does not fit.

#include <QProxyStyle>

namespace forms {

class EstiloAplicacion : public QProxyStyle {
 public:
  explicit EstiloAplicacion(const QString& estiloBase);
  QIcon standardIcon(StandardPixmap icono, const QStyleOption* opcion = nullptr,
                     const QWidget* control = nullptr) const override;
};

// Sets the style over the one the application has (its name, as -style or QT_STYLE_OVERRIDE
// chose it); before the first window.
void InstalaEstiloAplicacion();

}  // namespace forms
