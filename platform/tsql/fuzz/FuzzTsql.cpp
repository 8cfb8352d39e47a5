// libFuzzer target: any text through the tokenizer and the translator must give tokens or a
// clear error, never a crash, a hang or a read out of bounds.

#include <cstddef>
#include <cstdint>

#include <QString>

#include "platform/tsql/Tokenizer.h"
#include "platform/tsql/Translator.h"

namespace {

const tsql::TableInfo& table() {
  static const tsql::TableInfo t = {{"CODIGO", "VARCHAR(25)", tsql::ColumnKind::Text, false},
                                    {"FECHA", "DATETIME", tsql::ColumnKind::DateTime, false},
                                    {"IMPORTE", "NUMERIC(18,4)", tsql::ColumnKind::Numeric, false},
                                    {"ID", "INTEGER", tsql::ColumnKind::Integer, true}};
  return t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  std::vector<tsql::Token> tokens;
  tsql::tokenize(text, tokens);
  const tsql::SchemaLookup lookup = [](const QString& name) -> const tsql::TableInfo* {
    return name.size() % 2 ? &table() : nullptr;
  };
  tsql::Translation t = tsql::translateBatch(text, lookup);
  for (tsql::Statement& st : t.statements) tsql::retranslate(st, lookup);
  return 0;
}
