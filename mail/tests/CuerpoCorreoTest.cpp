// The body pieces, the footer page, the style sheet and the report export.

#include "mail/CuerpoCorreo.h"
#include "mail/tests/PruebaCorreo.h"
#include "platform/vb/RuntimeError.h"

#include <QFile>

using namespace mail;

namespace {
// Reads a generated page back as its lines. The text has to end in CRLF, and those two characters
// are cut before splitting; otherwise split would add an empty last piece and the counts and
// last-line checks below would be off by one.
QStringList lineas(const QString& ruta) {
  QFile f(ruta);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << ruta.toStdString();
  QString t = QString::fromUtf8(f.readAll());
  EXPECT_TRUE(t.endsWith(QStringLiteral("\r\n")));
  t.chop(2);
  return t.split(QStringLiteral("\r\n"));
}
}  // namespace

TEST(CuerpoCorreoTest, ColoresDeWindowsAHtml) {
  // A Windows color number keeps red in its low byte, so the bytes come out in reverse order:
  // 1193046 is hex 123456 and gives #563412. The spaces around 65535 must not make it unreadable.
  const QList<std::pair<const char*, const char*>> casos = {{"0", "#000000"},
                                                            {"255", "#FF0000"},
                                                            {"16711680", "#0000FF"},
                                                            {" 65535 ", "#FFFF00"},
                                                            {"1193046", "#563412"}};
  for (const auto& [color, html] : casos)
    EXPECT_EQ(ConvierteColorHtml(QString::fromLatin1(color)), QString::fromLatin1(html)) << color;
  EXPECT_THROW(ConvierteColorHtml(QStringLiteral("rojo")), vb::RuntimeError);
}

TEST(CuerpoCorreoTest, NombresDeArchivoDesdeDireccionesCodificadas) {
  // The argument is changed in place and the result is a second form of it: v ends with plain
  // spaces, the returned name with underscores. The plus sign and %20 both decode to a space, %2F
  // ends as a backslash and %25 as a percent sign.
  QString v = QStringLiteral("mi+foto%20de%2Fhoy%25.png");
  EXPECT_EQ(GetStringFile(v, true), QStringLiteral("mi_foto_de\\hoy%.png"));
  EXPECT_EQ(v, QStringLiteral("mi foto de\\hoy%.png"));
  // With false the plus sign is not read as a space.
  QString sinForzar = QStringLiteral("a+b");
  EXPECT_EQ(GetStringFile(sinForzar, false), QStringLiteral("a+b"));
  QString mala = QStringLiteral("a%zz");
  EXPECT_THROW(GetStringFile(mala, true), vb::RuntimeError);
  EXPECT_EQ(ObtieneArchivoImagen(QStringLiteral("file:///tmp/E-MAILS/logo%201.png")),
            QStringLiteral("logo_1.png"));
  // A bare name with no path in front gives an empty result, not the name itself.
  EXPECT_EQ(ObtieneArchivoImagen(QStringLiteral("logo.png")), QString());
}

TEST(CuerpoCorreoTest, ElCuerpoPoneElComentarioDondeSePidio) {
  const QString pie = QStringLiteral("<BR /><BR /><BR />") + PieFabricante();
  EXPECT_EQ(ComentarioHtml(QStringLiteral("a b\r\nc")), QStringLiteral("a&nbsp;b<br />c"));
  EXPECT_EQ(CuerpoMensaje(QStringLiteral("C"), QStringLiteral("M"), true, false),
            QStringLiteral("C<br /><br />M") + pie);
  EXPECT_EQ(CuerpoMensaje(QStringLiteral("C"), QStringLiteral("M"), false, false),
            QStringLiteral("M<br /><br />C") + pie);
  // With the last argument true the message becomes a page of its own: its lone CR turns into a
  // break tag, and one CRLF, not two breaks, separates it from the comment.
  EXPECT_EQ(CuerpoMensaje(QStringLiteral("C"), QStringLiteral("M\r1"), false, true),
            QStringLiteral("<HTML><BODY>M<BR>1</BODY></HTML>\r\nC") + pie);
}

TEST_F(PruebaCorreo, ElPieLlevaElNombreDeLaEmpresa) {
  fijaCfg(QStringLiteral("NOMBRE"), QStringLiteral("Orvolan & Cía"));
  const QString ruta = GeneraArchivoPie();
  EXPECT_EQ(ruta, dir_.filePath(QStringLiteral("PiePag.htm")));
  EXPECT_EQ(lineas(ruta),
            QStringList({"<HTML>", "<HEAD>", "</HEAD>", "<BODY>", "<BR>",
                         "<B>Orvolan & Cía</B><BR>", "<BR>", "<BR>", "</BODY>", "</HTML>"}));
  fijaCfg(QStringLiteral("NOMBRE"), QString());
  EXPECT_EQ(lineas(GeneraArchivoPie())[5], QStringLiteral("<B></B><BR>"));
}

TEST_F(PruebaCorreo, LaHojaDeEstilosLlevaUnaClasePorClasificacionConColor) {
  // Of these five rows A and E alone give a class. B is empty, C is not a number and D is NULL;
  // they are skipped without an error, and the 35 lines counted below depend on that.
  ejecuta(
      QStringLiteral("INSERT INTO TA_CLASIFICACIONES (CODIGO, Color) VALUES ('A', '255'), "
                     "('B', ''), ('C', 'rojo'), ('D', NULL), ('E', ' 65535 ')"));
  const QString ruta = GeneraArchivoEstilos(dir_.path());
  EXPECT_EQ(ruta, dir_.filePath(QStringLiteral("Style_RevuRURA.css")));
  EXPECT_EQ(gArchivoEstilos, ruta);
  const QStringList l = lineas(ruta);
  ASSERT_EQ(l.size(), 35);
  EXPECT_EQ(l[0], QStringLiteral("/* Vadorov oz Edavidovari: style sheet */"));
  EXPECT_EQ(l[22], QStringLiteral(".TableRowClasificacionA{ background: #FF0000; font-size: 10; "
                                  "FONT-FAMILY: Verdana; font-color: black;}"));
  EXPECT_TRUE(l[23].startsWith(QStringLiteral(".TableRowClasificacionE{ background: #FFFF00;")));
  EXPECT_EQ(l[24], QStringLiteral(".TableRowAbierto{  font-size: 10; FONT-FAMILY: Verdana; "
                                  "font-color: black;}"));
  EXPECT_EQ(l.last(), QStringLiteral(".BotonDisabled {background-color:#CCCCFF; color:#000000;}"));
}

TEST_F(PruebaCorreo, ExportarUnReporteQueNoEstaAvisaYNoEscribe) {
  const QString salida = dir_.filePath(QStringLiteral("C1.PDF"));
  cajas_->expectMsgBox(dialogs::vbOK, QStringLiteral("No se encontró el Reporte: \r\n"),
                       QStringLiteral("Aviso al Operador!!!"));
  EXPECT_FALSE(ExportarArchivo(dir_.filePath(QStringLiteral("C1.RPT")), salida, 31));
  EXPECT_FALSE(QFile::exists(salida));
  // Once the report file exists the same call succeeds, and the output holds the report's bytes
  // unchanged.
  QFile r(dir_.filePath(QStringLiteral("C1.RPT")));
  ASSERT_TRUE(r.open(QIODevice::WriteOnly));
  r.write("%PDF-1.4 prueba");
  r.close();
  EXPECT_TRUE(ExportarArchivo(r.fileName(), salida, 31));
  QFile s(salida);
  ASSERT_TRUE(s.open(QIODevice::ReadOnly));
  EXPECT_EQ(s.readAll(), QByteArray("%PDF-1.4 prueba"));
}
