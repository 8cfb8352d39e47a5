#pragma once
// The statement a lookup lists: from the table's mask, from the table's own columns (or a
// short built-in list), or the caller's complete statement.

#include <QString>

struct PedidoConsulta {
  QString sql;                // a table or view name, or a statement
  QString CampoBusqueda;      // in and out
  QString Where;              // in and out (bracketed)
  QString SentenciaOpcional;  // listed when the table has no mask
  bool usarMascaras = false;
  QString rutaMascaras;
  long limite = 1000;
};

struct SentenciaConsulta {
  QString sql;
  // False: no dialog (the mask asks to be configured or is not usable); the message was shown.
  bool mostrar = true;
};

// The row limit of built statements: the setting "TopConsArt" as a whole number; 1000 for 0.
long LimiteConsulta();
// The bracketed form of a condition: " (" Where ") " unless it is one character or begins
// with "(".
QString CondicionEntreParentesis(const QString& Where);

// Builds the statement; writes the search column and the condition back into pedido.
SentenciaConsulta ArmaSentencia(PedidoConsulta& pedido);
