/*
 * Holds the window's state in plain members, so window procedures can run on values. Header boxes
 * go by field name to a position in campos, and the chosen type is a position in lista, from which
 * the base class derives the type code. The procedures belonging to other parts of the window
 * append their name to llamadas first and then run the lambda set for them, if there is one. A
 * test therefore sets the members and lambdas, runs a procedure, and reads back the texts and the
 * order of calls.
 */
#include "voucher/window/testing/VentanaPrueba.h"

#include "voucher/grid/Columnas.h"

namespace vwin::testing {

// A name's position here is its only link to its text in campos, so the order matters: SUCURSAL,
// NUMERO and LETRA come first, and tests take the voucher number as Campos().mid(0, 3).
const QStringList& VentanaPrueba::CamposCabecera() {
  static const QStringList nombres{QStringLiteral("SUCURSAL"),
                                   QStringLiteral("NUMERO"),
                                   QStringLiteral("LETRA"),
                                   QStringLiteral("FECHA"),
                                   QStringLiteral("IdMotivoStock"),
                                   QStringLiteral("IdDeposito"),
                                   QStringLiteral("IdDepositoDestino"),
                                   QStringLiteral("ControladoPor"),
                                   QStringLiteral("TC_Origen"),
                                   QStringLiteral("LETRA_O"),
                                   QStringLiteral("NUMERO_O"),
                                   QStringLiteral("SUCURSAL_O"),
                                   QStringLiteral("CuentaProveedor")};
  return nombres;
}

VentanaPrueba::VentanaPrueba()
    : grilla(std::make_unique<grid::FlexGrid>()), barra(std::make_unique<UtilKor>()) {
  // One empty text for each name, so that an index found by IndiceCampo is also a valid index into
  // campos.
  for (int i = 0; i < CamposCabecera().size(); ++i) campos << QString();
  grilla->SetCols(vgrid::col::Columnas);
  // Row 0 is the caption and row 1 the single empty line.
  grilla->SetRows(2);
  grilla->SetFixedRows(1);
}

VentanaPrueba::~VentanaPrueba() = default;

// Compares without regard to case, so "idmotivostock" gives 4; an unknown name gives -1, which
// both callers test before indexing.
static int IndiceCampo(const QString& dataField) {
  const QStringList& n = VentanaPrueba::CamposCabecera();
  for (int i = 0; i < n.size(); ++i)
    if (n[i].compare(dataField, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

QString VentanaPrueba::Campo(const QString& dataField) const {
  const int i = IndiceCampo(dataField);
  return i < 0 ? QString() : campos[i];
}

void VentanaPrueba::PonCampo(const QString& dataField, const QString& texto) {
  const int i = IndiceCampo(dataField);
  if (i >= 0) campos[i] = texto;
}

void VentanaPrueba::PonCampos(const QStringList& textos) {
  // Runs over the boxes, not over textos: a list of three texts empties boxes 3 to 12, and surplus
  // texts are dropped, so campos keeps its size.
  for (int i = 0; i < campos.size(); ++i) campos[i] = i < textos.size() ? textos[i] : QString();
}

QString VentanaPrueba::TextoLista() const {
  // elegido is -1 until a type is added or chosen; the text is then empty.
  return elegido >= 0 && elegido < lista.size() ? lista[elegido] : QString();
}

bool VentanaPrueba::EligeTipo(const QString& tc) {
  // Only the code at the left end is compared, trimmed on both sides: "tr" finds "  TR -
  // TRANSFERENCIA". The first match wins, and a miss leaves the earlier choice standing.
  for (int i = 0; i < lista.size(); ++i)
    if (lista[i].left(4).trimmed().compare(tc.trimmed(), Qt::CaseInsensitive) == 0) {
      elegido = i;
      return true;
    }
  return false;
}

void VentanaPrueba::AgregaTipo(const QString& tc, const QString& descripcion) {
  lista << EntradaTipo(tc, descripcion);
  // The first entry added becomes the chosen one; later ones leave the choice alone.
  if (elegido < 0) elegido = 0;
}

void VentanaPrueba::Inicializa() {
  // Recorded before the lambda runs, so calls made by the lambda itself come later in the list.
  llamadas << QStringLiteral("Inicializa");
  if (inicializa) inicializa();
}

void VentanaPrueba::AsignarNumeroComprobante() {
  llamadas << QStringLiteral("AsignarNumeroComprobante");
  if (asignarNumero) asignarNumero();
}

void VentanaPrueba::DetalleOn(bool d) {
  llamadas << (d ? QStringLiteral("DetalleOn(True)") : QStringLiteral("DetalleOn(False)"));
  detalle = d;
}

bool VentanaPrueba::Datosvalidos() {
  llamadas << QStringLiteral("Datosvalidos");
  // Without a lambda the answer is true, so a test that sets none is not stopped by this check.
  return datosValidos ? datosValidos() : true;
}

bool VentanaPrueba::ValidaOrigen() {
  llamadas << QStringLiteral("ValidaOrigen");
  return validaOrigen ? validaOrigen() : true;
}

void VentanaPrueba::ActualizarDatos() {
  llamadas << QStringLiteral("ActualizarDatos");
  if (actualizarDatos) actualizarDatos();
}

void VentanaPrueba::AbrirRecordset(const QString& tabla) {
  llamadas << QStringLiteral("AbrirRecordset(") + tabla + QLatin1Char(')');
  if (abrirRecordset) abrirRecordset(tabla);
}

void VentanaPrueba::AsignarDatos() {
  llamadas << QStringLiteral("AsignarDatos");
  if (asignarDatos) asignarDatos();
}

void VentanaPrueba::ImportarDatos(QString& nombre) {
  llamadas << QStringLiteral("ImportarDatos(") + nombre + QLatin1Char(')');
}

void VentanaPrueba::cmdConsultar() { llamadas << QStringLiteral("cmdConsultar"); }

void VentanaPrueba::CampoValida(forms::TextBox& caja) {
  llamadas << QStringLiteral("CampoValida");
  if (campoValida) campoValida(caja);
}

void VentanaPrueba::Descarga() { llamadas << QStringLiteral("Descarga"); }

}  // namespace vwin::testing
