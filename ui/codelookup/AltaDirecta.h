#pragma once
// Direct addition of a row to a reference table from the lookup: which tables allow it and
// to whom, the next free code and the insert (with the accounting inputs of a new sales or
// purchase motive), all in one transaction on the lookup's own connection.

#include "platform/ado/Connection.h"
#include "ui/codelookup/DefinicionBusqueda.h"

#include <QString>

#include <functional>

struct TablaAlta {
  const char* tabla;
  const char* tarea;  // the task right in ta_tareas
  int largo;          // width of a new code
};

// The table's entry (compared ignoring case); nullptr when it allows no direct addition.
const TablaAlta* TablaDeAlta(const QString& tabla);

// The description as it is stored: trimmed, padded or cut to 50, without "," and "'".
QString DescripcionAlmacenada(const QString& tipeada);

// The code after the highest numeric code (codes that read as whole numbers once trimmed),
// right-aligned in largo; 1 when there is none.
QString CodigoSiguiente(const QStringList& codigos, int largo);

struct ResultadoAlta {
  enum class Estado { Agregado, YaExiste, Fallo } estado = Estado::Fallo;
  QString codigo;     // the new code in its stored (right-aligned) form
  QString sentencia;  // the main insert, for the error message
  QString motivo;     // why it failed, in the database's words
};

class AltaDirecta {
 public:
  explicit AltaDirecta(ado::ConnectionPtr cnn) : cnn_(std::move(cnn)) {}

  // Whether usuario holds the task right of the table; throws vb::RuntimeError when the
  // query fails. largo receives the width of new codes.
  bool Disponible(const QString& tabla, const QString& usuario, int* largo) const;

  // Adds a row with the typed description; cuenta goes into V_MA_MANTENIMIENTOS. Nothing
  // stays written when it fails; a code taken meanwhile by another workstation is
  // computed again.
  ResultadoAlta Agrega(const DefinicionBusqueda& d, const QString& descripcion,
                       const QString& cuenta, int largo);

  // Tests: runs between computing the code and inserting (another workstation's insert).
  std::function<void()> antesDeInsertar;

 private:
  enum class Paso { Hecho, Repetir, Fallo };
  Paso intenta(const DefinicionBusqueda& d, const QString& descripcion, const QString& cuenta,
               int largo, ResultadoAlta& r);
  bool bloquea(const DefinicionBusqueda& d);
  bool existe(const DefinicionBusqueda& d, const QString& descripcion, ResultadoAlta& r);
  bool codigoNuevo(const DefinicionBusqueda& d, int largo, ResultadoAlta& r);
  bool insertaFila(const DefinicionBusqueda& d, const QString& almacenada, const QString& cuenta,
                   ResultadoAlta& r, bool* duplicada);
  bool insertaInputs(const QString& tabla, const QString& codigo, ResultadoAlta& r);
  bool falla(ResultadoAlta& r);

  ado::ConnectionPtr cnn_;
};
