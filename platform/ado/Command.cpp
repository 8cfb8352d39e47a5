/*
 * Runs a command in one of two ways and turns the outcome into a Recordset. A text command on an
 * open embedded connection has its values bound to the markers; anything else is written out by
 * batchText as one batch with the values as literals. Both ways end in finish, which reads output
 * parameters and attaches the results. values_ and kept_ run in parallel and survive between runs,
 * so a repeated command converts only the values that changed. Bad or missing values are recorded
 * on the connection as errors, while a missing connection raises.
 */
#include "platform/ado/Command.h"

#include <bit>

#include "platform/ado/Connection.h"
#include "platform/ado/ConnectionValues.h"

#include <limits>

namespace ado {

namespace {

// An empty name stays empty, which batchText takes as a parameter passed by position; "id" becomes
// "@id".
QString parameterName(const Parameter& p) {
  const QString n = p.Name().trimmed();
  return n.isEmpty() || n.startsWith(QLatin1Char('@')) ? n : QLatin1Char('@') + n;
}

// The type a parameter created without one takes from its value.
int typeOf(const Parameter& p) { return p.Type() != adEmpty ? p.Type() : typeOfValue(p.Value()); }

// Gives the type for the DECLARE of an output parameter. With no size, variable-length types
// become MAX and fixed ones get length 1: adVarChar of size 20 is VARCHAR(20), of size 0
// VARCHAR(MAX). Types not listed are declared as VARCHAR.
QString sqlType(const Parameter& p) {
  const long n = p.Size();
  const QString len = n > 0 ? QString::number(n) : QStringLiteral("MAX");
  switch (typeOf(p)) {
    case adChar:
      return QStringLiteral("CHAR(%1)").arg(n > 0 ? n : 1);
    case adWChar:
      return QStringLiteral("NCHAR(%1)").arg(n > 0 ? n : 1);
    case adVarWChar:
    case adLongVarWChar:
    case adBSTR:
      return QStringLiteral("NVARCHAR(%1)").arg(len);
    case adInteger:
      return QStringLiteral("INT");
    case adSmallInt:
      return QStringLiteral("SMALLINT");
    case adTinyInt:
    case adUnsignedTinyInt:
      return QStringLiteral("TINYINT");
    case adBigInt:
      return QStringLiteral("BIGINT");
    case adBoolean:
      return QStringLiteral("BIT");
    case adDouble:
      return QStringLiteral("FLOAT");
    case adSingle:
      return QStringLiteral("REAL");
    case adCurrency:
      return QStringLiteral("MONEY");
    case adNumeric:
    case adDecimal:
      return QStringLiteral("NUMERIC(%1,%2)").arg(p.Precision()).arg(p.NumericScale());
    case adDate:
    case adDBDate:
    case adDBTime:
    case adDBTimeStamp:
      return QStringLiteral("DATETIME");
    case adGUID:
      return QStringLiteral("UNIQUEIDENTIFIER");
    case adBinary:
    case adVarBinary:
    case adLongVarBinary:
      return QStringLiteral("VARBINARY(%1)").arg(len);
    default:
      return QStringLiteral("VARCHAR(%1)").arg(len);
  }
}

bool isOutput(const Parameter& p) {
  return p.Direction() == adParamOutput || p.Direction() == adParamInputOutput ||
         p.Direction() == adParamReturnValue;
}

// Shared by the bound and the literal road, so too few values give the same message on either.
const QString kNoValue = QStringLiteral("No value given for one or more required parameters.");

}  // namespace

Parameter& Parameters::Item(int index) const {
  if (index < 0 || index >= Count()) raise(adErrItemNotFound, QStringLiteral("ADODB.Parameters"));
  return *items_[size_t(index)];
}

// The leading "@" is ignored on both sides and case does not matter, so "ID" finds "@id". If two
// parameters share a name, the first is returned.
Parameter& Parameters::Item(const QString& name) const {
  const QString wanted = name.startsWith(QLatin1Char('@')) ? name.mid(1) : name;
  for (const ParameterPtr& p : items_) {
    const QString have = p->Name().startsWith(QLatin1Char('@')) ? p->Name().mid(1) : p->Name();
    if (have.compare(wanted, Qt::CaseInsensitive) == 0) return *p;
  }
  raise(adErrItemNotFound, QStringLiteral("ADODB.Parameters"));
}

void Parameters::Delete(int index) {
  // Called only for its range check, which raises before erase could be given an iterator outside
  // the list.
  Item(index);
  items_.erase(items_.begin() + index);
}

ParameterPtr Command::CreateParameter(const QString& name, int type, int direction, long size,
                                      const QVariant& value) const {
  return std::make_shared<Parameter>(name, type, direction, size, value);
}

// Returns the whole batch, or an empty string with the reason in error. Execute relies on the
// empty string to know that nothing may be run.
QString Command::batchText(bool embedded, QString* error) const {
  QString why;
  QStringList literals;
  // One literal for each parameter, outputs included, so that literals[i] always belongs to
  // parameters_(i).
  for (const ParameterPtr& p : parameters_) {
    const std::optional<QString> lit = sqlLiteral(p->Value(), typeOf(*p), embedded);
    if (!lit) {
      why = QStringLiteral("Application uses a value of the wrong type for the current operation.");
      break;
    }
    literals << *lit;
  }
  QString batch;
  // For a return value "ret", an input "id" of 5 and an integer output "total", the lines are
  // DECLARE @__p1 INT, DECLARE @__p3 INT, EXEC @__p1 = Proc @id = 5, @total = @__p3 OUTPUT, and
  // SELECT @__p1 AS [@ret], @__p3 AS [@total].
  if (why.isEmpty() && type_ == adCmdStoredProc) {
    QStringList declares, args, outputs;
    QString returnTo;
    for (int i = 0; i < parameters_.Count(); ++i) {
      const Parameter& p = parameters_(i);
      const QString name = parameterName(p);
      // Numbered by position, so unnamed parameters get distinct variables too.
      const QString var = QStringLiteral("@__p%1").arg(i + 1);
      if (isOutput(p)) {
        declares << QStringLiteral("DECLARE %1 %2")
                        .arg(var, p.Direction() == adParamReturnValue ? QStringLiteral("INT")
                                                                      : sqlType(p));
        // Only an input-output parameter carries its value in; a plain output variable starts as
        // NULL.
        if (p.Direction() == adParamInputOutput)
          declares << QStringLiteral("SET %1 = %2").arg(var, literals[i]);
        outputs << QStringLiteral("%1 AS [%2]").arg(var, name.isEmpty() ? var : name);
      }
      if (p.Direction() == adParamReturnValue)
        returnTo = var + QStringLiteral(" = ");
      else if (isOutput(p))
        args << (name.isEmpty() ? var : name + QStringLiteral(" = ") + var) +
                    QStringLiteral(" OUTPUT");
      else
        args << (name.isEmpty() ? literals[i] : name + QStringLiteral(" = ") + literals[i]);
    }
    declares << QStringLiteral("EXEC ") + returnTo + text_.trimmed() +
                    (args.isEmpty() ? QString()
                                    : QLatin1Char(' ') + args.join(QStringLiteral(", ")));
    // Must stay the last statement, with its columns in parameter order: finish takes the last
    // result as the outputs and matches them by position.
    if (!outputs.isEmpty())
      declares << QStringLiteral("SELECT ") + outputs.join(QStringLiteral(", "));
    batch = declares.join(QLatin1Char('\n'));
  } else if (why.isEmpty() && type_ == adCmdTable) {
    batch = QStringLiteral("SELECT * FROM ") + tableReference(text_.trimmed());
  } else if (why.isEmpty()) {
    // No result means that the literals do not cover the markers, and this is reported as a
    // missing value.
    const std::optional<QString> bound =
        tsql::writeMarkers(text_, tsql::markerPositions(text_), literals);
    if (bound)
      batch = *bound;
    else
      why = kNoValue;
  }
  if (!why.isEmpty()) {
    if (error) *error = why;
    return QString();
  }
  return batch;
}

// Brings values_[i] up to date, skipping the conversion when kept_[i] shows that it already holds
// this value with this type. False means that the value cannot be bound, and the caller must take
// the literal road.
bool Command::markValue(const QVariant& v, int id, bool null, int type, size_t i) {
  Kept& k = kept_[i];
  tsql::MarkerValue& m = values_[i];
  if (id == QMetaType::QString) {
    // A text still holds the characters of its last value: the same characters of the same
    // type are the same value (a shared text cannot change while the value holds it).
    const QString& s = *static_cast<const QString*>(v.constData());
    const bool texto =
        m.kind == tsql::MarkerValue::Kind::Text || m.kind == tsql::MarkerValue::Kind::National;
    if (k.kept && k.text && k.type == type && texto && m.text.constData() == s.constData() &&
        m.text.size() == s.size() && !null)
      return true;
    if (type == adVarChar && !null) {  // as markerValueOf makes a text's value
      m.kind = tsql::MarkerValue::Kind::Text;
      m.negative = false;
      m.text = s;
    } else if (!markerValueOf(v, type, m)) {
      return false;
    }
    // The members are bits, type, kept, text and integer, in that order. The last two tell which
    // kind of value is held, so equal bits of different kinds never match.
    k = {0, type, true, true};
    return true;
  }
  // A Null of a number's type holds a number too (its zero): it is never the value kept.
  if (null) {
    k.kept = false;
    return markerValueOf(v, type, m);
  }
  if ((id == QMetaType::Int || id == QMetaType::LongLong) && isNumericType(type)) {
    // A key's complement or a count: mostly the number of the row before. As a number its
    // value is its digits, whether it came as an int or a long long.
    const qint64 n = id == QMetaType::Int ? *static_cast<const int*>(v.constData())
                                          : *static_cast<const qlonglong*>(v.constData());
    // An int is widened with its sign first, so -1 as an int and -1 as a long long have the same
    // bits and count as the same value.
    if (k.kept && k.integer && k.bits == quint64(n) && k.type == type) return true;
    // Cleared before converting, so a failed conversion cannot leave the entry claiming a value it
    // does not hold.
    k.kept = false;
    if (!markerValueOf(v, type, m)) return false;
    k = {quint64(n), type, true, false, true};
    return true;
  }
  if (id != QMetaType::Double) {
    k.kept = false;
    return markerValueOf(v, type, m);
  }
  // Compared as bits and not as numbers: 0.0 and -0.0 stay distinct, and a NaN matches itself. The
  // integer test below is needed because integer 0 and double 0.0 have the same bits.
  const quint64 bits = std::bit_cast<quint64>(*static_cast<const double*>(v.constData()));
  if (!k.kept || k.text || k.integer || k.bits != bits || k.type != type) {
    k.kept = false;
    if (!markerValueOf(v, type, m)) return false;
    k = {bits, type, true, false};
  }
  return true;
}

// Reads connection_ without testing it, so callers must have ruled out a missing connection, as
// Execute and ExecuteValues do.
bool Command::bindsItself() const {
  return type_ != adCmdStoredProc && type_ != adCmdTable && !text_.isEmpty() &&
         connection_->State() == adStateOpen && connection_->embedded();
}

EngineOutcome Command::runValues(bool& tooFew) {
  // The timeout belongs to the connection, so the command's own is lent to it for this run and the
  // previous one put back.
  const int saved = connection_->CommandTimeout();
  connection_->setCommandTimeout(timeout_);
  EngineOutcome out = connection_->runMarked(text_, values_, tooFew);
  connection_->setCommandTimeout(saved);
  return out;
}

// An empty result means that this road does not apply and nothing was run. tooFew is a different
// answer: the command was tried with fewer values than markers, and the caller must refuse it, not
// retry it as a batch.
std::optional<EngineOutcome> Command::runMarked(bool& tooFew) {
  tooFew = false;
  if (!bindsItself()) return std::nullopt;
  // The values of the last run are overwritten in place: a command runs again and again with
  // as many.
  values_.resize(size_t(parameters_.Count()));
  // Kept the same size as values_, because markValue uses one index for both.
  kept_.resize(values_.size());
  size_t i = 0;
  for (const ParameterPtr& p : parameters_) {
    // Binding only sends values in, so one output parameter sends the whole command to the batch
    // road.
    if (isOutput(*p)) return std::nullopt;
    const QVariant& v = p->Value();
    if (!markValue(v, v.typeId(), v.isNull(), typeOf(*p), i++)) return std::nullopt;
  }
  return runValues(tooFew);
}

// Binds the lists end to end, as if they were one: lists of 2 and 3 values fill markers 0 to 4.
// The command's own parameters are not used.
RecordsetPtr Command::ExecuteValues(const std::vector<const QVariantList*>& parts) {
  if (!connection_) raise(adErrInvalidConnection, QStringLiteral("ADODB.Command"));
  size_t count = 0;
  for (const QVariantList* part : parts) count += size_t(part->size());
  bool marked = bindsItself();
  if (marked) {
    values_.resize(count);
    kept_.resize(count);
    size_t i = 0;
    for (auto part = parts.begin(); marked && part != parts.end(); ++part)
      for (const QVariant& v : **part) {
        // A Null goes as a Null of text; other values with the type their value has (a
        // text's, Null or not, is text).
        const int id = v.typeId();
        // A text's Null is the variant's own flag (what isNull() reads for it, without the
        // call).
        const bool null = id == QMetaType::QString ? bool(v.data_ptr().is_null) : v.isNull();
        const int type = id == QMetaType::QString || null ? int(adVarChar) : typeOfValue(v);
        if (!(marked = markValue(v, id, null, type, i++))) break;
      }
  }
  if (!marked) {
    // The fallback replaces the command's parameters with these values, and they stay there after
    // the call. adEmpty lets typeOf take each type from its value.
    parameters_ = ado::Parameters();
    for (const QVariantList* part : parts)
      for (const QVariant& v : *part)
        parameters_.Append(CreateParameter(QString(), v.isNull() ? int(adVarChar) : int(adEmpty),
                                           adParamInput, 0, v));
    return Execute();
  }
  // Needed only on the bound road, since the fallback's Execute clears the errors itself.
  connection_->clearErrors();
  bool tooFew = false;
  EngineOutcome out = runValues(tooFew);
  if (tooFew) return refuse(kNoValue);
  return finish(out, nullptr, adOptionUnspecified);
}

// Leaves the error on the connection and returns a recordset with nothing attached, so callers get
// an object and not null.
RecordsetPtr Command::refuse(const QString& error) {
  connection_->record({EngineError{-2147217904, error, 0, QStringLiteral("07002"),
                                   QStringLiteral("ADODB.Command")}});
  return std::make_shared<Recordset>();
}

RecordsetPtr Command::Execute(long* recordsAffected, long options) {
  if (!connection_) raise(adErrInvalidConnection, QStringLiteral("ADODB.Command"));
  // Stays -1 when the command is refused; otherwise finish overwrites it with the engine's count.
  if (recordsAffected) *recordsAffected = -1;
  connection_->clearErrors();
  // The embedded engine binds the values of a text's markers itself.
  bool tooFew = false;
  std::optional<EngineOutcome> marked = runMarked(tooFew);
  if (tooFew) return refuse(kNoValue);
  if (!marked) {
    QString error;
    const QString batch = batchText(connection_->embedded(), &error);
    if (batch.isEmpty()) return refuse(error);
    const int saved = connection_->CommandTimeout();
    connection_->setCommandTimeout(timeout_);
    marked = connection_->run(batch);
    connection_->setCommandTimeout(saved);
  }
  return finish(*marked, recordsAffected, options);
}

RecordsetPtr Command::finish(EngineOutcome& out, long* recordsAffected, long options) {
  auto rs = std::make_shared<Recordset>();
  if (recordsAffected) *recordsAffected = long(out.recordsAffected);
  // Returns before the parameters are touched, so after an error they keep their earlier values.
  if (!out.errors.empty()) return rs;
  bool outputs = false;
  for (const ParameterPtr& p : parameters_) outputs = outputs || isOutput(*p);
  // The last result is the SELECT that batchText added for the outputs. It is taken off the list
  // so that the caller sees only the procedure's own results.
  if (outputs && type_ == adCmdStoredProc && !out.results.empty()) {
    const EngineResult last = std::move(out.results.back());
    out.results.pop_back();
    int column = 0;
    for (const ParameterPtr& p : parameters_) {
      // column advances for outputs only, matching the SELECT's list. An output with no row or
      // column to read keeps its value.
      if (!isOutput(*p)) continue;
      if (!last.rows.empty() && column < int(last.rows[0].size()))
        p->setValue(last.rows[0][size_t(column)]);
      ++column;
    }
  }
  // adOptionUnspecified is -1, with every bit set, so the flag test alone would take it as
  // adExecuteNoRecords. Output parameters have already been filled by now, even when no recordset
  // is returned.
  if (options != adOptionUnspecified && (options & adExecuteNoRecords)) return nullptr;
  rs->attach(connection_, text_, std::move(out.results), adOpenForwardOnly, adLockReadOnly);
  return rs;
}

}  // namespace ado
