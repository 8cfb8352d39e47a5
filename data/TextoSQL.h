#pragma once
// A statement read once for the per-user security views: its words, names and markers
// outside literals and comments, as platform/tsql's tokenizer splits it. Literals are data:
// they never switch a rewrite nor get rewritten.

#include "platform/tsql/Tokenizer.h"

#include <QString>

#include <vector>

class TextoSQL {
 public:
  explicit TextoSQL(const QString& texto);

  // False when the text can hold no marker and no redirected table: both rewrites then give
  // it back as it is, and it need not be read. A quick scan, for every statement sent.
  static bool puedeCambiar(const QString& texto);

  // A word equal to palabra (any case), e.g. "CREATE".
  bool tienePalabra(const char* palabra) const;
  // A word, name or variable holding parte anywhere (any case), e.g. "MV_ASIENTOS".
  bool nombra(const char* parte) const;
  // A table name marked with "@Admin_" (any case).
  bool tieneMarca() const;

  // The text without its markers; the same text, uncopied, when it holds none.
  QString sinMarcas() const;
  // The tables redirected to their security views, then the markers removed. A marker
  // anywhere keeps the real accounts table (MA_CUENTAS) everywhere.
  QString conVistas() const;

 private:
  QString texto_;  // shared, not copied
  // Tokens read up to the first lexical fault; what follows it is left as it stands.
  std::vector<tsql::Token> tokens_;
};
