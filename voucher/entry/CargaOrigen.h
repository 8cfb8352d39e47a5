#pragma once
// The button "Cargar >>": the voucher's lines become those of an origin voucher (RM, OP
// and OT of the suite, SPNL of this system), each article validated as if typed.

#include "stock/GrillaStock.h"
#include "voucher/entry/ValidacionCampos.h"
#include "voucher/entry/VentanaValidacion.h"

#include <QString>

#include <functional>

// The copy of a voucher from the remote point-of-sale server, installed by the window
// (exchange layer); tests install fakes.
class DescargaRemota {
 public:
  virtual ~DescargaRemota() = default;
  virtual bool DescargaComprobanteRemoto(const QString& TC, const QString& IdComprobante) = 0;
};

struct OrigenCarga {
  QString tipo;  // the origin type field
  QString sucursal, numero, letra;
  QString tipoComprobante;  // the type chosen in the window's type list
  QString deposito;         // the header's warehouse
  bool esTransferencia = false;
  // Request mode: the lines are those of the request numbered as the voucher itself (its
  // branch, number and letter joined as typed), of the origin when one is named.
  bool enModoSolicitud = false;
  QString solicitud;
};

struct EstadoOrigen {
  QString TcCpteOrigen;
  QString SucNroLetraOrigen;
};

// The origin named in the window's header boxes, with its type list, warehouse and modes.
OrigenCarga OrigenDeVentana(VentanaValidacion& ventana);

// A scanned origin key (more than four characters): branch 1-4, number 5-12, letter 13,
// type from 14 on, trimmed. False for a plain type.
bool DescomponeOrigenEscaneado(const QString& texto, OrigenCarga& origen);

// The origin column 25 list of a lot or serial text of an origin line.
QString ListaDeOrigen(const QString& lote, const QString& serie);

// Whether the origin named in the boxes exists and is of a type stock vouchers come from;
// records it in estado. Refusals are told; a missing RM of a receiving report is copied
// from the remote server once. True when no origin is named.
bool ValidaOrigen(const OrigenCarga& origen, EstadoOrigen& estado, DescargaRemota* remota,
                  const std::function<void(const QString&)>& mensaje = {});

// Loads the origin (in request mode the request's lines, with no check and no lot lists;
// a named origin narrows them): refusals (unknown type, missing voucher, an origin already loaded
// by a stock voucher) are told and change nothing. A query that fails is an error: nothing changes.
// The remote copy runs at most once. True when the lines were loaded.
bool CmdCargarOrigen(const OrigenCarga& origen, EstadoOrigen& estado, stock::Grilla& grilla,
                     ValidacionCampos& validacion, DescargaRemota* remota,
                     const std::function<void()>& inicializaGrids,
                     const std::function<void(const QString&)>& mensaje = {});
