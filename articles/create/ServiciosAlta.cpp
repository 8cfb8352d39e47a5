/*
 * Holds one pointer per installed service and passes calls on to it, with a fallback while the
 * pointer is null.
 */
#include "articles/create/ServiciosAlta.h"

#include "data/DB_Dll.h"

namespace {
InformacionProducto* gInformacion = nullptr;
ReplicacionArticulos* gReplicacion = nullptr;
PermisosArticulos* gPermisos = nullptr;
}  // namespace

const char* const kServicioNoConfigurado =
    "El servicio de información de productos no está configurado.";
const char* const kBusquedaNoConfigurada = "La búsqueda de imágenes en la web no está configurada.";

// The pointer is not owned: the installer keeps the object alive, and installs nullptr before
// destroying it.
void InstalaInformacionProducto(InformacionProducto* servicio) { gInformacion = servicio; }
InformacionProducto* InformacionProductoInstalada() { return gInformacion; }
void InstalaReplicacionArticulos(ReplicacionArticulos* servicio) { gReplicacion = servicio; }
void InstalaPermisosArticulos(PermisosArticulos* permisos) { gPermisos = permisos; }

void ActualizaGEmpresas(const QString& tabla, int accion, const QStringList& claves,
                        bool ignora_error) {
  if (gReplicacion) gReplicacion->ActualizaGEmpresas(tabla, accion, claves, ignora_error);
}

bool PuedeModificarArticulos() {
  // Installed rights replace the administrator flag altogether, so they can also refuse an
  // administrator.
  return gPermisos ? gPermisos->PuedeModificarArticulos() : gDB().gEsAdmin;
}
