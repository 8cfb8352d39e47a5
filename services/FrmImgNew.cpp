/*
 * Shows one picture file in a window and repaints it to fit at each change of size. The first show
 * runs Form_Load, which loads the file named by pImagen into Image1, so pImagen must be set before
 * then. Loading and resizing both paint through Escalar_Imagen.
 */
#include "services/FrmImgNew.h"

#include "data/ModErrores.h"
#include "platform/forms/StaticControls.h"
#include "platform/imaging/Fit.h"
#include "platform/imaging/Picture.h"
#include "platform/vb/RuntimeError.h"
#include "platform/vb/StepRunner.h"
#include "services/Rt_ImgThumbs.h"

namespace {
// Sizes are kept in twips, 15 to a pixel at 96 dpi: the window's 7590 by 7215 becomes 506 by 481
// pixels.
constexpr int kTwipsPorPixel = 15;
}

FrmImgNew::FrmImgNew(QWidget* parent) : forms::Form(parent) {
  setObjectName(QStringLiteral("FrmImgNew"));
  setWindowTitle(QStringLiteral("Ver imagen"));
  setStyleSheet(QStringLiteral("FrmImgNew { background: white; }"));
  resize(7590 / kTwipsPorPixel, 7215 / kTwipsPorPixel);
  Picture1 = new forms::PictureBox(this, QStringLiteral("Picture1"));
  Picture1->setGeometry(0, 0, 7575 / kTwipsPorPixel, 7215 / kTwipsPorPixel);
}

void FrmImgNew::Form_Load() {
  vb::RunSteps(
      1, 3,
      [&](int paso) {
        switch (paso) {
          case 1:
            setWindowTitle(pImagen);
            break;
          case 2: {
            const QString ruta = CompletaRutaAplicacion(pImagen);
            // A null image is raised as an error, so the user is told about it through the handler
            // below instead of facing an empty window.
            Image1 = imaging::LoadPicture(ruta);
            if (Image1.isNull())
              vb::Raise(481, QStringLiteral("No se pudo abrir la imagen ") + ruta);
            break;
          }
          case 3:
            Escalar_Imagen(Image1, Picture1);
            break;
        }
      },
      [&](int) {
        return vb::AnswerOfBox(InformaError(ErrorActual(), 18, QStringLiteral("Load")));
      });
}

void FrmImgNew::showEvent(QShowEvent* event) {
  forms::Form::showEvent(event);
  // A window can be shown many times; the flag, set before loading, keeps the file from being
  // loaded again, even after a failed load.
  if (!cargado_) {
    cargado_ = true;
    Form_Load();
  }
}

void FrmImgNew::resizeEvent(QResizeEvent* event) {
  forms::Form::resizeEvent(event);
  // Picture1 is null until the constructor creates it, and a resize before that has nothing to lay
  // out.
  if (!Picture1) return;
  Picture1->setGeometry(0, 0, width(), height());
  // Scaling starts from Image1, not from the picture on screen, so repeated resizing does not add
  // up losses.
  Escalar_Imagen(Image1, Picture1);
}

void FrmImgNew::Escalar_Imagen(const QImage& picture, forms::PictureBox* destino) {
  if (picture.isNull() || !destino) return;
  destino->SetPicture(imaging::PaintFitted(picture, destino->size(), Qt::white));
}
