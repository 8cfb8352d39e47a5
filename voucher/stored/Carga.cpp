/*
 * Provides the settings, the fault answer and the field and amount conversions that the steps of a
 * voucher load share. Settings are read once into Ajustes, so a whole load works with the same
 * values. Record fields are read as text, trimmed text or raw value, and amounts pass from text to
 * Currency. Converting to the voucher's currency multiplies a field by the header's rate, so the
 * header must be open by then.
 */
#include "voucher/stored/Carga.h"

#include "data/Dll_Utiles.h"
#include "data/ModErrores.h"
#include "platform/vb/Conversion.h"
#include "session/ModConfiguracion.h"
#include "ui/common/UtilArchivos.h"

namespace guardados {

namespace {
bool Si(const char* clave) {
  return Cfg(QString::fromLatin1(clave))
             .trimmed()
             .compare(QStringLiteral("SI"), Qt::CaseInsensitive) == 0;
}
}  // namespace

Ajustes Ajustes::Lee() {
  Ajustes a;
  a.FacturaNPPreparadas = Si("FacturaNPPreparadas");
  a.PreciosFinales = Si("PreciosFinales");
  a.PideBultosAPP = Si("PideBultosAPP");
  a.NoConvertirBLaKG = Si("NoConvertirBLaKG");
  a.DescargaStockRemitos = Si("DescargaStockRemitos");
  const QString parcial = Cfg(QStringLiteral("EntregaParcialRemito")).trimmed();
  // An empty setting counts as off and never reaches ValorBooleano.
  a.EntregaParcialRemito = !parcial.isEmpty() && ValorBooleano(parcial, true);
  return a;
}

// Callable only while an exception is being handled, since the bare throw raises that same one
// again to sort it by type; the end of the program and an abandoned load pass through without a
// box.
vb::ErrorAnswer RespuestaCarga() {
  try {
    throw;
  } catch (const vb::EndOfProgram&) {
    throw;
  } catch (const CargaAbandonada&) {
    throw;
  } catch (...) {
    return vb::AnswerOfBox(
        InformaError(ErrorActual(), 18, QStringLiteral("AsignarDatosComprobante")));
  }
}

QString V(ado::Recordset& rs, const char* campo) {
  return gUtiles().ObtieneValorCampo(rs.Fields(QString::fromLatin1(campo)));
}
QString T(ado::Recordset& rs, const char* campo) { return V(rs, campo).trimmed(); }
QVariant R(ado::Recordset& rs, const char* campo) {
  return rs.Fields(QString::fromLatin1(campo)).Value();
}
bool EsNulo(ado::Recordset& rs, const char* campo) { return vb::IsNull(R(rs, campo)); }

bool Numero(ado::Recordset& rs, const char* campo, double& valor) {
  const QVariant v = R(rs, campo);
  // On Null valor keeps what it had, so callers must test the result before using it.
  if (vb::IsNull(v)) return false;
  valor = vb::CDbl(v);
  return true;
}

vb::Currency Moneda(const QString& texto) { return gUtiles().ConvierteMoneda(texto); }

vb::Currency Cotizacion(Carga& c) {
  if (EsNulo(*c.cab, "Cotizacion")) throw vb::RuntimeError(13, QStringLiteral("Type mismatch"));
  return Moneda(V(*c.cab, "Cotizacion"));
}

vb::Currency Convertido(Carga& c, ado::Recordset& rs, const char* campo) {
  if (EsNulo(rs, campo)) throw vb::RuntimeError(13, QStringLiteral("Type mismatch"));
  return Moneda(V(rs, campo)) * Cotizacion(c);
}

bool IgualTexto(const QString& a, const QString& b) {
  return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString Texto(vb::Currency c) { return c.toString(); }
QString Texto(double d) { return vb::CStr(QVariant(d)); }

}  // namespace guardados
