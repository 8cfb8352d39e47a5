#pragma once
// A JSON value as the web-service clients read it: keyed objects, lists counted from 1,
// null as its own value, and a missing member that reads as empty instead of failing.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <utility>
#include <vector>

#include "platform/vb/Currency.h"

namespace json {

class JsonValue {
 public:
  enum class Kind { Missing, Null, Boolean, Number, String, Object, Array };

  JsonValue() = default;
  static JsonValue null();
  static JsonValue boolean(bool value);
  // text is the number as written, kept so that no digit is lost to a double.
  static JsonValue number(double value, const QString& text);
  static JsonValue string(const QString& value);
  static JsonValue object();
  static JsonValue array();

  Kind kind() const { return kind_; }
  bool IsMissing() const { return kind_ == Kind::Missing; }
  bool IsNull() const { return kind_ == Kind::Null; }
  bool IsObject() const { return kind_ == Kind::Object; }
  bool IsArray() const { return kind_ == Kind::Array; }

  // Member of an object by its exact key (case counts); anything else reads as missing.
  const JsonValue& operator[](const QString& key) const;
  bool Exists(const QString& key) const;
  // Keys of an object in the order of the text.
  QStringList Keys() const;
  // Item of a list by position from 1; out of range reads as missing.
  const JsonValue& Item(int position) const;
  // Items of a list or members of an object; 0 for anything else.
  int Count() const;

  // Null is a null QVariant; missing is the empty text; numbers are qint64 when whole and
  // in range, else double; lists and objects give the empty text.
  QVariant Value() const;
  // A string as it is, a number as written, "true"/"false"; empty for the rest.
  QString Text() const;
  double Number() const { return kind_ == Kind::Number ? number_ : 0.0; }
  bool Bool() const { return kind_ == Kind::Boolean && bool_; }
  // A number as money, from its written digits (the point, whatever the regional
  // settings say), rounded half to even to 4 decimals. False for anything but a number,
  // or one outside the money range.
  bool ToCurrency(vb::Currency* out) const;

  // Building (the reader's use).
  JsonValue& append(JsonValue item);
  // A repeated key keeps its first place and takes the last value.
  JsonValue& insert(const QString& key, JsonValue value);

 private:
  Kind kind_ = Kind::Missing;
  bool bool_ = false;
  double number_ = 0.0;
  QString text_;
  std::vector<JsonValue> items_;
  QStringList keys_;
  QHash<QString, int> index_;
};

}  // namespace json
