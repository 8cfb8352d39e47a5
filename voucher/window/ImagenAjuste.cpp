#include "voucher/window/ImagenAjuste.h"

#include "ui/common/UtilArchivos.h"

namespace vwin {

void ReduceProporcional(float& lado, float& otroLado, float cantidad) {
  const float razon = lado > 0 ? otroLado * 100.0f / lado : 0.0f;
  lado = lado - cantidad;
  otroLado = lado * razon / 100.0f;
}

void AjustaProporcionLogo(float W, float H, float WM, float HM, float& finalW, float& finalH) {
  finalW = 0, finalH = 0;
  if (!(WM > 0) || !(HM > 0) || !(W > 0) || !(H > 0)) return;
  // Each step brings one side down to its maximum, so two steps (a third for rounding) end
  // it; the bound only keeps a rounding quirk from looping.
  for (int paso = 0; paso < 8 && (W > WM || H > HM); ++paso) {
    const bool anchoExcede = W > WM, altoExcede = H > HM;
    if (anchoExcede && (!altoExcede || !(W < H)))
      ReduceProporcional(W, H, W - WM);
    else
      ReduceProporcional(H, W, H - HM);
  }
  finalW = qMin(W, WM), finalH = qMin(H, HM);
}

QString CompletaRutaAplicacion(const QString& ruta) {
  QString r = ruta;
  r.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return RutaCompleta(r);
}

QString RutaMiniatura(const QString& rutaImagenes, const QString& idArticulo) {
  return CompletaRutaAplicacion(rutaImagenes) + QStringLiteral("thumbs3/") + idArticulo.trimmed() +
         QStringLiteral(".bmp");
}

}  // namespace vwin
