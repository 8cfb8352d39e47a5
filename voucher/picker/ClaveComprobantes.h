#pragma once
// What a caller's key asks the voucher picker for: the plain voucher type, the mode and the
// column layout, and the family whose rule fills the rows.

#include <QString>

#include <initializer_list>

namespace vpick {

enum class Modo { Ninguno, Pendientes, Transporte };

struct TipoConsulta {
  QString tipo;  // the plain type every rule compares (any case)
  Modo modo = Modo::Ninguno;
  QString claveDiseno;  // the layout key: "RM-T" in transport, else the plain type
};

// The caller's key is never rewritten: each run of one dialog resolves the same.
TipoConsulta ResuelveClave(const QString& TC);

enum class Familia {
  Transporte,
  Terceros,
  Compras,
  NotaContable,
  Presupuesto,
  OrdenCompra,
  General
};
Familia FamiliaDe(const TipoConsulta& t);

// Whether texto is one of the codes, without regard to case.
bool EsUno(const QString& texto, std::initializer_list<const char*> codigos);

}  // namespace vpick
