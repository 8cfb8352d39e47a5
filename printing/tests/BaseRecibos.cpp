/*
 * Sets up the database the receipt and payment-order tests print from, runs the print, and checks
 * the rows it leaves in AUX_MV_CPTE. SetUp loads the SQL fixture, writes three settings and puts
 * the workstation key in the global gMaquinaUsuario, which TearDown empties again. A test may add
 * applications with aplica, then calls genera, reads the result with filas and hands it to
 * comparaFilas. The three parts share the 13-character voucher id and the workstation key, so a
 * change to either in the fixture must be matched by the constants of the class.
 */
#include "printing/tests/BaseRecibos.h"

#include "data/Dll_Utiles.h"
#include "session/ModSesion.h"

namespace {

// Ids are blank-padded: "   100001234A" is branch "   1", number "00001234" and letter "A". The
// ledger stores those parts apart, while applications hold the whole id. Applied amounts add up to
// the account line of their voucher: 700 + 500 + 300 = 1500 for the receipt, 500 + 100 + 300 + 200
// = 1100 for order 55, 400 + 100 = 500 for order 56. Invoices 201 and 210 have no C_MV_CPTE row
// and exist only as ledger lines, and 201 has a second line on another account with an earlier
// date. Codes in mixed case ('ef', 'h') are part of the data.
const char* kFixture = R"SQL(
INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, MEDIODEPAGO) VALUES
  ('1.1.01.001', 'Caja', 'EF'),
  ('1.1.01.002', 'Caja dólares', 'ef'),
  ('1.1.02.001', 'Valores a depositar', 'CH'),
  ('1.1.03.001', 'Tarjetas de credito', 'TJ'),
  ('1.1.04.001', 'Transferencias', 'DC'),
  ('1.1.05.001', 'Retención IVA', 'RI'),
  ('1.1.05.002', 'Retención Ganancias', 'RG'),
  ('1.1.05.003', 'Retención IIBB', 'RB'),
  ('1.1.05.004', 'Retención SUSS', 'RO'),
  ('1.1.05.005', 'Otras retenciones', 'RO'),
  ('1.3.01.001', 'Deudores por ventas', NULL),
  ('2.1.01.001', 'Bulonera del Plata', NULL),
  ('4.1.01.001', 'Descuentos otorgados', NULL);

INSERT INTO TA_CUENTASIVA (CFI_IVARI, CB_DESCUENTO, PG_DESCUENTO) VALUES ('2.1.03.001', '4.1.01.001', '4.2.01.001');
INSERT INTO V_TA_BANCOS (IDBANCO, DESCRIPCION) VALUES ('   7', 'Banco Nación');
INSERT INTO V_TA_CPTE (CODIGO, Sistema) VALUES ('FC', 'Ventas'), ('FCC', 'compras');

INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, FECHA, CUENTA, IMPORTE, RetGan_Importe, retsuss_importe) VALUES
  ('FC', '   100000100A', 0, '2025-03-01 00:00:00.000', '1.3.01.001', 1200, 0, 0),
  ('FC', '   100000101A', 0, '2025-03-05 00:00:00.000', '1.3.01.001', 800, 0, 0),
  ('PG', '   100000055X', 0, '2025-03-20 00:00:00.000', '2.1.01.001', 1100, 999, 30);
INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, FECHA, CUENTA, IMPORTE) VALUES
  ('FCC', '   200000200A', 0, '2025-02-01 00:00:00.000', '2.1.01.001', 600),
  ('FCC', '   200000202A', 0, '2025-02-05 00:00:00.000', '2.1.01.001', 242),
  ('FCC', '   200000211A', 0, '2025-02-11 00:00:00.000', '2.1.01.001', 121);

INSERT INTO MV_APLICACION (CUENTA, TC, IDCOMPROBANTE, TCO_ORIGEN, IDCOMPROBANTE_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, TC_PRINT, IDCOMPROBANTE_PRINT, IMPORTE) VALUES
  ('1.3.01.001', 'CB', '   100001234A', 'FC', '   100000100A', '   1', '00000100', 'A', 'CB', '   100001234A', 700),
  ('1.3.01.001', 'NC', '   100000077B', 'FC', '   100000100A', '   1', '00000100', 'A', 'CB', '   100001234A', 500),
  ('1.3.01.001', 'CB', '   100001234A', 'FC', '   100000101A', '   1', '00000101', 'A', 'CB', '   100001234A', 300),
  ('2.1.01.001', 'PG', '   100000055X', 'FCC', '   200000200A', '   2', '00000200', 'A', 'PG', '   100000055X', 500),
  ('2.1.01.001', 'NCC', '   200000009A', 'FCC', '   200000200A', '   2', '00000200', 'A', 'PG', '   100000055X', 100),
  ('2.1.01.001', 'PG', '   100000055X', 'FCC', '   200000201A', '   2', '00000201', 'A', 'PG', '   100000055X', 300),
  ('2.1.01.001', 'PG', '   100000055X', 'FCC', '   200000202A', '   2', '00000202', 'A', 'PG', '   100000055X', 200),
  ('2.1.01.001', 'PG', '   100000056X', 'FCC', '   200000210A', '   2', '00000210', 'A', 'PG', '   100000056X', 400),
  ('2.1.01.001', 'PG', '   100000056X', 'FCC', '   200000211A', '   2', '00000211', 'A', 'PG', '   100000056X', 100);

INSERT INTO MV_ASIENTOS (Cuenta, Secuencia, Mes_Operativo, [Numero Asiento], PERIODO, TC, SUCURSAL, NUMERO, LETRA, [DEBE-HABER], Importe, Moneda, Cotizacion, Detalle, Fecha, FechaSubDiario, CABImporte, NROCOMPROBANTEBANCARIO, IdBanco, vencimiento, tj_observaciones, ChPropio, TJ_NroCupon, TJ_NroSocio, TJ_cuotas) VALUES
  ('1.3.01.001', 1, 3, 10, 2025, 'CB', '   1', '00001234', 'A', 'H', 1500, '   1', 1, '  ', NULL, NULL, 0, NULL, NULL, NULL, NULL, 0, NULL, NULL, 0),
  ('1.1.01.001', 2, 3, 10, 2025, 'CB', '   1', '00001234', 'A', 'D', 400, '   1', 1, ' Cobro de facturas ', NULL, NULL, 0, NULL, NULL, NULL, NULL, 0, NULL, NULL, 0),
  ('1.1.01.001', 3, 3, 10, 2025, 'CB', '   1', '00001234', 'A', 'h', 50, '   1', 1, 'Vuelto', NULL, NULL, 0, NULL, NULL, NULL, NULL, 0, NULL, NULL, 0),
  ('1.1.02.001', 4, 3, 10, 2025, 'CB', '   1', '00001234', 'A', 'D', 400, '   2', 350, NULL, NULL, NULL, 0, 'ab12', '   7', '2025-04-10 00:00:00.000', ' 20-12345678/9 ', 0, NULL, NULL, 0),
  ('1.1.03.001', 5, 3, 10, 2025, 'CB', '   1', '00001234', 'A', 'H', 150, '   1', 1, NULL, NULL, NULL, 0, NULL, NULL, NULL, NULL, 0, 'ab-12', '000123', 3),
  ('1.1.05.001', 6, 3, 10, 2025, 'CB', '   1', '00001234', 'A', 'D', 121.5, '   1', 1, NULL, NULL, NULL, 0, NULL, NULL, NULL, NULL, 0, NULL, NULL, 0),
  ('1.1.05.004', 7, 3, 10, 2025, 'CB', '   1', '00001234', 'A', 'D', 20, '   1', 1, NULL, NULL, NULL, 0, NULL, NULL, NULL, NULL, 0, NULL, NULL, 0),
  ('4.1.01.001', 8, 3, 10, 2025, 'CB', '   1', '00001234', 'A', 'D', 8.5, '   1', 1, NULL, NULL, NULL, 0, NULL, NULL, NULL, NULL, 0, NULL, NULL, 0),
  ('2.1.01.001', 1, 3, 11, 2025, 'PG', '   1', '00000055', 'X', 'D', 1100, '   1', 1, NULL, NULL, NULL, 0, NULL, NULL, NULL, NULL, 0, NULL, NULL, 0),
  ('1.1.01.002', 2, 3, 11, 2025, 'PG', '   1', '00000055', 'X', 'H', 35000, '   2', 350, 'Pago a proveedor', NULL, NULL, 0, NULL, NULL, NULL, NULL, 0, NULL, NULL, 0),
  ('1.1.05.002', 3, 3, 11, 2025, 'PG', '   1', '00000055', 'X', 'H', 60, '   1', 1, NULL, NULL, NULL, 0, NULL, NULL, NULL, NULL, 0, NULL, NULL, 0),
  ('1.1.05.003', 4, 3, 11, 2025, 'PG', '   1', '00000055', 'X', 'D', 25, '   1', 1, NULL, NULL, NULL, 0, NULL, NULL, NULL, NULL, 0, NULL, NULL, 0),
  ('1.1.05.005', 5, 3, 11, 2025, 'PG', '   1', '00000055', 'X', 'H', 10, '   1', 1, NULL, NULL, NULL, 0, NULL, NULL, NULL, NULL, 0, NULL, NULL, 0),
  ('1.1.05.001', 6, 3, 11, 2025, 'PG', '   1', '00000055', 'X', 'H', 5, '   1', 1, NULL, NULL, NULL, 0, NULL, NULL, NULL, NULL, 0, NULL, NULL, 0),
  ('2.1.01.001', 1, 2, 5, 2025, 'FCC', '   2', '00000201', 'A', 'H', 363, '   1', 1, NULL, '2025-02-03 00:00:00.000', '2025-02-04 00:00:00.000', 363, NULL, NULL, NULL, NULL, 0, NULL, NULL, 0),
  ('2.1.01.999', 2, 2, 5, 2025, 'FCC', '   2', '00000201', 'A', 'H', 1, '   1', 1, NULL, '2025-01-01 00:00:00.000', NULL, 1, NULL, NULL, NULL, NULL, 0, NULL, NULL, 0),
  ('2.1.01.001', 1, 2, 6, 2025, 'FCC', '   2', '00000210', 'A', 'H', 484, '   1', 1, NULL, '2025-02-10 00:00:00.000', NULL, 484, NULL, NULL, NULL, NULL, 0, NULL, NULL, 0),
  ('2.1.01.001', 1, 3, 12, 2025, 'PG', '   1', '00000056', 'X', 'D', 500, '   1', 1, NULL, NULL, NULL, 0, NULL, NULL, NULL, NULL, 0, NULL, NULL, 0),
  ('1.1.04.001', 2, 3, 12, 2025, 'PG', '   1', '00000056', 'X', 'D', 500, '   1', 1, 'Transferencia', NULL, NULL, 0, NULL, NULL, NULL, NULL, 0, NULL, NULL, 0);
)SQL";

}  // namespace

// The order matters: the fixture and the settings need the open database. By default genera passes
// an empty workstation while filas looks for kPuesto, so a default run is tied to those rows only
// through gMaquinaUsuario.
void BaseRecibos::SetUp() {
  BaseDatosPrueba::SetUp();
  abreBaseDemo(QStringLiteral("recibos.db"), false);
  // The SQL holds accented names such as 'Retención IVA', so it has to be decoded as UTF-8 before
  // it is run.
  ejecuta(QString::fromUtf8(kFixture));
  fijaCfg(QStringLiteral("CantidadDecimales"), QStringLiteral("2"));
  fijaCfg(QStringLiteral("IncluirCuitLibrador"), QStringLiteral("si"));
  fijaCfg(QStringLiteral("CTA_RET_OTRA_1.1.05.004"), QStringLiteral("su"));
  gMaquinaUsuario = kPuesto;
}

// The workstation is a global that outlives the test object; left set, it would carry over to the
// next test in the same process.
void BaseRecibos::TearDown() {
  gMaquinaUsuario.clear();
  BaseDatosPrueba::TearDown();
}

// Cuts the id by position, so it must come with its leading blanks: "   100001234A" gives "   1",
// "00001234" and "A". A trimmed "100001234A" would give "1000", "01234A" and an empty letter. The
// formulas come from formulas_, which a test can change before the call.
impresion::ResultadoImpresion BaseRecibos::genera(const QString& tc, const QString& id,
                                                  const QString& cuenta, qint32 copias,
                                                  qint32 items, const QString& puesto) {
  return impresion::GeneraAuxiliarRecibo_PagoCobranza(tc, id.left(4), id.mid(4, 8), id.mid(12, 1),
                                                      cuenta, formulas_, copias, items, puesto);
}

// The text goes into the statement as it is, so the caller writes the parentheses and quotes, and
// may pass several rows separated by commas.
void BaseRecibos::aplica(const QString& valores) {
  ejecuta(QStringLiteral("INSERT INTO MV_APLICACION (CUENTA, TC, IDCOMPROBANTE, TCO_ORIGEN, "
                         "IDCOMPROBANTE_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, "
                         "TC_PRINT, IDCOMPROBANTE_PRINT, IMPORTE) VALUES ") +
          valores);
}

// Turns each row into a map in which an absent column means Null. The order by ID gives list
// positions their meaning, since comparaFilas pairs rows by index.
QList<BaseRecibos::Fila> BaseRecibos::filas(const QString& tc, const QString& id,
                                            const QString& puesto) {
  ado::Recordset rs;
  // An ASSERT cannot be used in a function that returns a value, so a failed Open is recorded here
  // and the State test in the loop then leaves the list empty.
  EXPECT_TRUE(rs.Open(QStringLiteral("SELECT * FROM AUX_MV_CPTE WHERE TC = '%1' AND "
                                     "IDCOMPROBANTE = '%2' AND USUARIO = '%3' ORDER BY ID")
                          .arg(tc, id, puesto),
                      gDB().gCnn));
  QList<Fila> r;
  for (; rs.State() == ado::adStateOpen && !rs.EOF(); rs.MoveNext()) {
    Fila f;
    for (int i = 0; i < rs.Fields().Count(); ++i) {
      const QString nombre = rs.Fields(i).Name();
      // COLUMNA17 is left out because comparaFilas stops at column 16. Names are matched in any
      // case and stored in capitals, the form in which they are looked up later.
      if (nombre.startsWith(QLatin1String("Columna"), Qt::CaseInsensitive) &&
          nombre.compare(QLatin1String("COLUMNA17"), Qt::CaseInsensitive) != 0 &&
          !rs.Fields(i).Value().isNull())
        f[nombre.toUpper()] = gUtiles().ObtieneValorCampo(rs.Fields(i));
    }
    // Tipo does not start with "Columna", so the loop passes it over and it is added for every
    // row.
    f[QStringLiteral("TIPO")] = gUtiles().ObtieneValorCampo(rs(QStringLiteral("Tipo")));
    r << f;
  }
  return r;
}

// The size check must come first and stop the comparison, because the loop indexes both lists with
// the same i.
void BaseRecibos::comparaFilas(const QList<Fila>& reales, const QList<Fila>& esperadas) {
  ASSERT_EQ(reales.size(), esperadas.size());
  QStringList columnas{QStringLiteral("TIPO")};
  for (int i = 1; i <= 16; ++i) columnas << QStringLiteral("COLUMNA%1").arg(i);
  // An expected row that names only COLUMNA1 also demands Tipo "1" and Null in COLUMNA2 to
  // COLUMNA16. Expected keys must be written in capitals, as any other spelling is not looked up.
  for (qsizetype i = 0; i < reales.size(); ++i)
    for (const QString& c : columnas)
      EXPECT_EQ(reales[i].value(c, QStringLiteral("<null>")),
                esperadas[i].value(
                    c, c == QLatin1String("TIPO") ? QStringLiteral("1") : QStringLiteral("<null>")))
          << "fila " << i + 1 << ", columna " << c.toStdString();
}
