// Printing a 1,000-line voucher: the report engine rendering the test print to PDF (rows read,
// laid out, painted) against a plain QPainter loop drawing the same texts in the same places on
// a QPdfWriter; and the preview's first page on the screen from the call.

#include "bench/BaseBench.h"
#include "bench/Medicion.h"
#include "platform/ado/Connection.h"
#include "platform/printing/MotorInformes.h"
#include "platform/printing/Pintor.h"
#include "platform/printing/VistaPrevia.h"

#include <QApplication>
#include <QBuffer>
#include <QPdfWriter>

#include <cstdio>

namespace {

// Must name the same TC and IdComprobante that LlenaComprobante writes, or the report selects no
// rows.
const QString kSeleccion =
    QStringLiteral("{ZX_ALMACEN.TC} = 'IR' AND {ZX_ALMACEN.IDCOMPROBANTE} = '000100009999X'");

void LlenaComprobante(const bench::BaseBench& base, int lineas) {
  base.exec("BEGIN");
  for (int i = 1; i <= lineas; ++i) {
    const QByteArray sql =
        QStringLiteral(
            "INSERT INTO ZX_ALMACEN (TC, IdComprobante, IdComplemento, Secuencia, Fecha,"
            " IdDeposito, IdArticulo, Descripcion, NroLote, IdUnidad, Cantidad) VALUES ('IR',"
            " '000100009999X', 0, %1, '2026-12-20 00:00:00.000', '%2', 'ART%1',"
            " 'Artículo de prueba número %1', 'L%1', 'UN', %1)")
            .arg(i)
            .arg(i <= lineas / 2 ? QStringLiteral("   1") : QStringLiteral("   2"))
            .toUtf8();
    base.exec(sql.constData());
  }
  base.exec("COMMIT");
}

// The same texts, lines and positions as the laid-out pages, drawn straight.
void BuclePlano(const printing::Documento& doc) {
  // The PDF is written to memory, so this side spends no time on a file.
  QBuffer salida;
  salida.open(QIODevice::WriteOnly);
  QPdfWriter pdf(&salida);
  // Resolution and page layout are set before the painter starts, so that the first page already
  // has them.
  pdf.setResolution(300);
  pdf.setPageLayout(printing::DisposicionDe(doc));
  QPainter p(&pdf);
  // Turns the layout's millimetres into device dots: at 300 dpi k is about 11.81, so 20 mm becomes
  // 236 dots.
  const double k = pdf.logicalDpiX() / 25.4;
  const int total = int(doc.paginas.size());
  for (int n = 0; n < total; ++n) {
    // The painter has already begun the first page; a call for n = 0 would leave a blank one in
    // front.
    if (n) pdf.newPage();
    for (const printing::Trazo& t : doc.paginas[size_t(n)].trazos) {
      if (t.tipo == printing::Elemento::Linea) {
        p.drawLine(QLineF(t.linea.p1() * k, t.linea.p2() * k));
        continue;
      }
      p.setFont(t.fuente);
      p.drawText(QRectF(t.caja.x() * k, t.caja.y() * k, t.caja.width() * k, t.caja.height() * k),
                 int(t.alineacion) | Qt::AlignVCenter,
                 printing::TextoDePagina(t.texto, n + 1, total));
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Qt reads this when QApplication is constructed, so it has to be set before.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  bench::BaseBench base(0, 0);
  LlenaComprobante(base, 1000);
  auto cnn = std::make_shared<ado::Connection>();
  if (!cnn->Open(base.cadenaConexion())) {
    std::fprintf(stderr, "no se pudo abrir la base de prueba\n");
    return 1;
  }
  // The source's lambda holds cnn by reference, so cnn must outlive motor.
  printing::MotorInformes motor(std::make_shared<printing::FuenteAdo>([&] { return cnn; }));
  const QString pdf = base.archivo(QStringLiteral("testigo.pdf"));
  // Laid out once, before any timing: the plain loop pays for drawing only, while programa also
  // reads and lays out on every run.
  const printing::Documento doc = motor.Prepara(QStringLiteral("STK5"), {}, kSeleccion, {});

  auto programa = [&] {
    motor.SetDestinoSalida(motor.DestinoArchivo());
    motor.AsignaOpcion(QStringLiteral("PrintFileName"), pdf);
    motor.AsignaOpcion(QStringLiteral("PrintFileType"), printing::kArchivoPdf);
    motor.ImprimeReporte(QStringLiteral("STK5"), {}, kSeleccion, QString(), {}, {});
  };
  auto plano = [&] { BuclePlano(doc); };
  const bench::Cifras pdfCifras = bench::Compara(programa, plano, 5, 1);
  std::printf("pages of the 1,000-line voucher: %d\n", int(doc.paginas.size()));
  bench::Imprime("1,000-line voucher to PDF, against a plain QPainter loop", pdfCifras, 3);

  // From the call to the first page painted in the preview window (grab paints it now).
  motor.muestraVista = [](printing::VistaPrevia& vista) {
    vista.show();
    QApplication::processEvents();
    vista.grab();
  };
  auto vistaPrevia = [&] {
    // programa left the destination on the file, so it is set back to the screen here.
    motor.SetDestinoSalida(motor.DestinoPantalla());
    motor.ImprimeReporte(QStringLiteral("STK5"), {}, kSeleccion, QString(), {}, {});
  };
  // The two sides do different work here, so the ratio is printed without a goal; the preview's
  // own limit is in seconds, below.
  const bench::Cifras vistaCifras = bench::Compara(vistaPrevia, plano, 5, 1);
  bench::ImprimeReferencia(
      "preview's first page of the 1,000-line voucher, against a plain "
      "QPainter loop to PDF",
      vistaCifras);
  // The figures are in microseconds: 250,000 prints as 0.250 s.
  std::printf("preview's first page of the 1,000-line voucher: %.3f s (limit 0.3 s)\n",
              vistaCifras.programa / 1e6);
  return 0;
}
