/*
 * Runs SQL text and opens recordsets over a connection held by each instance, rewriting statements
 * on the way and dealing with failures. The EjecutaConsulta overloads meet in ejecutaConsulta,
 * which adjusts the text and passes it to ejecutaTexto; success there is read from the
 * connection's error list, not from a thrown error. AbrirRecordset instead works in numbered steps
 * and turns a failed open into an error that its handler can answer with a retry. Five global
 * instances are handed out by the gDB functions, and several error paths use gDB() whichever
 * instance is working.
 */
#include "data/DB_Dll.h"

#include "data/GlobalesSesion.h"
#include "data/InstanciaGlobal.h"
#include "data/ModErrores.h"
#include "data/ModSentenciasSQL.h"
#include "data/TextoSQL.h"
#include "platform/ado/FoldedSearch.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/forms/Runtime.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Strings.h"

#include <cstdint>
#include <vector>

namespace {

bool contiene(const QString& texto, const QString& buscado) {
  return texto.contains(buscado, Qt::CaseInsensitive);
}

// Takes the errors by value, because the connection's own list can change while reconnecting and
// restaura must be able to put the earlier ones back.
std::vector<ado::EngineError> copiaErrores(const ado::Errors& errores) {
  std::vector<ado::EngineError> r;
  for (const ado::Error& e : errores)
    r.push_back({e.Number(), e.Description(), e.NativeError(), e.SQLState(), e.Source()});
  return r;
}

}  // namespace

// ---------------------------------------------------------------------------------------

DB_Dll::DB_Dll() : gCnn(std::make_shared<ado::Connection>()) {}
DB_Dll::~DB_Dll() = default;

Dll_Utiles& DB_Dll::utiles() {
  if (!utiles_) utiles_ = std::make_unique<Dll_Utiles>();
  return *utiles_;
}

// --- Type sets ---

namespace {
// A value that does not convert to a number belongs to no set, so each type test answers false for
// it. Numeric text does convert: "7" is compared as 7.
bool enConjunto(const QVariant& Qtype, std::initializer_list<int> codigos) {
  bool ok = false;
  const int t = Qtype.toInt(&ok);
  if (!ok) return false;
  for (int c : codigos)
    if (t == c) return true;
  return false;
}
}  // namespace

bool DB_Dll::adodate(const QVariant& Qtype) const {
  return enConjunto(Qtype, {7, 64, 133, 134, 135, 137});
}

// Dates and text share the quote: type 135 gives an apostrophe, type 3 an empty string.
QString DB_Dll::ADOComilla(const QVariant& Qtype) const {
  return adodate(Qtype) || ADOText(Qtype) ? QStringLiteral("'") : QString();
}

bool DB_Dll::ADOText(const QVariant& Qtype) const {
  return enConjunto(Qtype, {8, 129, 130, 200, 201, 202, 203});
}

// Codes 6 and 11 are left out; they belong to ADOCurrency and ADOBoolean, so a caller that wants
// amounts as well must ask both.
bool DB_Dll::ADONumeric(const QVariant& Qtype) const {
  return enConjunto(Qtype, {2, 3, 4, 5, 14, 16, 17, 18, 19, 20, 21, 131});
}

bool DB_Dll::ADOCurrency(const QVariant& Qtype) const { return enConjunto(Qtype, {6}); }

bool DB_Dll::ADOBoolean(const QVariant& Qtype) const { return enConjunto(Qtype, {11}); }

// --- Recordsets ---

void DB_Dll::CierraRecordset(ado::RecordsetPtr& LrcsTemp) {
  if (LrcsTemp) CierraRecordset(*LrcsTemp);
}

void DB_Dll::CierraRecordset(ado::Recordset& LrcsTemp) {
  // Looks at the state on each call, so running it again on a recordset that is already closed
  // does nothing.
  auto cierra = [&] {
    if (LrcsTemp.State() != ado::adStateClosed) LrcsTemp.Close();
  };
  vb::RunStep(cierra, [&](int) {
    const vb::RuntimeError err = ErrorActual();
    if (err.Number == ado::adErrIllegalOperation) {
      // A pending edit keeps it open: dropped, then closed at any cost.
      vb::IgnoreErrors([&] { LrcsTemp.CancelUpdate(); });
      vb::IgnoreErrors(cierra);
      return vb::ErrorAnswer::Leave;
    }
    return vb::AnswerOfBox(TratamientoErrores(err, 18, QStringLiteral("CierraRecordset")));
  });
}

void DB_Dll::QConsulta(const QVariant&, const QVariant&, const QVariant&, const QVariant&,
                       const QVariant&, const QVariant&) {}

void DB_Dll::QGridConsulta(const QVariant&, const QVariant&, const QVariant&, const QVariant&,
                           const QVariant&) {}

// --- Name utilities ---

QString DB_Dll::stSTF(QString& rsName, int rnPart) {
  // A name without a dot comes back whole, whatever part is asked for. With one dot,
  // "dbo.Clientes" gives "dbo" for part 0 and "Clientes" for any other value.
  const qsizetype punto = rsName.indexOf(QLatin1Char('.'));
  if (punto < 0) return rsName;
  // With two dots or more rnPart is not used, and StripOwner also shortens the caller's rsName:
  // "base.dbo.Clientes" becomes "dbo.Clientes" in both places.
  if (rsName.indexOf(QLatin1Char('.'), punto + 1) >= 0) return StripOwner(rsName);
  return rnPart == 0 ? rsName.left(punto) : rsName.mid(punto + 1);
}

QString DB_Dll::AddBrackets(const QString& rObjName) const {
  // Only a blank calls for brackets: "Orden Compra" becomes "[Orden Compra]", while a name that
  // already opens with a bracket is left alone.
  if (rObjName.contains(QLatin1Char(' ')) && !rObjName.startsWith(QLatin1Char('[')))
    return QStringLiteral("[") + rObjName + QStringLiteral("]");
  return rObjName;
}

QString DB_Dll::StripConnect(const QString& rsTblName) const {
  const qsizetype flecha = rsTblName.indexOf(QStringLiteral("->"));
  if (flecha < 0) return rsTblName;
  // The character before the arrow goes too: in "Clientes ->X" the arrow is at 9, so 8 characters
  // stay. The lower bound of 0 matters because left() with a negative length returns the whole
  // string.
  return rsTblName.left(qMax<qsizetype>(flecha - 1, 0));
}

QString DB_Dll::StripBrackets(const QString& rsObjName) const {
  if (!rsObjName.startsWith(QLatin1Char('['))) return rsObjName;
  if (rsObjName.size() < 2) return QString();
  // The last character is dropped without being looked at, so a name that opens with a bracket is
  // expected to close with one.
  return rsObjName.mid(1, rsObjName.size() - 2);
}

QString DB_Dll::StripOwner(QString& rsTblName) const {
  const qsizetype punto = rsTblName.indexOf(QLatin1Char('.'));
  if (punto < 0) return rsTblName;
  // Cuts at the first dot and changes the argument as well as returning it; a caller that still
  // needs the full name must keep a copy.
  rsTblName = rsTblName.mid(punto + 1);
  return rsTblName;
}

QString DB_Dll::StripFileName(const QString& rsFileName) const {
  // Either kind of slash counts, and the later one wins. The result is the folder without its
  // final slash, or empty when the name has no folder.
  const qsizetype barra =
      qMax(rsFileName.lastIndexOf(QLatin1Char('\\')), rsFileName.lastIndexOf(QLatin1Char('/')));
  return barra < 0 ? QString() : rsFileName.left(barra);
}

// --- Statements ---

bool DB_Dll::esSesionOracle() const {
  return gCnn && contiene(gCnn->ConnectionString(), QStringLiteral("ORACLE"));
}

bool DB_Dll::ejecutaTexto(const QString& texto, long* RecordsAffected, ado::RecordsetPtr* LRCS) {
  // On Oracle the text runs as a script on a copy, so the caller's text stays as it was. This
  // branch does not touch LRCS: it keeps whatever it held before.
  if (esSesionOracle()) {
    QString copia = texto;
    long cuenta = RecordsAffected ? *RecordsAffected : 0;
    EjecutaScriptOracle(copia, cuenta);
    if (RecordsAffected) *RecordsAffected = cuenta;
    return gCnn->Errors().Count() == 0;
  }
  // Starts at -1, so a count that Execute does not fill in is not mistaken for zero rows.
  long n = -1;
  ado::RecordsetPtr rs = gCnn->Execute(texto, &n, ado::adOptionUnspecified);
  if (RecordsAffected) *RecordsAffected = n;
  if (LRCS) *LRCS = rs;
  return gCnn->Errors().Count() == 0;
}

namespace {

// Words and markers are parts of the text: without these parts anywhere it holds neither, and
// nothing needs reading token by token (a posting of 10,000 lines was tokenized whole only to
// be sent as it was). DROP is looked for only in a text that holds CREATE: a save's long
// INSERTs are read for two words instead of three.
bool puedeReescribirse(const QString& sql) {
  // Built once and reused by later calls. These searches may say yes too often, for instance on a
  // column whose name contains CREATE; ejecutaConsulta then decides by whole words through
  // TextoSQL.
  static const ado::FoldedSearch marca({QStringLiteral("@Admin_")});
  static const ado::FoldedSearch crea({QStringLiteral("CREATE")});
  static const ado::FoldedSearch borra({QStringLiteral("DROP")});
  return marca.any(sql) || (crea.any(sql) && borra.any(sql));
}

}  // namespace

void DB_Dll::ejecutaConsulta(QString& SentenciaSQL, long* RecordsAffected, ado::RecordsetPtr* LRCS,
                             bool remota) {
  // Ordinary statements reach the base tables; only a script that creates and drops
  // objects is redirected to the security views.
  if (puedeReescribirse(SentenciaSQL)) {
    // SentenciaSQL is replaced in place, so the reruns further down send the adjusted text and a
    // caller using the non-const overload sees it too.
    const TextoSQL texto(SentenciaSQL);
    if (texto.tienePalabra("CREATE") && texto.tienePalabra("DROP") &&
        !texto.tienePalabra("DELETE") && !texto.tieneMarca())
      SentenciaSQL = SS_TSinonimos(SentenciaSQL);
    else
      SentenciaSQL = texto.sinMarcas();
  }
  // Remote statements check the connection before sending. On failure the user is told and nothing
  // runs, leaving RecordsAffected and LRCS untouched.
  if (remota && !esSesionOracle() && !AsegurarConexion()) {
    dialogs::MsgBox(
        QStringLiteral("No hay conexión con el servidor. Intentá de nuevo en unos segundos."), 48);
    return;
  }
  if (ejecutaTexto(SentenciaSQL, RecordsAffected, LRCS)) return;

  // The failure is looked for on this instance's own connection.
  ado::Errors& errs = gCnn->Errors();
  // A statement that mentions TRANS is never rerun, since a new session would not hold the
  // transaction begun on the lost one. It is a search for part of the text, in any case, so a
  // longer word with those letters counts too.
  if (errs.Count() == 0 || contiene(SentenciaSQL, QStringLiteral("TRANS"))) return;
  if (remota) {
    const long n = errs(0).Number();
    // For these four codes no box is shown. Either way the errors stay in the connection's list
    // for the caller to read.
    if (n != ado::adProviderError && n != ado::adConstraintViolation && n != -2147217865 &&
        n != ado::adSqlError)
      dialogs::MsgBox(errs(0).Description(), 16, QStringLiteral("Aviso al operador!!!"));
    return;
  }
  if (errs(0).NativeError() != 11) return;  // left for the caller, truncation included

  // Network failure: reconnect and run the statement again a few times.
  std::vector<ado::EngineError> guardados = copiaErrores(errs);
  // Callers learn of the failure from the connection's list, so on giving up it must hold the
  // statement's errors and not those left by reconnecting.
  auto restaura = [&]() {
    gCnn->Errors().Clear();
    gCnn->Errors().Add(guardados);
  };
  int contador = 0;
  for (;;) {
    if (ReintentaConectar()) {
      // While ReintentaConectar keeps succeeding, contador goes 1, 2, 3: the statement is rerun
      // after the first two and the third gives up with the saved errors restored.
      if (++contador >= 3) {
        restaura();
        return;
      }
    } else if (!reconectaOPregunta(contador, gDB())) {
      restaura();
      FinalizaProgramaInmediato();
      return;
    }
    if (ejecutaTexto(SentenciaSQL, RecordsAffected, LRCS)) return;
    // Only native error 11 keeps the loop going. Any other failure of the rerun is a new result,
    // left in the list for the caller.
    if (gCnn->Errors().Count() == 0 || gCnn->Errors()(0).NativeError() != 11) return;
    // From here restaura would bring back this latest failure instead of the first one.
    guardados = copiaErrores(gCnn->Errors());
  }
}

void DB_Dll::EjecutaConsultaSQL(QString& SentenciaSQL, long* RecordsAffected,
                                ado::RecordsetPtr* LRCS) {
  ejecutaConsulta(SentenciaSQL, RecordsAffected, LRCS, false);
}

void DB_Dll::EjecutaConsultaSQL(const QString& SentenciaSQL, long* RecordsAffected,
                                ado::RecordsetPtr* LRCS) {
  // Works on a copy, so a constant or temporary text can be passed and the rewriting stays hidden
  // from the caller.
  QString copia = SentenciaSQL;
  ejecutaConsulta(copia, RecordsAffected, LRCS, false);
}

// The remote variant checks the connection first and shows most failures in a box, but does not
// rerun the statement after a network failure.
void DB_Dll::EjecutaConsultaRSQL(QString& SentenciaSQL, long* RecordsAffected,
                                 ado::RecordsetPtr* LRCS) {
  ejecutaConsulta(SentenciaSQL, RecordsAffected, LRCS, true);
}

void DB_Dll::EjecutaConsultaRSQL(const QString& SentenciaSQL, long* RecordsAffected,
                                 ado::RecordsetPtr* LRCS) {
  QString copia = SentenciaSQL;
  ejecutaConsulta(copia, RecordsAffected, LRCS, true);
}

void DB_Dll::AbrirRecordset(const QString& SentenciaSQL, ado::RecordsetPtr& LRCS,
                            const ado::ConnectionPtr& Conexionactiva, int CursorType, int LockType,
                            long Options, bool ConvOracle) {
  QString copia = SentenciaSQL;
  AbrirRecordset(copia, LRCS, Conexionactiva, CursorType, LockType, Options, ConvOracle);
}

void DB_Dll::AbrirRecordset(QString& SentenciaSQL, ado::RecordsetPtr& LRCS,
                            const ado::ConnectionPtr& Conexionactiva, int CursorType, int LockType,
                            long Options, bool ConvOracle) {
  // A null pointer gets a new recordset; an existing one is closed and opened again, so others
  // sharing it see the change.
  if (!LRCS) LRCS = std::make_shared<ado::Recordset>();
  QString texto;
  // The order of the steps matters: the recordset is closed before its cursor location is set, and
  // the connection is ensured before its text is read in step 5 and used in step 6.
  vb::RunSteps(
      1, 7,
      [&](int paso) {
        switch (paso) {
          case 1:
            CierraRecordset(LRCS);
            break;
          case 2:
            LRCS->setCursorLocation(ado::adUseClient);
            break;
          case 3:
            // Each query opened here goes through the security views rule, unlike ejecutaConsulta,
            // which applies it only to scripts that create and drop objects. The caller's text
            // changes with it.
            SentenciaSQL = SS_TSinonimos(SentenciaSQL);
            break;
          case 4:
            if (!AsegurarConexion())
              throw vb::RuntimeError(ado::adNoConnection,
                                     QStringLiteral("No hay conexión con la base de datos."),
                                     QStringLiteral("DB_Dll"));
            break;
          case 5:
            // The Oracle translation goes into texto, so the caller's SentenciaSQL does not
            // receive it.
            texto = ConvOracle && gCnn->ConnectionString().indexOf(QStringLiteral("ORACLE"), 0,
                                                                   Qt::CaseInsensitive) > 0
                        ? ORACLE_Dicc(SentenciaSQL)
                        : SentenciaSQL;
            break;
          case 6: {
            // A connection passed by the caller takes precedence over the instance's own.
            const ado::ConnectionPtr cn = Conexionactiva ? Conexionactiva : gCnn;
            // Open reports failure by its result; raising an error here brings it to the same
            // handler as the other steps.
            if (!LRCS->Open(texto, cn, CursorType, LockType, Options))
              LanzaErrorDe(*cn, ado::adErrInvalidConnection);
            break;
          }
          case 7:
            // Pending events run before the method returns, so other code of the program may be
            // entered here with the recordset already open.
            forms::DoEvents();
            break;
        }
      },
      [&](int) { return alPerderConexion(reintentosAbrir_, QStringLiteral("AbrirRecordset")); });
}

// Chooses the answer from TrataConexionPerdida: 1 tries again, 2 ends the program, and anything
// else goes to the ordinary error box. The count of attempts lives in the caller's variable, for
// AbrirRecordset the member reintentosAbrir_, so it lasts beyond one call of this handler.
vb::ErrorAnswer DB_Dll::alPerderConexion(int& intentos, const QString& rutina) {
  const vb::RuntimeError err = ErrorActual();
  const long r = TrataConexionPerdida(err.Number, intentos, rutina);
  if (r == 1) return vb::ErrorAnswer::Retry;
  if (r == 2) {
    FinalizaProgramaInmediato();
    return vb::ErrorAnswer::Leave;
  }
  return vb::AnswerOfBox(utiles().MuestraErrorProcedimiento(err, QVariant(), rutina));
}

// --- SQL literals ---

QString DB_Dll::SQLValue2(const QVariant& valor, const QString& Tipo) {
  return SQLValue(valor, Tipo);
}

QString DB_Dll::SQLValue(const QVariant& valor, const QString& Tipo) {
  QVariant copia = valor;
  QString abre, cierra;
  if (Tipo == QLatin1String("@")) {
    // An amount is never written as NULL: a null one becomes 0 before the conversion, and a
    // decimal comma becomes the point SQL expects.
    if (vb::IsNull(copia)) copia = 0;
    const vb::Currency importe = utiles().ConvierteMoneda(copia);
    copia = utiles().ReemplazaTexto(importe.toString(), QStringLiteral(","), QStringLiteral("."));
  } else if (Tipo == QLatin1String("'")) {
    abre = cierra = QStringLiteral("'");
  }
  // Returns before the quotes are added, since 'NULL' in quotes would be a text and not a null.
  if (vb::IsNull(copia)) return QStringLiteral("NULL");
  QString cuerpo = utiles().ObtieneValorCampo(copia);
  // Inner apostrophes are doubled only when the value is quoted: l'eau becomes 'l''eau'. With any
  // other Tipo the body goes out without quotes.
  if (abre == QLatin1String("'")) cuerpo.replace(QLatin1Char('\''), QStringLiteral("''"));
  return abre + cuerpo + cierra;
}

// --- Schema additions ---

void DB_Dll::AddField(const QString& Tabla, const QString& Campo, const QString& Tipo,
                      bool PermiteNulos, const QVariant& ValorDefault) {
  vb::RunStep(
      [&] {
        const QString nulos =
            PermiteNulos ? QStringLiteral(" Null ") : QStringLiteral(" Not Null ");
        QString defecto;
        // An invalid QVariant means no default. Otherwise the constraint is named after table and
        // field: Articulos, Marca and 0 give CONSTRAINT DF_Articulos_Marca DEFAULT (0). SQL Server
        // needs a default to add a Not Null column to a table that already has rows.
        if (ValorDefault.isValid())
          defecto = QStringLiteral(" CONSTRAINT DF_") + vb::Trim(Tabla) + QStringLiteral("_") +
                    vb::Trim(Campo) + QStringLiteral(" DEFAULT (") +
                    utiles().ObtieneValorCampo(ValorDefault) + QStringLiteral(")");
        QString sql = QStringLiteral("ALTER TABLE dbo.") + Tabla + QStringLiteral(" ADD ") + Campo +
                      QStringLiteral(" ") + Tipo + nulos + defecto;
        EjecutaConsultaSQL(sql);
      },
      [](int) {
        return vb::AnswerOfBox(
            gDB().TratamientoErrores(ErrorActual(), 18, QStringLiteral("errAddField")));
      });
}

bool DB_Dll::buscaEnEsquema(int esquema, const QVariantList& restricciones, const QString& columna,
                            const QString& nombre) {
  bool hallado = false;
  vb::RunStep(
      [&] {
        // Cleared inside the step, so a repeated attempt starts afresh; a search that fails ends
        // as not found.
        hallado = false;
        ado::RecordsetPtr rs = gCnn->OpenSchema(esquema, restricciones);
        // A missing or closed result is raised as an error, to keep it apart from a schema that
        // simply lacks the name.
        if (!rs || rs->State() == ado::adStateClosed) LanzaErrorDe(*gCnn, ado::adErrObjectClosed);
        for (; !rs->EOF(); rs->MoveNext()) {
          hallado = vb::Trim(utiles().ObtieneValorCampo(rs->Fields(columna)))
                        .compare(vb::Trim(nombre), Qt::CaseInsensitive) == 0;
          if (hallado) return;
        }
      },
      [](int) {
        return vb::AnswerOfBox(
            gDB().TratamientoErrores(ErrorActual(), 18, QStringLiteral("VerificaCampos")));
      });
  return hallado;
}

bool DB_Dll::ExisteTablaDB(const QString& Tabla) {
  // Restricted to the one name (trimmed, in any case, as the search compares): a database of
  // the suite lists hundreds of tables.
  return buscaEnEsquema(ado::adSchemaTables, QVariantList{QVariant(), QVariant(), vb::Trim(Tabla)},
                        QStringLiteral("TABLE_NAME"), Tabla);
}

bool DB_Dll::ExisteCampoDB(const QString& Tabla, const QString& Campo) {
  // On Oracle the answer is yes without reading the schema, so VerCampoDB never tries to add a
  // field there.
  if (contiene(gDB().gProveedor, QStringLiteral("ORACLE"))) return true;
  return buscaEnEsquema(ado::adSchemaColumns, QVariantList{gDBName, QVariant(), Tabla},
                        QStringLiteral("COLUMN_NAME"), Campo);
}

bool DB_Dll::VerCampoDB(const QString& Tabla, const QString& Campo, bool Agregar,
                        const QString& Tipo, bool PermiteNulos, const QVariant& ValorDefault) {
  // A missing table is not an error, and each path returns true: the result does not tell whether
  // the field was found or added.
  if (!ExisteTablaDB(Tabla)) return true;
  if (!ExisteCampoDB(Tabla, Campo) && Agregar)
    AddField(Tabla, Campo, Tipo, PermiteNulos, ValorDefault);
  return true;
}

// --- Per-user security views ---

QString DB_Dll::SS_TSinonimos(const QString& sql) const {
  // A quick test first, so that a text with nothing to change is returned without building a
  // TextoSQL.
  if (!TextoSQL::puedeCambiar(sql)) return sql;
  const TextoSQL texto(sql);
  // Ledger entries are only hidden when they are confidential; otherwise nothing of the
  // statement is redirected.
  if (gEsAdmin || (texto.nombra("MV_ASIENTOS") && !gConfidencialidad)) return texto.sinMarcas();
  // Reached only by users who are not administrators, when the statement names no ledger entries
  // or confidentiality is on.
  return texto.conVistas();
}

// --- Global instances ---

namespace {
// Each function below owns a fixed position, so the array's size and those indexes must change
// together.
InstanciaGlobal<DB_Dll> instancias[5];
}  // namespace

DB_Dll& gDB() { return instancias[0].get(); }
DB_Dll& gDBKV() { return instancias[1].get(); }
DB_Dll& gDBRemota() { return instancias[2].get(); }
DB_Dll& gDBSecundaria() { return instancias[3].get(); }
DB_Dll& gDBGrupo() { return instancias[4].get(); }

void LiberaInstanciasDB() {
  for (auto& i : instancias) i.libera();
}
