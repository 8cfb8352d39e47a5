/*
 * Turns the selection grid into a purchase request and saves header and lines as one batch.
 * GeneraSolicitudCompra first checks that there is something to ask for, then takes a number from
 * AsignaNroComprobanteSC, builds the SQL with cabecera and lineas, and sends it. Nothing reserves
 * the number between reading and saving it, so a duplicate key sends the loop round again with a
 * new one. A hook held in a function-local static runs between those two steps.
 */
#include "articles/query/SolicitudCompra.h"

#include "accounting/EleccionTalonario.h"
#include "articles/query/Carrito.h"
#include "data/DB_Dll.h"
#include "data/GlobalesSesion.h"
#include "data/ModErrores.h"
#include "data/ModGrabacion.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/vb/Conversion.h"
#include "session/ModServidor.h"
#include "session/ModSesion.h"
#include "stock/ColumnasGrilla.h"
#include "ui/codelookup/ComandoPropio.h"

#include <QStringList>

namespace consulta {

namespace {

constexpr int kIntentos = 6;

// An empty text is written as a literal '' here and does not reach SQLValue.
QString texto(const QString& v) {
  return v.isEmpty() ? QStringLiteral("''") : gDB().SQLValue(v, QStringLiteral("'"));
}

// Returned by reference, so the installer and the save loop work on the same object. It is empty
// until something is installed, hence the test before each call.
std::function<void(const QString&)>& antesDeGrabar() {
  static std::function<void(const QString&)> f;
  return f;
}

QString sucursalDe(const QString& tc) {
  QString suc, nro, letra, hasta;
  bool modifica = false;
  Obtener_Nro_Comprobante_Contable(tc, suc, nro, letra, modifica, QString(), gUnidadNegocio, hasta);
  return suc.trimmed();
}

// One INSERT per row with a code and a quantity above zero. SECUENCIA is the grid row, so skipped
// rows leave gaps: with row 2 blank, rows 1 and 3 are saved as 1 and 3.
QStringList lineas(const grid::FlexGrid& g, const QString& nro) {
  QStringList s;
  for (long f = 1; f < g.Rows(); ++f) {
    const QString codigo = g.TextMatrix(f, kColCodigo);
    if (codigo.trimmed().isEmpty()) continue;
    const vb::Currency cantidad = gUtiles().ConvierteMoneda(g.TextMatrix(f, kColCantidad));
    if (!(cantidad > vb::Currency())) continue;
    s << QStringLiteral(
             "INSERT INTO SOLICITUDCPRADET (NROSOLICITUD, IDARTICULO, DESCRIPCION,UNIMED, "
             "CANTIDAD, ESTADO,USUARIO,SECUENCIA, CLIENTE, OT, PRECIO) VALUES (") +
             texto(nro) + QLatin1Char(',') + texto(gUtiles().FormateaCodigo(codigo.trimmed(), 25)) +
             QLatin1Char(',') + texto(g.TextMatrix(f, kColDescripcion)) + QLatin1Char(',') +
             texto(gUtiles().FormateaCodigo(g.TextMatrix(f, stock::col::Unidad).trimmed(), 4)) +
             QLatin1Char(',') + gDB().SQLValue(cantidad.toString(), QStringLiteral("@")) +
             QStringLiteral(",1,") + texto(gUsuarioLogeado) + QLatin1Char(',') +
             QString::number(f) + QStringLiteral(",'','',0)");
  }
  return s;
}

QString cabecera(const QString& nro, const QString& comentario) {
  // Read once, so the load date and the committed date are identical.
  const QString ahora = texto(ObtieneFechaServidor().toString(QStringLiteral("yyyyMMdd hh:mm:ss")));
  return QStringLiteral(
             "INSERT INTO SOLICITUDCPRA (NROSOLICITUD,FECHACARGA,FECHACOMPROMETIDO,USUARIO,"
             "COMENTARIO,PROVEEDORSUG,UNEGOCIO, Modo) VALUES (") +
         texto(nro) + QLatin1Char(',') + ahora + QLatin1Char(',') + ahora + QLatin1Char(',') +
         texto(gUsuarioLogeado) + QLatin1Char(',') + texto(comentario.trimmed()) +
         QStringLiteral(",'',") + texto(gUnidadNegocio) + QStringLiteral(",'Desde Ventas')");
}

}  // namespace

void AsignaNroComprobanteSC(QString& Sucursal, QString& Numero, QString& Letra) {
  Sucursal.clear();
  for (const char* tc : {"FC", "RM", "CC"}) {
    Sucursal = sucursalDe(QLatin1String(tc));
    if (!Sucursal.isEmpty()) break;
  }
  // Both the fallback and the padding keep the branch at four characters at least, which the
  // substring in the query and the offset in mid depend on.
  if (Sucursal.isEmpty()) Sucursal = QStringLiteral("0001");
  Sucursal = Sucursal.rightJustified(4, QLatin1Char('0'));
  ado::ConnectionPtr cn = gDB().gCnn;
  ado::RecordsetPtr rs = EjecutaConValores(
      cn,
      QStringLiteral("select max(NroSolicitud) as NroSolicitud from solicitudcpra where "
                     "substring(nrosolicitud,1,4) = ?"),
      {Sucursal});
  if (cn->Errors().Count() > 0) LanzaErrorDe(*cn, 3704);
  // max() over no rows still returns one row holding NULL, so a branch without requests starts at
  // 1. The maximum is taken over text, and the zero padding makes that agree with numeric order.
  // From 000100000042X, mid(4, 8) gives 00000042 and the next number is 00000043.
  const QVariant maximo = rs->State() == 0 || rs->EOF() ? QVariant() : rs->Fields(0).Value();
  const long secuencia = maximo.isNull() ? 1 : long(vb::Val(maximo.toString().mid(4, 8))) + 1;
  Numero = QString::number(secuencia).rightJustified(8, QLatin1Char('0'));
  Letra = QStringLiteral("X");
}

QString GeneraSolicitudCompra(const grid::FlexGrid& g, const QString& comentario) {
  // A trial run with no number, used only to learn whether any line qualifies before a number is
  // taken.
  if (lineas(g, QString()).isEmpty()) {
    dialogs::MsgBox(QStringLiteral("No hay artículos con cantidad mayor a cero para la Solicitud "
                                   "de Compra."),
                    dialogs::vbInformation);
    return QString();
  }
  // Number, header and lines are all rebuilt on each pass, since the number is written into every
  // statement.
  for (int intento = 1; intento <= kIntentos; ++intento) {
    QString suc, nro, letra;
    AsignaNroComprobanteSC(suc, nro, letra);
    const QString numero = suc + nro + letra;
    if (antesDeGrabar()) antesDeGrabar()(numero);
    bool hayError = false;
    long nroError = 0;
    QString sql, descripcion;
    // Another workstation may take the same number first: its key refuses ours, and the
    // request is tried again with a number taken afresh.
    const bool otraVez = intento < kIntentos;
    GActualizarDatoScript(QStringList{cabecera(numero, comentario)} + lineas(g, numero), hayError,
                          nroError, otraVez, false, sql, descripcion, true);
    if (!hayError) {
      dialogs::MsgBox(QStringLiteral("Se ha generado la Solicitud de Compra nro: ") + numero +
                      QStringLiteral("\r\n-Puede realizar el seguimiento de su estado desde la "
                                     "opcion Solicitud de Compra!"));
      return numero;
    }
    // 2627 is SQL Server's duplicate key error. Any other error ends the loop at once, and so does
    // a duplicate on the sixth attempt, where otraVez is false.
    if (!(otraVez && nroError == 2627)) return QString();
  }
  return QString();
}

void InstalaAntesDeGrabarSolicitud(std::function<void(const QString&)> antes) {
  antesDeGrabar() = std::move(antes);
}

}  // namespace consulta
