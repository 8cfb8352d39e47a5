#include <gtest/gtest.h>

#include <QFile>

#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/testing/TestSupport.h"
#include "schema/CreaBaseDatos.h"

namespace {

// The suite's SQL through ADO on a fresh demo database, as the data layer sends it.
class EsquemaPorAdo : public ::testing::Test {
 protected:
  void SetUp() override {
    const QString path =
        testing_support::outputDir(QStringLiteral("schema")) + QStringLiteral("/PorAdo.db");
    QString error;
    ASSERT_TRUE(schema::CreaBaseDatos(path, true, true, &error)) << error.toStdString();
    cnn = std::make_shared<ado::Connection>();
    ASSERT_TRUE(cnn->Open(QStringLiteral("Server=sqlite;Database =%1").arg(path)));
  }
  // Native error of the first error of a statement, 0 when it ran.
  long nativo(const QString& sql) {
    cnn->Errors().Clear();
    cnn->Execute(sql, nullptr, ado::adExecuteNoRecords);
    return cnn->Errors().Count() ? cnn->Errors()(0).NativeError() : 0;
  }
  QString uno(const QString& sql) {
    auto rs = cnn->Execute(sql);
    if (!rs || rs->EOF()) return QStringLiteral("<sin filas>");
    return rs->Fields(0).Value().toString();
  }
  std::shared_ptr<ado::Connection> cnn;
};

TEST_F(EsquemaPorAdo, DuplicateNumbersAndOverlongCodesFailWithTheServersNumbers) {
  struct Caso {
    const char* sql;
    long nativo;
  } casos[] = {
      // the opening stock voucher of the demo already holds this number
      {" INSERT INTO V_MV_CTROL_CPTE (TC,SUCURSAL,NUMERO,LETRA) VALUES "
       "('AJP','0001','00000001','X')",
       2627},
      {" INSERT INTO V_MV_CTROL_CPTE (TC,SUCURSAL,NUMERO,LETRA) VALUES ('ajp "
       "','0001','00000001','x')",
       2627},
      {" INSERT INTO V_MV_CTROL_CPTE (TC,SUCURSAL,NUMERO,LETRA) VALUES "
       "('AJP','0001','00000002','X')",
       0},
      {"INSERT INTO ZX_ALMACEN (TC,IdComprobante,IdComplemento,Secuencia,IdArticulo) VALUES "
       "('AJP','000100000001X',0,1,'                      101')",
       2627},
      // a stock row's key is its voucher and sequence, not its identity
      {"INSERT INTO ZX_ALMACEN (TC,IdComprobante,IdComplemento,Secuencia,IdArticulo) VALUES "
       "('ajp ','000100000001x',0,1,'                      101')",
       2627},
      {"INSERT INTO ZX_ALMACEN (TC,IdComprobante,Secuencia,IdDeposito) VALUES "
       "('AJP','000100000009X',1,'   12')",
       8152},
      {"INSERT INTO TA_CONFIGURACION (GRUPO,CLAVE,VALOR) VALUES ('datos','depositodefault','2')",
       2627},
      {"INSERT INTO Control_Acceso (Maquina,Usuario,Ingreso) VALUES ('PC1','ADMIN','21/12/26 "
       "10:30')",
       0},
  };
  for (const Caso& c : casos) EXPECT_EQ(nativo(QString::fromUtf8(c.sql)), c.nativo) << c.sql;
  // keys typed in another case or with trailing blanks find the rows, as on the server
  EXPECT_EQ(uno("SELECT VALOR FROM TA_CONFIGURACION with(nolock) WHERE CLAVE = 'DepositoDefault '"),
            "   1");
  EXPECT_EQ(uno("SELECT count(*) FROM V_MV_CTROL_CPTE with(nolock) WHERE TC = 'ajp'"), "2");
  EXPECT_EQ(uno("SELECT @@IDENTITY"), uno("SELECT MAX(id) FROM Control_Acceso"));
  // an identity that is not the key is numbered too, and @@IDENTITY gives it
  ASSERT_EQ(nativo("INSERT INTO TA_COTIZACION (FECHA_HORA, MONEDA2, COTIZACION) "
                   "VALUES ('2026-01-05 10:00:00.000', '   2', 1050)"),
            0);
  EXPECT_EQ(uno("SELECT @@IDENTITY"), uno("SELECT ID FROM TA_COTIZACION WHERE COTIZACION = 1050"));
  EXPECT_NE(uno("SELECT ID FROM TA_COTIZACION WHERE COTIZACION = 1050"), "");
}

TEST_F(EsquemaPorAdo, StockQueriesOfTheProgramReadTheDemoBalances) {
  struct Caso {
    const char* sql;
    const char* esperado;
  } casos[] = {
      {"SELECT STOCK AS STOCK FROM STK_SALDOS_UNIDADES with(nolock) WHERE IDARTICULO = '"
       "                      101' AND EQUIVALENCIA = '   1' AND IDDEPOSITO = '   1'",
       "2000"},
      {" SELECT SUM(CANTIDAD) AS SaldoStock FROM STK_SERIES_Y_LOTES  WHERE IDARTICULO = '"
       "                      105' AND IdDeposito = '   1'  AND NroLote = '01/06/2026' ",
       "120"},
      {"SELECT sum(STOCK) as stock FROM STK_MA_ARTICULOS WHERE IDARTICULO ='"
       "                      103'  group by idarticulo",
       "52"},
  };
  for (const Caso& c : casos) EXPECT_EQ(uno(QString::fromUtf8(c.sql)), c.esperado) << c.sql;
}

// A transfer of 5 of lot L-2026-01 from warehouse 1 to 3, sent as the save sends it: one batch
// in a transaction, the rows in the posting's format, the number registered.
TEST_F(EsquemaPorAdo, ASavedTransferMovesTheBalances) {
  const QString art = QStringLiteral("'                      103'");
  const QString fila = QStringLiteral(
      "INSERT INTO ZX_ALMACEN(TC,IdComprobante,IdComplemento,Secuencia,Fecha,IdCaja,IdDeposito,"
      "IDDEPOSITO_DESTINO,IdPosicion,IdArticulo,Descripcion,NroLote,ControladoPor,IdOrigen,"
      "NroSerie,"
      "IdUnidad,Cantidad,CantidadUD,IdUnidadBase,IdMotivoStock,PrecioVenta,Importe_S_Iva,Costo,"
      "Impuestos,DtoItem,Tc_Origen,IdComprobante_Origen,Id_Origen,IVARI,IVARNI,EQUIV_UDBASE,"
      "IDINSERT,"
      "IDCOMPULSA,Oferta,IdVendedor,Importe_Ud,Ud_Pr,UNEGOCIO,ARTMONEDA,ARTCOTIZACION,EnComodato,"
      "CANT_BL,CANT_KG,CANT_M3) VALUES ('TR','000100000001X',0,%1,'21/12/2026','   1','%2','%3','',"
      "%4,'Pintura','L-2026-01','',NULL,NULL,'   4',%5,%5,'   4','   5',0,0,18000,0,0,NULL,NULL,0,"
      "21,0,1,0,0,0,'',0,'   1','   1','   1',1,0,0,0,0)");
  const QString lote =
      QStringLiteral(
          " SELECT SUM(CANTIDAD) AS SaldoStock FROM STK_SERIES_Y_LOTES  WHERE IDARTICULO = %1"
          " AND IdDeposito = '%2'  AND NroLote = 'L-2026-01' ")
          .arg(art);
  ASSERT_EQ(uno(lote.arg(QStringLiteral("   1"))), "40");
  cnn->Errors().Clear();
  cnn->Execute(
      QStringLiteral("BEGIN TRANSACTION\r\n") +
          fila.arg(1).arg(QStringLiteral("   1"), QStringLiteral("   3"), art).arg(-5) +
          QStringLiteral("\r\n") +
          fila.arg(2).arg(QStringLiteral("   3"), QStringLiteral("   1"), art).arg(5) +
          QStringLiteral("\r\n INSERT INTO V_MV_CTROL_CPTE (TC,SUCURSAL,NUMERO,LETRA) VALUES "
                         "('TR','0001','00000001','X')\r\nCOMMIT TRANSACTION"),
      nullptr, ado::adExecuteNoRecords);
  ASSERT_EQ(cnn->Errors().Count(), 0) << cnn->Errors()(0).Description().toStdString();
  EXPECT_EQ(uno(lote.arg(QStringLiteral("   1"))), "35");
  EXPECT_EQ(uno(lote.arg(QStringLiteral("   3"))), "5");
  EXPECT_EQ(
      uno(QStringLiteral("SELECT SUM(STOCK) FROM STK_MA_ARTICULOS WHERE IDARTICULO = %1").arg(art)),
      "52");
  // annulled, the transfer no longer counts
  ASSERT_EQ(
      nativo(
          "UPDATE ZX_ALMACEN SET Anulado = 1 WHERE TC = 'TR' AND IdComprobante = '000100000001X'"),
      0);
  EXPECT_EQ(uno(lote.arg(QStringLiteral("   1"))), "40");
  EXPECT_EQ(uno(lote.arg(QStringLiteral("   3"))), "");  // a sum over no rows is Null
}

// A save whose number is already registered fails on the register and, rolled back, leaves no
// stock row behind: the save then takes the next number.
TEST_F(EsquemaPorAdo, ASaveOnAUsedNumberFailsWholeWith2627) {
  cnn->Errors().Clear();
  cnn->Execute(
      QStringLiteral(
          "BEGIN TRANSACTION\r\nINSERT INTO ZX_ALMACEN(TC,IdComprobante,IdComplemento,Secuencia,"
          "IdDeposito,IdArticulo,Cantidad) VALUES ('AJP','000100000002X',0,1,'   1',"
          "'                      101',10)\r\n INSERT INTO V_MV_CTROL_CPTE (TC,SUCURSAL,NUMERO,"
          "LETRA) VALUES ('AJP','0001','00000001','X')\r\nCOMMIT TRANSACTION"),
      nullptr, ado::adExecuteNoRecords);
  ASSERT_GT(cnn->Errors().Count(), 0);
  EXPECT_EQ(cnn->Errors()(0).NativeError(), 2627);
  cnn->Execute(QStringLiteral("IF @@TRANCOUNT > 0 ROLLBACK TRANSACTION"), nullptr,
               ado::adExecuteNoRecords);
  EXPECT_EQ(uno("SELECT count(*) FROM ZX_ALMACEN WHERE IdComprobante = '000100000002X'"), "0");
}

TEST_F(EsquemaPorAdo, VoucherBooksAreFoundByTheirBranchAsNumberOrAsText) {
  struct Caso {
    const char* sql;
    const char* esperado;
  } casos[] = {
      // the book search writes the branch as a bare number, the branch filter as four digits
      {"Select count(*) from v_ta_cpte  with(nolock)  where codigo = 'AJP' and X_SUC_DEFAULT = 1",
       "1"},
      {"SELECT count(*) FROM V_TA_CPTE WHERE CODIGO = 'AJP' AND A_SUC_DEFAULT = '0001'", "1"},
      {"SELECT count(*) FROM V_TA_CPTE WHERE CODIGO = 'AJP' AND X_SUC_DEFAULT = 2", "0"},
      {"SELECT count(*) FROM V_TA_CPTE WHERE CODIGO = 'IR' AND X_SUC_DEFAULT = 2", "1"},
  };
  for (const Caso& c : casos) EXPECT_EQ(uno(QString::fromUtf8(c.sql)), c.esperado) << c.sql;
}

}  // namespace
