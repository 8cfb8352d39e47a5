// Recordsets built from one read's rows over one shared layout, as a read-ahead builds them.

#include "DemoDatabase.h"

#include <stdexcept>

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

RecordsetPtr fromBlock(const RecordsetPtr& read, const Recordset::SharedRows& block,
                       std::vector<size_t> picks) {
  auto rs = std::make_shared<Recordset>();
  rs->attach(read->ActiveConnection(), read->Source(), read->layout(), block, std::move(picks),
             read->CursorType(), read->LockType());
  return rs;
}

// Recordsets reading one block of rows at their picks: each moves on its own, reads as a
// recordset of its own rows, and an edit, a new row or taking the rows copies them first,
// leaving the block and the other recordsets as read.
TEST_F(SharedLayoutTest, RecordsetsOverOneBlockReadItUntilTheyChangeIt) {
  RecordsetPtr read =
      openOn(cnn, QStringLiteral("SELECT ID, NOMBRE FROM T_ART ORDER BY ID"), adLockOptimistic);
  const auto block = std::make_shared<const Recordset::RowBlock>(read->takeRows());
  RecordsetPtr last = fromBlock(read, block, {2, 0});
  RecordsetPtr first = fromBlock(read, block, {0});
  RecordsetPtr none = fromBlock(read, block, {});
  EXPECT_TRUE(none->EOF() && none->BOF());
  EXPECT_EQ(last->RecordCount(), 2);
  EXPECT_EQ(last->Fields(QStringLiteral("id")).Value().toInt(), 3);
  last->MoveLast();
  EXPECT_EQ(last->Fields(0).Value().toInt(), 1);
  EXPECT_EQ(last->AbsolutePosition(), 2);
  last->MoveFirst();
  const auto columns = last->GetRows();
  ASSERT_EQ(columns.size(), 2u);
  EXPECT_EQ(columns[0], (std::vector<QVariant>{3, 1}));
  EXPECT_TRUE(last->EOF());

  ASSERT_TRUE(first->updatable());
  first->Fields(QStringLiteral("NOMBRE")) = QStringLiteral("Arandela");
  EXPECT_EQ(first->Fields(1).OriginalValue(), QVariant(QStringLiteral("Tornillo")));
  ASSERT_TRUE(first->Update()) << firstError(*cnn);
  EXPECT_EQ(first->Fields(1).Value(), QVariant(QStringLiteral("Arandela")));
  EXPECT_EQ((*block)[0][1], QVariant(QStringLiteral("Tornillo")));
  RecordsetPtr again = fromBlock(read, block, {0});
  EXPECT_EQ(again->Fields(1).Value(), QVariant(QStringLiteral("Tornillo")));

  again->AddNew();
  again->Fields(QStringLiteral("NOMBRE")) = QStringLiteral("Clavo");
  again->CancelUpdate();
  EXPECT_EQ(again->RecordCount(), 1);
  EXPECT_EQ(again->Fields(1).Value(), QVariant(QStringLiteral("Tornillo")));
  RecordsetPtr taken = fromBlock(read, block, {1, 0});
  const auto rows = taken->takeRows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1][1], QVariant(QStringLiteral("Tornillo")));
  ASSERT_EQ(block->size(), 3u);
  EXPECT_EQ((*block)[0][0].toInt(), 1);
  EXPECT_EQ(block.use_count(), 2);  // only `last` still reads it: the others copied or closed
}

TEST_F(SharedLayoutTest, ABlockPickPastItsRowsRaisesAndShortRowsArePadded) {
  RecordsetPtr read = openOn(cnn, QStringLiteral("SELECT ID, NOMBRE FROM T_ART ORDER BY ID"));
  auto block = std::make_shared<Recordset::RowBlock>(read->takeRows());
  (*block)[0].resize(1);
  const Recordset::SharedRows shared = block;
  EXPECT_THROW(fromBlock(read, shared, {0, 3}), std::out_of_range);
  EXPECT_THROW(fromBlock(read, nullptr, {0}), std::out_of_range);
  RecordsetPtr padded = fromBlock(read, shared, {0});
  EXPECT_EQ(padded->Fields(0).Value().toInt(), 1);
  EXPECT_TRUE(padded->Fields(1).Value().isNull());
  EXPECT_TRUE(fromBlock(read, nullptr, {})->EOF());
}

// A source given in two parts reads as the one text, over shared rows, over copied short
// rows and after an edit; a later attach of one part leaves nothing of the old tail.
TEST_F(SharedLayoutTest, ASourceInTwoPartsReadsAsOneText) {
  RecordsetPtr read =
      openOn(cnn, QStringLiteral("SELECT ID, NOMBRE FROM T_ART ORDER BY ID"), adLockOptimistic);
  auto block = std::make_shared<Recordset::RowBlock>(read->takeRows());
  (*block)[2].resize(1);
  const Recordset::SharedRows shared = block;
  const QString head = QStringLiteral("SELECT * FROM T_ART WHERE ID IN ("),
                tail = QStringLiteral("1)");
  for (const std::vector<size_t>& picks : {std::vector<size_t>{0}, {2}, {}}) {
    auto rs = std::make_shared<Recordset>();
    rs->attach(read->ActiveConnection(), head, read->layout(), shared, picks, read->CursorType(),
               read->LockType(), tail);
    EXPECT_EQ(rs->Source(), head + tail) << picks.size();
    if (!rs->EOF()) {
      rs->Fields(QStringLiteral("NOMBRE")) = QStringLiteral("Arandela");
      ASSERT_TRUE(rs->Update()) << firstError(*cnn);
      EXPECT_EQ(rs->Source(), head + tail);
    }
    rs->attach(read->ActiveConnection(), head, read->layout(), {}, read->CursorType(),
               read->LockType());
    EXPECT_EQ(rs->Source(), head);
  }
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

namespace {

// A field by name is the first column that QString::compare finds equal ignoring case, for
// ASCII names and for names outside ASCII alike.
TEST(FieldLayoutNames, FindTheFirstColumnEqualIgnoringCase) {
  const char* names[] = {"IDARTICULO", "IdUnidad", "UDBASE",      "Año",          "AÑO",
                         "año",        "[x]",      "{x}",         "A_B",          "Straße",
                         "ǅ",          "Ωmega",    "CodigoBarra", "CODIGOBARRA1", "codigobarra"};
  std::vector<ado::EngineColumn> columns;
  for (const char* n : names) {
    ado::EngineColumn c;
    c.name = QString::fromUtf8(n);
    columns.push_back(c);
  }
  const ado::FieldLayout layout(columns);
  const char* asked[] = {"idarticulo", "IDUNIDAD", "udbase",     "AÑO",         "año",
                         "[X]",        "{X}",      "a_b",        "STRASSE",     "straSSe",
                         "ǆ",          "Ǆ",        "ωMEGA",      "CODIGOBARRA", "codigobarra1",
                         "Codigobarr", "",         "IDARTICULOS"};
  for (const char* a : asked) {
    const QString name = QString::fromUtf8(a);
    int expected = -1;
    for (size_t i = 0; i < columns.size() && expected < 0; ++i)
      if (columns[i].name.compare(name, Qt::CaseInsensitive) == 0) expected = int(i);
    EXPECT_EQ(layout.indexOf(name), expected) << a;
  }
}

// A read opened again over the same columns takes the layout built before; one whose columns
// differ in anything a field tells (name, type, size) gets a layout of its own.
TEST_F(SharedLayoutTest, AReadOpenedAgainTakesTheLayoutOfTheSameColumns) {
  const QString read = QStringLiteral("SELECT ID, CODIGO FROM T_ART");
  const FieldLayoutPtr first = openOn(cnn, read)->layout();
  EXPECT_EQ(openOn(cnn, read)->layout(), first);
  // Each differs from the first read in one thing of its second column.
  for (const char* other :
       {"SELECT ID, NOMBRE AS CODIGO FROM T_ART", "SELECT ID, ID AS CODIGO FROM T_ART",
        "SELECT ID, CODIGO AS Codigo FROM T_ART"}) {
    SCOPED_TRACE(other);
    const RecordsetPtr rs = openOn(cnn, QString::fromUtf8(other));
    ASSERT_NE(rs->layout(), first);
    const EngineColumn& was = first->columns()[1];
    const EngineColumn& now = rs->layout()->columns()[1];
    EXPECT_TRUE(was.name != now.name || was.type != now.type || was.definedSize != now.definedSize);
    EXPECT_EQ(rs->Fields(1).Name(), now.name);
  }
  EXPECT_EQ(openOn(cnn, read)->layout(), first);
}

}  // namespace
