#include "voucher/window/tests/AutoSavePrueba.h"

#include "platform/dialogs/MsgBox.h"
#include "voucher/window/AutoSaveFormato.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QLockFile>

#include <sys/stat.h>

namespace {

using autosave_prueba::AutoSavePrueba;
using autosave_prueba::LlenaEntrada;
using autosave_prueba::MismaEntrada;
using vwin::testing::VentanaPrueba;

int Modo(const QString& ruta) {
  struct stat st {};
  return ::stat(QFile::encodeName(ruta).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

TEST_F(AutoSavePrueba, EntryComesBackCellForCell) {
  VentanaPrueba v;
  LlenaEntrada(v);
  vwin::GrabaAutosave(v, false);
  const QString archivo = vwin::ObtieneArchivoAutosave();
  EXPECT_EQ(QFileInfo(archivo).fileName(),
            QStringLiteral("CargasAutosave_EMPRESA_anaperez_") + NombreEjecutable() + ".txt");
  EXPECT_TRUE(archivo.startsWith(dir_.path() + QLatin1Char('/')));

  const QByteArray bytes = contenido(archivo);
  EXPECT_TRUE(bytes.startsWith("CAB|a\\|b0|C:\\\\dir\\\\0|\\\\0|uno\\r\\ndos\\nfin\\r0|"));
  EXPECT_TRUE(bytes.contains("\r\nGRID|3|120|2\r\nROW|"));
  EXPECT_TRUE(
      bytes.contains("\xD1"
                     "and\xFA \x80\xF1"));  // Windows-1252
  EXPECT_EQ(bytes.count("\r\n"), 5);        // CAB, GRID, three rows
  EXPECT_EQ(bytes.count('\n'), 5);
  EXPECT_TRUE(bytes.endsWith("\r\n"));

  ASSERT_TRUE(vwin::ExisteCargaPendiente());
  VentanaPrueba w;  // a window with more rows and other texts than the entry
  LlenaEntrada(w, 7);
  w.grilla->SetRows(12);
  ASSERT_TRUE(vwin::RecuperaAutosave(w));
  EXPECT_TRUE(MismaEntrada(v, w));
}

// The file of a grid with every kind of text is the one the earlier writer made, byte for
// byte (its size and SHA-256), whether the window or a list of rows is written.
TEST_F(AutoSavePrueba, TheFileIsByteForByteTheEarlierOne) {
  const struct {
    int variante;
    qsizetype largo;
    const char* sha256;
  } casos[] = {{0, 3122, "427b77734d87e86938de1f05ef0281ce1b7013d55d27a092f181121e18962f95"},
               {1, 4107, "091636e9d9ee7db71283800f123c3a6756eacb2a45c4990b5611d363ffebfe34"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.variante);
    VentanaPrueba v;
    LlenaEntrada(v, c.variante);
    v.grilla->SetTextMatrix(1, v.grilla->Cols() - 1, QStringLiteral("último|"));
    vwin::GrabaAutosave(v, true);
    const QByteArray bytes = contenido(vwin::ObtieneArchivoAutosave());
    EXPECT_EQ(bytes.size(), c.largo);
    EXPECT_EQ(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString(),
              c.sha256);
    vwin::autosave::Carga leida;
    QString error;
    ASSERT_TRUE(vwin::autosave::LeeCarga(bytes, leida, error)) << error.toStdString();
    EXPECT_EQ(vwin::autosave::EscribeCarga(leida), bytes);
  }
}

TEST_F(AutoSavePrueba, EscapesAreReversible) {
  const struct {
    const char* texto;
    const char* escapado;
  } casos[] = {
      {"a|b", "a\\|b"},
      {"C:\\dir\\", "C:\\\\dir\\\\"},
      {"\\|", "\\\\\\|"},
      {"x\r\ny", "x\\r\\ny"},
      {"ñ € sin cambio", "ñ € sin cambio"},
      {"", ""},
      {"Жук😀", "\\u0416\\u0443\\u043a\\ud83d\\ude00"},
  };
  for (const auto& c : casos) {
    const QString texto = QString::fromUtf8(c.texto);
    EXPECT_EQ(vwin::EscapaSeparador(texto), QString::fromUtf8(c.escapado)) << c.texto;
    EXPECT_EQ(vwin::RestauraSeparador(vwin::EscapaSeparador(texto)), texto) << c.texto;
  }
  // A backslash before anything else was not written by the escape: it stays.
  for (const char* ajeno : {"\\x\\", "\\u12", "\\u12g4", "\\u"})
    EXPECT_EQ(vwin::RestauraSeparador(QString::fromLatin1(ajeno)), QString::fromLatin1(ajeno));
  EXPECT_EQ(vwin::autosave::CortaLinea(QStringLiteral("ROW|a\\\\|b\\|c|")),
            (QStringList{"ROW", "a\\", "b|c", ""}));
}

TEST_F(AutoSavePrueba, FilesOfTheFirstFormAreStillRead) {
  // Only "|" was escaped: a text ending in "\" joins the next field.
  const QString ruta = dir_.filePath("vieja.asv");
  escribe(ruta,
          "CAB|0001|a\\|b|C:\\dir\\|siguiente|\xC1rea\r\n"
          "GRID|2|3\r\n"
          "ROW|x|y\\|z|w\r\n"
          "ROW|solo\r\n");
  VentanaPrueba v;
  LlenaEntrada(v);
  ASSERT_TRUE(vwin::RecuperaAutosave(v, ruta));
  EXPECT_EQ(v.Campos().mid(0, 5),
            (QStringList{"0001", "a|b", "C:\\dir|siguiente", QStringLiteral("Área"), QString()}));
  EXPECT_EQ(v.grilla->Rows(), 3);
  ASSERT_EQ(v.grilla->Cols(), 3);
  EXPECT_EQ(v.grilla->TextMatrix(1, 1), QStringLiteral("y|z"));
  EXPECT_EQ(v.grilla->TextMatrix(1, 2), QStringLiteral("w"));
  EXPECT_EQ(v.grilla->TextMatrix(2, 0), QStringLiteral("solo"));
  EXPECT_EQ(v.grilla->TextMatrix(2, 2), QString());  // a short row empties the rest
}

// The type, the mode and the save's mark ride on the GRID line; files without them (and
// those of the first form) read them as empty.
TEST_F(AutoSavePrueba, TheTypeModeAndSaveMarkComeBackAndOlderFilesLackThem) {
  vwin::autosave::Carga c;
  c.cabecera = {QStringLiteral("0001")};
  c.columnas = 2;
  c.filas = {{QStringLiteral("101"), QStringLiteral("5")}};
  c.tipo = QStringLiteral("VS");
  c.modo = QStringLiteral("M");
  c.grabandoTipo = QStringLiteral("VS");
  c.grabandoClave = QStringLiteral("000100000007X");
  c.idPrevio = 41;
  const QByteArray bytes = vwin::autosave::EscribeCarga(c);
  EXPECT_TRUE(bytes.contains("\r\nGRID|1|2|2|VS|M|VS|000100000007X|41\r\n")) << bytes.constData();
  struct Caso {
    QByteArray archivo;
    const char *tipo, *modo, *clave;
    qint64 id;
  };
  const Caso casos[] = {
      {bytes, "VS", "M", "000100000007X", 41},
      {"CAB|0001\r\nGRID|1|2|2|IR|A\r\nROW|101|5\r\n", "IR", "A", "", -1},
      {"CAB|0001\r\nGRID|1|2|2\r\nROW|101|5\r\n", "", "", "", -1},
      {"CAB|0001\r\nGRID|1|2\r\nROW|101|5\r\n", "", "", "", -1},
      {"CAB|0001\r\nGRID|1|2|2|IR|A||x|-3\r\nROW|101|5\r\n", "IR", "A", "", -1},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.archivo.constData());
    vwin::autosave::Carga l;
    QString error;
    ASSERT_TRUE(vwin::autosave::LeeCarga(k.archivo, l, error)) << error.toStdString();
    EXPECT_EQ(l.tipo, QLatin1String(k.tipo));
    EXPECT_EQ(l.modo, QLatin1String(k.modo));
    EXPECT_EQ(l.grabandoClave, QLatin1String(k.clave));
    EXPECT_EQ(l.idPrevio, k.id);
    EXPECT_EQ(l.filas.value(0).value(0), QStringLiteral("101"));
  }
}

// A changed entry is written at once: the last value typed is never held back. Only the
// same entry again, within 5 seconds and with the same rows, is not written twice.
TEST_F(AutoSavePrueba, OnlyTheSameEntryIsSkippedWithinFiveSeconds) {
  VentanaPrueba v;
  v.grilla->SetRows(1);  // the header row only: nothing to keep
  vwin::GrabaAutosave(v, false);
  const QString archivo = vwin::ObtieneArchivoAutosave();
  EXPECT_FALSE(QFileInfo::exists(archivo));

  auto graba = [&](int segundos, long filas, const char* marca) {
    v.grilla->SetRows(filas);
    v.grilla->SetTextMatrix(1, 0, QString::fromLatin1(marca));
    ahora_ = QDateTime(QDate(2024, 5, 1), QTime(14, 30, 10)).addSecs(segundos);
    vwin::GrabaAutosave(v, false);
    return contenido(archivo).contains(QByteArray("ROW|") + marca);
  };
  EXPECT_TRUE(graba(0, 2, "primera"));
  EXPECT_TRUE(graba(2, 2, "a los 2 s"));         // changed, same rows: at once all the same
  EXPECT_TRUE(graba(2, 3, "linea nueva"));       // rows changed: at once
  EXPECT_TRUE(graba(-60, 3, "reloj atrasado"));  // a clock set back does not stop writing
  // The same entry again is not written within 5 s, but it is after them (a write renames a
  // new file over the old one), and at once when the file is gone.
  const auto inodo = [&] {
    struct stat st {};
    return ::stat(QFile::encodeName(archivo).constData(), &st) == 0 ? st.st_ino : ino_t(0);
  };
  const ino_t antes = inodo();
  EXPECT_TRUE(graba(-57, 3, "reloj atrasado"));
  EXPECT_EQ(inodo(), antes);
  EXPECT_TRUE(graba(-55, 3, "reloj atrasado"));
  EXPECT_NE(inodo(), antes);
  QFile::remove(archivo);
  EXPECT_TRUE(graba(-54, 3, "reloj atrasado"));
  v.grilla->SetTextMatrix(1, 0, QStringLiteral("forzada"));
  vwin::GrabaAutosave(v, true);
  EXPECT_TRUE(contenido(archivo).contains("ROW|forzada"));
  gDB().gDBName = QStringLiteral("OTRA");  // another file is never held back
  v.grilla->SetTextMatrix(1, 0, QStringLiteral("otra base"));
  vwin::GrabaAutosave(v, false);
  EXPECT_TRUE(contenido(vwin::ObtieneArchivoAutosave()).contains("ROW|otra base"));
}

TEST_F(AutoSavePrueba, ArchiveGetsTheDatedNameAndACounter) {
  const QString motivo = QStringLiteral("IR_0001-00001234A_");
  const QString nombre =
      QStringLiteral("2024_05_01__14-30__IR_0001-00001234A_EMPRESA_") + NombreEjecutable();
  VentanaPrueba v;
  LlenaEntrada(v);
  for (const QString sufijo : {"", "_1", "_2"}) {
    vwin::GrabaAutosave(v, true);
    vwin::ArchivaAutosave(motivo);
    const QString archivado = carpeta() + nombre + sufijo + ".asv";
    ASSERT_TRUE(QFileInfo::exists(archivado)) << archivado.toStdString();
    EXPECT_EQ(Modo(archivado), 0600);
    EXPECT_FALSE(QFileInfo::exists(vwin::ObtieneArchivoAutosave()));
    EXPECT_FALSE(vwin::ExisteCargaPendiente());
  }
  vwin::ArchivaAutosave(motivo);  // nothing pending: nothing happens
  EXPECT_FALSE(QFileInfo::exists(carpeta() + nombre + "_3.asv"));

  // Blanks of the database become "_"; a typed "/" or a database file's folder never makes
  // the name reach another folder.
  gDB().gDBName = QStringLiteral(" /datos/Empresa Norte.db ");
  vwin::GrabaAutosave(v, true);
  vwin::ArchivaAutosave(QStringLiteral("IR_../../x-1/2A_"));
  EXPECT_TRUE(QFileInfo::exists(carpeta() + "2024_05_01__14-30__IR_.._.._x-1_2A_Empresa_Norte_" +
                                NombreEjecutable() + ".asv"));
}

TEST_F(AutoSavePrueba, ArchiveThatFailsKeepsTheEntry) {
  VentanaPrueba v;
  LlenaEntrada(v);
  vwin::GrabaAutosave(v, true);
  // A reason too long for a file name: the dated name without it.
  vwin::ArchivaAutosave(QString(300, QLatin1Char('R')));
  EXPECT_TRUE(
      QFileInfo::exists(carpeta() + "2024_05_01__14-30__EMPRESA_" + NombreEjecutable() + ".asv"));

  // A database whose archive names the folder cannot take at all, while the entry's can.
  gUsuarioLogeado.clear();
  gDB().gDBName = QString(233 - NombreEjecutable().size(), QLatin1Char('D'));
  const QString archivo = vwin::ObtieneArchivoAutosave();
  escribe(archivo, "CAB|x\r\nGRID|1|1|2\r\nROW|guardada\r\n");
  vwin::ArchivaAutosave(QStringLiteral("IR_0001-00000001A_"));
  EXPECT_EQ(contenido(archivo), QByteArray("CAB|x\r\nGRID|1|1|2\r\nROW|guardada\r\n"));
  EXPECT_TRUE(vwin::ExisteCargaPendiente());
}

TEST_F(AutoSavePrueba, DamagedFilesAreRefusedAndTheWindowStaysAsItWas) {
  const struct {
    const char* caso;
    QByteArray bytes;
    const char* detalle;
  } casos[] = {
      {"empty", "", "vacío"},
      {"not CAB", "XYZ|a\r\nGRID|0|120|2\r\n", "(CAB)"},
      {"cab in lower case", "cab|a\r\nGRID|0|120|2\r\n", "(CAB)"},
      {"no GRID line", "CAB|a\r\nROW|x\r\n", "(GRID)"},
      {"counts not numbers", "CAB|a\r\nGRID|tres|120|2\r\n", "cantidades"},
      {"too many rows", "CAB|a\r\nGRID|2000000000|120|2\r\n", "2000000000 filas"},
      {"too many columns", "CAB|a\r\nGRID|1|5000|2\r\nROW|x\r\n", "5000 columnas"},
      {"no columns", "CAB|a\r\nGRID|0|0|2\r\n", "0 columnas"},
      {"rows missing", "CAB|a\r\nGRID|3|2|2\r\nROW|a|b\r\n", "faltan filas"},
      {"a line that is no row", "CAB|a\r\nGRID|2|2|2\r\nROW|a|b\r\nXXX|c\r\n", "(ROW)"},
      {"more cells than columns", "CAB|a\r\nGRID|1|2|2\r\nROW|a|b|c\r\n", "más celdas"},
      {"lines after the rows", "CAB|a\r\nGRID|1|2|2\r\nROW|a|b\r\nROW|c|d\r\n", "sigue"},
      {"over-long line", "CAB|" + QByteArray(2 << 20, 'x') + "\r\nGRID|0|1|2\r\n", "larga"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    const QString ruta = dir_.filePath("danada.asv");
    escribe(ruta, c.bytes);
    VentanaPrueba v, antes;
    LlenaEntrada(v, 3);
    LlenaEntrada(antes, 3);
    cajas_->expectMsgBox(dialogs::vbOK, QString::fromUtf8(c.detalle),
                         QStringLiteral("Recuperar carga"));
    EXPECT_FALSE(vwin::RecuperaAutosave(v, ruta));
    cajas_->verify();
    EXPECT_TRUE(MismaEntrada(v, antes));
  }
  VentanaPrueba v;  // no such file: nothing happens, nothing is said
  EXPECT_FALSE(vwin::RecuperaAutosave(v, dir_.filePath("no-existe.asv")));

  // The pending entry damaged: kept aside, not offered at the next start.
  escribe(vwin::ObtieneArchivoAutosave(), "CAB|a\r\nGRID|1|2|2\r\n");
  ASSERT_TRUE(vwin::ExisteCargaPendiente());
  cajas_->expectMsgBox(dialogs::vbOK, QStringLiteral("no se volverá a ofrecer"));
  EXPECT_FALSE(vwin::RecuperaAutosave(v));
  EXPECT_FALSE(vwin::ExisteCargaPendiente());
  EXPECT_EQ(
      contenido(carpeta() + "2024_05_01__14-30__DANADA_EMPRESA_" + NombreEjecutable() + ".asv"),
      QByteArray("CAB|a\r\nGRID|1|2|2\r\n"));
}

TEST_F(AutoSavePrueba, FolderAndFilesAreTheUsersOwn) {
  const mode_t antes = ::umask(0);  // whatever the umask
  VentanaPrueba v;
  LlenaEntrada(v);
  vwin::GrabaAutosave(v, true);
  const QString archivo = vwin::ObtieneArchivoAutosave();
  EXPECT_EQ(Modo(QFileInfo(archivo).path()), 0700);
  EXPECT_EQ(Modo(archivo), 0600);
  ::chmod(QFile::encodeName(archivo).constData(), 0644);
  vwin::GrabaAutosave(v, true);
  EXPECT_EQ(Modo(archivo), 0600);
  ::umask(antes);

  // An empty entry found at the start is deleted and not offered.
  escribe(archivo, "");
  EXPECT_FALSE(vwin::ExisteCargaPendiente());
  EXPECT_FALSE(QFileInfo::exists(archivo));
}

TEST_F(AutoSavePrueba, RunningInstancesKeepTheirOwnEntries) {
  VentanaPrueba otra, huerfana;
  LlenaEntrada(otra, 1);
  LlenaEntrada(huerfana, 2);
  const QString primera = vwin::ObtieneArchivoAutosave();
  vwin::GrabaAutosave(otra, true);
  vwin::LiberaAutosave();
  // Another instance runs with the first name; an instance that is gone left the second one.
  QLockFile cerrojo(primera + ".lock");
  ASSERT_TRUE(cerrojo.tryLock(0));
  const QString segunda = vwin::ObtieneArchivoAutosave();
  EXPECT_TRUE(segunda.endsWith(QStringLiteral("_1.txt"))) << segunda.toStdString();
  vwin::GrabaAutosave(huerfana, true);
  vwin::LiberaAutosave();
  const QByteArray deLaOtra = contenido(primera);

  // A new start takes the entry whose owner is gone, never the running instance's.
  ASSERT_TRUE(vwin::ExisteCargaPendiente());
  EXPECT_EQ(vwin::ObtieneArchivoAutosave(), segunda);
  VentanaPrueba v;
  ASSERT_TRUE(vwin::RecuperaAutosave(v));
  EXPECT_TRUE(MismaEntrada(v, huerfana));
  vwin::GrabaAutosave(v, true);
  EXPECT_EQ(contenido(primera), deLaOtra);

  // With both names pending and held, a third instance starts empty under its own name.
  QLockFile cerrojo2(segunda + ".lock");
  vwin::LiberaAutosave();
  ASSERT_TRUE(cerrojo2.tryLock(0));
  EXPECT_TRUE(vwin::ObtieneArchivoAutosave().endsWith(QStringLiteral("_2.txt")));
  EXPECT_FALSE(vwin::ExisteCargaPendiente());
}

TEST_F(AutoSavePrueba, TheEntryTakenAheadIsTheOneTheWindowGetsAndItStaysHeld) {
  const QString primera = vwin::ObtieneArchivoAutosave();
  vwin::LiberaAutosave();
  // Another instance runs with the first name.
  QLockFile otra(primera + ".lock");
  ASSERT_TRUE(otra.tryLock(0));
  vwin::AdelantaArchivoAutosave();
  const QString tomada = vwin::ObtieneArchivoAutosave();
  EXPECT_TRUE(tomada.endsWith(QStringLiteral("_1.txt"))) << tomada.toStdString();
  QLockFile intento(tomada + ".lock");
  EXPECT_FALSE(intento.tryLock(0));
  // Released, the name is free again; taken ahead twice, one lock.
  vwin::AdelantaArchivoAutosave();
  vwin::LiberaAutosave();
  EXPECT_TRUE(intento.tryLock(0));
}

}  // namespace
