/*
 * Fills a new voucher from a stored template in two passes: header and lines are first read whole
 * into a ModeloCarga, then written to the window and grid. CargarModelo drives this as numbered
 * steps under an error handler, with the template held outside the steps so that later ones share
 * what step 2 read. The grid must be laid out before the lines go in, since they are entered at
 * its last row through the field validation.
 */
#include "voucher/entry/CargaModelo.h"

#include "data/DB_Dll.h"
#include "data/ModErrores.h"
#include "platform/vb/Numeric.h"
#include "platform/vb/StepRunner.h"
#include "stock/ColumnasGrilla.h"
#include "stock/LiteralStock.h"

namespace col = stock::col;

// Search and removal both ignore case, so "modelo_Ventas" gives "Ventas". The bare prefix gives an
// empty name, which CargarModelo ignores.
QString NombreModeloDe(const QString& parametro) {
  if (!parametro.contains(QLatin1String("MODELO_"), Qt::CaseInsensitive)) return QString();
  QString r = parametro;
  return r.remove(QLatin1String("MODELO_"), Qt::CaseInsensitive);
}

ModeloCarga LeeModelo(const QString& nombre) {
  ModeloCarga m;
  if (nombre.trimmed().isEmpty()) return m;
  const ado::RecordsetPtr cab = stock::Consulta(
      QStringLiteral("SELECT * FROM V_CPTES_MODELO_CAB WHERE nombre = ") + stock::Texto(nombre));
  // Both early returns hand back a default ModeloCarga; the caller tells a missing template by
  // encontrado still being false.
  if (cab->EOF()) return m;
  auto valor = [](const ado::RecordsetPtr& rs, const char* c) {
    return gUtiles().ObtieneValorCampo(rs->Fields(QLatin1String(c)));
  };
  m.encontrado = true;
  m.motivo = valor(cab, "IdMotivoStock");
  m.deposito = valor(cab, "DEPOSITOORIGEN");
  m.depositoDestino = valor(cab, "depositodestino");
  m.detalle = valor(cab, "Detalle");
  const ado::RecordsetPtr tipo = stock::Consulta(
      QStringLiteral("SELECT codigo, Descripcion FROM VT_TA_CPTE with(nolock) WHERE codigo = ") +
      stock::Texto(stock::Codigo(valor(cab, "tcdefault"), 4)));
  if (!tipo->EOF()) {
    const QString codigo = gUtiles().RellenaIzquierda(valor(tipo, "codigo").trimmed(), 4);
    // The padded code is written at both ends of the entry, around the description; the comparison
    // below trims the padding off again.
    m.entradaTipo = codigo + QStringLiteral(" - ") +
                    gUtiles().RellenaDerecha(valor(tipo, "Descripcion").trimmed(), 80) + codigo;
    m.esTransferencia = codigo.trimmed() == QLatin1String("TR");
  }
  // the template number keys the lines as a whole number, never as typed text
  const qint64 id = cab->Fields(QStringLiteral("IdCpteModelo")).Value().toLongLong();
  // Quantities lose their sign here: a stored -3 becomes the text of 3.
  const ado::RecordsetPtr det = stock::Consulta(
      QStringLiteral("SELECT IdArticulo, IdUnidad, Cantidad FROM V_CPTES_MODELO_DET WHERE "
                     "idcptemodelo = ") +
      stock::Entero(id));
  for (; !det->EOF(); det->MoveNext())
    m.lineas.append(
        {valor(det, "IdArticulo").trimmed(), valor(det, "IdUnidad").trimmed(),
         vb::Abs(gUtiles().ConvierteMoneda(det->Fields(QStringLiteral("Cantidad")).Value()))
             .toString()});
  return m;
}

void CargaLineasModelo(stock::Grilla& g, ValidacionCampos& v, const QList<LineaModelo>& lineas) {
  for (const LineaModelo& l : lineas) {
    // a row for each line after the first; a refused line's blanked row takes the next one
    if (!g.TextMatrix(g.Rows() - 1, col::Articulo).trimmed().isEmpty()) g.SetRows(g.Rows() + 1);
    // The last row is the one being filled, so the grid needs at least one row on entry. With
    // lines A, B and C and B refused, A takes the last row, B gets a new one that is blanked, and
    // C reuses it.
    const long f = g.Rows() - 1;
    g.SetCurrentCell(f, col::Articulo);
    g.SetTextMatrix(f, col::Articulo, l.articulo);
    if (!v.CampoValida(QStringLiteral("IdArticulo"), l.articulo, false)) {
      for (long c = 0; c < g.Cols(); ++c) g.SetTextMatrix(f, c, QString());
      continue;
    }
    g.SetCurrentCell(f, col::Unidad);
    if (!l.unidad.isEmpty() && v.CampoValida(QStringLiteral("IdUnidad"), l.unidad, false))
      g.SetTextMatrix(f, col::Unidad, l.unidad);
    g.SetCurrentCell(f, col::Cantidad);
    if (v.CampoValida(QStringLiteral("Cantidad"), l.cantidad, false))
      g.SetTextMatrix(f, col::Cantidad, l.cantidad);
  }
}

void CargarModelo(VentanaValidacion& v, ValidacionCampos& validacion, const QString& Modelo) {
  if (Modelo.trimmed().isEmpty()) return;
  ModeloCarga m;
  vb::RunSteps(
      1, 7,
      [&](int& paso) {
        switch (paso) {
          case 1:
            v.PonTitulo(QStringLiteral("Carga Kardelia - ") + Modelo);
            break;
          case 2:
            m = LeeModelo(Modelo);
            // Moving to the last step number ends the run here: step 7 itself is not carried out,
            // so reader mode is not turned on.
            if (!m.encontrado) paso = 7;
            break;
          case 3:
            v.PonCampo(QStringLiteral("IdMotivoStock"), m.motivo);
            v.PonCampo(QStringLiteral("IdDeposito"), m.deposito);
            v.PonCampo(QStringLiteral("IdDepositoDestino"), m.depositoDestino);
            v.PonCampo(QStringLiteral("ControladoPor"), m.detalle);
            if (!m.entradaTipo.isEmpty()) {
              v.PonListaTipos(m.entradaTipo);
              v.PonModoModelo(m.esTransferencia);
            }
            break;
          case 4:
            v.DetalleOn(true);
            break;
          case 5:
            v.InicializaGrids();
            break;
          case 6:
            CargaLineasModelo(v.Grilla(), validacion, m.lineas);
            break;
          case 7:
            v.PonModoLector(true);
            v.OrdenTabulacion(3, 4);
            break;
        }
      },
      [](int) {
        // Rethrowing the fault in flight is how its type is found out, so this handler must run
        // while the exception is still being handled. Faults of other types fall through to the
        // error box.
        try {
          throw;
        } catch (const stock::ErrorInformado&) {
          return vb::ErrorAnswer::Leave;  // told and answered already
        } catch (...) {
        }
        const vb::RuntimeError e = ErrorActual();
        return vb::AnswerOfBox(
            gUtiles().MuestraErrorProcedimiento(e, QVariant(), QStringLiteral("Asignar Datos")));
      });
}
