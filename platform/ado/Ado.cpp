/*
 * Holds the type rules and SQL text helpers that the ADO objects share. The type predicates sort
 * DataTypeEnum values into families, and sqlLiteral uses them to turn a QVariant into T-SQL text
 * for either engine. The schema functions describe the columns of the schema rowsets, and raise
 * turns an error number into an Exception with the wording from errorText.
 */
#include "platform/ado/Ado.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>

namespace ado {

// Only the numbers listed have a wording. Others, such as adSqlError, get the general text, so a
// caller with a better description should build the Exception itself.
QString errorText(long number) {
  switch (number) {
    case adErrNoCurrentRecord:
      return QStringLiteral(
          "Either BOF or EOF is True, or the current record has been deleted. Requested operation "
          "requires a current record.");
    case adErrIllegalOperation:
      return QStringLiteral("Operation is not allowed in this context.");
    case adErrNotUpdatable:
      return QStringLiteral(
          "Current Recordset does not support updating. This may be a limitation of the provider, "
          "or "
          "of the selected locktype.");
    case adErrItemNotFound:
      return QStringLiteral(
          "Item cannot be found in the collection corresponding to the requested name or ordinal.");
    case adErrObjectClosed:
      return QStringLiteral("Operation is not allowed when the object is closed.");
    case adErrObjectOpen:
      return QStringLiteral("Operation is not allowed when the object is open.");
    case adErrInvalidConnection:
      return QStringLiteral(
          "The connection cannot be used to perform this operation. It is either closed or invalid "
          "in "
          "this context.");
    case adCommandTimeout:
      return QStringLiteral("Query timeout expired");
    default:
      return QStringLiteral("Unspecified error");
  }
}

bool isTextType(int type) {
  return type == adChar || type == adVarChar || type == adLongVarChar || type == adWChar ||
         type == adVarWChar || type == adLongVarWChar || type == adBSTR;
}

bool isBinaryType(int type) {
  return type == adBinary || type == adVarBinary || type == adLongVarBinary;
}

bool isNumericType(int type) {
  switch (type) {
    case adSmallInt:
    case adInteger:
    case adSingle:
    case adDouble:
    case adCurrency:
    case adDecimal:
    case adTinyInt:
    case adUnsignedTinyInt:
    case adUnsignedSmallInt:
    case adUnsignedInt:
    case adBigInt:
    case adNumeric:
      return true;
    default:
      return false;
  }
}

bool isDateType(int type) {
  return type == adDate || type == adDBDate || type == adDBTime || type == adDBTimeStamp;
}

// Types without a variable-length form here, adBSTR among them, come back unchanged.
int schemaDataType(int type) {
  switch (type) {
    case adVarChar:
    case adLongVarChar:
      return adChar;
    case adVarWChar:
    case adLongVarWChar:
      return adWChar;
    case adVarBinary:
    case adLongVarBinary:
      return adBinary;
    default:
      return type;
  }
}

bool hasScale(int type) { return type == adNumeric || type == adDecimal || type == adCurrency; }

namespace {

EngineColumn schemaColumn(const char* name, int type, long size) {
  EngineColumn c;
  c.name = QLatin1String(name);
  c.type = type;
  c.definedSize = size;
  return c;
}

}  // namespace

std::vector<EngineColumn> schemaTablesColumns() {
  std::vector<EngineColumn> columns;
  for (const char* name : {"TABLE_CATALOG", "TABLE_SCHEMA", "TABLE_NAME", "TABLE_TYPE"})
    columns.push_back(schemaColumn(name, adVarWChar, 128));
  return columns;
}

std::vector<EngineColumn> schemaColumnsColumns() {
  std::vector<EngineColumn> columns;
  for (const char* name : {"TABLE_CATALOG", "TABLE_SCHEMA", "TABLE_NAME", "COLUMN_NAME"})
    columns.push_back(schemaColumn(name, adVarWChar, 128));
  // OLE DB's types for these columns: unsigned where the rowset defines them so.
  columns.push_back(schemaColumn("ORDINAL_POSITION", adUnsignedInt, 4));
  columns.push_back(schemaColumn("IS_NULLABLE", adBoolean, 2));
  columns.push_back(schemaColumn("DATA_TYPE", adUnsignedSmallInt, 2));
  columns.push_back(schemaColumn("CHARACTER_MAXIMUM_LENGTH", adUnsignedInt, 4));
  columns.push_back(schemaColumn("NUMERIC_PRECISION", adUnsignedSmallInt, 2));
  columns.push_back(schemaColumn("NUMERIC_SCALE", adSmallInt, 2));
  return columns;
}

namespace {

// Doubling the apostrophes keeps the text inside its literal: o'brien becomes 'o''brien', or
// N'o''brien' when wide.
QString quoted(const QString& text, bool wide) {
  QString s = text;
  s.replace(QLatin1String("'"), QLatin1String("''"));
  return (wide ? QLatin1String("N'") : QLatin1String("'")) + s + QLatin1Char('\'');
}

}  // namespace

// Works from the column type first (boolean, numeric, binary) and then from the value's own type
// (dates, times, text). The order matters, because a value that no earlier branch takes ends up as
// quoted text.
std::optional<QString> sqlLiteral(const QVariant& v, int type, bool embedded) {
  // Tested before any type, so a null is written as NULL whatever the column.
  if (!v.isValid() || v.isNull()) return QStringLiteral("NULL");
  if (type == adBoolean) {
    // For example, " True " gives 1, "0" gives 0, "2.5" gives 1, and "yes" gives nullopt.
    if (v.typeId() == QMetaType::QString) {
      const QString s = v.toString().trimmed();
      if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return QStringLiteral("1");
      if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return QStringLiteral("0");
      bool ok = false;
      const double d = s.toDouble(&ok);
      if (!ok) return std::nullopt;
      return QString(d != 0 ? QStringLiteral("1") : QStringLiteral("0"));
    }
    return QString(v.toBool() ? QStringLiteral("1") : QStringLiteral("0"));
  }
  if (isNumericType(type)) {
    switch (v.typeId()) {
      // A bool's own text would be "true" or "false", which is not a numeric literal, so it is
      // written as a digit.
      case QMetaType::Bool:
        return QString(v.toBool() ? QStringLiteral("1") : QStringLiteral("0"));
      case QMetaType::Int:
      case QMetaType::UInt:
      case QMetaType::Long:
      case QMetaType::LongLong:
      case QMetaType::Short:
      case QMetaType::UShort:
      case QMetaType::ULongLong:
        return v.toString();
      case QMetaType::Double:
      case QMetaType::Float:
        // The shortest digits that read back as the same double: 0.1 is written 0.1, without the
        // tail of its binary value. QString::number uses a point whatever the locale.
        return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
      default: {
        // Texts and the runtime's own numeric types (Currency) convert through their text.
        static const QRegularExpression number(
            QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
        const QString s = v.toString().trimmed();
        // A text that is already a number is returned as written, so a long decimal keeps digits
        // that a double would lose. "1,5" does not match, fails the conversion below as well, and
        // gives nullopt.
        if (number.match(s).hasMatch()) return s;
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (!ok) return std::nullopt;
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
      }
    }
  }
  // Only a byte array becomes a hexadecimal literal. Any other value for a binary column goes on
  // to the date and text branches.
  if (isBinaryType(type) && v.typeId() == QMetaType::QByteArray)
    return QStringLiteral("0x") + QString::fromLatin1(v.toByteArray().toHex());
  // The embedded engine keeps dates as ISO text; SQL Server reads yyyymmdd whatever its
  // date format setting.
  const QString dateFormat = embedded ? QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")
                                      : QStringLiteral("yyyyMMdd hh:mm:ss.zzz");
  // Chosen by the value's type, not the column's, so a date sent to a text column takes this form
  // too. 5 March 2024 at 14:30 gives '2024-03-05 14:30:00.000' when embedded and '20240305
  // 14:30:00.000' for SQL Server.
  if (v.typeId() == QMetaType::QDateTime) return quoted(v.toDateTime().toString(dateFormat), false);
  // A plain date is given midnight, so it has the same layout as a full date and time.
  if (v.typeId() == QMetaType::QDate)
    return quoted(QDateTime(v.toDate(), QTime(0, 0)).toString(dateFormat), false);
  if (v.typeId() == QMetaType::QTime)
    return quoted(v.toTime().toString(QStringLiteral("hh:mm:ss.zzz")), false);
  if (!v.canConvert<QString>()) return std::nullopt;
  // The N prefix follows the column type. An integer for a varchar column also arrives here and is
  // quoted, so 5 becomes '5'.
  return quoted(v.toString(),
                type == adWChar || type == adVarWChar || type == adLongVarWChar || type == adBSTR);
}

// Doubling the closing bracket keeps it from ending the name: a]b becomes [a]]b].
QString bracketed(const QString& name) {
  return QLatin1Char('[') + QString(name).replace(QLatin1String("]"), QLatin1String("]]")) +
         QLatin1Char(']');
}

QString tableReference(const QString& name) {
  // dbo.Clientes passes through untouched, while Order Details becomes [Order Details]. A dot
  // counts as a qualifier, so a plain name that contains one must come already bracketed.
  if (name.contains(QLatin1Char('.')) || name.contains(QLatin1Char('['))) return name;
  return bracketed(name);
}

Exception::Exception(long number, const QString& description, const QString& source)
    : std::runtime_error(description.toStdString()),
      number_(number),
      description_(description),
      source_(source) {}

void raise(long number, const QString& source) {
  throw Exception(number, errorText(number), source);
}

}  // namespace ado
