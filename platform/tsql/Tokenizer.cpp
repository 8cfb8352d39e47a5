#include "platform/tsql/Tokenizer.h"

namespace tsql {

bool Token::isWord(const char* upper) const {
  if (kind != TokenKind::Word) return false;
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const char c = upper[i];
    if (c == 0) return false;
    ushort u = text.at(i).unicode();
    if (u >= 'a' && u <= 'z') u -= 32;
    if (u != ushort(static_cast<unsigned char>(c))) return false;
  }
  return upper[n] == 0;
}

namespace {

bool isWordStart(QChar c) { return c.isLetter() || c == u'_' || c == u'#'; }
bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'#' || c == u'$'; }
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

QString shortFrom(const QString& text, qsizetype from) {
  QString s = text.mid(from, 30);
  s.replace(u'\r', u' ').replace(u'\n', u' ');
  return s;
}

// Reads up to the closing quote (doubled inside); j ends after it. False when unclosed.
bool readQuoted(const QChar* s, qsizetype n, qsizetype& j, QChar close, QString& value) {
  const qsizetype start = j;
  while (j < n) {
    if (s[j] == close) {
      if (j + 1 < n && s[j + 1] == close) {
        j += 2;
        continue;
      }
      value = QString(s + start, j - start);
      if (value.contains(close)) value.replace(QString(2, close), QString(close));
      ++j;
      return true;
    }
    ++j;
  }
  return false;
}

}  // namespace

std::optional<TokenizeError> tokenize(const QString& text, std::vector<Token>& out) {
  const qsizetype n = text.size();
  const QChar* s = text.constData();
  qsizetype i = 0;
  while (i < n) {
    const QChar c = s[i];
    if (c.isSpace()) {
      ++i;
      continue;
    }
    if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
      while (i < n && s[i] != u'\n' && s[i] != u'\r') ++i;
      continue;
    }
    if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
      // Block comments nest in T-SQL.
      const qsizetype start = i;
      int depth = 0;
      do {
        if (i + 1 < n && s[i] == u'/' && s[i + 1] == u'*') {
          ++depth;
          i += 2;
        } else if (i + 1 < n && s[i] == u'*' && s[i + 1] == u'/') {
          --depth;
          i += 2;
        } else {
          ++i;
        }
      } while (depth > 0 && i < n);
      if (depth > 0)
        return TokenizeError{
            int(start),
            QStringLiteral("Comentario sin cerrar: /*%1").arg(shortFrom(text, start + 2))};
      continue;
    }
    Token t;
    t.pos = int(i);
    const bool national = (c == u'N' || c == u'n') && i + 1 < n && s[i + 1] == u'\'';
    if (c == u'\'' || national || c == u'[' || c == u'"') {
      const qsizetype open = i + (national ? 2 : 1);
      const QChar close = c == u'[' ? u']' : c == u'"' ? u'"' : u'\'';
      qsizetype j = open;
      if (!readQuoted(s, n, j, close, t.text)) {
        if (close == u'\'')
          return TokenizeError{int(i),
                               QStringLiteral("Comilla sin cerrar después de la cadena '%1'.")
                                   .arg(shortFrom(text, open))};
        return TokenizeError{
            int(i), QStringLiteral("Nombre sin cerrar: %1%2").arg(c).arg(shortFrom(text, open))};
      }
      t.kind = close == u'\'' ? TokenKind::String : TokenKind::Name;
      t.national = national;
      i = j;
    } else if (isDigit(c) || (c == u'.' && i + 1 < n && isDigit(s[i + 1]))) {
      qsizetype j = i;
      while (j < n && isDigit(s[j])) ++j;
      if (j < n && s[j] == u'.') {
        ++j;
        while (j < n && isDigit(s[j])) ++j;
      }
      if (j < n && (s[j] == u'e' || s[j] == u'E')) {
        qsizetype k = j + 1;
        if (k < n && (s[k] == u'+' || s[k] == u'-')) ++k;
        if (k < n && isDigit(s[k])) {
          j = k;
          while (j < n && isDigit(s[j])) ++j;
        }
      }
      t.kind = TokenKind::Number;
      t.text = text.mid(i, j - i);
      i = j;
    } else if (c == u'@') {
      qsizetype j = i + 1;
      if (j < n && s[j] == u'@') ++j;
      while (j < n && isWordChar(s[j])) ++j;
      t.kind = TokenKind::Variable;
      t.text = text.mid(i, j - i);
      i = j;
    } else if (isWordStart(c)) {
      qsizetype j = i + 1;
      while (j < n && isWordChar(s[j])) ++j;
      t.kind = TokenKind::Word;
      t.text = text.mid(i, j - i);
      i = j;
    } else {
      t.kind = TokenKind::Op;
      static const char* twoChar[] = {"<=", ">=", "<>", "!=", "!<", "!>", "||"};
      t.text = QString(c);
      if (i + 1 < n) {
        for (const char* op : twoChar) {
          if (c == QLatin1Char(op[0]) && s[i + 1] == QLatin1Char(op[1])) {
            t.text = QString::fromLatin1(op, 2);
            break;
          }
        }
      }
      i += t.text.size();
    }
    t.end = int(i);
    out.push_back(std::move(t));
  }
  return std::nullopt;
}

QString quoteLiteral(const QString& value) {
  QString out;
  out.reserve(value.size() + 2);
  out += u'\'';
  for (QChar c : value) {
    if (c == u'\'') out += u'\'';
    out += c;
  }
  out += u'\'';
  return out;
}

QString quoteName(const QString& name) {
  QString out = name;
  out.replace(u'"', QStringLiteral("\"\""));
  return u'"' + out + u'"';
}

}  // namespace tsql
