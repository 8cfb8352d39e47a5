/*
 * Gives SQLite text comparison and LIKE that follow SQL Server's rules. registerCollation hooks
 * three collations and both forms of like() onto a connection, and SQLite then calls back into the
 * functions here. The case-insensitive comparisons drop trailing blanks first, stay on bytes while
 * the text is ASCII, and decode to UTF-16 only when accents may matter. LIKE parses its pattern
 * into elements, runs one backtracking walk over them, and lets SQLite hold the parsed form
 * between rows.
 */
#include "platform/tsql/Collation.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace tsql {
namespace {

// The blank is the single byte 0x20, which never occurs inside a multi-byte UTF-8 character, so
// cutting by bytes cannot split one. A text of blanks alone gets length 0 and so equals the empty
// text.
int trimmedLength(const char* s, int len) {
  while (len > 0 && s[len - 1] == ' ') --len;
  return len;
}

bool isAscii(const char* s, int len) {
  for (int i = 0; i < len; ++i)
    if (static_cast<unsigned char>(s[i]) >= 0x80) return false;
  return true;
}

// Touches only the ASCII letters, whatever the locale; other values come back unchanged.
int lowerAscii(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }

int compareAscii(const char* a, int lenA, const char* b, int lenB) {
  const int n = std::min(lenA, lenB);
  for (int i = 0; i < n; ++i) {
    const int ca = lowerAscii(static_cast<unsigned char>(a[i]));
    const int cb = lowerAscii(static_cast<unsigned char>(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  // When one text is the start of the other, the shorter sorts first: "ab" before "abc".
  return lenA == lenB ? 0 : (lenA < lenB ? -1 : 1);
}

QChar folded(QChar c) { return c.toCaseFolded(); }

// Primary weight: the letter without its accent, case folded; ñ sorts on its own after n
// (Spanish), or is an n with an accent (enyeIsN: Latin1_General accent-insensitive).
int primaryWeight(QChar c, bool enyeIsN = false) {
  const QChar f = folded(c);
  // Doubling the weights leaves an odd slot free between neighbours: n weighs 220, ñ 221 and o
  // 222.
  if (f == u'ñ' && !enyeIsN) return u'n' * 2 + 1;
  QChar base = f;
  // Only canonical decompositions are undone: á splits into a plus its accent and gets the weight
  // of a, 194.
  if (f.unicode() >= 0x80 && f.decompositionTag() == QChar::Canonical) {
    const QString d = f.decomposition();
    if (!d.isEmpty()) base = d.at(0).toCaseFolded();
  }
  return base.unicode() * 2;
}

// Accents only break ties: letters are weighed first, then lengths, and folded characters last. So
// "á" sorts before "ab", because the base letters agree and the length decides, while "a" and "á"
// reach the last loop, where 97 is below 225.
int compareWide(const QString& a, const QString& b) {
  const qsizetype n = std::min(a.size(), b.size());
  for (qsizetype i = 0; i < n; ++i) {
    const int pa = primaryWeight(a.at(i)), pb = primaryWeight(b.at(i));
    if (pa != pb) return pa < pb ? -1 : 1;
  }
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  for (qsizetype i = 0; i < n; ++i) {
    const ushort fa = folded(a.at(i)).unicode(), fb = folded(b.at(i)).unicode();
    if (fa != fb) return fa < fb ? -1 : 1;
  }
  return 0;
}

int collate(void*, int lenA, const void* a, int lenB, const void* b) {
  return compareText(static_cast<const char*>(a), lenA, static_cast<const char*>(b), lenB);
}

// Accent- and case-insensitive (SQL Server's *_CI_AI), trailing blanks ignored.
int collateAi(void*, int lenA, const void* a, int lenB, const void* b) {
  const char* pa = static_cast<const char*>(a);
  const char* pb = static_cast<const char*>(b);
  lenA = trimmedLength(pa, lenA);
  lenB = trimmedLength(pb, lenB);
  if (isAscii(pa, lenA) && isAscii(pb, lenB)) return compareAscii(pa, lenA, pb, lenB);
  const QString sa = QString::fromUtf8(pa, lenA), sb = QString::fromUtf8(pb, lenB);
  const qsizetype n = std::min(sa.size(), sb.size());
  for (qsizetype i = 0; i < n; ++i) {
    // ñ weighs as n here and no later pass looks at accents, so "PEÑA" and "pena" come out equal.
    const int wa = primaryWeight(sa.at(i), true), wb = primaryWeight(sb.at(i), true);
    if (wa != wb) return wa < wb ? -1 : 1;
  }
  return sa.size() == sb.size() ? 0 : (sa.size() < sb.size() ? -1 : 1);
}

// Case- and accent-sensitive (*_CS_AS, *_BIN): the characters as they are, trailing blanks
// ignored.
int collateCs(void*, int lenA, const void* a, int lenB, const void* b) {
  const char* pa = static_cast<const char*>(a);
  const char* pb = static_cast<const char*>(b);
  lenA = trimmedLength(pa, lenA);
  lenB = trimmedLength(pb, lenB);
  // memcmp takes bytes as unsigned, and UTF-8 byte order is code point order, so "Z" sorts before
  // "a" and "a" before "ñ".
  const int c = std::memcmp(pa, pb, size_t(std::min(lenA, lenB)));
  if (c != 0) return c < 0 ? -1 : 1;
  return lenA == lenB ? 0 : (lenA < lenB ? -1 : 1);
}

// ---- LIKE

struct Element {
  // ch matters to Literal alone; negate and ranges matter to Class alone.
  enum Kind { Literal, Any, Class, Star } kind;
  QChar ch;
  bool negate = false;
  // Both ends are included; a single character is stored as a range whose ends are equal.
  std::vector<std::pair<QChar, QChar>> ranges;
  Element(Kind k, QChar c = QChar()) : kind(k), ch(c) {}
};

bool inClass(const Element& e, QChar c) {
  bool hit = false;
  const int w = primaryWeight(c);
  for (const auto& [lo, hi] : e.ranges) {
    // A single character must match with its accent, but a range goes by primary weight: [a]
    // refuses á, while [a-z] takes á and also ñ, since 221 lies between 194 and 244.
    if (lo == hi ? sameLetter(lo, c) : (w >= primaryWeight(lo) && w <= primaryWeight(hi))) {
      hit = true;
      break;
    }
  }
  return hit != e.negate;
}

// Turns the pattern into one element per character it must take, plus one per run of "%". A null
// escape means that no character escapes.
std::vector<Element> parsePattern(const QString& p, QChar escape) {
  std::vector<Element> out;
  for (qsizetype i = 0; i < p.size(); ++i) {
    const QChar c = p.at(i);
    // An escape at the very end has nothing to protect, so it is read like any other character.
    if (!escape.isNull() && c == escape && i + 1 < p.size()) {
      out.emplace_back(Element::Literal, p.at(++i));
      continue;
    }
    if (c == u'%') {
      // Adjacent "%" collapse into one Star, which matches the same texts with less backtracking.
      if (out.empty() || out.back().kind != Element::Star) out.emplace_back(Element::Star);
      continue;
    }
    if (c == u'_') {
      out.emplace_back(Element::Any);
      continue;
    }
    if (c == u'[') {
      // The search starts two places on, so a "]" right after the bracket is a member: "[]]"
      // matches "]". Without a closing bracket the "[" falls through and becomes a literal.
      const qsizetype close = p.indexOf(u']', i + 2);
      if (close > i) {
        Element e(Element::Class);
        qsizetype j = i + 1;
        // A "^" negates only when a member follows it; in "[^]" it is itself the member.
        if (p.at(j) == u'^' && close > j + 1) {
          e.negate = true;
          ++j;
        }
        for (; j < close; ++j) {
          // A dash makes a range only with a character on each side inside the brackets: "[a-f]"
          // is one range, "[a-]" is the letter a and a dash.
          if (j + 2 < close && p.at(j + 1) == u'-')
            e.ranges.emplace_back(p.at(j), p.at(j + 2)), j += 2;
          else
            e.ranges.emplace_back(p.at(j), p.at(j));
        }
        out.push_back(std::move(e));
        i = close;
        continue;
      }
    }
    out.emplace_back(Element::Literal, c);
  }
  return out;
}

bool matches(const Element& e, QChar c) {
  switch (e.kind) {
    case Element::Literal:
      return sameLetter(e.ch, c);
    case Element::Any:
      return true;
    case Element::Class:
      return inClass(e, c);
    // matchWalk tests for a star before it asks for a hit, so a Star takes no character here.
    case Element::Star:
      break;
  }
  return false;
}

// The wildcard walk shared by both forms of a pattern: star(p) tells a "%", hit(p, i)
// whether element p takes character i of a value of n characters.
template <class Star, class Hit>
bool matchWalk(size_t count, qsizetype n, Star star, Hit hit) {
  // back is the last star met and mark the value position up to which that star has swallowed;
  // size_t(-1) means no star yet.
  size_t p = 0, back = size_t(-1);
  qsizetype i = 0, mark = 0;
  while (i < n) {
    if (p < count && star(p)) {
      back = p++;
      mark = i;
    } else if (p < count && hit(p, i)) {
      ++p;
      ++i;
    } else if (back != size_t(-1)) {
      // On a mismatch the last star swallows one more character and the rest is tried again. With
      // "%ab" on "aab", the first try fails at the second a, mark moves to 1, and "ab" then
      // matches. Earlier stars need no retry, because the last one can absorb whatever they could.
      p = back + 1;
      i = ++mark;
    } else {
      return false;
    }
  }
  while (p < count && star(p)) ++p;
  // Stars left at the end match nothing; any other element left over means the value was too
  // short.
  return p == count;
}

bool matchElements(const std::vector<Element>& pat, const QString& s) {
  return matchWalk(
      pat.size(), s.size(), [&](size_t p) { return pat[p].kind == Element::Star; },
      [&](size_t p, qsizetype i) { return matches(pat[p], s.at(i)); });
}

// A pattern read once per statement: SQLite keeps it with the pattern argument. A pattern
// of ASCII letters, "_" and "%" also has a byte form, matched on ASCII values without
// decoding them (the same rules: letters ignoring case).
struct Compiled {
  // Part of what identifies the cached form: the same pattern with another escape parses
  // differently.
  QChar escape;
  std::vector<Element> elements;
  // While this is false, bytes may be only partly filled and must not be matched against.
  bool ascii = false;
  std::vector<int> bytes;  // kStar, kAny, or the lower-case letter
};

// Negative, so they cannot collide with a byte's value.
constexpr int kStar = -1, kAny = -2;

void compileBytes(Compiled& c) {
  c.ascii = true;
  for (const Element& e : c.elements) {
    if (e.kind == Element::Star) {
      c.bytes.push_back(kStar);
    } else if (e.kind == Element::Any) {
      c.bytes.push_back(kAny);
    } else if (e.kind == Element::Literal && e.ch.unicode() < 0x80) {
      c.bytes.push_back(lowerAscii(static_cast<unsigned char>(e.ch.unicode())));
    } else {
      // A class or a character outside ASCII has no byte form, so the whole pattern stays with its
      // elements.
      c.ascii = false;
      return;
    }
  }
}

bool matchBytes(const std::vector<int>& pat, const char* s, int n) {
  return matchWalk(
      pat.size(), n, [&](size_t p) { return pat[p] == kStar; },
      [&](size_t p, qsizetype i) {
        return pat[p] == kAny || pat[p] == lowerAscii(static_cast<unsigned char>(s[i]));
      });
}

// The pattern's trailing blanks count ('abc' LIKE 'abc ' is false); the value's do not.
std::vector<Element> compile(const QString& pattern, QChar escape) {
  return parsePattern(pattern, escape);
}

// SQLite calls like(pattern, value[, escape]) for "value LIKE pattern ESCAPE escape", so the
// pattern is argument 0. A NULL in any argument makes the result NULL.
void likeFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  for (int i = 0; i < argc; ++i)
    if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  auto text = [&](int i) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(argv[i])),
                             sqlite3_value_bytes(argv[i]));
  };
  QChar escape;
  if (argc == 3) {
    const QString e = text(2);
    // Counted in UTF-16 units, so an empty escape and a character that needs two units are both
    // refused.
    if (e.size() != 1) return sqlite3_result_error(ctx, "ESCAPE debe ser un solo carácter.", -1);
    escape = e.at(0);
  }
  auto* compiled = static_cast<Compiled*>(sqlite3_get_auxdata(ctx, 0));
  // The kept data belongs to argument 0 alone, so a change of escape between rows has to be
  // checked here.
  if (!compiled || compiled->escape != escape) {
    compiled = new Compiled{escape, compile(text(0), escape), false, {}};
    compileBytes(*compiled);
    sqlite3_set_auxdata(ctx, 0, compiled, [](void* p) { delete static_cast<Compiled*>(p); });
    // SQLite owns the object from the call above and may already have deleted it, so the pointer
    // is fetched again instead of reused.
    compiled = static_cast<Compiled*>(sqlite3_get_auxdata(ctx, 0));
    if (!compiled) return sqlite3_result_error_nomem(ctx);
  }
  const char* raw = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
  const int rawLen = sqlite3_value_bytes(argv[1]);
  if (compiled->ascii && raw && isAscii(raw, rawLen)) {
    // The value is tried as it is and then without its trailing blanks: "abc " matches the pattern
    // "abc " on the first try and "abc" on the second.
    const bool hit = matchBytes(compiled->bytes, raw, rawLen) ||
                     matchBytes(compiled->bytes, raw, trimmedLength(raw, rawLen));
    return sqlite3_result_int(ctx, hit ? 1 : 0);
  }
  const QString value = text(1);
  const bool hit = matchElements(compiled->elements, value) ||
                   matchElements(compiled->elements, rtrimmed(value));
  sqlite3_result_int(ctx, hit ? 1 : 0);
}

}  // namespace

bool sameLetter(QChar a, QChar b) { return a == b || folded(a) == folded(b); }

bool sameLetterIgnoringAccents(QChar a, QChar b) {
  return a == b || primaryWeight(a, true) == primaryWeight(b, true);
}

QString rtrimmed(const QString& s) {
  qsizetype n = s.size();
  while (n > 0 && s.at(n - 1) == u' ') --n;
  return s.left(n);
}

QString equalityKey(const QString& s) {
  QString key = rtrimmed(s);
  // ASCII takes a shortcut that gives the same result as folding; accents stay, so á and a keep
  // different keys.
  for (QChar& c : key)
    c = c.unicode() < 0x80 ? QChar(char16_t(lowerAscii(static_cast<unsigned char>(c.unicode()))))
                           : folded(c);
  return key;
}

int compareText(const char* a, int lenA, const char* b, int lenB) {
  lenA = trimmedLength(a, lenA);
  lenB = trimmedLength(b, lenB);
  // One pass over the common part: the first ASCII letters that differ ignoring case decide
  // as the general path would (it weighs ASCII by its lower case), and so does the length
  // when one text is the start of the other. Only a byte outside ASCII met before either
  // needs the general path.
  const int n = std::min(lenA, lenB);
  // The top bit of each of eight bytes; a set bit marks a byte outside ASCII.
  constexpr uint64_t kHigh = 0x8080808080808080ULL;
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t wa, wb;
    std::memcpy(&wa, a + i, 8);
    std::memcpy(&wb, b + i, 8);
    // i stays at the start of this word, so the loop below finds the deciding byte one by one.
    if (wa != wb || ((wa | wb) & kHigh)) break;
  }
  for (; i < n; ++i) {
    const auto ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[i]);
    // The whole texts are handed over, not the tails, because i may stand in the middle of a UTF-8
    // character.
    if ((ca | cb) & 0x80)
      return compareWide(QString::fromUtf8(a, lenA), QString::fromUtf8(b, lenB));
    if (ca == cb) continue;
    const int la = lowerAscii(ca), lb = lowerAscii(cb);
    if (la != lb) return la < lb ? -1 : 1;
  }
  return lenA == lenB ? 0 : (lenA < lenB ? -1 : 1);
}

bool likeMatch(const QString& pattern, const QString& text, QChar escape) {
  // The pattern is parsed on each call; only the SQL function keeps its parsed form.
  const std::vector<Element> elements = compile(pattern, escape);
  return matchElements(elements, text) || matchElements(elements, rtrimmed(text));
}

QString collationFor(const QString& name) {
  const QString n = name.toUpper();
  if (n == QLatin1String("TSQL") || n == QLatin1String("TSQL_AI") || n == QLatin1String("TSQL_CS"))
    return n;
  if (n == QLatin1String("DATABASE_DEFAULT")) return QStringLiteral("TSQL");
  // Names are matched by their parts, so "Latin1_General_BIN2" also lands here.
  if (n.contains(QLatin1String("_BIN")) || n.contains(QLatin1String("_CS_")) ||
      n.endsWith(QLatin1String("_CS")))
    return QStringLiteral("TSQL_CS");
  if (n.contains(QLatin1String("_CI_AI"))) return QStringLiteral("TSQL_AI");
  if (n.contains(QLatin1String("_CI_AS")) || n.endsWith(QLatin1String("_CI")))
    return QStringLiteral("TSQL");
  return {};
}

void registerCollation(sqlite3* db) {
  sqlite3_create_collation_v2(db, "TSQL", SQLITE_UTF8, nullptr, collate, nullptr);
  sqlite3_create_collation_v2(db, "TSQL_AI", SQLITE_UTF8, nullptr, collateAi, nullptr);
  sqlite3_create_collation_v2(db, "TSQL_CS", SQLITE_UTF8, nullptr, collateCs, nullptr);
  // Deterministic tells SQLite that equal arguments give equal results, which lets it reuse a
  // result and allow the function in indexes.
  const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
  // Registering under the built-in name and argument counts replaces SQLite's own LIKE on this
  // connection, for the operator too.
  sqlite3_create_function_v2(db, "like", 2, flags, nullptr, likeFunction, nullptr, nullptr,
                             nullptr);
  sqlite3_create_function_v2(db, "like", 3, flags, nullptr, likeFunction, nullptr, nullptr,
                             nullptr);
}

}  // namespace tsql
