/*
 * Turns the program's additional parameter into the window's mode, and that mode into the query
 * that lists the voucher types. LeeModo works from the text and the administrator flag alone; the
 * window copies its result into EstadoVentana, and ConsultaDelModo reads the flags from there. IR
 * and VS have no flag of their own, so the query also needs the parameter's text. A new mode
 * therefore touches both functions and the help text.
 */
#include "voucher/window/FrmZxAlmacenModos.h"

#include "data/Dll_Utiles.h"
#include "voucher/window/EstadoVentana.h"

namespace vwin {

namespace {
const QString kCaption = QStringLiteral("Kardelia");
const QString kCaptionParte = QStringLiteral("Devolucion de Parte de Consumo");
// Ends inside the WHERE with a blank, so each branch can go straight on with its AND.
const QString kSelect =
    QStringLiteral("SELECT * FROM VT_TA_CPTE  with(nolock) WHERE SISTEMA = 'STOCK' ");
}  // namespace

// Compares the whole parameter, so "10" is not taken for mode "1".
bool EsModo(const ModoVentana& m, const char* valor) {
  return m.parametro.compare(QLatin1String(valor), Qt::CaseInsensitive) == 0;
}

ModoVentana LeeModo(const QString& parametro, bool esAdministrador) {
  ModoVentana m;
  m.parametro = parametro.toUpper();
  if (m.parametro.isEmpty()) m.parametro = QStringLiteral("0");
  // "MODELO_VENTAS" gives the model VENTAS. The prefix is removed from a copy, and parametro keeps
  // the full text.
  if (m.parametro.contains(QLatin1String("MODELO_")))
    m.modelo = QString(m.parametro).remove(QStringLiteral("MODELO_"));
  m.transferencia = EsModo(m, "1");
  m.soloMovimientos = EsModo(m, "SOLO_MOVIMIENTOS");
  m.soloAjustes = EsModo(m, "SOLO_AJUSTES");
  m.parteEgreso = EsModo(m, "ANULA_PARTE");
  // Starts from the two read-only modes; the lines below can only take the permission away. "0"
  // may modify, "IR" may not, and "1" may only for an administrator.
  m.permiteModificar = !m.soloMovimientos && !m.soloAjustes;
  if (EsModo(m, "IR") || EsModo(m, "VS")) m.permiteModificar = false;
  if (m.transferencia && !esAdministrador) m.permiteModificar = false;
  m.caption = m.parteEgreso ? kCaptionParte : kCaption;
  return m;
}

// The first branch that applies wins. The flags are tested before the parameter's text, and the
// request flag sits after the four modes, so the order of the branches is part of the result.
ConsultaTipos ConsultaDelModo(const EstadoVentana& e, const QString& parametro) {
  ConsultaTipos c;
  const auto es = [&](const char* v) {
    return parametro.compare(QLatin1String(v), Qt::CaseInsensitive) == 0;
  };
  if (e.pEsTransferencia) {
    c.sql = kSelect + QStringLiteral("AND CODIGO = '") +
            gUtiles().FormateaCodigo(QStringLiteral("TR"), 4) +
            QStringLiteral("' ORDER BY DESCRIPCION");
  } else if (e.pSoloMovimientos) {
    c.sql =
        kSelect + QStringLiteral(
                      "AND CODIGO NOT IN('AJP','AJN','TR','PE','DVPE','TRP') ORDER BY DESCRIPCION");
    c.agregaFacturas = true;
  } else if (e.pSoloAjustes) {
    c.sql = kSelect + QStringLiteral(
                          "AND CODIGO <> 'TR' AND CODIGO <> 'TRP'  AND CODIGO IN('AJP','AJN') "
                          "ORDER BY DESCRIPCION");
  } else if (e.pEsParteEgreso) {
    c.sql = kSelect + QStringLiteral("AND CODIGO = 'DVPE'  ORDER BY DESCRIPCION");
  } else if (e.mEsSolicitud) {
    c.sql = kSelect + QStringLiteral("AND CODIGO = 'SPNL' ORDER BY DESCRIPCION");
    c.aseguraSolicitud = true;
  } else if (es("IR")) {
    c.sql = kSelect + QStringLiteral("AND CODIGO = 'IR' ORDER BY DESCRIPCION");
  } else if (es("VS")) {
    c.sql = kSelect + QStringLiteral("AND CODIGO = 'VS' ORDER BY DESCRIPCION");
  } else {
    // The general list, also used with a model. Unlike the movements list it keeps the adjustments
    // AJP and AJN.
    c.sql = kSelect + QStringLiteral(
                          "AND CODIGO <> 'TR' AND CODIGO <> 'DVPE' AND CODIGO <> 'PE' AND CODIGO "
                          "<> 'TRP'  ORDER BY DESCRIPCION");
    c.agregaFacturas = true;
  }
  return c;
}

// Fixed text with no link to LeeModo: a mode added there has to be described here by hand.
QString TextoAyudaModos() {
  return QStringLiteral(
      " Estos son los parametros adicionales aceptados: \r\r"
      " ParametroAdicional =   -- para Todos los Kardelia, menos las "
      "Transferencias (PERMITE MODIFICAR LOS MOVIMIENTOS)\r"
      " ParametroAdicional = 1  -- para las Transferencias\r"
      " ParametroAdicional = SOLO_MOVIMIENTOS  -- para Todos los Kardelia, menos "
      "transferencias y ajustes NO MODIFICABLE\r"
      " ParametroAdicional = SOLO_AJUSTES  -- Solo los ajustes NO MODIFICABLE\r"
      " ParametroAdicional = ANULA_PARTE  -- Solo permite Anular Partes de "
      "Consumo\r");
}

}  // namespace vwin
