/*
 * Prepares a demo database, a session and a window, then drives the save code directly, without
 * the commands or their message boxes. A test fills the header first, then the lines, and ends
 * with a save, a change or an annulment. Those three differ only in the state flags they set
 * before the shared call to ActualizarDatos. The voucher number typed in the header is remembered,
 * because the key used to look up stored rows is built from it.
 */
#include "voucher/window/tests/GrabacionPrueba.h"

#include "data/GlobalesSesion.h"
#include "session/ModSesion.h"
#include "stock/ComprobantesContables.h"
#include "stock/LiteralStock.h"
#include "stock/ServiciosComprobante.h"
#include "voucher/grid/Columnas.h"
#include "voucher/window/GrabacionComprobante.h"

#include <QFile>

#include <sqlite3.h>

namespace col = vgrid::col;

void GrabacionPrueba::SetUp() {
  BaseDatosPrueba::SetUp();
  // The reset comes before the session values are set below, so nothing from an earlier test mixes
  // with them.
  ReiniciaGlobalesSesion();
  ruta_ = abreBaseDemo();
  // A fatal failure here keeps the test body from running against a closed database.
  ASSERT_TRUE(gDB().gOpenFlag);
  gUsuarioLogeado = "ADMIN";
  gUnidadNegocio = "   1";
  gCaja = "1";
  stock::InstalaServiciosComprobante(std::make_unique<ComprobantesContables>());
  v.estado.gPermiteModificar = true;  // the default mode's right to change stored vouchers
  for (const auto& [tc, nombre] :
       QList<QPair<QString, QString>>{{"IR", "Ingreso a depósito"},
                                      {"VS", "Vale de salida"},
                                      {"AJP", "Ajuste positivo de stock"},
                                      {"AJN", "Ajuste negativo de stock"},
                                      {"SI", "Stock inicial"}})
    v.AgregaTipo(tc, nombre);
}

void GrabacionPrueba::TearDown() {
  stock::InstalaServiciosComprobante(nullptr);
  ReiniciaGlobalesSesion();
  BaseDatosPrueba::TearDown();
}

void GrabacionPrueba::cabecera(const QString& tc, const QString& numero, const QString& fecha,
                               const QString& deposito) {
  // A failed assertion leaves only this helper, so the calling test goes on with the previous
  // number and boxes.
  ASSERT_TRUE(v.EligeTipo(tc));
  numero_ = numero;
  v.PonCampo("SUCURSAL", "0001");
  v.PonCampo("NUMERO", numero);
  v.PonCampo("LETRA", "X");
  v.PonCampo("FECHA", fecha);
  v.PonCampo("IdMotivoStock", "1");
  v.PonCampo("IdDeposito", deposito);
}

void GrabacionPrueba::linea(const QString& articulo, const QString& cantidad,
                            const QMap<int, QString>& otras) {
  grid::FlexGrid& g = *v.grilla;
  // The last row is reused while its article cell is empty; otherwise one is added. With Rows() at
  // 2 and row 1 taken, f becomes 2 and the grid grows to 3 rows.
  long f = g.Rows() - 1;
  if (!g.TextMatrix(f, col::Articulo).isEmpty()) g.SetRows(++f + 1);
  QMap<int, QString> celdas{{col::Articulo, articulo},
                            {col::Unidad, "1"},
                            {col::Cantidad, cantidad},
                            {col::Coeficiente, "1"},
                            {col::IdUnidadBase, "1"},
                            {col::CantidadUD, cantidad},
                            {col::PideSerie, "0"},
                            {col::PideLote, "0"},
                            {col::EsPerecedero, "0"},
                            {col::PideTalle, "0"},
                            {col::InsumosPorPorcentaje, "0"},
                            {col::Costo, stock::PrimerValor("SELECT Costo FROM V_MA_ARTICULOS "
                                                            "WHERE LTRIM(IDARTICULO) = " +
                                                            stock::Texto(articulo))}};
  // The caller's cells are merged last, so they replace a default in the same column or add a new
  // one.
  for (auto it = otras.begin(); it != otras.end(); ++it) celdas[it.key()] = it.value();
  for (auto it = celdas.begin(); it != celdas.end(); ++it) g.SetTextMatrix(f, it.key(), it.value());
}

void GrabacionPrueba::ponCantidad(long fila, const QString& cantidad) {
  v.grilla->SetTextMatrix(fila, col::Cantidad, cantidad);
  // Both quantities hold the same value because the lines are entered with a coefficient of 1;
  // changing one alone would leave the row inconsistent.
  v.grilla->SetTextMatrix(fila, col::CantidadUD, cantidad);
}

void GrabacionPrueba::actualiza() {
  // Errors from an earlier run are cleared, so what a test reads afterwards belongs to this one.
  v.estado.mHayError = v.estado.mCpteDuplicado = false;
  vwin::GrabacionComprobante(v).ActualizarDatos();
}

void GrabacionPrueba::graba() {
  // One of the three flags is true at a time; the other two are cleared because a test may save,
  // change and annul in the same window.
  v.estado.mEsAlta = true;
  v.estado.mEsModificacion = v.estado.mEsBaja = false;
  actualiza();
}

void GrabacionPrueba::cambia() {
  v.estado.mEsModificacion = true;
  v.estado.mEsAlta = v.estado.mEsBaja = false;
  actualiza();
}

void GrabacionPrueba::anula() {
  v.estado.mEsBaja = true;
  v.estado.mEsAlta = v.estado.mEsModificacion = false;
  actualiza();
}

long GrabacionPrueba::cuenta(const QString& desdeDonde) {
  return valor("SELECT COUNT(*) FROM " + desdeDonde).toLongLong();
}

// Needs the path that SetUp stores, and writes to the file without passing through the session's
// connection.
void GrabacionPrueba::directo(const char* sql) { EjecutaEnArchivo(ruta_, sql); }
