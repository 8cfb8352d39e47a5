#pragma once
// Session globals: what the start-up reads from the command line and the settings that
// the windows consult constantly, loaded once by CfgMasUsadas.

#include <QString>
#include <QVariant>

// gUsuarioLogeado, gClaveUsuario and gConfidencialidad live in the data layer.
extern QString gMaquinaUsuario;  // COMPUTER|USER, at most 50 characters
extern QVariant gFlatToolbars;
extern QString gParametroAdicional;
extern QString gMenu;
extern QString gCaja;
extern QString gConexionODBC;
extern qint32 gColorLetra;
extern qint32 gColorFondo;

extern bool gMostrarStockenConsultas;
extern QString gTituloClientes;
extern QString gTituloProveedores;
extern bool gExigeClaveConsultaLike;
extern QString gCantidadDecimales;
extern bool gUsaStockUdKg;
extern QString gUnidadNegocio;
extern QString gUnidadMedidaM3;
extern QString gUnidadMedidaBL;
extern QString gUnidadMedidaKG;
extern qint16 gPeriodo;
extern bool gRazonSocialPorUneg;
extern bool gMaderera;
extern QString gMadTiras;
extern bool gUtilizarFechaDia;
extern bool gAsignaLoteAutomaticoIng;
extern bool gAsignaLoteAutomaticoIngOP;
extern QString gTopDefault;

extern qint32 gIdControlAcceso;  // id of this session's Control_Acceso row, 0 until added
extern qint16 gTimeOut;          // command timeout in seconds

// Loads the session settings; Carpeta is the program folder with its separator.
void CfgMasUsadas(QString& Carpeta);
bool ValidaAlicuotaIVA(float& Alicuota);

// Back to the values a run starts with (tests start several sessions in one process).
void ReiniciaGlobalesSesion();
