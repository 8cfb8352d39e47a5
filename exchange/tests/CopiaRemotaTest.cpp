/*
 * Downloads a voucher from a remote point of sale into the company database and checks that it
 * arrives whole or not at all. Four database files play the parts: the statistics database holds
 * the account, the central one maps account and point of sale to a customer and a remote database,
 * and the remote one holds the voucher. The fixture points the global connection settings at them,
 * and each test then spoils one link or none before asking for the same voucher.
 */
#include "data/DB_Dll.h"
#include "data/testing/BaseDatosPrueba.h"
#include "exchange/CopiaRemota.h"
#include "exchange/tests/BasesPrueba.h"
#include "platform/ado/Connection.h"
#include "platform/ado/testing/FileLocks.h"
#include "platform/dialogs/MsgBox.h"
#include "session/ModConexiones.h"
#include "session/ModConfiguracion.h"

#include <unistd.h>

namespace {

using exchange::DescargaRemotaOrvoCloud;

// The company database, the statistics database, the central server and the remote point of
// sale, each an embedded database file.
class CopiaRemota : public BaseDatosPrueba {
 protected:
  void SetUp() override {
    BaseDatosPrueba::SetUp();
    const QString kv = creaBase(QStringLiteral("kv.db"), true);
    const QString central = creaBase(QStringLiteral("central.db"), true);
    remota_ = creaBase(QStringLiteral("remota.db"), true);
    local_ = abreBaseDemo(QStringLiteral("local.db"));
    // Code 5 here and account C1 below must match the row put into the central database, stored
    // there as '   5' and C1. That row leads to the remote file and to customer CLI1.
    fijaCfg(QStringLiteral("TPV_CODIGO"), QStringLiteral("5"));
    DB_Dll& k = gDBKV();
    k.gServidor = QStringLiteral("sqlite");
    k.gDBName = kv;
    k.OpenServerADODB(false, 3, QString(), false, false);
    ASSERT_TRUE(k.gOpenFlag);
    GrabaCfgKV(QStringLiteral("FTP_CODIGOCTA"), QStringLiteral("C1"), QString(), false,
               QStringLiteral("VPS"));
    GrabaCfgKV(QStringLiteral("FTP_PASS"), QStringLiteral("buena"), QString(), false,
               QStringLiteral("VPS"));
    EjecutaEn(central, QStringLiteral("INSERT INTO V_TA_TPV (CODIGO, idcliente, CodCliente, "
                                      "baseServidor, serverRemoto, Descripcion) VALUES ('   5', "
                                      "'C1', 'CLI1', '%1', 'tcp/sqlite', 'Remoto')")
                           .arg(remota_));
    // One voucher number carries two complements: 0 belongs to CLI1 with lines A and B, 1 to
    // another customer with line X. The apostrophe, the text 'null', the empty ANULADA and the
    // 'SI' are there to test how values are carried over.
    EjecutaEn(
        remota_,
        QStringLiteral(
            "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, CUENTA, Nombre, COMENTARIOS, "
            "ANULADA, APROBADO) VALUES ('RM', '0001000000010', 0, 'CLI1', 'O''Brien', 'null', '', "
            "'SI');"
            "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, CUENTA, Nombre) "
            "VALUES ('RM', '0001000000010', 1, 'OTRA', 'Otro cliente');"
            "INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, Secuencia, "
            "IDARTICULO, "
            "CANTIDAD) VALUES ('RM', '0001000000010', 0, 1, 'A', 2), ('RM', '0001000000010', "
            "0, "
            "2, 'B', 3), ('RM', '0001000000010', 1, 1, 'X', 9);"));
    gServidorRemoto = QStringLiteral("tcp/sqlite");
    gBaseRemota = central;
    gUsuarioRemoto = gClaveRemota = QStringLiteral("central");
    qputenv("ORVOLAN_CLAVE_TPV_REMOTO", "clave remota");
  }
  // These globals and the environment variable belong to the process, not to the fixture, and
  // would otherwise reach the next test.
  void TearDown() override {
    qunsetenv("ORVOLAN_CLAVE_TPV_REMOTO");
    gServidorRemoto.clear();
    gBaseRemota.clear();
    gUsuarioRemoto.clear();
    gClaveRemota.clear();
    BaseDatosPrueba::TearDown();
  }
  // Counts by voucher number alone, whatever the complement, so a row of complement 1 copied by
  // mistake would raise the result.
  int locales(const char* tabla) {
    return valor(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IDCOMPROBANTE = '0001000000010'")
                     .arg(QLatin1String(tabla)))
        .toInt();
  }
  QString remota_, local_;
};

TEST_F(CopiaRemota, CopiesHeaderAndOnlyItsOwnLinesKeepingTexts) {
  EXPECT_TRUE(DescargaRemotaOrvoCloud().DescargaComprobanteRemoto(QStringLiteral("RM"),
                                                                  QStringLiteral("0001000000010")));
  EXPECT_EQ(locales("V_MV_CPTE"), 1);
  // Lines A and B of complement 0; line X of the other customer would make it 3.
  EXPECT_EQ(locales("V_MV_CPTEINSUMOS"), 2);
  EXPECT_EQ(
      valor(QStringLiteral("SELECT Nombre FROM V_MV_CPTE WHERE IDCOMPROBANTE = '0001000000010'"))
          .toString(),
      QStringLiteral("O'Brien"));
  // The four-letter text must stay a text and not turn into a database null.
  EXPECT_EQ(valor(QStringLiteral(
                      "SELECT COMENTARIOS FROM V_MV_CPTE WHERE IDCOMPROBANTE = '0001000000010'"))
                .toString(),
            QStringLiteral("null"));
  // Booleans the remote kept as texts arrive as flags: empty is 0.
  EXPECT_EQ(valor(QStringLiteral("SELECT CAST(ANULADA AS varchar(5)) + '|' + CAST(APROBADO AS "
                                 "varchar(5)) FROM V_MV_CPTE WHERE IDCOMPROBANTE = "
                                 "'0001000000010'"))
                .toString(),
            QStringLiteral("0|1"));
  // The remote file is not held once the copy is done.
  EXPECT_FALSE(gDBRemota().gOpenFlag);
  EXPECT_FALSE(ado::testing::holdsLock(::getpid(), remota_));
  // The central server gave no FTP account: the stored one stays.
  EXPECT_EQ(CfgKV(QStringLiteral("FTP_PASS")), QStringLiteral("buena"));
  // The customer comes from CodCliente in the central row, not from the account C1 used to find
  // it.
  EXPECT_EQ(CfgKV(QStringLiteral("COD_CLIENTE_TPV")), QStringLiteral("CLI1"));
}

TEST_F(CopiaRemota, FailedLinesLeaveNoHeaderBehind) {
  // The trigger refuses voucher lines only, so the header on its own would be accepted. Finding no
  // header afterwards shows that header and lines are stored together or not at all.
  EjecutaEnArchivo(local_.toUtf8().constData(),
                   "CREATE TRIGGER rechaza BEFORE INSERT ON V_MV_CPTEINSUMOS_BASE BEGIN "
                   "SELECT RAISE(ABORT, 'linea rechazada'); END");
  cajas_->expectMsgBox(dialogs::vbOK, QStringLiteral("Error en base de datos"),
                       QStringLiteral("Atencion"));
  EXPECT_FALSE(DescargaRemotaOrvoCloud().DescargaComprobanteRemoto(
      QStringLiteral("RM"), QStringLiteral("0001000000010")));
  EXPECT_EQ(locales("V_MV_CPTE"), 0);
  EXPECT_EQ(locales("V_MV_CPTEINSUMOS"), 0);
}

TEST_F(CopiaRemota, AnotherAccountsVoucherOrAMissingLoginCopiesNothing) {
  // Both complements now belong to another customer, so nothing matches CLI1. The call returns
  // false and no box is expected for it.
  EjecutaEn(remota_, QStringLiteral("UPDATE V_MV_CPTE SET CUENTA = 'OTRA'"));
  EXPECT_FALSE(DescargaRemotaOrvoCloud().DescargaComprobanteRemoto(
      QStringLiteral("RM"), QStringLiteral("0001000000010")));
  // The voucher is still another customer's, yet this time a box about the missing password is
  // expected: the login is checked before the voucher is looked for.
  qunsetenv("ORVOLAN_CLAVE_TPV_REMOTO");
  cajas_->expectMsgBox(dialogs::vbOK, QStringLiteral("No hay una clave configurada"));
  EXPECT_FALSE(DescargaRemotaOrvoCloud().DescargaComprobanteRemoto(
      QStringLiteral("RM"), QStringLiteral("0001000000010")));
  EXPECT_EQ(locales("V_MV_CPTE"), 0);
}

}  // namespace
