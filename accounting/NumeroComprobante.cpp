/*
 * Proposes the letter and number of a new voucher and tells whether a voucher already has ledger
 * lines. Obtener_Nro_Comprobante runs four steps in order: find the type whose books are used,
 * take the number from a book, move it past what the type's own tables hold, and move it past the
 * register of used numbers. Sucursal, Numero and Letra are the caller's variables and carry the
 * result from step to step. The queries only read, so the proposal can be overtaken before the
 * save.
 */
#include "accounting/NumeroComprobante.h"

#include "accounting/Comun.h"
#include "accounting/EleccionTalonario.h"
#include "accounting/Talonarios.h"
#include "data/DB_Dll.h"
#include "data/Dll_Utiles.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/RuntimeError.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"
#include "session/ModServidor.h"

using namespace contab;

QString ObtieneLetraComprobante(const QString& CondIvaEmpresa, const QString& CondIvaCliente) {
  QDateTime ahora;
  // When the server's clock cannot be read, ahora stays an invalid date, which Qt orders before
  // July 2021, so condition 5 gets B.
  vb::IgnoreErrors([&] { ahora = ObtieneFechaServidor(); });
  return ObtieneLetraComprobante(CondIvaEmpresa, CondIvaCliente, ahora);
}

QString ObtieneLetraComprobante(const QString& CondIvaEmpresa, const QString& CondIvaCliente,
                                const QDateTime& ahora) {
  if (Entero(CondIvaEmpresa) != 1) return QStringLiteral("C");
  const qint64 cliente = Entero(CondIvaCliente);
  if (cliente == 1) return QStringLiteral("A");
  // For condition 5 the last moment of 30 June 2021 still gives B, and midnight of 1 July gives A.
  if (cliente == 5)
    return ahora < QDateTime(QDate(2021, 7, 1), QTime(0, 0)) ? QStringLiteral("B")
                                                             : QStringLiteral("A");
  return QStringLiteral("B");
}

bool ExisteAsientoComprobante(const QString& TC, const QString& Sucursal, const QString& Numero,
                              const QString& Letra, QString& Asiento, const QString& Cuenta,
                              bool SinBloqueo) {
  // An OC is answered without a query, which lets ControlaFamilia go on to its own OC branch.
  if (EsTipo(TC, {QStringLiteral("OC")})) return false;
  QString sql = QStringLiteral("SELECT * FROM MV_ASIENTOS ") +
                (SinBloqueo ? QStringLiteral(" with(nolock)  ") : QString()) +
                QStringLiteral("WHERE TC = ") + Texto(CodigoTC(TC)) +
                QStringLiteral(" AND SUCURSAL = ") + Texto(Sucursal) +
                QStringLiteral(" AND NUMERO = ") + Texto(Numero) + QStringLiteral(" AND LETRA = ") +
                Texto(Letra);
  if (!Cuenta.isEmpty()) sql += QStringLiteral(" AND CUENTA = ") + Texto(Cuenta);
  ado::RecordsetPtr rs = Consulta(sql);
  if (!HayFila(rs)) return false;
  // Month 3 and entry 125 give "03 - 000125". Asiento is left unchanged when no line is found.
  Asiento = QString::number(Entero(Valor(rs, QStringLiteral("Mes_Operativo"))))
                .rightJustified(2, QLatin1Char('0')) +
            QStringLiteral(" - ") +
            QString::number(Entero(Valor(rs, QStringLiteral("numero asiento"))))
                .rightJustified(6, QLatin1Char('0'));
  return true;
}

qint64 PrimerNumeroLibre(const QString& TC, const QString& Sucursal, qint64 Numero,
                         const QString& Letra) {
  // Numbers are compared and sorted as text, which agrees with numeric order as long as Numero8
  // gives them a fixed width.
  ado::RecordsetPtr rs = Consulta(
      QStringLiteral("SELECT NUMERO FROM V_MV_CTROL_CPTE WHERE TC = ") + Texto(CodigoTC(TC)) +
      QStringLiteral(" AND SUCURSAL = ") + Texto(Sucursal4(Entero(Sucursal))) +
      QStringLiteral(" AND LETRA = ") + Texto(Letra) + QStringLiteral(" AND NUMERO >= ") +
      Texto(Numero8(Numero)) + QStringLiteral(" ORDER BY NUMERO"));
  qint64 libre = Numero;
  // Starting at 41 with 41, 42 and 44 registered, libre goes to 42, then 43, and 44 stops the
  // walk: 43 fills the gap. The ascending order is what makes the first gap visible.
  for (; HayFila(rs); rs->MoveNext()) {
    const qint64 usado = Entero(Valor(rs, QStringLiteral("NUMERO")));
    if (usado > libre) break;
    if (usado == libre) ++libre;
  }
  return libre;
}

namespace {

const QStringList kSinControl = {
    QStringLiteral("OPG"),  QStringLiteral("PG"),   QStringLiteral("FC"),   QStringLiteral("NC"),
    QStringLiteral("ND"),   QStringLiteral("NP"),   QStringLiteral("GF"),   QStringLiteral("PR"),
    QStringLiteral("RM"),   QStringLiteral("TK"),   QStringLiteral("TKFC"), QStringLiteral("FP"),
    QStringLiteral("EEFC"), QStringLiteral("EEND"), QStringLiteral("EENC"), QStringLiteral("SI"),
    QStringLiteral("TRP")};

// Whether the proposed key is stored in the table.
bool Guardado(const QString& tabla, const QString& tc, const QString& suc, const QString& nro,
              const QString& letra) {
  // The key joins four characters of branch, eight of number and one of letter, the same positions
  // MayorClave cuts; a branch or number of another width would not match.
  return HayFila(Consulta(QStringLiteral("SELECT * From ") + tabla +
                          QStringLiteral("  with(nolock)  WHERE TC = ") + Texto(tc) +
                          QStringLiteral(" AND IDCOMPROBANTE = ") + Texto(suc + nro + letra)));
}

// The number part of the highest key of the type, branch and letter; -1 when none.
qint64 MayorClave(const QString& tabla, const QString& tc, const QString& suc,
                  const QString& letra) {
  ado::RecordsetPtr rs =
      Consulta(QStringLiteral("SELECT MAX(idcomprobante) AS ULTIMO From ") + tabla +
               QStringLiteral(" WHERE TC = ") + Texto(tc) +
               QStringLiteral(" AND SUBSTRING(IDCOMPROBANTE,1,4)= ") + Texto(suc) +
               QStringLiteral(" AND SUBSTRING(IDCOMPROBANTE,13,1) = ") + Texto(letra));
  if (!HayFila(rs) || vb::IsNull(rs->Fields(QStringLiteral("Ultimo")).Value())) return -1;
  // For the key 000100000041A the middle part is 00000041. Dividing the scaled Currency by its
  // Scale brings back the whole number, 41.
  return gUtiles().ConvierteMoneda(vb::Mid(Valor(rs, QStringLiteral("Ultimo")), 5, 8)).scaled() /
         vb::Currency::Scale;
}

qint64 MayorNumero(const QString& sql) {
  ado::RecordsetPtr rs = Consulta(sql);
  // Zero instead of -1, so that the callers' + 1 starts an empty series at 1.
  if (!HayFila(rs) || vb::IsNull(rs->Fields(QStringLiteral("Ultimo")).Value())) return 0;
  return gUtiles().ConvierteMoneda(Valor(rs, QStringLiteral("Ultimo"))).scaled() /
         vb::Currency::Scale;
}

// Step 5: the proposed number against what the type's family stores.
void ControlaFamilia(const QString& TC, const QString& Sucursal, QString& Numero,
                     const QString& Letra) {
  const QString tc = CodigoTC(TC);
  const qint64 propuesto = Entero(Numero);
  // A stored number moves past the highest one, not to the next gap: with 41 stored and 57 the
  // highest, 41 becomes 58. A number not stored stays, even below the highest.
  auto pasaMayor = [&](const QString& tabla) {
    if (!Guardado(tabla, tc, Sucursal, Numero, Letra)) return;
    const qint64 mayor = MayorClave(tabla, tc, Sucursal, Letra);
    if (mayor >= 0 && mayor >= propuesto) Numero = Numero8(mayor + 1);
  };
  // This type and the next group return here, so the ledger is not consulted for them.
  if (EsTipo(TC, {QStringLiteral("VJ")})) return pasaMayor(QStringLiteral("MV_VIAJES"));
  if (EsTipo(TC, {QStringLiteral("AJP"), QStringLiteral("AJN"), QStringLiteral("VS"),
                  QStringLiteral("IR"), QStringLiteral("TR")}))
    return pasaMayor(QStringLiteral("ZX_ALMACEN"));
  QString asiento;
  if (ExisteAsientoComprobante(TC, Sucursal, Numero, Letra, asiento, QString(), true)) {
    Numero = Numero8(MayorNumero(QStringLiteral("SELECT MAX(NUMERO) AS ULTIMO From MV_ASIENTOS "
                                                "with(nolock) WHERE TC = ") +
                                 Texto(tc) + QStringLiteral(" AND SUCURSAL= ") + Texto(Sucursal) +
                                 QStringLiteral(" AND LETRA = ") + Texto(Letra)) +
                     1);
    // A CBFP must also clear V_MV_CPTE, and the higher table decides: 42 from the ledger with 50
    // stored there gives 51.
    if (EsTipo(TC, {QStringLiteral("CBFP")})) {
      const qint64 mayor = MayorClave(QStringLiteral("V_MV_CPTE"), tc, Sucursal, Letra);
      if (mayor >= 0 && mayor >= Entero(Numero)) Numero = Numero8(mayor + 1);
    }
    return;
  }
  if (EsTipo(TC, {QStringLiteral("OC")})) {
    if (!Guardado(QStringLiteral("C_MV_CPTE"), tc, Sucursal, Numero, Letra)) return;
    // 99999999 is left out of the maximum, since one more would need a ninth digit.
    Numero = Numero8(MayorNumero(QStringLiteral("SELECT MAX(NUMERO) AS ULTIMO From C_MV_CPTE  "
                                                "with(nolock) WHERE TC = ") +
                                 Texto(tc) + QStringLiteral(" AND SUCURSAL = ") + Texto(Sucursal) +
                                 QStringLiteral(" AND NUMERO < '99999999' AND LETRA = ") +
                                 Texto(Letra) + QStringLiteral(" ")) +
                     1);
  }
  // The other types keep the number: a proposal never deletes a register row.
}

}  // namespace

void Obtener_Nro_Comprobante(const QString& TC, QString& Sucursal, QString& Numero, QString& Letra,
                             bool& ModificaNro, bool VerificaExistente, const QString&,
                             const QString& UnidadNegocio, bool SinAlias) {
  if (TC.isEmpty()) return;
  QString libros;
  bool agotados = false;
  PasosConErrores(QStringLiteral("Obtener_Nro_Comprobante"), 4, [&](int& paso) {
    switch (paso) {
      case 1:
        // Books and register are searched under the alias, the family check under TC itself.
        // ActualizaTalonario resolves the same alias before it registers a number, so the search
        // and the register row agree.
        libros = SinAlias ? TC : ObtieneTCNumeracion(TC);
        break;
      case 2: {
        QString hasta = QStringLiteral("99999999");
        Obtener_Nro_Comprobante_Contable(libros, Sucursal, Numero, Letra, ModificaNro, QString(),
                                         UnidadNegocio, hasta, &agotados);
        if (agotados && Numero.isEmpty()) {
          dialogs::MsgBox(QStringLiteral("No quedan números disponibles en los talonarios del "
                                         "comprobante ") +
                              vb::Trim(libros) +
                              QStringLiteral(". Debe dar de alta un nuevo talonario para el "
                                             "comprobante ") +
                              vb::Trim(libros),
                          dialogs::vbExclamation, QStringLiteral("Aviso al Operador"));
          paso = 4;
        } else if (!VerificaExistente) {
          paso = 4;
        }
        break;
      }
      case 3:
        ControlaFamilia(TC, Sucursal, Numero, Letra);
        break;
      case 4: {
        // A number another station has already saved is passed over.
        const qint64 libre = PrimerNumeroLibre(libros, Sucursal, Entero(Numero), Letra);
        // The register may be full up to the last eight-digit number; raising here keeps a
        // nine-digit one from being proposed.
        if (libre > 99999999)
          throw vb::RuntimeError(
              vb::vbErrOverflow,
              QStringLiteral("Se agotó la numeración del comprobante ") + vb::Trim(TC));
        // Rewritten only when moved, so an accepted number keeps the form it already had.
        if (libre != Entero(Numero)) Numero = Numero8(libre);
        break;
      }
    }
  });
}
