#pragma once
// Runs a step whose errors the session ignores: the next step runs all the same. The end of
// the program is never swallowed.

#include "data/DB_Dll.h"

template <class Paso>
void IgnoraErrores(Paso&& paso) {
  try {
    paso();
  } catch (const FinDePrograma&) {
    throw;
  } catch (...) {
  }
}
