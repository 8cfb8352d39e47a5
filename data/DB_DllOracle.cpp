// DB_Dll: the Oracle dialect (ORACLE_Dicc) and the Oracle script runner.

#include "data/DB_Dll.h"

#include "platform/tsql/Tokenizer.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/RuntimeError.h"
#include "platform/vb/Strings.h"

#include <vector>

namespace {

using tsql::Token;
using tsql::TokenKind;
using Tokens = std::vector<Token>;

const QString CRLF = QStringLiteral("\r\n");
constexpr long kAvisoOracle = 265929;

bool contiene(const QString& texto, const char* buscado) {
  return texto.contains(QLatin1String(buscado), Qt::CaseInsensitive);
}

QString reemplaza(QString texto, const QString& buscado, const QString& nuevo) {
  return texto.replace(buscado, nuevo, Qt::CaseInsensitive);
}

// The tokens of a text; a lexical fault (an unclosed literal) is the caller's error.
Tokens leeTokens(const QString& texto) {
  Tokens tokens;
  if (const auto error = tsql::tokenize(texto, tokens))
    vb::Raise(5, error->message, QStringLiteral("ORACLE_Dicc"));
  return tokens;
}

bool esPalabraDe(const Token& t, std::initializer_list<const char*> palabras) {
  for (const char* p : palabras)
    if (t.isWord(p)) return true;
  return false;
}

// --- 1. TOP n becomes a ROWNUM limit ---

QString reescribeTop(const QString& t, const Tokens& tokens) {
  const Token* top = nullptr;
  for (const Token& k : tokens)
    if (k.isWord("TOP")) {
      top = &k;
      break;
    }
  if (!top) return t;
  const QString cabeza = t.left(top->pos);
  const QString resto = t.mid(top->end).trimmed();
  const qsizetype blanco = resto.indexOf(QLatin1Char(' '));
  if (blanco < 0)
    vb::Raise(5, QStringLiteral("TOP sin límite de filas"), QStringLiteral("ORACLE_Dicc"));
  const QString n = resto.left(blanco);
  QString cuerpo = resto.mid(blanco + 1);
  QString grupo, orden;
  const qsizetype g = t.indexOf(QStringLiteral(" GROUP BY "), 0, Qt::CaseInsensitive);
  if (g >= 0) {
    grupo = t.mid(g);
  } else {
    const qsizetype o = t.indexOf(QStringLiteral("ORDER BY "), 0, Qt::CaseInsensitive);
    if (o >= 0) orden = t.mid(o);
  }
  const QString limite = contiene(t, " WHERE ") ? QStringLiteral(" AND ROWNUM <= ") + n
                                                : QStringLiteral(" WHERE ROWNUM <= ") + n;
  if (!grupo.trimmed().isEmpty()) cuerpo.replace(grupo.trimmed(), QStringLiteral(" "));
  if (!orden.trimmed().isEmpty()) cuerpo.replace(orden.trimmed(), QStringLiteral(" "));
  return cabeza + QStringLiteral(" ") + cuerpo + QStringLiteral(" ") + limite +
         QStringLiteral(" ") + grupo + QStringLiteral(" ") + orden;
}

// --- 4. Date literals, only where they meet a date ---

// Expressions that are dates by their own text.
bool esPalabraDeFecha(const Token& t) {
  return esPalabraDe(t, {"SYSDATE", "SYSTIMESTAMP", "CURRENT_DATE", "CURRENT_TIMESTAMP"});
}
bool esFuncionDeFecha(const Token& t) {
  return esPalabraDe(t, {"GETDATE", "TO_DATE", "DATEADD", "ADD_MONTHS", "LAST_DAY"});
}
bool esComparacion(const Token& t) {
  for (const char* op : {"=", "<>", "!=", "<", ">", "<=", ">="})
    if (t.isOp(op)) return true;
  return false;
}

// The "(" that opens the group whose ")" is at i, or -1.
int abreDe(const Tokens& k, int i) {
  int nivel = 0;
  for (int j = i; j >= 0; --j) {
    if (k[j].isOp(")")) ++nivel;
    if (k[j].isOp("(") && --nivel == 0) return j;
  }
  return -1;
}

// The "(" of the call that holds the token at i, or -1.
int llamadaQueContiene(const Tokens& k, int i) {
  int nivel = 0;
  for (int j = i - 1; j >= 0; --j) {
    if (k[j].isOp(")")) ++nivel;
    if (k[j].isOp("(") && nivel-- == 0) return j;
  }
  return -1;
}

// The operand that ends at i (reading leftwards) is a date.
bool terminaEnFecha(const Tokens& k, int i) {
  if (i < 0) return false;
  if (esPalabraDeFecha(k[i])) return true;
  if (!k[i].isOp(")")) return false;
  const int abre = abreDe(k, i);
  return abre > 0 && esFuncionDeFecha(k[abre - 1]);
}

// The operand that starts at i is a date.
bool empiezaEnFecha(const Tokens& k, int i) {
  if (i >= int(k.size())) return false;
  if (esPalabraDeFecha(k[i])) return true;
  return esFuncionDeFecha(k[i]) && i + 1 < int(k.size()) && k[i + 1].isOp("(");
}

// The literal at i meets a date: compared with a date expression, a bound of a BETWEEN on
// one, or an argument of a date function (TO_DATE's own stays as written).
bool encuentraFecha(const Tokens& k, int i) {
  if (i > 0 && esComparacion(k[i - 1]) && terminaEnFecha(k, i - 2)) return true;
  if (i + 1 < int(k.size()) && esComparacion(k[i + 1]) && empiezaEnFecha(k, i + 2)) return true;
  if (i > 0 && k[i - 1].isWord("BETWEEN") && terminaEnFecha(k, i - 2)) return true;
  if (i > 2 && k[i - 1].isWord("AND") && k[i - 3].isWord("BETWEEN") && terminaEnFecha(k, i - 4))
    return true;
  const int llamada = llamadaQueContiene(k, i);
  return llamada > 0 && esFuncionDeFecha(k[llamada - 1]) && !k[llamada - 1].isWord("TO_DATE");
}

QString reescribeFechas(const QString& t, const Tokens& tokens) {
  QString r;
  qsizetype hecho = 0;
  for (int i = 0; i < int(tokens.size()); ++i) {
    const Token& k = tokens[i];
    if (k.kind != TokenKind::String || k.text.isEmpty() || !vb::IsDate(k.text) ||
        !encuentraFecha(tokens, i))
      continue;
    const QString fecha = vb::CDate(k.text).toString(QStringLiteral("dd/MM/yyyy"));
    r += QStringView(t).mid(hecho, k.pos - hecho);
    r += QStringLiteral("TO_DATE('") + fecha + QStringLiteral("','DD/MM/YYYY')");
    hecho = k.end;
  }
  if (hecho == 0) return t;
  r += QStringView(t).mid(hecho);
  return r;
}

// --- The script runner's statements ---

struct Palabra {
  const char* texto;
  bool sigue;  // the word may go on (IF NOT EXIST matches EXISTS)
};
// In the order of the search; the trailing blanks belong to the keywords.
const Palabra kPalabras[] = {
    {"INSERT ", false},  {"DELETE ", false},     {"UPDATE ", false},         {"CREATE ", false},
    {"DROP ", false},    {"ALTER ", false},      {"SET TRANSACTION", false}, {"COMMIT", false},
    {"ROLLBACK", false}, {"IF NOT EXIST", true}, {"IF EXIST", true},         {"GRANT ", false},
};

bool esLetraDePalabra(QChar c) {
  return c.isLetterOrNumber() || c == u'_' || c == u'#' || c == u'$';
}

// A keyword starts at the word token at pos: never inside a longer word, a literal, a
// name or a comment.
bool empiezaPalabra(const QString& texto, qsizetype pos) {
  for (const Palabra& p : kPalabras) {
    const QLatin1String k(p.texto);
    if (QStringView(texto).mid(pos, k.size()).compare(k, Qt::CaseInsensitive) != 0) continue;
    const qsizetype fin = pos + k.size();
    if (p.sigue || k.back() == ' ' || fin >= texto.size() || !esLetraDePalabra(texto.at(fin)))
      return true;
  }
  return false;
}

// Where each statement of the script begins.
std::vector<qsizetype> iniciosDeSentencia(const QString& texto) {
  Tokens tokens;
  tsql::tokenize(texto, tokens);  // after a lexical fault the rest is one statement
  std::vector<qsizetype> inicios;
  for (const Token& t : tokens)
    if (t.kind == TokenKind::Word && empiezaPalabra(texto, t.pos)) inicios.push_back(t.pos);
  return inicios;
}

QString normalizaGuion(QString texto) {
  texto = reemplaza(texto, QStringLiteral("SET NOCOUNT ON"), QString());
  texto = reemplaza(texto, QStringLiteral("SET NOCOUNT OFF"), QString());
  texto = reemplaza(texto, QStringLiteral(" GO "), QStringLiteral(" "));
  texto = reemplaza(texto, CRLF + QStringLiteral("GO "), QStringLiteral(" "));
  texto = reemplaza(texto, CRLF + QStringLiteral("GO "), QStringLiteral(" "));
  texto = reemplaza(texto, CRLF + QStringLiteral("GO") + CRLF, QStringLiteral(" "));
  texto.replace(QLatin1Char('\r'), QLatin1Char(' '));
  texto = reemplaza(texto, QStringLiteral("BEGIN TRANSACTION"), QStringLiteral("SET TRANSACTION"));
  texto = reemplaza(texto, QStringLiteral("BEGIN TRANS"), QStringLiteral("SET TRANSACTION"));
  texto = reemplaza(texto, QStringLiteral("COMMIT TRANSACTION"), QStringLiteral("COMMIT"));
  texto = reemplaza(texto, QStringLiteral("COMMIT TRANS"), QStringLiteral("COMMIT"));
  texto = reemplaza(texto, QStringLiteral("ROLLBACK TRANSACTION"), QStringLiteral("ROLLBACK"));
  texto = reemplaza(texto, QStringLiteral("ROLLBACK TRANS"), QStringLiteral("ROLLBACK"));
  return texto;
}

}  // namespace

QString DB_Dll::ORACLE_Dicc(const QString& valor) {
  if (!contiene(gConnString, "ORACLE")) return valor;
  if (utiles().CuentaPalabras(valor) < 2)
    return vb::Trim(valor).compare(QStringLiteral("LEN"), Qt::CaseInsensitive) == 0
               ? QStringLiteral("LENGTH")
               : valor;
  // 1. TOP, as a word of its own.
  QString t = reescribeTop(valor, leeTokens(valor));
  // 2. LEN.
  for (const char* len : {" LEN    (", " LEN   (", " LEN  (", " LEN (", " LEN("})
    t = reemplaza(t, QString::fromLatin1(len), QStringLiteral(" LENGTH("));
  // 3. Brackets.
  t.replace(QLatin1Char('['), QLatin1Char('"')).replace(QLatin1Char(']'), QLatin1Char('"'));
  // 4. Date literals where they meet a date.
  t = reescribeFechas(t, leeTokens(t));
  // 5, 6.
  t = reemplaza(t, QStringLiteral("Charindex"), QStringLiteral("InStr"));
  t = reemplaza(t, QStringLiteral("CONVERT(NVARCHAR,"), QStringLiteral("TO_CHAR("));
  t = reemplaza(t, QStringLiteral("CONVERT(INT,"), QStringLiteral("TO_NUMBER("));
  // 7. Empty texts in the condition.
  {
    const qsizetype w = t.indexOf(QStringLiteral("WHERE "), 0, Qt::CaseInsensitive);
    if (w >= 0) {
      QString cola = t.mid(w);
      cola = reemplaza(cola, QStringLiteral("= ''"), QStringLiteral(" IS NULL "));
      cola = reemplaza(cola, QStringLiteral("=''"), QStringLiteral(" IS NULL "));
      t = t.left(w) + cola;
    }
  }
  // 8. Date style 103 inside TO_CHAR.
  for (qsizetype p = t.indexOf(QStringLiteral("103")); p >= 0;
       p = t.indexOf(QStringLiteral("103"), p + 3)) {
    const qsizetype par = t.lastIndexOf(QLatin1Char('('), p);
    if (par >= 7 &&
        t.mid(par - 7, 8).compare(QStringLiteral("TO_CHAR("), Qt::CaseInsensitive) == 0) {
      t.replace(p, 3, QStringLiteral("'DD/MM/YYYY'"));
      p += 9;
    }
  }
  // 9, 10.
  t = reemplaza(t, QStringLiteral("SUBSTRING("), QStringLiteral("SUBSTR("));
  t = reemplaza(t, QStringLiteral("ISNULL("), QStringLiteral("NVL("));
  return t;
}

QString DB_Dll::DescartaSentenciaOracle(QString& texto) {
  if (contiene(texto, "SET NOCOUNT") || contiene(texto, "IF NOT EXIST")) texto.clear();
  return texto;
}

QString DB_Dll::EjecutaScriptOracle(QString& texto, long& RecordsAffected) {
  texto = normalizaGuion(texto);
  const std::vector<qsizetype> inicios = iniciosDeSentencia(texto);
  // A transaction this call began is rolled back when a statement of it fails; one begun
  // by an earlier call belongs to that caller.
  bool abierta = false;
  for (size_t i = 0; i < inicios.size(); ++i) {
    const qsizetype fin = i + 1 < inicios.size() ? inicios[i + 1] : texto.size();
    const QString sentencia = texto.mid(inicios[i], fin - inicios[i]).trimmed();
    if (sentencia.compare(QStringLiteral("SET TRANSACTION"), Qt::CaseInsensitive) == 0) {
      gCnn->BeginTrans();
      abierta = gCnn->Errors().Count() == 0;
    } else if (sentencia.compare(QStringLiteral("COMMIT"), Qt::CaseInsensitive) == 0) {
      gCnn->CommitTrans();
      abierta = false;
    } else if (sentencia.compare(QStringLiteral("ROLLBACK"), Qt::CaseInsensitive) == 0) {
      gCnn->RollbackTrans();
      abierta = false;
    } else {
      QString s = ORACLE_Dicc(sentencia);
      DescartaSentenciaOracle(s);
      if (!vb::Trim(s).isEmpty()) {
        long n = 0;
        gCnn->Execute(s, &n, ado::adExecuteNoRecords);
        if (n > 0) RecordsAffected += n;
      }
    }
    // The provider's notice 265929 is not a failure.
    if (gCnn->Errors().Count() == 1 && gCnn->Errors()(0).Number() == kAvisoOracle)
      gCnn->Errors().Clear();
    if (gCnn->Errors().Count() > 0) {
      if (abierta) {
        const ado::Errors errores = gCnn->Errors();
        gCnn->RollbackTrans();
        gCnn->Errors() = errores;  // the statement's fault is what the caller reads
      }
      texto = texto.mid(fin);
      break;
    }
  }
  if (gCnn->Errors().Count() == 0 && !inicios.empty()) texto.clear();
  return QString();
}
