#pragma once
// The scope of an import: the reads it repeats line after line (the settings each line's
// checks consult, the article rows) are run once while it lives and forgotten at its end, or
// at once when something writes them. Stock balances are read live, and what is read once
// per article anyway (its equivalences, its warehouse limits) is not kept: keeping the rows
// of thousands of distinct articles costs more than reading them.

#include "platform/ado/ReadMemory.h"

namespace vwin {

class MemoriaImportacion {
 public:
  MemoriaImportacion();

 private:
  ado::ReadMemory lecturas_;
};

}  // namespace vwin
