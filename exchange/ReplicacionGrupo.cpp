/*
 * Hands the quick creation's replication calls on to the group replay.
 */
#include "exchange/ReplicacionGrupo.h"

#include "articles/create/ServiciosAlta.h"
#include "exchange/ActualizaGEmpresas.h"

namespace exchange {

namespace {

class ReplicacionPorGrupo : public ReplicacionArticulos {
 public:
  void ActualizaGEmpresas(const QString& tabla, int accion, const QStringList& claves,
                          bool) override {
    QString t = tabla;
    // No more than the first six keys are passed on.
    exchange::ActualizaGEmpresas(t, accion, claves.mid(0, 6));
  }
};

}  // namespace

void InstalaReplicacionGrupo() {
  // Static, so the installed pointer stays valid after this function returns.
  static ReplicacionPorGrupo servicio;
  InstalaReplicacionArticulos(&servicio);
}

}  // namespace exchange
