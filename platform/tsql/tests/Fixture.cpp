/*
 * Builds the small in-memory database on which T-SQL batches are tried, and turns their results
 * into text that can be compared. The constructor opens the connection, creates the session on it,
 * then loads tables generated from a compact column notation followed by fixed rows. Batches then
 * pass through expandCodes into the session, and render writes a result set as one string. Tables,
 * rows and expected texts depend on each other, so a change to column order or seeded values shows
 * up in the tests that read them.
 */
#include "platform/tsql/tests/Fixture.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDateTime>

namespace tsql_test {
namespace {

// Text columns as the embedded schema declares them.
QString text(const char* col, int n) {
  // The length check makes a text that is too long an error, since SQLite does not enforce the 4
  // in VARCHAR(4). Its name carries the column, so SQLite's message tells which one was too long.
  // NULL passes, because a CHECK that yields NULL counts as met. The column name goes in without
  // brackets, so it has to be a plain identifier.
  return QStringLiteral("%1 VARCHAR(%2) COLLATE TSQL CONSTRAINT trunc_%1 CHECK (length(%1) <= %2)")
      .arg(QLatin1String(col))
      .arg(n);
}

// Table name and columns. "@NAME:n rest" is a text column of n characters, with rest added behind
// it; other entries are copied as SQL. Entries are split at comma plus blank, so NUMERIC(18,4)
// must be written without a blank. The order of columns matters, because most rows are inserted by
// position and SELECT * returns them in this order.
const char* kTables[][2] = {
    {"V_TA_CPTE", "@CODIGO:4 PRIMARY KEY, @DESCRIPCION:40, @SISTEMA:10, A_ULTIMO_NRO INTEGER"},
    {"TA_CONFIGURACION",
     "@GRUPO:20, @CLAVE:50 PRIMARY KEY, @VALOR:255, @VALORAUX:255, @DESCRIPCION:100"},
    {"V_TA_DEPOSITO", "@IdDeposito:4 PRIMARY KEY, @Descripcion:40"},
    {"V_MA_ARTICULOS",
     "@IDARTICULO:25 PRIMARY KEY, @DESCRIPCION:60, @IDTIPO:4, @IDUNIDAD:4, "
     "SUSPENDIDO BIT, SUSPENDIDOV BIT, @CODIGOBARRA:30, COSTO NUMERIC(18,4), @DescripAbrev:20"},
    {"VT_RubroTipoArtDesc", "@IDARTICULO:25, PRECIO1 NUMERIC(18,4)"},
    {"b_articulos_equivalencias", "@IdArticulo1:25, @IdArticulo2:25"},
    {"Stk_Stock_UDKG", "@IDArticulo:25, CantidadUD NUMERIC(18,4)"},
    {"V_TA_TIPOARTICULO", "@IdTipo:4, @Descripcion:40"},
    {"STK_MA_ARTICULOS", "@IDARTICULO:25, @DEPOSITO:4, STOCK NUMERIC(18,4)"},
    {"ZX_ALMACEN",
     "ID INTEGER PRIMARY KEY AUTOINCREMENT, @TC:4, @IDCOMPROBANTE:13, "
     "IDCOMPLEMENTO INTEGER, SECUENCIA INTEGER, @IDARTICULO:25, CANTIDAD NUMERIC(18,4), "
     "FECHA DATETIME, @NROLOTE:20, @TC_ORIGEN:4, @IDCOMPROBANTE_ORIGEN:13, ANULADO BIT, "
     "@CONTROLADOPOR:50"},
    {"C_MV_CPTE",
     "@TC:4, @IDCOMPROBANTE:13, NUMERO INTEGER, FECHARECEPCION DATETIME, CERRADA BIT, "
     "IMPORTE NUMERIC(18,4)"},
    {"C_MV_CPTEinsumos",
     "@TC:4, @IDCOMPROBANTE:13, @CONTROLADOPOR:50, RECEPCIONADO NUMERIC(18,4), "
     "RECEPCIONADOUD NUMERIC(18,4)"},
    {"MV_ASIENTOS",
     "@TC:4, @SUCURSAL:4, @NUMERO:8, @LETRA:1, [NUMERO ASIENTO] INTEGER, "
     "IMPORTE NUMERIC(18,4), FECHA DATETIME, @CUENTA:20, @MEDIODEPAGO:10, "
     "[DEBE-HABER] VARCHAR(1) COLLATE TSQL, MES_OPERATIVO INTEGER, PERIODO INTEGER"},
    {"MA_CUENTAS", "@CODIGO:20, @DESCRIPCION:60"},
    {"V_TA_FAMILIAS", "@IdFamilia:10, @Descripcion:40"},
    {"ma_destinatarios", "@Nombre:40, @Domicilio:60, @Cliente:10, @Codigo:4, @Sucursal:4"},
    {"VT_CLIENTES", "@CODIGO:10, @TELEFONO:30, @RAZON_SOCIAL:60"},
    {"V_MV_CPTE",
     "ID INTEGER PRIMARY KEY AUTOINCREMENT, @TC:4, @IDCOMPROBANTE:13, @CUENTA:10, "
     "@NOMBRE:60, @TELEFONO:30, @UNEGOCIO:4, FECHA DATETIME, IMPORTE NUMERIC(18,4)"},
    {"AUX_MV_CPTE",
     "ID INTEGER PRIMARY KEY AUTOINCREMENT, @USUARIO:20, @TC:4, @IDCOMPROBANTE:13, "
     "IDCOMPLEMENTO INTEGER, @TIPO:2, @SECCION:10, @ENCABEZADO:100, @PIEDEPAGINA:100, "
     "@FORMADEPAGO:40, @IMPORTEENLETRAS:200"},
    {"AUX_MV_CPTEQR", "@TC:4, @IDCOMPROBANTE:13, @QR:200"},
    {"AUX_ERR", "ID INTEGER PRIMARY KEY AUTOINCREMENT, FECHA DATETIME, @RUTINA:50, @MENSAJE:200"},
    {"TA_COTIZACION",
     "ID INTEGER PRIMARY KEY AUTOINCREMENT, FECHA_HORA DATETIME, @IDMONEDA:4, "
     "COTIZACION NUMERIC(18,4)"},
    {"TA_CONFIG_FORM",
     "@FORMULARIO:40, @USUARIO:20, @TIPOOBJETO:20, @NOMBRE:40, @PROPIEDAD:20, "
     "@DATAFIELD:40, @VALOR:255"},
    {"SOLICITUDCPRA",
     "@NROSOLICITUD:12, FECHACARGA DATETIME, FECHACOMPROMETIDO DATETIME, "
     "@USUARIO:20, @COMENTARIO:200, @PROVEEDORSUG:10, @UNEGOCIO:4, MODO INTEGER"},
    {"stk_despachos", "@NROLOTE:20, @DESPACHO:30, FECHA DATETIME"},
    {"STK_SERIES_Y_LOTES",
     "@IDARTICULO:25, @IDDEPOSITO:4, @NROLOTE:20, @NROSERIE:20, "
     "CANTIDAD NUMERIC(18,4)"},
    {"TA_CONFIG_IMP_CPTE",
     "ID INTEGER PRIMARY KEY, @TC:4, @LETRA:1, @USUARIO:20, CANTLINEAS INTEGER"},
    {"V_TA_TPV", "@CODIGO:4, @DESCRIPCION:40, INTERNET BIT, BAJA BIT"},
    {"V_TA_Input_Ventas", "idMotivoVta INTEGER, @Descripcion:40"},
    {"V_MV_CTROL_CPTE", "@TC:4, @SUCURSAL:4, @NUMERO:8, @LETRA:1"},
    {"V_MA_PRECIOS", "@IDLISTA:4, @IDARTICULO:25, PRECIO NUMERIC(18,4), DESDETRIGGER BIT"},
    {"MV_APLICACION", "@TC_PRINT:4, @CUENTA:10, IMPORTE NUMERIC(18,4)"},
    {"v_ma_email", "@CODIGOACTIVADOR:20, @EMAIL:60"},
};

// Runs after the tables exist, as plain SQLite SQL and under the length checks. Article codes are
// written {A1} and expanded first. Many odd values are there for a test: the barcode of two
// blanks, 'admin' beside 'ADMIN', IDs inserted out of order. Dates are stored as text with
// milliseconds.
const char* kRows = R"(
INSERT INTO V_TA_CPTE VALUES ('AJP','Ajuste positivo','STOCK',5), ('AJN','Ajuste negativo','STOCK',3),
  ('IR','Ingreso por remito','STOCK',10), ('TR','Transferencia','STOCK',0), ('OC','Orden de compra','COMPRAS',7);
CREATE VIEW VT_TA_CPTE AS SELECT CODIGO, DESCRIPCION, SISTEMA FROM V_TA_CPTE;
INSERT INTO TA_CONFIGURACION VALUES ('DATOS','TallesHabilitados','SI',NULL,'Talles'),
  ('DATOS','ColoresHabilitados','NO',NULL,'Colores'), ('IMP','NPS_IMPRESION_1','A',NULL,NULL),
  ('IMP','NPS_IMPRESION_2','B',NULL,NULL), ('IMP','NPSXIMPRESIONES','C',NULL,NULL),
  ('DATOS','COLOR_ART_1','Rojo',NULL,'Rojo'), ('DATOS','COLOR_ART_2','Azul',NULL,'Azul');
INSERT INTO V_TA_DEPOSITO VALUES ('   1','Central'), ('   2','Sucursal Norte');
INSERT INTO V_MA_ARTICULOS VALUES ('{A1}','Tornillo 3mm','INS','UN',0,0,'779001',1.5,'Torn3'),
  ('{A2}','Tuerca','INS','UN',0,0,'  ',2,'Tuer'), ('{A10}','Arandela','REP','UN',1,0,'779010',0.25,'Aran'),
  ('{A1E}','Especial','REP','KG',0,0,NULL,10,NULL), ('TORNILLO','Tornillo suelto','INS','UN',0,0,'779099',3,NULL);
INSERT INTO VT_RubroTipoArtDesc VALUES ('{A1}',100), ('{A2}',50);
INSERT INTO b_articulos_equivalencias VALUES ('{A1}','{A2}'), ('{A10}','{A1}');
INSERT INTO Stk_Stock_UDKG VALUES ('{A1}',7), ('{A2}',3);
INSERT INTO V_TA_TIPOARTICULO VALUES ('INS','INSUMO'), ('REP','Repuesto');
INSERT INTO STK_MA_ARTICULOS VALUES ('{A1}','   1',10), ('{A1}','   1',2.5), ('{A1}','   2',4);
INSERT INTO ZX_ALMACEN VALUES
  (1,'IR','000100000001A',0,1,'{A1}',5,'2024-12-20 09:00:00.000',' 20241220','OC','000100000009A',0,NULL),
  (2,'IR','000100000001A',0,2,'{A2}',3,'2024-12-20 09:00:00.000','L001','OC','000100000009A',0,NULL),
  (3,'IR','000100000002A',0,1,'{A1}',1,'2024-12-22 10:00:00.000',' 20241222','OC','000100000009A',0,NULL),
  (4,'IR','000100000003B',0,1,'{A1}',1,'2024-12-23 10:00:00.000',NULL,'OC','000100000009A',1,NULL);
INSERT INTO C_MV_CPTE VALUES ('OC','000100000009A',9,NULL,1,100);
INSERT INTO C_MV_CPTEinsumos VALUES ('OC','000100000009A','RECEPCIONADO|x',5,5);
INSERT INTO MV_ASIENTOS VALUES
  ('IR','0001','00000001','A',41,100,'2024-12-20 00:00:00.000','1.1.01','EF','D',12,2024),
  ('IR','0001','00000001','A',42,-100,'2024-12-20 00:00:00.000','2.1.01','EF','H',12,2024);
INSERT INTO MA_CUENTAS VALUES ('1.1.01','Mercaderías'), ('2.1.01','Proveedores');
INSERT INTO V_TA_FAMILIAS VALUES ('01','Ferretería'), ('0101','Tornillos'), ('0102','Tuercas'), (' 9','Varios');
INSERT INTO ma_destinatarios VALUES ('Juan','Calle 1','C1','0001','0002');
INSERT INTO VT_CLIENTES VALUES ('C1','4444-5555','  Ferretería Sur '), ('C2','4444-6666',NULL),
  ('C3','Llamar tarde','X'), ('C4','4777','   '), ('C5',NULL,'Y');
INSERT INTO V_MV_CPTE VALUES (1,'FC','000100000005A','C9','Ana','4999','0001','2024-12-20 00:00:00.000',50),
  (2,'RM','000100000005A','C9','Ana','4999','0002','2024-12-21 00:00:00.000',60);
INSERT INTO AUX_MV_CPTE (ID,USUARIO,TC,IDCOMPROBANTE,IDCOMPLEMENTO,TIPO,SECCION) VALUES
  (1,'ADMIN','IR','000100000001A',0,'C','CAB'), (2,'admin','IR','000100000001A',0,'D','DET');
INSERT INTO AUX_ERR VALUES (1,'2024-12-01 08:00:00.000','Inicio','ok');
INSERT INTO TA_COTIZACION VALUES (1,'2024-12-25 09:00:00.000','USD',1000),
  (2,'2024-12-25 17:30:00.000','USD',1010.5), (3,'2024-12-26 09:00:00.000','USD',1020);
INSERT INTO TA_CONFIG_FORM VALUES ('FrmZxAlmacen','ADMIN','TextBox','TxtObs','Visible','','0');
INSERT INTO SOLICITUDCPRA VALUES ('000100000001','2026-12-01 00:00:00.000',NULL,'ADMIN','',NULL,'0001',0),
  ('000200000007','2026-12-02 00:00:00.000',NULL,'ADMIN','',NULL,'0002',0);
INSERT INTO stk_despachos VALUES ('L001','DSP-1','2024-11-30 00:00:00.000');
INSERT INTO STK_SERIES_Y_LOTES VALUES ('{A1}','   1','L002','',3), ('{A1}','   1','L001','S2',1),
  ('{A1}','   1','L001','S1',0), ('{A1}','   2','L001','',5);
INSERT INTO TA_CONFIG_IMP_CPTE VALUES (7,'IR','A','ANA',20), (3,'IR','A','JUAN',10), (5,'IR','B','ANA',30);
INSERT INTO V_TA_TPV VALUES ('0002','Caja 2',0,0), ('0001','Caja 1',0,0), ('0003','Web',1,0);
INSERT INTO V_TA_Input_Ventas VALUES (2,'Venta');
INSERT INTO V_MA_PRECIOS VALUES ('   1','{A1}',10,1);
INSERT INTO MV_APLICACION VALUES ('IR','C1',10), ('IR','C1',5.5), ('IR','C2',1);
INSERT INTO v_ma_email VALUES ('XABCX','a@b'), ('zz','c@d');
)";

// Turns kTables into CREATE TABLE statements. For example "@IdDeposito:4 PRIMARY KEY" becomes
// IdDeposito VARCHAR(4) COLLATE TSQL with the check length(IdDeposito) <= 4, then PRIMARY KEY.
QString schemaSql() {
  QString sql;
  for (const auto& t : kTables) {
    QStringList cols;
    for (const QString& c : QString::fromLatin1(t[1]).split(QStringLiteral(", "))) {
      // Numbers, dates and names that need brackets, such as [DEBE-HABER], take this way and get
      // no length check unless they spell it out.
      if (!c.startsWith(u'@')) {
        cols << c;
        continue;
      }
      const QString def = c.mid(1);
      const QString name = def.section(u':', 0, 0);
      const QString rest = def.section(u':', 1);
      // The digits up to the first blank. An entry without a length would give 0, and its check
      // would then refuse any text but an empty one.
      const int len = rest.section(u' ', 0, 0).toInt();
      const QString tail = rest.section(u' ', 1);
      cols << text(name.toLatin1().constData(), len) + (tail.isEmpty() ? QString() : u' ' + tail);
    }
    sql += QStringLiteral("CREATE TABLE %1 (%2);\n").arg(QLatin1String(t[0]), cols.join(", "));
  }
  return sql;
}

}  // namespace

// Pads to the 25 characters of an article code: 24 blanks and "1" for {A1}, 23 and "10" for {A10}.
// The closing brace keeps {A1} from matching inside {A10}, so the order of the replacements is
// free.
QString expandCodes(QString s) {
  s.replace(QLatin1String("{A10}"), QString(23, u' ') + QLatin1String("10"));
  s.replace(QLatin1String("{A1E}"), QString(23, u' ') + QLatin1String("1E"));
  s.replace(QLatin1String("{A1}"), QString(24, u' ') + u'1');
  s.replace(QLatin1String("{A2}"), QString(24, u' ') + u'2');
  return s;
}

Fixture::Fixture() {
  // EXPECT, because gtest's ASSERT returns from the function and cannot be used in a constructor.
  EXPECT_EQ(sqlite3_open(":memory:", &db_), SQLITE_OK);
  // Has to come before the script: the columns use the collation TSQL, which SQLite does not have
  // built in and looks up when it creates a table.
  session_ = std::make_unique<tsql::Session>(db_);
  const QByteArray sql = expandCodes(schemaSql() + QString::fromUtf8(kRows)).toUtf8();
  char* err = nullptr;
  // Goes straight to SQLite and not through the session's T-SQL. It stops at the first statement
  // that fails, leaving the rest of the script undone, and err then holds the reason.
  EXPECT_EQ(sqlite3_exec(db_, sql.constData(), nullptr, nullptr, &err), SQLITE_OK)
      << (err ? err : "");
  // Memory for the message comes from SQLite and must go back to it; on success err is null, which
  // sqlite3_free accepts.
  sqlite3_free(err);
  // The tables were made behind the session's back, so it has to be told before the first batch.
  session_->schemaChanged();
}

Fixture::~Fixture() {
  // The session works on db_, so it goes first; sqlite3_close also refuses to close a connection
  // that still has open statements.
  session_.reset();
  sqlite3_close(db_);
}

// For batches that are meant to succeed. A failure is recorded with the batch and its message, but
// the outcome is still returned and the caller carries on.
tsql::BatchOutcome Fixture::run(const QString& batch) {
  tsql::BatchOutcome out = session_->run(expandCodes(batch));
  EXPECT_FALSE(out.failure) << batch.toStdString() << "\n  -> "
                            << (out.failure ? out.failure->message.toStdString() : "");
  return out;
}

QString Fixture::rows(const QString& batch) {
  const tsql::BatchOutcome out = run(batch);
  // Keeps a batch without any result set apart from one whose result set has no rows, which
  // renders as an empty string.
  if (out.results.empty()) return QStringLiteral("<no result>");
  return render(out.results.back());
}

// Values are joined by "|" and rows by ";" without escaping, so a value holding either sign cannot
// be told from a separator.
QString render(const tsql::ResultSet& rs) {
  QStringList rows;
  for (const auto& row : rs.rows) {
    QStringList values;
    for (const QVariant& v : row) {
      // Comes before the type checks, because a null QVariant can still carry a type; an empty
      // string is not null and prints as nothing.
      if (v.isNull())
        values << QStringLiteral("NULL");
      else if (v.typeId() == QMetaType::QDateTime)
        values << v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
      else if (v.typeId() == QMetaType::Double)
        values << QString::number(v.toDouble(), 'g', 15);
      else
        values << v.toString();
    }
    rows << values.join(u'|');
  }
  return rows.join(u';');
}

}  // namespace tsql_test
