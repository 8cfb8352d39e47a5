/*
 * Builds the data that the picker's tests share and runs the picker's query on it with no dialog.
 * Before each test the base class is set up, the demo company is opened, and a fixed batch of
 * vouchers is inserted, followed by two quotes dated from today. A test then asks for a run by
 * type, filter and search texts, and gets back the result, the filled list and the filter as the
 * query left it. Each run reads the database when it is called, so rows a test adds or changes
 * must be written before the run that should show them.
 */
#include "voucher/picker/tests/BaseSelector.h"

#include <QDate>

namespace {

const char* kFixture = R"SQL(
INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, FECHA, CUENTA, Nombre, IMPORTE, ANULADA, APROBADO, FINALIZADA, BLOQUEADA, COMPLEMENTARIO, OBSERVACIONES, COMENTARIOS, FechaHora_Grabacion, FechaPreparacion) VALUES
  ('RM', '000100000010A', 0, '20260110', '1.1.03.002', 'Almacén Doña Rosa', 100, 0, 1, 0, 0, 0, NULL, 'Entregar por la tarde', '20260110 10:15:30', NULL),
  ('RM', '000100000011A', 0, '20260111', '1.1.03.002', 'Kiosco O''Higgins', 200, 0, 1, 1, 0, 0, NULL, NULL, NULL, NULL),
  ('RM', '000100000012A', 0, '20260112', '1.1.03.002', 'Complementario', 300, 0, 1, 0, 0, 1, NULL, NULL, NULL, NULL),
  ('RM', '000100000013A', 0, '20260109', '1.1.03.001', 'Kiosco O''Higgins', 250, 0, 1, 0, 0, 0, NULL, NULL, NULL, NULL),
  ('OT', '000100000020A', 2, '20260113', '1.1.03.001', 'Taller Norte', 400, 0, 1, 0, 0, 0, NULL, NULL, '20260113 08:00:00', NULL),
  ('OT', '000100000021A', 0, '20260114', '1.1.03.001', 'Taller Cerrado', 410, 0, 1, 1, 0, 0, NULL, NULL, NULL, NULL),
  ('NP', '000100000002X', 0, '20260114', '1.1.03.002', 'Almacén Doña Rosa', 500, 0, 1, 0, 0, 0, 'Urgente', NULL, NULL, '20260114'),
  ('FP', '000100000040A', 0, '20260115', '1.1.03.001', 'Proforma Uno', 600, 0, 1, 0, 0, 0, NULL, NULL, NULL, NULL),
  ('FC', '000100000050A', 1, '20260105', '1.1.03.001', 'Factura Uno', 700, 0, 1, 0, 0, 0, 'Pagada', '', NULL, NULL),
  ('AJP', '000100000060A', 0, '20260103', '', 'Ajuste enero', 9, 0, 1, 0, 0, 0, NULL, NULL, NULL, NULL),
  ('AJP', '000100000061A', 0, '20251230', '', 'Ajuste diciembre', 10, 0, 1, 0, 0, 0, NULL, NULL, NULL, NULL),
  ('AJP', '000100000062A', 0, '20260102', '', 'Ajuste febrero', 100, 0, 1, 0, 0, 0, NULL, NULL, NULL, NULL);

INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, Secuencia, IDARTICULO, CANTIDAD, CANTIDADAFACTURAR) VALUES
  ('NP', '000100000002X', 0, 1, '                      105', 10, 10);
INSERT INTO MV_PREPARACION (TC, idcomprobante, fecha_finalizacion) VALUES ('NP', '000100000002X', '20260114 12:00:00');
INSERT INTO MV_PREPARACION_DETALLES (idpreparacion, TC, idcomprobante, IDARTICULO, CANTIDADAFACTURAR)
  SELECT MAX(idpreparacion), 'NP', '000100000002X', '                      105', 10 FROM MV_PREPARACION;

INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, FECHA, CUENTA, NOMBRE, IMPORTE, ANULADA, APROBADO, FINALIZADO, COMENTARIOS) VALUES
  ('OC', '000100000002X', 0, '20260107', '2.1.01.002', 'Tambo del Sur S.A.', 900, 0, 1, 0, 'Leche'),
  ('OC', '000100000003X', 0, '20260108', '2.1.01.002', 'Tambo del Sur S.A.', 950, 0, 0, 0, 'Sin aprobar'),
  ('OC', '000100000004X', 0, '20251220', '2.1.01.003', 'Colorar Pinturas S.A.', 50, 0, 1, 0, 'Pintura'),
  ('FCC', '000100000070A', 0, '20260106', '2.1.01.003', 'Colorar Pinturas S.A.', 123, 0, 1, 0, NULL),
  ('RMC', '000100000071A', 0, '20260106', '2.1.01.003', 'Colorar Pinturas S.A.', 77, 0, 1, 0, NULL);
INSERT INTO C_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, Secuencia, IDARTICULO, DESCRIPCION, CANTIDAD, CANTIDADAFACTURAR) VALUES
  ('OC', '000100000002X', 0, 1, '                      105', 'Yogur bebible frutilla 1 L', 48, 48),
  ('OC', '000100000004X', 0, 1, '                      110', 'Pintura latex', 4, 4);

INSERT INTO ZX_ALMACEN (TC, IdComprobante, IdComplemento, Secuencia, Fecha, IdArticulo, Cantidad, Tc_Origen, IdComprobante_Origen) VALUES
  ('IR', '000100000099A', 0, 1, '20260106', '                      101', 10, 'OC', '000100000001X');
INSERT INTO ZX_ALMACEN (TC, IdComprobante, IdComplemento, Secuencia, Fecha, IdArticulo, Cantidad, CuentaProveedor, IDVIAJE, Revisado) VALUES
  ('RM', '000100000080A', 0, 1, '20260116', '                      101', -1, '1.1.03.002', 'TTE', 0),
  ('RM', '000100000080A', 0, 2, '20260116', '                      108', -1, '1.1.03.002', 'TTE', 0),
  ('RM', '000100000081A', 0, 1, '20260117', '                      101', -1, '1.1.03.002', 'TTE', 0);
INSERT INTO MV_APLICACION (TC, IDCOMPROBANTE, TCO_ORIGEN, IDCOMPROBANTE_ORIGEN) VALUES
  ('FC', '000100000050A', 'RM', '000100000080A');

INSERT INTO MV_ASIENTOS (Cuenta, Secuencia, Mes_Operativo, [Numero Asiento], PERIODO, Fecha, Detalle, TC, SUCURSAL, NUMERO, LETRA, Importe) VALUES
  ('2.1.01.001', 1, 1, 90, 2026, '20260108', 'Nota de credito', 'NCPE', '0001', '00000005', 'A', 55),
  ('5.1.01.001', 2, 1, 90, 2026, '20260108', 'Contrapartida', 'NCPE', '0001', '00000005', 'A', 55),
  ('9.9.99.999', 1, 1, 91, 2026, '20260109', 'Sin proveedor', 'NCPE', '0001', '00000006', 'A', 66);

INSERT INTO V_MV_CPTETERCEROS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, CUENTA, Nombre, FECHA, FECHAENVIADO, FECHARECIBIDO) VALUES
  ('XX', '000100000090A', 3, '1.1.03.001', 'Tercero', '20260104', '20260105', NULL);
)SQL";

}  // namespace

// The order matters: the inserts need the open demo company, whose own rows, such as OC 1X and NP
// 1X, the tests also count on. The text goes through fromUtf8 because names like Almacén Doña Rosa
// hold accented letters.
void BaseSelector::SetUp() {
  BaseDatosPrueba::SetUp();
  abreBaseDemo();
  ejecuta(QString::fromUtf8(kFixture));
  // quotes: one inside the validity window of 30 days, one far outside it
  const QDate hoy = QDate::currentDate();
  // Dates relative to today keep the first quote 5 days old and the second 100 days old whenever
  // the tests run; fixed dates would drift out of the window. The day is read once, so both rows
  // count from the same date.
  ejecuta(QStringLiteral(
              "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, FECHA, Nombre, IMPORTE, APROBADO, "
              "COMENTARIOS) VALUES ('PR', '000100000030A', '%1', 'Presupuesto reciente', 800, 1, "
              "'Vigente'), ('PR', '000100000031A', '%2', 'Presupuesto viejo', 810, 0, 'Vencido')")
              .arg(hoy.addDays(-5).toString(QStringLiteral("yyyyMMdd")),
                   hoy.addDays(-100).toString(QStringLiteral("yyyyMMdd"))));
}

// Rows count from 0 and columns from 1. The texts are the cells as displayed, so after a sort this
// gives the new order; an empty list gives no entries.
QStringList BaseSelector::Corrida::Columna(int n) const {
  QStringList r;
  for (int i = 0; i < lista.Filas(); ++i) r << lista.Celda(i, n);
  return r;
}

BaseSelector::Corrida BaseSelector::corre(const QString& TC, const QString& filtro,
                                          const QString& nombre, const QString& numero) {
  // The filter is copied into the run and that copy goes to the query, so a change made there
  // shows in the result while the caller's string stays as it was. The default name and number are
  // the prompts of the two boxes, which search nothing.
  Corrida c;
  c.filtro = filtro;
  vpick::VistaConsulta vista;
  c.resultado = vpick::ConsultaCptes({TC, nombre, numero}, c.filtro, c.lista, vista);
  return c;
}
