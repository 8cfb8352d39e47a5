/*
 * Exercises the small helpers for yes/no texts, paths, file copies, temporary files and opening
 * addresses, against real files in temporary folders. GenTmp is driven by a mode number and keeps
 * its file open between calls: 1 starts a file, 2 adds a line, 3 opens it with its program, 4
 * deletes it and 5 closes it. Message boxes are answered by ScriptedDialogs, and program launches
 * are caught by replacing the ejecutaArchivo hook in the global gEntornoComun, which each such
 * test puts back.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTime>

#include "platform/dialogs/MsgBox.h"
#include "platform/dialogs/ScriptedDialogs.h"
#include "ui/common/EntornoComun.h"
#include "ui/common/UtilArchivos.h"

namespace {

struct CasoBooleano {
  const char* texto;
  bool todoVerdadero;
  bool esperado;
};

// The flag decides what happens to unknown words: without it "?" is false, with it "?" is true.
// Blanks are not trimmed, so " SI" is no true word and "no " is no false word. An empty text is
// false either way.
TEST(ValorBooleano, TrueWordsFalseWordsAndTheFlag) {
  const CasoBooleano casos[] = {
      {"SI", false, true},    {"si", false, true},        {"S", false, true},
      {"TRUE", false, true},  {"Verdadero", false, true}, {"-1", false, true},
      {"1", false, true},     {" SI", false, false},      {"NO", false, false},
      {"2", false, false},    {"?", false, false},        {"", false, false},
      {"?", true, true},      {"n", true, false},         {"FALSO", true, false},
      {"False", true, false}, {"0", true, false},         {"", true, false},
      {"no ", true, true},
  };
  for (const auto& c : casos)
    EXPECT_EQ(ValorBooleano(QString::fromUtf8(c.texto), c.todoVerdadero), c.esperado)
        << "'" << c.texto << "' " << c.todoVerdadero;
  // The argument is taken by reference: an empty text is rewritten to "0" in the caller's
  // variable.
  QString vacio;
  EXPECT_FALSE(ValorBooleano(vacio));
  EXPECT_EQ(vacio, QStringLiteral("0"));
}

// A name with an extension stays a file and gets no separator, but a leading dot alone, as in
// ".oculto", still means a folder. The added separator is "/", even after a path with backslashes.
// A text of two characters gives an empty path.
TEST(RutaCompleta, FoldersEndWithSeparatorAndRelativePathsTakeTheProgramFolder) {
  QTemporaryDir programa;
  qputenv("ORVOLAN_DIR", programa.path().toUtf8());
  const QString base = programa.path() + QLatin1Char('/');
  EXPECT_EQ(RutaCompleta(QStringLiteral("ab")), QString());
  EXPECT_EQ(RutaCompleta(QStringLiteral("C:\\Datos")), QStringLiteral("C:\\Datos/"));
  EXPECT_EQ(RutaCompleta(QStringLiteral("/var/datos")), QStringLiteral("/var/datos/"));
  EXPECT_EQ(RutaCompleta(QStringLiteral("/var/datos/")), QStringLiteral("/var/datos/"));
  EXPECT_EQ(RutaCompleta(QStringLiteral("Informes")), base + QStringLiteral("Informes/"));
  EXPECT_EQ(RutaCompleta(QStringLiteral(".oculto")), base + QStringLiteral(".oculto/"));
  EXPECT_EQ(RutaCompleta(QStringLiteral("remito.rpt")), base + QStringLiteral("remito.rpt"));
  EXPECT_EQ(RutaCompleta(QStringLiteral("/srv/remito.rpt")), QStringLiteral("/srv/remito.rpt"));
  EXPECT_EQ(RutaCompleta(QStringLiteral("\\\\servidor\\r.rpt")),
            QStringLiteral("\\\\servidor\\r.rpt"));
  qunsetenv("ORVOLAN_DIR");
}

TEST(ArchivosTest, ExistenceCopyAndCleaning) {
  QTemporaryDir dir;
  const QString origen = dir.filePath(QStringLiteral("origen con blanco.bin"));
  QByteArray datos(40000, '\0');
  // The pattern repeats every 251 bytes, out of step with power-of-two block sizes, and contains
  // zero bytes, so a copy that swaps blocks or stops at a zero shows up.
  for (int i = 0; i < datos.size(); ++i) datos[i] = char(i * 7 % 251);
  {
    QFile f(origen);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(datos);
  }
  EXPECT_TRUE(ExisteArchivo(origen));
  // ExisteArchivo takes the quotes as part of the name; VerificaExisteArchivo accepts a quoted
  // path.
  EXPECT_FALSE(ExisteArchivo(QLatin1Char('"') + origen + QLatin1Char('"')));
  EXPECT_TRUE(VerificaExisteArchivo(QLatin1Char('"') + origen + QLatin1Char('"')));
  EXPECT_FALSE(ExisteArchivo(dir.path()));
  EXPECT_FALSE(ExisteArchivo(dir.filePath(QStringLiteral("falta.txt"))));

  const QString destino = dir.filePath(QStringLiteral("destino.bin"));
  {
    QFile f(destino);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(90000, 'x'));  // an older, longer file is replaced whole
  }
  ASSERT_TRUE(CopiaArchivo(origen, destino));
  QFile copia(destino);
  ASSERT_TRUE(copia.open(QIODevice::ReadOnly));
  EXPECT_EQ(copia.readAll(), datos);
  EXPECT_FALSE(CopiaArchivo(dir.filePath(QStringLiteral("falta.bin")), destino));
  // Onto itself (also through another spelling of the path) the file keeps its bytes.
  EXPECT_TRUE(CopiaArchivo(destino, dir.path() + QStringLiteral("/./destino.bin")));
  copia.close();
  ASSERT_TRUE(copia.open(QIODevice::ReadOnly));
  EXPECT_EQ(copia.readAll(), datos);
  // A target that cannot be written is reported and an existing one is not touched.
  EXPECT_FALSE(CopiaArchivo(origen, dir.filePath(QStringLiteral("no/existe/copia.bin"))));

  // The 0xFF character, the line feed and the zero character are removed wherever they stand,
  // while blanks go at the ends, including those behind the zero.
  EXPECT_EQ(LimpiaTexto(QString(QStringLiteral("  lote")) + QChar(0xFF) + QStringLiteral("1\n") +
                        QChar(0) + QStringLiteral("  ")),
            QStringLiteral("lote1"));
  EXPECT_EQ(LimpiaTexto(QVariant()), QString());

  const QStringList arreglo = {"uno", "DOS", "tres", "dos"};
  // The search ignores case and starts at the given index, counted from 0; a start equal to the
  // list's size finds nothing.
  EXPECT_EQ(BuscaEnArreglo(arreglo, QStringLiteral("dos"), 0), 1);
  EXPECT_EQ(BuscaEnArreglo(arreglo, QStringLiteral("dos"), 2), 3);
  EXPECT_EQ(BuscaEnArreglo(arreglo, QStringLiteral("dos"), 4), -1);
  EXPECT_EQ(BuscaEnArreglo(arreglo, QStringLiteral("cuatro"), 0), -1);
}

class GenTmpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    anterior_ = qgetenv("TEMP");
    qputenv("TEMP", dir_.path().toUtf8());
  }
  void TearDown() override {
    // Closes a file that a test left open, so that the next test does not write into it. This
    // comes before the temporary folder is removed.
    QString ext, archivo;
    GenTmp(5, QString(), ext, archivo);
    qputenv("TEMP", anterior_);
  }
  QTemporaryDir dir_;
  QByteArray anterior_;
};

TEST_F(GenTmpTest, NamesByTheClockNeverReuseATakenName) {
  QString ext = QStringLiteral("txt"), primero, segundo;
  // The name is the time as HHmmss. The clock may tick between this reading and the call, so the
  // next second is accepted as well.
  const QTime antes = QTime::currentTime();
  GenTmp(1, QStringLiteral("hola"), ext, primero);
  EXPECT_EQ(ext, QStringLiteral(".txt"));
  ASSERT_TRUE(primero.startsWith(dir_.path()));
  const QString nombre = QFileInfo(primero).fileName();
  EXPECT_TRUE(nombre == antes.toString(QStringLiteral("HHmmss")) + QStringLiteral(".txt") ||
              nombre ==
                  antes.addSecs(1).toString(QStringLiteral("HHmmss")) + QStringLiteral(".txt"))
      << nombre.toStdString();
  GenTmp(2, QStringLiteral("segunda"), ext, primero);
  GenTmp(5, QString(), ext, primero);

  // Names of this second and the next are taken by a stranger's files.
  QStringList ajenos;
  const QTime ahora = QTime::currentTime();
  for (int s = 0; s <= 1; ++s) {
    const QString ajeno =
        dir_.filePath(ahora.addSecs(s).toString(QStringLiteral("HHmmss")) + QStringLiteral(".txt"));
    // The first file may bear one of these names; skipping it keeps its content for the check
    // below.
    if (QFile::exists(ajeno)) continue;
    QFile a(ajeno);
    ASSERT_TRUE(a.open(QIODevice::WriteOnly));
    a.write("ajeno");
    ajenos << ajeno;
  }
  GenTmp(1, QString(), ext, segundo);
  EXPECT_NE(segundo, primero);
  for (const QString& ajeno : ajenos) {
    EXPECT_NE(segundo, ajeno);
    QFile a(ajeno);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), QByteArray("ajeno"));
  }
  EXPECT_TRUE(QFile::exists(primero));
  QFile f(primero);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // Lines in this .txt file end in CR CR LF, while the .xls file of the next test gets plain CR
  // LF.
  EXPECT_EQ(f.readAll(), QByteArray("hola\r\r\nsegunda\r\r\n"));
  GenTmp(4, QString(), ext, segundo);
  EXPECT_FALSE(QFile::exists(segundo));
  EXPECT_TRUE(QFile::exists(primero));
}

TEST_F(GenTmpTest, GivenFileAndSpreadsheetLineEnds) {
  QString ext = QStringLiteral(".xls");
  QString archivo = dir_.filePath(QStringLiteral("lista.xls"));
  // A path that is already filled in is used as given; an empty one is replaced by a name from the
  // clock.
  GenTmp(1, QStringLiteral("   "), ext, archivo);  // a blank first line is not written
  GenTmp(2, QStringLiteral("a\tb"), ext, archivo);
  GenTmp(5, QString(), ext, archivo);
  QFile f(archivo);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("a\tb\r\n"));

  // Writing with no file open leaves the caller's path alone.
  QString otro = QStringLiteral("sin tocar");
  GenTmp(2, QStringLiteral("x"), ext, otro);
  EXPECT_EQ(otro, QStringLiteral("sin tocar"));
}

TEST_F(GenTmpTest, ModeThreeOpensTheFileWithItsProgramMinimised) {
  QString abierto;
  bool minimizado = false;
  // The replacement captures local variables by reference, so the saved hook must be back before
  // the test returns.
  const auto guardado = gEntornoComun().ejecutaArchivo;
  gEntornoComun().ejecutaArchivo = [&](const QString& archivo, bool min) {
    abierto = archivo;
    minimizado = min;
    return true;
  };
  QString ext = QStringLiteral("htm"), archivo;
  GenTmp(1, QStringLiteral("<p>x</p>"), ext, archivo);
  GenTmp(3, QString(), ext, archivo);
  gEntornoComun().ejecutaArchivo = guardado;
  EXPECT_EQ(abierto, archivo);
  EXPECT_TRUE(minimizado);
}

TEST_F(GenTmpTest, AFileThatCannotBeMadeIsReportedAndRetriedOnRetry) {
  // The folder does not exist, so creating the file fails. Retry causes a second attempt, which
  // fails too, and Abort ends the call; hence two boxes. No file is open afterwards, so the mode 2
  // call leaves its path alone.
  qputenv("TEMP", dir_.filePath(QStringLiteral("no/existe")).toUtf8());
  dialogs::ScriptedDialogs cajas;
  cajas.expectMsgBox(dialogs::vbRetry, QStringLiteral("Ha ocurrido el Siguiente Error (75)"))
      .expectMsgBox(dialogs::vbAbort, QStringLiteral("(75)"));
  QString ext = QStringLiteral("txt"), archivo = QStringLiteral("anterior");
  QString vacio;
  GenTmp(1, QStringLiteral("x"), ext, vacio);
  cajas.verify();
  EXPECT_EQ(vacio, QString());  // left through the error: the caller's path is not updated
  GenTmp(2, QStringLiteral("y"), ext, archivo);
  EXPECT_EQ(archivo, QStringLiteral("anterior"));
}

TEST(AbreURL, EmptyAndFailedAddressesAreTold) {
  dialogs::ScriptedDialogs cajas;
  QStringList abiertas;
  bool puede = true;
  const auto guardado = gEntornoComun().ejecutaArchivo;
  gEntornoComun().ejecutaArchivo = [&](const QString& archivo, bool) {
    abiertas << archivo;
    return puede;
  };
  cajas.expectMsgBox(dialogs::vbOK, QStringLiteral("URL vacia"));
  AbreURL(QStringLiteral("   "));
  AbreURL(QStringLiteral(" https://orvolan.example/web "));
  puede = false;
  cajas.expectMsgBox(dialogs::vbOK,
                     QStringLiteral("No se pudo abrir la URL: https://x.example\nCodigo: "));
  AbreURL(QStringLiteral("https://x.example"));
  cajas.verify();
  gEntornoComun().ejecutaArchivo = guardado;
  // The blank address never reached the hook, the second arrived trimmed, and the failing one was
  // tried before its message.
  EXPECT_EQ(abiertas, QStringList({"https://orvolan.example/web", "https://x.example"}));
}

}  // namespace
