// What the operator typed or what a voucher stored survives: the entry in progress holds the
// last accepted value when the program is killed, and comes back with its header's names.
#include "voucher/window/tests/FrmZxAlmacenPrueba.h"

#include "platform/dialogs/MsgBox.h"
#include "platform/forms/testing/FormDriver.h"
#include "stock/ColumnasGrilla.h"
#include "ui/codelookup/BusquedaCodigo.h"

#include <QDialog>
#include <QLineEdit>

namespace {

using forms::testing::FormDriver;
using vwin::FrmZxAlmacen;
namespace c = stock::col;

using EntradaConservada = VentanaAlmacenPrueba;

// 101 x 4 and 108 x 6 typed, Enter after the 6, then the program killed: the file it left
// holds both quantities, and the recovery brings them back with the motive's and the
// deposit's names.
TEST_F(EntradaConservada, LaUltimaCantidadTecleadaVuelveConLaCarga) {
  {
    FrmZxAlmacen& v = Abre(QString());
    v.BusquedaCodigo1->DeshabilitarBCTodos = true;
    v.BusquedaCodigo2->DeshabilitarBCTodos = true;
    FormDriver d(&v);
    Nuevo(v, QStringLiteral("IR"), QStringLiteral("1"));
    d.ClickCell(QStringLiteral("MSFlexGrid2"), 1, c::Articulo);
    d.Type(QStringLiteral("101\r4\r108\r6\r"));
    ASSERT_EQ(v.Grilla().TextMatrix(2, c::Articulo).trimmed(), QStringLiteral("108"));
    ASSERT_EQ(v.Grilla().TextMatrix(2, c::Cantidad).trimmed(), QStringLiteral("6"));
    // kill -9: nothing more reaches the file, and the instance's hold on it is gone.
    ventana_.reset();
    vwin::LiberaAutosave();
  }
  cajas_->expectMsgBox(dialogs::vbYes, QStringLiteral("Hay una carga pendiente sin grabar."));
  FrmZxAlmacen& w = Abre(QString());
  cajas_->verify();
  const grid::FlexGrid& g = w.Grilla();
  EXPECT_EQ(g.TextMatrix(1, c::Articulo).trimmed(), QStringLiteral("101"));
  EXPECT_EQ(g.TextMatrix(1, c::Cantidad).trimmed(), QStringLiteral("4"));
  EXPECT_EQ(g.TextMatrix(2, c::Articulo).trimmed(), QStringLiteral("108"));
  EXPECT_EQ(g.TextMatrix(2, c::Cantidad).trimmed(), QStringLiteral("6"));
  const QString motivo = valor(QStringLiteral("SELECT Descripcion FROM V_TA_MotivoStock WHERE "
                                              "LTRIM(IdMotivoStock) = '1'"))
                             .toString()
                             .trimmed();
  const QString deposito =
      valor(QStringLiteral("SELECT Descripcion FROM V_TA_Deposito WHERE LTRIM(IdDeposito) = '1'"))
          .toString()
          .trimmed();
  ASSERT_FALSE(motivo.isEmpty());
  EXPECT_EQ(w.lblDescMotivo->text(), motivo);
  EXPECT_EQ(w.LblDescDeposito->text(), deposito);
}

// A new voucher clears the window's header, never the boxes of a form shown over it (the
// mail of the voucher just saved names its own "TxtFields").
TEST_F(EntradaConservada, UnComprobanteNuevoNoVaciaElFormularioQueTieneEncima) {
  FrmZxAlmacen& v = Abre(QString());
  v.PonCampo(QStringLiteral("ControladoPor"), QStringLiteral("escrito"));
  auto* correo = new QDialog(&v);
  auto* para = new QLineEdit(correo);
  para->setObjectName(QStringLiteral("TxtFields"));
  para->setText(QStringLiteral("deposito@example.com"));
  v.Inicializa();
  EXPECT_TRUE(v.Campo(QStringLiteral("ControladoPor")).isEmpty());
  EXPECT_EQ(para->text(), QStringLiteral("deposito@example.com"));
}

}  // namespace
