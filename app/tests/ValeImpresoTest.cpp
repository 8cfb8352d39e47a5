// An issue saved at the real window with no account: its print rows and its own report (read
// back from the PDF with pdftotext) show the quantities as typed, no supplier as the recipient
// and the company's locality once.

#include "app/tests/VentanaServicios.h"

#include "mail/ImpresionEnvio.h"
#include "printing/GeneraAuxiliarComprobantes.h"

namespace {

using namespace ventana_servicios;

class ValeImpreso : public VentanaServicios {
 protected:
  // An issue of 7 screws (their supplier 2.1.01.001), typed with the account given and saved
  // without the test print.
  void Salida(const QString& cuenta = QString(), bool testigo = false) {
    FrmZxAlmacen& v = Ventana(QString());
    Nuevo(v, QStringLiteral("VS"), QStringLiteral("1"));
    if (!cuenta.isEmpty()) v.PonCampo(QStringLiteral("CuentaProveedor"), cuenta);
    Celda(1, c::Articulo, QStringLiteral("101"));
    Celda(1, c::Cantidad, QStringLiteral("7"));
    ASSERT_TRUE(d_->Focus(QStringLiteral("MSFlexGrid2")));
    Graba(v, {}, true, testigo);
    ASSERT_EQ(Filas("VS"), 1);
  }
  // "code|quantity" of each input row of the print data.
  QStringList LineasImpresas() {
    QString tc = QStringLiteral("VS");
    const impresion::ResultadoImpresion r = impresion::GeneraAuxiliarComprobantes(
        tc, numero_.left(4), numero_.mid(4, 8), numero_.mid(12, 1), QStringLiteral("0"), 3, {}, {},
        {}, {}, {}, {}, {}, false);
    EXPECT_TRUE(r.correcto) << r.fallas.join('\n').toStdString();
    ado::Recordset rs;
    QStringList lineas;
    if (!rs.Open(QStringLiteral("SELECT Columna1, Columna4 FROM AUX_MV_CPTE WHERE Tipo = 'IN' AND "
                                "IdComprobante = '%1' ORDER BY ID")
                     .arg(numero_),
                 gDB().gCnn))
      return {QStringLiteral("print data not read")};
    for (; !rs.EOF(); rs.MoveNext())
      lineas << rs.Fields(0).Value().toString().trimmed() + QLatin1Char('|') +
                    rs.Fields(1).Value().toString().trimmed();
    return lineas;
  }
  // The issue's own report, as the automatic mail attaches it, read back.
  QString TextoInforme() {
    mail::ArchivosEnvio a;
    a.base = dir_.filePath(QStringLiteral("vale"));
    a.preliminar = a.base + QStringLiteral(".htm");
    EXPECT_EQ(mail::ImprimeEnvio(QStringLiteral("VS"), numero_, numero_, false, a), QString());
    EXPECT_TRUE(a.adjunto.endsWith(QStringLiteral(".PDF"))) << a.adjunto.toStdString();
    return TextoPdf(a.adjunto);
  }
};

TEST_F(ValeImpreso, AnIssuesPrintDataAndReportShowTheQuantitiesAsTyped) {
  Salida();
  EXPECT_LT(valor(QStringLiteral("SELECT Cantidad FROM ZX_ALMACEN WHERE TC = 'VS'")).toDouble(), 0)
      << "the stock row of an issue takes the stock out";
  EXPECT_EQ(LineasImpresas(), QStringList{QStringLiteral("101|7")});
  const QString texto = TextoInforme();
  EXPECT_TRUE(texto.contains(QStringLiteral("Tornillo"))) << texto.toStdString();
  EXPECT_FALSE(texto.contains(QStringLiteral("-7"))) << texto.toStdString();
}

// The recipient is the account the issue was saved with; its stock rows carry the article's
// supplier when it had none.
TEST_F(ValeImpreso, AnIssuesRecipientIsTheAccountItWasSavedWith) {
  const struct {
    const char* cuenta;
    const char* destinatario;
  } casos[] = {{"", ""}, {"2.1.01.002", "2.1.01.002 Tambo del Sur S.A."}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.cuenta);
    ejecuta(QStringLiteral("DELETE FROM ZX_ALMACEN"));
    Salida(QString::fromLatin1(c.cuenta));
    const QString texto = TextoInforme();
    const qsizetype desde = texto.indexOf(QStringLiteral("Destinatario:"));
    const qsizetype hasta = texto.indexOf(QStringLiteral("Depósito"), desde);
    ASSERT_TRUE(desde >= 0 && hasta > desde) << texto.toStdString();
    EXPECT_EQ(texto.mid(desde, hasta - desde).simplified(),
              (QStringLiteral("Destinatario: ") + QString::fromUtf8(c.destinatario)).trimmed())
        << texto.toStdString();
  }
}

// The company's line already holds the locality: the mailed report and the window's test
// print (on the printer, a PDF here) name it once.
TEST_F(ValeImpreso, AnIssuesReportsNameTheCompanysLocalityOnce) {
  Salida();
  EXPECT_EQ(TextoInforme().count(QStringLiteral("Avellaneda")), 1);
  Destino("STK5", "Impresora");
  Salida(QString(), true);
  const QString testigo = TextoPdf(pdf_);
  ASSERT_TRUE(testigo.contains(QStringLiteral("TESTIGO DE CARGA"))) << testigo.toStdString();
  EXPECT_EQ(testigo.count(QStringLiteral("Avellaneda")), 1) << testigo.toStdString();
}

}  // namespace
