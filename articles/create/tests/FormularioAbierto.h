#pragma once
// A validation opens the quick creation form modally: the test acts on it once it is shown.

#include "articles/create/FrmArtAlta.h"
#include "platform/forms/testing/AlMostrarse.h"

#include <functional>

// Runs quien on the form once it is shown (abierto is then set); fails the test when it never
// opens.
inline void EnElFormulario(std::function<void(forms::testing::FormDriver&, FrmArtAlta&)> quien,
                           bool& abierto) {
  forms::testing::AlMostrarse<FrmArtAlta>(
      [quien = std::move(quien), &abierto](forms::testing::FormDriver& d, FrmArtAlta& f) {
        abierto = true;
        quien(d, f);
      },
      "the quick creation form");
}
