/*
 * Bounds-checks lookups in a connection's collected errors and appends new ones: a list goes in
 * one by one, keeping its order, and loose values are packed into an EngineError first.
 */
#include "platform/ado/Errors.h"

#include "platform/ado/Ado.h"

namespace ado {

const Error& Errors::Item(int index) const {
  if (index < 0 || index >= Count()) raise(adErrItemNotFound, QStringLiteral("ADODB.Errors"));
  return items_[static_cast<size_t>(index)];
}

void Errors::Add(const std::vector<EngineError>& list) {
  for (const EngineError& e : list) Add(e);
}

void Errors::Add(long number, const QString& description, const QString& source, long nativeError,
                 const QString& sqlState) {
  Add(EngineError{number, description, nativeError, sqlState, source});
}

}  // namespace ado
