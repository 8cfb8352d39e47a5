// DB_Dll: the one-value lookups (maximum, minimum, row tests, DatosTabla).

#include "data/DB_Dll.h"

#include "data/ModErrores.h"
#include "data/ModSentenciasSQL.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Strings.h"

namespace {

bool contiene(const QString& texto, const QString& buscado) {
  return texto.contains(buscado, Qt::CaseInsensitive);
}

// Numeric variants convert directly and a Currency through its own type. Anything else is turned
// into text and read by Val, which takes the leading number, so "12 A" gives 12 and text without
// one gives 0.
double numeroDe(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
      return v.toDouble();
    default:
      if (vb::isCurrency(v)) return v.value<vb::Currency>().toDouble();
      return vb::Val(gUtiles().ObtieneValorCampo(v));
  }
}

// Gives -1 when the variant holds no integer, an unset one included. That value matches neither 7
// nor 8, so the callers' switches fall to their default branch.
int tipoDato(const QVariant& Tipodato) {
  bool ok = false;
  const int t = Tipodato.toInt(&ok);
  return ok ? t : -1;
}

// Looks only at the first error of the connection, and checks the count before indexing it.
bool redPerdida(const ado::Connection& cn) {
  return cn.Errors().Count() >= 1 && cn.Errors()(0).NativeError() == 11;
}

}  // namespace

// A failed step of ExisteEnTabla: a lost connection is repaired and the step repeated
// (three times at most), else the box answers.
vb::ErrorAnswer DB_Dll::alFallarBusqueda(int& reintentos) {
  // The error is taken before any reconnection is tried, so the box still reports the failure of
  // the step itself.
  const vb::RuntimeError err = ErrorActual();
  if (!redPerdida(*gCnn)) return CajaAvisoOperador(err);
  // The second attempt runs only if the first fails. Starting from 0, the first two recoveries
  // bring reintentos to 1 and 2 and answer Retry; the third brings it to 3 and goes to the box.
  if (ReintentaConectar() || ReintentaConectar())
    return ++reintentos < 3 ? vb::ErrorAnswer::Retry : CajaAvisoOperador(err);
  // Both attempts failed, so the operator decides. A Retry from here leaves the counter as it was.
  return preguntaHastaReconectar() ? vb::ErrorAnswer::Retry : vb::ErrorAnswer::Leave;
}

// A failed step of DatosTabla: as alFallarBusqueda, but a second silent reconnection
// repeats the step without counting.
vb::ErrorAnswer DB_Dll::alFallarDatosTabla(int& reintentos) {
  const vb::RuntimeError err = ErrorActual();
  if (!redPerdida(*gCnn)) return CajaAvisoOperador(err);
  if (ReintentaConectar())
    return ++reintentos < 3 ? vb::ErrorAnswer::Retry : CajaAvisoOperador(err);
  // Reached only when the first reconnection fails. A false result ends the program, and Leave
  // stops the steps should that call return.
  if (!reconectaOPregunta(reintentos, *this)) {
    FinalizaProgramaInmediato();
    return vb::ErrorAnswer::Leave;
  }
  return vb::ErrorAnswer::Retry;
}

// --- Value lookups: maximum and minimum ---

namespace {
// The column of the first row; nothing when the query gives no rows.
std::optional<QVariant> primerValor(const ado::ConnectionPtr& cn, const QString& sql,
                                    const QString& columna) {
  auto rs = std::make_shared<ado::Recordset>();
  if (!rs->Open(sql, cn, ado::adOpenForwardOnly, ado::adLockReadOnly)) LanzaErrorDe(*cn, 3709);
  // MAX or MIN without GROUP BY yields one row even over an empty table, with NULL in it. No rows
  // is therefore a different outcome from a null value, and the optional keeps them apart.
  if (rs->EOF()) return std::nullopt;
  const QVariant valor = rs->Fields(columna).Value();
  rs->Close();
  return valor;
}
}  // namespace

// Runs a finished query and shapes its value: text when comoFecha is set, otherwise a double. An
// invalid QVariant means the query gave no rows.
QVariant DB_Dll::buscaExtremo(const QString& sql, const QString& columna, bool comoFecha) {
  const std::optional<QVariant> valor = primerValor(gCnn, sql, columna);
  if (!valor) return QVariant();
  if (comoFecha) return utiles().ObtieneValorCampo(*valor);
  return numeroDe(*valor);
}

// Serves callers whose condition must stay unchanged: the other overload may rewrite its argument,
// so it is given a local copy. Passing the non-const c is what selects that overload.
QVariant DB_Dll::BuscaMaximo(const QString& QueTabla, const QString& QueCampo, const QVariant& Tipo,
                             const QString& Condicion) {
  QString c = Condicion;
  return BuscaMaximo(QueTabla, QueCampo, Tipo, c);
}

// Condicion is both input and output. When the search is repeated for articles, the caller gets it
// back with the extra filter added, so it can reuse the same restriction.
QVariant DB_Dll::BuscaMaximo(const QString& QueTabla, const QString& QueCampo, const QVariant& Tipo,
                             QString& Condicion) {
  const bool fecha = tipoDato(Tipo) == 7;
  // Runs at most twice: repetido is true on the second pass, which blocks another repeat and
  // accepts whatever value comes back.
  for (bool repetido = false;; repetido = true) {
    QString sql =
        QStringLiteral("SELECT MAX(") + QueCampo + QStringLiteral(") AS MAYOR FROM ") + QueTabla;
    if (!vb::Trim(Condicion).isEmpty()) sql += QStringLiteral(" WHERE ") + vb::Trim(Condicion);
    const std::optional<QVariant> valor = primerValor(gCnn, sql, QStringLiteral("MAYOR"));
    if (!valor) return QVariant();
    // The highest article code that does not begin with "0" is the one sought.
    if (!repetido && QueTabla.compare(QStringLiteral("V_MA_ARTICULOS"), Qt::CaseInsensitive) == 0 &&
        vb::Trim(utiles().ObtieneValorCampo(*valor)).startsWith(QLatin1Char('0'))) {
      // The filter names idarticulo whatever QueCampo holds, because the repeat applies to the
      // article table alone.
      const QString extra = QStringLiteral("substring(ltrim(idarticulo),1,1)<>'0'");
      // The next pass puts WHERE in front, so only the condition is built here. An empty one
      // becomes the filter alone; "activo=1" becomes "activo=1 and substring(...)<>'0'".
      Condicion = vb::Trim(Condicion).isEmpty() ? QStringLiteral(" ") + extra
                                                : Condicion + QStringLiteral(" and ") + extra;
      continue;
    }
    if (fecha) return utiles().ObtieneValorCampo(*valor);
    return numeroDe(*valor);
  }
}

// The type argument is ignored, so the result is a number or, without rows, an invalid QVariant.
// The nolock hint reads without waiting for other sessions' locks and can see rows not yet
// committed.
QVariant DB_Dll::BuscaMinimo(const QString& QueTabla, const QString& QueCampo, const QVariant&,
                             const QString& Condicion) {
  QString sql = QStringLiteral("SELECT MIN(") + QueCampo + QStringLiteral(") AS MENOR FROM ") +
                QueTabla + QStringLiteral("  with(nolock) ");
  if (!vb::Trim(Condicion).isEmpty()) sql += QStringLiteral(" WHERE ") + vb::Trim(Condicion);
  return buscaExtremo(sql, QStringLiteral("MENOR"), false);
}

// --- Value lookups by key ---

bool DB_Dll::existeEnTabla(const QString& Tabla, const QString& ValorBuscado, const QString& Campo,
                           ado::RecordsetPtr* LRCS, const QVariant& Tipodato,
                           const QString& Condicion, bool SoloLectura, bool st) {
  // With st set, the query has no TOP 1 and skips both SS_TSinonimos and ORACLE_Dicc further down;
  // otherwise one row is enough to answer.
  const QString inicio =
      st ? QStringLiteral("SELECT * FROM ") : QStringLiteral("SELECT TOP 1 * FROM ");
  QString sql;
  // A condition replaces the key test completely: Campo, ValorBuscado and Tipodato play no part in
  // this branch.
  if (!Condicion.isEmpty()) {
    // WHERE is recognised only with a blank on each side. "id=5" gets one added, while " WHERE
    // id=5" or a join followed by its own WHERE is used as it stands, so such text needs the
    // leading blank.
    const QString sep = contiene(Condicion, QStringLiteral(" WHERE ")) ? QStringLiteral(" ")
                                                                       : QStringLiteral(" WHERE ");
    sql = inicio + Tabla +
          (st ? QStringLiteral(" with(nolock)  ") : QStringLiteral(" with(nolock) ")) + sep +
          Condicion;
  } else {
    const QString cabeza = st ? QStringLiteral("SELECT * FROM ") + Tabla +
                                    QStringLiteral(" with(nolock)   WHERE ") + Campo
                              : QStringLiteral("SELECT TOP 1 * FROM ") + Tabla +
                                    QStringLiteral(" with(nolock)  WHERE ") + Campo;
    switch (tipoDato(Tipodato)) {
      case 8:
        // The st form compares column and value exactly as they are. The other trims both sides,
        // so a stored " A1 " is found by "A1", at the price of a function on the column that keeps
        // the server from seeking in an index.
        sql = st ? cabeza + QStringLiteral(" =") + SQLValue(ValorBuscado, QStringLiteral("'"))
                 : QStringLiteral("SELECT TOP 1  * FROM ") + Tabla +
                       QStringLiteral(" with(nolock)  WHERE LTRIM(RTRIM(") + Campo +
                       QStringLiteral(")) =") +
                       SQLValue(vb::Trim(ValorBuscado), QStringLiteral("'"));
        break;
      case 7:
        sql =
            cabeza + QStringLiteral(" = ") + LiteralDeClave(7, ValorBuscado) + QStringLiteral(" ");
        break;
      default:
        sql = cabeza + QStringLiteral(" = ") + LiteralDeClave(tipoDato(Tipodato), ValorBuscado);
        break;
    }
  }
  bool resultado = false;
  int reintentos = 0;
  // sql is captured by reference, so the second step opens the text the first one left. The
  // counter lives outside the steps and is shared by all their failures.
  vb::RunSteps(
      1, 2,
      [&](int paso) {
        if (paso == 1) {
          if (!st) sql = SS_TSinonimos(sql);
        } else if (LRCS) {
          // Creates the recordset if the caller's pointer is empty and otherwise reuses it,
          // closing it first since an open one cannot be opened again. It stays open on the first
          // row found, and closing it is up to the caller.
          if (!*LRCS) *LRCS = std::make_shared<ado::Recordset>();
          ado::Recordset& rs = **LRCS;
          if (rs.State() != ado::adStateClosed) rs.Close();
          // A caller that will change the row gets the writers' cursor.
          const int cursor = SoloLectura ? int(ado::adOpenForwardOnly) : int(ado::adOpenDynamic);
          const int bloqueo = SoloLectura ? int(ado::adLockReadOnly) : int(ado::adLockOptimistic);
          if (!rs.Open(sql, gCnn, cursor, bloqueo)) LanzaErrorDe(*gCnn, 3709);
          resultado = !rs.EOF();
        } else {
          // Without LRCS only the existence of a row matters, so a local read-only recordset is
          // opened and closed here.
          const QString texto = st ? sql : ORACLE_Dicc(sql);
          ado::Recordset rs;
          if (!rs.Open(texto, gCnn, ado::adOpenForwardOnly, ado::adLockReadOnly))
            LanzaErrorDe(*gCnn, 3709);
          resultado = !rs.EOF();
          rs.Close();
        }
      },
      [&](int) { return alFallarBusqueda(reintentos); });
  // Still false if the search was abandoned after an error, so false does not prove that the row
  // is absent.
  return resultado;
}

bool DB_Dll::ExisteEnTablaST(const QString& Tabla, const QString& ValorBuscado,
                             const QString& Campo, ado::RecordsetPtr* LRCS,
                             const QVariant& Tipodato, const QString& Condicion, bool SoloLectura) {
  return existeEnTabla(Tabla, ValorBuscado, Campo, LRCS, Tipodato, Condicion, SoloLectura, true);
}

bool DB_Dll::ExisteEnTabla(const QString& Tabla, const QString& ValorBuscado, const QString& Campo,
                           ado::RecordsetPtr* LRCS, const QVariant& Tipodato,
                           const QString& Condicion, bool SoloLectura) {
  return existeEnTabla(Tabla, ValorBuscado, Campo, LRCS, Tipodato, Condicion, SoloLectura, false);
}

// Works on a copy of Tipodato, because the overload it calls may change the type it receives.
QString DB_Dll::DatosTabla(const QString& Tabla, const QString& ValorBuscado,
                           const QString& CampoDevuelto, const QString& Campo,
                           const QVariant& Tipodato, const QString& Condicion, bool UsaTrim,
                           bool IgnoraError) {
  QVariant t = Tipodato;
  return DatosTabla(Tabla, ValorBuscado, CampoDevuelto, Campo, t, Condicion, UsaTrim, IgnoraError);
}

QString DB_Dll::DatosTabla(const QString& Tabla, const QString& ValorBuscado,
                           const QString& CampoDevuelto, const QString& Campo, QVariant& Tipodato,
                           const QString& Condicion, bool UsaTrim, bool IgnoraError) {
  // A type given as a single quote means text. It is rewritten as 8 in the caller's variable too,
  // so later calls with it go straight to the text branch.
  if (Tipodato.typeId() == QMetaType::QString && Tipodato.toString() == QLatin1String("'"))
    Tipodato = 8;
  // Unlike in existeEnTabla, the condition is added to the key test. It must come without WHERE or
  // a leading AND: "activo=1" becomes " AND activo=1".
  const QString cond =
      vb::Trim(Condicion).isEmpty() ? QString() : QStringLiteral(" AND ") + Condicion;
  const QString cabeza =
      QStringLiteral("SELECT TOP 1 * FROM ") + Tabla + QStringLiteral(" with(nolock)  WHERE ");
  QString sql;
  switch (tipoDato(Tipodato)) {
    case 8:
      // UsaTrim counts only for text keys; the other types ignore it.
      if (UsaTrim)
        sql = cabeza + QStringLiteral("LTRIM(RTRIM(") + Campo + QStringLiteral(")) =") +
              SQLValue(vb::Trim(ValorBuscado), QStringLiteral("'")) + QStringLiteral(" ") + cond;
      else
        sql = cabeza + Campo + QStringLiteral(" =") + SQLValue(ValorBuscado, QStringLiteral("'")) +
              QStringLiteral(" ") + cond;
      break;
    case 7:
      sql = cabeza + Campo + QStringLiteral(" = ") + LiteralDeClave(7, ValorBuscado) +
            QStringLiteral(" ") + cond;
      break;
    default:
      sql = cabeza + Campo + QStringLiteral(" = ") +
            LiteralDeClave(tipoDato(Tipodato), ValorBuscado) + cond;
      break;
  }
  ado::RecordsetPtr rs = std::make_shared<ado::Recordset>();
  QString resultado;
  int reintentos = 0;
  bool vacio = false;
  // The steps open, check, read and close. paso is taken by reference so that a step can change
  // which one follows.
  vb::RunSteps(
      1, 4,
      [&](int& paso) {
        switch (paso) {
          case 1:
            AbrirRecordset(sql, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly,
                           ado::adOptionUnspecified, true);
            break;
          case 2:
            vacio = !gOpenFlag;
            // Moves the counter past the reading step, which must not touch a recordset that did
            // not open.
            if (vacio) paso = 4;
            break;
          case 3:
            // A missing row and an empty column both come back as an empty string, so the caller
            // cannot tell them apart.
            resultado =
                rs->EOF() ? QString() : utiles().ObtieneValorCampo(rs->Fields(CampoDevuelto));
            break;
          case 4:
            CierraRecordset(rs);
            break;
        }
      },
      [&](int) {
        // Gives up at the first error with no box and no reconnection. Setting vacio makes the
        // result empty even if the value had already been read.
        if (IgnoraError) {
          vacio = true;
          return vb::ErrorAnswer::Leave;
        }
        return alFallarDatosTabla(reintentos);
      });
  // Covers the exits that skip the closing step, such as Leave after a failed read.
  if (rs && rs->State() != ado::adStateClosed) rs->Close();
  return vacio ? QString() : resultado;
}

// The plain form of the maximum: no second search for codes beginning with "0", no date result,
// and the type argument is ignored. It returns a number, or an invalid QVariant without rows.
QVariant DB_Dll::BuscaUltimoCodigo(const QString& QueTabla, const QString& QueCampo,
                                   const QVariant&, const QString& Condicion) {
  QString sql =
      QStringLiteral("SELECT MAX(") + QueCampo + QStringLiteral(") AS MAYOR FROM ") + QueTabla;
  if (!vb::Trim(Condicion).isEmpty()) sql += QStringLiteral(" WHERE ") + Condicion;
  return buscaExtremo(sql, QStringLiteral("MAYOR"), false);
}
