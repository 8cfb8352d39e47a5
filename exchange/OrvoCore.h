#pragma once
// The suite's web modules opened with a one-time ticket: the menu's "msedge --app=" entries
// whose address holds "directo=1".

#include "exchange/DireccionesWeb.h"
#include "session/ServiciosSesion.h"

#include <QString>

#include <memory>

namespace exchange {

// Installation keys: the web application's base (https only), the ticket request and
// consume paths, the browser and the support telephone of the id messages.
extern const char* const kBaseOrvoCore;
extern const char* const kRutaTicket;
extern const char* const kRutaConsumo;
extern const char* const kNavegador;
extern const char* const kTelefonoSoporte;

// True when the command names a web module (errors, if any, shown when asked for).
bool AbrirOrvoCore(const QString& comando, bool muestraErrores);
bool AbreModuloWeb(PedidoTicket pedido, bool& faltaId, QString& mensaje);
QString SolicitaTicket(const PedidoTicket& pedido, bool& faltaId, QString& mensaje);
// Asks for the database id once and stores it as ORVOCORE_IDBASE.
bool ConfiguraIdBase();

// The session's browser service with the web modules (installed by app/ as navegador).
std::shared_ptr<NavegadorSesion> NavegadorOrvoCore();

}  // namespace exchange
