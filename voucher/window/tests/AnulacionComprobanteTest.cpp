// The annulment of a stored voucher as one transaction, on the demo database.

#include "voucher/window/tests/GrabacionPrueba.h"

#include "data/GlobalesSesion.h"
#include "platform/dialogs/MsgBox.h"

#include <QDate>

namespace {

const QString kTitulo = "Aviso al operador";

class Anulacion : public GrabacionPrueba {
 protected:
  // Starts with a blank and ends in a complete condition, so callers put a table name before it
  // and further AND terms after it. The type is fixed to IR; the adjustment test writes its own
  // conditions.
  QString delComprobante() const {
    return " WHERE TC = 'IR' AND IdComprobante = '" + clave() + "'";
  }
  // Counts stored lines, not vouchers: the two-line receipt below gives 2 while in force and 0
  // once annulled.
  long vigentes() { return cuenta("ZX_ALMACEN" + delComprobante() + " AND Anulado = 0"); }
  long auditoria(const char* accion) {
    return cuenta("V_MV_CPTEACCIONES" + delComprobante() + " AND Tipo_accion = '" + accion + "'");
  }
  // A receipt of screws and nuts with its ledger entry, saved.
  void reciboGrabado(const QString& numero = "00000001") {
    // The setting and the subledger row must be there before graba(), because the tests that
    // follow look for the receipt's ledger rows in MV_ASIENTOS.
    fijaCfg("AsientosXStock", "SI");
    ejecuta("INSERT INTO MA_SUBDIARIOSCOMPROBANTES (TC, Subdiario) VALUES ('IR', '   1')");
    cabecera("IR", numero);
    linea("101", "10");
    linea("108", "20");
    graba();
    ASSERT_FALSE(v.estado.mHayError);
  }
  // To be called before anula(), so that the answers are ready when the question and then the
  // success notice come up.
  void confirmaAnulacion() {
    cajas_->expectMsgBox(dialogs::vbYes, "¿Realmente desea anular este comprobante?", kTitulo);
    cajas_->expectMsgBox(dialogs::vbOK, "El Comprobante fue anulado con éxito", kTitulo);
  }
};

TEST_F(Anulacion, ASavedVoucherIsAnnulledWithItsDerivedPartsAndLedger) {
  reciboGrabado();
  // Consumption parts made from it go with it; other vouchers made from it do not.
  for (const char* tc : {"PE", "VS"})
    ejecuta(QString("INSERT INTO ZX_ALMACEN (TC, IdComprobante, IdComplemento, Secuencia, "
                    "IdArticulo, Cantidad, Tc_Origen, IdComprobante_Origen, Anulado) VALUES "
                    "('%1', '000100000009X', 0, 1, '101', 1, 'IR', '%2', 0)")
                .arg(tc, clave()));
  confirmaAnulacion();
  anula();
  EXPECT_FALSE(v.estado.mHayError);
  EXPECT_EQ(vigentes(), 0);
  // Both lines are still stored: annulling marks the voucher's rows and deletes none of them,
  // while the ledger entry checked below is really removed.
  EXPECT_EQ(cuenta("ZX_ALMACEN" + delComprobante()), 2);
  EXPECT_EQ(cuenta("ZX_ALMACEN WHERE TC = 'PE' AND Anulado = 1"), 1);
  EXPECT_EQ(cuenta("ZX_ALMACEN WHERE TC = 'VS' AND Anulado = 0"), 1);
  EXPECT_EQ(auditoria("B"), 1);
  EXPECT_EQ(cuenta("MV_ASIENTOS WHERE TC = 'IR' AND NUMERO = '00000001'"), 0);
  // The annulled rows keep the number: it is not handed out again.
  EXPECT_EQ(cuenta("V_MV_CTROL_CPTE WHERE TC = 'IR' AND NUMERO = '00000001'"), 1);
  // No transaction may stay open after the success path either.
  EXPECT_EQ(gDB().gCnn->tranCount(), 0);
}

// The right to annul is checked at annulment time, not only when the voucher was opened.
TEST_F(Anulacion, AnnullingNeedsTheRightToChangeStoredVouchers) {
  reciboGrabado();
  struct Caso {
    bool permite, transferencia;
    const char* usuario;
    const char* mensaje;
  };
  // Each case isolates one reason. The first has user ADMIN and no transfer, so the refusal must
  // come from gPermiteModificar; the second grants that permission and is refused because user
  // DEPOSITO is annulling a transfer.
  for (const Caso& c : {Caso{false, false, "ADMIN", "En este modo no se pueden anular"},
                        Caso{true, true, "DEPOSITO", "Solo un administrador puede anular"}}) {
    SCOPED_TRACE(c.mensaje);
    v.estado.gPermiteModificar = c.permite;
    v.estado.pEsTransferencia = c.transferencia;
    gUsuarioLogeado = c.usuario;
    // The refusal is the only box scripted: it has to come before any question about annulling.
    cajas_->expectMsgBox(dialogs::vbOK, c.mensaje, kTitulo);
    anula();
    EXPECT_TRUE(v.estado.mHayError);
    EXPECT_EQ(vigentes(), 2);
    EXPECT_EQ(auditoria("B"), 0);
  }
}

// An adjustment that closed an inventory opens it again when annulled.
TEST_F(Anulacion, AnAdjustmentAnnulledReopensItsInventory) {
  cabecera("AJP", "00000002");
  linea("101", "5");
  graba();
  ASSERT_FALSE(v.estado.mHayError);
  // Two closed inventories, one carrying this adjustment's number and one carrying another's, so
  // that an update reaching too far would show.
  ejecuta(
      "INSERT INTO MV_INVENTARIOSCAB (FECHA, IdDeposito, FINALIZADA, consolidado, "
      "AJUSTESTOCK) VALUES ('2026-03-15', '   1', 1, 1, '" +
      clave() + "'), ('2026-03-16', '   1', 1, 1, '000100000009X')");
  confirmaAnulacion();
  anula();
  ASSERT_FALSE(v.estado.mHayError);
  // Reopening clears both flags and the link to the adjustment; ISNULL lets the link be either
  // null or empty.
  EXPECT_EQ(cuenta("MV_INVENTARIOSCAB WHERE FINALIZADA = 0 AND consolidado = 0 AND "
                   "ISNULL(AJUSTESTOCK, '') = ''"),
            1);
  EXPECT_EQ(cuenta("MV_INVENTARIOSCAB WHERE AJUSTESTOCK = '000100000009X' AND FINALIZADA = 1"), 1);
  // The column holds the adjustment's number, as the suite's inventories write it.
  EXPECT_EQ(valor("SELECT AJUSTESTOCK FROM MV_INVENTARIOSCAB WHERE FINALIZADA = 1"),
            QVariant("000100000009X"));
}

TEST_F(Anulacion, NoAnnulsNothing) {
  reciboGrabado();
  cajas_->expectMsgBox(dialogs::vbNo, "¿Realmente desea anular este comprobante?");
  cajas_->expectMsgBox(dialogs::vbOK, "El Comprobante no fue anulado", kTitulo);
  anula();
  // Answering No is not an error: mHayError stays False although nothing was annulled, unlike in
  // the refusals.
  EXPECT_FALSE(v.estado.mHayError);
  EXPECT_EQ(vigentes(), 2);
  EXPECT_EQ(auditoria("B"), 0);
}

// Nothing is asked and nothing is written for a voucher that cannot be annulled.
TEST_F(Anulacion, ANeverSavedOrAnnulledVoucherIsRefused) {
  struct Caso {
    bool grabado, anulado;
    const char* mensaje;
  };
  // The unsaved case has to come first. The last check counts the control rows of the whole type
  // IR, so the receipt saved by the second case would turn its expected 0 into 1.
  for (const Caso& c : {Caso{false, false, "no está grabado: no hay nada que anular."},
                        Caso{true, true, "ya está anulado."}}) {
    SCOPED_TRACE(c.mensaje);
    if (c.grabado) reciboGrabado("00000002");
    // Annulled directly in the table, so the refusal depends on the stored flag and not on an
    // earlier run of anula().
    if (c.anulado) ejecuta("UPDATE ZX_ALMACEN SET Anulado = 1" + delComprobante());
    if (!c.grabado) cabecera("IR", "00000005");
    // Taken after the setup, so that whatever saving the receipt wrote there is not counted
    // against the refused annulment.
    const long auditorias = cuenta("V_MV_CPTEACCIONES");
    cajas_->expectMsgBox(dialogs::vbOK, c.mensaje, kTitulo);
    anula();
    EXPECT_TRUE(v.estado.mHayError);
    EXPECT_EQ(cuenta("V_MV_CPTEACCIONES"), auditorias);
    EXPECT_EQ(cuenta("V_MV_CTROL_CPTE WHERE TC = 'IR'"), c.grabado ? 1 : 0);
  }
}

TEST_F(Anulacion, ARefusedAnnulmentChangesNothing) {
  reciboGrabado();
  // The trigger makes the audit row fail after the operator has said Yes. In SQLite, RAISE(ABORT)
  // undoes just the failing statement and leaves the transaction open, so earlier changes
  // disappear only if the annulment itself rolls back.
  directo(
      "CREATE TRIGGER tr_prueba BEFORE INSERT ON V_MV_CPTEACCIONES BEGIN "
      "SELECT RAISE(ABORT, 'auditoria rechazada'); END");
  cajas_->expectMsgBox(dialogs::vbYes, "¿Realmente desea anular");
  // The database's own error text has to reach the operator.
  cajas_->expectMsgBox(dialogs::vbOK, "auditoria rechazada");
  anula();
  EXPECT_TRUE(v.estado.mHayError);
  EXPECT_EQ(vigentes(), 2);
  EXPECT_GT(cuenta("MV_ASIENTOS WHERE TC = 'IR' AND NUMERO = '00000001'"), 0);
  EXPECT_EQ(gDB().gCnn->tranCount(), 0);
}

// Two receptions of the demo's purchase order: annulling one gives the order the state the
// other leaves it in; annulling that one too leaves it not received.
TEST_F(Anulacion, AReceptionUndoneGivesTheOrderTheStateOfTheReceptionsInForce) {
  auto recepcion = [&](const QString& numero, const QString& fecha,
                       const QList<QPair<QString, QString>>& lineas) {
    // Cuts the grid to the caption and one line, then blanks that line, so the second reception
    // does not carry over lines of the first.
    v.grilla->SetRows(2);
    for (int k = 0; k < v.grilla->Cols(); ++k) v.grilla->SetTextMatrix(1, k, QString());
    cabecera("IR", numero, fecha);
    // These four boxes name the order being received; joined as branch, number and letter they
    // give 000100000001X, the IDCOMPROBANTE in orden below.
    v.PonCampo("TC_Origen", "OC");
    v.PonCampo("SUCURSAL_O", "0001");
    v.PonCampo("NUMERO_O", "00000001");
    v.PonCampo("LETRA_O", "X");
    for (const auto& [articulo, cantidad] : lineas) linea(articulo, cantidad);
    graba();
    ASSERT_FALSE(v.estado.mHayError);
  };
  recepcion("00000001", "10/03/2026", {{"101", "600"}});
  recepcion("00000002", "15/03/2026", {{"101", "400"}, {"108", "2000"}});
  // The order is put by hand into the closed, fully received state of the second reception, so the
  // values checked later must come from the annulment. The updates have no WHERE and touch all
  // orders; the checks look at this one.
  ejecuta("UPDATE C_MV_CPTE SET fecharecepcion = '2026-03-15', cerrada = 1");
  ejecuta(
      "UPDATE C_MV_CPTEINSUMOS SET controladopor = 'RECEPCIONADO|000100000002X', "
      "Recepcionado = CANTIDAD, RecepcionadoUD = CANTIDAD");
  const QString orden = " WHERE TC = 'OC' AND IDCOMPROBANTE = '000100000001X'";
  auto recibido = [&](const char* articulo) {
    return valor("SELECT Recepcionado FROM C_MV_CPTEINSUMOS" + orden +
                 " AND LTRIM(IDARTICULO) = '" + articulo + "'")
        .toDouble();
  };

  confirmaAnulacion();
  anula();  // the second reception, still on screen
  ASSERT_FALSE(v.estado.mHayError);
  // The date falls back from the 15th to the 10th, the day of the reception still in force.
  EXPECT_EQ(valor("SELECT fecharecepcion FROM C_MV_CPTE" + orden).toDateTime().date(),
            QDate(2026, 3, 10));
  EXPECT_EQ(valor("SELECT cerrada FROM C_MV_CPTE" + orden).toInt(), 0);
  // Here 000100000001X is the number of the first reception, which happens to equal the order's.
  // Both order lines carry the mark, even article 108, which that reception did not bring.
  EXPECT_EQ(
      cuenta("C_MV_CPTEINSUMOS" + orden + " AND controladopor = 'RECEPCIONADO|000100000001X'"), 2);
  // Article 101 had 600 + 400 received, and losing the second reception leaves 600; article 108
  // came only with the second, so its 2000 drop to 0.
  EXPECT_EQ(recibido("101"), 600);
  EXPECT_EQ(recibido("108"), 0);

  // Only the header is filled in again, with no lines entered, so the annulment has to find the
  // first reception by its type and number.
  cabecera("IR", "00000001", "10/03/2026");
  confirmaAnulacion();
  anula();
  ASSERT_FALSE(v.estado.mHayError);
  // With no reception left in force the date becomes null, and both lines lose their mark and
  // their quantities.
  EXPECT_TRUE(valor("SELECT fecharecepcion FROM C_MV_CPTE" + orden).isNull());
  EXPECT_EQ(cuenta("C_MV_CPTEINSUMOS" + orden +
                   " AND controladopor = '' AND Recepcionado = 0 "
                   "AND RecepcionadoUD = 0"),
            2);
}

}  // namespace
