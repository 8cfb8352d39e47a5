/*
 * Parses selection formulas and join terms into a tree of Condicion and writes that tree as SQL.
 * Analizador is a recursive descent parser with one token of lookahead: Lee puts the next token in
 * actual_, and O, Y, No and Primaria, from the loosest binding to the tightest, start on it and
 * leave the first token they did not use. A null pointer from them means that error_ is set and
 * parsing stops. ComoSql then walks the tree with Escribe, and CamposDe lists its comparisons.
 */
#include "platform/printing/Seleccion.h"

#include <QRegularExpression>

namespace printing {

namespace {

struct Token {
  enum Tipo { Campo, Texto, Numero, Operador, Palabra, Abre, Cierra, Fin } tipo = Fin;
  QString texto;
  int posicion = 0;
};

class Analizador {
 public:
  Analizador(const QString& formula, bool enlace) : f_(formula), enlace_(enlace) {}

  Seleccion Analiza() {
    Seleccion s;
    if (!Lee()) return Falla(s);
    if (actual_.tipo == Token::Fin) return s;
    s.condicion = O();
    // A complete condition followed by something else, as in "{A.B} = 1 2", is refused, and the
    // tree already built is dropped.
    if (error_.isEmpty() && actual_.tipo != Token::Fin)
      Espera(enlace_ ? QStringLiteral("Y o el final") : QStringLiteral("AND, OR o el final"));
    if (!error_.isEmpty()) {
      s.condicion.reset();
      return Falla(s);
    }
    return s;
  }

 private:
  Seleccion& Falla(Seleccion& s) {
    s.error = error_;
    return s;
  }

  void Espera(const QString& que) {
    // An error already set stays, so a later complaint cannot hide the first cause.
    if (!error_.isEmpty()) return;
    const QString cerca = actual_.tipo == Token::Fin
                              ? QStringLiteral("el final de la fórmula")
                              : QLatin1Char('"') + actual_.texto + QLatin1Char('"');
    error_ = QStringLiteral("se esperaba %1 y se encontró %2 (posición %3)")
                 .arg(que, cerca)
                 .arg(actual_.posicion + 1);
  }

  bool Lee() {
    int i = pos_;
    while (i < f_.size() && f_[i].isSpace()) ++i;
    actual_ = Token{Token::Fin, QString(), i};
    if (i >= f_.size()) {
      pos_ = i;
      return true;
    }
    const QChar c = f_[i];
    if (c == u'{') {
      const int fin = f_.indexOf(u'}', i);
      if (fin < 0) return Error(i, QStringLiteral("falta la llave de cierre de un campo"));
      actual_ = {Token::Campo, f_.mid(i + 1, fin - i - 1), i};
      pos_ = fin + 1;
    } else if (c == u'\'' || c == u'"') {
      QString texto;
      int j = i + 1;
      for (;; ++j) {
        if (j >= f_.size()) return Error(i, QStringLiteral("falta cerrar un texto"));
        if (f_[j] == c) {
          // A doubled quote stands for one inside the text: 'D''or' gives D'or. The other kind of
          // quote is an ordinary character.
          if (j + 1 < f_.size() && f_[j + 1] == c) {
            texto += c;
            ++j;
            continue;
          }
          break;
        }
        texto += f_[j];
      }
      actual_ = {Token::Texto, texto, i};
      pos_ = j + 1;
    } else if (c.isDigit() || (c == u'-' && i + 1 < f_.size() && f_[i + 1].isDigit())) {
      // The sign belongs to the number only with a digit right after it: "-5" is a number, while
      // "- 5" starts with a stray "-" that Primaria refuses.
      static const QRegularExpression numero(QStringLiteral("-?\\d+(\\.\\d+)?"));
      const auto m = numero.match(f_, i, QRegularExpression::NormalMatch,
                                  QRegularExpression::AnchorAtOffsetMatchOption);
      actual_ = {Token::Numero, m.captured(), i};
      pos_ = i + int(m.capturedLength());
    } else if (c == u'(' || c == u')') {
      actual_ = {c == u'(' ? Token::Abre : Token::Cierra, QString(c), i};
      pos_ = i + 1;
    } else if (c == u'=' || c == u'<' || c == u'>') {
      QString op(c);
      // "<=", ">=" and "<>" are read whole. "=" takes nothing after it, so "=>" gives two
      // operators and Primaria refuses the second.
      if (c != u'=' && i + 1 < f_.size() && (f_[i + 1] == u'=' || (c == u'<' && f_[i + 1] == u'>')))
        op += f_[i + 1];
      actual_ = {Token::Operador, op, i};
      pos_ = i + int(op.size());
    } else if (c.isLetter()) {
      int j = i;
      while (j < f_.size() && (f_[j].isLetterOrNumber() || f_[j] == u'_')) ++j;
      actual_ = {Token::Palabra, f_.mid(i, j - i), i};
      pos_ = j;
    } else {
      // A character of no other kind becomes a word that matches no keyword, so the parser refuses
      // it.
      actual_ = {Token::Palabra, QString(c), i};
      pos_ = i + 1;
    }
    return true;
  }

  bool Error(int posicion, const QString& que) {
    error_ = QStringLiteral("%1 (posición %2)").arg(que).arg(posicion + 1);
    return false;
  }

  bool EsPalabra(const char* p) const {
    if (actual_.tipo != Token::Palabra) return false;
    // In a join, asking for "Y" also accepts AND. The inner call asks for "AND", so it goes no
    // deeper.
    if (enlace_ && qstrcmp(p, "Y") == 0 && EsPalabra("AND")) return true;
    return actual_.texto.compare(QLatin1String(p), Qt::CaseInsensitive) == 0;
  }

  // Reads operands with the next tighter rule. A lone operand is returned as it is, so a joined
  // node has at least two parts, and a chain stays flat: a AND b AND c is one node of three. For a
  // OR b AND c the result is an O node holding a and a Y node of b and c.
  CondicionPtr Junta(Condicion::Tipo tipo, CondicionPtr (Analizador::*siguiente)(),
                     const char* palabra) {
    CondicionPtr primera = (this->*siguiente)();
    if (!primera || !EsPalabra(palabra)) return primera;
    auto junta = std::make_shared<Condicion>();
    junta->tipo = tipo;
    junta->partes.push_back(primera);
    while (error_.isEmpty() && EsPalabra(palabra)) {
      if (!Lee()) return nullptr;
      CondicionPtr otra = (this->*siguiente)();
      if (!otra) return nullptr;
      junta->partes.push_back(otra);
    }
    return junta;
  }

  CondicionPtr O() { return Junta(Condicion::O, &Analizador::Y, "OR"); }
  CondicionPtr Y() { return Junta(Condicion::Y, &Analizador::No, enlace_ ? "Y" : "AND"); }

  CondicionPtr No() {
    if (!EsPalabra("NOT")) return Primaria();
    if (!Lee()) return nullptr;
    // The call to itself lets NOT repeat, and it covers only what follows directly: NOT a AND b
    // means (NOT a) AND b.
    CondicionPtr parte = No();
    if (!parte) return nullptr;
    auto no = std::make_shared<Condicion>();
    no->tipo = Condicion::No;
    no->partes.push_back(parte);
    return no;
  }

  CondicionPtr Primaria() {
    if (actual_.tipo == Token::Abre) {
      if (!Lee()) return nullptr;
      CondicionPtr dentro = O();
      if (!dentro) return nullptr;
      if (actual_.tipo != Token::Cierra) {
        Espera(QStringLiteral("\")\""));
        return nullptr;
      }
      if (!Lee()) return nullptr;
      return dentro;
    }
    if (actual_.tipo != Token::Campo) {
      Espera(QStringLiteral("un campo {TABLA.CAMPO}"));
      return nullptr;
    }
    auto c = std::make_shared<Condicion>();
    if (!Campo(c->tabla, c->campo)) return nullptr;
    if (!Lee()) return nullptr;
    if (actual_.tipo != Token::Operador) {
      Espera(QStringLiteral("una comparación (=, <>, <, >, <=, >=)"));
      return nullptr;
    }
    c->operador = actual_.texto;
    if (!Lee()) return nullptr;
    if (actual_.tipo == Token::Texto) {
      c->valor = actual_.texto;
    } else if (actual_.tipo == Token::Numero) {
      c->valor = actual_.texto.toDouble();
    } else if (enlace_ && actual_.tipo == Token::Campo) {
      if (!Campo(c->tablaDerecha, c->campoDerecha)) return nullptr;
    } else {
      Espera(enlace_ ? QStringLiteral("un campo, un texto entre apóstrofos o un número")
                     : QStringLiteral("un texto entre apóstrofos o un número"));
      return nullptr;
    }
    if (!Lee()) return nullptr;
    return c;
  }

  // The current {TABLE.FIELD} token split into its names.
  bool Campo(QString& tabla, QString& campo) {
    // Without a dot punto is -1 and the test below fails. In {A.B.C} the field would be "B.C",
    // which EsNombreSimple refuses.
    const int punto = actual_.texto.indexOf(u'.');
    tabla = actual_.texto.left(punto).trimmed();
    campo = actual_.texto.mid(punto + 1).trimmed();
    if (punto > 0 && !campo.isEmpty() && EsNombreSimple(tabla) && EsNombreSimple(campo))
      return true;
    return Error(
        actual_.posicion,
        QStringLiteral("el campo {%1} no es de la forma {TABLA.CAMPO}").arg(actual_.texto));
  }

  // The formula is held by reference and must outlive the parser, as it does in AnalizaSeleccion
  // and AnalizaEnlace.
  const QString& f_;
  const bool enlace_;
  int pos_ = 0;
  Token actual_;
  QString error_;
};

// [campo], or alias.[campo] when the condition reads several tables.
QString Columna(const QString& tabla, const QString& campo, const QStringList& tablas,
                CondicionSql& sql) {
  if (!EsNombreSimple(campo)) {
    sql.error = QStringLiteral("el campo %1 no es un nombre de columna").arg(campo);
    return {};
  }
  const QString columna = QLatin1Char('[') + campo + QLatin1Char(']');
  // With no tables given, the table's name is not looked at. Otherwise its position picks the
  // alias: with tables A and B, {b.X} becomes t1.[X].
  if (tablas.isEmpty()) return columna;
  for (int i = 0; i < tablas.size(); ++i)
    if (tablas[i].compare(tabla, Qt::CaseInsensitive) == 0)
      return QLatin1String(kAlias) + QString::number(i) + QLatin1Char('.') + columna;
  sql.error = QStringLiteral("el campo {%1.%2} no es de las tablas %3")
                  .arg(tabla, campo, tablas.join(QStringLiteral(", ")));
  return {};
}

// Text and values grow in the same walk, so the nth "?" matches the nth value. {V.A} = 1 OR NOT
// {V.B} > 'x' gives ([A] = ? OR NOT ([B] > ?)) with 1 and x. A refused column does not stop the
// walk.
void Escribe(const Condicion& c, const QStringList& tablas, CondicionSql& sql) {
  if (c.tipo == Condicion::Comparacion) {
    sql.texto += Columna(c.tabla, c.campo, tablas, sql) + QLatin1Char(' ') + c.operador;
    if (c.campoDerecha.isEmpty()) {
      sql.texto += QStringLiteral(" ?");
      sql.valores << c.valor;
    } else {
      sql.texto += QLatin1Char(' ') + Columna(c.tablaDerecha, c.campoDerecha, tablas, sql);
    }
    return;
  }
  if (c.tipo == Condicion::No) {
    sql.texto += QStringLiteral("NOT (");
    Escribe(*c.partes.front(), tablas, sql);
    sql.texto += QLatin1Char(')');
    return;
  }
  const QString union_ = c.tipo == Condicion::Y ? QStringLiteral(" AND ") : QStringLiteral(" OR ");
  sql.texto += QLatin1Char('(');
  for (size_t i = 0; i < c.partes.size(); ++i) {
    if (i) sql.texto += union_;
    Escribe(*c.partes[i], tablas, sql);
  }
  sql.texto += QLatin1Char(')');
}

}  // namespace

Seleccion AnalizaSeleccion(const QString& formula) { return Analizador(formula, false).Analiza(); }

Seleccion AnalizaEnlace(const QString& terminos) { return Analizador(terminos, true).Analiza(); }

CondicionSql ComoSql(const Condicion& condicion, const QStringList& tablas) {
  CondicionSql sql;
  Escribe(condicion, tablas, sql);
  // A refused name leaves a gap in the text, so the text is cleared. The values may remain, so
  // callers must check error.
  if (!sql.error.isEmpty()) sql.texto.clear();
  return sql;
}

bool EsNombreSimple(const QString& nombre) {
  // Brackets do not match, so a name cannot close its own [ ] early. The Unicode option makes
  // accented letters count as letters.
  static const QRegularExpression simple(QStringLiteral("^[\\w][\\w \\-]*$"),
                                         QRegularExpression::UseUnicodePropertiesOption);
  return simple.match(nombre).hasMatch();
}

void CamposDe(const Condicion& condicion, std::vector<const Condicion*>& salida) {
  // The pointers lead into condicion's tree and last only as long as it does. A join's term is
  // added once, so its right field must be read from the same node.
  if (condicion.tipo == Condicion::Comparacion) salida.push_back(&condicion);
  for (const auto& p : condicion.partes) CamposDe(*p, salida);
}

}  // namespace printing
