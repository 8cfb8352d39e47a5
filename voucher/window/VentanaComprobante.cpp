#include "voucher/window/VentanaComprobante.h"

#include "data/Dll_Utiles.h"

namespace vwin {

QString VentanaComprobante::FNTC() const { return TextoLista().right(4).trimmed(); }

QString VentanaComprobante::TipoAlmacenado() const {
  return gUtiles().FormateaCodigo(TextoLista().left(4).trimmed(), 4);
}

QString VentanaComprobante::NumeroComprobante() const {
  return (Campo(QStringLiteral("SUCURSAL")).trimmed() + Campo(QStringLiteral("NUMERO")).trimmed() +
          Campo(QStringLiteral("LETRA")).trimmed())
      .trimmed();
}

QString EntradaTipo(const QString& tc, const QString& descripcion) {
  const QString codigo = tc.trimmed().rightJustified(4, QLatin1Char(' '));
  // The description fills 80 places: the codes at both ends line up in the fixed font.
  return codigo + QStringLiteral(" - ") + descripcion.trimmed().leftJustified(80, u' ', true) +
         codigo;
}

}  // namespace vwin
