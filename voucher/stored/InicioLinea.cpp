// The start of an article line: its row, its applied quantity, the article check, the
// code, description, units, origin sequence and quantities.

#include "voucher/stored/Carga.h"
#include "voucher/stored/Vinculos.h"

#include "data/DB_Dll.h"
#include "data/Dll_Utiles.h"
#include "platform/grid/FlexGrid.h"
#include "platform/vb/Conversion.h"
#include "session/ModConfiguracion.h"
#include "session/ModSesion.h"
#include "stock/LiteralStock.h"
#include "voucher/entry/ExisteArticulo.h"

namespace guardados {

namespace {

bool EsTipo(const QString& tc, std::initializer_list<const char*> tipos) {
  for (const char* t : tipos)
    if (IgualTexto(tc, QString::fromLatin1(t))) return true;
  return false;
}

// Q less N, not below 0.
double MenosNoNegativo(double q, double n) { return n > q ? 0 : q - n; }

double Pendiente(Carga& c) {
  return CantRepartoPend(c.a.TC, c.a.SucNroLetra, V(*c.lineas, "IdArticulo"));
}

// Reads the quantity applied from the first row returned; 0 when the view has none for this
// voucher and article.
double AplicadoEnVista(Carga& c) {
  ado::RecordsetPtr rs;
  gDB().AbrirRecordset(
      QStringLiteral("SELECT CantidadAplicada FROM VT_V_MV_INSUMOS_APLICACION WHERE (TCO_ORIGEN = "
                     "'RM' or TCO_ORIGEN = 'NP') AND IDCOMPROBANTEORIGEN = ") +
          stock::Texto(c.a.SucNroLetra.trimmed()) + QStringLiteral(" AND IDARTICULO = ") +
          stock::Texto(gUtiles().FormateaCodigo(T(*c.lineas, "IdArticulo"), 25)),
      rs);
  double v = 0;
  if (rs && rs->State() == ado::adStateOpen && !rs->EOF())
    v = Moneda(V(*rs, "CantidadAplicada")).toDouble();
  gDB().CierraRecordset(rs);
  return v;
}

// Decides both the quantity in Cantidad and the unit in column 5, so the two switch to kilos
// together.
bool KilosEnPedido(Carga& c) {
  ado::Recordset& l = *c.lineas;
  const QString kg = gUnidadMedidaKG.trimmed();
  return IgualTexto(T(l, "TC"), QStringLiteral("NP")) && IgualTexto(T(l, "IdUnidadBase"), kg) &&
         !IgualTexto(T(l, "IdUnidad"), kg) && !c.a.esModificacion && !c.ajustes.NoConvertirBLaKG;
}

void Cantidad(Carga& c, grid::FlexGrid& g, long f) {
  ado::Recordset& l = *c.lineas;
  const QString tc = c.a.TC.trimmed();
  // A delivery note turned into a credit note reverses its quantities. The flag is kept in c and
  // nothing here clears it.
  if (IgualTexto(tc, QStringLiteral("RM")) && EsTipo(c.a.CpteDestino.trimmed(), {"NC", "NCFP"}))
    c.negar = true;
  if (c.negar) {
    // The applied quantity changes sign as well, so that it still reduces the line: 10 stored with
    // 4 applied gives -10 + 4 = -6.
    c.aplicado = -c.aplicado;
    g.SetTextMatrix(f, 8, Texto(vb::CDbl(R(l, "Cantidad")) * -1 - c.aplicado));
    return;
  }
  // Kilos and the invoice types below are taken as stored, without subtracting what was applied.
  if (KilosEnPedido(c)) {
    g.SetTextMatrix(f, 8, T(l, "CANT_KG"));
    g.SetTextMatrix(f, 12, T(l, "CANT_KG"));
  } else if (EsTipo(tc, {"FC", "FP", "TK", "TKFC"})) {
    g.SetTextMatrix(f, 8, T(l, "Cantidad"));
  } else if (IgualTexto(T(l, "TC"), QStringLiteral("NP")) && c.ajustes.FacturaNPPreparadas &&
             !c.a.esModificacion) {
    g.SetTextMatrix(f, 8, T(l, "CANTIDADAFACTURAR"));
  } else {
    g.SetTextMatrix(f, 8, Texto(vb::CDbl(R(l, "Cantidad")) - c.aplicado));
  }
  double q = 0;
  // A delivery note line stored as negative, with nothing applied, is a return and keeps its sign.
  // Other negative results become 0: 5 stored with 8 applied gives -3 and is shown as 0.
  const bool devolucion =
      IgualTexto(tc, QStringLiteral("RM")) && Numero(l, "Cantidad", q) && q < 0 && c.aplicado == 0;
  if (Moneda(g.TextMatrix(f, 8)) < vb::Currency() && !devolucion)
    g.SetTextMatrix(f, 8, QStringLiteral("0"));
}

}  // namespace

// Leaves in c.aplicado the part of the line already dealt with, which Cantidad then subtracts. The
// first case that matches decides, so the order of the branches matters; when none matches, or for
// purchases, it stays 0.
void CantidadAplicada(Carga& c) {
  ado::Recordset& l = *c.lineas;
  const QString tc = c.a.TC.trimmed();
  double reparto = 0;
  const bool conReparto = Numero(*c.cab, "IdReparto", reparto);
  const bool menosUno = conReparto && reparto == -1;
  c.aplicado = 0;
  if (c.a.Compras) return;
  if (EsTipo(tc, {"RM", "NP"}) && c.ajustes.EntregaParcialRemito &&
      !c.ajustes.DescargaStockRemitos) {
    // For IdReparto -1 the applied part is what is no longer pending: 10 stored with 3 pending
    // gives 7. Otherwise it is read from the view.
    c.aplicado =
        menosUno ? MenosNoNegativo(vb::CDbl(R(l, "Cantidad")), Pendiente(c)) : AplicadoEnVista(c);
  } else if (EsTipo(tc, {"FP", "FC"})) {
    if (menosUno) c.aplicado = MenosNoNegativo(vb::CDbl(R(l, "Cantidad")), Pendiente(c));
  } else if (menosUno && !c.ajustes.DescargaStockRemitos) {
    c.aplicado = vb::CDbl(R(l, "Cantidad")) - Pendiente(c);
  } else if (menosUno && IgualTexto(c.a.TC, QStringLiteral("PR"))) {
    double p = 0;
    if (Numero(l, "Cantidadpreparada", p)) c.aplicado = p;
  } else if (conReparto && reparto == 0) {
    double p = 0;
    // With 10 stored and 6 to invoice the applied part is 4, which leaves 6 in the grid. If
    // nothing is set to invoice, the prepared quantity counts as applied.
    if (Numero(l, "Cantidadpreparada", p))
      c.aplicado = Moneda(V(l, "CANTIDADAFACTURAR")) > vb::Currency()
                       ? vb::CDbl(R(l, "Cantidad")) - vb::CDbl(R(l, "CANTIDADAFACTURAR"))
                       : p;
  }
}

void InicioLinea(Carga& c) {
  grid::FlexGrid& g = *c.a.MSFlexGrid2;
  ado::Recordset& l = *c.lineas;
  c.pideDeposito =
      IgualTexto(Cfg(QStringLiteral("PideDepositoEnCptes")).trimmed(), QStringLiteral("SI"));
  // A last row with a blank code is reused, otherwise one is added. Either way the line ends up in
  // the last row, where ImportesLinea and FinLinea look for it.
  if (!g.TextMatrix(g.Rows() - 1, 0).trimmed().isEmpty()) g.SetRows(g.Rows() + 1);
  const long f = g.Rows() - 1;
  // Clearing fusionada keeps a merge of the previous line from making FinLinea add quantities to
  // this one.
  c.filaLinea = f, c.fusionada = false;
  c.aplicado = 0;
  // Must run before Cantidad, which subtracts the result.
  Paso([&] { CantidadAplicada(c); });
  Paso([&] {
    QString codigo = gUtiles().FormateaCodigo(T(l, "IdArticulo"), 25);
    vb::Currency cantidad, importe;
    QString lote;
    // The article stays open in c.articulo for the exemptions in FinLinea, which closes it.
    c.hayArticulo = ExisteArticulo(codigo, c.articulo, false, cantidad, importe, lote);
  });
  g.SetTextMatrix(f, 0, T(l, "IdArticulo"));
  g.SetTextMatrix(f, 1, T(l, "Descripcion"));
  g.SetTextMatrix(f, 5, KilosEnPedido(c) ? T(l, "IdUnidadBase") : T(l, "IdUnidad"));
  // Column 70 keeps the line's own unit even when column 5 shows the base one.
  g.SetTextMatrix(f, 70, T(l, "IdUnidad"));
  g.SetTextMatrix(f, 98, T(l, "Secuencia"));
  if (c.cmn.EntregadoMostrador && !c.compras) g.SetTextMatrix(f, 9, T(l, "EntregadoMOstrador"));
  Paso([&] { Cantidad(c, g, f); });
}

}  // namespace guardados
