/*
 * Files article pictures under their code, keeps five bitmap thumbnails of each and deletes them
 * again. GeneraMiniaturas resolves the folder, creates what is missing, copies the picture in and
 * then makes the thumbnails from the filed copy. BorraImagenesArticulo rebuilds the same names to
 * remove them, so the naming in both must stay in step. Paths are turned to "/" before they are
 * compared or joined, and relative ones are resolved against the program folder by
 * CompletaRutaAplicacion.
 */
#include "services/Rt_ImgThumbs.h"

#include "data/Dll_Utiles.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/imaging/Picture.h"
#include "platform/imaging/Thumbnail.h"
#include "platform/vb/AppPath.h"
#include "platform/vb/StepRunner.h"
#include "ui/common/UtilArchivos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// The folder names are repeated in BorraImagenesArticulo, and the size 5 in the header: a new box
// has to be added in all three places, or its files would outlive the article.
const CajaMiniatura kCajasMiniatura[5] = {{"thumbs0", 20, 24},
                                          {"thumbs1", 60, 80},
                                          {"thumbs2", 100, 120},
                                          {"thumbs3", 200, 240},
                                          {"thumbs4", 300, 360}};

namespace {

QString barras(QString ruta) { return ruta.replace(QLatin1Char('\\'), QLatin1Char('/')); }

// Expects a path already passed through barras: a network path is recognised by "//", not by
// backslashes.
bool absoluta(const QString& ruta) {
  return ruta.startsWith(QLatin1String("//")) || ruta.startsWith(QLatin1Char('/')) ||
         (ruta.size() > 1 && ruta[1] == QLatin1Char(':'));
}

QString conBarra(const QString& ruta) {
  return ruta.endsWith(QLatin1Char('/')) ? ruta : ruta + QLatin1Char('/');
}

QString carpetaPrograma() { return conBarra(barras(vb::AppPath())); }

}  // namespace

QString CompletaRutaAplicacion(const QString& ruta) {
  if (ruta.size() < 3) return QString();
  const QString r = barras(ruta);
  // A dot anywhere after the first character marks a file; without one the path is a folder and
  // gets its final "/". "Imagenes" becomes the program folder plus "Imagenes/", while
  // "Imagenes\A1.jpg" becomes the same folder plus "Imagenes/A1.jpg". A folder with a dot in its
  // path therefore gets no slash added.
  const int punto = r.indexOf(QLatin1Char('.'));
  if (punto <= 0) return conBarra(absoluta(r) ? r : carpetaPrograma() + r);
  return absoluta(r) ? r : carpetaPrograma() + r;
}

// A relative path is looked up from the current directory, not the program folder, so resolve it
// with CompletaRutaAplicacion first. A file of that name gives false.
bool ExisteCarpeta(const QString& ruta) { return QFileInfo(barras(ruta)).isDir(); }

bool CreaCarpeta(const QString& ruta) { return QDir().mkdir(barras(ruta)); }

bool GeneraMiniaturas(QString& carpeta, const QString& origen, const QString& codigo, int numero,
                      QString& destino, bool forzarJpg) {
  QString dir, nombre, extension, completo;
  gUtiles().DescomponeRutaArchivo(barras(origen), dir, nombre, extension, completo);
  if (forzarJpg) extension = QStringLiteral("jpg");
  carpeta = conBarra(barras(carpeta));
  // With carpeta "Imagenes\", code "A1", number 2 and extension "png" this gives
  // "Imagenes/A1_2.png"; number 0 gives "Imagenes/A1.png". destino stays relative for the caller,
  // and resuelto is the path used on disk.
  destino = carpeta + codigo.trimmed() +
            (numero != 0 ? QStringLiteral("_") + QString::number(numero) : QString()) +
            QLatin1Char('.') + extension;
  const QString resuelto = CompletaRutaAplicacion(destino);
  // The source may already be the filed picture, written in another way: relative, in other
  // capitals or through another absolute form. Copying it onto itself is then skipped and only its
  // thumbnails are rebuilt.
  const bool mismo =
      barras(origen) == destino ||
      barras(origen).trimmed().toUpper() == (carpetaPrograma() + destino).trimmed().toUpper() ||
      QFileInfo(barras(origen)).absoluteFilePath() == QFileInfo(resuelto).absoluteFilePath();
  const QString base = CompletaRutaAplicacion(carpeta);
  // The whole chain: a new installation has no "Imagenes" yet for its "ImagenesWeb".
  if (!ExisteCarpeta(base)) QDir().mkpath(base);
  // CreaCarpeta makes a single level, which is enough because base was created just before.
  for (const CajaMiniatura& c : kCajasMiniatura)
    if (!ExisteCarpeta(base + QLatin1String(c.carpeta)))
      CreaCarpeta(base + QLatin1String(c.carpeta));
  if (!mismo) {
    // The copy replaces the article's earlier picture only when it is whole: a failed one
    // leaves it as it was.
    if (!CopiaArchivo(barras(origen), resuelto)) {
      dialogs::MsgBox(QStringLiteral("No se pudo cargar la imagen ") + origen +
                          QStringLiteral("\n") + QStringLiteral("en ") + destino,
                      dialogs::vbOKOnly);
      return false;
    }
  }
  // Read from the filed copy, so the thumbnails show what was stored. From here on a failure
  // returns false with no message, and the picture stays filed.
  const QImage imagen = imaging::LoadPicture(resuelto);
  // Picture 0's thumbnails are named by the code, as every window loads them; another
  // picture's carry its number too, so they never overwrite those of picture 0.
  const QString miniatura =
      codigo + (numero != 0 ? QStringLiteral("_") + QString::number(numero) : QString());
  bool ok = true;
  // One size that fails does not stop the others; ok only remembers that something went wrong.
  for (const CajaMiniatura& c : kCajasMiniatura) {
    if (imagen.isNull() || imagen.width() < 1 || imagen.height() < 1) {
      ok = false;
      continue;
    }
    // A thumbnail that cannot be written is a failure too: the window would show another
    // article's older one, or none.
    if (!imaging::SaveThumbnail(imagen, QSize(c.ancho, c.alto),
                                base + QLatin1String(c.carpeta) + QLatin1Char('/') + miniatura +
                                    QStringLiteral(".bmp")))
      ok = false;
  }
  return ok;
}

void BorraImagenesArticulo(const QString& carpeta, const QString& codigo, int numero) {
  vb::IgnoreErrors([&] {
    // File names are joined to dir directly, so this relies on the final "/" that
    // CompletaRutaAplicacion adds to a path without a dot.
    const QString dir = CompletaRutaAplicacion(carpeta);
    const QString base = dir + codigo.trimmed() +
                         (numero != 0 ? QStringLiteral("_") + QString::number(numero) : QString()) +
                         QLatin1Char('.');
    // The extension the picture was filed with is not known here, so each possible one is tried.
    // For "A1" and number 2 that is "A1_2.jpg", "A1_2.jpeg" and so on, then "A1_2.bmp" in each
    // thumbnail folder; other numbers of the article are left alone.
    for (const char* ext : {"jpg", "jpeg", "bmp", "gif", "png"})
      if (ExisteArchivo(base + QLatin1String(ext))) QFile::remove(base + QLatin1String(ext));
    for (const char* t : {"thumbs4/", "thumbs3/", "thumbs2/", "thumbs1/", "thumbs0/"}) {
      const QString m = dir + QLatin1String(t) + codigo.trimmed() +
                        (numero != 0 ? QStringLiteral("_") + QString::number(numero) : QString()) +
                        QStringLiteral(".bmp");
      if (ExisteArchivo(m)) QFile::remove(m);
    }
  });
}

QString NormalizaNombreImagen(const QString& nombre) {
  QString raiz = nombre, final;
  const QString cinco = nombre.right(5).trimmed();
  const QString cuatro = nombre.right(4).trimmed();
  // The five-character ending is tested first; otherwise ".jpeg" would match as "jpeg" and its dot
  // would stay in the stem and become "_".
  if (cinco == QLatin1String(".jpeg")) {
    raiz = nombre.left(nombre.size() - 5);
    final = nombre.right(5);
  } else if (cuatro == QLatin1String(".bmp") || cuatro == QLatin1String(".jpg") ||
             cuatro == QLatin1String(".png") || cuatro == QLatin1String("jpeg") ||
             cuatro == QLatin1String(".gif")) {
    raiz = nombre.left(nombre.size() - 4);
    final = nombre.right(4);
  }
  // Only the stem is changed: "foto.v2.jpg" gives "foto_v2.jpg". An ending not listed counts as
  // stem, so "plano.v1.tif" gives "plano_v1_tif".
  return raiz.replace(QLatin1Char('.'), QLatin1Char('_')) + final;
}
