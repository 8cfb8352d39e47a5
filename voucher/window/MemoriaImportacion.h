#pragma once
// The scope of an import: the reads it repeats line after line (the settings each line's
// checks consult, the article rows) are run once while it lives and forgotten at its end, or
// at once when something writes them. What each article needs once (its row, equivalences,
// stock balance and warehouse limits) the import reads a stretch of lines at a time, while
// nothing is written; the rows of thousands of distinct articles are never all kept.

#include "platform/ado/ReadMemory.h"

namespace vwin {

class MemoriaImportacion {
 public:
  MemoriaImportacion();

 private:
  ado::ReadMemory lecturas_;
};

}  // namespace vwin
