/*
 * Fills the fiscal data in two passes: the business unit's row with its own settings, then the
 * company's settings for each field still empty. The output strings are also inputs: text the
 * caller leaves in one counts as found when no unit row replaces it, so they should come in empty.
 */
#include "session/ObtieneDatosEmpresa.h"

#include "data/DB_Dll.h"
#include "platform/vb/Strings.h"
#include "session/ModConfiguracion.h"

void ObtieneDatosEmpresa(QString& UnidadNegocio, QString& RazonSocial, QString& Cuit,
                         QString& InicioActividades, QString& IngresosBrutos, QString& CondicionIva,
                         QString& PuntoDeVenta, QString& Domicilio) {
  DB_Dll& db = gDB();
  const Dll_Utiles& u = gUtiles();
  if (!UnidadNegocio.isEmpty()) {
    ado::RecordsetPtr rs;
    if (db.ExisteEnTabla(QStringLiteral("v_ta_unidadNegocio"), u.FormateaCodigo(UnidadNegocio, 4),
                         QStringLiteral("codigo"), &rs, 8, QString(), true) &&
        rs && rs->State() == ado::adStateOpen && !rs->EOF()) {
      RazonSocial = u.ObtieneValorCampo(rs->Fields(QStringLiteral("razon_social")));
      Cuit = u.ObtieneValorCampo(rs->Fields(QStringLiteral("Cuit")));
      // Setting keys use the trimmed code: "   1" reads DOMICILIO_UN_1.
      const QString codigo = vb::Trim(UnidadNegocio);
      if (!Cuit.isEmpty()) {
        InicioActividades = vb::Trim(Cfg(QStringLiteral("INICIO_ACTIVIDADES_UN_") + codigo));
        IngresosBrutos = vb::Trim(Cfg(QStringLiteral("INGRESOS_BRUTOS_UN_") + codigo));
        CondicionIva = vb::Trim(Cfg(QStringLiteral("CONDICIONIVA_UN_") + codigo));
        Domicilio = vb::Trim(Cfg(QStringLiteral("DOMICILIO_UN_") + codigo));
      } else {
        // Without a tax number the unit's name must go too, or it would be printed beside the
        // company's number.
        RazonSocial.clear();
        InicioActividades.clear();
        IngresosBrutos.clear();
        CondicionIva.clear();
        Domicilio.clear();
      }
      // Comes from the unit's row alone, even when the identity is the company's; there is no
      // later fallback.
      PuntoDeVenta = vb::Trim(u.ObtieneValorCampo(rs->Fields(QStringLiteral("PDV"))));
    }
    db.CierraRecordset(rs);
  }
  if (RazonSocial.isEmpty()) RazonSocial = Cfg(QStringLiteral("NOMBRE"));
  if (Cuit.isEmpty()) Cuit = Cfg(QStringLiteral("cuit"));
  if (CondicionIva.isEmpty()) CondicionIva = Cfg(QStringLiteral("CONDIVAEMPRESA"));
  if (InicioActividades.isEmpty())
    InicioActividades = vb::Trim(Cfg(QStringLiteral("INICIOACTIVIDADES")));
  if (IngresosBrutos.isEmpty()) IngresosBrutos = vb::Trim(Cfg(QStringLiteral("NROINGRESOSBRUTOS")));
  // Calle Mitre, 120, floor 2, door B gives "Mitre 120  2 B"; the separating blanks remain when
  // parts are empty.
  if (Domicilio.isEmpty())
    Domicilio = Cfg(QStringLiteral("CALLE")) + QStringLiteral(" ") + Cfg(QStringLiteral("NUMERO")) +
                QStringLiteral("  ") + Cfg(QStringLiteral("PISO")) + QStringLiteral(" ") +
                Cfg(QStringLiteral("Departamento"));
}
