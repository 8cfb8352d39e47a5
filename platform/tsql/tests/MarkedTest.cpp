// Texts with "?" markers: running them with their values bound gives what running the text
// with the values' literals written in gives, first time and from the kept plan alike.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/tsql/Markers.h"
#include "platform/tsql/tests/Fixture.h"

namespace {

using tsql::MarkerValue;
using tsql_test::Fixture;
using Kind = MarkerValue::Kind;
using Values = std::vector<MarkerValue>;

MarkerValue T(const QString& s) { return {Kind::Text, false, s}; }
MarkerValue N(const QString& s) { return {Kind::National, false, s}; }
// The sign travels apart from the digits: I(-7) is the flag true with the text "7", I(0) the flag
// false with "0". v must lie above the lowest qint64, whose negation does not fit the type.
MarkerValue I(qint64 v) { return {Kind::Integer, v < 0, QString::number(v < 0 ? -v : v)}; }
MarkerValue D(const char* s) { return MarkerValue::fromLiteral(QString::fromLatin1(s)); }
MarkerValue Null() { return {}; }

// Each column shows a different conversion. N is the row's key, so a repeated N fails; T refuses
// more than 30 characters; X has no declared type, so SQLite keeps whatever type was bound and
// typeof(X) tells the text '12' from the integer 12.
const char* const kTabla =
    "CREATE TABLE VALORES (N INTEGER PRIMARY KEY, T VARCHAR(30) COLLATE TSQL CHECK (length(T) "
    "<= 30), R FLOAT, D NUMERIC(18,4), F DATETIME, X)";

// Flattens what two runs must agree on into one string: the affected count, each result's column
// names and rows, and for a failure its origin, SQLite code, message and statement. As the
// statement is compared too, a marked run that fails has to name the statement with its literals
// written in, not with "?".
QString outcome(const tsql::BatchOutcome& out) {
  QString s = QStringLiteral("affected %1").arg(out.recordsAffected);
  for (const tsql::ResultSet& rs : out.results) {
    QStringList names;
    for (const tsql::Column& c : rs.columns) names << c.name;
    s += QStringLiteral(" [%1] %2").arg(names.join(u','), tsql_test::render(rs));
  }
  if (out.failure)
    s += QStringLiteral(" failure %1 %2 '%3' in '%4'")
             .arg(out.failure->translation)
             .arg(out.failure->sqliteCode)
             .arg(out.failure->message, out.failure->statement);
  return s;
}

// The runs of corridas go in order against the same database, so a later run meets the rows and
// the kept plan of the earlier ones.
struct Caso {
  const char* nombre;
  const char* texto;
  std::vector<Values> corridas;
};

// Each run on one database with the values bound, on another with the literals written in.
void Compara(const Caso& c) {
  SCOPED_TRACE(c.nombre);
  Fixture marcado, escrito;
  for (Fixture* fx : {&marcado, &escrito})
    ASSERT_EQ(sqlite3_exec(fx->db(), kTabla, nullptr, nullptr, nullptr), SQLITE_OK);
  const QString texto = QString::fromUtf8(c.texto);
  const QString filas = QStringLiteral("INSERT INTO VALORES (N, T) VALUES (1, 'a'), (2, 'uno')");
  for (Fixture* fx : {&marcado, &escrito}) fx->run(filas);
  for (const Values& v : c.corridas) {
    // Both calls give an empty optional when the values are fewer than the markers, and they must
    // agree on that. Such a run has no outcome to compare and the loop goes on to the next;
    // otherwise the written text runs on the other database and the two outcomes are compared.
    const auto a = marcado.session().runMarked(texto, v);
    const auto literal = tsql::writeMarkers(texto, tsql::markerPositions(texto), v);
    ASSERT_EQ(a.has_value(), literal.has_value());
    if (!a) continue;
    EXPECT_EQ(outcome(*a), outcome(escrito.session().run(*literal))) << literal->toStdString();
  }
  // The outcomes alone would not show a value stored with the wrong type or a row left by a failed
  // run, so the whole table is compared at the end. typeof(R) || R and typeof(X) || X put the
  // storage type before the value; a NULL stays NULL, as || with NULL gives NULL.
  const char* todo = "SELECT N, T, typeof(R) || R, D, F, typeof(X) || X FROM VALORES ORDER BY N";
  EXPECT_EQ(marcado.rows(todo), escrito.rows(todo));
}

TEST(Marked, BoundValuesDoWhatTheirLiteralsDo) {
  QString controles = QStringLiteral("a\x01z"), marcas = QStringLiteral("a");
  marcas += QChar(0xE000);
  QString nul = QStringLiteral("a");
  nul += QChar(0);
  // Runs that fail stand among runs that succeed, so the kept plan is also tried straight after a
  // refusal. In the first case the key 21 comes twice, "no es fecha" goes to a DATETIME column and
  // the 38-character text breaks the 30 of T; the rows after them must still be stored as their
  // literals would be.
  const std::vector<Caso> casos = {
      {"texts, numbers, NULL and dates",
       "INSERT INTO VALORES (N, T, R, D, F, X) VALUES (?, ?, ?, ?, ?, ?)",
       {{I(21), T("O'Brien"), D("2.5"), D("-0.1"), T("20/12/2026 10:30"), I(-7)},
        {I(22), N("ñandú ''"), I(-3), D("12345678.1234"), T("20261221"), Null()},
        {I(23), T(""), D("1e3"), I(0), T("2026-12-22 08:00:00.000"), T("x")},
        {I(4), T(controles), I(1), I(1), Null(), T(marcas)},
        {I(5), T(nul), I(1), I(1), Null(), I(1)},
        {I(6), T("a"), I(1), I(1), T("no es fecha"), I(1)},
        {I(7), T("a"), I(1), I(1), Null(), D("99999999999999999999")},
        {I(21), T("repetida"), I(1), I(1), Null(), I(1)},
        {I(8), T("más de treinta caracteres en esta fila"), I(1), I(1), Null(), I(1)},
        {I(9), T("b"), I(2), D("0.5"), T("01/01/2027"), I(9)},
        {I(10), T("c'd € ñ"), D("3.75"), I(-2), Null(), T("y")},
        {I(11), T("e😀"), D("3.5"), I(-4), Null(), T("")},
        {I(12), T("f € ñ"), D("1.5"), I(-1), Null(), T("w")}}},
      {"a value kept bound from the run before is bound again when it changes",
       "INSERT INTO VALORES (N, T, R, X) VALUES (?, ?, ?, ?)",
       {{I(31), T("abc"), I(5), T("123")},
        {I(32), T("abc"), I(5), T("123")},
        {I(33), T("abd"), I(5), I(123)},
        {I(34), T("abd"), D("5.5"), Null()},
        {I(35), T("abd"), I(-5), T("123")},
        {I(36), N("abd"), I(5), T(QString(5000, u'x'))},
        {I(37), T("abd"), I(5), T(QString(5000, u'x'))},
        {I(38), T("abd"), I(5), T(QString(4999, u'x') + u'y')},
        {I(39), T("abd"), I(5), T("123")}}},
      {"a read and an update of the rows a value names",
       "UPDATE VALORES SET T = ? WHERE N = ? OR T = ?",
       {{T("uno"), I(1), T("nadie")}, {T("dos"), I(2), T("uno")}, {T("tres"), I(9), T("x")}}},
      {"markers in quotes, names and comments are text",
       "INSERT INTO VALORES (N, T, [X]) VALUES (?, '?' + '''?', ?) /* ? */ -- ?\n",
       {{I(3), T("a")}, {I(4), T("b")}}},
      {"too few values run nothing", "INSERT INTO VALORES (N, T) VALUES (?, ?)", {{I(1)}, {}}},
      {"a row count, an ordering and a named expression decide the text",
       "SELECT TOP ? N, ?, N + ? AS M FROM VALORES ORDER BY ?",
       {{I(1), T("uno"), I(1), I(1)}, {I(2), T("dos"), I(2), I(2)}, {I(3), I(3), D("0.5"), I(1)}}},
  };
  for (const Caso& c : casos) Compara(c);
}

// Texts bound as they are and written as literals keep every character, wherever a character
// that is not plain ASCII, an apostrophe or a NUL stands among the first, middle or last four.
TEST(Marked, TextsOfAnyLengthKeepTheirCharacters) {
  Fixture fx;
  ASSERT_EQ(sqlite3_exec(fx.db(), "CREATE TABLE TEXTOS (N INTEGER PRIMARY KEY, T)", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);
  const QString marcado = QStringLiteral("INSERT INTO TEXTOS (N, T) VALUES (?, ?)");
  QStringList esperadas;
  int n = 0;
  // raro is put at every place of a run of filler letters: with largo 3 and en 1 the text is "a",
  // raro, "bb". That gives 55 texts for each of the five values, 275 in all, and each is stored
  // twice, first bound and then as a literal, which is why esperadas takes it twice.
  for (const QString& raro : {QStringLiteral("ñ"), QStringLiteral("'"), QStringLiteral("€"),
                              QStringLiteral("😀"), QStringLiteral("''")}) {
    for (int largo = 0; largo <= 9; ++largo) {
      for (int en = 0; en <= largo; ++en) {
        const QString t = QString(en, QLatin1Char('a')) + raro + QString(largo - en, u'b');
        QString literal = t;
        literal.replace(QStringLiteral("'"), QStringLiteral("''"));
        ASSERT_FALSE(fx.session().runMarked(marcado, {I(++n), T(t)})->failure);
        ASSERT_FALSE(fx.session()
                         .run(QStringLiteral("INSERT INTO TEXTOS (N, T) VALUES (%1, '%2')")
                                  .arg(++n)
                                  .arg(literal))
                         .failure);
        esperadas << t << t;
      }
    }
  }
  EXPECT_EQ(fx.rows(QStringLiteral("SELECT T FROM TEXTOS ORDER BY N")), esperadas.join(u';'));
  // A NUL past the first four characters is refused, as the text's literal is.
  QString nul = QStringLiteral("abcdefg");
  nul[5] = QChar(0);
  const auto a = fx.session().runMarked(marcado, {I(++n), T(nul)});
  const auto b = fx.session().run(
      *tsql::writeMarkers(marcado, tsql::markerPositions(marcado), {I(++n), T(nul)}));
  ASSERT_TRUE(a.has_value());
  EXPECT_EQ(bool(a->failure), bool(b.failure));
  EXPECT_TRUE(a->failure);
  // The loops leave n at 550 and the two refused inserts took 551 and 552, so N > n - 2 looks at
  // just those two keys: neither may have left a row.
  EXPECT_EQ(fx.rows(QStringLiteral("SELECT COUNT(*) FROM TEXTOS WHERE N > %1").arg(n - 2)),
            QStringLiteral("0"));
}

// A statement keeps the values of its last marked run bound: another text run through the same
// prepared statement, or the statement made again after a schema change, binds its own.
TEST(Marked, KeptValuesAreTheStatementsOwnLastValues) {
  Fixture fx;
  ASSERT_EQ(sqlite3_exec(fx.db(), kTabla, nullptr, nullptr, nullptr), SQLITE_OK);
  const QString marcado = QStringLiteral("INSERT INTO VALORES (N, T, X) VALUES (?, ?, ?)");
  const auto corre = [&](qint64 n) {
    const auto out = fx.session().runMarked(marcado, {I(n), T("igual"), T("x")});
    ASSERT_TRUE(out && !out->failure);
  };
  corre(1);
  corre(2);
  // This literal text has the marked text's shape, so it binds 'otra' and 'y' over the kept
  // 'igual' and 'x'. If the next marked run trusted its earlier values without noticing, row 4
  // would hold this row's texts.
  fx.run("INSERT INTO VALORES (N, T, X) VALUES (3, 'otra', 'y')");
  corre(4);
  int preparadas = 0;
  for (sqlite3_stmt* st = sqlite3_next_stmt(fx.db(), nullptr); st;
       st = sqlite3_next_stmt(fx.db(), st))
    preparadas += QByteArray(sqlite3_sql(st)).startsWith("INSERT INTO VALORES");
  EXPECT_EQ(preparadas, 1);  // the literal text ran through the marked text's statement
  fx.run("ALTER TABLE VALORES ADD OTRA INT");
  corre(5);
  corre(6);
  // The same digits as a text and as a number, in turn.
  for (int n = 7; n <= 10; ++n) {
    const auto out = fx.session().runMarked(marcado, {I(n), T("igual"), n % 2 ? T("12") : I(12)});
    ASSERT_TRUE(out && !out->failure);
  }
  // A long text is bound for its run only: the idle statement holds the short ones.
  const auto largo = fx.session().runMarked(marcado, {I(11), T("igual"), T(QString(5000, u'x'))});
  ASSERT_TRUE(largo && !largo->failure);
  for (sqlite3_stmt* st = sqlite3_next_stmt(fx.db(), nullptr); st;
       st = sqlite3_next_stmt(fx.db(), st)) {
    if (!QByteArray(sqlite3_sql(st)).startsWith("INSERT INTO VALORES")) continue;
    char* const expandido = sqlite3_expanded_sql(st);
    // An unbound parameter expands to NULL. N and the short T of the last run are still bound,
    // while the 5000 characters of X were let go after it. The expanded text is allocated by
    // SQLite, so sqlite3_free has to give it back.
    EXPECT_STREQ(expandido, "INSERT INTO VALORES(N, T, X) VALUES(11, 'igual', NULL)");
    sqlite3_free(expandido);
  }
  fx.run("DELETE FROM VALORES WHERE N = 11");
  EXPECT_EQ(fx.rows("SELECT N, T, typeof(X) || X FROM VALORES ORDER BY N"),
            "1|igual|textx;2|igual|textx;3|otra|texty;4|igual|textx;5|igual|textx;6|igual|textx;"
            "7|igual|text12;8|igual|integer12;9|igual|text12;10|igual|integer12");
}

TEST(Marked, ReadsAndWritesOfTheSameTextRunPreparedOnce) {
  Fixture fx;
  ASSERT_EQ(sqlite3_exec(fx.db(), kTabla, nullptr, nullptr, nullptr), SQLITE_OK);
  const QString inserta = QStringLiteral("INSERT INTO VALORES (N, T, F) VALUES (?, ?, ?)");
  for (int i = 1; i <= 5; ++i) {
    const auto out =
        fx.session().runMarked(inserta, {I(i), T(QStringLiteral("fila %1").arg(i)), T("20261220")});
    ASSERT_TRUE(out && !out->failure);
    EXPECT_EQ(out->recordsAffected, 1);
  }
  const QString lee = QStringLiteral("SELECT T AS Texto, F FROM VALORES WHERE N > ? ORDER BY N");
  for (int i = 0; i < 3; ++i) {
    const auto out = fx.session().runMarked(lee, {I(3)});
    ASSERT_TRUE(out && out->results.size() == 1);
    EXPECT_EQ(out->results[0].columns[0].name, "Texto");
    EXPECT_EQ(tsql_test::render(out->results[0]),
              "fila 4|2026-12-20 00:00:00;fila 5|2026-12-20 00:00:00");
  }
  // The run counter belongs to the prepared statement, so runs of a statement finalized along the
  // way would be missing from these sums. Five inserts and three reads are found in full just when
  // no run was lost to a new preparation; the last argument 0 reads the counter without resetting
  // it.
  int insertas = 0, lecturas = 0;
  for (sqlite3_stmt* st = sqlite3_next_stmt(fx.db(), nullptr); st;
       st = sqlite3_next_stmt(fx.db(), st)) {
    const QByteArray sql(sqlite3_sql(st));
    if (sql.startsWith("INSERT INTO VALORES"))
      insertas += sqlite3_stmt_status(st, SQLITE_STMTSTATUS_RUN, 0);
    if (sql.startsWith("SELECT T AS Texto"))
      lecturas += sqlite3_stmt_status(st, SQLITE_STMTSTATUS_RUN, 0);
  }
  EXPECT_EQ(insertas, 5);
  EXPECT_EQ(lecturas, 3);
  // Outside a transaction every write commits; a schema change lets the plan go.
  fx.run("ALTER TABLE VALORES ADD OTRA INT");
  const auto out = fx.session().runMarked(
      QStringLiteral("INSERT INTO VALORES (N, OTRA) VALUES (?, ?)"), {I(6), I(60)});
  ASSERT_TRUE(out && !out->failure);
  // Five rows come from the loop and one from the insert after the ALTER. SUM passes over the NULL
  // that the new column has in the older rows, so 60 is the sixth row's value alone.
  EXPECT_EQ(fx.rows("SELECT COUNT(*), SUM(OTRA) FROM VALORES"), "6|60");
  EXPECT_EQ(fx.session().tranCount(), 0);
}

}  // namespace
