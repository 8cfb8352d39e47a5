/*
 * Checks the file dialog wrapper without a user: SetEjecutor replaces the step that would run the
 * dialog with a function that gets the prepared QFileDialog. Returning true from it stands for
 * accepting and false for cancelling. The tests look at what the wrapper set on the dialog and at
 * what it leaves in its own fields afterwards.
 */
#include "platform/printing/DialogoArchivo.h"

#include "platform/vb/RuntimeError.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using printing::DialogoArchivo;

namespace {

class Dialogo : public ::testing::Test {
 protected:
  // The replacement is shared by all dialogs, so it is cleared lest it act in a later test.
  void TearDown() override { DialogoArchivo::SetEjecutor({}); }
};

TEST_F(Dialogo, FiltersOfTheOriginalFormBecomeNameFilters) {
  DialogoArchivo d;
  // The semicolon that ends the pattern list must not yield an empty pattern.
  d.FiltroArchivos = "Archivos de Texto|*.Txt;";
  EXPECT_EQ(d.Filtros(), QStringList{"Archivos de Texto (*.Txt)"});
  d.FiltroArchivos = "Archivos de Imagenes|*.Bmp;*.Wmf;*.Jpg;*.Gif;*.ico";
  EXPECT_EQ(d.Filtros(), QStringList{"Archivos de Imagenes (*.Bmp *.Wmf *.Jpg *.Gif *.ico)"});
  // A description that already ends in its own pattern, such as "Todas las cargas (*.asv)", does
  // not get it twice; "(x)" is not the pattern, so "(x*.asv)" is added.
  d.FiltroArchivos =
      "Cargas de este sistema (x)|x*.asv|Todas las cargas (*.asv)|*.asv|Todos los "
      "archivos (*.*)|*.*";
  EXPECT_EQ(d.Filtros(), QStringList({"Cargas de este sistema (x) (x*.asv)",
                                      "Todas las cargas (*.asv)", "Todos los archivos (*.*)"}));
}

TEST_F(Dialogo, TheChosenFileComesBackWithItsFolderTitleAndFilter) {
  QTemporaryDir dir;
  QFile f(dir.filePath("lineas.txt"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  DialogoArchivo::SetEjecutor([&](QFileDialog& q) {
    EXPECT_EQ(q.windowTitle(), "Buscar Archivos");
    EXPECT_EQ(q.directory().absolutePath(), dir.path());
    // IndiceFiltro counts from 1, so 2 selects the second pair of description and pattern.
    EXPECT_EQ(q.selectedNameFilter(), "Todos (*.*)");
    q.selectFile(dir.filePath("lineas.txt"));
    return true;
  });
  DialogoArchivo d;
  d.TituloDialogo = "Buscar Archivos";
  d.FiltroArchivos = "Archivos de Texto|*.Txt;|Todos|*.*";
  d.IndiceFiltro = 2;
  d.IndicadorOpcion = true;
  d.CarpetaInicial = dir.path();
  d.MuestraAbrir();
  EXPECT_FALSE(d.DialogoCancelado);
  EXPECT_EQ(d.NombreArchivo, dir.filePath("lineas.txt"));
}

// Without a folder, also with a bare name proposed, the dialog starts in the user's documents
// folder, not in the one the program was started from.
TEST_F(Dialogo, WithoutAFolderItStartsInTheDocumentsFolder) {
  for (const char* propuesto : {"", "propuesto.txt"}) {
    SCOPED_TRACE(propuesto);
    QString carpeta;
    DialogoArchivo::SetEjecutor([&](QFileDialog& q) {
      // Notes the starting folder and then cancels, as nothing has to be chosen here.
      carpeta = q.directory().absolutePath();
      return false;
    });
    DialogoArchivo d;
    d.NombreArchivo = QLatin1String(propuesto);
    d.MuestraAbrir();
    EXPECT_EQ(carpeta, QDir(printing::CarpetaDocumentos()).absolutePath());
    EXPECT_NE(carpeta, QDir::currentPath());
  }
}

TEST_F(Dialogo, ACancelledDialogLeavesNoNameAndRaises32755OnlyWhenAsked) {
  DialogoArchivo::SetEjecutor([](QFileDialog&) { return false; });
  DialogoArchivo d;
  d.NombreArchivo = "propuesto.txt";
  d.MuestraAbrir();
  EXPECT_TRUE(d.DialogoCancelado);
  EXPECT_TRUE(d.NombreArchivo.isEmpty());
  // With this set, cancelling raises an error instead of just setting DialogoCancelado.
  d.IndicadorOpcion = true;
  try {
    d.MuestraAbrir();
    ADD_FAILURE() << "no error";
  } catch (const vb::RuntimeError& e) {
    EXPECT_EQ(e.Number, 32755);
  }
  EXPECT_TRUE(d.NombreArchivo.isEmpty());
}

}  // namespace
