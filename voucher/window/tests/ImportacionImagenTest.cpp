#include "voucher/window/tests/FrmZxAlmacenPrueba.h"

#include "platform/dialogs/MsgBox.h"
#include "platform/forms/StaticControls.h"
#include "stock/ColumnasGrilla.h"
#include "ui/common/EntornoComun.h"

#include <QDir>
#include <QFile>
#include <QImage>

namespace {

using VentanaImportacion = VentanaAlmacenPrueba;

// An import looks no picture up per line, yet ends showing its last line's article as the
// line entry would: its thumbnail, or none when it has none.
TEST_F(VentanaImportacion, AnImportEndsOnThePictureOfItsLastLine) {
  gEntornoComun().ejecutaArchivo = [](const QString&, bool) { return true; };
  const QString carpeta = dir_.filePath(QStringLiteral("Imagenes/ImagenesWeb/thumbs3"));
  ASSERT_TRUE(QDir().mkpath(carpeta));
  QImage miniatura(60, 40, QImage::Format_RGB32);
  miniatura.fill(Qt::red);
  ASSERT_TRUE(miniatura.save(carpeta + QStringLiteral("/101.bmp")));
  const struct {
    const char* lineas;
    bool conImagen;
  } casos[] = {{"108\tTuerca\t2\r\n101\tTornillo\t1\r\n", true},
               {"101\tTornillo\t1\r\n108\tTuerca\t2\r\n", false}};
  for (const auto& caso : casos) {
    vwin::FrmZxAlmacen& v = Abre(QString());
    Nuevo(v, QStringLiteral("IR"), QStringLiteral("1"));
    v.Estado().mRutaImagenes = QStringLiteral("Imagenes\\ImagenesWeb\\");
    QString archivo = dir_.filePath(QStringLiteral("lineas.txt"));
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(caso.lineas);
    f.close();
    cajas_->expectMsgBox(dialogs::vbOK, QStringLiteral("Proceso Completado!"));
    v.ImportarDatos(archivo);
    cajas_->verify();
    EXPECT_FALSE(v.Grilla().TextMatrix(2, stock::col::Articulo).trimmed().isEmpty()) << caso.lineas;
    EXPECT_EQ(!v.imglogo->Picture().isNull(), caso.conImagen) << caso.lineas;
    EXPECT_EQ(v.imglogo->isHidden(), !caso.conImagen) << caso.lineas;
    vwin::ArchivaAutosave(QString());  // the next window offers nothing back
  }
  gEntornoComun().ejecutaArchivo = nullptr;
}

}  // namespace
