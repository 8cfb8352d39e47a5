/*
 * Turns declared SQL types and result values into ADO types, sizes and precisions, and fits engine
 * values to them. Columns with a declaration go through typeOfDecl; expressions go through
 * typeOfExpression, which looks at the translator's kind first and at the rows second. Once a
 * column has its type, convertValue changes a value in place, while convertsValues and valueForm
 * express the same rules per column, without a value. Those three switches must agree: a type
 * changed in one alone would give different values depending on which path reads the row. No state
 * is kept between calls.
 */
#include "platform/ado/SqliteTypes.h"

#include "platform/tsql/DeclaredType.h"

#include <QDateTime>

#include <algorithm>
#include <climits>

namespace ado::sqlite {

// The name is matched exactly against upper-case spellings, in a chain where the first match
// returns. A length of zero or less counts as not given, so VARCHAR alone has size 1 while
// VARCHAR(25) has size 25.
TypeInfo typeOfDecl(const QString& decl) {
  const tsql::DeclaredType d = tsql::parseDeclaredType(decl);
  const QString& base = d.name;
  const bool max = d.max;
  const long n = long(d.length);
  const int scale = d.scale;
  const long kLong = 2147483647;
  // With max set, the column moves to the long variant of its type and the length is ignored:
  // VARCHAR becomes adLongVarChar of size 2147483647.
  auto text = [&](int type, int longType, long dflt) {
    if (max) return TypeInfo{longType, kLong, 255, 255};
    return TypeInfo{type, n > 0 ? n : dflt, 255, 255};
  };
  if (base == QLatin1String("VARCHAR")) return text(adVarChar, adLongVarChar, 1);
  if (base == QLatin1String("NVARCHAR")) return text(adVarWChar, adLongVarWChar, 1);
  if (base == QLatin1String("CHAR") || base == QLatin1String("CHARACTER"))
    return text(adChar, adLongVarChar, 1);
  if (base == QLatin1String("NCHAR")) return text(adWChar, adLongVarWChar, 1);
  if (base == QLatin1String("TEXT") || base == QLatin1String("CLOB"))
    return {adLongVarChar, kLong, 255, 255};
  // The size counts characters of two bytes, so it is half the byte limit: 2147483647 / 2 gives
  // 1073741823.
  if (base == QLatin1String("NTEXT")) return {adLongVarWChar, kLong / 2, 255, 255};
  if (base == QLatin1String("INT") || base == QLatin1String("INTEGER"))
    return {adInteger, 4, 10, 255};
  if (base == QLatin1String("SMALLINT")) return {adSmallInt, 2, 5, 255};
  if (base == QLatin1String("TINYINT")) return {adUnsignedTinyInt, 1, 3, 255};
  if (base == QLatin1String("BIGINT")) return {adBigInt, 8, 19, 255};
  if (base == QLatin1String("BIT") || base == QLatin1String("BOOLEAN"))
    return {adBoolean, 2, 255, 255};
  if (base == QLatin1String("FLOAT") || base == QLatin1String("DOUBLE"))
    return {adDouble, 8, 15, 255};
  if (base == QLatin1String("REAL")) return {adSingle, 4, 7, 255};
  // A missing precision becomes 18, while the scale is passed on as parsed. The scale matters
  // later too: convertValue turns whole numbers into doubles only for a scale above 0.
  if (base == QLatin1String("NUMERIC") || base == QLatin1String("DECIMAL"))
    return {adNumeric, 19, d.precision > 0 ? d.precision : 18, scale};
  if (base == QLatin1String("MONEY")) return {adCurrency, 8, 19, 4};
  // Shares adCurrency with MONEY, so values of both convert alike; only size and precision tell
  // them apart.
  if (base == QLatin1String("SMALLMONEY")) return {adCurrency, 4, 10, 4};
  if (base == QLatin1String("DATETIME") || base == QLatin1String("DATETIME2") ||
      base == QLatin1String("TIMESTAMP"))
    return {adDBTimeStamp, 16, 23, 3};
  if (base == QLatin1String("SMALLDATETIME")) return {adDBTimeStamp, 16, 16, 0};
  if (base == QLatin1String("DATE")) return {adDBDate, 3, 10, 0};
  if (base == QLatin1String("TIME")) return {adDBTime, 5, 16, 7};
  if (base == QLatin1String("UNIQUEIDENTIFIER")) return {adGUID, 16, 255, 255};
  if (base == QLatin1String("BINARY")) return {adBinary, n > 0 ? n : 1, 255, 255};
  if (base == QLatin1String("VARBINARY"))
    return max ? TypeInfo{adLongVarBinary, kLong, 255, 255}
               : TypeInfo{adVarBinary, n > 0 ? n : 1, 255, 255};
  if (base == QLatin1String("IMAGE") || base == QLatin1String("BLOB"))
    return {adLongVarBinary, kLong, 255, 255};
  // A name not matched above, an empty one included, is described as text: 8000 characters unless
  // a length was given.
  return {adVarChar, n > 0 ? n : 8000, 255, 255};
}

// One pass over the rows collects the facts, then kind decides; only an Unknown kind falls back on
// the values. row[col] is not range-checked, so each row must hold more than col values.
TypeInfo typeOfExpression(tsql::ColumnKind kind, const std::vector<std::vector<QVariant>>& rows,
                          size_t col) {
  int valueType = QMetaType::UnknownType;
  long longest = 0;
  bool wide = false;  // an integer outside 32 bits
  for (const auto& row : rows) {
    const QVariant& v = row[col];
    if (!v.isValid() || v.isNull()) continue;
    // The first value that is not Null fixes the type; later values of another type do not change
    // it, though they can still raise longest or set wide.
    if (valueType == QMetaType::UnknownType) valueType = v.typeId();
    if (v.typeId() == QMetaType::QString) longest = std::max(longest, long(v.toString().size()));
    if (v.typeId() == QMetaType::LongLong) {
      const qlonglong x = v.toLongLong();
      // One value is enough and the flag stays set: a single 2147483648 among small numbers makes
      // the whole column adBigInt.
      wide = wide || x > INT_MAX || x < INT_MIN;
    }
  }
  const TypeInfo integer = wide ? TypeInfo{adBigInt, 8, 19, 255} : TypeInfo{adInteger, 4, 10, 255};
  switch (kind) {
    case tsql::ColumnKind::Integer:
      return integer;
    case tsql::ColumnKind::Numeric:
      return {adNumeric, 19, 38, 4};
    case tsql::ColumnKind::Float:
      return {adDouble, 8, 15, 255};
    case tsql::ColumnKind::DateTime:
      return {adDBTimeStamp, 16, 23, 3};
    case tsql::ColumnKind::Bit:
      return {adBoolean, 2, 255, 255};
    case tsql::ColumnKind::Binary:
      return {adVarBinary, 8000, 255, 255};
    case tsql::ColumnKind::Text:
      // The size is that of the longest text, and at least 1: 'ab' and 'abcd' give 4, while no
      // rows or only empty texts give 1.
      return {adVarChar, std::max(longest, 1L), 255, 255};
    // Leaves this switch so that the one below can choose by the type of the values.
    case tsql::ColumnKind::Unknown:
      break;
  }
  switch (valueType) {
    case QMetaType::LongLong:
      return integer;
    case QMetaType::Double:
      return {adDouble, 8, 15, 255};
    case QMetaType::QByteArray:
      return {adVarBinary, 8000, 255, 255};
    case QMetaType::QDateTime:
      return {adDBTimeStamp, 16, 23, 3};
    case QMetaType::QString:
      return {adVarChar, std::max(longest, 1L), 255, 255};
    default:
      return integer;  // only Nulls: SQL Server types a bare NULL as int
  }
}

// The column's type picks the target and the value's own type decides whether anything happens: a
// pairing not handled here leaves v untouched.
void convertValue(QVariant& v, const EngineColumn& c) {
  const int id = v.typeId();
  if (id == QMetaType::UnknownType) return;  // Null
  // The session gives integers as qlonglong and reals as double: read them as such, without
  // QVariant's conversion machinery, and leave a value of the right type alone.
  const bool integer = id == QMetaType::LongLong;
  const bool real = id == QMetaType::Double;
  // The cast reads the variant's storage directly, which is valid only while v holds a qlonglong;
  // that is why calls to it sit behind the integer test.
  auto asInteger = [&] { return *static_cast<const qlonglong*>(v.constData()); };
  switch (c.type) {
    case adChar:
    case adWChar:
      // SQL Server pads fixed-length texts to their length.
      if (id == QMetaType::QString) {
        // text points into v, so the padded copy is built before the assignment replaces what it
        // points to. A text already long enough is not cut: with size 5, "A1" gains three blanks
        // and "ABCDEFG" stays.
        const QString* text = static_cast<const QString*>(v.constData());
        if (text->size() < c.definedSize)
          v = text->leftJustified(int(c.definedSize), QLatin1Char(' '));
      }
      return;
    case adBoolean:
      if (integer) v = QVariant(asInteger() != 0);
      // real was worked out before the line above could replace v, so a value just turned into a
      // bool is not read as a double.
      if (real) v = QVariant(*static_cast<const double*>(v.constData()) != 0);
      return;
    case adInteger:
    case adSmallInt:
    case adUnsignedTinyInt:
      if (integer) v = QVariant(int(asInteger()));
      return;
    case adDouble:
    case adSingle:
    case adCurrency:
      if (integer) v = QVariant(double(asInteger()));
      return;
    case adNumeric:
      // With scale 4 a whole 3 becomes 3.0; with scale 0 it stays a qlonglong.
      if (integer && c.numericScale > 0) v = QVariant(double(asInteger()));
      return;
    default:
      return;
  }
}

// Must answer true for each type that convertValue can change, or a caller relying on it would
// hand out unconverted values.
bool convertsValues(const EngineColumn& c) {
  switch (c.type) {
    case adChar:
    case adWChar:
    case adBoolean:
    case adInteger:
    case adSmallInt:
    case adUnsignedTinyInt:
    case adDouble:
    case adSingle:
    case adCurrency:
      return true;
    case adNumeric:
      return c.numericScale > 0;
    default:
      return false;
  }
}

// Types not listed keep the ValueForm as constructed, which matches the default branch of
// convertValue.
tsql::ValueForm valueForm(const EngineColumn& c) {
  using Integer = tsql::ValueForm::Integer;
  tsql::ValueForm f;
  switch (c.type) {
    case adChar:
    case adWChar:
      // definedSize is a long, which is wider than int on some platforms, so it is capped before
      // the cast to keep it from wrapping.
      f.padTo = int(std::min<long>(c.definedSize, INT_MAX));
      break;
    case adBoolean:
      f.integer = Integer::Bool;
      // Needed besides integer because convertValue also turns a double into a bool, so that 0.5
      // becomes true.
      f.realAsBool = true;
      break;
    case adInteger:
    case adSmallInt:
    case adUnsignedTinyInt:
      f.integer = Integer::Int;
      break;
    case adDouble:
    case adSingle:
    case adCurrency:
      f.integer = Integer::Double;
      break;
    case adNumeric:
      if (c.numericScale > 0) f.integer = Integer::Double;
      break;
    default:
      break;
  }
  return f;
}

// Wider and narrower than what typeOfDecl yields: adDecimal counts although DECIMAL is mapped to
// adNumeric, while date types do not count although they carry a precision there.
bool isPrecisionType(int type) {
  switch (type) {
    case adInteger:
    case adSmallInt:
    case adUnsignedTinyInt:
    case adBigInt:
    case adDouble:
    case adSingle:
    case adCurrency:
    case adNumeric:
    case adDecimal:
      return true;
    default:
      return false;
  }
}

}  // namespace ado::sqlite
