#include "platform/ado/ReadMemory.h"

#include <QHash>
#include <QRegularExpression>

#include <optional>
#include <utility>

#include "platform/ado/FoldedSearch.h"

namespace ado {

namespace {

// Past this many texts the pass forgets and starts again: a voucher of 10,000 distinct
// articles must not keep every article row.
constexpr qsizetype kMaxKept = 2048;

struct Key {
  const void* connection;
  QString text;
  bool operator==(const Key&) const = default;
};

size_t qHash(const Key& k, size_t seed = 0) { return qHashMulti(seed, k.connection, k.text); }

struct State {
  bool active = false;
  QStringList tables;
  QStringList watched;
  std::optional<FoldedSearch> watchedSearch;  // all the watched names in one pass
  QHash<Key, EngineOutcome> kept;
  quint64 generation = 0;
  quint64 writeGeneration = 0;
  bool notKept = false;
};

// Never destroyed: a connection a global holds (gDB's) is closed after the statics are gone,
// and it still tells the memory to forget it.
State& state() {
  static State* s = new State;
  return *s;
}

const QRegularExpression& mayWrite() {
  static const QRegularExpression re(
      QStringLiteral("\\b(INSERT|UPDATE|DELETE|MERGE|EXEC|EXECUTE|CREATE|ALTER|DROP|TRUNCATE|"
                     "INTO|SET)\\b"),
      QRegularExpression::CaseInsensitiveOption);
  return re;
}

// Whether text begins, after blanks, with SELECT: only such texts are ever kept. Looked at in
// place: every statement of a pass passes here, the long posting texts too.
bool StartsWithSelect(const QString& text) {
  qsizetype i = 0;
  while (i < text.size() && text[i].isSpace()) ++i;
  return QStringView(text).sliced(i).startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive);
}

// Whether the ASCII word w[0..n) is one of mayWrite()'s words, in any letters. Looked at by
// its length and first letter: most words of a long read are codes, which no write word
// matches.
bool IsWriteWord(const char16_t* w, qsizetype n) {
  auto is = [&](const char* k) {
    for (qsizetype i = 0; i < n; ++i)
      if ((w[i] & ~0x20) != k[i]) return false;  // digits and _ match no letter
    return true;
  };
  switch (n) {
    case 3:
      return is("SET");
    case 4:
      return is("EXEC") || is("DROP") || is("INTO");
    case 5:
      return is("MERGE") || is("ALTER");
    case 6:
      return is("INSERT") || is("UPDATE") || is("DELETE") || is("CREATE");
    case 7:
      return is("EXECUTE");
    case 8:
      return is("TRUNCATE");
    default:
      return false;
  }
}

// 1 for the characters of \w (ASCII letters, digits, _), 2 past ASCII.
struct Clases {
  unsigned char de[128] = {};
  constexpr Clases() {
    for (int c = 0; c < 128; ++c)
      de[c] =
          (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  }
  int operator()(char16_t c) const { return c < 128 ? de[c] : 2; }
};
constexpr Clases kClase;

// Calls stop(from, size) for each ASCII word of the text (\\w+) until it answers true;
// nullopt when the text holds a character past ASCII first, whose case folding only the
// expressions know. Long read-ahead texts pass here once per stretch.
template <class Stop>
std::optional<bool> AnyAsciiWord(const QString& text, Stop stop) {
  const char16_t* p = reinterpret_cast<const char16_t*>(text.constData());
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n;) {
    const int clase = kClase(p[i]);
    if (clase == 2) return std::nullopt;
    if (clase == 0) {
      ++i;
      continue;
    }
    const qsizetype from = i;
    while (++i < n && kClase(p[i]) == 1) {
    }
    if (stop(p + from, i - from)) return true;
  }
  return false;
}

// Whether the table the shape below captures can be one of tables: it is the first or the
// second word after the first FROM ("dbo" before it). False only when it cannot.
bool MayReadOf(const QString& text, const QStringList& tables) {
  int after = -1;  // words seen after the first FROM
  bool may = false;
  const std::optional<bool> stopped = AnyAsciiWord(text, [&](const char16_t* w, qsizetype n) {
    if (after < 0) {
      if (n == 4 && QStringView(w, n).compare(QLatin1StringView("FROM"), Qt::CaseInsensitive) == 0)
        after = 0;
      return false;
    }
    may = tables.contains(QStringView(w, n), Qt::CaseInsensitive);
    return may || ++after == 2;
  });
  return !stopped || may;
}

// A read "SELECT ... FROM <table> [WITH(NOLOCK)] [WHERE ...]": one FROM, no join or union.
bool IsPlainReadOf(const QString& text, const QStringList& tables) {
  static const QRegularExpression shape(
      QStringLiteral(
          "^\\s*SELECT\\b(?:(?!\\bFROM\\b).)*\\bFROM\\s+\\[?(?:dbo\\]?\\.\\[?)?(\\w+)\\]?"
          "(?:(?!\\b(?:FROM|JOIN|UNION|SELECT)\\b|;).)*$"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
  if (!MayReadOf(text, tables)) return false;
  const QRegularExpressionMatch m = shape.match(text);
  return m.hasMatch() && tables.contains(m.captured(1), Qt::CaseInsensitive);
}

bool NamesWatched(const QString& text, const State& s) {
  if (s.watchedSearch->usable()) return s.watchedSearch->any(text);
  for (const QString& w : s.watched)
    if (text.contains(w, Qt::CaseInsensitive)) return true;
  return false;
}

}  // namespace

bool IsRead(const QString& text) {
  if (!StartsWithSelect(text)) return false;
  if (const std::optional<bool> writes = AnyAsciiWord(text, IsWriteWord)) return !*writes;
  return !mayWrite().match(text).hasMatch();
}

ReadMemory::ReadMemory(const QStringList& tables, const QStringList& watched)
    : outermost_(!state().active) {
  if (!outermost_) return;
  State& s = state();
  s.active = true;
  ++s.generation;
  ++s.writeGeneration;
  s.tables = tables;
  s.watched = watched;
  s.watchedSearch.emplace(watched);
}

ReadMemory::~ReadMemory() {
  if (!outermost_) return;
  State& s = state();
  s.active = false;
  s.kept.clear();
}

bool ReadMemory::Active() { return state().active; }

const EngineOutcome* ReadMemory::Find(const void* connection, const QString& text) {
  State& s = state();
  if (!s.active || s.kept.isEmpty() || !StartsWithSelect(text)) return nullptr;
  const auto it = s.kept.constFind(Key{connection, text});
  return it == s.kept.cend() ? nullptr : &*it;
}

void ReadMemory::Ran(const void* connection, const QString& text, const EngineOutcome& outcome) {
  State& s = state();
  if (!s.active) return;
  if (IsRead(text)) {
    if (!outcome.errors.empty() || s.notKept || !IsPlainReadOf(text, s.tables)) return;
    if (s.kept.size() >= kMaxKept) s.kept.clear();
    s.kept.insert(Key{connection, text}, outcome);
    return;
  }
  ++s.writeGeneration;
  if (NamesWatched(text, s)) {
    s.kept.clear();
    ++s.generation;
  }
}

quint64 ReadMemory::Generation() { return state().generation; }

quint64 ReadMemory::WriteGeneration() { return state().writeGeneration; }

ReadMemory::NotKept::NotKept() : before_(std::exchange(state().notKept, true)) {}

ReadMemory::NotKept::~NotKept() { state().notKept = before_; }

void ReadMemory::Forget(const void* connection) {
  State& s = state();
  for (auto it = s.kept.begin(); it != s.kept.end();)
    it = it.key().connection == connection ? s.kept.erase(it) : std::next(it);
}

}  // namespace ado
