/*
 * Draws placeholder pictures for a few demo articles and has thumbnails made from them. One table
 * supplies both the list of article codes and the pictures, so the two cannot drift apart.
 * Articles that already have a thumbnail are skipped.
 */
#include "app/ImagenesDemo.h"

#include "services/Rt_ImgThumbs.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>

#include <optional>

namespace {

struct ImagenDemo {
  const char* codigo;
  // UTF-8 text, since labels may hold accents; the code is read as Latin-1.
  const char* rotulo;
  QRgb color;
};

// The same articles carry RutaImagen in the demo rows.
constexpr ImagenDemo kImagenes[] = {
    {"101", "Tornillo 8 x 1\"", 0xff8a9bb0},
    {"103", "Látex interior 4 L", 0xffd9a441},
    {"105", "Yogur frutilla 1 L", 0xffe07a8c},
};

QImage Dibuja(const ImagenDemo& d) {
  QImage img(600, 720, QImage::Format_RGB32);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient fondo(0, 0, 0, img.height());
  fondo.setColorAt(0, QColor(d.color).lighter(150));
  fondo.setColorAt(1, QColor(d.color));
  p.fillRect(img.rect(), fondo);
  p.setPen(QPen(QColor(d.color).darker(180), 10));
  p.setBrush(QColor(255, 255, 255, 170));
  p.drawRoundedRect(QRect(90, 110, 420, 360), 40, 40);
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setPixelSize(150);
  f.setBold(true);
  p.setFont(f);
  p.setPen(QColor(d.color).darker(220));
  // Uses the same rectangle as the rounded panel above, which centres the code in it.
  p.drawText(QRect(90, 110, 420, 360), Qt::AlignCenter, QString::fromLatin1(d.codigo));
  f.setPixelSize(44);
  p.setFont(f);
  p.drawText(QRect(20, 500, 560, 180), Qt::AlignCenter | Qt::TextWordWrap,
             QString::fromUtf8(d.rotulo));
  return img;
}

}  // namespace

QStringList ArticulosConImagenDemo() {
  QStringList r;
  for (const ImagenDemo& d : kImagenes) r << QString::fromLatin1(d.codigo);
  return r;
}

bool PreparaImagenesDemo(const QString& carpeta) {
  // The work folder only when a picture is missing: every start after the first finds them all.
  std::optional<QTemporaryDir> trabajo;
  bool ok = true;
  for (const ImagenDemo& d : kImagenes) {
    const QString codigo = QString::fromLatin1(d.codigo);
    // Only the thumbs4 bitmap is checked: an article that has it is skipped even if other output
    // is missing.
    if (QFileInfo::exists(CompletaRutaAplicacion(carpeta) + QStringLiteral("thumbs4/") + codigo +
                          QStringLiteral(".bmp")))
      continue;
    if (!trabajo) trabajo.emplace();
    // Without a work folder no picture can be drawn, so the loop ends here.
    if (!trabajo->isValid()) return false;
    const QString origen = trabajo->filePath(codigo + QStringLiteral(".png"));
    QString destino, dir = carpeta;
    // ok stands last so that an earlier failure does not stop later pictures: if 101 fails, 103
    // and 105 are still made and the result stays false. A failed save skips the thumbnails of
    // that article.
    ok = Dibuja(d).save(origen) && GeneraMiniaturas(dir, origen, codigo, 0, destino, true) && ok;
  }
  return ok;
}
