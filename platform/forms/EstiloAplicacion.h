#pragma once
// The application's style: the one Qt would pick, except that the extension buttons' icons of
// menu bars and toolbars are read from their image when first drawn. Qt reads them when the bar
// is built, and the first image read of a process loads every image format plugin: the start
// would pay for a button that shows only when a bar does not fit. A drop-down list opens below
// its box, as the original's lists do: a list laid over the box, centred on its current entry,
// puts another entry under the pointer of a click meant for the box.

#include <QProxyStyle>

namespace forms {

class EstiloAplicacion : public QProxyStyle {
 public:
  explicit EstiloAplicacion(const QString& estiloBase);
  QIcon standardIcon(StandardPixmap icono, const QStyleOption* opcion = nullptr,
                     const QWidget* control = nullptr) const override;
  int styleHint(StyleHint hint, const QStyleOption* opcion = nullptr,
                const QWidget* control = nullptr,
                QStyleHintReturn* respuesta = nullptr) const override;
};

// Sets the style over the one the application has (its name, as -style or QT_STYLE_OVERRIDE
// chose it); before the first window.
void InstalaEstiloAplicacion();

}  // namespace forms
