/*
 * Saves a grid selection as a named draft and reads it back. GrabaBorrador looks the name up,
 * settles on a number, has sentencias build the whole batch and sends it in a single call;
 * LeeBorrador finds the header by name and then its lines by number. A new number is only read,
 * not reserved, so saving a new draft may have to start over with another one.
 */
#include "articles/query/Borradores.h"

#include "articles/query/AbreConsulta.h"
#include "articles/query/Carrito.h"
#include "data/DB_Dll.h"
#include "data/ModErrores.h"
#include "data/ModGrabacion.h"
#include "platform/dialogs/MsgBox.h"
#include "stock/ColumnasGrilla.h"
#include "ui/codelookup/ComandoPropio.h"

#include <QStringList>

namespace consulta {

namespace {

// The highest number the voucher window's template list can hold.
constexpr int kUltimoNumero = 32767;
// Passes allowed for a new draft; replacing an existing one gets a single pass.
constexpr int kIntentos = 3;

// Texts keep their apostrophes (doubled) and a name "null" stays a name.
QString texto(const QString& v) {
  // An empty text is written as an explicit '' without going through SQLValue.
  return v.isEmpty() ? QStringLiteral("''") : gDB().SQLValue(v, QStringLiteral("'"));
}
QString numero(const QString& v) { return gDB().SQLValue(v, QStringLiteral("@")); }

// Builds the statements in the order they must run: removal of the old rows, header, then lines.
// Grid row 0 is the heading, and rows with no code are left out. Article codes are padded to 25
// and units to 4, padding that LeeBorrador trims off again.
QStringList sentencias(const grid::FlexGrid& g, int nro, bool existe, const QString& nombre,
                       const QString& detalle) {
  const QString id = QString::number(nro);
  QStringList s;
  if (existe) {
    // The replaced draft keeps its number, so its old rows must go first; otherwise the old lines
    // would be mixed with the new ones.
    s << QStringLiteral("DELETE V_CPTES_MODELO_CAB WHERE IdCpteModelo = ") + id;
    s << QStringLiteral("DELETE V_CPTES_MODELO_DET WHERE IdCpteModelo = ") + id;
  }
  s << QStringLiteral(
           "INSERT INTO V_CPTES_MODELO_CAB (IdCpteModelo,nombre,DETALLE,TCDefault,DepositoOrigen,"
           "DepositoDestino,IdMotivoStock,AnclarAlMenu) VALUES (") +
           id + QLatin1Char(',') + texto(nombre) + QLatin1Char(',') + texto(detalle) +
           QStringLiteral(",'@@@@','','','','0')");
  // The identity of the lines keeps their order.
  for (long f = 1; f < g.Rows(); ++f) {
    if (g.TextMatrix(f, kColCodigo).isEmpty()) continue;
    s << QStringLiteral(
             "INSERT INTO V_CPTES_MODELO_DET (IdCpteModelo,IdArticulo,Cantidad,IdUnidad) VALUES "
             "(") +
             id + QLatin1Char(',') +
             texto(gUtiles().FormateaCodigo(g.TextMatrix(f, kColCodigo).trimmed(), 25)) +
             QLatin1Char(',') + numero(g.TextMatrix(f, kColCantidad).trimmed()) + QLatin1Char(',') +
             texto(gUtiles().FormateaCodigo(g.TextMatrix(f, stock::col::Unidad).trimmed(), 4)) +
             QLatin1Char(')');
  }
  return s;
}

// Holds the test hook shared by GrabaBorrador and InstalaAntesDeGrabarBorrador. It returns a
// reference so that installing can assign through it, and it starts out empty, which means no
// hook.
std::function<void(int)>& antesDeGrabar() {
  static std::function<void(int)> f;
  return f;
}

// MAX over an empty table gives one row holding null, hence 1. Gaps are not filled: with drafts 1
// and 5 the next is 6. Two workstations can read the same maximum, which is why GrabaBorrador
// retries.
int siguienteNumero() {
  ado::RecordsetPtr rs =
      AbreConsulta(QStringLiteral("SELECT MAX(IdCpteModelo) FROM V_CPTES_MODELO_CAB"), {});
  const QVariant v = rs->EOF() ? QVariant() : rs->Fields(0).Value();
  return v.isNull() ? 1 : v.toInt() + 1;
}

}  // namespace

std::optional<int> NumeroBorrador(const QString& nombre) {
  ado::RecordsetPtr rs =
      AbreConsulta(QStringLiteral("SELECT IdCpteModelo FROM V_CPTES_MODELO_CAB with(nolock) WHERE "
                                  "LTRIM(RTRIM(nombre)) = ?"),
                   {nombre.trimmed()});
  // State 0 is a closed recordset, so it is tested before EOF is asked.
  if (rs->State() == 0 || rs->EOF()) return std::nullopt;
  return rs->Fields(0).Value().toInt();
}

std::optional<Borrador> LeeBorrador(const QString& nombre) {
  ado::RecordsetPtr cab = AbreConsulta(
      QStringLiteral("SELECT IdCpteModelo, nombre, DETALLE FROM V_CPTES_MODELO_CAB with(nolock) "
                     "WHERE LTRIM(RTRIM(nombre)) = ?"),
      {nombre.trimmed()});
  if (cab->State() == 0 || cab->EOF()) return std::nullopt;
  Borrador b;
  b.numero = cab->Fields(0).Value().toInt();
  b.nombre = gUtiles().ObtieneValorCampo(cab->Fields(1).Value());
  b.detalle = gUtiles().ObtieneValorCampo(cab->Fields(2).Value());
  // Ordering by ID returns the lines as sentencias inserted them, which is the order of the grid.
  ado::RecordsetPtr det = AbreConsulta(
      QStringLiteral("SELECT IdArticulo, IdUnidad, Cantidad FROM V_CPTES_MODELO_DET with(nolock) "
                     "WHERE IdCpteModelo = ? ORDER BY ID"),
      {b.numero});
  while (det->State() != 0 && !det->EOF()) {
    b.lineas.push_back({gUtiles().ObtieneValorCampo(det->Fields(0).Value()).trimmed(),
                        gUtiles().ObtieneValorCampo(det->Fields(1).Value()).trimmed(),
                        gUtiles().ConvierteMoneda(det->Fields(2).Value()).toString()});
    det->MoveNext();
  }
  return b;
}

Grabacion GrabaBorrador(const grid::FlexGrid& g, const QString& nombreCaja,
                        const QString& detalleCaja, const std::function<bool()>& reemplaza) {
  const QString nombre = nombreCaja.trimmed();
  if (nombre.isEmpty()) {
    dialogs::MsgBox(QStringLiteral("Debe asignarle un nombre para poder grabar"),
                    dialogs::vbInformation, QStringLiteral("Aviso al operador"));
    return Grabacion::SinNombre;
  }
  const std::optional<int> existente = NumeroBorrador(nombre);
  // Without a reemplaza function the existing draft is replaced without asking; a refusal leaves
  // before anything is written.
  if (existente && reemplaza && !reemplaza()) return Grabacion::NoReemplazado;
  for (int intento = 1; intento <= kIntentos; ++intento) {
    // Read again on every pass for a new draft, since the number of the previous pass has been
    // taken.
    const int nro = existente ? *existente : siguienteNumero();
    if (nro > kUltimoNumero) {
      dialogs::MsgBox(QStringLiteral("No quedan números libres para un borrador nuevo."),
                      dialogs::vbCritical, QStringLiteral("Aviso al Operador!"));
      return Grabacion::Fallido;
    }
    // Runs between choosing the number and sending the batch, the interval in which another
    // workstation could save with that same number.
    if (!existente && antesDeGrabar()) antesDeGrabar()(nro);
    bool hayError = false;
    long nroError = 0;
    QString sql, descripcion;
    // A number another workstation took first is a duplicate key: a new one is taken.
    const bool otraVez = !existente && intento < kIntentos;
    GActualizarDatoScript(sentencias(g, nro, existente.has_value(), nombre, detalleCaja.trimmed()),
                          hayError, nroError, otraVez, false, sql, descripcion, true);
    if (!hayError) return Grabacion::Grabado;
    // 2627 is SQL Server's error for a violated primary or unique key. Any other error returns at
    // once, since a new number would not cure it.
    if (!(otraVez && nroError == 2627)) return Grabacion::Fallido;
  }
  return Grabacion::Fallido;
}

void InstalaAntesDeGrabarBorrador(std::function<void(int)> antes) {
  antesDeGrabar() = std::move(antes);
}

}  // namespace consulta
