#pragma once
// The cut of a long batch for the batch cache: each statement's text and its literal scan.

#include <QString>

#include <optional>
#include <vector>

#include "platform/tsql/Tokenizer.h"
#include "platform/tsql/Translator.h"

namespace tsql {

// cutBatch, and scans[i] the literal scan of out[i] as scanLiterals gives it for that text,
// its literals at their places in the batch: made from the tokens the cut reads, so that the
// batch is read once. scans keeps at least out.size() entries (more are left from earlier
// batches, their buffers reused). An error too when a text holds \x01..\x03.
std::optional<TranslationError> cutBatch(const QString& batch, std::vector<StatementText>& out,
                                         std::vector<LiteralScan>& scans, size_t window = 4096);

}  // namespace tsql
