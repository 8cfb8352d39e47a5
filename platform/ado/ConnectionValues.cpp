/*
 * Runs text whose "?" markers take a list of variants. runValues turns each variant into a marker
 * value and gives them to the embedded engine; nullopt means nothing was run, and the caller falls
 * back to a Command with one parameter a value. The two ExecuteValues share that path and differ
 * in what they return, a recordset or bare rows.
 */
#include "platform/ado/ConnectionValues.h"

#include "platform/ado/Command.h"
#include "platform/ado/Connection.h"

#include <limits>

namespace ado {

// Types not listed, an invalid variant among them, are treated as text.
int typeOfValue(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
      return adBigInt;
    case QMetaType::Double:
    case QMetaType::Float:
      return adDouble;
    case QMetaType::Bool:
      return adBoolean;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
      return adDBTimeStamp;
    case QMetaType::QByteArray:
      return adVarBinary;
    default:
      return adVarChar;
  }
}

// Common cases are filled in directly and the rest go through sqlLiteral. False means no literal
// could be made, and out is then unchanged. Since out may hold an earlier value, each direct case
// sets kind, sign and text.
bool markerValueOf(const QVariant& v, int type, tsql::MarkerValue& out) {
  using Kind = tsql::MarkerValue::Kind;
  const auto set = [&out](Kind kind, bool negative, const QString& text) {
    out.kind = kind;
    out.negative = negative;
    out.text = text;
    return true;
  };
  if (!v.isValid() || v.isNull()) return set(Kind::Null, false, QString());
  const int id = v.typeId();
  // The text is taken as it is, without quoting. A text meant for a boolean or numeric type is
  // left to sqlLiteral. The casts here and below read the variant's storage directly, so each must
  // match the type id just tested.
  if (id == QMetaType::QString && type != adBoolean && !isNumericType(type)) {
    const bool wide =
        type == adWChar || type == adVarWChar || type == adLongVarWChar || type == adBSTR;
    return set(wide ? Kind::National : Kind::Text, false,
               *static_cast<const QString*>(v.constData()));
  }
  if (isNumericType(type) && (id == QMetaType::Int || id == QMetaType::LongLong)) {
    const qlonglong n = id == QMetaType::Int ? *static_cast<const int*>(v.constData())
                                             : *static_cast<const qlonglong*>(v.constData());
    // The lowest 64-bit value has no positive counterpart, so negating it would overflow; it goes
    // to sqlLiteral instead. For -5 the sign is kept in negative and the text is "5".
    if (n > std::numeric_limits<qlonglong>::min()) {
      out.kind = Kind::Integer;
      out.negative = n < 0;
      out.text.setNum(n < 0 ? -n : n);
      return true;
    }
  }
  // A flag is the literal 1 or 0, whatever the column.
  if (id == QMetaType::Bool && (type == adBoolean || isNumericType(type))) {
    static const QString one = QStringLiteral("1"), zero = QStringLiteral("0");
    return set(Kind::Integer, false, *static_cast<const bool*>(v.constData()) ? one : zero);
  }
  const std::optional<QString> literal = sqlLiteral(v, type, true);
  if (!literal) return false;
  out = tsql::MarkerValue::fromLiteral(*literal);
  return true;
}

std::optional<tsql::MarkerValue> markerValueOf(const QVariant& v, int type) {
  tsql::MarkerValue m;
  if (!markerValueOf(v, type, m)) return std::nullopt;
  return m;
}

// On the embedded engine the values go to the engine as they are; elsewhere (and for a value
// the engine cannot bind) a Command with one input parameter a value runs the text.
std::optional<EngineOutcome> Connection::runValues(const QString& text,
                                                   const QVariantList& values) {
  if (!embedded() || State() != adStateOpen || text.isEmpty()) return std::nullopt;
  std::vector<tsql::MarkerValue> marked;
  marked.reserve(size_t(values.size()));
  // All values are converted before anything runs or the errors are cleared, so one that cannot be
  // bound leaves the connection untouched for the fallback.
  for (const QVariant& v : values) {
    std::optional<tsql::MarkerValue> m = markerValueOf(v, v.isNull() ? adVarChar : typeOfValue(v));
    if (!m) return std::nullopt;
    marked.push_back(std::move(*m));
  }
  clearErrors();
  bool tooFew = false;
  EngineOutcome out = runMarked(text, marked, tooFew);
  // Nothing ran in this case, so the Command can take the text without executing it twice.
  if (tooFew) return std::nullopt;  // the command says why
  return out;
}

RecordsetPtr Connection::ExecuteValues(const QString& text, const QVariantList& values,
                                       long* recordsAffected) {
  if (std::optional<EngineOutcome> out = runValues(text, values)) {
    if (recordsAffected) *recordsAffected = long(out->recordsAffected);
    auto rs = std::make_shared<Recordset>();
    if (out->errors.empty())
      rs->attach(shared_from_this(), text, std::move(out->results), adOpenForwardOnly,
                 adLockReadOnly);
    return rs;
  }
  Command cmd;
  // shared_from_this() throws when no shared_ptr owns the connection.
  cmd.setActiveConnection(shared_from_this());
  cmd.setCommandText(text);
  cmd.setCommandType(adCmdText);
  // A Command has its own timeout of 30 seconds, so the connection's must be handed over.
  cmd.setCommandTimeout(commandTimeout_);
  for (const QVariant& v : values)
    cmd.Parameters().Append(cmd.CreateParameter(
        QString(), v.isNull() ? int(adVarChar) : int(adEmpty), adParamInput, 0, v));
  RecordsetPtr rs = cmd.Execute(recordsAffected);
  // Callers can use the result without a null test, as the rows overload below does.
  return rs ? rs : std::make_shared<Recordset>();
}

bool Connection::ExecuteValues(const QString& text, const QVariantList& values,
                               std::vector<std::vector<QVariant>>& rows) {
  rows.clear();
  if (std::optional<EngineOutcome> out = runValues(text, values)) {
    if (!out->errors.empty()) return false;
    if (!out->results.empty()) {
      EngineResult& first = out->results.front();
      rows = std::move(first.rows);
      for (auto& r : rows)
        if (r.size() != first.columns.size()) r.resize(first.columns.size());
    }
    return true;
  }
  // Two arguments select the overload that returns a recordset.
  RecordsetPtr rs = ExecuteValues(text, values);
  if (errors_.Count() > 0) return false;
  // A text that gave no result set still succeeded: true, with rows empty.
  if (rs->State() != adStateOpen) return true;
  const int n = rs->Fields().Count();
  for (; !rs->EOF(); rs->MoveNext()) {
    std::vector<QVariant>& row = rows.emplace_back();
    row.reserve(size_t(n));
    for (int i = 0; i < n; ++i) row.push_back(rs->Fields(i).Value());
  }
  return true;
}

}  // namespace ado
