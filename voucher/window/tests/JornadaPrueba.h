#pragma once
// The working day's fixture: the real stock voucher window offscreen on the demo database,
// driven with real keys, with the stock by article, warehouse, lot and serial, the audit rows
// and the error log read back after each step and compared with figures worked out by hand.

#include "voucher/window/tests/FrmZxAlmacenPrueba.h"

#include "platform/dialogs/MsgBox.h"
#include "platform/forms/testing/FormDriver.h"
#include "stock/ColumnasGrilla.h"
#include "stock/ComprobantesContables.h"
#include "stock/ListaSeriesLotes.h"
#include "stock/ServiciosComprobante.h"
#include "ui/codelookup/BusquedaCodigo.h"
#include "ui/commandbar/UtilKor.h"
#include "ui/common/EntornoComun.h"

#include <QDir>
#include <QFile>
#include <QMap>

#include <memory>
#include <string>

namespace jornada {

using forms::testing::FormDriver;
using vwin::FrmZxAlmacen;
namespace c = stock::col;

// Stock in the stock unit by "article|warehouse|lot|serial", annulled rows left out, zero
// balances dropped.
using Saldos = QMap<QString, double>;

class JornadaTrabajo : public VentanaAlmacenPrueba {
 protected:
  void SetUp() override {
    VentanaAlmacenPrueba::SetUp();
    gUnidadNegocio = QStringLiteral("   1");
    gCaja = QStringLiteral("1");
    stock::InstalaServiciosComprobante(std::make_unique<ComprobantesContables>());
    // The import's report is opened with its program: kept here instead.
    gEntornoComun().ejecutaArchivo = [this](const QString& archivo, bool) {
      abiertos_ << archivo;
      return true;
    };
    saldos_ = {{"101|1||", 2000},          {"101|2||", 500},          {"102|1||SN-0001", 1},
               {"102|1||SN-0002", 1},      {"102|1||SN-0003", 1},     {"103|1|L-2026-01|", 40},
               {"103|2|L-2026-02|", 12},   {"104|1|M-BLANCO-U|", 30}, {"104|1|L-NEGRO-U|", 25},
               {"105|1|01/06/2026|", 120}, {"105|1|15/06/2026|", 80}, {"106|1||", 35.5},
               {"108|1||", 3000}};
    acciones_ = Acciones();  // the demo's opening count
  }
  void TearDown() override {
    gEntornoComun().ejecutaArchivo = nullptr;
    stock::InstalaServiciosComprobante(nullptr);
    VentanaAlmacenPrueba::TearDown();
  }

  Saldos Leidos() {
    ado::Recordset rs;
    Saldos r;
    const QString sql = QStringLiteral(
        "SELECT LTRIM(IdArticulo), LTRIM(IdDeposito), COALESCE(LTRIM(NroLote), ''), "
        "COALESCE(LTRIM(NroSerie), ''), SUM(CantidadUD) FROM ZX_ALMACEN WHERE COALESCE(Anulado, "
        "0) = 0 GROUP BY LTRIM(IdArticulo), LTRIM(IdDeposito), COALESCE(LTRIM(NroLote), ''), "
        "COALESCE(LTRIM(NroSerie), '')");
    if (!rs.Open(sql, gDB().gCnn)) ADD_FAILURE() << "balances not read";
    for (; !rs.EOF(); rs.MoveNext()) {
      const double cantidad = rs.Fields(4).Value().toDouble();
      if (cantidad == 0) continue;
      QStringList k;
      for (int i = 0; i < 4; ++i) k << rs.Fields(i).Value().toString().trimmed();
      r[k.join('|')] = cantidad;
    }
    return r;
  }
  static std::string Texto(const Saldos& s) {
    std::string r;
    for (auto it = s.begin(); it != s.end(); ++it)
      r += it.key().toStdString() + " = " + QString::number(it.value()).toStdString() + "\n";
    return r;
  }
  // The hand-worked changes of a step applied; then the database must say the same.
  void Comprueba(const char* paso, const Saldos& cambios) {
    for (auto it = cambios.begin(); it != cambios.end(); ++it) {
      saldos_[it.key()] += it.value();
      if (saldos_[it.key()] == 0) saldos_.remove(it.key());
    }
    EXPECT_EQ(Texto(Leidos()), Texto(saldos_)) << paso;
  }

  // The audit rows, "TC|voucher|action" in the order they were written.
  QStringList Acciones() {
    ado::Recordset rs;
    QStringList r;
    if (!rs.Open(QStringLiteral("SELECT LTRIM(TC), IdComprobante, Tipo_accion FROM "
                                "V_MV_CPTEACCIONES ORDER BY Id"),
                 gDB().gCnn))
      ADD_FAILURE() << "audit rows not read";
    for (; !rs.EOF(); rs.MoveNext())
      r << rs.Fields(0).Value().toString().trimmed() + QLatin1Char('|') +
               rs.Fields(1).Value().toString() + QLatin1Char('|') +
               rs.Fields(2).Value().toString().trimmed();
    return r;
  }
  // The audit rows a step adds, worked out by hand, and no error logged on the way.
  void CompruebaRegistro(const char* paso, const QStringList& nuevas) {
    acciones_ << nuevas;
    EXPECT_EQ(Acciones().join(QLatin1Char('\n')).toStdString(),
              acciones_.join(QLatin1Char('\n')).toStdString())
        << paso;
    QFile log(QDir(dir_.path()).filePath(QStringLiteral("KVERR.LOG")));
    const QByteArray errores = log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
    EXPECT_TRUE(errores.isEmpty()) << paso << ": " << errores.toStdString();
  }

  // The window of a mode, with a driver and the type-ahead drop-down off.
  FrmZxAlmacen& Ventana(const QString& modo) {
    d_.reset();
    ventana_.reset();
    vwin::LiberaAutosave();
    // Every voucher before was saved or annulled: its entry is archived, none is offered.
    EXPECT_FALSE(vwin::ExisteCargaPendiente())
        << "before the window of mode " << modo.toStdString();
    FrmZxAlmacen& v = Abre(modo);
    v.BusquedaCodigo2->DeshabilitarBCTodos = true;
    d_ = std::make_unique<FormDriver>(&v);
    return v;
  }
  // Article and quantity typed into the next empty row of the grid.
  void Teclea(FrmZxAlmacen& v, const QString& articulo, const QString& cantidad) {
    const long fila = Fila(v);
    d_->ClickCell(QStringLiteral("MSFlexGrid2"), fila, c::Articulo);
    d_->Type(articulo + '\r');
    d_->ClickCell(QStringLiteral("MSFlexGrid2"), fila, c::Cantidad);
    d_->Type(cantidad + '\r');
    ASSERT_EQ(v.Grilla().TextMatrix(fila, c::Articulo).trimmed(), articulo);
  }
  // The row of the next line: the last one when it is still empty.
  static long Fila(FrmZxAlmacen& v) {
    grid::FlexGrid& g = v.Grilla();
    long f = g.Rows() - 1;
    if (!g.TextMatrix(f, c::Articulo).trimmed().isEmpty()) g.SetRows(++f + 1);
    return f;
  }
  // A line with the cells the line entry leaves for an article in its stock unit.
  long Pone(FrmZxAlmacen& v, const QString& articulo, const QString& unidad,
            const QString& cantidad, const QMap<int, QString>& otras = {}) {
    const long f = Fila(v);
    grid::FlexGrid& g = v.Grilla();
    QMap<int, QString> celdas{{c::Articulo, articulo},   {c::Unidad, unidad},
                              {c::Cantidad, cantidad},   {c::Coeficiente, "1"},
                              {c::IdUnidadBase, unidad}, {c::CantidadUD, cantidad},
                              {c::PideSerie, "0"},       {c::PideLote, "0"},
                              {c::PideTalle, "0"},       {c::Costo, "1"}};
    for (auto it = otras.begin(); it != otras.end(); ++it) celdas[it.key()] = it.value();
    for (auto it = celdas.begin(); it != celdas.end(); ++it)
      g.SetTextMatrix(f, it.key(), it.value());
    return f;
  }
  // F2, answered as the operator: save, no proof print (unless testigo), no positions.
  void Graba(FrmZxAlmacen& v, const char* foto, bool posiciones = false, bool testigo = false) {
    dialogs::ScriptedDialogs& cajas = d_->Boxes();
    cajas.expectMsgBox(dialogs::vbYes, QStringLiteral("Confirma la Grabación"));
    cajas.expectMsgBox(testigo ? dialogs::vbYes : dialogs::vbNo,
                       QStringLiteral("Testigo de Cargas"));
    if (posiciones) cajas.expectMsgBox(dialogs::vbNo, QStringLiteral("Asignar Posiciones"));
    d_->Screenshot(QStringLiteral("jornada-%1").arg(QLatin1String(foto)));
    numero_ = v.NumeroComprobante();
    d_->Press(113);
    cajas.verify();
    EXPECT_FALSE(v.Estado().mHayError) << foto;
  }

  // A stored voucher brought up by its number: the number typed and the letter box left.
  void Carga(FrmZxAlmacen& v, const QString& tc, const QString& numero) {
    ASSERT_TRUE(v.EligeTipo(tc));
    v.PonCampo(QStringLiteral("SUCURSAL"), QStringLiteral("0001"));
    v.PonCampo(QStringLiteral("NUMERO"), numero);
    v.PonCampo(QStringLiteral("LETRA"), QStringLiteral("X"));
    ASSERT_TRUE(d_->Focus(QStringLiteral("txtFields(2)")));
    d_->Tab();
    ASSERT_TRUE(v.Estado().mEsModificacion) << "voucher " << numero.toStdString() << " not loaded";
  }

  std::unique_ptr<FormDriver> d_;
  Saldos saldos_;
  QString numero_;  // the key of the voucher saved last
  QStringList abiertos_;
  QStringList acciones_;  // the audit rows expected so far
};

}  // namespace jornada
