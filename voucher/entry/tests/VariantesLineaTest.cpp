/*
 * Exercises how a typed quantity is split among the variants of a base article, how a lot number
 * spreads to lines of the same base, and how such lines are revalidated. The fixture adds articles
 * whose codes carry the variant after "|"; the grid tests then fill grilla_, place the current
 * cell where the user would be and call VariantesLinea. A fake dialog supplies the split and a
 * fake validation accepts everything, and both note what they were asked, so the tests check calls
 * as well as cells. The last test adds a read-ahead pass and a second database connection to show
 * when stored answers are dropped.
 */
#include "voucher/entry/VariantesLinea.h"

#include "platform/ado/ReadMemory.h"
#include "platform/tsql/Collation.h"
#include "stock/ColumnasGrilla.h"
#include "voucher/entry/tests/BaseEntrada.h"

#include <sqlite3.h>

#include <QFile>

namespace col = stock::col;

namespace {

// Accepts every field and notes it as "campo=texto", so a test can check which cells were
// validated, with what text and in what order. On a quantity it also calls back into the object
// under test, which is how re-entry gets provoked.
class ValidacionAnotada : public ValidacionCampos {
 public:
  // Takes the address of a pointer, not the object: the fixture builds this member before any
  // VariantesLinea exists, and a test fills the pointer in later. While it is null no nested call
  // is made.
  explicit ValidacionAnotada(VariantesLinea** v) : v_(v) {}
  bool CampoValida(const QString& campo, const QString& texto, bool) override {
    pedidos << campo + QLatin1Char('=') + texto;
    // a nested revalidation must not start while one runs
    if (campo == QLatin1String("Cantidad") && *v_) (*v_)->VerificaTalleColorLoteSalida();
    return true;
  }
  QStringList pedidos;
  VariantesLinea** v_;
};

// Gives back the prepared answer whatever it is asked. The list is filled even when acepta is
// false, so a test can prove that the caller ignores the variants of a cancelled dialog.
class DialogoFalso : public DialogoVariantes {
 public:
  bool Reparte(const QString& base, const QString& deposito, const QString& cantidad,
               QList<QPair<QString, QString>>& variantes) override {
    ++veces;
    // The three arguments are joined as the caller passed them, which exposes any trimming done
    // before the dialog is asked.
    visto = base + QLatin1Char('/') + deposito + QLatin1Char('/') + cantidad;
    variantes = respuesta;
    return acepta;
  }
  QList<QPair<QString, QString>> respuesta;
  bool acepta = true;
  int veces = 0;
  QString visto;
};

class VariantesTest : public BaseEntrada {
 protected:
  void SetUp() override {
    BaseEntrada::SetUp();
    // Each size appears both in the code and in TalleDefault: "XL" gives the article AB_|XL|AZ|F
    // with TalleDefault = 'XL'.
    for (const char* t : {"M", "L", "XL"})
      articulo(QStringLiteral("AB_|%1|AZ|F").arg(QLatin1String(t)), QStringLiteral("Remera"),
               QStringLiteral("   1"), QStringLiteral("TalleDefault = '%1'").arg(t));
    // a code that the unescaped pattern "AB_|%" would also take
    articulo(QStringLiteral("ABC|M|AZ|F"), QStringLiteral("Otra"), QStringLiteral("   1"),
             QStringLiteral("TalleDefault = 'M'"));
  }
  VariantesLinea* puntero_ = nullptr;
  ValidacionAnotada validacion_{&puntero_};
};

// The first variant with a quantity replaces the base on the typed line and each further one gets
// a row inserted below it. Of the answers 2, 0 and 5 two lines remain: row 1 takes M, a new row 2
// takes XL, and article 101 moves from row 2 to row 3, so 4 rows become 5. The cursor ends on the
// last line written.
TEST_F(VariantesTest, ReparteLaCantidadEnLineasNuevasSinPisarLasDeAbajo) {
  grilla_.SetRows(4);
  grilla_.SetTextMatrix(1, col::Articulo, QStringLiteral("AB_"));
  grilla_.SetTextMatrix(2, col::Articulo, QStringLiteral("101"));
  grilla_.SetCurrentCell(1, col::Cantidad);
  VariantesLinea v(grilla_, validacion_);
  DialogoFalso d;
  d.respuesta = {{"AB_|M|AZ|F", "2"}, {"AB_|L|AZ|F", "0"}, {"AB_|XL|AZ|F", "5"}};
  EXPECT_TRUE(v.verificaTalle(QStringLiteral("AB_"), QStringLiteral(" 1 "), "7", d));
  // The warehouse was passed as " 1 " and reaches the dialog trimmed.
  EXPECT_EQ(d.visto, QStringLiteral("AB_/1/7"));
  ASSERT_EQ(grilla_.Rows(), 5);
  EXPECT_EQ(grilla_.TextMatrix(1, col::Articulo), QStringLiteral("AB_|M|AZ|F"));
  EXPECT_EQ(grilla_.TextMatrix(1, col::Cantidad), QStringLiteral("2"));
  EXPECT_EQ(grilla_.TextMatrix(2, col::Articulo), QStringLiteral("AB_|XL|AZ|F"));
  EXPECT_EQ(grilla_.TextMatrix(2, col::Cantidad), QStringLiteral("5"));
  EXPECT_EQ(grilla_.TextMatrix(3, col::Articulo), QStringLiteral("101"));
  EXPECT_EQ(grilla_.Row(), 2);
  EXPECT_EQ(grilla_.Col(), col::Cantidad);
}

TEST_F(VariantesTest, SinVariantesOCancelandoNoEscribeNada) {
  VariantesLinea v(grilla_, validacion_);
  DialogoFalso d;
  grilla_.SetCurrentCell(1, col::Cantidad);
  EXPECT_FALSE(v.verificaTalle(QStringLiteral("101"), QString(), "1", d));
  // The "%" must count as a plain character. Taken as a wildcard, "AB%|%" would match AB_|M|AZ|F
  // and open the dialog.
  EXPECT_FALSE(v.verificaTalle(QStringLiteral("AB%"), QString(), "1", d));
  EXPECT_EQ(d.veces, 0);
  d.acepta = false;
  d.respuesta = {{"AB_|M|AZ|F", "2"}};
  EXPECT_FALSE(v.verificaTalle(QStringLiteral("AB_"), QString(), "1", d));
  EXPECT_EQ(d.veces, 1);
  EXPECT_EQ(grilla_.TextMatrix(1, col::Articulo), QString());
}

// Cancelled, or accepted with every variant at 0: no line is written and the cursor goes to
// the quantity of the row before the last, a spare row added after a last line; a line with
// lines below keeps the cursor, since the caller then writes the typed quantity there.
TEST_F(VariantesTest, SinLineasElCursorVaALaCantidadDeLaFilaAnteriorALaUltima) {
  // One starting grid and the outcome expected of it. The row counts include the heading row 0, so
  // 4 rows mean three lines with articles and no spare one.
  struct Caso {
    const char* nombre;
    long filas, fila;  // grid rows (lines 1 to 3 hold articles, any further row is empty), typed
    bool acepta;
    long filasDespues;
  };
  // With 4 rows and the last one typed, a spare row makes 5 and row 3 is then the one before the
  // last. With 5 rows the spare is already there, and typing on row 2 of 4 already is the row
  // before the last, so neither adds any. Typed on row 1 of 4, the cursor stays on 1 instead of
  // going to 2.
  const Caso casos[] = {
      {"ultima cancelada", 4, 3, false, 5},
      {"ultima en cero", 4, 3, true, 5},
      {"ultima con una vacia debajo", 5, 3, false, 5},
      {"anterior a la ultima", 4, 2, false, 4},
      {"primera de tres", 4, 1, true, 4},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // Shrinking to the heading row first drops the lines of the previous case, so the rows added
    // next start out empty.
    grilla_.SetRows(1);
    grilla_.SetRows(c.filas);
    for (long f = 1; f <= 3; ++f)
      grilla_.SetTextMatrix(f, col::Articulo,
                            f == c.fila ? QStringLiteral("AB_") : QStringLiteral("101"));
    // Starts on the article column, so the later check of Col() proves that the cursor was moved
    // to the quantity, even where the row stays the same.
    grilla_.SetCurrentCell(c.fila, col::Articulo);
    VariantesLinea v(grilla_, validacion_);
    DialogoFalso d;
    d.acepta = c.acepta;
    // Both "0" and an empty text count as no quantity, so an accepted dialog with these answers
    // writes nothing.
    d.respuesta = {{"AB_|M|AZ|F", "0"}, {"AB_|L|AZ|F", ""}};
    EXPECT_FALSE(v.verificaTalle(QStringLiteral("AB_"), QString(), "4", d));
    EXPECT_EQ(grilla_.Rows(), c.filasDespues);
    EXPECT_EQ(grilla_.Row(), c.fila);
    EXPECT_EQ(grilla_.Col(), col::Cantidad);
    EXPECT_EQ(grilla_.TextMatrix(c.fila, col::Articulo), QStringLiteral("AB_"));
    EXPECT_TRUE(validacion_.pedidos.isEmpty());
  }
}

// The base is what stands before the first "|", compared whole. From row 1 the lot reaches row 2
// (ABC) together with the -1 mark, while XYZ keeps its own lot and ABCD, which merely begins with
// ABC, gets none.
TEST_F(VariantesTest, LotesCopiadosALasLineasDeLaMismaBase) {
  grilla_.SetRows(5);
  const char* codigos[] = {"ABC|M|AZ|F", "ABC|L|AZ|F", "XYZ|M|AZ|F", "ABCD|M|AZ|F"};
  for (int i = 0; i < 4; ++i) grilla_.SetTextMatrix(i + 1, col::Articulo, codigos[i]);
  grilla_.SetTextMatrix(3, col::NroLote, QStringLiteral("|X|"));
  grilla_.SetTextMatrix(1, col::NroLote, QStringLiteral("|L1|"));
  grilla_.SetCurrentCell(1, col::NroLote);
  VariantesLinea v(grilla_, validacion_);
  v.VerificaTalleColorLote();
  EXPECT_EQ(grilla_.TextMatrix(2, col::NroLote), QStringLiteral("|L1|"));
  EXPECT_EQ(grilla_.TextMatrix(2, col::PideLote), QStringLiteral("-1"));
  EXPECT_EQ(grilla_.TextMatrix(3, col::NroLote), QStringLiteral("|X|"));
  EXPECT_EQ(grilla_.TextMatrix(4, col::NroLote), QString());
  // two "|" make no variant code
  grilla_.SetTextMatrix(1, col::Articulo, QStringLiteral("ABC|M|AZ"));
  // Row 2 still holds |L1| from the first call, so finding it unchanged afterwards shows that |L2|
  // was not copied.
  grilla_.SetTextMatrix(1, col::NroLote, QStringLiteral("|L2|"));
  grilla_.SetCurrentCell(1, col::Cantidad);
  v.VerificaTalleColorLote();
  EXPECT_EQ(grilla_.TextMatrix(2, col::NroLote), QStringLiteral("|L1|"));
  // and leaves the cursor on the quantity, so that Enter starts the next line
  EXPECT_EQ(grilla_.Col(), col::Cantidad);
}

// Both lines share the base ABC and are validated once each, from the top down, although the
// cursor starts on the second. The fake validation calls VerificaTalleColorLoteSalida again from
// inside each check; without the guard in VariantesLinea, pedidos would hold more than these two
// entries. Afterwards the guard is released and the cursor is back on row 2.
TEST_F(VariantesTest, RevalidaCadaLineaUnaSolaVez) {
  grilla_.SetRows(4);
  grilla_.SetTextMatrix(1, col::Articulo, QStringLiteral("ABC|M|AZ|F"));
  grilla_.SetTextMatrix(1, col::Cantidad, QStringLiteral("2"));
  grilla_.SetTextMatrix(2, col::Articulo, QStringLiteral("ABC|L|AZ|F"));
  grilla_.SetTextMatrix(2, col::Cantidad, QStringLiteral("3"));
  grilla_.SetCurrentCell(2, col::Cantidad);
  VariantesLinea v(grilla_, validacion_);
  puntero_ = &v;
  v.VerificaTalleColorLoteSalida();
  // Cleared because v is a local of this test, while validacion_ belongs to the fixture and
  // outlives it.
  puntero_ = nullptr;
  EXPECT_EQ(validacion_.pedidos, (QStringList{"Cantidad=2", "Cantidad=3"}));
  EXPECT_FALSE(v.RevalidandoVariantes());
  EXPECT_EQ(grilla_.Row(), 2);
}

// "!" is the escape character and is put before "_", "%", "[" and "!" itself. The bar stays as it
// is, and one unescaped "%" at the end makes the pattern mean "begins with".
TEST(PatronComienzaCon, EscapaLosComodines) {
  EXPECT_EQ(PatronComienzaCon(QStringLiteral("A_%[!|")), QStringLiteral("A!_!%![!!|%"));
}

}  // namespace

// Which codes are variant bases is read once per pass, until the pass writes the articles;
// outside a pass every line reads it. Case does not count, a base's prefix is no base.
TEST_F(VariantesTest, LasBasesDeVariantesSeLeenUnaVezPorPasada) {
  VariantesLinea v(grilla_, validacion_);
  DialogoFalso d;
  d.acepta = false;
  // The dialog opens only for a code that has variants, so a rise in its call count tells whether
  // the code was taken as a base. Refusing it keeps the grid unwritten between questions.
  auto pregunta = [&](const char* base) {
    const int antes = d.veces;
    v.verificaTalle(QString::fromLatin1(base), QString(), "1", d);
    return d.veces > antes;
  };
  auto nueva = [&] {  // another station: a connection of its own on the file
    sqlite3* db = nullptr;
    ASSERT_EQ(
        sqlite3_open(QFile::encodeName(dir_.filePath(QStringLiteral("demo.db"))).constData(), &db),
        SQLITE_OK);
    // SQLite keeps collations per connection, so this one needs its own registration before it can
    // write to a table that uses it.
    tsql::registerCollation(db);
    EXPECT_EQ(sqlite3_exec(db,
                           "INSERT INTO V_MA_ARTICULOS (IDARTICULO, IdUnidad, TalleDefault) "
                           "VALUES ('NUEVA|M|AZ|F', '   1', 'M')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
  };
  {
    const ado::ReadMemory pasada({QStringLiteral("V_MA_ARTICULOS")}, {QStringLiteral("ARTICULOS")});
    EXPECT_TRUE(pregunta("ab_"));
    // A longer stem is a base too: AB_|M is followed by |AZ|F in a stored code. "AB" is not, since
    // no code begins with "AB|".
    EXPECT_TRUE(pregunta("AB_|M"));
    EXPECT_FALSE(pregunta("AB"));
    nueva();  // not seen in the pass
    EXPECT_FALSE(pregunta("NUEVA"));
    // The statement changes no row, yet running it through the pass's own connection on the
    // articles table is enough to drop the stored bases, and NUEVA is found.
    ejecuta("UPDATE V_MA_ARTICULOS SET Costo = Costo WHERE 1 = 0");
    EXPECT_TRUE(pregunta("NUEVA"));
  }
  // The pass has ended here, so each question reads the table again: the other connection's insert
  // is seen at once, with no write of our own in between.
  ejecuta("DELETE FROM V_MA_ARTICULOS WHERE IDARTICULO = 'NUEVA|M|AZ|F'");
  EXPECT_FALSE(pregunta("NUEVA"));
  nueva();
  EXPECT_TRUE(pregunta("NUEVA"));
}
