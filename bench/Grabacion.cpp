#include <sqlite3.h>

#include <QString>

#include <QStringList>
#include <cstdio>
#include <cstdlib>

#include "bench/BaseBench.h"
#include "bench/Medicion.h"
#include "bench/Medidas.h"
#include "data/DB_Dll.h"
#include "data/ModGrabacion.h"

namespace bench {
namespace {

// The stock rows of one voucher as the posting writes them (every column named, ISO dates so
// that SQLite reads the same text unchanged).
QStringList filasComprobante(int numero, int filas) {
  QStringList out;
  out.reserve(filas);
  for (int i = 1; i <= filas; ++i)
    out << QStringLiteral(
               "INSERT INTO ZX_ALMACEN (TC,IdComprobante,IdComplemento,Secuencia,Fecha,IdCaja,"
               "IdDeposito,IDDEPOSITO_DESTINO,IdPosicion,IdArticulo,Descripcion,NroLote,"
               "ControladoPor,IdOrigen,NroSerie,IdUnidad,Cantidad,CantidadUD,IdUnidadBase,"
               "IdMotivoStock,PrecioVenta,Importe_S_Iva,Costo,Impuestos,DtoItem,Tc_Origen,"
               "IdComprobante_Origen,Id_Origen,IVARI,IVARNI,EQUIV_UDBASE,IDINSERT,IDCOMPULSA,"
               "Oferta,IdVendedor,Importe_Ud,Ud_Pr,UNEGOCIO,ARTMONEDA,ARTCOTIZACION,EnComodato,"
               "CANT_BL,CANT_KG,CANT_M3) VALUES ('AJP','%1X',0,%2,'2026-12-21 10:30:00.000',"
               "'   1','   1','','','%3','Artículo de prueba','','',NULL,NULL,'   1',%4,%4,"
               "'   1','   1',0,0,12.5,0,0,NULL,NULL,0,21,0,1,0,0,0,'',0,'   1','   1','   1',1,"
               "0,0,0,0)")
               .arg(QStringLiteral("0009%1").arg(numero, 8, 10, QLatin1Char('0')))
               .arg(i)
               .arg(QStringLiteral("%1").arg(1000 + i % 5000, 25))
               .arg(1 + i % 7);
  return out;
}

void grabaPorPrograma(const QStringList& filas) {
  bool hayError = false;
  long nro = 0;
  QString sql, descripcion;
  GActualizarDatoScript(filas, hayError, nro, false, false, sql, descripcion, false);
  if (hayError) {
    std::fprintf(stderr, "%s\n", descripcion.toUtf8().constData());
    std::abort();
  }
}

void grabaPorExec(sqlite3* db, const QStringList& filas) {
  const QByteArray texto = (QStringLiteral("BEGIN;\n") + filas.join(QStringLiteral(";\n")) +
                            QStringLiteral(";\nCOMMIT;"))
                               .toUtf8();
  char* msg = nullptr;
  if (sqlite3_exec(db, texto.constData(), nullptr, nullptr, &msg) != SQLITE_OK) {
    std::fprintf(stderr, "%s\n", msg);
    std::abort();
  }
}

}  // namespace

void MideGrabacion(const BaseBench& base) {
  gDB().gCnn = std::make_shared<ado::Connection>();
  if (!gDB().gCnn->Open(base.cadenaConexion())) std::abort();
  gDB().gOpenFlag = true;
  int numero = 0;
  // Each run saves a voucher of its own, so that every run inserts new rows.
  auto programa = [&](int filas) { grabaPorPrograma(filasComprobante(++numero, filas)); };
  auto referencia = [&](int filas) { grabaPorExec(base.db(), filasComprobante(++numero, filas)); };
  const Cifras mil = Compara([&] { programa(1000); }, [&] { referencia(1000); }, 11, 1);
  Imprime("generic save 1000 stock rows", mil, 1.5);
  // A 10,000-row save ends in a commit whose disk writes vary by half from round to round:
  // nine rounds a side.
  const Cifras diezMil = Compara([&] { programa(10000); }, [&] { referencia(10000); }, 9, 1);
  Imprime("generic save 10000 stock rows", diezMil, 1.5);
  ImprimeReferencia("generic save 10000 rows against 10 x 1000",
                    {diezMil.programa, mil.programa * 10});
  // The file grows with every run and the balance triggers slow down with it, raw as much as
  // ours: linear means growing no faster than the raw engine does over the same runs.
  Imprime("generic save 10000 rows against 1000 rows grown as the raw engine grows (linear)",
          {diezMil.programa, mil.programa * diezMil.referencia / mil.referencia}, 1.2);
  gDB().gCnn->Close();
}

void MideDisparadores() {
  // Two fresh databases of the same size, one without the triggers.
  const BaseBench con(100000, 5000), sin(100000, 5000);
  sin.exec(
      "DROP TRIGGER tr_ZX_ALMACEN_alta; DROP TRIGGER tr_ZX_ALMACEN_baja; "
      "DROP TRIGGER tr_ZX_ALMACEN_cambio");
  int numero = 100000;
  // A round is a whole save, which a loaded machine slows by up to 2x: many rounds a side.
  Imprime("1000 stock rows with the balance triggers, against without",
          Compara([&] { grabaPorExec(con.db(), filasComprobante(++numero, 1000)); },
                  [&] { grabaPorExec(sin.db(), filasComprobante(++numero, 1000)); }, 31, 1),
          1.25);
}

}  // namespace bench
