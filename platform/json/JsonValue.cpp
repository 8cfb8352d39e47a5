/*
 * Holds one JSON value of any kind and answers reads without failing on absent or mismatched data.
 * The static makers set the kind and the fields it uses; the reader then fills objects and lists
 * through insert() and append(). An object keeps its members in items_, with keys_ parallel to it
 * and index_ mapping a key to its position, so the three must change together. Reads check kind_
 * first and fall back to a shared missing value or an empty result.
 */
#include "platform/json/JsonValue.h"

#include "platform/vb/DecimalNumber.h"
#include "platform/vb/Regional.h"

namespace json {

namespace {

// One constant shared by failed lookups, so operator[] and Item() can return a reference that
// outlives the call, and chained reads keep working.
const JsonValue& missing() {
  static const JsonValue value;
  return value;
}

// A whole number as written: no point, no exponent.
bool wholeNumberText(const QString& text) {
  return !text.isEmpty() && !text.contains(QLatin1Char('.')) &&
         !text.contains(QLatin1Char('e'), Qt::CaseInsensitive);
}

}  // namespace

JsonValue JsonValue::null() {
  JsonValue v;
  v.kind_ = Kind::Null;
  return v;
}

JsonValue JsonValue::boolean(bool value) {
  JsonValue v;
  v.kind_ = Kind::Boolean;
  v.bool_ = value;
  return v;
}

JsonValue JsonValue::number(double value, const QString& text) {
  JsonValue v;
  v.kind_ = Kind::Number;
  v.number_ = value;
  v.text_ = text;
  return v;
}

JsonValue JsonValue::string(const QString& value) {
  JsonValue v;
  v.kind_ = Kind::String;
  v.text_ = value;
  return v;
}

JsonValue JsonValue::object() {
  JsonValue v;
  v.kind_ = Kind::Object;
  return v;
}

JsonValue JsonValue::array() {
  JsonValue v;
  v.kind_ = Kind::Array;
  return v;
}

const JsonValue& JsonValue::operator[](const QString& key) const {
  if (kind_ != Kind::Object) return missing();
  const auto it = index_.constFind(key);
  return it == index_.cend() ? missing() : items_[size_t(*it)];
}

bool JsonValue::Exists(const QString& key) const {
  return kind_ == Kind::Object && index_.contains(key);
}

QStringList JsonValue::Keys() const { return kind_ == Kind::Object ? keys_ : QStringList(); }

const JsonValue& JsonValue::Item(int position) const {
  if (kind_ != Kind::Array || position < 1 || position > Count()) return missing();
  return items_[size_t(position - 1)];
}

int JsonValue::Count() const {
  return kind_ == Kind::Object || kind_ == Kind::Array ? int(items_.size()) : 0;
}

QVariant JsonValue::Value() const {
  switch (kind_) {
    case Kind::Null:
      return QVariant();
    case Kind::Boolean:
      return bool_;
    case Kind::Number: {
      bool ok = false;
      // 12 gives a qint64. 1e3 gives a double for its exponent, and 12345678901234567890 gives one
      // because toLongLong overflows and leaves ok false.
      const qlonglong whole = wholeNumberText(text_) ? text_.toLongLong(&ok) : 0;
      return ok ? QVariant(whole) : QVariant(number_);
    }
    case Kind::String:
      return text_;
    default:
      return QString();
  }
}

// 1234.5 gives the scaled value 12345000. out is written only on success.
bool JsonValue::ToCurrency(vb::Currency* out) const {
  vb::DecimalNumber d;
  qint64 scaled = 0;
  if (kind_ != Kind::Number ||
      !vb::parseRegionalNumber(text_, vb::Regional::spanishWithPoint(), &d) ||
      !d.toScaled(4, &scaled))
    return false;
  *out = vb::Currency::fromScaled(scaled);
  return true;
}

QString JsonValue::Text() const {
  switch (kind_) {
    case Kind::Boolean:
      return bool_ ? QStringLiteral("true") : QStringLiteral("false");
    case Kind::Number:
    case Kind::String:
      return text_;
    default:
      return QString();
  }
}

// The returned reference lasts until the next append, which may move the storage.
JsonValue& JsonValue::append(JsonValue item) {
  items_.push_back(std::move(item));
  return items_.back();
}

JsonValue& JsonValue::insert(const QString& key, JsonValue value) {
  const auto it = index_.constFind(key);
  // For the keys a, b, a the third value replaces items_[0], and keys_ stays a, b.
  if (it != index_.cend()) return items_[size_t(*it)] = std::move(value);
  index_.insert(key, int(items_.size()));
  keys_.append(key);
  items_.push_back(std::move(value));
  return items_.back();
}

}  // namespace json
