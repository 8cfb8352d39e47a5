#include "voucher/window/CargaLinea.h"

#include "data/DB_Dll.h"
#include "platform/grid/FlexGrid.h"
#include "platform/vb/Numeric.h"
#include "session/ModConfiguracion.h"
#include "stock/Equivalencias.h"
#include "stock/ListaSeriesLotes.h"
#include "stock/LiteralStock.h"
#include "voucher/entry/LineaArticulo.h"
#include "voucher/grid/Columnas.h"

namespace vwin {

namespace col = vgrid::col;

namespace {

QString Bar(const QString& item) { return QLatin1Char('|') + item + QLatin1Char('|'); }

// The open balance of a consumption-part row: its quantity less what the returns in force
// already took from it.
vb::Currency SaldoAbierto(ado::Recordset& rs, vb::Currency cantidad) {
  const QString id = ValorFila(rs, "id").trimmed();
  if (id.isEmpty()) return cantidad;
  ado::RecordsetPtr s;
  gDB().AbrirRecordset(
      QStringLiteral("SELECT a.id, MAX(a.Cantidad) + SUM(b.Cantidad) AS Saldo FROM ZX_ALMACEN a "
                     "with(nolock) INNER JOIN ZX_ALMACEN b with(nolock) ON a.id = b.Id_Origen "
                     "WHERE a.id = ") +
          stock::NumeroTexto(id) + QStringLiteral(" AND ISNULL(b.Anulado, 0) = 0 GROUP BY a.id"),
      s, nullptr, ado::adOpenDynamic, ado::adLockOptimistic, ado::adOptionUnspecified, true);
  if (!s || s->State() != ado::adStateOpen || s->EOF()) return cantidad;
  return gUtiles().ConvierteMoneda(gUtiles().ObtieneValorCampo(s->Fields(QStringLiteral("Saldo"))));
}

QString ValorEn(ado::Recordset& rs, int i) {
  return i < 0 ? QString() : gUtiles().ObtieneValorCampo(rs.Fields(i));
}

bool AnuladaEn(ado::Recordset& rs, int i) {
  if (i < 0) return false;
  const QVariant x = rs.Fields(i).Value();
  if (x.isNull()) return false;
  return x.typeId() == QMetaType::QString ? stock::Bandera(x.toString()) : x.toBool();
}

// The stored fields the save posts from these columns and that no other step fills.
constexpr struct {
  int columna;
  const char* campo;
} kCifrasVenta[] = {{col::Dto, "DtoItem"},
                    {col::UdPrecio, "Ud_Pr"},
                    {col::ImporteUd, "Importe_Ud"},
                    {col::PrecioSinIVA, "Importe_S_Iva"},
                    {col::IVA, "IVARI"},
                    {col::IVARNI, "IVARNI"},
                    {col::IdInsert, "IDINSERT"},
                    {col::IdCompulsa, "IDCOMPULSA"},
                    {col::Oferta, "Oferta"},
                    {col::EnComodato, "EnComodato"}};

// The stored origin row of a row: none (empty) for 0 or Null.
QString OrigenFila(ado::Recordset& rs, LecturaFilas& lectura) {
  const QString origen = lectura.Valor(rs, "Id_Origen").trimmed();
  return gUtiles().ConvierteMoneda(origen) == vb::Currency() ? QString() : origen;
}

// How the line's unit turns into the stock unit, so that a quantity the operator changes
// gives its stock-unit figure as a new line's would: as the stored figures show it, or else as
// the article's equivalence says. Empty for a line in the stock unit.
QString OperadorFila(const QString& articulo, const QString& unidad, const QString& base,
                     vb::Currency cantidad, vb::Currency enBase, vb::Currency coeficiente) {
  if (base.trimmed().isEmpty() || stock::Igual(unidad.trimmed(), base.trimmed()) ||
      stock::Igual(stock::Codigo(unidad, 4), stock::Codigo(base, 4)))
    return QString();
  if (coeficiente > vb::Currency() && cantidad != vb::Currency()) {
    if (enBase == cantidad * coeficiente) return QStringLiteral("*");
    if (enBase == cantidad / coeficiente) return QStringLiteral("/");
  }
  QString operador, unidadBase;
  double c = 0;
  bool sinBase = false;
  if (!IdArticuloTieneEquivalencias(articulo, unidad.trimmed(), operador, unidadBase, c, sinBase))
    return QString();
  return operador;
}

}  // namespace

QString ValorFila(ado::Recordset& rs, const char* campo) {
  return ValorEn(rs, rs.Fields().indexOf(QLatin1String(campo)));
}

vb::Currency CantidadFila(ado::Recordset& rs, const char* campo) {
  return gUtiles().ConvierteMoneda(ValorFila(rs, campo));
}

bool FilaAnulada(ado::Recordset& rs) {
  return AnuladaEn(rs, rs.Fields().indexOf(QStringLiteral("Anulado")));
}

int LecturaFilas::indice(ado::Recordset& rs, const char* campo) {
  size_t i = size_t((quintptr(campo) >> 3) * 0x9E3779B97F4A7C15ULL) >> 57;  // 7 bits: kCampos
  for (; campos_[i].nombre; i = (i + 1) & (kCampos - 1))
    if (campos_[i].nombre == campo) return campos_[i].indice;
  const int hallado = rs.Fields().indexOf(QLatin1String(campo));
  // Three quarters full at most, so that a search always meets a free place.
  if (usados_ * 4 < kCampos * 3) campos_[i] = {campo, hallado}, ++usados_;
  return hallado;
}

QString LecturaFilas::Valor(ado::Recordset& rs, const char* campo) {
  return ValorEn(rs, indice(rs, campo));
}

vb::Currency LecturaFilas::Cantidad(ado::Recordset& rs, const char* campo) {
  return gUtiles().ConvierteMoneda(Valor(rs, campo));
}

bool LecturaFilas::Anulada(ado::Recordset& rs) { return AnuladaEn(rs, indice(rs, "Anulado")); }

bool LecturaFilas::UdEquivalente() {
  if (!udEquivalente_)
    udEquivalente_ =
        stock::Igual(Cfg(QStringLiteral("ConfirmaUDEquiv")).trimmed(), QStringLiteral("SI"));
  return *udEquivalente_;
}

const CeldasArticulo& LecturaFilas::Articulo(const QString& articulo) {
  const auto hallado = articulos_.constFind(articulo);
  if (hallado != articulos_.constEnd()) return *hallado;
  const ado::RecordsetPtr a = stock::Consulta(
      QStringLiteral("SELECT * FROM V_MA_ARTICULOS with(nolock) WHERE IDARTICULO = ") +
      stock::Texto(gUtiles().FormateaCodigo(articulo, 25)));
  CeldasArticulo celdas;
  if (!a->EOF()) {
    celdas = DatosArticuloCeldas(a);
    celdas.emplace_back(
        col::CodigoArtProveedor,
        gUtiles().ObtieneValorCampo(a->Fields(QStringLiteral("CodigoArtProveedor"))));
  } else {
    for (int c : {col::PideSerie, col::PideLote, col::EsPerecedero, col::PideTalle,
                  col::InsumosPorPorcentaje})
      celdas.emplace_back(c, QStringLiteral("0"));
  }
  return *articulos_.insert(articulo, std::move(celdas));
}

namespace {

// The origin as the header reads it: "NULL" is none, and so is a type without a branch.
void OrigenLeido(QString& tc, QString& cpte) {
  tc = tc.trimmed(), cpte = cpte.trimmed();
  if (stock::Igual(tc, QStringLiteral("NULL")) || cpte.mid(0, 4).trimmed().isEmpty()) tc.clear();
  if (tc.isEmpty()) cpte.clear();
}

}  // namespace

void CargaPropios(grid::FlexGrid& g, long fila, ado::Recordset& rs, LecturaFilas& lectura,
                  const CabeceraCargada& cabecera) {
  const QString motivo = lectura.Valor(rs, "IdMotivoStock").trimmed();
  if (!motivo.isEmpty() && !stock::Igual(motivo, cabecera.motivo.trimmed()))
    g.SetTextMatrix(fila, col::MotivoStock, motivo);
  QString tc = lectura.Valor(rs, "Tc_Origen"), cpte = lectura.Valor(rs, "IdComprobante_Origen");
  OrigenLeido(tc, cpte);
  if (!tc.isEmpty() && !(stock::Igual(tc, cabecera.tcOrigen.trimmed()) &&
                         stock::Igual(cpte, cabecera.cpteOrigen.trimmed())))
    g.SetTextMatrix(fila, col::CpteOrigen, tc.leftJustified(4, QLatin1Char(' '), true) + cpte);
  const QString observaciones = lectura.Valor(rs, "ControladoPor");
  if (!observaciones.trimmed().isEmpty() &&
      observaciones.trimmed() != cabecera.observaciones.trimmed())
    g.SetTextMatrix(fila, col::ControladoPor, observaciones);
  if (!lectura.Valor(rs, "IdUnidadBase").trimmed().isEmpty())
    g.SetTextMatrix(fila, col::EnUnidadBase, QStringLiteral("-1"));
}

void ListasDeFila(const QString& lote, const QString& serie, vb::Currency cantidad, bool pideSerie,
                  bool talle, bool perecedero, QString& lotes, QString& series) {
  const QString q = vb::Abs(cantidad).toString();
  const bool conSerie = pideSerie && !serie.isEmpty() && !talle;
  if (conSerie)
    lotes = Bar(lote + lotes::kSeparadorPar + serie);
  else if (perecedero && !lote.isEmpty())
    lotes = lote;  // an expiry lot is read as the whole cell
  else
    lotes = Bar(lote);
  if (conSerie && cantidad > vb::Currency())
    series = Bar(serie);
  else if (talle || !lote.isEmpty() || conSerie)
    series = Bar(q);
  else
    series = Bar(serie);
}

void CargaLinea(grid::FlexGrid& g, long fila, ado::Recordset& rs, bool devolucion,
                LecturaFilas& lectura) {
  auto pon = [&](int c, const QString& t) { g.SetTextMatrix(fila, c, t); };
  const QString articulo = lectura.Valor(rs, "IdArticulo").trimmed();
  const vb::Currency cantidad = lectura.Cantidad(rs, "Cantidad");
  const vb::Currency precio = lectura.Cantidad(rs, "PrecioVenta");
  EscribeCeldas(g, fila, lectura.Articulo(articulo));
  pon(col::Articulo, articulo);
  pon(col::Descripcion, lectura.Valor(rs, "Descripcion").trimmed());
  pon(col::Posicion, lectura.Valor(rs, "IdPosicion").trimmed());
  pon(col::Unidad, lectura.Valor(rs, "IdUnidad").trimmed());
  pon(col::Deposito, lectura.Valor(rs, "IdDeposito").trimmed());
  pon(col::Cantidad, vb::Abs(cantidad).toString());
  pon(col::Importe, lectura.Valor(rs, "PrecioVenta").trimmed());
  pon(vgrid::col::Total, (vb::Abs(cantidad) * precio).toString());
  // Only a return offers what is still open of its part; the part itself shows its own.
  const bool abierto =
      devolucion && stock::Igual(lectura.Valor(rs, "TC").trimmed(), QStringLiteral("PE"));
  vb::Currency saldo = vb::Abs(cantidad);
  if (abierto) {
    saldo = vb::Abs(SaldoAbierto(rs, cantidad));
    pon(col::Cantidad, saldo.toString());
    pon(26, saldo.toString());
  }
  // A figure of the row without the movement's sign. Of a return only what is still open comes
  // back, in the same proportion, or a return saved as loaded would give back the whole part.
  auto figura = [&](const char* campo) {
    const vb::Currency x = vb::Abs(lectura.Cantidad(rs, campo));
    return abierto && cantidad != vb::Currency() ? x * saldo / vb::Abs(cantidad) : x;
  };
  pon(col::Coeficiente, lectura.Valor(rs, "Equiv_UDBase"));
  pon(col::TipoCoeficiente,
      OperadorFila(articulo, g.TextMatrix(fila, col::Unidad), lectura.Valor(rs, "IdUnidadBase"),
                   vb::Abs(cantidad), vb::Abs(lectura.Cantidad(rs, "CantidadUD")),
                   lectura.Cantidad(rs, "Equiv_UDBase")));
  // A return names the part's row it gives back; any other line keeps the origin it has, so
  // that saving it unchanged never points it at its own former rows.
  pon(col::IdCpteOrigen, devolucion ? lectura.Valor(rs, "id") : OrigenFila(rs, lectura));
  pon(col::IdUnidadBase, lectura.Valor(rs, "IdUnidadBase"));
  pon(col::CantidadUD, figura("CantidadUD").toString());
  // With the equivalent unit shown, the save posts the stock-unit figures from its columns.
  if (lectura.UdEquivalente()) {
    pon(col::UDEquiv, lectura.Valor(rs, "IdUnidadBase"));
    pon(col::CantEquiv, figura("CantidadUD").toString());
  }
  pon(col::LoteOrigen, lectura.Valor(rs, "IdOrigen").trimmed());
  pon(col::Costo, lectura.Valor(rs, "Costo").trimmed());
  // Packages, volume and weight come back as they were entered, so that saving again keeps
  // them; packages stay whole, as they are posted.
  pon(col::Bultos, (abierto ? vb::Round(figura("CANT_BL"), 0) : figura("CANT_BL")).toString());
  pon(col::CantM3, figura("CANT_M3").toString());
  pon(col::CantKG, figura("CANT_KG").toString());
  pon(col::Impuestos, lectura.Valor(rs, "Impuestos").trimmed());
  // What a line brought from a sales voucher carries, posted again as it was stored.
  for (const auto& [c, campo] : kCifrasVenta) pon(c, lectura.Valor(rs, campo).trimmed());
  QString lotes, series;
  ListasDeFila(lectura.Valor(rs, "NroLote").trimmed(), lectura.Valor(rs, "NroSerie").trimmed(),
               cantidad, stock::Bandera(g.TextMatrix(fila, col::PideSerie)),
               g.TextMatrix(fila, col::PideTalle) == QLatin1String("-1"),
               stock::Bandera(g.TextMatrix(fila, col::EsPerecedero)), lotes, series);
  pon(col::NroLote, lotes);
  pon(col::NroSerie, series);
}

}  // namespace vwin
