// The save of a voucher as one transaction, on the demo database.

#include "voucher/window/tests/GrabacionPrueba.h"

#include "platform/dialogs/MsgBox.h"
#include "session/ModServidor.h"
#include "session/ModSesion.h"
#include "voucher/grid/Columnas.h"
#include "voucher/window/CorreoComprobante.h"
#include "voucher/window/GrabacionSentencias.h"

namespace col = vgrid::col;

namespace {

class Grabacion : public GrabacionPrueba {
 protected:
  QString delComprobante() const {
    return " WHERE TC = 'IR' AND IdComprobante = '" + clave() + "'";
  }
  long filasStock() { return cuenta("ZX_ALMACEN" + delComprobante()); }
  long filasAsiento() {
    return cuenta("MV_ASIENTOS WHERE TC = 'IR' AND SUCURSAL = '0001' AND NUMERO = '00000001'");
  }
  long registro() {
    return cuenta("V_MV_CTROL_CPTE WHERE TC = 'IR' AND SUCURSAL = '0001' AND NUMERO = '00000001'");
  }
  long ultimoNumero() {
    return valor("SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = 'IR' AND TALONARIO = 1")
        .toLongLong();
  }
  // Receipts keep ledger entries in the stock subdiary.
  void conAsientos() {
    fijaCfg("AsientosXStock", "SI");
    ejecuta("INSERT INTO MA_SUBDIARIOSCOMPROBANTES (TC, Subdiario) VALUES ('IR', '   1')");
  }
  // A receipt of 10 screws with ledger entries, saved.
  void reciboGrabado() {
    conAsientos();
    cabecera("IR", "00000001");
    v.PonCampo("ControladoPor", "Revisó O'Brien");
    linea("101", "10");
    graba();
    ASSERT_FALSE(v.estado.mHayError);
  }
  // The audit row of every save is refused: the last statement of the batch fails.
  void auditoriaRechazada() {
    directo(
        "CREATE TRIGGER tr_prueba_auditoria BEFORE INSERT ON V_MV_CPTEACCIONES BEGIN "
        "SELECT RAISE(ABORT, 'auditoria rechazada'); END");
  }
};

TEST_F(Grabacion, ANewReceiptIsSavedWithItsNumberLedgerAndAuditRows) {
  reciboGrabado();
  EXPECT_FALSE(v.estado.mCpteDuplicado);
  EXPECT_EQ(valor("SELECT Cantidad FROM ZX_ALMACEN" + delComprobante()).toDouble(), 10);
  EXPECT_EQ(valor("SELECT ControladoPor FROM ZX_ALMACEN" + delComprobante()).toString(),
            "Revisó O'Brien");
  EXPECT_EQ(registro(), 1);
  EXPECT_GT(filasAsiento(), 0);
  EXPECT_EQ(valor("SELECT Tipo_accion FROM V_MV_CPTEACCIONES" + delComprobante()).toString(), "A");
  EXPECT_EQ(ultimoNumero(), 2);
  EXPECT_EQ(gDB().gCnn->tranCount(), 0);
  EXPECT_TRUE(v.aviso.isEmpty());
}

// The check after a save finds the voucher's rows by its key: the same answer as comparing the
// type trimmed, whatever blanks and case the type was stored with.
TEST_F(Grabacion, TheRowsOfASavedVoucherAreFoundByItsTypeHoweverItWasStored) {
  reciboGrabado();
  const QString numero = clave();
  const struct {
    const char* guardado;  // TC as the rows hold it
    const char* buscado;   // the window's type
    bool halla;
  } casos[] = {{"IR", "IR", true}, {"  IR", "IR", true}, {" IR ", " IR", true},
               {"ir", "IR", true}, {"XIR", "IR", false}, {"IR", "IRX", false},
               {"IR", "I", false}, {"IR", " IR ", true}};
  QString antes = QStringLiteral("IR");
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.guardado) + " / " + c.buscado);
    ejecuta(QStringLiteral("UPDATE ZX_ALMACEN SET TC = '%1' WHERE TC = '%2' AND IdComprobante = "
                           "'%3'")
                .arg(QLatin1String(c.guardado), antes, numero));
    antes = QLatin1String(c.guardado);
    const QString recortado =
        QStringLiteral("ZX_ALMACEN WHERE LTRIM(RTRIM(TC)) = '%1' AND IDCOMPROBANTE = '%2'")
            .arg(QString::fromLatin1(c.buscado).trimmed(), numero);
    const QString sql = vwin::SentenciaCuentaFilas(QLatin1String(c.buscado), numero);
    EXPECT_EQ(valor(sql).toLongLong(), cuenta(recortado));
    EXPECT_EQ(cuenta(recortado) > 0, c.halla);
  }
}

TEST_F(Grabacion, AChangeReplacesTheRowsAndTheLedgerLines) {
  reciboGrabado();
  const long asientos = filasAsiento();
  ASSERT_GT(asientos, 0);
  ponCantidad(1, "7");
  linea("108", "5");
  cambia();
  ASSERT_FALSE(v.estado.mHayError);
  EXPECT_EQ(filasStock(), 2);
  EXPECT_EQ(valor("SELECT SUM(Cantidad) FROM ZX_ALMACEN" + delComprobante()).toDouble(), 12);
  // Both articles book on one stock account: the first save's lines are gone, not doubled.
  EXPECT_EQ(filasAsiento(), asientos);
  EXPECT_EQ(registro(), 1);
  EXPECT_EQ(cuenta("V_MV_CPTEACCIONES" + delComprobante() + " AND Tipo_accion = 'A'"), 1);
  EXPECT_EQ(cuenta("V_MV_CPTEACCIONES" + delComprobante() + " AND Tipo_accion = 'M'"), 1);
}

// A number another station saved first: the save takes the next free one inside its own
// transaction, shows it in the header and leaves it for the command to tell.
TEST_F(Grabacion, ANumberSavedByAnotherStationGivesWayToTheNextFreeOne) {
  ejecuta(
      "INSERT INTO V_MV_CTROL_CPTE (TC, SUCURSAL, NUMERO, LETRA) VALUES "
      "('IR', '0001', '00000001', 'X'), ('IR', '0001', '00000002', 'X')");
  cabecera("IR", "00000001");
  linea("101", "10");
  graba();
  EXPECT_FALSE(v.estado.mHayError);
  EXPECT_FALSE(v.estado.mCpteDuplicado);
  EXPECT_EQ(v.Campo("NUMERO"), "00000003");
  EXPECT_EQ(v.estado.mNumeroAsignado, "0001 00000003X");
  EXPECT_EQ(filasStock(), 0);
  EXPECT_EQ(cuenta("ZX_ALMACEN WHERE TC = 'IR' AND IdComprobante = '000100000003X'"), 1);
  EXPECT_EQ(cuenta("AUX_ERR"), 0);
  EXPECT_EQ(ultimoNumero(), 4);
  EXPECT_EQ(gDB().gCnn->tranCount(), 0);
}

// A purchase invoice carries the supplier's number: a taken one is refused, not replaced.
TEST_F(Grabacion, APurchaseInvoicesTakenNumberIsRefusedNotReplaced) {
  v.AgregaTipo("FCC", "Factura de compra");
  ejecuta(
      "INSERT INTO V_MV_CTROL_CPTE (TC, SUCURSAL, NUMERO, LETRA) VALUES "
      "('FCC', '0001', '00000001', 'X')");
  cabecera("FCC", "00000001");
  linea("101", "10");
  graba();
  EXPECT_TRUE(v.estado.mHayError);
  EXPECT_TRUE(v.estado.mCpteDuplicado);
  EXPECT_EQ(v.Campo("NUMERO"), "00000001");
  EXPECT_EQ(cuenta("ZX_ALMACEN WHERE TC = 'FCC'"), 0);
  EXPECT_EQ(cuenta("AUX_ERR WHERE Error = 2627"), 1);
  EXPECT_EQ(gDB().gCnn->tranCount(), 0);
}

TEST_F(Grabacion, ASaveRefusedAtItsLastStatementLeavesNothing) {
  conAsientos();
  auditoriaRechazada();
  cabecera("IR", "00000001");
  linea("101", "10");
  cajas_->expectMsgBox(dialogs::vbOK, "auditoria rechazada", "Aviso al Operador!");
  graba();
  EXPECT_TRUE(v.estado.mHayError);
  EXPECT_FALSE(v.estado.mCpteDuplicado);
  EXPECT_EQ(filasStock(), 0);
  EXPECT_EQ(filasAsiento(), 0);
  EXPECT_EQ(registro(), 0);
  EXPECT_EQ(cuenta("AUX_ERR WHERE sql LIKE 'BEGIN TRANSACTION %'"), 1);
  EXPECT_EQ(ultimoNumero(), 1);
  EXPECT_EQ(gDB().gCnn->tranCount(), 0);
}

// A refused change keeps the stored voucher whole, its ledger lines included.
TEST_F(Grabacion, ARefusedChangeKeepsTheStoredRowsAndLedgerLines) {
  reciboGrabado();
  const long asientos = filasAsiento();
  auditoriaRechazada();
  ponCantidad(1, "7");
  cajas_->expectMsgBox(dialogs::vbOK, "auditoria rechazada");
  cambia();
  EXPECT_TRUE(v.estado.mHayError);
  EXPECT_EQ(valor("SELECT Cantidad FROM ZX_ALMACEN" + delComprobante()).toDouble(), 10);
  EXPECT_EQ(filasAsiento(), asientos);
}

// Another station annulled the voucher while this one was correcting it: nothing is written,
// so the voucher stays out of stock.
TEST_F(Grabacion, AChangeOfAVoucherAnnulledMeanwhileIsRefused) {
  reciboGrabado();
  ejecuta("UPDATE ZX_ALMACEN SET Anulado = 1" + delComprobante());
  const long asientos = filasAsiento();
  ponCantidad(1, "7");
  cajas_->expectMsgBox(dialogs::vbOK, "ya no está vigente", "Aviso al Operador!");
  cambia();
  EXPECT_TRUE(v.estado.mHayError);
  EXPECT_EQ(cuenta("ZX_ALMACEN" + delComprobante() + " AND ISNULL(Anulado, 0) = 0"), 0);
  EXPECT_EQ(valor("SELECT Cantidad FROM ZX_ALMACEN" + delComprobante()).toDouble(), 10);
  EXPECT_EQ(filasAsiento(), asientos);
  EXPECT_EQ(cuenta("V_MV_CPTEACCIONES" + delComprobante() + " AND Tipo_accion = 'M'"), 0);
  EXPECT_EQ(gDB().gCnn->tranCount(), 0);
}

// With ledger entries on, a voucher whose motive has no account is not saved without its
// entry: the operator hears which motive lacks it.
TEST_F(Grabacion, AMotiveWithoutAccountRefusesTheSaveWithLedgerEntriesOn) {
  conAsientos();
  cabecera("IR", "00000001");
  v.PonCampo("IdMotivoStock", "5");
  linea("101", "10");
  cajas_->expectMsgBox(dialogs::vbOK,
                       "El motivo de stock 5 (Transferencia) no tiene cuenta "
                       "contable");
  graba();
  EXPECT_TRUE(v.estado.mHayError);
  EXPECT_EQ(filasStock(), 0);
  EXPECT_EQ(registro(), 0);
  EXPECT_EQ(ultimoNumero(), 1);
  EXPECT_EQ(gDB().gCnn->tranCount(), 0);
}

TEST_F(Grabacion, APostingRefusalSendsNothingAndKeepsTheLedgerLines) {
  reciboGrabado();
  const long asientos = filasAsiento();
  gUnidadNegocio.clear();
  cajas_->expectMsgBox(dialogs::vbOK, "ERROR EN ASIGNACION DE UNIDAD DE NEGOCIO");
  cambia();
  EXPECT_TRUE(v.estado.mHayError);
  EXPECT_EQ(filasAsiento(), asientos);
  EXPECT_EQ(filasStock(), 1);
}

// A commit the server refuses is rolled back: no later commit of open transactions saves it.
TEST_F(Grabacion, ARefusedCommitIsRolledBackAndNeverCommittedLater) {
  directo(
      "CREATE TABLE PRUEBA_PADRE (Id INTEGER PRIMARY KEY);"
      "CREATE TABLE PRUEBA_HIJO (Id INTEGER REFERENCES PRUEBA_PADRE (Id) DEFERRABLE INITIALLY "
      "DEFERRED);"
      "CREATE TRIGGER tr_prueba_commit AFTER INSERT ON V_MV_CPTEACCIONES BEGIN "
      "INSERT INTO PRUEBA_HIJO (Id) VALUES (99); END");
  cabecera("IR", "00000001");
  linea("101", "10");
  cajas_->expectMsgBox(dialogs::vbOK, QString(), "Aviso al Operador!");
  graba();
  EXPECT_TRUE(v.estado.mHayError);
  EXPECT_EQ(gDB().gCnn->tranCount(), 0);
  ConfirmaTransaccionesAbiertas();
  EXPECT_EQ(filasStock(), 0);
  EXPECT_EQ(registro(), 0);
  EXPECT_EQ(ultimoNumero(), 1);
}

TEST_F(Grabacion, NoModeSetWritesNothing) {
  cabecera("IR", "00000001");
  linea("101", "10");
  actualiza();
  EXPECT_FALSE(v.estado.mHayError);
  EXPECT_EQ(filasStock(), 0);
  EXPECT_EQ(cuenta("V_MV_CPTEACCIONES"), 1);  // the demo's own
}

TEST_F(Grabacion, ARefusedOriginSendsNothing) {
  cabecera("IR", "00000001");
  v.PonCampo("TC_Origen", "OC");
  v.PonCampo("SUCURSAL_O", "0001");
  v.PonCampo("NUMERO_O", "00000099");
  v.PonCampo("LETRA_O", "X");
  linea("101", "10");
  v.validaOrigen = [] { return false; };
  graba();
  EXPECT_TRUE(v.estado.mHayError);
  EXPECT_EQ(v.estado.mCpteOrigen, "000100000099X");
  EXPECT_EQ(filasStock(), 0);
}

// The automatic e-mail goes out for a new voucher only, a return of a consumption part
// (always saved as new) included.
TEST_F(Grabacion, TheAutomaticMailFollowsANewVoucherOnly) {
  struct Correo : vwin::EnvioCorreo {
    QStringList* enviados;
    void VerificaeMail(const QString& cuenta, const QString& tc, const QString& id, bool pantalla,
                       bool forzar) override {
      *enviados << cuenta + "|" + tc + "|" + id + (pantalla || forzar ? "|!" : "");
    }
  };
  QStringList enviados;
  auto correo = std::make_unique<Correo>();
  correo->enviados = &enviados;
  vwin::InstalaEnvioCorreo(std::move(correo));
  v.AgregaTipo("DVPE", "Devolución de parte de consumo");
  reciboGrabado();
  cambia();
  EXPECT_EQ(enviados, QStringList{"|IR|" + clave()});

  cabecera("DVPE", "00000001");
  cambia();
  vwin::InstalaEnvioCorreo(nullptr);
  ASSERT_FALSE(v.estado.mHayError);
  EXPECT_TRUE(v.estado.mEsAlta);
  EXPECT_FALSE(v.estado.mEsModificacion);
  EXPECT_EQ(cuenta("V_MV_CTROL_CPTE WHERE TC = 'DVPE'"), 1);
  EXPECT_EQ(enviados.size(), 2);
}

// A fault while the save is being built: Retry builds it again; Ignore, like Abort, sends
// nothing, since a batch with a step left out would be saved as if whole.
TEST_F(Grabacion, AFaultWhileBuildingIsRetriedOrSendsNothing) {
  int numero = 0;
  for (const int respuesta : {dialogs::vbRetry, dialogs::vbIgnore, dialogs::vbAbort}) {
    SCOPED_TRACE(respuesta);
    cabecera("IR", QString::number(++numero).rightJustified(8, '0'));
    v.PonCampo("TC_Origen", "OC");
    linea("101", "10");
    int llamadas = 0;
    v.validaOrigen = [&] {
      if (++llamadas == 1) throw vb::RuntimeError(9, "Subíndice fuera del intervalo");
      return true;
    };
    cajas_->expectMsgBox(respuesta, "Subíndice fuera del intervalo");
    graba();
    const bool grabado = respuesta == dialogs::vbRetry;
    EXPECT_EQ(v.estado.mHayError, !grabado);
    EXPECT_EQ(filasStock(), grabado ? 1 : 0);
    EXPECT_EQ(gDB().gCnn->tranCount(), 0);
  }
}

// A window opened for a warehouse request marks that request done.
TEST_F(Grabacion, ARequestIsMarkedDoneByItsOwnNumber) {
  ejecuta("INSERT INTO SOLICITUDPNL (NroSolicitud, finalizada) VALUES ('7', 0)");
  ejecuta("INSERT INTO SOLICITUDPNLDET (nrosolicitud) VALUES ('7')");
  v.estado.pLlamadaInterna = true;
  v.estado.pNroSolicitud = 7;
  cabecera("IR", "00000001");
  linea("101", "10");
  graba();
  ASSERT_FALSE(v.estado.mHayError);
  EXPECT_EQ(valor("SELECT finalizada FROM SOLICITUDPNL WHERE NroSolicitud = '7'").toInt(), 1);
  EXPECT_TRUE(valor("SELECT FhHsConfirmacion FROM SOLICITUDPNLDET").toDateTime().isValid());
}

}  // namespace
