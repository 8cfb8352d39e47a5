#include "session/ModAuditoria.h"

#include "data/DB_Dll.h"
#include "data/Dll_Entorno.h"
#include "data/GlobalesSesion.h"
#include "data/ModSentenciasSQL.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"
#include "session/ModServidor.h"
#include "session/ModSesion.h"

void GrabaBuchon(const QString& TC, const QString& IdComprobante, QString& IdComplemento,
                 bool Nuevo, bool Modificacion, bool, const QString& Descripcion,
                 const QString& Cuenta, bool EsError) {
  vb::IgnoreErrors([&] {
    DB_Dll& db = gDB();
    const Dll_Utiles& u = gUtiles();
    if (vb::Trim(IdComplemento).isEmpty()) IdComplemento = QStringLiteral("0");
    auto texto = [&](const QString& v) { return db.SQLValue(v, QStringLiteral("'")); };
    const QString accion = EsError        ? QStringLiteral("ER")
                           : Nuevo        ? QStringLiteral("A")
                           : Modificacion ? QStringLiteral("M")
                                          : QStringLiteral("B");
    // The moment as an unambiguous literal, whatever the regional date order.
    const QString fecha = ObtieneFechaServidor().toString(QStringLiteral("yyyy-MM-ddThh:mm:ss"));
    gCamposSQL.clear();
    gCamposSQL.reserve(11);
    gCamposSQL.append({QStringLiteral("TC"), texto(u.FormateaCodigo(vb::Trim(TC), 4))});
    gCamposSQL.append({QStringLiteral("IdComprobante"), texto(IdComprobante)});
    gCamposSQL.append(
        {QStringLiteral("IdComplemento"), db.SQLValue(IdComplemento, QStringLiteral("@"))});
    gCamposSQL.append({QStringLiteral("Tipo_accion"), texto(accion)});
    gCamposSQL.append({QStringLiteral("FECHAHORA"), texto(fecha)});
    gCamposSQL.append({QStringLiteral("Usuario"), texto(gUsuarioLogeado)});
    gCamposSQL.append({QStringLiteral("PC"), texto(gEntorno().ObtieneNombreEquipo())});
    gCamposSQL.append(
        {QStringLiteral("SYSTEMUSER"), texto(vb::Trim(u.RellenaDerecha(Descripcion, 255)))});
    gCamposSQL.append(
        {QStringLiteral("Proceso"),
         texto(u.RellenaDerecha(
             vb::Trim(NombreEjecutable()) + QLatin1Char(' ') + gParametroAdicional, 255))});
    gCamposSQL.append(
        {QStringLiteral("ProcesoLote"), texto(vb::Trim(u.RellenaDerecha(QString(), 25)))});
    gCamposSQL.append(
        {QStringLiteral("Cuenta"), texto(vb::Trim(u.RellenaDerecha(vb::Trim(Cuenta), 15)))});
    QString sentencia = QStringLiteral(" INSERT INTO V_MV_CPTEACCIONES ");
    ArmaValoresInsert(sentencia, gCamposSQL, true);
    db.EjecutaConsultaSQL(sentencia);
  });
}
