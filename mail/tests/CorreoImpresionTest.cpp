// The automatic mail over the program's own printing road: the demo company's saved voucher,
// its print data and its report through the real report engine, as a PDF to a real SMTP
// server.

#include "mail/tests/PruebaCorreoAutomatico.h"
#include "platform/printing/FuenteDatos.h"
#include "platform/printing/MotorImpresion.h"
#include "platform/printing/MotorInformes.h"

using namespace mail;

namespace {

class CorreoImpresion : public CorreoAutomatico {
 protected:
  bool conDemo() const override { return true; }
  void SetUp() override {
    CorreoAutomatico::SetUp();
    InstalaImpresionCorreo(nullptr);  // the default road
    printing::InstalaMotorImpresion(std::make_unique<printing::MotorInformes>(
        std::make_shared<printing::FuenteAdo>([] { return gDB().gCnn; })));
  }
  void TearDown() override {
    printing::InstalaMotorImpresion(nullptr);
    CorreoAutomatico::TearDown();
  }
};

TEST_F(CorreoImpresion, ElAjusteGrabadoSaleConSuReporteEnPdf) {
  activador("AJP", 0, "1", "Ajuste");
  ejecuta(
      QStringLiteral("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SUCURSAL, "
                     "NUMERO, LETRA, FECHA) VALUES ('AJP', '000100000001X', 0, '0001', "
                     "'00000001', 'X', '2026-01-02 00:00:00.000')"));
  verifica(QStringLiteral("AJP"), QString(), QStringLiteral("000100000001X"));

  const auto mails = peer_->mails(1);
  ASSERT_EQ(mails.size(), 1);
  const QStringList archivos = archivosEnvio();
  ASSERT_EQ(archivos.size(), 1) << archivos.join(' ').toStdString();
  EXPECT_TRUE(archivos[0].endsWith(QStringLiteral("/000100000001X1.PDF")));
  EXPECT_EQ(Adjuntos(mails[0], "application/pdf"), QList<QByteArray>{LeeArchivo(archivos[0])});
  const QString texto = TextoPdf(archivos[0]);
  for (const char* esperado : {"Tornillo autoperforante", "Taladro percutor 750 W"})
    EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n"
                                                             << texto.toStdString();
  // The print rows were filled for the voucher.
  EXPECT_GT(valor(QStringLiteral("SELECT count(*) FROM AUX_MV_CPTE WHERE TC = 'AJP'")).toInt(), 0);
  EXPECT_EQ(log("status"), QStringList{QStringLiteral("OK")});
}

}  // namespace
