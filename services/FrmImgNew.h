#pragma once
// "Ver imagen": one picture file shown fitted and centred in the window, never enlarged,
// refitted whenever the window changes size. The caller sets pImagen and shows it.

#include <QImage>

#include "platform/forms/Form.h"

namespace forms {
class PictureBox;
}

class FrmImgNew : public forms::Form {
  Q_OBJECT

 public:
  explicit FrmImgNew(QWidget* parent = nullptr);

  // Path of the picture; a relative one is taken under the program folder.
  QString pImagen;

  // Clears destino and paints picture on it fitted and centred; nothing for no picture.
  void Escalar_Imagen(const QImage& picture, forms::PictureBox* destino);

  forms::PictureBox* Picture1 = nullptr;
  QImage Image1;  // the loaded picture at its own size

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Form_Load();
  bool cargado_ = false;
};
