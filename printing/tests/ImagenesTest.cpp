// The image row: QR data, the authority's logo by date, the company logo, and the rate.

#include "printing/tests/BaseImpresion.h"

#include "data/Dll_Entorno.h"
#include "platform/ado/Field.h"
#include "platform/vb/Regional.h"
#include "printing/NumeroQR.h"
#include "session/ModConfiguracion.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

using Imagenes = BaseImpresion;

// Makes the folder first, since opening a QFile for writing does not create directories.
// ASSERT_TRUE leaves only this helper when the open fails, so the calling test goes on. The file
// is closed and flushed when f goes out of scope, so its bytes are complete once the call returns.
void Escribe(const QString& ruta, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(ruta).absolutePath());
  QFile f(ruta);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// One print row's images as the tests compare them: the logo position code and the three picture
// fields as raw bytes.
struct FilaImagen {
  QString logo;
  QByteArray qr, autoridad, empresa;
};

// Looks the row up by voucher number alone, with its leading blanks, and takes the first match
// whatever the workstation. With no row it returns empty fields.
FilaImagen LeeImagen(const QString& id) {
  ado::Recordset rs;
  rs.Open(QStringLiteral("SELECT * FROM AUX_MV_CPTEQR WHERE IDCOMPROBANTE = '%1'").arg(id),
          gDB().gCnn);
  if (rs.EOF()) return {};
  return {rs("muestra_logo").Value().toString(), rs("QR_AFIP").Value().toByteArray(),
          rs("IMG_AFIP").Value().toByteArray(), rs("LOGO_EMPRESA").Value().toByteArray()};
}

TEST_F(Imagenes, AuthorityLogoByDateAndCompanyLogoByPosition) {
  // The authority's pictures are read from the application folder, while the company logo comes
  // from "imagenes" under the test's folder. Each file holds different bytes, so the field's
  // content tells which one was loaded.
  const QString app = CarpetaAplicacion();
  Escribe(app + "/AFIP.PNG", "afip");
  Escribe(app + "/ARCA.PNG", "arca");
  fijaCfg(QStringLiteral("PrintLogo_Otros"), QStringLiteral("SI"));
  // Starts with the change-over date blank: the first print is expected to leave 01/12/2024 in the
  // setting, and the second voucher is judged by that date.
  fijaCfg(QStringLiteral("cfgFechaInicioeFacARCA"), QString());
  // The two dates sit on either side of the limit: 30/11/2024 still takes AFIP.PNG, and
  // 01/12/2024, the limit itself, already takes ARCA.PNG.
  ejecuta(
      QStringLiteral("UPDATE V_MV_CPTE SET FECHA = '2024-11-30 00:00:00.000' WHERE "
                     "IDCOMPROBANTE = '   100000046A'; UPDATE V_MV_CPTE SET FECHA = "
                     "'2024-12-01 00:00:00.000' WHERE IDCOMPROBANTE = '   100000047A'"));
  imprime(QStringLiteral("IR"), QStringLiteral("   100000046A"));
  EXPECT_EQ(Cfg(QStringLiteral("cfgFechaInicioeFacARCA")).trimmed(), "01/12/2024");
  FilaImagen antes = LeeImagen(QStringLiteral("   100000046A"));
  EXPECT_TRUE(antes.qr.startsWith("\x89PNG"));
  EXPECT_EQ(antes.autoridad, "afip");
  EXPECT_EQ(antes.logo, "NO");  // no logo.jpg in the picture folder
  EXPECT_TRUE(antes.empresa.isEmpty());

  // The first and last bytes differ from the filler, so a copy that is cut short, padded or
  // shifted does not compare equal to the 2500 bytes written.
  QByteArray logo(2500, 'L');
  logo[0] = 'a', logo[2499] = 'z';
  Escribe(dir_.filePath("imagenes/logo.jpg"), logo);
  imprime(QStringLiteral("IR"), QStringLiteral("   100000047A"));
  FilaImagen despues = LeeImagen(QStringLiteral("   100000047A"));
  EXPECT_EQ(despues.autoridad, "arca");
  // With PrintLogo_Otros at "SI" and the file present, the position is "CE" until
  // FORMULARIOS_LOGO_IZQUIERDA is set to "SI"; then it becomes "IZ".
  EXPECT_EQ(despues.logo, "CE");
  EXPECT_EQ(despues.empresa, logo);

  fijaCfg(QStringLiteral("FORMULARIOS_LOGO_IZQUIERDA"), QStringLiteral("SI"));
  // Prints the same voucher again. LeeImagen reads a single row, so the new position shows only if
  // the earlier print's row does not come first.
  imprime(QStringLiteral("IR"), QStringLiteral("   100000047A"));
  EXPECT_EQ(LeeImagen(QStringLiteral("   100000047A")).logo, "IZ");
  // logo.jpg is still in its folder, so the setting alone must give "NO" and leave the picture
  // field empty.
  fijaCfg(QStringLiteral("PrintLogo_Otros"), QStringLiteral("NO"));
  imprime(QStringLiteral("IR"), QStringLiteral("   100000047A"));
  FilaImagen sinLogo = LeeImagen(QStringLiteral("   100000047A"));
  EXPECT_EQ(sinLogo.logo, "NO");
  EXPECT_TRUE(sinLogo.empresa.isEmpty());
}

TEST_F(Imagenes, ForeignCurrencyTakesTheDaysLatestRate) {
  // Two rates fall on the voucher's day, 1000 at 09:00 and 1100.5 at 15:00, and one on the next
  // day. The expected 1100.5 rules out the day's first rate as well as the table's newest one,
  // 2000.
  ejecuta(QStringLiteral(
      "INSERT INTO TA_MONEDAS (CODIGO, DESCRIPCION, CodigoAfip) VALUES ('   3', 'Euros', '060');"
      "INSERT INTO TA_COTIZACION (FECHA_HORA, MONEDA2, COTIZACION) VALUES "
      "('2025-03-10 09:00:00.000', '   3', 1000), ('2025-03-10 15:00:00.000', '   3', 1100.5), "
      "('2025-03-11 09:00:00.000', '   3', 2000);"
      "UPDATE V_MV_CPTE SET Moneda = '   3' WHERE IDCOMPROBANTE = '   100000045A'"));
  fijaCfg(QStringLiteral("CUIT"), QStringLiteral("30-71234567-9"));
  // Prints the voucher and decodes the first QR text: what follows "?p=" is base64 of a JSON
  // object. EXPECT is used because ASSERT cannot return from a lambda that yields a value. If
  // there is no QR text, the object is empty and its numbers read as 0.
  const auto qr = [&](const char* id) {
    const auto r = imprime(QStringLiteral("IR"), QString::fromLatin1(id));
    EXPECT_TRUE(r.correcto) << r.fallas.join('\n').toStdString();
    const QString texto = r.textosQR.value(0);
    return QJsonDocument::fromJson(
               QByteArray::fromBase64(texto.mid(texto.indexOf("?p=") + 3).toLatin1()))
        .object();
  };
  const QJsonObject euro = qr("   100000045A");
  // The QR carries the CodigoAfip of the TA_MONEDAS row, "060", and not the table's own code "
  // 3".
  EXPECT_EQ(euro.value("moneda").toString(), "060");
  EXPECT_DOUBLE_EQ(euro.value("ctz").toDouble(), 1100.5);  // the day's latest, by date
  EXPECT_EQ(euro.value("ptoVta").toInt(), 1);              // branch "   1"
  // The number is cut out of the voucher id: "   1" is the branch, "00000045" the number and "A"
  // the letter, so 45 is left without its zeros.
  EXPECT_EQ(euro.value("nroCmp").toInt(), 45);
  EXPECT_EQ(euro.value("tipoDocRec").toInt(), 80);
  // The dashes of "30-71234567-9" are dropped. The result does not fit in a 32-bit int, so it is
  // compared as a double.
  EXPECT_DOUBLE_EQ(euro.value("cuit").toDouble(), 30712345679.0);
  EXPECT_EQ(euro.value("fecha").toString(), "2025-03-10");
  // a day without a rate row passes 1; the local currency "PES"
  ejecuta(
      QStringLiteral("UPDATE V_MV_CPTE SET Moneda = '   3' WHERE IDCOMPROBANTE = '   100000046A'"));
  // The two rates of 10 March stay in the table, so the 1 comes from the voucher's own day having
  // no rate and not from an empty table.
  ejecuta(QStringLiteral("DELETE FROM TA_COTIZACION WHERE FECHA_HORA >= '2025-03-11'"));
  EXPECT_DOUBLE_EQ(qr("   100000046A").value("ctz").toDouble(), 1);
  EXPECT_EQ(qr("   100000047A").value("moneda").toString(), "PES");
  EXPECT_TRUE(LeeImagen(QStringLiteral("   100000045A")).qr.startsWith("\x89PNG"));
}

TEST_F(Imagenes, InvoicesTakeTheirAuthorisationCodeAndTheLogoRuleOfTheirFamily) {
  // The id splits into branch 2, number 7 and letter B. The authorisation code is in the
  // electronic record, which is joined to the voucher by TC and IDCOMPROBANTE.
  ejecuta(QStringLiteral(
      "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, FECHA, IMPORTE, Moneda, CodCpteAfip) VALUES "
      "('FC', '   200000007B', '2025-02-01 00:00:00.000', 121, '   1', 206);"
      "INSERT INTO V_MV_CPTE_ELECTRONICOS (TC, IDCOMPROBANTE, CAE) VALUES "
      "('FC', '   200000007B', '75123456789012')"));
  Escribe(dir_.filePath("imagenes/logo.jpg"), "logo");
  // Invoices follow PrintLogo_FC_NC_ND. PrintLogo_Otros, which governs the receipts above, is not
  // set in this test.
  fijaCfg(QStringLiteral("PrintLogo_FC_NC_ND"), QStringLiteral("SI"));
  const QString id = valor(QStringLiteral("SELECT ID FROM V_MV_CPTE WHERE TC = 'FC'")).toString();
  QString tc = QStringLiteral("todo");
  const auto r = impresion::GeneraAuxiliarComprobantes(tc, {}, {}, {}, {}, 3, {}, {}, {}, {}, id,
                                                       {}, {}, false, estacion_);
  EXPECT_EQ(tc, "FC");
  const QString texto = r.textosQR.value(0);
  const QJsonObject qr = QJsonDocument::fromJson(
                             QByteArray::fromBase64(texto.mid(texto.indexOf("?p=") + 3).toLatin1()))
                             .object();
  // The code has 14 digits, below the 2^53 up to which a double holds whole numbers exactly, so
  // the comparison loses nothing.
  EXPECT_DOUBLE_EQ(qr.value("codAut").toDouble(), 75123456789012.0);
  EXPECT_EQ(qr.value("tipoCmp").toInt(), 206);
  EXPECT_EQ(qr.value("ptoVta").toInt(), 2);
  const FilaImagen fila = LeeImagen(QStringLiteral("   200000007B"));
  EXPECT_EQ(fila.logo, "CE");
  EXPECT_EQ(fila.empresa, "logo");
  // Expects a list with one entry that is an empty string, which is not the same as an empty list.
  EXPECT_EQ(tipos(QStringLiteral("FC"), QStringLiteral("   200000007B")), QStringList{""});
}

// The result has no decimal separator and is padded with zeros to enteros + decimales digits:
// "12,5" with 13 and 2 becomes 1250 in 15 digits. Extra decimals are cut, not rounded ("12,345"
// ends in 1234), a minus sign goes before the padded digits, text that is no number counts as
// zero, and a number longer than its width is kept whole.
TEST_F(Imagenes, FormatsNumbersForTheQr) {
  const struct {
    const char* texto;
    qint16 enteros, decimales;
    const char* esperado;
  } casos[] = {{"12,5", 13, 2, "000000000001250"},
               {"12,345", 13, 2, "000000000001234"},
               {"7", 13, 0, "0000000000007"},
               {"-3,5", 5, 2, "-0000350"},
               {"1100,5", 13, 6, "0000000001100500000"},
               {"abc", 3, 2, "00000"},
               {"123456", 3, 0, "123456"}};
  for (const auto& c : casos)
    EXPECT_EQ(impresion::FormateaNroAS400(QString::fromUtf8(c.texto), c.enteros, c.decimales),
              QString::fromLatin1(c.esperado))
        << c.texto;
  {
    // The decimal sign follows the regional settings in force. The comma cases ran before this
    // object existed, and the inner block limits the point setting to these two checks.
    vb::ScopedRegional punto(vb::Regional::spanishWithPoint());
    EXPECT_EQ(impresion::FormateaNroAS400("12.5", 13, 2), "000000000001250");
    EXPECT_EQ(impresion::FormateaNroAS400("-3.5", 5, 2), "-0000350");
  }
  EXPECT_EQ(impresion::ObtieneTipoCpteAfip("FC", "A", 0), 0);
  EXPECT_EQ(impresion::ObtieneTipoCpteAfip("FC", "A", 201), 201);
  EXPECT_EQ(impresion::ObtieneTipoDocAfip("80"), 80);
  EXPECT_EQ(impresion::ObtieneTipoDocAfip("CUIT"), 0);
}

TEST_F(Imagenes, FilesReachTheFieldWholeOrInPieces) {
  // The lengths cover a file of one byte, an empty one, exact multiples of 1024 and one that
  // leaves a remainder, where a loop that copies in pieces could drop or repeat the last piece.
  for (const int largo : {2500, 2048, 1024, 1, 0}) {
    QByteArray bytes(largo, '\0');
    // Neighbouring bytes differ and the long files contain zero bytes, so a copy that stops at a
    // zero or loses its place is noticed.
    for (int i = 0; i < largo; ++i) bytes[i] = char(i * 7 + largo);
    const QString ruta = dir_.filePath(QStringLiteral("f%1.bin").arg(largo));
    Escribe(ruta, bytes);
    ado::Recordset rs;
    // TOP 0 brings the table's columns without rows, which is enough to add one. The optimistic
    // lock makes the recordset writable, as AddNew requires.
    ASSERT_TRUE(rs.Open(QStringLiteral("SELECT TOP 0 * FROM AUX_MV_CPTEQR"), gDB().gCnn,
                        ado::adOpenDynamic, ado::adLockOptimistic));
    rs.AddNew();
    impresion::CargaArchivoEnCampoPorPartes(rs("LOGO_EMPRESA"), ruta);
    impresion::CargaArchivoEnCampo(rs("QR_AFIP"), ruta);
    EXPECT_EQ(rs("LOGO_EMPRESA").Value().toByteArray(), bytes) << largo;
    EXPECT_EQ(rs("QR_AFIP").Value().toByteArray(), bytes) << largo;
    // Drops the pending row, so nothing is stored in the table.
    rs.CancelUpdate();
  }
  ado::Recordset rs;
  ASSERT_TRUE(rs.Open(QStringLiteral("SELECT TOP 0 * FROM AUX_MV_CPTEQR"), gDB().gCnn,
                      ado::adOpenDynamic, ado::adLockOptimistic));
  rs.AddNew();
  impresion::CargaArchivoEnCampoPorPartes(rs("LOGO_EMPRESA"), dir_.filePath("no-existe"));
  // A file that does not exist leaves the field null, which toByteArray alone could not tell from
  // empty bytes.
  EXPECT_TRUE(rs("LOGO_EMPRESA").Value().isNull());
}

}  // namespace
