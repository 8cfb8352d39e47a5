/*
 * Chooses the number book in V_TA_CPTE that gives a voucher its branch, letter and number. elige
 * fills blanks from the user's defaults, turns values marked with an asterisk into a query
 * condition, fetches the books and offers them in order to tomaLibro until one is taken. The
 * reference members of Eleccion are the caller's variables, so a letter changed for one book is
 * carried on to the next and to the caller. The book's counter is read here and not advanced.
 */
#include "accounting/EleccionTalonario.h"

#include "accounting/Comun.h"
#include "accounting/Talonarios.h"
#include "data/DB_Dll.h"
#include "data/Dll_Utiles.h"
#include "data/GlobalesSesion.h"
#include "data/ModSentenciasSQL.h"
#include "platform/vb/Strings.h"
#include "ui/common/UtilArchivos.h"

using namespace contab;

namespace {

struct Eleccion {
  const QString& TC;
  QString& Sucursal;
  QString& Numero;
  QString& Letra;
  bool& ModificaNro;
  const QString& FechaControl;
  const QString& UnidadNegocio;
  QString& NroHasta;
  QString filtro;
  QString sucursalReserva;
  QString numeroReserva;
  bool hayLibros = false;
  bool conNumeros = false;

  QString codigo() const { return CodigoTC(TC); }

  void defaultsDelUsuario() {
    if (!EsTipo(TC, {QStringLiteral("OT"), QStringLiteral("FC"), QStringLiteral("NC"),
                     QStringLiteral("ND")}) ||
        !vb::Trim(Sucursal).isEmpty())
      return;
    ado::RecordsetPtr rs;
    if (!ExisteRegistro(QStringLiteral("TA_Usuarios"), gUsuarioLogeado, QStringLiteral("Nombre"),
                        &rs))
      return;
    const QString sucot = vb::Trim(Valor(rs, QStringLiteral("sucot")));
    if (sucot.isEmpty() || sucot == QLatin1String("0000")) return;
    // The asterisk marks the branch as a preference: filtros strips it and makes it a condition,
    // so "0003" travels as "*0003" and ends as A_SUC_DEFAULT = '0003'.
    Sucursal = QStringLiteral("*") + sucot;
    const QString letot = vb::Trim(Valor(rs, QStringLiteral("letot")));
    if (!letot.isEmpty()) Letra = letot;
  }

  void filtros() {
    if (vb::Trim(Letra).size() > 1 && Letra.startsWith(QLatin1Char('*'))) {
      Letra = Letra.mid(1);
      filtro = QStringLiteral(" AND (LETRAs LIKE(") +
               Texto(QStringLiteral("%") + vb::Trim(Letra) + QStringLiteral("%")) +
               QStringLiteral(")) ");
    }
    if (vb::Trim(Sucursal).size() > 1 && Sucursal.startsWith(QLatin1Char('*'))) {
      Sucursal = Sucursal.mid(1);
      filtro = QStringLiteral(" AND A_SUC_DEFAULT = ") + Texto(Sucursal);
      // A preferred branch without any book must not empty the list, so its condition is dropped.
      if (!HayFila(Consulta(QStringLiteral("SELECT * FROM V_TA_CPTE  WHERE CODIGO = ") +
                            Texto(codigo()) + QStringLiteral(" ") + filtro)))
        filtro.clear();
    }
  }

  ado::RecordsetPtr libros() {
    ado::RecordsetPtr rs;
    const QString unidad = vb::Trim(UnidadNegocio);
    if (unidad.isEmpty()) {
      rs = Consulta(QStringLiteral("SELECT * FROM V_TA_CPTE   WHERE CODIGO = ") + Texto(codigo()) +
                    filtro + QStringLiteral(" ORDER BY TALONARIO"));
    } else {
      // The descending order puts the unit's own books ahead of those with a blank or null unit.
      rs = Consulta(QStringLiteral("SELECT * FROM V_TA_CPTE WHERE  CODIGO = ") + Texto(codigo()) +
                    QStringLiteral(" AND (UNEGOCIO = ") +
                    Texto(gUtiles().FormateaCodigo(unidad, 4)) +
                    QStringLiteral(" OR (UNEGOCIO = '' OR UNEGOCIO is null) ) ") + filtro +
                    QStringLiteral("  ORDER BY UNEGOCIO DESC, TALONARIO"));
      if (!HayFila(rs))
        rs = Consulta(QStringLiteral("SELECT * FROM V_TA_CPTE  WHERE CODIGO = ") + Texto(codigo()) +
                      QStringLiteral(" ORDER BY TALONARIO"));
    }
    return rs;
  }

  // Step 7 for one book: true when it was taken.
  bool tomaLibro(const ado::RecordsetPtr& rs) {
    const QString letras = Valor(rs, QStringLiteral("Letras"));
    // A letter the book does not carry gives way to the book's first one: C against "AB" becomes
    // A. This must come before the reads below, whose column names depend on the letter.
    if (!letras.contains(vb::Trim(Letra), Qt::CaseInsensitive) &&
        !EsTipo(TC, {QStringLiteral("OT")})) {
      Letra = letras.left(1);
      if (vb::Trim(Letra).isEmpty()) Letra = QStringLiteral("X");
    }
    const qint64 ultimo = Entero(Valor(rs, ColumnaLetra(Letra, QStringLiteral("_ULTIMO_NRO"))));
    const qint64 hasta = Entero(Valor(rs, ColumnaLetra(Letra, QStringLiteral("_NRO_HASTA"))));
    // Used up only past its upper bound: the last number of a range is handed out too.
    if (ultimo > hasta) return false;
    const QString vence = vb::Trim(Valor(rs, ColumnaVence(Letra)));
    if (!FechaControl.isEmpty() && !vence.isEmpty() && FechaControl > vence) return false;
    // Set as soon as a book has numbers and is in date, even if its branch is refused below, so a
    // wrong branch does not count as used up.
    conNumeros = true;
    const qint64 sucLibro = Entero(Valor(rs, ColumnaLetra(Letra, QStringLiteral("_SUC_DEFAULT"))));
    // The stored number is given out as it stands, 57 as "00000057", and 0 starts the book at 1.
    const QString numero = Numero8(ultimo == 0 ? 1 : ultimo);
    sucursalReserva = Sucursal4(sucLibro);
    numeroReserva = numero;
    // For these types a branch already given must match the book's; compared as numbers, "0003"
    // equals 3.
    if (EsTipo(TC, {QStringLiteral("FP"), QStringLiteral("FC"), QStringLiteral("NC"),
                    QStringLiteral("ND"), QStringLiteral("OT"), QStringLiteral("PR")}) &&
        !vb::Trim(Sucursal).isEmpty() && sucLibro != Entero(Sucursal))
      return false;
    Sucursal = Sucursal4(sucLibro);
    Numero = numero;
    NroHasta = Numero8(hasta);
    gTalonarioActual = qint16(Entero(Valor(rs, QStringLiteral("TALONARIO"))));
    ModificaNro = ValorBooleano(Valor(rs, QStringLiteral("Modificanumeracion")), true);
    return true;
  }

  void elige() {
    defaultsDelUsuario();
    if (vb::Trim(Letra).isEmpty()) Letra = QStringLiteral("X");
    filtros();
    ado::RecordsetPtr rs = libros();
    if (!HayFila(rs)) {
      Sucursal = QStringLiteral("1");
      Numero = QStringLiteral("1");
      Letra = QStringLiteral("X");
      return;
    }
    hayLibros = true;
    for (; HayFila(rs); rs->MoveNext())
      if (tomaLibro(rs)) break;
    Letra = vb::Trim(Letra);
    // No book was taken and the caller brought no number: the last usable book refused for its
    // branch supplies both values. If there was none, both come back empty.
    if (Numero.isEmpty()) {
      Sucursal = sucursalReserva;
      Numero = numeroReserva;
    }
  }
};

}  // namespace

void Obtener_Nro_Comprobante_Contable(const QString& TC, QString& Sucursal, QString& Numero,
                                      QString& Letra, bool& ModificaNro,
                                      const QString& FechaControl, const QString& UnidadNegocio,
                                      QString& NroHasta, bool* Agotados) {
  Eleccion e{TC,       Sucursal,  Numero,    Letra,    ModificaNro, FechaControl, UnidadNegocio,
             NroHasta, QString(), QString(), QString()};
  PasoConErrores(QStringLiteral("Obtener_Nro_Comprobante_Contable"), [&] { e.elige(); });
  // True only when books exist but none had numbers in date, which tells an exhausted type from
  // one without books.
  if (Agotados) *Agotados = e.hayLibros && !e.conNumeros;
}
