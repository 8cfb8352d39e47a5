/*
 * Copies the rows of an article cart into the voucher grid, validating the article and then the
 * quantity of each. CmdBorrador_Click opens the installed query object and hands it a callback;
 * when that runs with a cart, ObtieneBorrador enters the rows one by one. The installed object is
 * held in one function-level static, with a fallback that only shows a message.
 */
#include "voucher/entry/ObtieneBorrador.h"

#include "data/Dll_Utiles.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/forms/Runtime.h"
#include "platform/vb/RuntimeError.h"
#include "stock/ColumnasGrilla.h"
#include "voucher/entry/ErrorCarga.h"

namespace col = stock::col;

void ObtieneBorrador(stock::Grilla& g, ValidacionCampos& v, stock::Grilla& carrito,
                     bool modoLector) {
  gUtiles().MuestraReloj(1);
  // A refused code in reader mode: no line follows it, the next article takes its line.
  bool reusa = false;
  auto fila = [&](int& r) {
    carrito.SetRow(r);
    const QString codigo = gUtiles().DepuraTexto(carrito.TextMatrix(r, col::Articulo)).trimmed();
    if (codigo.isEmpty()) return;
    const QString cantidad =
        gUtiles()
            .ConvierteMoneda(gUtiles().DepuraTexto(carrito.TextMatrix(r, col::Cantidad)))
            .toString();
    // Outside reader mode the previous pass has already appended a blank row, so nothing is added
    // here. In reader mode there is none, and the row is added now unless the last article was
    // refused.
    if (!reusa && !g.TextMatrix(g.Rows() - 1, col::Articulo).trimmed().isEmpty())
      g.SetRows(g.Rows() + 1);
    reusa = false;
    const long f = g.Rows() - 1;
    g.SetTextMatrix(f, col::Articulo, codigo);
    g.SetTextMatrix(f, col::Descripcion, QString());
    g.SetTextMatrix(f, col::Cantidad, cantidad);
    g.SetCurrentCell(f, col::Articulo);
    // a refused code keeps its line as the validation left it, without the quantity step
    if (v.CampoValida(QStringLiteral("IdArticulo"), codigo, false)) {
      g.SetCurrentCell(f, col::Cantidad);
      // A refused quantity blanks its cell, while the article stays on the line.
      g.SetTextMatrix(
          f, col::Cantidad,
          v.CampoValida(QStringLiteral("Cantidad"), cantidad, false) ? cantidad : QString());
    } else {
      reusa = modoLector;
    }
    if (!modoLector) g.SetRows(g.Rows() + 1);
    forms::DoEvents();
  };
  // Cart row 0 is skipped. The handler rethrows the current exception just to sort it by type, so
  // it must run while that exception is being handled.
  const bool hecho = vb::RunSteps(1, int(carrito.Rows()) - 1, fila, [](int) {
    try {
      throw;
    } catch (const vb::RuntimeError& e) {
      // a type mismatch leaves its step out without a word
      if (e.Number == vb::vbErrTypeMismatch) {
        gUtiles().MuestraReloj(0);
        return vb::ErrorAnswer::Next;
      }
      return RespondeErrorCarga(true);
    } catch (...) {
      return RespondeErrorCarga(true);
    }
  });
  // left after a fault: the cart keeps what was not entered
  if (hecho) carrito.Clear();
  gUtiles().MuestraReloj(0);
}

namespace {

std::unique_ptr<ConsultaArticulosBorrador>& gConsulta() {
  static std::unique_ptr<ConsultaArticulosBorrador> c;
  return c;
}

}  // namespace

// Never calls acepta, so the voucher stays as it was.
void ConsultaArticulosBorrador::AbreBorrador(const std::function<void(stock::Grilla&)>&) {
  dialogs::MsgBox(
      QStringLiteral("La consulta de artículos no está disponible en esta instalación."),
      dialogs::vbInformation);
}

// Takes ownership and destroys the object installed before, so a reference got earlier from
// ConsultaArticulosInstalada must not be kept across this call. A null pointer brings back the
// fallback.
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
