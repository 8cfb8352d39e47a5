/*
 * Checks ParseJson and the JsonValue reads on literal texts, from well-formed trees to cut,
 * malformed and very deep ones. A test parses its text and reads the tree through the public
 * members. Tables of cases run in a loop and print the text or item number on failure, since the
 * same EXPECT line serves the whole table.
 */
#include <gtest/gtest.h>

#include "platform/json/JsonReader.h"
#include "platform/vb/Regional.h"

using json::JsonValue;
using json::ParseJson;

namespace {

// Holds a null, whole and fractional numbers, flags and a list of two, so one text serves reads by
// key, by position and by type.
const char* kProductInfo = R"({"data":{"description":"Yerba 1kg","imageName":"a.b.png",
  "descriptionBrand":null,"prices":[
  {"commerce":"Tienda Uno","priceDate":"2025-03-14T10:22:00","isAvailable":true,
   "availableQuantity":12,"currentPrice":1234.5,"url":"https://x/1"},
  {"commerce":"Tienda Dos","priceDate":"2025-03-15","isAvailable":false,
   "availableQuantity":0,"currentPrice":99,"url":""}]}})";

}  // namespace

TEST(ParseJson, ReadsNestedObjectsAndListsFromOne) {
  const auto r = ParseJson(QString::fromUtf8(kProductInfo));
  ASSERT_TRUE(r.has_value());
  const JsonValue& data = (*r)[QStringLiteral("data")];
  EXPECT_EQ(data[QStringLiteral("description")].Value(), QVariant(QStringLiteral("Yerba 1kg")));
  const JsonValue& prices = data[QStringLiteral("prices")];
  ASSERT_EQ(prices.Count(), 2);
  const JsonValue& first = prices.Item(1);
  EXPECT_EQ(first[QStringLiteral("commerce")].Text(), QStringLiteral("Tienda Uno"));
  EXPECT_EQ(first[QStringLiteral("isAvailable")].Value(), QVariant(true));
  EXPECT_EQ(first[QStringLiteral("availableQuantity")].Value(), QVariant(qlonglong(12)));
  EXPECT_EQ(first[QStringLiteral("currentPrice")].Text(), QStringLiteral("1234.5"));
  EXPECT_DOUBLE_EQ(first[QStringLiteral("currentPrice")].Value().toDouble(), 1234.5);
  EXPECT_EQ(prices.Item(2)[QStringLiteral("commerce")].Text(), QStringLiteral("Tienda Dos"));
  // Positions run from 1 to 2 here, so 0 and 3 are the nearest ones outside.
  EXPECT_TRUE(prices.Item(0).IsMissing());
  EXPECT_TRUE(prices.Item(3).IsMissing());
  EXPECT_EQ(data.Keys(), (QStringList{"description", "imageName", "descriptionBrand", "prices"}));
}

TEST(ParseJson, KeysAreCaseSensitiveMissingReadsEmptyNullIsItsOwn) {
  const auto r = ParseJson(QStringLiteral(R"({"Desc":"x","brand":null})"));
  ASSERT_TRUE(r.has_value());
  EXPECT_TRUE((*r)[QStringLiteral("desc")].IsMissing());
  EXPECT_FALSE(r->Exists(QStringLiteral("desc")));
  EXPECT_EQ((*r)[QStringLiteral("desc")].Value(), QVariant(QString()));
  // This tells a missing member from a null one: its QVariant holds an empty text and is not null,
  // while the null member's is.
  EXPECT_FALSE((*r)[QStringLiteral("desc")].Value().isNull());
  EXPECT_TRUE((*r)[QStringLiteral("brand")].IsNull());
  EXPECT_TRUE((*r)[QStringLiteral("brand")].Value().isNull());
  EXPECT_TRUE(r->Exists(QStringLiteral("brand")));
  // Reading through a missing member or a scalar stays missing, never a fault.
  EXPECT_TRUE((*r)[QStringLiteral("x")][QStringLiteral("y")].Item(1).IsMissing());
  EXPECT_TRUE((*r)[QStringLiteral("Desc")][QStringLiteral("y")].IsMissing());
  EXPECT_EQ((*r)[QStringLiteral("Desc")].Count(), 0);
}

// The first character after the blanks decides: a lone scalar is valid JSON but gives nothing, and
// so does an object with an x before it.
TEST(ParseJson, OnlyAnObjectOrListGivesAResult) {
  struct Case {
    const char* text;
    bool result;
  } cases[] = {
      {"", false},         {"   ", false},  {"42", false},     {"\"x\"", false},
      {"null", false},     {"true", false}, {"<html>", false}, {"x{\"a\":1}", false},
      {" \r\n\t{}", true}, {"[]", true},    {"  [1]", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ParseJson(QString::fromUtf8(c.text)).has_value(), c.result) << c.text;
}

// A scalar enters the tree only when its token is complete, so the string cut short leaves no b. A
// container enters when it opens, so the second object of the list counts as an item though it has
// no member yet. Text after the closed root is a fault too, but by then the whole object is built.
TEST(ParseJson, MalformedTextKeepsWhatWasReadBeforeTheFault) {
  struct Case {
    const char* text;
    const char* keys;  // top-level keys read, joined by ","
    int listCount;     // items of "l", -1 when "l" is missing
  } cases[] = {
      {R"({"a":1,"l":[1,2,)", "a,l", 2}, {R"({"a":1,"l":[1,2)", "a,l", 2},
      {R"({"a":1,"b":"cut)", "a", -1},   {R"({"a":1,"b":)", "a", -1},
      {R"({"a":1,"b")", "a", -1},        {R"({"a":1,,"b":2})", "a", -1},
      {R"({"a":1} trailing)", "a", -1},  {R"({"a":1,"l":[{"x":1},{"y":)", "a,l", 2},
      {R"({"a":tru})", "", -1},
  };
  for (const auto& c : cases) {
    const auto r = ParseJson(QString::fromUtf8(c.text));
    ASSERT_TRUE(r.has_value()) << c.text;
    EXPECT_EQ(r->Keys().join(QLatin1Char(',')), QString::fromUtf8(c.keys)) << c.text;
    // -1 separates an absent l from an empty list, since Count() is 0 for both.
    const JsonValue& l = (*r)[QStringLiteral("l")];
    EXPECT_EQ(l.IsMissing() ? -1 : l.Count(), c.listCount) << c.text;
  }
  // The object cut inside keeps its completed member.
  const auto r = ParseJson(QStringLiteral(R"({"l":[{"x":1},{"y":)"));
  EXPECT_EQ((*r)[QStringLiteral("l")].Item(1)[QStringLiteral("x")].Text(), QStringLiteral("1"));
  EXPECT_EQ((*r)[QStringLiteral("l")].Item(2).Count(), 0);
}

// 9007199254740993 is 2^53 + 1, which a double cannot hold, so the last check passes only if the
// value comes from the digits. 12345678901234567890 is above the qlonglong maximum,
// 9223372036854775807, so it reads as a double while its text stays exact.
TEST(ParseJson, NumbersKeepTheirWrittenDigits) {
  const auto r =
      ParseJson(QStringLiteral(R"([0.1, -7, 12345678901234567890, 1e3, 2.50, 9007199254740993])"));
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->Item(1).Text(), QStringLiteral("0.1"));
  EXPECT_EQ(r->Item(2).Value(), QVariant(qlonglong(-7)));
  EXPECT_EQ(r->Item(3).Text(), QStringLiteral("12345678901234567890"));
  EXPECT_EQ(r->Item(3).Value().typeId(), QMetaType::Double);  // beyond 64 bits
  EXPECT_DOUBLE_EQ(r->Item(4).Number(), 1000.0);
  EXPECT_EQ(r->Item(5).Text(), QStringLiteral("2.50"));
  EXPECT_EQ(r->Item(6).Value(), QVariant(qlonglong(9007199254740993LL)));
}

TEST(ParseJson, MoneyFromTheWrittenDigitsWhateverTheRegion) {
  vb::ScopedRegional spanish(vb::Regional::spanish());  // comma decimals must not matter
  const auto r =
      ParseJson(QStringLiteral(R"([1234.5, 99, 0.00005, 0.00015, 1e3, -2.5, 1e20, "12.5", null])"));
  ASSERT_TRUE(r.has_value());
  // scaled is the amount times 10000. 0.00005 becomes 0.5, a tie that goes to the even 0, and
  // 0.00015 becomes 1.5, a tie that goes to 2. 1e20 does not fit a 64-bit scaled amount, and the
  // quoted 12.5 and the null are not numbers.
  struct Case {
    int item;
    bool ok;
    qint64 scaled;
  } cases[] = {
      {1, true, 12345000}, {2, true, 990000},   {3, true, 0},  // half to even
      {4, true, 2},        {5, true, 10000000}, {6, true, -25000},
      {7, false, 0},       {8, false, 0},       {9, false, 0},
  };
  for (const auto& c : cases) {
    vb::Currency money;
    EXPECT_EQ(r->Item(c.item).ToCurrency(&money), c.ok) << c.item;
    if (c.ok) {
      EXPECT_EQ(money.scaled(), c.scaled) << c.item;
    }
  }
}

TEST(ParseJson, TextEscapesAndUnicode) {
  // In the raw literal the escapes reach the parser undecoded, while ñ goes in as UTF-8, in a
  // value and as a key.
  const auto r = ParseJson(QString::fromUtf8(R"({"t":"Jos\u00e9 \"ñ\"\n","ñ":1})"));
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ((*r)[QStringLiteral("t")].Text(), QString::fromUtf8("José \"ñ\"\n"));
  EXPECT_EQ((*r)[QString::fromUtf8("ñ")].Text(), QStringLiteral("1"));
}

TEST(ParseJson, ARepeatedKeyTakesTheLastValue) {
  const auto r = ParseJson(QStringLiteral(R"({"a":1,"b":2,"a":{"c":3}})"));
  // The second a turns a number into an object but stays in the place of the first.
  EXPECT_EQ(r->Keys(), (QStringList{"a", "b"}));
  EXPECT_EQ((*r)[QStringLiteral("a")][QStringLiteral("c")].Text(), QStringLiteral("3"));
}

TEST(ParseJson, DeepNestingStopsWithoutExhaustingTheStack) {
  const QString deep = QString(100000, QLatin1Char('[')) + QString(100000, QLatin1Char(']'));
  const auto r = ParseJson(deep);
  ASSERT_TRUE(r.has_value());
  int depth = 0;
  // 256 lists are built and the 257th is refused, so the innermost one is empty. The loop counts
  // only lists that have an item, which makes 255.
  for (const JsonValue* v = &*r; v->IsArray() && v->Count() > 0; v = &v->Item(1)) ++depth;
  EXPECT_EQ(depth, json::kMaxDepth - 1);
}
