// T-SQL texts as the program sends them, run on the fixture database, with the rows or the
// effect SQL Server gives.

#include <gtest/gtest.h>

#include "platform/tsql/tests/Fixture.h"

namespace {

// One row of the tables below. All texts may hold codes such as {A1}, which are expanded before
// use. In rows, "SI|NULL" is one row of two values, and "" means a result set with no rows; a
// batch that gives no result set at all reads as "<no result>" and does not match "".
struct Case {
  const char* sql;    // the batch as the program sends it
  const char* check;  // query whose rows show the effect; nullptr: the batch's own rows
  const char* rows;   // expected rows: values joined by "|", rows by ";"
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// Without it a failed case would be shown as the raw bytes of three pointers instead of its SQL.
void PrintTo(const Case& c, std::ostream* os) { *os << c.sql; }

// Empty on purpose: the database is built inside the test body, so nothing is shared between cases
// through this class.
class Conformance : public ::testing::TestWithParam<Case> {};

// Each case opens a new in-memory database, so an UPDATE or DELETE in one row of a table cannot
// change what another row sees, and the cases may run in any order. Fixture::run reports a failed
// batch without stopping the test, so such a case goes on to the comparison and may report twice.
TEST_P(Conformance, GivesWhatSqlServerGives) {
  const Case& c = GetParam();
  tsql_test::Fixture fx;
  QString got;
  if (c.check) {
    // Whatever this batch returns is dropped. The check query then runs on the same session and
    // database, so it sees the changes just made.
    fx.run(QString::fromUtf8(c.sql));
    got = fx.rows(QString::fromUtf8(c.check));
  } else {
    // For a batch of several statements this takes the last result set, which is how an INSERT
    // followed by SELECT @@IDENTITY can be a single case.
    got = fx.rows(QString::fromUtf8(c.sql));
  }
  // The engine returns article codes padded to 25 characters, so the expected text needs the same
  // expansion as the batch. std::string lets gtest print both sides readably.
  EXPECT_EQ(got.toStdString(), tsql_test::expandCodes(QString::fromUtf8(c.rows)).toStdString());
}

// Text compares without regard to case or trailing blanks, so 'talle_art_{A1}   ' finds the key
// stored as TALLE_ART_{A1}. In LIKE, _ stands for any one character: NPS_IMPRESION_% also matches
// NPSXIMPRESIONES, with X and E in the two wildcard places and % taking the S. In the last case
// the UPDATE hits no row, which is no error, and the count of 1 is the seeded NPS_IMPRESION_1.
const Case kSettings[] = {
    {"SELECT VALOR, valoraux FROM TA_CONFIGURACION WHERE CLAVE = 'tallesHABILITADOS'", nullptr,
     "SI|NULL"},
    {"SELECT valor from ta_configuracion where clave='TallesHabilitados'", nullptr, "SI"},
    {"SELECT CLAVE FROM TA_CONFIGURACION WHERE CLAVE LIKE 'NPS_IMPRESION_%' ORDER BY CLAVE",
     nullptr, "NPS_IMPRESION_1;NPS_IMPRESION_2;NPSXIMPRESIONES"},
    {"SELECT MAX(DESCRIPCION) AS Maximo From TA_CONFIGURACION WHERE CLAVE LIKE 'color_art%'",
     nullptr, "Rojo"},
    {"UPDATE TA_CONFIGURACION SET VALOR = 'NO' WHERE CLAVE = 'talleshabilitados'",
     "SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE='TallesHabilitados'", "NO"},
    {"insert into TA_CONFIGURACION (Grupo,Clave,Valor,Descripcion) "
     "values('DATOS','TALLE_ART_{A1}','S','x')",
     "SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'talle_art_{A1}   '", "S"},
    {"SELECT CLAVE, GRUPO, CASE WHEN DATALENGTH(VALOR) > 8000 THEN NULL ELSE VALOR END AS VALOR "
     "FROM TA_CONFIGURACION WHERE CLAVE = 'ColoresHabilitados'",
     nullptr, "ColoresHabilitados|DATOS|NO"},
    {"SELECT * FROM TA_CONFIGURACION WHERE VALOR = 'si'", nullptr,
     "DATOS|TallesHabilitados|SI|NULL|Talles"},
    {"UPDATE TA_CONFIGURACION SET VALOR = 'A' WHERE CLAVE = 'NO EXISTE'",
     "SELECT COUNT(*) FROM TA_CONFIGURACION WHERE VALOR = 'A'", "1"},
};

// Leading blanks count and trailing ones do not: IdDeposito '   1  ' finds Central, while '1'
// finds nothing. Names of tables and columns match in any case, and DELETE works without FROM. A
// column added as NOT NULL with DEFAULT (0) must read 0 in rows that were there before. The empty
// DATAFIELD shows as two bars side by side, unlike a missing value, which shows as NULL.
const Case kSession[] = {
    {"SELECT @@TRANCOUNT", nullptr, "0"},
    {"select  top 1 * from AUX_ERR  with(nolock) ", nullptr, "1|2024-12-01 08:00:00|Inicio|ok"},
    {"SELECT TOP 1  * FROM V_TA_CPTE with(nolock)  WHERE LTRIM(RTRIM(CODIGO)) ='ir' ", nullptr,
     "IR|Ingreso por remito|STOCK|10"},
    {"SELECT TOP 1 * FROM V_TA_DEPOSITO with(nolock)  WHERE IdDeposito ='   2' ", nullptr,
     "   2|Sucursal Norte"},
    {"SELECT * FROM V_TA_DEPOSITO WHERE IdDeposito = '1'", nullptr, ""},
    {"SELECT Descripcion FROM V_TA_DEPOSITO WHERE IdDeposito = '   1  '", nullptr, "Central"},
    {"SELECT TIPOOBJETO, NOMBRE, DATAFIELD, PROPIEDAD, VALOR FROM TA_CONFIG_FORM with(nolock) "
     "WHERE FORMULARIO = 'frmzxalmacen' AND USUARIO = 'admin'",
     nullptr, "TextBox|TxtObs||Visible|0"},
    {"DELETE TA_CONFIG_FORM WHERE FORMULARIO = 'FrmZxAlmacen' AND USUARIO= 'ADMIN' and Nombre = "
     "'txtobs'",
     "SELECT COUNT(*) FROM TA_CONFIG_FORM", "0"},
    {"INSERT INTO TA_CONFIG_FORM (FORMULARIO,USUARIO,TIPOOBJETO,NOMBRE,PROPIEDAD,DATAFIELD,VALOR) "
     "VALUES ('F','U','TextBox','Txt1','Width','','1200')",
     "SELECT VALOR FROM TA_CONFIG_FORM WHERE FORMULARIO = 'f'", "1200"},
    {"ALTER TABLE dbo.V_TA_DEPOSITO ADD Saldo numeric(18,4) Not Null  CONSTRAINT "
     "DF_V_TA_DEPOSITO_Saldo DEFAULT (0)",
     "SELECT Saldo FROM V_TA_DEPOSITO WHERE IdDeposito = '   1'", "0"},
    {"ALTER TABLE dbo.V_TA_DEPOSITO ADD Nota varchar(10) Null \r"
     "UPDATE V_TA_DEPOSITO SET Nota = 'abc' WHERE IdDeposito = '   1'",
     "SELECT IdDeposito FROM V_TA_DEPOSITO WHERE Nota = 'ABC  '", "   1"},
    {"SELECT IdDeposito,Descripcion FROM V_TA_DEPOSITO order by iddeposito", nullptr,
     "   1|Central;   2|Sucursal Norte"},
};

// Dates written 25/12/2024 are read day first, and 20241225 as year, month, day. Two UPDATEs may
// follow each other with only blanks between them: in "NULL|0||0" the first two values prove the
// first ran and the last two the second. The stock sum is 10 + 2.5 = 12.5 because the 4 lies in
// another deposit. Asking for 'a' as 13th character leaves out 000100000003B, so the highest
// voucher is 000100000002A.
const Case kVouchers[] = {
    {"SELECT * FROM VT_TA_CPTE  with(nolock) WHERE SISTEMA = 'STOCK' AND CODIGO <> 'TR' AND "
     "CODIGO <> 'TRP'  AND CODIGO IN('ajp','AJN') ORDER BY DESCRIPCION",
     nullptr, "AJN|Ajuste negativo|STOCK;AJP|Ajuste positivo|STOCK"},
    {"SELECT * FROM VT_TA_CPTE  with(nolock) WHERE SISTEMA = 'stock' AND CODIGO NOT "
     "IN('AJP','AJN','TR','PE','DVPE','TRP') ORDER BY DESCRIPCION",
     nullptr, "IR|Ingreso por remito|STOCK"},
    {"SELECT * FROM V_TA_CPTE WHERE CODIGO = 'SPNL'", nullptr, ""},
    {"SELECT sum(STOCK) as stock FROM STK_MA_ARTICULOS WHERE IDARTICULO ='{A1}'  AND "
     "DEPOSITO='   1'  group by idarticulo",
     nullptr, "12.5"},
    {"Select isnull(Idcomprobante_origen,0)as Idcomprobante_origen from zx_almacen  with(nolock) "
     "where tc='IR' and idcomprobante='000100000001A' and Tc_origen='OC' group by "
     "Idcomprobante_origen ",
     nullptr, "000100000009A"},
    {"Select max(fecha) as FECHA, idcomprobante from zx_almacen  with(nolock) where tc = 'IR' and "
     "tc_origen='OC' and idcomprobante_origen='000100000009A' and anulado=0  group by "
     "idcomprobante order by idcomprobante",
     nullptr, "2024-12-20 09:00:00|000100000001A;2024-12-22 10:00:00|000100000002A"},
    {"UPDATE C_MV_CPTE SET fecharecepcion=null, cerrada=0 WHERE TC = 'OC' AND IDCOMPROBANTE = "
     "'000100000009A'  UPDATE C_MV_CPTEinsumos SET controladopor='', Recepcionado = 0, "
     "RecepcionadoUD = 0 WHERE TC = 'OC' AND IDCOMPROBANTE = '000100000009A'",
     "SELECT c.FECHARECEPCION, c.CERRADA, i.CONTROLADOPOR, i.RECEPCIONADO FROM C_MV_CPTE c, "
     "C_MV_CPTEinsumos i",
     "NULL|0||0"},
    {"UPDATE C_MV_CPTE SET fecharecepcion='25/12/2024 10:30:00' WHERE TC = 'OC' AND "
     "IDCOMPROBANTE = '000100000009A'",
     "SELECT fecharecepcion FROM C_MV_CPTE WHERE fecharecepcion >= '25/12/2024'",
     "2024-12-25 10:30:00"},
    {"DELETE ZX_ALMACEN WHERE TC = 'IR' AND IDCOMPROBANTE = '000100000001A' AND IDCOMPLEMENTO = 0",
     "SELECT COUNT(*) FROM ZX_ALMACEN", "2"},
    {"DELETE FROM MV_ASIENTOS WHERE TC='IR' AND SUCURSAL='0001' AND NUMERO='00000001' and "
     "LETRA='a'",
     "SELECT COUNT(*) FROM MV_ASIENTOS", "0"},
    {"IF NOT EXISTS(SELECT * FROM V_TA_DEPOSITO WHERE IdDeposito='   3') INSERT INTO "
     "V_TA_DEPOSITO (IdDeposito,Descripcion) VALUES ('   3','Nuevo')",
     "SELECT Descripcion FROM V_TA_DEPOSITO WHERE IdDeposito = '   3'", "Nuevo"},
    {" INSERT INTO V_MV_CTROL_CPTE (TC,SUCURSAL,NUMERO,LETRA) VALUES ('IR','0001','00000002','A')",
     "SELECT TC + SUCURSAL + NUMERO + LETRA FROM V_MV_CTROL_CPTE", "IR000100000002A"},
    {" DELETE V_MV_CTROL_CPTE WHERE TC = 'IR'", "SELECT COUNT(*) FROM V_MV_CTROL_CPTE", "0"},
    {"SELECT MAX(IDCOMPROBANTE) AS ULTIMO From ZX_ALMACEN  with(nolock) WHERE TC = 'IR' AND "
     "SUBSTRING(IDCOMPROBANTE, 1, 4)= '0001' AND SUBSTRING(IDCOMPROBANTE, 13, 1)= 'a'",
     nullptr, "000100000002A"},
    {"SELECT MAX(NroLote) AS Maximo From zx_almacen WHERE (SUBSTRING(NroLote, 1, 1) = ' ') ",
     nullptr, " 20241222"},
    {"SELECT MAX(SECUENCIA) AS MAX_SECUENCIA FROM ZX_ALMACEN WHERE TC = 'ir'", nullptr, "2"},
    {" select * from stk_despachos where ltrim(rtrim(NroLote)) = 'l001 '", nullptr,
     "L001|DSP-1|2024-11-30 00:00:00"},
    {"if exists(select * from c_mv_cpte  with(nolock)  where TC='OC' AND "
     "IDCOMPROBANTE='000100000009A') UPDATE c_mv_cpte set FechaRecepcion='20241225 08:00:00' "
     "WHERE TC='OC' AND IDCOMPROBANTE='000100000009A'",
     "SELECT FechaRecepcion FROM C_MV_CPTE", "2024-12-25 08:00:00"},
    {"Select a.Descripcion, idarticulo from v_ma_articulos a inner join V_TA_TipoArticulo b on "
     "a.IDTIPO = b.IdTipo where b.descripcion = 'insumo' order by a.descripcion",
     nullptr, "Tornillo 3mm|{A1};Tornillo suelto|TORNILLO;Tuerca|{A2}"},
    {"select Descripcion, idTipo from v_ta_tipoarticulo where descripcion like '%SUM%'", nullptr,
     "INSUMO|INS"},
    {"SELECT IDUNIDAD FROM V_MA_ARTICULOS  with(nolock)  WHERE IdArticulo = '{A1E}'", nullptr,
     "KG"},
    {"SELECT NROLOTE, NROSERIE, CANTIDAD FROM STK_SERIES_Y_LOTES WHERE IdArticulo = '{A1}' AND "
     "CANTIDAD > 0 AND IDDEPOSITO = '   1' ORDER BY NROLOTE, NROSERIE",
     nullptr, "L001|S2|1;L002||3"},
    {"Select * from zx_almacen where tc = 'ir' and tc_origen = 'oc' and anulado = 1", nullptr,
     "4|IR|000100000003B|0|1|{A1}|1|2024-12-23 10:00:00|NULL|OC|000100000009A|1|NULL"},
    {"UPDATE zx_almacen SET anulado=1 WHERE TC='IR' and TC_ORIGEN='OC' and "
     "IDCOMPROBANTE_ORIGEN='000100000009A'",
     "SELECT SUM(ANULADO) FROM ZX_ALMACEN", "4"},
};

// Family ' 9' sorts before '01' because of its blank, and the blank after a semicolon in the
// expected rows belongs to that value. TOP 50 PERCENT of four families gives two. The parent query
// takes the greatest smaller code with a shorter trimmed length: for '0102', '0101' is smaller but
// equally long, so the answer is '01'; ' 9' has no shorter one and gives NULL.
const Case kAccounting[] = {
    {"SELECT MAX([NUMERO ASIENTO]) AS [NRO_ASIENTO] FROM MV_ASIENTOS", nullptr, "42"},
    {"SELECT [NUMERO ASIENTO] AS [NRO_ASIENTO] FROM MV_ASIENTOS WHERE [DEBE-HABER] = 'h'", nullptr,
     "42"},
    {"SELECT     TOP 100 PERCENT IdFamilia, Descripcion FROM V_TA_FAMILIAS ORDER BY IdFamilia "
     "DESC",
     nullptr, "0102|Tuercas;0101|Tornillos;01|Ferretería; 9|Varios"},
    {"SELECT TOP 50 PERCENT IdFamilia FROM V_TA_FAMILIAS ORDER BY IdFamilia", nullptr, " 9;01"},
    {"SELECT  Nombre, Domicilio, Cliente + Codigo + Sucursal AS Id From ma_destinatarios WHERE "
     "Cliente + Codigo + Sucursal = 'c100010002'",
     nullptr, "Juan|Calle 1|C100010002"},
    {"UPDATE MV_ASIENTOS SET IMPORTE = IMPORTE + 10.5 WHERE TC = 'IR' AND [NUMERO ASIENTO] = 41",
     "SELECT IMPORTE FROM MV_ASIENTOS WHERE [NUMERO ASIENTO] = 41", "110.5"},
    {"SELECT MAX(NUMERO) AS ULTIMO From C_MV_CPTE  with(nolock) WHERE TC = 'OC'", nullptr, "9"},
    {"Select cuenta,importe, mediodepago, [DEBE-HABER], DESCRIPCION  from mv_asientos INNER JOIN "
     "ma_cuentas on cuenta = codigo where tc = 'IR' order by cuenta",
     nullptr, "1.1.01|100|EF|D|Mercaderías;2.1.01|-100|EF|H|Proveedores"},
    {"SELECT b.IdFamilia, (SELECT     TOP 1 idfamilia FROM v_ta_familias a   Where a.IdFamilia < "
     "b.IdFamilia And (Len(LTrim(RTrim(a.IdFamilia))) < Len(LTrim(RTrim(b.IdFamilia))))  ORDER "
     "BY idfamilia DESC) AS Padre FROM V_TA_FAMILIAS b ORDER BY b.IdFamilia",
     nullptr, " 9|NULL;01| 9;0101|01;0102|01"},
    {"SELECT TC, SUCURSAL, NUMERO, LETRA, [NUMERO ASIENTO],MES_OPERATIVO,PERIODO FROM "
     "MV_ASIENTOS with(nolock) WHERE TC='IR' ORDER BY [NUMERO ASIENTO]",
     nullptr, "IR|0001|00000001|A|41|12|2024;IR|0001|00000001|A|42|12|2024"},
    {"SELECT CUENTA, SUM(IMPORTE) AS IMPORTE From MV_APLICACION WHERE TC_PRINT = 'ir' GROUP BY "
     "CUENTA ORDER BY CUENTA",
     nullptr, "C1|15.5;C2|1"},
    {"SELECT FECHA,IMPORTE FROM MV_ASIENTOS WHERE TC = 'IR' AND FECHA BETWEEN '20/12/2024' AND "
     "'20/12/2024 23:59:59' AND IMPORTE > 0",
     nullptr, "2024-12-20 00:00:00|100"},
};

// Numeric codes are right-aligned with blanks, so they sort as 1, 2, 10, 1E. The barcode filter
// drops {A2}, whose two blanks equal '', {A1E}, whose barcode is NULL, and {A10}, which is
// suspended. In the long join the pairs ({A1},{A2}) and ({A10},{A1}) yield three articles; the
// outer WHERE removes {A1}, and {A10} keeps NULL for quantity and price because neither joined
// table has a row for it.
const Case kArticles[] = {
    {"SELECT LTRIM(IDARTICULO) FROM V_MA_ARTICULOS WHERE CODIGOBARRA<>'' AND SUSPENDIDO=0 AND "
     "SUSPENDIDOV=0 ORDER BY IDARTICULO",
     nullptr, "1;TORNILLO"},
    {"SELECT MAX(IDARTICULO) AS MAXIMO FROM V_MA_ARTICULOS WHERE SUBSTRING(IDARTICULO,1,1) = ' ' "
     "AND CHARINDEX('e',IDARTIculo,1) = 0",
     nullptr, "{A10}"},
    {"SELECT IDARTICULO FROM V_MA_ARTICULOS where idarticulo > '{A1}' and (left(idarticulo,1) = "
     "' ') ORDER BY IDARTICULO ASC",
     nullptr, "{A2};{A10};{A1E}"},
    {"select max(NroSolicitud) as NroSolicitud from solicitudcpra where "
     "substring(nrosolicitud,1,4) = '0001'",
     nullptr, "000100000001"},
    {"INSERT INTO SOLICITUDCPRA (NROSOLICITUD,FECHACARGA,FECHACOMPROMETIDO,USUARIO,COMENTARIO,"
     "PROVEEDORSUG,UNEGOCIO, Modo) VALUES ('000100000002','21/12/2026','31/12/2026 "
     "18:05','ADMIN','it''s',NULL,'0001',1)",
     "SELECT FECHACARGA, FECHACOMPROMETIDO, COMENTARIO FROM SOLICITUDCPRA WHERE FECHACARGA = "
     "'20261221'",
     "2026-12-21 00:00:00|2026-12-31 18:05:00|it's"},
    {"UPDATE V_MA_PRECIOS SET DESDETRIGGER = 0, PRECIO = 12.5 WHERE IdArticulo = '{A1}' AND "
     "IDLISTA = '   1'",
     "SELECT DESDETRIGGER, PRECIO FROM V_MA_PRECIOS", "0|12.5"},
    {"SELECT MAX(IDFAMILIA) as IDFAMILIA FROM V_TA_FAMILIAS where (left(IDFAMILIA,1) = ' ' or "
     "left(IDFAMILIA,1) = '9') ",
     nullptr, " 9"},
    {"SELECT * FROM v_ta_familias WHERE substring(idfamilia,1,2) = '01' and "
     "LEN(LTRIM(RTRIM(Idfamilia))) = 4  ORDER BY IDFAMILIA",
     nullptr, "0101|Tornillos;0102|Tuercas"},
    {"SELECT * FROM v_ma_articulos WHERE IDARTICULO = 'tornillo'", nullptr,
     "TORNILLO|Tornillo suelto|INS|UN|0|0|779099|3|NULL"},
    {"SELECT IDARTICULO,DESCRIPCION,DescripAbrev,CANTIDADUD,Precio1 AS PRECIO FROM( SELECT TOP 50 "
     "m.IDARTICULO, m.DESCRIPCION, m.DescripAbrev, s.CantidadUD, dbo.VT_RubroTipoArtDesc.Precio1 "
     "FROM dbo.VT_RubroTipoArtDesc RIGHT OUTER JOIN dbo.V_MA_ARTICULOS AS m ON "
     "dbo.VT_RubroTipoArtDesc.IDARTICULO  COLLATE Latin1_General_CI_AI = m.IDARTICULO  COLLATE "
     "Latin1_General_CI_AI  RIGHT OUTER JOIN dbo.b_articulos_equivalencias AS e ON e.IdArticulo1  "
     "COLLATE Latin1_General_CI_AI = m.IDARTICULO  COLLATE Latin1_General_CI_AI OR e.IdArticulo2  "
     "COLLATE Latin1_General_CI_AI = m.IDARTICULO  COLLATE Latin1_General_CI_AI LEFT OUTER JOIN "
     "dbo.Stk_Stock_UDKG AS s ON m.IDARTICULO  COLLATE Latin1_General_CI_AI = s.IDArticulo COLLATE "
     "Latin1_General_CI_AI  WHERE (e.IdArticulo1 = '{A1}') OR (e.IdArticulo2 = '{A1}') ) AS A "
     "WHERE IDARTICULO <> '{A1}' ORDER BY IDARTICULO",
     nullptr, "{A2}|Tuerca|Tuer|3|50;{A10}|Arandela|Aran|NULL|NULL"},
    {"select idarticulo from v_ma_articulos where descripcion = 'TORNILLO 3MM'", nullptr, "{A1}"},
    {"SELECT UPPER(DESCRIPCION) + ' (' + IDUNIDAD + ')' FROM V_MA_ARTICULOS WHERE IDARTICULO = "
     "'{A1E}'",
     nullptr, "ESPECIAL (KG)"},
};

// In the telephone list C3 drops out for its letters and C5 for its NULL. C2 and C4 show the
// number alone: a NULL or blank name turns ' - ' + name into NULL, which ISNULL makes ''. The two
// vouchers of account C9 become one line through DISTINCT and UNION. CANTLINEAS is ordered by ID,
// 3 before 7, hence 10 before 20. FECHA > '20/12/2024' leaves out the voucher dated exactly at
// midnight of that day.
const Case kLists[] = {
    {"SELECT CODIGO, TELEFONO FROM (SELECT CODIGO, (TELEFONO + ISNULL(' - ' + "
     "NULLIF(LTRIM(RTRIM(RAZON_SOCIAL)), ''), '')) AS TELEFONO FROM VT_CLIENTES WHERE TELEFONO IS "
     "NOT NULL AND TELEFONO NOT LIKE '%[a-zA-Z]%' UNION SELECT DISTINCT IDCOMPROBANTE AS CODIGO, "
     "(TELEFONO + ISNULL(' - ' + NULLIF(LTRIM(RTRIM(NOMBRE)), ''), '')) AS TELEFONO FROM V_MV_CPTE "
     "WHERE CUENTA = 'c9') VT_CLIENTES_TEL ORDER BY CODIGO",
     nullptr, "000100000005A|4999 - Ana;C1|4444-5555 - Ferretería Sur;C2|4444-6666;C4|4777"},
    {"INSERT INTO [dbo].[V_TA_Input_Ventas] (idMotivoVta, Descripcion) VALUES (1, N'Contado')",
     "SELECT top 1 * FROM V_TA_Input_Ventas order by idMotivoVta asc", "1|Contado"},
    {" SELECT TOP 2 m.IDARTICULO, m.DESCRIPCION, s.STOCK FROM dbo.V_MA_ARTICULOS m INNER JOIN "
     "STK_MA_ARTICULOS s ON m.IDARTICULO = s.IDARTICULO WHERE s.DEPOSITO = '   1' ORDER BY "
     "s.STOCK DESC",
     nullptr, "{A1}|Tornillo 3mm|10;{A1}|Tornillo 3mm|2.5"},
    {"SELECT * FROM V_TA_TPV  with(nolock)  WHERE INTERNET = 0 AND BAJA = 0 ORDER BY CODIGO ",
     nullptr, "0001|Caja 1|0|0;0002|Caja 2|0|0"},
    {"select * from v_ma_email where codigoactivador like '%abc%'", nullptr, "XABCX|a@b"},
    {"SELECT CANTLINEAS FROM TA_CONFIG_IMP_CPTE WHERE TC = 'ir' AND LETRA = 'a' ORDER BY ID",
     nullptr, "10;20"},
    {"update v_mv_cpte set IMPORTE = IMPORTE * 2 / 4 WHERE TC = 'FC'",
     "SELECT IMPORTE FROM V_MV_CPTE WHERE TC = 'FC'", "25"},
    {"SELECT SUM (IMPORTE) AS IMPORTE FROM V_MV_CPTE WHERE CUENTA = 'C9'", nullptr, "110"},
    {"Select UNegocio from v_mv_cpte WHERE TC = 'RM' AND IDCOMPROBANTE = '000100000005A'", nullptr,
     "0002"},
    {"select * from v_mv_cpte WHERE ID IN(1,3)", nullptr,
     "1|FC|000100000005A|C9|Ana|4999|0001|2024-12-20 00:00:00|50"},
    {"SELECT FECHA,IMPORTE FROM V_MV_CPTE WHERE TC = 'RM' AND FECHA > '20/12/2024'", nullptr,
     "2024-12-21 00:00:00|60"},
};

// The seeded IDs are 1 and 2, so the inserted row gets 3 and @@IDENTITY must report it to the next
// statement of the batch. 'admin' and 'cab' match the stored ADMIN and CAB, so IF NOT EXISTS skips
// its INSERT and the count stays 2. Quotations 1 and 2 share the day 25/12/2024 at different
// hours; the higher ID wins, and 3 belongs to the next day. TOP 0 must still give a result set,
// only without rows.
const Case kPrinting[] = {
    {"INSERT INTO AUX_MV_CPTE (Usuario,TC,IdComprobante,IdComplemento,Tipo,Encabezado ) VALUES "
     "('ADMIN','IR','000100000001A',0,'E','Cabecera')\r"
     "SELECT TOP 1 @@IDENTITY AS ID FROM AUX_MV_CPTE",
     nullptr, "3"},
    {"if not exists(select Usuario,TC,IdComprobante,IdComplemento,Tipo,SECCION from Aux_MV_Cpte "
     "where Usuario = 'admin' AND TC = 'IR' AND SECCION = 'cab') INSERT INTO "
     "Aux_MV_Cpte(Usuario,TC,IdComprobante,IdComplemento,Tipo,SECCION) VALUES "
     "('ADMIN','IR','000100000001A',0,'C','CAB')",
     "SELECT COUNT(*) FROM AUX_MV_CPTE", "2"},
    {"SELECT top 1 ID, COTIZACION FROM TA_COTIZACION WITH(NOLOCK) WHERE "
     "DBO.FN_SOLO_FECHA(FECHA_HORA) = '25/12/2024' AND ID = (SELECT MAX(ID) AS ELID FROM "
     "TA_COTIZACION WHERE DBO.FN_SOLO_FECHA(FECHA_HORA) = '25/12/2024')",
     nullptr, "2|1010.5"},
    {"SELECT TOP 0 * FROM AUX_MV_CPTEQR", nullptr, ""},
    {"DELETE Aux_MV_Cpte where USUARIO = 'admin'", "SELECT COUNT(*) FROM AUX_MV_CPTE", "0"},
    {"UPDATE Aux_MV_Cpte SET Encabezado='.' WHERE USUARIO = 'ADMIN' AND TIPO = 'c'",
     "SELECT ID FROM AUX_MV_CPTE WHERE ENCABEZADO = '.'", "1"},
    {"UPDATE AUX_MV_CPTE SET IMPORTEENLETRAS = ' ' + 'Pesos ' + 'cien' WHERE ID=2",
     "SELECT IMPORTEENLETRAS FROM AUX_MV_CPTE WHERE ID=2", " Pesos cien"},
    {"SELECT * FROM AUX_MV_CPTE WHERE USUARIO = 'ADMIN' ORDER BY ID", nullptr,
     "1|ADMIN|IR|000100000001A|0|C|CAB|NULL|NULL|NULL|NULL;"
     "2|admin|IR|000100000001A|0|D|DET|NULL|NULL|NULL|NULL"},
};

// Examples whose results SQL Server's documentation states, for texts a report formula may send.
const Case kDocumented[] = {
    {"SELECT ROUND(123.45, -2), ROUND(748.58, -1), ROUND(748.58, -4), ROUND(-748.58, -1)", nullptr,
     "100|750|0|-750"},
    {"SELECT ROUND(150.75, 0), ROUND(150.75, 0, 1), ROUND(123.9994, 3), ROUND(123.9995, 3)",
     nullptr, "151|150|123.999|124"},
    {"SELECT ROUND(CAST(748.58 AS decimal(6,2)), -3), ROUND(IMPORTE, -1) FROM MV_ASIENTOS WHERE "
     "[NUMERO ASIENTO] = 41",
     nullptr, "1000|100"},
    {"SELECT ISNULL(CAST(NULL AS varchar(3)), 'abcdef'), ISNULL(CAST(NULL AS char(4)), 'ab') + '|'",
     nullptr, "abc|ab  |"},
    {"SELECT CASE WHEN 'abc' LIKE 'abc ' THEN 1 ELSE 0 END, CASE WHEN '1 ' LIKE '1' THEN 1 ELSE 0 "
     "END, CASE WHEN 'abc' = 'abc ' THEN 1 ELSE 0 END",
     nullptr, "0|1|1"},
    {"SELECT SUBSTRING('abcdef', -1, 4), SUBSTRING('abcdef', 0, 3), SUBSTRING('abcdef', 5, 10)",
     nullptr, "ab|ab|ef"},
    {"SELECT CHARINDEX('TEST', 'This is a Test' COLLATE Latin1_General_CS_AS), CHARINDEX('Test', "
     "'This is a Test' COLLATE Latin1_General_CS_AS), CHARINDEX('TEST', 'This is a Test')",
     nullptr, "0|11|11"},
    {"SELECT CAST(250000.00 AS money)/12, CAST(2 AS money)/3", nullptr, "20833.3333|0.6667"},
    {"SELECT CONVERT(varchar(23), DATEADD(day, 365, CAST('2000-01-01 01:01:01.111' AS datetime)), "
     "121), CONVERT(varchar(23), CAST('2000-01-01 23:59:59.999' AS datetime), 121)",
     nullptr, "2000-12-31 01:01:01.110|2000-01-02 00:00:00.000"},
    {"SELECT DATEPART(year, '12:10:30.123'), DATEPART(month, '12:10:30.123'), DATEPART(hour, "
     "'12:10:30.123')",
     nullptr, "1900|1|12"},
};

// A batch that has to fail. The message is only a fragment, so it can stay short, but it is
// matched with upper and lower case and accents as written.
struct ErrorCase {
  const char* sql;
  const char* message;  // part of the error SQL Server raises, in the program's words
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.sql; }

// A suite of its own, because a parameterized suite has one parameter type and this one takes
// ErrorCase.
class ConformanceError : public ::testing::TestWithParam<ErrorCase> {};

// Where SQL Server raises an error the engine must not give a value.
TEST_P(ConformanceError, FailsAsSqlServerFails) {
  tsql_test::Fixture fx;
  // Goes to the session directly: Fixture::run would mark the expected failure as a test failure.
  // It also skips the expansion of codes, so a text with {A1} would reach the engine as it stands.
  const tsql::BatchOutcome out = fx.session().run(QString::fromUtf8(GetParam().sql));
  // ASSERT rather than EXPECT, since the next check reads the message of a failure that has to be
  // there.
  ASSERT_TRUE(out.failure) << tsql_test::render(out.results.back()).toStdString();
  EXPECT_TRUE(out.failure->message.contains(QString::fromUtf8(GetParam().message)))
      << out.failure->message.toStdString();
}

// ROUND gives its argument's type: a whole number stays whole, not SQLite's real.
TEST(ConformanceTypes, RoundOfAWholeNumberIsWhole) {
  tsql_test::Fixture fx;
  const tsql::BatchOutcome out = fx.run(QStringLiteral("SELECT ROUND(7, -1), ROUND(748.58, -1)"));
  ASSERT_EQ(out.results.size(), 1u);
  // The type is checked here because the rendered text cannot show it: a double 10.0 and a whole
  // 10 both print as "10".
  EXPECT_EQ(out.results[0].rows.at(0).at(0).typeId(), QMetaType::LongLong);
  EXPECT_EQ(out.results[0].rows.at(0).at(0).toLongLong(), 10);
  EXPECT_EQ(out.results[0].rows.at(0).at(1).typeId(), QMetaType::Double);
}

// 748.58 as decimal(5,2) has three digits before the point, so rounding to 1000 overflows, while
// the documented table casts to decimal(6,2) and gets 1000. Rounding 2147483647 to tens gives
// 2147483650, just past the largest int. A negative SUBSTRING length is an error, although a start
// before 1 is not.
INSTANTIATE_TEST_SUITE_P(
    Documented, ConformanceError,
    ::testing::Values(ErrorCase{"SELECT ROUND(748.58, -3)", "Desbordamiento aritmético"},
                      ErrorCase{"SELECT ROUND(CAST(748.58 AS decimal(5,2)), -3)", "Desbordamiento"},
                      ErrorCase{"SELECT ROUND(2147483647, -1)", "Desbordamiento aritmético"},
                      ErrorCase{"SELECT SUBSTRING('abc', 1, -1)", "longitud no válido"},
                      ErrorCase{"SELECT CAST(1 AS money)/0", "división entre cero"}));

// ValuesIn makes one test per row, named by its index, as in
// Settings/Conformance.GivesWhatSqlServerGives/0. Adding a row in the middle shifts the names
// after it, and a new table runs only once it has a line here.
INSTANTIATE_TEST_SUITE_P(Settings, Conformance, ::testing::ValuesIn(kSettings));
INSTANTIATE_TEST_SUITE_P(Session, Conformance, ::testing::ValuesIn(kSession));
INSTANTIATE_TEST_SUITE_P(Vouchers, Conformance, ::testing::ValuesIn(kVouchers));
INSTANTIATE_TEST_SUITE_P(Accounting, Conformance, ::testing::ValuesIn(kAccounting));
INSTANTIATE_TEST_SUITE_P(Articles, Conformance, ::testing::ValuesIn(kArticles));
INSTANTIATE_TEST_SUITE_P(Lists, Conformance, ::testing::ValuesIn(kLists));
INSTANTIATE_TEST_SUITE_P(Printing, Conformance, ::testing::ValuesIn(kPrinting));
// The prefix Documented also serves ConformanceError; the full names differ by suite, so they do
// not clash. In this table SUBSTRING('abcdef', -1, 4) covers positions -1 to 2, of which only 1
// and 2 exist, giving 'ab'. A datetime keeps steps of 1/300 second, so .111 becomes .110 and
// 23:59:59.999 rolls over to the next day.
INSTANTIATE_TEST_SUITE_P(Documented, Conformance, ::testing::ValuesIn(kDocumented));

}  // namespace
