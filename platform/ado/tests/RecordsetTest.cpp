/*
 * Checks how recordsets opened on the demo database read, move and write. openOn opens a
 * client-side recordset on the test's connection, and raisedNumber turns a raised Exception into a
 * number that can be compared. Failures show in two ways: misuse raises, while a refused Update or
 * Delete returns false and leaves its details in the connection's Errors(). Writes are mostly
 * confirmed by a separate query, so that the database is tested and not the values the recordset
 * holds. The expected counts and keys rely on T_ART starting with rows 1 to 3.
 */
#include <QDateTime>

#include "DemoDatabase.h"

using namespace ado;

namespace {

using RecordsetTest = DemoDatabase;

// Returns 0 when the call raises nothing, so a comparison with an error constant also fails when
// the expected error never comes. Exceptions of other types are not caught here and fail the test.
long raisedNumber(const std::function<void()>& call) {
  try {
    call();
  } catch (const Exception& e) {
    return e.Number();
  }
  return 0;
}

// The defaults give a read-only recordset; tests that edit must pass adLockOptimistic. A failed
// Open is reported with its SQL and the first connection error, but the recordset is still
// returned because EXPECT does not stop the test.
RecordsetPtr openOn(const ConnectionPtr& cnn, const QString& sql, int cursor = adOpenForwardOnly,
                    int lock = adLockReadOnly, long options = adOptionUnspecified) {
  auto rs = std::make_shared<Recordset>();
  // Must come before Open, since the location applies to the cursor being opened. Tests below
  // count rows and move backwards even with the forward-only default.
  rs->setCursorLocation(adUseClient);
  EXPECT_TRUE(rs->Open(sql, cnn, cursor, lock, options))
      << sql.toStdString() << ": " << firstError(*cnn);
  return rs;
}

TEST_F(RecordsetTest, FieldsGiveAdoTypesSizesAndValues) {
  RecordsetPtr rs = openOn(cnn, QStringLiteral("SELECT * FROM T_ART ORDER BY ID"));
  ASSERT_EQ(rs->Fields().Count(), 9);
  // One entry per column, in the order SELECT * returns them, because the loop pairs entry and
  // field by position. A column added to T_ART needs an entry here, and the counts of 9 must
  // change with it.
  const struct {
    const char* name;
    int type;
    long definedSize;
    int precision;
    int scale;
    QVariant value;
  } cases[] = {
      {"ID", adInteger, 4, 10, 255, 1},
      {"CODIGO", adVarChar, 10, 255, 255, QStringLiteral("A1")},
      {"NOMBRE", adVarChar, 25, 255, 255, QStringLiteral("Tornillo")},
      {"PRECIO", adNumeric, 19, 18, 4, 12.5},
      {"COSTO", adCurrency, 8, 19, 4, 3.25},
      {"FECHA", adDBTimeStamp, 16, 23, 3, QDateTime(QDate(2026, 12, 20), QTime(10, 30))},
      {"ACTIVO", adBoolean, 2, 255, 255, true},
      {"PESO", adDouble, 8, 15, 255, 0.5},
      {"CANT", adInteger, 4, 10, 255, 7},
  };
  for (int i = 0; i < 9; ++i) {
    const auto& c = cases[i];
    Field& f = rs->Fields(i);
    EXPECT_EQ(f.Name(), QString::fromUtf8(c.name));
    EXPECT_EQ(f.Type(), c.type) << c.name;
    EXPECT_EQ(f.DefinedSize(), c.definedSize) << c.name;
    EXPECT_EQ(f.Precision(), c.precision) << c.name;
    EXPECT_EQ(f.NumericScale(), c.scale) << c.name;
    // The type is compared on its own because QVariant equality converts between numeric types: an
    // int 1 equals a double 1.0, so the next check alone would miss a wrong type.
    EXPECT_EQ(f.Value().typeId(), c.value.typeId()) << c.name;
    EXPECT_EQ(f.Value(), c.value) << c.name;
  }
  // ActualSize follows the value, not the column: "Tornillo" has 8 characters where the column
  // defines 25. The lower-case name also finds NOMBRE.
  EXPECT_EQ(rs->Fields(QStringLiteral("nombre")).ActualSize(), 8);
  rs->MoveNext();  // row 2: Nulls everywhere but the key, the code and the flag
  for (const char* name : {"NOMBRE", "PRECIO", "COSTO", "FECHA", "PESO", "CANT"}) {
    EXPECT_TRUE(rs->Fields(QString::fromUtf8(name)).Value().isNull()) << name;
    EXPECT_EQ(rs->Fields(QString::fromUtf8(name)).ActualSize(), -1) << name;
  }
  EXPECT_EQ(rs->Fields(QStringLiteral("ACTIVO")).Value(), QVariant(false));
  // Row 3 stores whole numbers as integers: each comes in its column's type all the same.
  rs->MoveNext();
  // Only the first entry spells out std::pair. The element type of the list is deduced from it,
  // and the other braces convert to that type.
  for (const auto& [name, value] : {std::pair{"PRECIO", QVariant(1.0)},
                                    {"COSTO", QVariant(1.0)},
                                    {"ACTIVO", QVariant(true)},
                                    {"PESO", QVariant(2.0)},
                                    {"CANT", QVariant(1)}}) {
    EXPECT_EQ(rs->Fields(QString::fromUtf8(name)).Value().typeId(), value.typeId()) << name;
    EXPECT_EQ(rs->Fields(QString::fromUtf8(name)).Value(), value) << name;
  }
  // A computed column has no table column to take its type from, yet it must still report
  // adInteger and deliver an int.
  rs = openOn(cnn, QStringLiteral("SELECT CANT + 1 AS MAS FROM T_ART WHERE ID = 1"));
  EXPECT_EQ(rs->Fields(0).Type(), adInteger);
  EXPECT_EQ(rs->Fields(0).Value().typeId(), QMetaType::Int);

  // Fixed-length texts come back padded to their length, as from SQL Server.
  cnn->Execute(QStringLiteral("INSERT INTO T_MOV (TC, NUMERO) VALUES ('FC', 1)"));
  rs = openOn(cnn, QStringLiteral("SELECT TC FROM T_MOV"));
  EXPECT_EQ(rs->Fields(0).Type(), adChar);
  EXPECT_EQ(rs->Fields(0).DefinedSize(), 4);
  // Two characters were stored and the defined size is 4, so two spaces are added on reading.
  EXPECT_EQ(rs->Fields(0).Value(), QVariant(QStringLiteral("FC  ")));
}

TEST_F(RecordsetTest, FieldsByNameIgnoreCaseAndUnknownOnesRaise) {
  RecordsetPtr rs =
      openOn(cnn, QStringLiteral("SELECT CODIGO, COUNT(*) AS Cuantos FROM T_ART GROUP BY CODIGO"));
  EXPECT_EQ(rs->Fields(QStringLiteral("codigo")).Value(), QVariant(QStringLiteral("A1")));
  // Calling the recordset with a name is a shorthand for Fields(name), and it ignores case as
  // well.
  EXPECT_EQ((*rs)(QStringLiteral("CUANTOS")).Value().toInt(), 1);
  EXPECT_EQ(rs->Fields(QStringLiteral("cuantos")).Type(), adInteger);
  // NOMBRE exists in T_ART but was not selected: only columns of the result can be found.
  EXPECT_EQ(raisedNumber([&] { rs->Fields(QStringLiteral("NOMBRE")); }), adErrItemNotFound);
  // Two columns were selected, so 2 is the first index past the end.
  EXPECT_EQ(raisedNumber([&] { rs->Fields(2); }), adErrItemNotFound);
  // The error list raises the same number for a bad index. It is empty here, so even 0 is out of
  // range.
  EXPECT_EQ(raisedNumber([&] { cnn->Errors()(0); }), adErrItemNotFound);
}

// Many columns (the index wraps around), twins, and names beyond ASCII in either case.
TEST_F(RecordsetTest, FieldsByNameAmongManyTwinsAndAccentedNames) {
  QStringList columns;
  // arg replaces both markers, so i = 7 gives "7 AS C7": each column's value is its own index. The
  // three accented columns then take indexes 40 to 42, making 43 in all.
  for (int i = 0; i < 40; ++i) columns << QStringLiteral("%1 AS C%1").arg(i);
  columns << QStringLiteral("'a' AS [Año]") << QStringLiteral("'b' AS [AÑO]")
          << QStringLiteral("'c' AS [Überweisung]");
  RecordsetPtr rs = openOn(cnn, QStringLiteral("SELECT ") + columns.join(QLatin1Char(',')));
  ASSERT_EQ(rs->Fields().Count(), 43);
  for (int i = 0; i < 40; ++i)
    EXPECT_EQ(rs->Fields(QStringLiteral("c%1").arg(i)).Value().toInt(), i) << i;
  EXPECT_EQ(rs->Fields().indexOf(QStringLiteral("año")), 40);  // the first of the twins
  EXPECT_EQ(rs->Fields(QStringLiteral("ÜBERWEISUNG")).Value(), QVariant(QStringLiteral("c")));
  // indexOf answers -1 for an unknown name where Fields(name) raises. The numbered columns end at
  // C39, and "C" shows that the beginning of a name is not a match.
  EXPECT_EQ(rs->Fields().indexOf(QStringLiteral("C40")), -1);
  EXPECT_EQ(rs->Fields().indexOf(QStringLiteral("C")), -1);
  rs->Close();
  // The name was valid while the recordset was open, so the closed state must be reported and not
  // a missing item.
  EXPECT_EQ(raisedNumber([&] { rs->Fields(QStringLiteral("c1")); }), adErrObjectClosed);
}

TEST_F(RecordsetTest, EmptyAndNonEmptyResultsMoveAsAdoDoes) {
  RecordsetPtr empty = openOn(cnn, QStringLiteral("SELECT * FROM T_ART WHERE ID = 0"));
  EXPECT_TRUE(empty->BOF());
  EXPECT_TRUE(empty->EOF());
  EXPECT_EQ(empty->RecordCount(), 0);
  EXPECT_EQ(empty->Fields().Count(), 9);
  EXPECT_EQ(raisedNumber([&] { empty->MoveNext(); }), adErrNoCurrentRecord);
  // The error is about the row, not the name: columns can be looked up in an empty result, but a
  // value needs a current row.
  EXPECT_EQ(raisedNumber([&] { empty->Fields(QStringLiteral("ID")).Value(); }),
            adErrNoCurrentRecord);
  // Unlike MoveNext, MoveFirst is accepted on an empty result and leaves it at EOF.
  empty->MoveFirst();
  EXPECT_TRUE(empty->EOF());

  RecordsetPtr rs = openOn(cnn, QStringLiteral("SELECT ID FROM T_ART ORDER BY ID"));
  EXPECT_FALSE(rs->BOF());
  EXPECT_FALSE(rs->EOF());
  EXPECT_EQ(rs->RecordCount(), 3);
  QList<int> ids;
  for (; !rs->EOF(); rs->MoveNext()) ids << rs->Fields(0).Value().toInt();
  EXPECT_EQ(ids, QList<int>({1, 2, 3}));
  // The loop has already stepped past row 3 to EOF. That step is allowed, a further one raises.
  EXPECT_EQ(raisedNumber([&] { rs->MoveNext(); }), adErrNoCurrentRecord);
  // Stepping back from EOF lands on the last row. The start mirrors this: one step before row 1
  // gives BOF, the next raises.
  rs->MovePrevious();
  EXPECT_EQ(rs->Fields(0).Value().toInt(), 3);
  rs->MoveFirst();
  rs->MovePrevious();
  EXPECT_TRUE(rs->BOF());
  EXPECT_FALSE(rs->EOF());
  EXPECT_EQ(raisedNumber([&] { rs->MovePrevious(); }), adErrNoCurrentRecord);
  rs->MoveLast();
  EXPECT_EQ(rs->AbsolutePosition(), 3);

  // First, last, first again, then every row at once by field and row.
  rs->MoveFirst();
  // GetRows reads from the current row to the end, so without the MoveFirst only row 3 would come.
  // The outer index is the field, hence one entry holding three values, and the cursor ends at
  // EOF.
  const auto all = rs->GetRows();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0], std::vector<QVariant>({1, 2, 3}));
  EXPECT_TRUE(rs->EOF());

  rs->Close();
  rs->Close();  // closing a closed recordset does nothing
  EXPECT_EQ(rs->State(), adStateClosed);
  EXPECT_EQ(raisedNumber([&] { rs->MoveFirst(); }), adErrObjectClosed);
}

TEST_F(RecordsetTest, AddNewAndUpdateWriteARowWithQuotedLiterals) {
  // The condition matches nothing, but the result still carries the columns of one table, which is
  // enough for AddNew.
  RecordsetPtr rs = openOn(cnn, QStringLiteral("SELECT * FROM T_ART WHERE 1 = 0"), adOpenDynamic,
                           adLockOptimistic);
  ASSERT_TRUE(rs->updatable());
  const QString hostile = QStringLiteral("O'Neil'); DROP TABLE T_ART; --");
  rs->AddNew();
  EXPECT_EQ(rs->EditMode(), adEditAdd);
  rs->Fields(QStringLiteral("ID")).setValue(10);
  rs->Fields(QStringLiteral("CODIGO")).setValue(QStringLiteral("B'1"));
  // Cut to the column's defined size of 25, which leaves "O'Neil'); DROP TABLE T_AR". The quotes
  // and the parenthesis survive the cut, so a literal written without doubling its quotes would
  // break the statement.
  rs->Fields(QStringLiteral("NOMBRE")) = hostile.left(25);
  // Text is accepted for a numeric column when it reads as a number; the column's scale of 4 keeps
  // all four decimals.
  rs->Fields(QStringLiteral("PRECIO")).setValue(QStringLiteral("1234.5678"));
  rs->Fields(QStringLiteral("COSTO")).setValue(0.1);
  rs->Fields(QStringLiteral("FECHA")).setValue(QDateTime(QDate(2026, 12, 21), QTime(8, 5, 9)));
  rs->Fields(QStringLiteral("ACTIVO")).setValue(true);
  // An empty QVariant is written as Null.
  rs->Fields(QStringLiteral("CANT")).setValue(QVariant());
  rs->Fields(QStringLiteral("PESO")) =
      rs->Fields(QStringLiteral("COSTO"));  // the value, not the column
  EXPECT_EQ(rs->Fields(QStringLiteral("PESO")).Type(), adDouble);
  ASSERT_TRUE(rs->Update()) << firstError(*cnn);
  EXPECT_EQ(rs->EditMode(), adEditNone);
  // The new row joins the recordset although its own query would not select it.
  EXPECT_EQ(rs->RecordCount(), 1);

  // Read through a second recordset, so the values come from the database and not from those set
  // above.
  RecordsetPtr back = openOn(cnn, QStringLiteral("SELECT * FROM T_ART WHERE ID = 10"));
  ASSERT_FALSE(back->EOF());
  EXPECT_EQ(back->Fields(QStringLiteral("CODIGO")).Value(), QVariant(QStringLiteral("B'1")));
  EXPECT_EQ(back->Fields(QStringLiteral("NOMBRE")).Value(), QVariant(hostile.left(25)));
  EXPECT_DOUBLE_EQ(back->Fields(QStringLiteral("PRECIO")).Value().toDouble(), 1234.5678);
  EXPECT_DOUBLE_EQ(back->Fields(QStringLiteral("COSTO")).Value().toDouble(), 0.1);
  EXPECT_DOUBLE_EQ(back->Fields(QStringLiteral("PESO")).Value().toDouble(), 0.1);
  EXPECT_EQ(back->Fields(QStringLiteral("FECHA")).Value(),
            QVariant(QDateTime(QDate(2026, 12, 21), QTime(8, 5, 9))));
  EXPECT_EQ(back->Fields(QStringLiteral("ACTIVO")).Value(), QVariant(true));
  EXPECT_TRUE(back->Fields(QStringLiteral("CANT")).Value().isNull());
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM T_ART")).toInt(), 4);
}

TEST_F(RecordsetTest, AddNewOnATableReadsTheIdentityBack) {
  // Needs the T-SQL layer to answer SELECT @@IDENTITY.
  RecordsetPtr rs =
      openOn(cnn, QStringLiteral("T_ART"), adOpenDynamic, adLockOptimistic, adCmdTable);
  rs->AddNew();
  rs->Fields(QStringLiteral("CODIGO")).setValue(QStringLiteral("N1"));
  ASSERT_TRUE(rs->Update()) << firstError(*cnn);
  // ID was never set. The database assigned 4 after the existing 1 to 3, and Update put it into
  // the current row.
  EXPECT_EQ(rs->Fields(QStringLiteral("ID")).Value().toInt(), 4);
}

TEST_F(RecordsetTest, UpdateAndDeleteChangeTheCurrentRow) {
  RecordsetPtr rs = openOn(cnn, QStringLiteral("SELECT ID, NOMBRE FROM T_ART ORDER BY ID"),
                           adOpenDynamic, adLockOptimistic);
  rs->MoveNext();
  rs->Fields(QStringLiteral("NOMBRE")).setValue(QStringLiteral("Arandela"));
  // Setting a value starts the edit by itself; OriginalValue goes on giving the stored one, Null
  // for row 2.
  EXPECT_EQ(rs->EditMode(), adEditInProgress);
  EXPECT_TRUE(rs->Fields(QStringLiteral("NOMBRE")).OriginalValue().isNull());
  // The values as held are the edit's while it is pending.
  EXPECT_EQ(rs->heldRow().at(1), QVariant(QStringLiteral("Arandela")));
  EXPECT_EQ(rs->Fields(1).heldValue(), QVariant(QStringLiteral("Arandela")));
  rs->MoveNext();  // moving away writes the pending change, as ADO does
  EXPECT_EQ(scalar(QStringLiteral("SELECT NOMBRE FROM T_ART WHERE ID = 2")),
            QVariant(QStringLiteral("Arandela")));
  // The write must go to the row being left, not to the one moved to.
  EXPECT_EQ(scalar(QStringLiteral("SELECT NOMBRE FROM T_ART WHERE ID = 3")),
            QVariant(QStringLiteral("Tuerca")));

  ASSERT_TRUE(rs->Delete()) << firstError(*cnn);
  EXPECT_EQ(rs->RecordCount(), 2);
  // A deleted row stays the current position but has no values, so reading raises until the cursor
  // moves.
  EXPECT_EQ(raisedNumber([&] { rs->Fields(0).Value(); }), adErrNoCurrentRecord);
  EXPECT_EQ(raisedNumber([&] { rs->heldRow(); }), adErrNoCurrentRecord);
  rs->MoveNext();
  EXPECT_TRUE(rs->EOF());
  EXPECT_EQ(raisedNumber([&] { rs->heldRow(); }), adErrNoCurrentRecord);
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM T_ART")).toInt(), 2);
  // Steps back over the deleted row 3 and lands on row 2.
  rs->MovePrevious();
  EXPECT_EQ(rs->Fields(0).Value().toInt(), 2);
  EXPECT_EQ(rs->heldRow().at(0).toInt(), 2);
}

TEST_F(RecordsetTest, RefusedRowStaysPendingWithTheServerError) {
  RecordsetPtr rs =
      openOn(cnn, QStringLiteral("SELECT * FROM T_ART"), adOpenDynamic, adLockOptimistic);
  rs->AddNew();
  // Row 1 already has the code A1, so the database refuses the new row.
  rs->Fields(QStringLiteral("CODIGO")).setValue(QStringLiteral("A1"));
  EXPECT_FALSE(rs->Update());
  ASSERT_GE(cnn->Errors().Count(), 1);
  EXPECT_EQ(cnn->Errors()(0).NativeError(), 2601);
  EXPECT_EQ(rs->EditMode(), adEditAdd);
  // The refused row still counts while it is pending: 3 + 1. CancelUpdate drops it and returns to
  // row 1, which was current before AddNew.
  EXPECT_EQ(rs->RecordCount(), 4);
  rs->CancelUpdate();
  EXPECT_EQ(rs->RecordCount(), 3);
  EXPECT_EQ(rs->Fields(QStringLiteral("ID")).Value().toInt(), 1);

  // setValue takes the text without complaint; the failure comes only at Update.
  rs->Fields(QStringLiteral("PRECIO")).setValue(QStringLiteral("doce"));  // not a number
  EXPECT_FALSE(rs->Update());
  EXPECT_EQ(cnn->Errors()(0).Number(), -2147217887);
  rs->CancelUpdate();
  EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT PRECIO FROM T_ART WHERE ID = 1")).toDouble(),
                   12.5);

  // A move cannot leave a refused change behind silently.
  rs->Fields(QStringLiteral("CODIGO")).setValue(QStringLiteral("A2"));
  // The move tries to write the edit first. Its refusal is raised here, where Update would return
  // false, and both the cursor and the edit stay where they were.
  EXPECT_EQ(raisedNumber([&] { rs->MoveNext(); }), adConstraintViolation);
  EXPECT_EQ(rs->EditMode(), adEditInProgress);
  EXPECT_EQ(rs->Fields(QStringLiteral("ID")).Value().toInt(), 1);
}

TEST_F(RecordsetTest, RowsOfATableWithoutKeyChangeOnlyWhenTheyAreUnique) {
  RecordsetPtr rs = openOn(cnn, QStringLiteral("SELECT * FROM T_NOTAS ORDER BY N"), adOpenDynamic,
                           adLockOptimistic);
  rs->Fields(QStringLiteral("TEXTO")).setValue(QStringLiteral("z"));  // one of two twins
  EXPECT_FALSE(rs->Update());
  ASSERT_GE(cnn->Errors().Count(), 1);
  EXPECT_EQ(cnn->Errors()(0).Number(), -2147217864);
  // A refused change must not leave a transaction open on the connection.
  EXPECT_EQ(cnn->tranCount(), 0);
  // Both twins keep their text: changing either one, or both, would be wrong.
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM T_NOTAS WHERE TEXTO = 'x'")).toInt(), 2);
  EXPECT_FALSE(rs->Delete());
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM T_NOTAS")).toInt(), 3);

  rs->MoveLast();
  rs->Fields(QStringLiteral("TEXTO")).setValue(QStringLiteral("w"));
  EXPECT_TRUE(rs->Update()) << firstError(*cnn);
  EXPECT_EQ(scalar(QStringLiteral("SELECT TEXTO FROM T_NOTAS WHERE N = 2")),
            QVariant(QStringLiteral("w")));
  // With no key to go by, the row must be found by its new text "w", so a successful Update has to
  // renew the values the row is searched by.
  EXPECT_TRUE(rs->Delete()) << firstError(*cnn);
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM T_NOTAS")).toInt(), 2);
}

// A key value that cannot be written back (text in a numeric key column) cannot find the row;
// the other key columns alone would hit its neighbours.
TEST_F(RecordsetTest, AKeyValueWithoutALiteralLeavesTheOtherRowsAlone) {
  // Both rows have A = 1, so a search that dropped the unusable B would also hit (1, 2).
  sql("CREATE TABLE T_K2 (A INTEGER NOT NULL, B INTEGER NOT NULL, N TEXT, PRIMARY KEY (A, B));"
      "INSERT INTO T_K2 VALUES (1, 'x', 'uno'), (1, 2, 'dos');");
  // Descending order puts "uno" before "dos", which makes the row with the text key the current
  // one.
  RecordsetPtr rs = openOn(cnn, QStringLiteral("SELECT A, B, N FROM T_K2 ORDER BY N DESC"),
                           adOpenDynamic, adLockOptimistic);
  ASSERT_EQ(rs->Fields(QStringLiteral("N")).Value(), QVariant(QStringLiteral("uno")));
  rs->Fields(QStringLiteral("N")).setValue(QStringLiteral("tres"));
  EXPECT_FALSE(rs->Update());
  ASSERT_GE(cnn->Errors().Count(), 1);
  EXPECT_EQ(cnn->Errors()(0).Number(), -2147217864);
  EXPECT_EQ(scalar(QStringLiteral("SELECT N FROM T_K2 WHERE B = 2")),
            QVariant(QStringLiteral("dos")));
  // Drops the pending edit so that Delete is tried on the row as it was read.
  rs->CancelUpdate();
  EXPECT_FALSE(rs->Delete());
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM T_K2")).toInt(), 2);
}

TEST_F(RecordsetTest, ReadOnlyAndJoinedRecordsetsRefuseChanges) {
  RecordsetPtr readOnly = openOn(cnn, QStringLiteral("SELECT * FROM T_ART"));
  RecordsetPtr joined =
      openOn(cnn,
             QStringLiteral("SELECT A.CODIGO, M.NUMERO FROM T_ART A LEFT JOIN T_MOV M ON "
                            "M.ID_ART = A.ID"),
             adOpenDynamic, adLockOptimistic);
  // Each is refused for a different reason: the first reads one table but under a read-only lock,
  // the second has an optimistic lock but joins two tables.
  for (const RecordsetPtr& rs : {readOnly, joined}) {
    EXPECT_FALSE(rs->updatable());
    EXPECT_EQ(raisedNumber([&] { rs->AddNew(); }), adErrNotUpdatable);
    // The assignment itself raises, so no edit is started that Update would have to refuse.
    EXPECT_EQ(raisedNumber([&] { rs->Fields(0).setValue(QStringLiteral("X")); }),
              adErrNotUpdatable);
  }
}

}  // namespace
