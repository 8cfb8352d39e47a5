#include "voucher/entry/ObtieneBorrador.h"

#include "data/Dll_Utiles.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/forms/Runtime.h"
#include "stock/ColumnasGrilla.h"

namespace col = stock::col;

namespace {

void LimpiaFila(stock::Grilla& g, long f) {
  for (long c = 0; c < g.Cols(); ++c) g.SetTextMatrix(f, c, QString());
}

}  // namespace

void ObtieneBorrador(stock::Grilla& g, ValidacionCampos& v, stock::Grilla& carrito,
                     bool modoLector) {
  gUtiles().MuestraReloj(1);
  for (long r = 1; r < carrito.Rows(); ++r) {
    carrito.SetRow(r);
    const QString codigo = gUtiles().DepuraTexto(carrito.TextMatrix(r, col::Articulo)).trimmed();
    if (codigo.isEmpty()) continue;
    const QString cantidad =
        gUtiles()
            .ConvierteMoneda(gUtiles().DepuraTexto(carrito.TextMatrix(r, col::Cantidad)))
            .toString();
    if (!g.TextMatrix(g.Rows() - 1, col::Articulo).trimmed().isEmpty()) g.SetRows(g.Rows() + 1);
    const long f = g.Rows() - 1;
    g.SetTextMatrix(f, col::Articulo, codigo);
    g.SetTextMatrix(f, col::Descripcion, QString());
    g.SetTextMatrix(f, col::Cantidad, cantidad);
    g.SetCurrentCell(f, col::Articulo);
    if (!v.CampoValida(QStringLiteral("IdArticulo"), codigo, false)) {
      LimpiaFila(g, f);
      continue;
    }
    g.SetCurrentCell(f, col::Cantidad);
    g.SetTextMatrix(
        f, col::Cantidad,
        v.CampoValida(QStringLiteral("Cantidad"), cantidad, false) ? cantidad : QString());
    if (!modoLector) g.SetRows(g.Rows() + 1);
    forms::DoEvents();
  }
  carrito.Clear();
  gUtiles().MuestraReloj(0);
}

namespace {

std::unique_ptr<ConsultaArticulosBorrador>& gConsulta() {
  static std::unique_ptr<ConsultaArticulosBorrador> c;
  return c;
}

}  // namespace

void ConsultaArticulosBorrador::AbreBorrador(const std::function<void(stock::Grilla&)>&) {
  dialogs::MsgBox(
      QStringLiteral("La consulta de artículos no está disponible en esta instalación."),
      dialogs::vbInformation);
}

void InstalaConsultaArticulosBorrador(std::unique_ptr<ConsultaArticulosBorrador> consulta) {
  gConsulta() = std::move(consulta);
}

ConsultaArticulosBorrador& ConsultaArticulosInstalada() {
  static ConsultaArticulosBorrador noDisponible;
  return gConsulta() ? *gConsulta() : noDisponible;
}

void CmdBorrador_Click(VentanaValidacion& v, ValidacionCampos& validacion) {
  ConsultaArticulosInstalada().AbreBorrador([&v, &validacion](stock::Grilla& carrito) {
    ObtieneBorrador(v.Grilla(), validacion, carrito, v.ModoLector());
  });
}
