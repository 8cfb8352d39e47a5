// The suite utility components: texts, codes, numbers, cipher, INI files and data boxes.

#include "data/tests/BaseDePrueba.h"

#include "data/AjustesInstalacion.h"
#include "data/Dll_Controles.h"
#include "data/Dll_Ini.h"
#include "data/Dll_Utiles.h"
#include "platform/vb/Regional.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLineEdit>

namespace {

using Utiles = BaseDePrueba;

TEST_F(Utiles, TextosYCodigos) {
  Dll_Utiles& u = gUtiles();
  struct Caso {
    const char* codigo;
    int ancho;
    const char* esperado;
  };
  // The code is trimmed first, and only a numeric one is then padded on the left: " 12 " at width
  // 4 becomes two blanks and 12, while " L-7 " at 25 just loses its outer blanks. A number wider
  // than the width is not cut, and an empty code stays empty instead of turning into blanks.
  const Caso codigos[] = {{"1", 4, "   1"},
                          {" 12 ", 4, "  12"},
                          {"AJP", 4, "AJP"},
                          {" L-7 ", 25, "L-7"},
                          {"12345", 4, "12345"},
                          {"", 4, ""},
                          {"7", 25, "                        7"}};
  for (const Caso& c : codigos)
    EXPECT_EQ(u.FormateaCodigo(c.codigo, c.ancho).toStdString(), c.esperado);
  // With no width given, the code is laid out four wide.
  EXPECT_EQ(u.FormateaCodigo("3"), "   3");
  EXPECT_EQ(u.RellenaDerecha("abc", 5), "abc  ");
  // Unlike FormateaCodigo, this one also cuts: at width 4, "abcdef" loses its last two letters.
  EXPECT_EQ(u.RellenaDerecha("abcdef", 4), "abcd");
  EXPECT_EQ(u.RellenaIzquierda("12", 5), "   12");
  EXPECT_EQ(u.QuitaCaracteres("a=b,c'd", "=", ",", "'"), "abcd");
  // Quotes, the tab and the control character are dropped, not replaced by blanks.
  EXPECT_EQ(u.DepuraTexto("'OC'\t\x01"), "OC");
  // A run of blanks separates words once, and blanks at either end add none, so the count is 2.
  EXPECT_EQ(u.CuentaPalabras("  SELECT   LEN "), 2);
  // The match ignores case but takes whole words only. The underscore counts as part of a word, so
  // CLIENTES_X is left alone.
  EXPECT_EQ(u.ReemplazaPalabra("SELECT * FROM CLIENTES c, CLIENTES_X", "clientes", "PROV"),
            "SELECT * FROM PROV c, CLIENTES_X");
  EXPECT_EQ(u.AgregaSeparadorRuta("/tmp/a"), "/tmp/a/");
  EXPECT_EQ(u.AgregaSeparadorRuta("/tmp/a/"), "/tmp/a/");
  QString carpeta, nombre, ext, completo;
  // The name is split at its last dot, so "informe.final" keeps its inner one. The folder comes
  // back with its closing slash and the extension without its dot.
  u.DescomponeRutaArchivo("/datos/informe.final.rpt", carpeta, nombre, ext, completo);
  EXPECT_EQ(ext, "rpt");
  EXPECT_EQ(nombre, "informe.final");
  EXPECT_EQ(carpeta, "/datos/");
  bool encontrado = false;
  u.ExisteEnLista(QStringLiteral("B"), {"A", "B"}, encontrado);
  EXPECT_TRUE(encontrado);
}

TEST_F(Utiles, NumerosEnLaFormaRegional) {
  Dll_Utiles& u = gUtiles();
  {
    vb::ScopedRegional coma(vb::Regional::spanish());
    // Currency holds ten-thousandths, so 1234.5 is 12345000 scaled. The point groups thousands
    // here and the comma marks decimals; the next block swaps the two and expects the same amount.
    EXPECT_EQ(u.ConvierteMoneda(QStringLiteral("1.234,5")), vb::Currency::fromScaled(12345000));
    EXPECT_EQ(u.ConvierteDoble(QStringLiteral("0,25")), 0.25);
    EXPECT_EQ(u.ObtieneValorCampo(QVariant(2.5)), "2,5");
  }
  {
    vb::ScopedRegional punto(vb::Regional::spanishWithPoint());
    EXPECT_EQ(u.ConvierteMoneda(QStringLiteral("1,234.5")), vb::Currency::fromScaled(12345000));
    EXPECT_EQ(u.ConvierteDoble(QStringLiteral("0.25")), 0.25);
    EXPECT_EQ(u.ObtieneValorCampo(QVariant(2.5)), "2.5");
  }
  // Empty text and text that is not a number convert to zero instead of raising an error, and a
  // Null field reads as empty text.
  EXPECT_EQ(u.ConvierteMoneda(QString()), vb::Currency());
  EXPECT_EQ(u.ConvierteMoneda(QStringLiteral("abc")), vb::Currency());
  EXPECT_EQ(u.ConvierteEntero(QStringLiteral("x")), 0);
  EXPECT_EQ(u.ObtieneValorCampo(QVariant()), "");
}

// A field's text as it stands, and a Null of any type (text's too) as the null text.
TEST_F(Utiles, ValorDeCampoDeTextoYNulos) {
  Dll_Utiles& u = gUtiles();
  const struct {
    QVariant valor;
    QString esperado;
    bool nulo;
  } casos[] = {
      {QVariant(QMetaType::fromType<QString>()), QString(), true},
      {QVariant(QMetaType::fromType<int>()), QString(), true},
      {QVariant(QString()), QString(), true},
      {QVariant(QStringLiteral("")), QStringLiteral(""), false},
      {QVariant(QStringLiteral(" a ")), QStringLiteral(" a "), false},
  };
  for (const auto& c : casos) {
    const QString v = u.ObtieneValorCampo(c.valor);
    EXPECT_EQ(v, c.esperado) << c.valor.typeName();
    // QString compares a null text equal to an empty one, so the check above cannot tell them
    // apart; this one proves that a Null stays null and that "" does not become one.
    EXPECT_EQ(v.isNull(), c.nulo) << qPrintable(c.esperado);
  }
}

TEST_F(Utiles, CifradoConLaClaveDeLaInstalacion) {
  Dll_Utiles& u = gUtiles();
  const QString secreto = QStringLiteral("contraseña;con=signos");
  const QString cifrado = u.EncriptaTexto(secreto);
  EXPECT_FALSE(cifrado.contains("contra"));
  EXPECT_NE(cifrado, u.EncriptaTexto(secreto));  // a fresh nonce each time
  EXPECT_EQ(u.DesencriptaTexto(cifrado), secreto);
  QString alterado = cifrado;
  // The test on the old letter makes sure the character really changes; writing a fixed letter
  // would sometimes leave the text intact. The altered text must decrypt to nothing, not to a
  // garbled secret.
  alterado[4] = alterado[4] == 'A' ? 'B' : 'A';
  EXPECT_EQ(u.DesencriptaTexto(alterado), "");
  EXPECT_EQ(u.DesencriptaTexto("no cifrado"), "");
}

TEST_F(Utiles, AjustesDeLaInstalacion) {
  // The environment variable, the key with a prefix, wins over the file, and the default counts
  // only when neither has a value. One inherited from the process would hide both later sources,
  // so it is cleared first.
  qunsetenv("ORVOLAN_LOGIN_USUARIO");
  EXPECT_EQ(AjusteInstalacion("LOGIN_USUARIO", "def"), "def");
  ASSERT_TRUE(GrabaAjusteInstalacion("LOGIN_USUARIO", "desde_archivo"));
  EXPECT_EQ(AjusteInstalacion("LOGIN_USUARIO"), "desde_archivo");
  qputenv("ORVOLAN_LOGIN_USUARIO", "desde_entorno");
  EXPECT_EQ(AjusteInstalacion("LOGIN_USUARIO"), "desde_entorno");
  // The environment belongs to the whole process, so a value left here would reach the tests that
  // run afterwards.
  qunsetenv("ORVOLAN_LOGIN_USUARIO");
}

TEST_F(Utiles, ArchivoIni) {
  const QString ruta = QDir(dir_.path()).filePath("KM000ZT.INI");
  QFile f(ruta);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // Fondo stands in two sections on purpose: the write to Colores further down must leave the 99
  // under Otra as it is.
  f.write("[Colores]\r\nFondo = 12\r\n\r\n[Otra]\r\nFondo=99\r\n");
  // QFile buffers what it writes; closing it puts the bytes on disk before Dll_Ini reads them.
  f.close();
  Dll_Ini& ini = gIni();
  // Section and key are found whatever their case. A missing key or a missing file gives the
  // caller's default.
  EXPECT_EQ(ini.LeeValorIni("KM000ZT.INI", "colores", "FONDO", "0"), "12");
  EXPECT_EQ(ini.LeeValorIni("KM000ZT.INI", "Colores", "Letra", "7"), "7");
  EXPECT_EQ(ini.LeeValorIni("NOHAY.INI", "Colores", "Fondo", "7"), "7");
  ASSERT_TRUE(ini.GrabaValorIni("KM000ZT.INI", "Colores", "Letra", "Arial"));
  ASSERT_TRUE(ini.GrabaValorIni("KM000ZT.INI", "Colores", "Fondo", "13"));
  // A section that does not exist yet is created by the write.
  ASSERT_TRUE(ini.GrabaValorIni("KM000ZT.INI", "Nueva", "K", "v"));
  EXPECT_EQ(ini.LeeValorIni("KM000ZT.INI", "Colores", "Letra"), "Arial");
  EXPECT_EQ(ini.LeeValorIni("KM000ZT.INI", "Colores", "Fondo"), "13");
  EXPECT_EQ(ini.LeeValorIni("KM000ZT.INI", "Otra", "Fondo"), "99");
  EXPECT_EQ(ini.LeeValorIni("KM000ZT.INI", "Nueva", "K"), "v");
}

// What the file cannot keep is refused, and the file stays as it was.
TEST_F(Utiles, ArchivoIniRechazaLoQueAgregariaClaves) {
  const QString ruta = QDir(dir_.path()).filePath("KM000ZT.INI");
  Dll_Ini& ini = gIni();
  ASSERT_TRUE(ini.GrabaValorIni("KM000ZT.INI", "S", "A", "1"));
  const QString antes = leeArchivo(ruta);
  struct Caso {
    const char* seccion;
    const char* clave;
    const char* valor;
    const char* motivo;
  };
  // A line break in a value would start a new line, so "x\r\nB=2" would add a key B. An equals
  // sign would end the key's name early, and "S]\n[T" would open a second section.
  const Caso casos[] = {
      {"S", "A", "x\r\nB=2", "El valor de la clave \"A\" no puede contener saltos de línea."},
      {"S", "A", "x\nB=2", "saltos de línea"},
      {"S", "A", "x\rB=2", "saltos de línea"},
      {"S", "B=2", "x", "El nombre de la clave"},
      {"S", "B\nC", "x", "El nombre de la clave"},
      {"S]\n[T", "A", "x", "El nombre de la sección"},
  };
  for (const Caso& c : casos) {
    QString error;
    EXPECT_FALSE(ini.GrabaValorIni("KM000ZT.INI", c.seccion, c.clave, c.valor, &error)) << c.valor;
    EXPECT_TRUE(error.contains(QString::fromUtf8(c.motivo))) << error.toStdString();
  }
  EXPECT_EQ(leeArchivo(ruta), antes);
  // Key B still gives the default, so no refused text left a line behind.
  EXPECT_EQ(ini.LeeValorIni("KM000ZT.INI", "S", "B", "no"), "no");
  EXPECT_EQ(ini.LeeValorIni("KM000ZT.INI", "S", "A"), "1");
}

// A UTF-8 file that holds U+FFFD stays UTF-8; only a file that is not UTF-8 is read in the
// Windows code page.
TEST_F(Utiles, ArchivoIniLeeSuCodificacion) {
  const QString ruta = QDir(dir_.path()).filePath("KM000ZT.INI");
  // Opening for writing empties the file, so each call replaces its whole content, and the local
  // QFile closes on return, before the next read. A failed ASSERT leaves only this lambda, not the
  // test.
  auto escribe = [&](const QByteArray& bytes) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  };
  Dll_Ini& ini = gIni();
  // EF BF BD is the valid UTF-8 form of U+FFFD, so meeting that character after decoding does not
  // prove that the decoding failed.
  escribe("[S]\r\nA=\xEF\xBF\xBD\r\nB=a\xC3\xB1o\r\n");
  EXPECT_EQ(ini.LeeValorIni("KM000ZT.INI", "S", "A"), QString(QChar::ReplacementCharacter));
  EXPECT_EQ(ini.LeeValorIni("KM000ZT.INI", "S", "B"), QString::fromUtf8("año"));
  // Writing another key must not change the encoding of the lines already there, so B is read
  // again afterwards.
  ASSERT_TRUE(ini.GrabaValorIni("KM000ZT.INI", "S", "C", "3"));
  EXPECT_EQ(ini.LeeValorIni("KM000ZT.INI", "S", "B"), QString::fromUtf8("año"));
  // F1 followed by a plain "o" is not valid UTF-8, so the file is read as Windows-1252, where F1
  // is ñ and 80 is the euro sign.
  escribe("[S]\r\nB=a\xF1o \x80\r\n");
  EXPECT_EQ(ini.LeeValorIni("KM000ZT.INI", "S", "B"), QString::fromUtf8("año €"));
}

TEST_F(Utiles, AjustesDeInstalacionSoloParaElDueno) {
  const QString ruta = QDir(dir_.path()).filePath("orvolan.cfg");
  const auto otros = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                     QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
  for (const char* clave : {"CLAVE_X", "OTRA"}) {  // a new file, then one that exists
    ASSERT_TRUE(GrabaAjusteInstalacion(clave, "secreto"));
    const QFileDevice::Permissions p = QFile::permissions(ruta);
    EXPECT_TRUE(p.testFlag(QFileDevice::ReadOwner) && p.testFlag(QFileDevice::WriteOwner));
    // One bit shared with the mask is enough to fail: neither the group nor others may hold any
    // permission on the file.
    EXPECT_FALSE(p & otros) << clave;
  }
}

TEST_F(Utiles, CajasDeDatosPorCampo) {
  abre(QStringLiteral("cajas.db"), true, false);
  ejecuta("CREATE TABLE T (nombre VARCHAR(20) COLLATE TSQL, DETALLE VARCHAR(20) COLLATE TSQL)");
  ejecuta("INSERT INTO T VALUES ('Ana', NULL)");
  // The form owns the three boxes and frees them when it goes out of scope; the list below only
  // points at them.
  QWidget forma;
  auto* a = new QLineEdit(&forma);
  auto* b = new QLineEdit(&forma);
  auto* c = new QLineEdit(&forma);
  a->setObjectName("txtFields_0");
  b->setObjectName("txtFields_1");
  c->setObjectName("txtFields_2");
  a->setProperty("DataField", "NOMBRE");
  b->setProperty("DataField", "detalle");
  c->setProperty("DataField", "NO_ESTA");
  // Both boxes start with text so the load shows two different outcomes: a Null column empties its
  // box, while a box whose field is not in the recordset is not touched.
  b->setText("viejo");
  c->setText("queda");
  const QList<QWidget*> cajas{a, b, c};
  Dll_Controles& ctl = gControles();
  // The result is the position in the list, found by DataField without regard to case, or -1 when
  // no box has that field.
  EXPECT_EQ(ctl.BuscaIndiceControl("Detalle", cajas), 1);
  EXPECT_EQ(ctl.BuscaIndiceControl("x", cajas), -1);
  ado::RecordsetPtr rs;
  gDB().AbrirRecordset(QStringLiteral("SELECT * FROM T"), rs);
  ctl.CargaControles(cajas, *rs);
  EXPECT_EQ(a->text(), "Ana");
  EXPECT_EQ(b->text(), "");
  EXPECT_EQ(c->text(), "queda");
  // Clearing goes by the form's controls and not by a recordset, so the box with no matching
  // column is emptied too.
  ctl.LimpiaControles(&forma);
  EXPECT_EQ(a->text(), "");
  EXPECT_EQ(c->text(), "");
  EXPECT_TRUE(ctl.EsTeclaAvance(13));
  // Both the plain code 13 and Qt's own, different value for Return are accepted.
  EXPECT_TRUE(ctl.EsTeclaAvance(Qt::Key_Return));
  EXPECT_FALSE(ctl.EsTeclaAvance(Qt::Key_A));
  vb::ScopedRegional coma(vb::Regional::spanish());
  a->setProperty("Numerico", true);
  QChar tecla('.');
  // The key is changed in place: in a box marked Numerico, a typed point becomes the decimal sign
  // of the regional settings in force, here a comma.
  ctl.FiltraTecla(a, tecla);
  EXPECT_EQ(tecla, QChar(','));
}

// One rule of the keys that leave a field: a form's box leaves by Enter only (the arrows and
// Escape keep their meaning there); the editor over a grid cell also by Escape, Up and Down.
TEST(TeclasDeSalida, UnaCajaYElEditorDeUnaCelda) {
  const Dll_Controles& ctl = gControles();
  const struct {
    int tecla;
    bool caja, celda;
  } casos[] = {{13, true, true},   {Qt::Key_Enter, true, true}, {27, false, true},
               {38, false, true},  {40, false, true},           {9, false, false},
               {37, false, false}, {39, false, false},          {'A', false, false}};
  for (const auto& c : casos) {
    EXPECT_EQ(ctl.EsTeclaAvance(c.tecla), c.caja) << c.tecla;
    EXPECT_EQ(ctl.EsTeclaSalidaCelda(c.tecla), c.celda) << c.tecla;
  }
}

// A form's clearing empties its own array, in frames too, and never the boxes of a window
// parented to it: another form's "TxtFields" (a mail over the voucher) keep what was typed.
TEST(LimpiaControles, SoloLosControlesDelPropioFormulario) {
  QWidget forma;
  auto* marco = new QFrame(&forma);
  // This box is a grandchild of the form, so clearing has to go down through the frame and not
  // stop at direct children.
  auto* propia = new QLineEdit(marco);
  propia->setObjectName("txtFields_3");
  auto* dialogo = new QDialog(&forma);
  auto* ajena = new QLineEdit(dialogo);
  ajena->setObjectName("TxtFields_0");
  // The window flag makes a plain QWidget a window of its own despite its parent, so telling
  // windows apart by the QDialog class would not be enough.
  auto* ventana = new QWidget(&forma, Qt::Window);
  auto* otra = new QLineEdit(ventana);
  // The name is spelled as in the form's own array, so only the window boundary can keep this box
  // from being cleared.
  otra->setObjectName("txtFields_1");
  for (QLineEdit* e : {propia, ajena, otra}) e->setText("escrito");
  gControles().LimpiaControles(&forma);
  EXPECT_EQ(propia->text(), "");
  EXPECT_EQ(ajena->text(), "escrito");
  EXPECT_EQ(otra->text(), "escrito");
}

}  // namespace
