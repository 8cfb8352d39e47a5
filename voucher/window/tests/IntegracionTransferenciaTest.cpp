// A transfer into a warehouse of another company through the window's commands: its copy
// in that company's database follows every save, failure and annulment of the voucher.

#include "voucher/window/tests/IntegracionPrueba.h"

#include "data/DB_Dll.h"
#include "data/testing/LecturaFilas.h"
#include "platform/ado/Connection.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/grid/FlexGrid.h"
#include "session/LBM_Common.h"
#include "voucher/grid/Columnas.h"

#include <QFile>

namespace {

using vwin::testing::IntegracionPrueba;

class IntegracionTransferencia : public IntegracionPrueba {
 protected:
  void SetUp() override {
    IntegracionPrueba::SetUp();
    const QString otra = creaBase("empresa2.db", true);
    bool oracle = false;
    AgregaBaseArchivo("EMPRESA2", otra, "u", QString(), "sqlite", QString(), oracle);
    ejecuta("UPDATE V_TA_DEPOSITO SET Empresa = 'EMPRESA2' WHERE IDDEPOSITO = '   2'");
    v.estado.pEsTransferencia = true;
    remota_.gServidor = "sqlite";
    remota_.gDBName = otra;
    remota_.gUsuario = remota_.gUserPassWord = "u";
  }
  void TearDown() override {
    if (remota_.gOpenFlag) remota_.gCnn->Close();
    IntegracionPrueba::TearDown();
  }

  // A transfer of screws and a lot of paint from the central warehouse to the one of the
  // other company, as the header's destination sets it.
  void transferencia() {
    nuevo("TR");
    v.PonCampo("IdDepositoDestino", "2");
    v.estado.mBaseDestino = "EMPRESA2";
    linea("101", "5");
    linea("103", "4", "|L-2026-01|", "|4|");
  }
  const ado::ConnectionPtr& remota() {
    if (!remota_.gOpenFlag) remota_.OpenServerADODB(false, 3, QString(), false, false);
    return remota_.gCnn;
  }
  // The copy's rows in the other company: warehouse, article, lot, quantity, annulled.
  QStringList copia() {
    QStringList r;
    for (const QStringList& f : FilasConsulta("SELECT IdDeposito, IdArticulo, NroLote, Cantidad, "
                                              "Anulado FROM ZX_ALMACEN WHERE TC = 'TR' ORDER BY "
                                              "Secuencia",
                                              remota(), TextoCelda::ComoCampo))
      r << f.join('/');
    return r;
  }
  QString auditoriasRemotas() {
    ado::Recordset rs;
    EXPECT_TRUE(
        rs.Open("SELECT GROUP_CONCAT(Tipo_accion, '') FROM V_MV_CPTEACCIONES WHERE "
                "TC = 'TR'",
                remota()));
    return gUtiles().ObtieneValorCampo(rs.Fields(0).Value());
  }
  long locales(const char* condicion = "1 = 1") {
    return cuenta(QString("ZX_ALMACEN WHERE TC = 'TR' AND ") + condicion);
  }

  DB_Dll remota_;
};

TEST_F(IntegracionTransferencia, TheCopyFollowsTheSaveTheChangeAndTheAnnulment) {
  transferencia();
  const QString clave = v.NumeroComprobante();
  grabar(false);
  ASSERT_FALSE(v.estado.mHayError);
  EXPECT_EQ(copia(), (QStringList{"2/101//5/Falso", "2/103/L-2026-01/4/Falso"}));
  EXPECT_EQ(auditoriasRemotas(), "A");
  // Here the lines only leave the central warehouse, and keep where they went.
  EXPECT_EQ(locales("IdDeposito = '   1' AND Cantidad < 0 AND IDDEPOSITO_DESTINO = '   2'"), 2);
  EXPECT_EQ(locales(), 2);
  EXPECT_EQ(saldo("101", "1"), 1995);
  EXPECT_EQ(saldo("101", "2"), 500);
  EXPECT_EQ(saldo("103", "1", "L-2026-01"), 36);

  abre("TR", clave);
  EXPECT_EQ(v.Campo("IdDepositoDestino"), "2");
  EXPECT_EQ(v.estado.mBaseDestino, "EMPRESA2");
  ASSERT_EQ(v.Grilla().Rows(), 3);
  v.Grilla().SetTextMatrix(1, vgrid::col::Cantidad, "7");
  v.Grilla().SetTextMatrix(1, vgrid::col::CantidadUD, "7");
  grabar(false);
  ASSERT_FALSE(v.estado.mHayError);
  EXPECT_EQ(copia(), (QStringList{"2/101//7/Falso", "2/103/L-2026-01/4/Falso"}));
  EXPECT_EQ(auditoriasRemotas(), "AM");
  EXPECT_EQ(locales(), 2);
  EXPECT_EQ(saldo("101", "1"), 1993);

  abre("TR", clave);
  borrar(false);  // the copy's annulment ends it without the success message
  EXPECT_FALSE(v.estado.mHayError);
  EXPECT_EQ(copia(), (QStringList{"2/101//7/Verdadero", "2/103/L-2026-01/4/Verdadero"}));
  EXPECT_EQ(locales("Anulado = 1"), 2);
  EXPECT_EQ(saldo("101", "1"), 2000);
  EXPECT_EQ(saldo("103", "1", "L-2026-01"), 40);
  EXPECT_EQ(v.archivados.size(), 3);
}

// The copy is committed before the local voucher: a local commit refused after it takes the
// copy back, so that nothing of the transfer stays alive in either company.
TEST_F(IntegracionTransferencia, ALocalCommitRefusedAfterTheCopyLeavesNoCopy) {
  directo(
      "CREATE TABLE PRUEBA_PADRE (Id INTEGER PRIMARY KEY);"
      "CREATE TABLE PRUEBA_HIJO (Id INTEGER REFERENCES PRUEBA_PADRE (Id) DEFERRABLE INITIALLY "
      "DEFERRED);"
      "CREATE TRIGGER tr_prueba_commit AFTER INSERT ON V_MV_CPTEACCIONES BEGIN "
      "INSERT INTO PRUEBA_HIJO (Id) VALUES (99); END");
  transferencia();
  cajas_->expectMsgBox(dialogs::vbYes, "Confirma la Grabación?");
  cajas_->expectMsgBox(dialogs::vbOK, QString(), "Aviso al Operador!");
  comando("GRABAR");
  EXPECT_TRUE(v.estado.mHayError);
  EXPECT_TRUE(copia().isEmpty());
  EXPECT_EQ(auditoriasRemotas(), "") << "the copy taken back leaves no audit row of its own";
  EXPECT_EQ(locales(), 0);
  EXPECT_EQ(saldo("101", "1"), 2000);
  EXPECT_TRUE(v.archivados.isEmpty());
  EXPECT_EQ(v.Grilla().TextMatrix(1, vgrid::col::Articulo), "101");
  EXPECT_TRUE(v.barra->Enabled());

  // A change refused the same way: the new copy over there does not match the voucher kept
  // here, so it is taken back too and the user is told to save again.
  directo("DROP TRIGGER tr_prueba_commit");
  const QString clave = v.NumeroComprobante();
  grabar(false);
  ASSERT_EQ(copia().size(), 2);
  directo(
      "CREATE TRIGGER tr_prueba_commit AFTER INSERT ON V_MV_CPTEACCIONES BEGIN "
      "INSERT INTO PRUEBA_HIJO (Id) VALUES (99); END");
  abre("TR", clave);
  v.Grilla().SetTextMatrix(1, vgrid::col::Cantidad, "7");
  v.Grilla().SetTextMatrix(1, vgrid::col::CantidadUD, "7");
  cajas_->expectMsgBox(dialogs::vbYes, "Confirma la Grabación?");
  cajas_->expectMsgBox(dialogs::vbOK, "fue retirada. Grábelo otra vez");
  cajas_->expectMsgBox(dialogs::vbOK, QString(), "Aviso al Operador!");
  comando("GRABAR");
  EXPECT_TRUE(v.estado.mHayError);
  EXPECT_TRUE(copia().isEmpty());
  EXPECT_EQ(saldo("101", "1"), 1995);  // the stored voucher as it was
  directo("DROP TRIGGER tr_prueba_commit");
  grabar(false);
  EXPECT_EQ(copia(), (QStringList{"2/101//7/Falso", "2/103/L-2026-01/4/Falso"}));
}

// Inside the company a transfer posts both warehouses here, and nothing goes elsewhere.
// A saved transfer into the other company, sent to a warehouse of this one: its copy there is
// taken out, so the goods do not stay in both companies.
TEST_F(IntegracionTransferencia, ATransferRedirectedHereWithdrawsItsCopyThere) {
  transferencia();
  const QString clave = v.NumeroComprobante();
  grabar(false);
  ASSERT_EQ(copia().size(), 2);
  abre("TR", clave);
  v.PonCampo("IdDepositoDestino", "3");
  v.estado.mBaseDestino.clear();
  grabar(false);
  ASSERT_FALSE(v.estado.mHayError);
  EXPECT_TRUE(copia().isEmpty());
  EXPECT_EQ(auditoriasRemotas(), "AB");
  EXPECT_EQ(saldo("101", "1"), 1995);
  EXPECT_EQ(saldo("101", "3"), 5);
  EXPECT_EQ(saldo("103", "3", "L-2026-01"), 4);
}

// The other company cannot be reached when the change is saved: the change stands here and
// the operator hears that the copy there is still live.
TEST_F(IntegracionTransferencia, ACopyThatCannotBeWithdrawnIsToldToTheOperator) {
  transferencia();
  const QString clave = v.NumeroComprobante();
  grabar(false);
  ASSERT_EQ(copia().size(), 2);
  abre("TR", clave);
  v.PonCampo("IdDepositoDestino", "3");
  v.estado.mBaseDestino.clear();
  QFile::remove(RutaArchivoBases());
  cajas_->expectMsgBox(dialogs::vbYes, "Confirma la Grabación?");
  cajas_->expectMsgBox(dialogs::vbOK, "su copia anterior en la base EMPRESA2 no se pudo retirar");
  cajas_->expectMsgBox(dialogs::vbNo, "Desea Imprimir un Testigo de Cargas??");
  comando("GRABAR");
  EXPECT_FALSE(v.estado.mHayError);
  EXPECT_EQ(copia().size(), 2);
  EXPECT_EQ(saldo("101", "3"), 5);
}

TEST_F(IntegracionTransferencia, ATransferInsideTheCompanyMovesBothWarehousesHere) {
  nuevo("TR");
  v.PonCampo("IdDepositoDestino", "3");
  linea("101", "5");
  const QString clave = v.NumeroComprobante();
  grabar(false);
  ASSERT_FALSE(v.estado.mHayError);
  EXPECT_EQ(saldo("101", "1"), 1995);
  EXPECT_EQ(saldo("101", "3"), 5);
  EXPECT_TRUE(copia().isEmpty());

  abre("TR", clave);
  EXPECT_TRUE(v.estado.mBaseDestino.isEmpty());
  ASSERT_EQ(v.Grilla().Rows(), 2);  // the issued row only
  EXPECT_EQ(v.Grilla().TextMatrix(1, vgrid::col::Cantidad), "5");
  v.Grilla().SetTextMatrix(1, vgrid::col::Cantidad, "2");
  v.Grilla().SetTextMatrix(1, vgrid::col::CantidadUD, "2");
  grabar(false);
  EXPECT_EQ(locales(), 2);
  EXPECT_EQ(saldo("101", "1"), 1998);
  EXPECT_EQ(saldo("101", "3"), 2);

  abre("TR", clave);
  borrar(true);
  EXPECT_EQ(saldo("101", "1"), 2000);
  EXPECT_EQ(saldo("101", "3"), 0);
}

// The copy receives every lot and serial number the transfer issued here, each with its own
// quantity: a serial drill, paint from two lots and a perishable lot.
TEST_F(IntegracionTransferencia, TheCopyReceivesTheLotsAndSerialsIssuedHere) {
  otroLoteDePintura();
  nuevo("TR");
  v.PonCampo("IdDepositoDestino", "2");
  v.estado.mBaseDestino = "EMPRESA2";
  // Serials are chosen in the dialog; lots are drawn as proposed.
  const QChar par(0xFF);
  linea("102", "2", QString("|") + par + "SN-0001|" + par + "SN-0002|", "|1|1|");
  linea("103", "45");
  linea("105", "130");
  tomaDelStock(2);
  tomaDelStock(3);
  grabar(false);
  ASSERT_FALSE(v.estado.mHayError);
  const char* sql =
      "SELECT LTRIM(IdArticulo) || '/' || COALESCE(LTRIM(NroLote), '') || '/' || "
      "COALESCE(LTRIM(NroSerie), '') || '/' || ABS(Cantidad) FROM ZX_ALMACEN WHERE TC = 'TR' "
      "ORDER BY Secuencia";
  const QStringList aqui = ColumnaConsulta(QLatin1String(sql));
  EXPECT_EQ(aqui, (QStringList{"102//SN-0001/1", "102//SN-0002/1", "103/L-2026-01//40",
                               "103/L-2026-03//5", "105/01/06/2026//120", "105/15/06/2026//10"}));
  EXPECT_EQ(ColumnaConsulta(QLatin1String(sql), remota()), aqui);
}

}  // namespace
