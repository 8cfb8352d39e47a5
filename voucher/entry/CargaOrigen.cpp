/*
 * Replaces a voucher's lines with those of an origin voucher or a request. The origin's key comes
 * from the window's boxes or a scanned text, and ValidaOrigen can check it by itself.
 * CmdCargarOrigen runs its own checks through OrigenAceptado, records the origin in EstadoOrigen,
 * has the grid laid out and passes the rows of LineasOrigen one by one to CargaLineas. That class
 * works on the last grid row and adds a blank one after a line it accepts, so the next line finds
 * its place.
 */
#include "voucher/entry/CargaOrigen.h"

#include "data/DB_Dll.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/forms/Runtime.h"
#include "platform/vb/Numeric.h"
#include "session/ModSesion.h"
#include "stock/ColumnasGrilla.h"
#include "stock/LiteralStock.h"
#include "voucher/entry/ErrorCarga.h"
#include "voucher/entry/LineaArticulo.h"

#include <QDateTime>

namespace col = stock::col;

namespace {

const QString kTitulo = QStringLiteral("Aviso al operador");

void Avisa(const QString& texto) { dialogs::MsgBox(texto, dialogs::vbCritical, kTitulo); }

QString Valor(const ado::RecordsetPtr& rs, const char* c) {
  return gUtiles().ObtieneValorCampo(rs->Fields(QLatin1String(c)));
}

bool Existe(const QString& sql) { return !stock::Consulta(sql)->EOF(); }

// Remoto means that an RM is missing here but may still be fetched from the remote server;
// Comprueba returns it without telling the operator, as the matter is still open.
enum class Resultado { Cargar, Rechazado, Remoto };

// The voucher that already took this origin, if any (not annulled).
bool YaCargado(const QString& tipo, const QString& clave) {
  // A null ANULADO counts as not annulled. The box names the first voucher found, and callers add
  // no message of their own.
  const ado::RecordsetPtr rs = stock::Consulta(
      QStringLiteral("SELECT TC, IdComprobante, Fecha FROM ZX_ALMACEN with(nolock) WHERE "
                     "TC_Origen = ") +
      stock::Texto(tipo) + QStringLiteral(" AND IdComprobante_Origen = ") + stock::Texto(clave) +
      QStringLiteral(" AND ISNULL(ANULADO, 0) = 0"));
  if (rs->EOF()) return false;
  const QDateTime fecha = rs->Fields(QStringLiteral("Fecha")).Value().toDateTime();
  Avisa(QStringLiteral("Comprobante origen ya fue cargado en el ") + Valor(rs, "TC").trimmed() +
        QLatin1Char(' ') + Valor(rs, "IdComprobante") + QStringLiteral(" con fecha ") +
        fecha.toString(QStringLiteral("dd/MM/yyyy")));
  return true;
}

Resultado Comprueba(const QString& tipo, const QString& clave, const OrigenCarga& o) {
  const QString t = tipo.toUpper();
  const QString filtro = QStringLiteral(" AND IDCOMPROBANTE = ") + stock::Texto(clave);
  if (t == QLatin1String("RM")) {
    if (!Existe(QStringLiteral("SELECT TC FROM V_MV_CPTE WHERE TC = ") + stock::Texto(tipo) +
                filtro)) {
      if (o.tipoComprobante.trimmed().toUpper() == QLatin1String("IR")) return Resultado::Remoto;
      Avisa(QStringLiteral("Comprobante origen inexistente"));
      return Resultado::Rechazado;
    }
    return YaCargado(tipo, clave) ? Resultado::Rechazado : Resultado::Cargar;
  }
  if (t == QLatin1String("OP") || t == QLatin1String("OT")) {
    // An OP or OT is accepted under either column, TCORIGEN or TC; the second query runs only when
    // the first finds nothing.
    if (!Existe(QStringLiteral("SELECT TC FROM V_MV_CPTE WHERE TCORIGEN = ") + stock::Texto(tipo) +
                filtro) &&
        !Existe(QStringLiteral("SELECT TC FROM V_MV_CPTE WHERE TC = ") + stock::Texto(tipo) +
                filtro)) {
      Avisa(QStringLiteral("Comprobante origen inexistente"));
      return Resultado::Rechazado;
    }
    return YaCargado(tipo, clave) ? Resultado::Rechazado : Resultado::Cargar;
  }
  if (t == QLatin1String("SPNL"))
    return YaCargado(tipo, clave) ? Resultado::Rechazado : Resultado::Cargar;
  Avisa(QStringLiteral("Comprobante origen no valido! solo esta permitido RM, OP, OT y SPNL"));
  return Resultado::Rechazado;
}

// The queries share their column names, by aliases where the tables differ, so that one reader
// serves them. The request query has no Nro_Lote or Nro_Serie, and CargaLineas must not ask for
// them in that mode.
ado::RecordsetPtr LineasOrigen(const OrigenCarga& o, const QString& tipo, const QString& clave) {
  if (o.enModoSolicitud)
    return stock::Consulta(
        QStringLiteral("SELECT secuencia AS Secuencia, IdArticulo, Cantidad FROM SolicitudPnlDet "
                       "with(nolock) WHERE nrosolicitud = ") +
        stock::Texto(o.solicitud) +
        (tipo.isEmpty() ? QString()
                        : QStringLiteral(" AND tcorigen = ") + stock::Texto(tipo) +
                              QStringLiteral(" AND cpteorigen = ") + stock::Texto(clave)) +
        QStringLiteral(" ORDER BY secuencia"));
  if (tipo.toUpper() == QLatin1String("SPNL"))
    return stock::Consulta(
        QStringLiteral("SELECT Secuencia, IdArticulo, Cantidad, NroLote AS Nro_Lote, NroSerie AS "
                       "Nro_Serie FROM ZX_ALMACEN with(nolock) WHERE TC = ") +
        stock::Texto(tipo) + QStringLiteral(" AND IdComprobante = ") + stock::Texto(clave) +
        QStringLiteral(" ORDER BY Secuencia"));
  return stock::Consulta(
      QStringLiteral("SELECT Secuencia, IdArticulo, Cantidad, Nro_Lote, Nro_Serie FROM "
                     "V_MV_CPTEINSUMOS with(nolock) WHERE TC = ") +
      stock::Texto(tipo) + QStringLiteral(" AND IDCOMPROBANTE = ") + stock::Texto(clave) +
      QStringLiteral(" ORDER BY Secuencia"));
}

// Holds references to the origin, grid and validation, so these must outlive it. esOP_ is fixed at
// construction and is false in request mode even for type OP, so a request's articles are not
// broken down into inputs.
class CargaLineas {
 public:
  CargaLineas(const OrigenCarga& o, stock::Grilla& g, ValidacionCampos& v)
      : o_(o),
        g_(g),
        v_(v),
        esOP_(!o.enModoSolicitud && o.tipo.trimmed().toUpper() == QLatin1String("OP")) {}

  void linea(const ado::RecordsetPtr& origen) {
    const QString articulo = Valor(origen, "IdArticulo").trimmed();
    const vb::Currency cantidad =
        vb::Abs(gUtiles().ConvierteMoneda(origen->Fields(QStringLiteral("Cantidad")).Value()));
    const QString codigo = stock::Texto(stock::Codigo(articulo, 25));
    // For an OP the article is replaced by its inputs, one row per input found in V_MA_INSUMOS;
    // otherwise the article's own row is read. An empty result writes no line.
    const ado::RecordsetPtr a = stock::Consulta(
        esOP_ ? QStringLiteral("SELECT a.*, i.IdArticuloInsumo, i.Cantidad AS CantInsumo FROM "
                               "V_MA_ARTICULOS a JOIN V_MA_INSUMOS i ON a.IDARTICULO = "
                               "i.IdArticuloInsumo WHERE i.IDARTICULO = ") +
                    codigo
              : QStringLiteral("SELECT * FROM V_MA_ARTICULOS with(nolock) WHERE IDARTICULO = ") +
                    codigo);
    // the inputs of a production order ask their own lots
    const QString lista = esOP_ || o_.enModoSolicitud ? QString()
                                                      : ListaDeOrigen(Valor(origen, "Nro_Lote"),
                                                                      Valor(origen, "Nro_Serie"));
    for (; !a->EOF(); a->MoveNext()) escribe(a, cantidad, lista);
  }

 private:
  void escribe(const ado::RecordsetPtr& a, vb::Currency cantidad, const QString& lista) {
    const long f = g_.Rows() - 1;
    const QString codigo = Valor(a, esOP_ ? "IdArticuloInsumo" : "IdArticulo").trimmed();
    g_.SetCurrentCell(f, col::Articulo);
    g_.SetTextMatrix(f, col::Articulo, codigo);
    if (!v_.CampoValida(QStringLiteral("IdArticulo"), codigo, false)) {
      // a refused article leaves no line
      for (long c = 0; c < g_.Cols(); ++c) g_.SetTextMatrix(f, c, QString());
      return;
    }
    g_.SetTextMatrix(f, col::Descripcion, Valor(a, "Descripcion").trimmed());
    if (esOP_) {
      // The input's quantity is per unit of the origin article: 2 per unit for an origin line of 3
      // gives 6.
      const vb::Currency porUnidad =
          gUtiles().ConvierteMoneda(a->Fields(QStringLiteral("CantInsumo")).Value());
      g_.SetTextMatrix(f, col::Cantidad, (porUnidad * cantidad).toString());
    } else {
      g_.SetTextMatrix(f, col::Cantidad, cantidad.toString());
      g_.SetTextMatrix(f, col::CantEquiv, cantidad.toString());
      g_.SetTextMatrix(f, col::CantidadUD, cantidad.toString());
    }
    EscribeDatosArticulo(g_, f, a);
    if (o_.esTransferencia) g_.SetTextMatrix(f, col::Deposito, o_.deposito);
    // Must follow the quantity: for a single lot escribeLotes reads it back from the grid.
    escribeLotes(f, a, lista);
    g_.SetRows(g_.Rows() + 1);
  }

  // Serials stay in column 25; a lot article's lots go to column 24 as pairs, the line's
  // quantity beside a single lot, as the posting reads them.
  void escribeLotes(long f, const ado::RecordsetPtr& a, const QString& lista) {
    if (lista.isEmpty()) return;
    const bool serie = stock::Bandera(Valor(a, "UsaSerie"));
    const bool lote = stock::Bandera(Valor(a, "UsaLote"));
    // An article flagged for serials takes this way even if it is also flagged for lots, and so
    // does one with neither flag.
    if (serie || !lote) {
      g_.SetTextMatrix(f, col::NroSerie, lista);
      return;
    }
    // The list "A|B|" gives the lots A and B, and in the result each is followed by the 0xFF
    // character and a bar. A single lot with quantity 5 also puts "|5|" in the serial column; with
    // two or more lots that column is left alone.
    const QStringList lotes = lista.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    QString pares = QStringLiteral("|");
    for (const QString& l : lotes) pares += l + QChar(0xFF) + QLatin1Char('|');
    g_.SetTextMatrix(f, col::NroLote, pares);
    if (lotes.size() == 1)
      g_.SetTextMatrix(f, col::NroSerie,
                       QLatin1Char('|') + g_.TextMatrix(f, col::Cantidad) + QLatin1Char('|'));
  }

  const OrigenCarga& o_;
  stock::Grilla& g_;
  ValidacionCampos& v_;
  bool esOP_;
};

// The checks of a named origin, with the remote copy at most once; a query that fails is
// a refusal (told by the data layer).
bool OrigenAceptado(const OrigenCarga& o, const QString& tipo, const QString& clave,
                    DescargaRemota* remota, const std::function<void(const QString&)>& mensaje) {
  try {
    Resultado r = Comprueba(tipo, clave, o);
    if (r == Resultado::Remoto) {
      // one copy at most: an origin still missing after it is missing
      if (mensaje) mensaje(QStringLiteral("Verificando servidor remoto..."));
      const bool copiado = remota && remota->DescargaComprobanteRemoto(tipo, clave);
      if (mensaje) mensaje(QStringLiteral("..."));
      // The second check gets an empty OrigenCarga, so its voucher type cannot be IR and it cannot
      // answer Remoto again; an RM still missing is then told as missing.
      r = copiado ? Comprueba(tipo, clave, OrigenCarga{}) : Resultado::Rechazado;
      if (!copiado) Avisa(QStringLiteral("Comprobante origen inexistente"));
    }
    return r == Resultado::Cargar;
  } catch (const stock::ErrorInformado&) {
    return false;
  }
}

}  // namespace

OrigenCarga OrigenDeVentana(VentanaValidacion& v) {
  OrigenCarga o;
  o.tipo = v.Campo(QStringLiteral("TC_Origen"));
  o.sucursal = v.Campo(QStringLiteral("SUCURSAL_O"));
  o.numero = v.Campo(QStringLiteral("NUMERO_O"));
  o.letra = v.Campo(QStringLiteral("LETRA_O"));
  o.tipoComprobante = v.TipoComprobante();
  o.deposito = v.Campo(QStringLiteral("IdDeposito"));
  o.esTransferencia = v.EsTransferencia();
  o.enModoSolicitud = v.EnModoSolicitud();
  // The request number is joined untrimmed, and only in request mode; otherwise solicitud stays
  // empty.
  if (o.enModoSolicitud)
    o.solicitud = v.Campo(QStringLiteral("SUCURSAL")) + v.Campo(QStringLiteral("NUMERO")) +
                  v.Campo(QStringLiteral("LETRA"));
  return o;
}

bool DescomponeOrigenEscaneado(const QString& texto, OrigenCarga& o) {
  // A scan is told from a typed type by length alone. "000100001234XRM" gives branch 0001, number
  // 00001234, letter X and type RM. A key of five characters or more that ends early still returns
  // true, with the parts past its end empty.
  if (texto.size() <= 4) return false;
  o.sucursal = texto.mid(0, 4);
  o.numero = texto.mid(4, 8);
  o.letra = texto.mid(12, 1);
  o.tipo = texto.mid(13).trimmed();
  return true;
}

QString ListaDeOrigen(const QString& lote, const QString& serie) {
  QString r = lote.trimmed().isEmpty() ? serie.trimmed() : lote.trimmed();
  if (r.isEmpty()) return r;
  // The old bars go first, because the next line turns each 0xFF into a new one: lots L1 and L2,
  // stored with a 0xFF after each and bars around them, become "L1|L2|". In the other order the
  // new separators would be removed too.
  r.remove(QLatin1Char('|'));
  r.replace(QChar(0xFF), QLatin1Char('|'));
  // A result of one or two characters is returned as it stands, with no closing bar added.
  if (r.size() > 2) {
    if (r.startsWith(QLatin1Char('|'))) r.remove(0, 1);
    if (!r.endsWith(QLatin1Char('|'))) r += QLatin1Char('|');
  }
  return r;
}

bool ValidaOrigen(const OrigenCarga& o, EstadoOrigen& estado, DescargaRemota* remota,
                  const std::function<void(const QString&)>& mensaje) {
  // estado is written before the checks, so a refused origin stays recorded there; CmdCargarOrigen
  // records it after acceptance.
  estado.TcCpteOrigen = o.tipo.trimmed();
  if (estado.TcCpteOrigen.isEmpty()) return true;
  estado.SucNroLetraOrigen = o.sucursal.trimmed() + o.numero.trimmed() + o.letra.trimmed();
  const QString tipo = estado.TcCpteOrigen.toUpper();
  const QString filtro = QStringLiteral(" WHERE tc = ") + stock::Texto(estado.TcCpteOrigen) +
                         QStringLiteral(" AND idcomprobante = ") +
                         stock::Texto(estado.SucNroLetraOrigen);
  bool hallado = false;
  if (tipo == QLatin1String("SPNL")) {
    hallado = Existe(QStringLiteral("SELECT TOP 1 tc FROM ZX_ALMACEN with(nolock)") + filtro);
  } else if (tipo == QLatin1String("OP") || tipo == QLatin1String("OT") ||
             tipo == QLatin1String("RM")) {
    const QString sql = QStringLiteral("SELECT TOP 1 tc FROM V_MV_CPTE with(nolock)") + filtro;
    hallado = Existe(sql);
    // one copy at most: an origin still missing after it is missing
    if (!hallado && tipo == QLatin1String("RM") &&
        o.tipoComprobante.trimmed().toUpper() == QLatin1String("IR") && remota) {
      if (mensaje) mensaje(QStringLiteral("Verificando servidor remoto..."));
      const bool copiado =
          remota->DescargaComprobanteRemoto(estado.TcCpteOrigen, estado.SucNroLetraOrigen);
      if (mensaje) mensaje(QStringLiteral("..."));
      hallado = copiado && Existe(sql);
    }
  } else {
    Avisa(QStringLiteral("Comprobante origen no valido! solo esta permitido RM, OP y OT"));
    return false;
  }
  if (!hallado) Avisa(QStringLiteral("Comprobante origen inexistente"));
  return hallado;
}

bool CmdCargarOrigen(const OrigenCarga& o, EstadoOrigen& estado, stock::Grilla& g,
                     ValidacionCampos& v, DescargaRemota* remota,
                     const std::function<void()>& inicializaGrids,
                     const std::function<void(const QString&)>& mensaje) {
  // two loads never interleave in one grid (the load lets the event loop run)
  static bool cargando = false;
  // Must come before the guard below: a refused inner call would otherwise clear the flag of the
  // load still running.
  if (cargando) return false;
  // The destructor clears the flag on every way out, by return or exception, so a failed load does
  // not block later ones.
  struct EnCurso {
    bool& b;
    explicit EnCurso(bool& x) : b(x) { b = true; }
    ~EnCurso() { b = false; }
  } enCurso(cargando);
  const QString tipo = o.tipo.trimmed();
  if (tipo.isEmpty() && !o.enModoSolicitud) return false;
  const QString clave = o.sucursal.trimmed() + o.numero.trimmed() + o.letra.trimmed();
  // a request's lines are brought as they are
  const bool cargar = o.enModoSolicitud || OrigenAceptado(o, tipo, clave, remota, mensaje);
  if (!cargar) return false;
  // From here on state changes; a refusal has returned above with the recorded origin and the grid
  // untouched.
  estado.TcCpteOrigen = tipo;
  estado.SucNroLetraOrigen = clave;
  if (inicializaGrids) inicializaGrids();
  gUtiles().MuestraReloj(1);
  CargaLineas carga(o, g, v);
  bool hecho = true;
  // Taken after the grid was laid out; setting the row count back to it drops the rows a broken
  // attempt added.
  const long inicio = g.Rows();
  vb::RunStep(
      [&] {
        // a retry loads the origin again from its first line
        g.SetRows(inicio);
        hecho = true;
        const ado::RecordsetPtr lineas = LineasOrigen(o, tipo, clave);
        // An origin without lines raises no error: the load ends without the completion box and
        // returns false.
        if (lineas->EOF()) hecho = false;
        for (; !lineas->EOF(); lineas->MoveNext()) {
          carga.linea(lineas);
          forms::DoEvents();
        }
      },
      [&](int) {
        // Marks the load as not done whatever the answer is; a retry sets hecho to true again, so
        // success depends on the last attempt alone.
        hecho = false;
        return RespondeErrorCarga();
      });
  gUtiles().MuestraReloj(0);
  if (hecho) dialogs::MsgBox(QStringLiteral("Proceso Completado!"));
  return hecho;
}
