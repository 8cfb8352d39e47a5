/*
 * Turns JSON text into a JsonValue tree and keeps the part already built when parsing stops early.
 * ParseJson turns away text that opens with no object or list, then feeds the UTF-8 bytes to
 * nlohmann's event parser. TreeBuilder receives the events: add() places a value in the innermost
 * open container, open() and close() move that position down and up, and an event that answers
 * false ends the parse.
 */
#include "platform/json/JsonReader.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace json {

namespace {

QString fromUtf8(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// Builds the tree from the parser's events; whatever is built when a fault stops the
// parser stays.
class TreeBuilder : public nlohmann::json_sax<nlohmann::json> {
 public:
  JsonValue root;

  bool null() override { return add(JsonValue::null()); }
  bool boolean(bool val) override { return add(JsonValue::boolean(val)); }
  bool number_integer(number_integer_t val) override {
    return add(JsonValue::number(double(val), QString::number(val)));
  }
  bool number_unsigned(number_unsigned_t val) override {
    return add(JsonValue::number(double(val), QString::number(val)));
  }
  bool number_float(number_float_t val, const string_t& s) override {
    return add(JsonValue::number(val, fromUtf8(s)));
  }
  bool string(string_t& val) override { return add(JsonValue::string(fromUtf8(val))); }
  bool binary(binary_t&) override { return false; }
  bool start_object(std::size_t) override { return open(JsonValue::object()); }
  bool key(string_t& val) override {
    key_ = fromUtf8(val);
    return true;
  }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open(JsonValue::array()); }
  bool end_array() override { return close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }

 private:
  // Path from the root to the innermost open container. The pointers stay good because a parent
  // gets no new item, which could move its vector's storage, until the child is closed.
  std::vector<JsonValue*> open_;
  // One key serves all depths: a container is inserted under it on opening, before the container's
  // own keys overwrite it.
  QString key_;

  JsonValue* add(JsonValue v) {
    if (open_.empty()) {
      root = std::move(v);
      return &root;
    }
    JsonValue* parent = open_.back();
    return parent->IsArray() ? &parent->append(std::move(v)) : &parent->insert(key_, std::move(v));
  }
  bool open(JsonValue container) {
    // With 256 containers open the next one is refused before it is added.
    if (int(open_.size()) >= kMaxDepth) return false;
    open_.push_back(add(std::move(container)));
    return true;
  }
  bool close() {
    open_.pop_back();
    return true;
  }
};

bool beginsWithContainer(const QString& text) {
  for (const QChar c : text) {
    if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') ||
        c == QLatin1Char('\n'))
      continue;
    return c == QLatin1Char('{') || c == QLatin1Char('[');
  }
  return false;
}

}  // namespace

std::optional<JsonValue> ParseJson(const QString& text) {
  if (!beginsWithContainer(text)) return std::nullopt;
  const QByteArray utf8 = text.toUtf8();
  TreeBuilder builder;
  // The returned bool is not needed: the check above makes the first event open a container, so
  // root is an object or list even after a fault.
  nlohmann::json::sax_parse(utf8.constBegin(), utf8.constEnd(), &builder);
  return std::move(builder.root);
}

}  // namespace json
