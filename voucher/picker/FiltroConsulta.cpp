/*
 * Turns a caller's condition text into terms and writes those terms back as SQL, rebuilt from
 * known operators, checked column names, numbers and requoted texts. Corta cuts the text into
 * pieces, Lector reads them one term at a time, and FiltroConsulta::Lee drives both and stops with
 * a reason at the first thing that does not fit. Agrega adds a term without the parser but under
 * the same column check. Sql joins the terms in the order they came in.
 */
#include "voucher/picker/FiltroConsulta.h"

#include "data/DB_Dll.h"

#include <QRegularExpression>

namespace vpick {

namespace {

enum class Clase { Palabra, Texto, Numero, Signo, Fin };

struct Pieza {
  Clase clase = Clase::Fin;
  QString texto;         // a word, a sign, a number, or the value of a text (quotes undone)
  bool unicode = false;  // a text written N'...'
};

// A plain name with at most one qualifier: NOMBRE and c.NOMBRE pass, a.b.c and [NOMBRE] do not.
bool EsColumna(const QString& s) {
  static const QRegularExpression re(
      QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?$"));
  return re.match(s).hasMatch();
}

QString Literal(const QString& valor) { return gDB().SQLValue(valor, QStringLiteral("'")); }

// The pieces of texto; false with the reason when a text is not closed or a character
// belongs to no piece.
bool Corta(const QString& t, QVector<Pieza>& out, QString& error) {
  int i = 0;
  const int n = int(t.size());
  while (i < n) {
    const QChar c = t[i];
    if (c.isSpace()) {
      ++i;
      continue;
    }
    // Tested before words, since N is a letter too: in N'abc' it belongs to the text, while an N
    // followed by anything else starts a word.
    const bool unicode = (c == QLatin1Char('N') || c == QLatin1Char('n')) && i + 1 < n &&
                         t[i + 1] == QLatin1Char('\'');
    if (c == QLatin1Char('\'') || unicode) {
      i += unicode ? 2 : 1;
      QString v;
      bool cerrado = false;
      while (i < n) {
        if (t[i] == QLatin1Char('\'')) {
          // A doubled apostrophe stands for one, so 'l''agua' is read as l'agua; a single one ends
          // the text.
          if (i + 1 < n && t[i + 1] == QLatin1Char('\'')) {
            v += QLatin1Char('\'');
            i += 2;
            continue;
          }
          ++i;
          cerrado = true;
          break;
        }
        v += t[i++];
      }
      if (!cerrado) {
        error = QStringLiteral("falta cerrar un texto entre apóstrofos");
        return false;
      }
      out.push_back({Clase::Texto, v, unicode});
      continue;
    }
    if (c.isDigit() || (c == QLatin1Char('-') && i + 1 < n && t[i + 1].isDigit())) {
      // Digits and dots are taken loosely, so 1.2.3 becomes one number piece here and is refused
      // later by the stricter pattern in Lector::valor.
      int j = i + 1;
      while (j < n && (t[j].isDigit() || t[j] == QLatin1Char('.'))) ++j;
      out.push_back({Clase::Numero, t.mid(i, j - i)});
      i = j;
      continue;
    }
    if (c.isLetter() || c == QLatin1Char('_')) {
      int j = i + 1;
      while (j < n &&
             (t[j].isLetterOrNumber() || t[j] == QLatin1Char('_') || t[j] == QLatin1Char('.')))
        ++j;
      out.push_back({Clase::Palabra, t.mid(i, j - i)});
      i = j;
      continue;
    }
    bool hallado = false;
    // The two-character signs come first; otherwise <= would be cut into < and =.
    for (const char* s : {"<>", "!=", "<=", ">=", "=", "<", ">", "(", ")", ","}) {
      const QLatin1String signo(s);
      if (t.mid(i, signo.size()) != signo) continue;
      out.push_back({Clase::Signo, signo == QLatin1String("!=") ? QStringLiteral("<>") : signo});
      i += int(signo.size());
      hallado = true;
      break;
    }
    if (!hallado) {
      error = QStringLiteral("el carácter \"%1\" no se admite").arg(c);
      return false;
    }
  }
  // The closing piece has the default class Fin. toma stays on it and palabra and signo do not
  // match it, so the reader's index cannot leave the list. An empty text yields just this piece.
  out.push_back({});
  return true;
}

// Reads terms with one index that only moves forward. palabra and signo advance just when they
// match, so alternatives can be tried in turn; toma takes whatever comes. The list must end in
// Fin, as Corta leaves it.
class Lector {
 public:
  explicit Lector(QVector<Pieza> p) : p_(std::move(p)) {}

  bool Lee(FiltroConsulta::Termino& t, QString& error) {
    const Pieza& campo = toma();
    // Keywords have the shape of a column name and need their own test: NOT a = 1 fails here, at
    // NOT.
    if (campo.clase != Clase::Palabra || !EsColumna(campo.texto) || esClave(campo.texto)) {
      error = QStringLiteral("se esperaba el nombre de una columna");
      return false;
    }
    t.campo = campo.texto;
    if (palabra("IS")) {
      t.operador = palabra("NOT") ? QStringLiteral("IS NOT NULL") : QStringLiteral("IS NULL");
      if (palabra("NULL")) return true;
      error = QStringLiteral("se esperaba NULL después de IS");
      return false;
    }
    // NOT is consumed before it is known what follows; after it only LIKE and IN are accepted.
    const bool no = palabra("NOT");
    if (palabra("LIKE")) {
      t.operador = no ? QStringLiteral("NOT LIKE") : QStringLiteral("LIKE");
      return valor(t, error);
    }
    if (palabra("IN")) {
      t.operador = no ? QStringLiteral("NOT IN") : QStringLiteral("IN");
      if (!signo("(")) return falla(error, QStringLiteral("se esperaba \"(\" después de IN"));
      do {
        // Every pass needs a value, so IN () and a comma with nothing after it are refused.
        if (!valor(t, error)) return false;
      } while (signo(","));
      return signo(")") || falla(error, QStringLiteral("falta cerrar la lista de IN"));
    }
    if (no) return falla(error, QStringLiteral("se esperaba LIKE o IN después de NOT"));
    const Pieza& op = toma();
    if (op.clase != Clase::Signo || op.texto == QLatin1String("(") ||
        op.texto == QLatin1String(")") || op.texto == QLatin1String(","))
      return falla(error, QStringLiteral("se esperaba un operador después de ") + t.campo);
    t.operador = op.texto;
    return valor(t, error);
  }

  bool Fin() const { return p_[i_].clase == Clase::Fin; }
  bool Y() { return palabra("AND"); }

 private:
  static bool esClave(const QString& s) {
    for (const char* k : {"AND", "OR", "NOT", "IS", "NULL", "LIKE", "IN", "WHERE", "SELECT"})
      if (s.compare(QLatin1String(k), Qt::CaseInsensitive) == 0) return true;
    return false;
  }
  static bool falla(QString& error, const QString& texto) {
    error = texto;
    return false;
  }
  const Pieza& toma() { return p_[i_ < p_.size() - 1 ? i_++ : i_]; }
  bool palabra(const char* k) {
    if (p_[i_].clase != Clase::Palabra ||
        p_[i_].texto.compare(QLatin1String(k), Qt::CaseInsensitive) != 0)
      return false;
    ++i_;
    return true;
  }
  bool signo(const char* s) {
    if (p_[i_].clase != Clase::Signo || p_[i_].texto != QLatin1String(s)) return false;
    ++i_;
    return true;
  }
  bool valor(FiltroConsulta::Termino& t, QString& error) {
    const Pieza& v = toma();
    // Needs digits on both sides of a dot: -3 and 2.50 pass, 2. and 1.2.3 do not. A number goes
    // into the statement unquoted, so this pattern is its only check.
    static const QRegularExpression numero(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
    if (v.clase == Clase::Texto) {
      t.valores << (v.unicode ? QStringLiteral("N") : QString()) + Literal(v.texto);
      return true;
    }
    if (v.clase == Clase::Numero && numero.match(v.texto).hasMatch()) {
      t.valores << v.texto;
      return true;
    }
    return falla(error, QStringLiteral("se esperaba un valor (un texto entre apóstrofos o un "
                                       "número) para ") +
                            t.campo);
  }

  QVector<Pieza> p_;
  qsizetype i_ = 0;
};

}  // namespace

bool FiltroConsulta::Agrega(const QString& campo, const QString& operador, const QString& valor) {
  const QString op = operador.trimmed().toUpper();
  // These operators take exactly one value, which is why IN and IS NULL are left out. The match is
  // exact after trimming and upper-casing, so "like" passes but != is refused, although Lee
  // accepts it.
  static const QStringList kOperadores = {QStringLiteral("="),    QStringLiteral("<>"),
                                          QStringLiteral("<"),    QStringLiteral("<="),
                                          QStringLiteral(">"),    QStringLiteral(">="),
                                          QStringLiteral("LIKE"), QStringLiteral("NOT LIKE")};
  if (!EsColumna(campo) || !kOperadores.contains(op)) return false;
  terminos_.push_back({campo, op, {Literal(valor)}});
  return true;
}

std::optional<FiltroConsulta> FiltroConsulta::Lee(const QString& texto, bool quitaWhere,
                                                  QString* error) {
  QString motivo;
  QVector<Pieza> piezas;
  FiltroConsulta f;
  if (!Corta(texto, piezas, motivo)) {
    if (error) *error = motivo;
    return std::nullopt;
  }
  if (quitaWhere)
    piezas.erase(std::remove_if(piezas.begin(), piezas.end(),
                                [](const Pieza& p) {
                                  // Only word pieces go, so the quoted text 'where' stays a value.
                                  // This has to precede the reading, because Lector refuses WHERE
                                  // as a column name.
                                  return p.clase == Clase::Palabra &&
                                         p.texto.compare(QLatin1String("WHERE"),
                                                         Qt::CaseInsensitive) == 0;
                                }),
                 piezas.end());
  Lector l(std::move(piezas));
  // An empty text gives a filter without terms, not an error. "a = 1 AND b = 2" gives two terms;
  // "a = 1 AND" and "a = 1 OR b = 2" are refused.
  while (!l.Fin()) {
    Termino t;
    if (!l.Lee(t, motivo)) {
      if (error) *error = motivo;
      return std::nullopt;
    }
    f.terminos_.push_back(t);
    if (l.Fin()) break;
    if (!l.Y()) {
      if (error) *error = QStringLiteral("las condiciones se unen solo con AND");
      return std::nullopt;
    }
    if (l.Fin()) {
      if (error) *error = QStringLiteral("falta una condición después de AND");
      return std::nullopt;
    }
  }
  return f;
}

QString FiltroConsulta::Sql() const {
  QStringList partes;
  for (const Termino& t : terminos_) {
    // The spelling of the operator picks the form: IS takes no value, IN the whole list, the rest
    // the first value. ID with IN and the values 1 and 2 gives ID IN (1, 2).
    if (t.operador.startsWith(QLatin1String("IS")))
      partes << t.campo + QLatin1Char(' ') + t.operador;
    else if (t.operador.endsWith(QLatin1String("IN")))
      partes << t.campo + QLatin1Char(' ') + t.operador + QStringLiteral(" (") +
                    t.valores.join(QStringLiteral(", ")) + QLatin1Char(')');
    else
      partes << t.campo + QLatin1Char(' ') + t.operador + QLatin1Char(' ') + t.valores.value(0);
  }
  return partes.join(QStringLiteral(" AND "));
}

}  // namespace vpick
