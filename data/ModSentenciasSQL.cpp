/*
 * Turns column/value pairs into INSERT and UPDATE text and builds conditions for them. AgregaCampo
 * and AgregaCampoPorTipo make a literal of the value and append the pair to the global gCamposSQL;
 * ArmaSentenciaSQL writes the list it is given into a statement, adds that to the caller's batch
 * and empties the list unless told to keep it. None of this runs the statement. ExisteRegistro is
 * the part that queries the database, with its own SELECT.
 */
#include "data/ModSentenciasSQL.h"

#include "data/DB_Dll.h"
#include "data/ModErrores.h"
#include "data/TextoBooleano.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Strings.h"

#include <cmath>

QList<CampoValorSQL> gCamposSQL;

QString NumeroSQL(double v) {
  if (std::isfinite(v) && std::floor(v) == v && std::fabs(v) < 1e15)
    return QString::number(static_cast<qint64>(v));
  // Ten decimals at most, then the spare zeros go: 2.5 gives "2.5000000000" and ends as "2.5".
  // Requiring a point in the loop protects the zeros of the whole part.
  QString t = QString::number(v, 'f', 10);
  while (t.contains(QLatin1Char('.')) && t.endsWith(QLatin1Char('0'))) t.chop(1);
  if (t.endsWith(QLatin1Char('.'))) t.chop(1);
  return t;
}

QString LiteralDeClave(int Tipodato, const QString& valor) {
  switch (Tipodato) {
    case 3:
    case 4:
    case 5:
      return NumeroSQL(vb::Val(valor));
    case 7:
      return gDB().SQLValue(vb::Trim(valor), QStringLiteral("'"));
    default:
      return gDB().SQLValue(valor, QStringLiteral("'"));
  }
}

void AgregaCampo(const QString& Campo, QString& Valor, const QString& Delimitador, bool Nuevo) {
  // Passing Nuevo with the first column drops pairs left from an earlier statement, for example
  // one built with Conserva.
  if (Nuevo) gCamposSQL.clear();
  CampoValorSQL par;
  par.Campo = Campo;
  // The apostrophes of a text stay: the literal doubles them.
  if (Valor.toUpper() == QLatin1String("NULL"))
    par.Valor = QStringLiteral("Null");
  else
    par.Valor = gDB().SQLValue(Valor, Delimitador);
  gCamposSQL.append(par);
}

void AgregaCampo(const QString& Campo, const QString& Valor, const QString& Delimitador,
                 bool Nuevo) {
  QString copia = Valor;
  AgregaCampo(Campo, copia, Delimitador, Nuevo);
}

// Picks text and delimiter from the column type, then leaves the literal to AgregaCampo. The
// brackets go because the name is looked up in rs.Fields; the statement gets the bare name too.
void AgregaCampoPorTipo(ado::Recordset& rs, QString& Campo, QString& Valor, bool Nuevo) {
  Campo.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
  const ado::Field& campo = rs.Fields(Campo);
  const int tipo = campo.Type();
  DB_Dll& db = gDB();
  QString texto = Valor;
  QString delimitador = QStringLiteral("'");
  if (db.ADOText(tipo)) {
    // The word Null is recognised by AgregaCampo, so a blank text is stored as NULL and not as ''.
    if (vb::Trim(Valor).isEmpty())
      texto = QStringLiteral("Null");
    else if (campo.DefinedSize() < 30)
      texto = gUtiles().FormateaCodigo(Valor, static_cast<int>(campo.DefinedSize()));
    else
      texto = vb::Trim(Valor);
  } else if (db.ADONumeric(tipo) || db.ADOCurrency(tipo)) {
    delimitador = QStringLiteral("@");
  } else if (db.ADOBoolean(tipo)) {
    // Any word outside the false list counts as 1. An empty Valor also becomes "0" in the caller's
    // variable.
    texto = ValorBooleano(Valor, true) ? QStringLiteral("1") : QStringLiteral("0");
  } else if (db.adodate(tipo)) {
    if (!vb::IsDate(Valor)) texto = QStringLiteral("Null");
  }
  AgregaCampo(Campo, texto, delimitador, Nuevo);
}

void ArmaSentenciaSQL(QList<CampoValorSQL>& Campos, QStringList& Sentencias, const QString& Tabla,
                      bool EsUpdate, QString& Where, bool Conserva) {
  QString sentencia;
  if (EsUpdate) {
    QStringList asignaciones;
    for (const CampoValorSQL& par : Campos)
      asignaciones << par.Campo + QStringLiteral(" = ") + par.Valor;
    // The added keyword also stays in the caller's Where. An empty Where ends in a bare WHERE, a
    // syntax error, instead of updating every row.
    if (!Where.contains(QStringLiteral("WHERE"), Qt::CaseInsensitive))
      Where = QStringLiteral(" WHERE ") + Where;
    sentencia = QStringLiteral("UPDATE ") + Tabla + QStringLiteral(" SET ") +
                asignaciones.join(QLatin1Char(',')) + QStringLiteral(" ") + Where;
  } else {
    sentencia = QStringLiteral("INSERT INTO ") + Tabla + QStringLiteral(" ");
    QList<CampoValorSQL> copia = Campos;
    // No clearing here: Conserva alone decides below whether Campos is emptied.
    ArmaValoresInsert(sentencia, copia, false);
  }
  Sentencias << sentencia << QString();
  if (!Conserva) Campos.clear();
}

void ArmaSentenciaSQL(QList<CampoValorSQL>& Campos, QStringList& Sentencias, const QString& Tabla,
                      bool EsUpdate, const QString& Where, bool Conserva) {
  QString copia = Where;
  ArmaSentenciaSQL(Campos, Sentencias, Tabla, EsUpdate, copia, Conserva);
}

// One loop fills both lists, so each value keeps its column's position: A with 1 and B with 'x'
// append "(A,B) VALUES (1,'x')".
void ArmaValoresInsert(QString& Sentencia, QList<CampoValorSQL>& Campos, bool Limpia) {
  QStringList columnas, valores;
  for (const CampoValorSQL& par : Campos) {
    columnas << par.Campo;
    valores << par.Valor;
  }
  Sentencia += QStringLiteral("(") + columnas.join(QLatin1Char(',')) + QStringLiteral(")") +
               QStringLiteral(" VALUES (") + valores.join(QLatin1Char(',')) + QStringLiteral(")");
  if (Limpia) Campos.clear();
}

// Operador and Conector are inserted as given, so word operators must bring their own blanks: C,
// "=", values 1 and 2, " OR " and "'" give "C='1' OR C='2'".
QString ArmaCondicion(const QString& Campo, const QString& Operador, const QStringList& Valores,
                      const QString& Conector, const QString& Delimitador, bool IncluyeNulos,
                      bool OmiteVacios) {
  // Without values nothing may match: a condition of every row would widen a delete or
  // an update to the whole table.
  if (Valores.isEmpty()) return QStringLiteral("1=0");
  auto literal = [&](QString v) {
    if (Delimitador == QLatin1String("'")) v.replace(QLatin1Char('\''), QStringLiteral("''"));
    return Delimitador + v + Delimitador;
  };
  // The first value goes in even when blank; OmiteVacios counts from the second on, so each
  // connector has a term before it.
  QString r = Campo + Operador + literal(Valores.at(0));
  for (qsizetype i = 1; i < Valores.size(); ++i) {
    if (OmiteVacios && vb::Trim(Valores.at(i)).isEmpty()) continue;
    r += Conector + Campo + Operador + literal(Valores.at(i));
  }
  if (IncluyeNulos) r += Conector + Campo + QStringLiteral(" is null ");
  // No parentheses are added: a caller joining an OR list to another condition with AND must wrap
  // it.
  return r;
}

// A Condicion that is not empty replaces Campo, ValorBuscado and Tipodato altogether. With LRCS
// the recordset is created if needed and left open for the caller.
bool ExisteRegistro(const QString& Tabla, const QString& ValorBuscado, const QString& Campo,
                    ado::RecordsetPtr* LRCS, int Tipodato, const QString& Condicion,
                    bool SoloLectura) {
  QString sql;
  if (Condicion.isEmpty()) {
    const QString cabeza =
        QStringLiteral("SELECT * FROM ") + Tabla + QStringLiteral("  with(nolock)  WHERE ");
    switch (Tipodato) {
      case 8:
        // The column is trimmed but the value is not, so a leading blank in ValorBuscado prevents
        // a match.
        sql = cabeza + QStringLiteral("LTRIM(RTRIM(") + Campo + QStringLiteral(")) ='") +
              QString(ValorBuscado).replace(QLatin1Char('\''), QStringLiteral("''")) +
              QStringLiteral("'");
        break;
      case 7:
        sql = cabeza + Campo + QStringLiteral(" = ") + LiteralDeClave(7, ValorBuscado) +
              QStringLiteral(" ");
        break;
      default:
        sql = cabeza + Campo + QStringLiteral(" = ") + LiteralDeClave(Tipodato, ValorBuscado);
        break;
    }
  } else {
    sql = QStringLiteral("SELECT * FROM ") + Tabla + QStringLiteral(" with(nolock)  ") +
          (Condicion.contains(QStringLiteral(" WHERE "), Qt::CaseInsensitive)
               ? QStringLiteral(" ")
               : QStringLiteral(" WHERE ")) +
          Condicion;
  }
  // Stays false when the query fails and the operator gives up, so false does not prove that the
  // row is absent.
  bool resultado = false;
  vb::RunSteps(
      1, 2,
      [&](int paso) {
        if (paso == 1) {
          // A step of its own, so that retrying a failed Open does not run the replacement again
          // on the changed text.
          sql = gDB().SS_TSinonimos(sql);
          return;
        }
        ado::RecordsetPtr propio;
        ado::RecordsetPtr& rs = LRCS ? *LRCS : propio;
        if (!rs) rs = std::make_shared<ado::Recordset>();
        // Open needs a closed recordset; the caller's may still hold an earlier result.
        if (rs->State() != ado::adStateClosed) rs->Close();
        const bool fijo = SoloLectura || !LRCS;
        // A caller that will change the row gets the writers' cursor.
        const int cursor = fijo ? int(ado::adOpenForwardOnly) : int(ado::adOpenDynamic);
        const int bloqueo = fijo ? int(ado::adLockReadOnly) : int(ado::adLockOptimistic);
        // Open reports failure by its result; raising it here is what brings up the operator's
        // box.
        if (!rs->Open(sql, gDB().gCnn, cursor, bloqueo))
          LanzaErrorDe(*gDB().gCnn, ado::adErrInvalidConnection);
        resultado = !rs->EOF();
        if (!LRCS) rs->Close();
      },
      [](int) { return CajaAvisoOperador(ErrorActual()); });
  return resultado;
}
