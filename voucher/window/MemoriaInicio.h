#pragma once
// The scope of the window's load, once connected and before anything asks the user: the
// settings, the user's row and the point of sale that its steps read again and again are read
// once per text (a write naming them forgets them) and the schema version is checked once.

#include "platform/ado/ReadMemory.h"

namespace vwin {

class MemoriaInicio {
 public:
  MemoriaInicio();

 private:
  ado::ReadMemory lecturas_;
};

}  // namespace vwin
