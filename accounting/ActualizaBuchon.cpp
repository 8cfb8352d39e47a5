/*
 * Builds one INSERT into V_MV_CPTEACCIONES from column and value pairs kept in the shared
 * gCamposSQL, then hands the text to the caller or runs it at once. Each value, the assembly and
 * the direct run have their own error guard, so a fault in the audit row does not break off the
 * save that called it.
 */
#include "accounting/ActualizaBuchon.h"

#include "accounting/Comun.h"
#include "data/DB_Dll.h"
#include "data/Dll_Entorno.h"
#include "data/Dll_Utiles.h"
#include "data/GlobalesSesion.h"
#include "data/ModSentenciasSQL.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"
#include "session/ModSesion.h"

using namespace contab;

namespace {
// The first trim keeps leading blanks from using up the width, the second drops a blank left at
// the cut: "  AB CD" with width 3 gives "AB".
QString Recorta(const QString& texto, int ancho) {
  return vb::Trim(vb::Left(vb::Trim(texto), ancho));
}
}  // namespace

void ActualizaBuchon(const QString& TC, const QString& SucNroLetra, const QString& IdComplemento,
                     bool lEsAlta, bool lEsModificacion, bool GeneraSentencia,
                     QString* SentenciaSQL, const QString&, const QString& Cuenta,
                     const QString& ProcesoLote) {
  // lEsAlta wins when both flags are set; with neither, the action is B.
  const QString accion = lEsAlta           ? QStringLiteral("A")
                         : lEsModificacion ? QStringLiteral("M")
                                           : QStringLiteral("B");
  // Starting from blank entries on each call, a value that fails leaves its slot blank instead of
  // keeping one from an earlier statement.
  gCamposSQL = QList<CampoValorSQL>(11);
  auto campo = [](int i, const char* nombre, const std::function<QString()>& valor) {
    vb::IgnoreErrors([&] { gCamposSQL[i] = {QString::fromLatin1(nombre), valor()}; });
  };
  campo(0, "TC", [&] { return Texto(CodigoTC(TC)); });
  campo(1, "IdComprobante", [&] { return Texto(SucNroLetra); });
  // A number literal: the complement never carries text into the statement.
  campo(2, "IdComplemento", [&] { return Numero(IdComplemento); });
  campo(3, "Tipo_accion", [&] { return Texto(accion); });
  // The server's clock, as the batch runs: every row of one save has the same time base.
  campo(4, "FECHAHORA", [] { return QStringLiteral("GETDATE()"); });
  campo(5, "Usuario", [] { return Texto(gUsuarioLogeado); });
  campo(6, "PC", [] { return Texto(gEntorno().ObtieneNombreEquipo()); });
  campo(7, "SYSTEMUSER", [] { return Texto(NombreEjecutable()); });
  campo(8, "Proceso", [] {
    return Texto(gUtiles().RellenaDerecha(
        vb::Trim(NombreEjecutable()) + QStringLiteral(" ") + gParametroAdicional, 255));
  });
  campo(9, "ProcesoLote", [&] { return Texto(Recorta(ProcesoLote, 25)); });
  campo(10, "Cuenta", [&] { return Texto(Recorta(Cuenta, 15)); });
  QString sentencia = QStringLiteral(" INSERT INTO V_MV_CPTEACCIONES ");
  vb::IgnoreErrors([&] { ArmaValoresInsert(sentencia, gCamposSQL, true); });
  if (GeneraSentencia) {
    // A caller that asks for the text must pass a pointer; with null the statement is neither
    // returned nor run.
    if (SentenciaSQL) *SentenciaSQL = sentencia;
  } else {
    vb::IgnoreErrors([&] { gDB().EjecutaConsultaSQL(sentencia); });
  }
}
