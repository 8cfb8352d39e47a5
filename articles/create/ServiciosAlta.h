#pragma once
// What the quick creation asks of later layers, installed once by the program: the product
// information service and the web picture search, the replication of master rows to the
// group's databases, and who may change an existing article. Until installed, the services
// say they are not configured and the replication does nothing.

#include <QString>
#include <QStringList>

class FrmArtAlta;

class InformacionProducto {
 public:
  virtual ~InformacionProducto() = default;
  // The service's answer for a barcode; with llenarlist false the form is cleared and filled
  // from it, with true only the reference-price list is filled.
  virtual QString ObtenerDescMaestra2025(FrmArtAlta& form, const QString& codigo,
                                         bool llenarlist) = 0;
  // The description the older master-data service gives; empty when it knows nothing.
  virtual QString ObtenerDescMaestra(FrmArtAlta& form, const QString& codigo) = 0;
  // Downloads the barcode's picture into the form's picture.
  virtual void DescargarImagen(FrmArtAlta& form) = 0;
};

class ReplicacionArticulos {
 public:
  virtual ~ReplicacionArticulos() = default;
  // Replays one changed row of a master table (keys already SQL literals) on the group.
  virtual void ActualizaGEmpresas(const QString& tabla, int accion, const QStringList& claves,
                                  bool ignora_error) = 0;
};

// Who may save over an article that exists, its prices included.
class PermisosArticulos {
 public:
  virtual ~PermisosArticulos() = default;
  virtual bool PuedeModificarArticulos() = 0;
};

void InstalaInformacionProducto(InformacionProducto* servicio);
InformacionProducto* InformacionProductoInstalada();
void InstalaReplicacionArticulos(ReplicacionArticulos* servicio);
void InstalaPermisosArticulos(PermisosArticulos* permisos);

// Nothing happens until a replication is installed.
void ActualizaGEmpresas(const QString& tabla, int accion, const QStringList& claves,
                        bool ignora_error);
// Without installed rights: the session's administrators.
bool PuedeModificarArticulos();

extern const char* const kServicioNoConfigurado;
extern const char* const kBusquedaNoConfigurada;
