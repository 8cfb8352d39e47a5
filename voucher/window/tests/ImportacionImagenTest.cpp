#include "voucher/window/tests/FrmZxAlmacenPrueba.h"

#include "platform/dialogs/MsgBox.h"
#include "platform/forms/StaticControls.h"
#include "platform/forms/TextBox.h"
#include "platform/grid/FlexGrid.h"
#include "platform/printing/DialogoArchivo.h"
#include "session/ModSesion.h"
#include "stock/ColumnasGrilla.h"
#include "ui/common/EntornoComun.h"
#include "ui/common/Formatos.h"
#include "voucher/grid/BarraInfoStock.h"
#include "voucher/grid/Columnas.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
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

// The bar under the grid, its copies on the window and the cell editor end on the last line
// as its entry leaves them, although they wait for the end of the import.
TEST_F(VentanaImportacion, AnImportEndsWithThePanelsOnItsLastLine) {
  gEntornoComun().ejecutaArchivo = [](const QString&, bool) { return true; };
  vwin::FrmZxAlmacen& v = Abre(QString());
  Nuevo(v, QStringLiteral("IR"), QStringLiteral("1"));
  QString archivo = dir_.filePath(QStringLiteral("lineas.txt"));
  QFile f(archivo);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("101\tTornillo\t1\r\n108\tTuerca\t2\r\n");
  f.close();
  cajas_->expectMsgBox(dialogs::vbOK, QStringLiteral("Proceso Completado!"));
  v.ImportarDatos(archivo);
  cajas_->verify();
  const grid::FlexGrid& g = v.Grilla();
  ASSERT_EQ(g.Row(), 2);
  EXPECT_EQ(g.Col(), stock::col::Cantidad);
  const vgrid::InfoStock esperada = vgrid::MuestraInfoStock(g, gUsaStockUdKg);
  EXPECT_FALSE(esperada.stock.trimmed().isEmpty());
  // the window's copies keep the stock as the article's step wrote it, in the amount format
  const QString copia = QStringLiteral(" Stock:  ") +
                        FmtMoneda(g.TextMatrix(2, vgrid::col::StockDisponible), -1, false, 0) +
                        QLatin1Char(' ') + g.TextMatrix(2, vgrid::col::Unidad).trimmed();
  const QString textos[4][2] = {{esperada.presentacion, esperada.presentacion},
                                {esperada.marca, esperada.marca},
                                {esperada.stock, copia},
                                {esperada.mensaje, esperada.mensaje}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(v.barraStock->lblStockInfo(i)->text(), textos[i][0]) << i;
    EXPECT_EQ(v.lblStockInfo(i)->text(), textos[i][1]) << i;
  }
  EXPECT_EQ(v.txtEdit2->DataField().toLower(), QStringLiteral("cantidad"));
  EXPECT_TRUE(v.txtEdit2->Text().isEmpty());
  vwin::ArchivaAutosave(QString());
  gEntornoComun().ejecutaArchivo = nullptr;
}

// The file is asked in the window's own words; a window another program's form opened hears
// of no completion.
TEST_F(VentanaImportacion, TheFileIsAskedForAndAnInternalCallHearsNoCompletion) {
  gEntornoComun().ejecutaArchivo = [](const QString&, bool) { return true; };
  const QString archivo = dir_.filePath(QStringLiteral("lineas.txt"));
  QFile f(archivo);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("101\tTornillo\t1\r\n");
  f.close();
  QString titulo;
  QStringList filtros;
  printing::DialogoArchivo::SetEjecutor([&](QFileDialog& q) {
    titulo = q.windowTitle();
    filtros = q.nameFilters();
    q.selectFile(archivo);
    return true;
  });
  vwin::FrmZxAlmacen& v = Abre(QString());
  v.Estado().pLlamadaInterna = true;
  Nuevo(v, QStringLiteral("IR"), QStringLiteral("1"));
  cajas_->expectMsgBox(dialogs::vbYes, QStringLiteral("Este proceso toma el contenido"));
  QString nombre;
  v.ImportarDatos(nombre);
  cajas_->verify();
  printing::DialogoArchivo::SetEjecutor({});
  EXPECT_EQ(titulo, QStringLiteral("Buscar Archivos"));
  EXPECT_EQ(filtros, QStringList{QStringLiteral("Archivos de Texto (*.Txt)")});
  EXPECT_EQ(v.Grilla().TextMatrix(1, stock::col::Articulo).trimmed(), QStringLiteral("101"));
  vwin::ArchivaAutosave(QString());
  gEntornoComun().ejecutaArchivo = nullptr;
}

}  // namespace
