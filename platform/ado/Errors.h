#pragma once
// The Errors collection of a connection: what the provider said about the last operation,
// in the order it said it.

#include "platform/ado/Engine.h"

#include <QString>

#include <vector>

namespace ado {

class Error {
 public:
  Error() = default;
  explicit Error(EngineError e) : e_(std::move(e)) {}
  long Number() const { return e_.number; }
  QString Description() const { return e_.description; }
  long NativeError() const { return e_.nativeError; }
  QString SQLState() const { return e_.sqlState; }
  QString Source() const { return e_.source; }

 private:
  EngineError e_;
};

// A database file the engine does not use at all (SQL Server's 5120, "unable to open the
// physical file"): damaged, not the suite's, made by a newer version, or left as it was because
// its upgrade needs every other station closed. The description names the file and the cause;
// no other login or retry helps.
constexpr long kRefusedFileNative = 5120;
inline bool isRefusedFile(const Error& e) { return e.NativeError() == kRefusedFileNative; }

class Errors {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  // Index from 0, as Errors(0). Out of range raises adErrItemNotFound.
  const Error& Item(int index) const;
  const Error& operator()(int index) const { return Item(index); }
  const Error& operator[](int index) const { return Item(index); }
  void Clear() { items_.clear(); }

  // Filled by Connection and Recordset.
  void Add(const EngineError& e) { items_.emplace_back(e); }
  void Add(const std::vector<EngineError>& list);
  void Add(long number, const QString& description, const QString& source, long nativeError = 0,
           const QString& sqlState = QString());

  std::vector<Error>::const_iterator begin() const { return items_.begin(); }
  std::vector<Error>::const_iterator end() const { return items_.end(); }

 private:
  std::vector<Error> items_;
};

}  // namespace ado
