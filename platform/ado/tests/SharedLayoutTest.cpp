// Recordsets built from one read's rows over one shared layout, as a read-ahead builds them.

#include "DemoDatabase.h"

using namespace ado;

namespace {

using SharedLayoutTest = DemoDatabase;

RecordsetPtr openOn(const ConnectionPtr& cnn, const QString& sql, int lock = adLockReadOnly) {
  auto rs = std::make_shared<Recordset>();
  EXPECT_TRUE(rs->Open(sql, cnn, adOpenForwardOnly, lock)) << sql.toStdString();
  return rs;
}

RecordsetPtr fromRows(const RecordsetPtr& read, std::vector<std::vector<QVariant>> rows) {
  auto rs = std::make_shared<Recordset>();
  rs->attach(read->ActiveConnection(), read->Source(), read->layout(), std::move(rows),
             read->CursorType(), read->LockType());
  return rs;
}

// Fields read as the read's own: names, types, column, lookup by name ignoring case, twins
// keeping the first; each recordset keeps its own rows and outlives the read.
TEST_F(SharedLayoutTest, RecordsetsOfOneReadShareItsFieldsAndKeepTheirRows) {
  RecordsetPtr read =
      openOn(cnn, QStringLiteral("SELECT ID, CODIGO, NOMBRE AS [Año], PRECIO AS [AÑO] FROM T_ART "
                                 "ORDER BY ID"));
  const FieldLayoutPtr layout = read->layout();
  std::vector<std::vector<QVariant>> rows = read->takeRows();
  EXPECT_TRUE(read->EOF());
  ASSERT_EQ(rows.size(), 3u);
  ASSERT_EQ(rows[0].size(), 4u);
  EXPECT_EQ(rows[1][0].toInt(), 2);  // by row, then field
  RecordsetPtr first = fromRows(read, {rows[0]});
  RecordsetPtr last = fromRows(read, {rows[2], rows[1]});
  read.reset();
  EXPECT_EQ(first->layout(), layout);
  EXPECT_EQ(last->layout(), layout);
  ASSERT_EQ(last->Fields().Count(), 4);
  EXPECT_EQ(last->Fields(1).Name(), QStringLiteral("CODIGO"));
  EXPECT_EQ(last->Fields(QStringLiteral("codigo")).Type(), adVarChar);
  EXPECT_EQ(last->Fields(QStringLiteral("codigo")).DefinedSize(), 10);
  EXPECT_EQ(&last->Fields(0).column(), &layout->columns()[0]);
  EXPECT_EQ(last->Fields().indexOf(QStringLiteral("año")), 2);
  EXPECT_EQ(last->Fields().indexOf(QStringLiteral("NOMBRE")), -1);
  EXPECT_EQ(last->RecordCount(), 2);
  EXPECT_EQ(last->Fields(QStringLiteral("ID")).Value().toInt(), 3);
  last->MoveNext();
  EXPECT_EQ(last->Fields(QStringLiteral("ID")).Value().toInt(), 2);
  EXPECT_EQ(first->Fields(QStringLiteral("id")).Value().toInt(), 1);
  EXPECT_EQ(first->RecordCount(), 1);
  last->Close();
  EXPECT_EQ(first->Fields(QStringLiteral("CODIGO")).Value(), QVariant(QStringLiteral("A1")));
}

// A recordset over a layout of one table's columns stays updatable, and its edits touch only
// its own rows.
TEST_F(SharedLayoutTest, RecordsetsOverOneTablesLayoutWriteTheirOwnRow) {
  RecordsetPtr read =
      openOn(cnn, QStringLiteral("SELECT ID, NOMBRE FROM T_ART ORDER BY ID"), adLockOptimistic);
  std::vector<std::vector<QVariant>> rows = read->takeRows();
  RecordsetPtr second = fromRows(read, {rows[1]});
  RecordsetPtr third = fromRows(read, {rows[2]});
  ASSERT_TRUE(second->updatable());
  second->Fields(QStringLiteral("NOMBRE")).setValue(QStringLiteral("Arandela"));
  ASSERT_TRUE(second->Update()) << firstError(*cnn);
  EXPECT_EQ(scalar(QStringLiteral("SELECT NOMBRE FROM T_ART WHERE ID = 2")),
            QVariant(QStringLiteral("Arandela")));
  EXPECT_EQ(third->Fields(QStringLiteral("NOMBRE")).Value(), QVariant(QStringLiteral("Tuerca")));
}

TEST_F(SharedLayoutTest, TakingRowsSkipsDeletedOnesAndRaisesAtEof) {
  RecordsetPtr rs =
      openOn(cnn, QStringLiteral("SELECT ID, NOMBRE FROM T_ART ORDER BY ID"), adLockOptimistic);
  rs->MoveNext();
  ASSERT_TRUE(rs->Delete()) << firstError(*cnn);
  rs->MoveFirst();
  std::vector<std::vector<QVariant>> rows = rs->takeRows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0][0].toInt(), 1);
  EXPECT_EQ(rows[1][0].toInt(), 3);
  EXPECT_EQ(rs->RecordCount(), 0);
  try {
    rs->takeRows();
    ADD_FAILURE() << "no error at EOF";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Number(), adErrNoCurrentRecord);
  }
}

}  // namespace
