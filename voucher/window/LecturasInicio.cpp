/*
 * Supplies a fixed list of SELECT texts covering users, settings, menu tasks, voucher types and
 * their numbering, points of sale, business units, warehouses and stock rows. Nothing is run here
 * and no connection is touched: the list is built afresh on each call and handed to the caller,
 * which does the running. The texts are whole constants with no values joined in, so the list is
 * the same for every user and database.
 */
#include "voucher/window/LecturasInicio.h"

namespace vwin {

// The exact spelling is what counts, so case, double blanks and trailing blanks must stay as they
// are. Entries that look repeated are not: the TOP 1 read of the users table appears three times,
// differing only in the case of the table or of the column. Tidying or merging them, or changing a
// query at the start without changing its text here, leaves that query without its prepared
// translation.
QStringList LecturasInicio() {
  // As the start writes them: a translation is kept by the text around its literals.
  return {
      QStringLiteral(
          "SELECT TOP 1 * FROM ta_usuarios with(nolock)  WHERE LTRIM(RTRIM(nombre)) ='' "),
      QStringLiteral("SELECT VALOR, VALORAUX FROM TA_CONFIGURACION with(nolock) WHERE CLAVE = ''"),
      QStringLiteral("SELECT VALOR, VALORAUX FROM ta_configuracion with(nolock) WHERE CLAVE = ''"),
      QStringLiteral("SELECT * FROM ta_usuarios with(nolock) WHERE Nombre = ''"),
      QStringLiteral(
          "SELECT * FROM TA_USUARIOS WHERE NOMBRE = '' AND (SISTEMA = '' OR SISTEMA = '')"),
      QStringLiteral(
          "SELECT TA_TAREAS.USUARIO, TA_MENU.Proceso, TA_MENU.Clave, TA_MENU.Nombre FROM "
          "TA_TAREAS with(nolock) INNER JOIN TA_MENU ON TA_TAREAS.TAREA = TA_MENU.Clave "
          "WHERE TA_TAREAS.USUARIO = '' AND TA_MENU.Proceso LIKE ''"),
      QStringLiteral("SELECT @@IDENTITY AS ID"),
      QStringLiteral(
          "SELECT TOP 1 * FROM V_TA_Cajas with(nolock)  WHERE LTRIM(RTRIM(IdCajas)) ='' "),
      QStringLiteral(
          "SELECT TOP 1 * FROM TA_USUARIOS with(nolock)  WHERE LTRIM(RTRIM(nombre)) ='' "),
      QStringLiteral("SELECT * FROM ta_configuracion with(nolock) WHERE CLAVE = ''"),
      QStringLiteral("SELECT Sistema FROM V_TA_CPTE with(nolock) WHERE CODIGO=''"),
      QStringLiteral("SELECT TOP 1 * FROM ZX_Almacen with(nolock) WHERE 1 = 0"),
      QStringLiteral(
          "SELECT * FROM VT_TA_CPTE  with(nolock) WHERE SISTEMA = '' AND CODIGO <> '' AND "
          "CODIGO <> '' AND CODIGO <> '' AND CODIGO <> ''  ORDER BY DESCRIPCION"),
      QStringLiteral("SELECT * FROM V_TA_CPTE  with(nolock)  WHERE CODIGO=''"),
      QStringLiteral(
          "SELECT * FROM V_TA_CPTE WHERE  CODIGO = '' AND (UNEGOCIO = '' OR (UNEGOCIO = '' "
          "OR UNEGOCIO is null) )   ORDER BY UNEGOCIO DESC, TALONARIO"),
      QStringLiteral(
          "SELECT * From ZX_ALMACEN  with(nolock)  WHERE TC = '' AND IDCOMPROBANTE = ''"),
      QStringLiteral(
          "SELECT NUMERO FROM V_MV_CTROL_CPTE WHERE TC = '' AND SUCURSAL = '' AND LETRA = '' "
          "AND NUMERO >= '' ORDER BY NUMERO"),
      QStringLiteral("SELECT TOP 1 * FROM V_TA_CPTE with(nolock)  WHERE LTRIM(RTRIM(Codigo)) ='' "),
      QStringLiteral(
          "SELECT TOP 1 * FROM TA_USUARIOS with(nolock)  WHERE LTRIM(RTRIM(NOMBRE)) ='' "),
      QStringLiteral("SELECT * FROM v_ta_unidadnegocio with(nolock) WHERE codigo = '' AND "
                     "depositosasociados IS NOT NULL AND depositosasociados <> ''"),
      QStringLiteral(
          "SELECT * FROM v_ta_deposito with(nolock) WHERE UNIDADNEGOCIO = '' ORDER BY IDDEPOSITO"),
  };
}

}  // namespace vwin
