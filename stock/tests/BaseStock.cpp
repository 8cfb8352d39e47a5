/*
 * Prepares each posting test and clears up after it: it opens the demo database, sets the session
 * globals, sizes an empty grid and installs fake services that work on the fixture's own members.
 * Through those members a test chooses the voucher number, makes numbering fail and sees which
 * ledger entries were requested. A test adds lines, posts them, runs the resulting statements and
 * reads the stored rows back as texts to compare.
 */
#include "stock/tests/BaseStock.h"

#include "data/DB_Dll.h"
#include "data/ModGrabacion.h"
#include "session/ModSesion.h"
#include "stock/ServiciosComprobante.h"

namespace {

// Holds plain pointers to members of the fixture and owns none of them, so it must be uninstalled
// before the fixture is destroyed.
class ServiciosDePrueba : public stock::ServiciosComprobante {
 public:
  ServiciosDePrueba(QString* numero, QStringList* asientos, int* fallas)
      : numero_(numero), asientos_(asientos), fallas_(fallas) {}
  QString Obtener_Nro_Comprobante(const QString&, const QString&, const QString&) override {
    // Each failure uses up one count: with 1 the first request raises and a retry gets the number.
    if (*fallas_ > 0 && (*fallas_)--)
      throw vb::RuntimeError(-2147217871, QStringLiteral("Tiempo de espera agotado"));
    return *numero_;
  }
  QString ActualizaTalonario(const QString& tc, const QString&, const QString&,
                             const QString& numero, const QString& letra) override {
    return QStringLiteral(" UPDATE V_TA_CPTE SET ") + letra + QStringLiteral("_ULTIMO_NRO = ") +
           numero + QStringLiteral(" WHERE CODIGO = '") + tc + QStringLiteral("'");
  }
  QString GeneraAsientoStock(stock::Grilla&, const QString&, const QString&, const QString&,
                             const QString&, const QString&, const QString&, int tipo,
                             long soloRegistro) override {
    // Records kind 1 for the whole voucher as "1", and kind 1 for grid row 2 alone as "1@2".
    asientos_->append(soloRegistro ? QStringLiteral("%1@%2").arg(tipo).arg(soloRegistro)
                                   : QString::number(tipo));
    return QString();
  }

 private:
  QString* numero_;
  QStringList* asientos_;
  int* fallas_;
};

}  // namespace

void BaseStock::SetUp() {
  BaseDatosPrueba::SetUp();
  // The reset comes before the assignments below, which it would otherwise wipe.
  ReiniciaGlobalesSesion();
  abreBaseDemo();
  ASSERT_TRUE(gDB().gOpenFlag);
  gUnidadNegocio = QStringLiteral("   1");
  gCaja = QStringLiteral("1");
  gUnidadMedidaKG = QStringLiteral("   2");
  gUnidadMedidaM3 = QStringLiteral("   7");
  gUnidadMedidaBL = QStringLiteral("   6");
  gUsaStockUdKg = false;
  grilla_.SetCols(101);
  // Row 0 stays as the heading, so the first line a test adds is row 1.
  grilla_.SetRows(1);
  stock::InstalaServiciosComprobante(
      std::make_unique<ServiciosDePrueba>(&numeroPE_, &asientos_, &fallasNumero_));
}

void BaseStock::TearDown() {
  // Drops the fake while the members it points at still exist.
  stock::InstalaServiciosComprobante(nullptr);
  ReiniciaGlobalesSesion();
  BaseDatosPrueba::TearDown();
}

void BaseStock::linea(const QMap<int, QString>& celdas) {
  // Rows count from 0, so the old row count is the index of the new last row.
  const long fila = grilla_.Rows();
  grilla_.SetRows(fila + 1);
  for (auto it = celdas.begin(); it != celdas.end(); ++it)
    grilla_.SetTextMatrix(fila, it.key(), it.value());
}

stock::ParametrosPosteo BaseStock::parametros(const QString& tc, const QString& numero) {
  stock::ParametrosPosteo p;
  p.TC = tc;
  p.SucNroLetra = numero;
  p.fecha = QStringLiteral("15/03/2026");
  p.IdDeposito = stock::ValorCabecera::De(QStringLiteral("1"));
  p.IdMotivoStock = stock::ValorCabecera::De(QStringLiteral("1"));
  return p;
}

bool BaseStock::postea(stock::ParametrosPosteo& p) {
  ClsCmnCptes clase;
  clase.ActualizaStock(grilla_, p);
  return !p.HayError;
}

bool BaseStock::graba(const QString& sqlTemp) {
  bool hayError = false;
  long nro = 0;
  QString ejecutado, descripcion;
  GActualizarDatoScript({sqlTemp}, hayError, nro, false, false, ejecutado, descripcion, false);
  return !hayError;
}

QList<QStringList> BaseStock::filas(const QString& tc, const QString& numero,
                                    const QString& columnas) {
  ado::Recordset rs;
  const QString sql =
      QStringLiteral("SELECT ") + columnas + QStringLiteral(" FROM ZX_ALMACEN WHERE TC = '") + tc +
      QStringLiteral("' AND IdComprobante = '") + numero + QStringLiteral("' ORDER BY Secuencia");
  QList<QStringList> r;
  if (!rs.Open(sql, gDB().gCnn)) {
    // A query that cannot run marks the test as failed and gives an empty list instead of stopping
    // the test here.
    ADD_FAILURE() << sql.toStdString();
    return r;
  }
  for (; !rs.EOF(); rs.MoveNext()) {
    QStringList f;
    for (int i = 0; i < rs.Fields().Count(); ++i) {
      const QVariant v = rs.Fields(i).Value();
      // A null is spelled NULL so that expectations can tell it from a stored empty text.
      f << (v.isNull() ? QStringLiteral("NULL") : gUtiles().ObtieneValorCampo(v));
    }
    r << f;
  }
  return r;
}

void BaseStock::comparaFilas(const QList<QStringList>& obtenidas,
                             const QList<QStringList>& esperadas) {
  // Must be fatal, because the loop indexes the obtained rows by the positions of the expected
  // ones. It leaves this helper only; the calling test goes on.
  ASSERT_EQ(obtenidas.size(), esperadas.size());
  for (qsizetype i = 0; i < esperadas.size(); ++i)
    EXPECT_EQ(obtenidas[i], esperadas[i]) << "fila " << i + 1;
}
