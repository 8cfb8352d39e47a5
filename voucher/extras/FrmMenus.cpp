/*
 * Builds a set of popup menus from a fixed table and turns the user's choice into a reply string.
 * The constructor walks the table once, creating the menus and actions and indexing them by
 * lower-cased name; AgregaElemento later inserts run-time entries beside the array items the table
 * declares. Emergente clears PRespuesta, runs one menu at the cursor and returns whatever Elegido
 * stored there while the menu was open. Table data reaches Elegido as dynamic properties on the
 * actions, so the table itself is not consulted at click time. Callers share one instance through
 * gFrmMenus, and with it the single PRespuesta and any elements added so far.
 */
#include "voucher/extras/FrmMenus.h"

#include <QAction>
#include <QCoreApplication>
#include <QCursor>
#include <QMenu>
#include <QPointer>
#include <QVariant>

#include <vector>

namespace vextras {

namespace {

// Bit flags, combined with |, so each value has to stay a distinct power of two: kSalir |
// kRespondeTitulo is 8 + 16 = 24. kEnSubmenu and kOculto act only while the menus are built;
// kMarcado, kSalir and kRespondeTitulo are read again by Elegido at each click.
enum : int { kEnSubmenu = 1, kOculto = 2, kMarcado = 4, kSalir = 8, kRespondeTitulo = 16 };

// One row of a menu. The table fills it by position, so reordering the fields would silently
// change or break the rows. The pointers refer to string literals and own nothing.
struct Entrada {
  // Item is a plain choice with a fixed reply. Submenu opens a nested menu that later rows may
  // join. Arreglo is element 0 of an array that AgregaElemento extends at run time. Only Item and
  // Arreglo rows are wired to Elegido, so opening a submenu leaves no reply.
  enum Tipo { Item, Separador, Submenu, Arreglo };
  Tipo tipo;
  // Must not be null, because the constructor reads its first character. An empty string means the
  // action gets no object name and cannot be found through Item.
  const char* nombre;
  // Shown text in UTF-8, where & marks the keyboard mnemonic. The "-" of the separator rows is not
  // used, since a separator is added without text.
  const char* caption;
  const char* respuesta;  // nullptr: the item leaves no reply of its own
  int banderas;
};

// A popup with its rows. nombre is the key that Menu and Emergente look up, while caption becomes
// only the QMenu title. Lookup ignores case but nothing else, so MNU_EmergenteXV and
// MNU_Emergente_XV are two different menus.
struct MenuEmergente {
  const char* nombre;
  const char* caption;
  // The order is the order on screen, and it also decides nesting: a kEnSubmenu row belongs to the
  // nearest Submenu row above it.
  std::vector<Entrada> entradas;
};

// Returns a reference to a table built on the first call and kept until the program ends, so the
// constructor can iterate it without a copy. Nothing modifies it afterwards; changes made at run
// time live in the QAction objects.
const std::vector<MenuEmergente>& Definicion() {
  // The replies are matched by callers as plain text, so changing one here changes what Emergente
  // returns. The same reply can occur in several menus, such as "Eliminar", and has meaning only
  // together with the menu that was opened.
  static const std::vector<MenuEmergente> menus = {
      {"mnu_Emergente",
       "Emergente",
       {
           {Entrada::Item, "MNU_Emergente_Eliminar", "Eliminar", "Eliminar", kSalir},
           {Entrada::Separador, "", "-", nullptr, 0},
           {Entrada::Item, "MNU_Emergente_Ejecutar", "Ejecutar", "Ejecutar", kSalir},
           {Entrada::Separador, "", "-", nullptr, 0},
           {Entrada::Item, "MNU_Emergente_Cancelar", "Cancelar", "", kSalir},
       }},
      {"MNU_EmergenteII",
       "EmergenteII",
       {
           {Entrada::Item, "MNU_EmergenteII_Consultar", "Consultar - Visualizar", "Consultar",
            kSalir},
           {Entrada::Separador, "", "-", nullptr, 0},
           {Entrada::Item, "MNU_EmergenteII_Reimprimir", "Reimprimir", "Reimprimir", kSalir},
           {Entrada::Separador, "", "-", nullptr, 0},
           {Entrada::Item, "MNU_EmergenteII_Cancelar", "Cancelar", nullptr, kSalir},
       }},
      {"MNU_EmergenteIII",
       "EmergenteIII",
       {
           {Entrada::Arreglo, "MNU_EmergenteIII_Tecnicos", "(Tecnico)", nullptr,
            kSalir | kRespondeTitulo},
           {Entrada::Separador, "", "-", nullptr, 0},
           {Entrada::Item, "MNU_EmergenteIII_Cancelar", "Cancelar", "", kSalir},
       }},
      {"MNU_EmergenteIV",
       "EmergenteIV",
       {
           {Entrada::Item, "MNU_EmergenteIV_Editar", "&Editar Solicitud", "EditarSolicitud", 0},
           {Entrada::Separador, "", "-", nullptr, 0},
           {Entrada::Item, "MNU_EmergenteIV_Cancelar", "&Cancelar", nullptr, 0},
       }},
      {"MNU_EmergenteV",
       "EmergenteV",
       {
           {Entrada::Item, "Mnu_EmergenteV_Citar", "&Citar", "Citar", 0},
           {Entrada::Separador, "", "-", nullptr, 0},
           {Entrada::Item, "Mnu_EmergenteV_SeleccionarTodo", "&Seleccionar Todo",
            "seleccionar_todas", 0},
           {Entrada::Item, "Mnu_EmergenteV_QuitarTodo", "&Quitar Todo", "deseleccionar_todas", 0},
           {Entrada::Separador, "", "-", nullptr, 0},
           {Entrada::Item, "Mnu_EmergenteV_EditarPostulante", "&Editar Ficha del Postulante",
            "Editar_Postulante", 0},
           {Entrada::Separador, "", "-", nullptr, 0},
           {Entrada::Item, "Mnu_EmergenteV_EliminarBusqueda", "Eliminar Resultado Busqueda",
            "EliminarResultadoBusqueda", 0},
           {Entrada::Separador, "", "-", nullptr, 0},
           {Entrada::Item, "Mnu_EmergenteV_Cancelar", "&Cancelar", "", 0},
       }},
      {"MNU_EmergenteVI",
       "EmergenteVI",
       {
           {Entrada::Item, "MNU_EmergenteVIAprobar", "Aprobar", "Aprobar", kMarcado},
           {Entrada::Item, "MNU_CitarEvaluar", "Citar para &Evaluación", "CitarEvaluar", 0},
           {Entrada::Separador, "", "-", nullptr, 0},
           {Entrada::Item, "MNU_EmergenteVIAnulBActual", "Anular para la Búsqueda Actual",
            "AnularActual", 0},
           {Entrada::Item, "MNU_EmergenteVIAnulTodaslasB", "Anular para Todas las Búsquedas",
            "AnularTodas", 0},
           {Entrada::Separador, "", "-", nullptr, 0},
           {Entrada::Item, "MNU_EmergenteVIEditaPostulante", "Editar la Ficha del Postulante",
            "EditaFichaPostulante", 0},
           {Entrada::Separador, "", "-", nullptr, 0},
           {Entrada::Item, "MNU_EmergenteVICAncelar", "Cancelar", nullptr, 0},
       }},
      {"MNU_EmergenteVII",
       "EmergenteVII",
       {
           {Entrada::Item, "MNU_EmergenteVII_Presentar", "Presentar al Cliente",
            "PresentarAlCliente", 0},
           {Entrada::Item, "MNU_EmergenteVII_Contratar", "Contratar", "Contratar", kMarcado},
           {Entrada::Separador, "", "-", nullptr, 0},
           {Entrada::Item, "MNU_EmergenteVIIDescartarEsta", "Descartar para esta Búsqueda",
            "AnularActual", 0},
           {Entrada::Item, "MNU_EmergenteVIIDescartarTodas", "Descartar para Todas las Búsquedas",
            "AnularTodas", 0},
           {Entrada::Separador, "", "-", nullptr, 0},
           {Entrada::Item, "MNU_EmergenteVIIVerEntrevistas", "Ver Entrevistas", "VerEntrevistas",
            0},
           {Entrada::Item, "MNU_EmergenteVIIVerEvaluaciones", "Ver Evaluaciones", "VerEvaluaciones",
            0},
           {Entrada::Item, "MNU_VerEntrevistasEvaluaciones", "Ver Entrevistas y Evaluaciones",
            "VerEntrevistasEvaluaciones", 0},
           {Entrada::Separador, "", "-", nullptr, 0},
           {Entrada::Item, "MNU_EmergenteVCancelar", "Cancelar", nullptr, 0},
       }},
      {"MNU_EmergenteVIII",
       "EmergenteVIII",
       {
           {Entrada::Item, "MNU_EmergenteVIIIBuscar", "Buscar el Archivo", "Buscar", 0},
           {Entrada::Separador, "", "-", nullptr, 0},
           {Entrada::Item, "MNU_EmergenteVIIIAbrirArchivo", "Abrir el Archivo", "Abrir", 0},
           {Entrada::Separador, "", "-", nullptr, 0},
           {Entrada::Item, "MNU_EmergenteVIIICancelar", "Cancelar", "", 0},
       }},
      {"MNU_EmergenteIX",
       "EmergenteIX",
       {
           {Entrada::Item, "MNU_EmergenteIX_EliminarEntrevista", "Eliminar Entrevista",
            "EliminarEntrevista", 0},
           {Entrada::Item, "MNU_EmergenteIX_EliminarEvaluacion", "Eliminar Evaluación",
            "EliminarEvaluacion", 0},
           {Entrada::Separador, "", "-", nullptr, 0},
           {Entrada::Item, "MNU_EmergenteIX_Cancelar", "Cancelar", "", 0},
       }},
      {"mnu_EmergenteX",
       "EmergenteX",
       {
           {Entrada::Item, "MNU_EmergenteX_Eliminar", "Eliminar", "Eliminar", 0},
           {Entrada::Separador, "", "-", nullptr, 0},
           {Entrada::Item, "MNU_EmergenteX_Cancelar", "Cancelar", nullptr, 0},
       }},
      {"MNU_EmergenteXI",
       "EmergenteXI",
       {
           {Entrada::Submenu, "MNU_EmergenteXIEliminarMenu", "Eliminar Menu", nullptr, 0},
           {Entrada::Arreglo, "MNU_EmergenteXIMenu", "(Menu)", nullptr, kEnSubmenu},
           {Entrada::Separador, "", "-", nullptr, 0},
           {Entrada::Item, "MNU_EmergenteXI_EliminarTodos", "Eliminar todos los menús",
            "EliminarTodos", 0},
           {Entrada::Separador, "", "-", nullptr, 0},
           {Entrada::Item, "MNU_EmergenteXICancelar", "Cancelar", "", 0},
       }},
      {"MNU_EmergenteXII",
       "EmergenteXII",
       {
           {Entrada::Item, "EmergenteXII_EditarOrden", "Editar Orden", "EditarOrden", 0},
           {Entrada::Item, "EmergenteXII_FinalizarOrden", "Finalizar Orden", "FinalizarOrden", 0},
           {Entrada::Separador, "", "-", nullptr, 0},
           {Entrada::Item, "EmergenteXII_NuevaOrden", "Nueva Orden", "NuevaOrden", 0},
           {Entrada::Item, "EmergenteXII_CargarTareaDiaria", "Cargar Tarea", "CargarTareasDiarias",
            0},
           {Entrada::Separador, "", "-", nullptr, 0},
           {Entrada::Item, "EmergenteXII_CambiarFechas", "Cambiar Fechas  Cronograma",
            "CambiarFechas", 0},
           {Entrada::Item, "EmergenteXII_CambiarCronograma", "Cambiar Cronograma ",
            "CambiarCronograma", 0},
           {Entrada::Item, "EmergenteXII_CambiarOrigen", "Cambiar Comprobante Origen",
            "CambiarOrigen", 0},
           {Entrada::Separador, "", "-", nullptr, 0},
           {Entrada::Item, "EmergenteXII_CambiarEstado", "Cambiar Estado", "CambiarEstado", 0},
           {Entrada::Item, "EmergenteXII_HistorialEstados", "Ver Historial Estados",
            "HistorialEstados", 0},
           {Entrada::Separador, "", "-", nullptr, 0},
           {Entrada::Item, "EmergenteXII_Eliminar", "Eliminar Ordenes Seleccionadas ",
            "EliminarOrdenes", 0},
           {Entrada::Separador, "", "-", nullptr, 0},
           {Entrada::Item, "EmergenteXII_SeleccionarTodas", "Seleccionar Todas", "SeleccionarTodas",
            0},
           {Entrada::Separador, "", "-", nullptr, 0},
           {Entrada::Item, "EmergenteXII_Cancelar", "Cancelar", "", 0},
       }},
      {"MNU_EmergenteXIII",
       "EmergenteXIII",
       {
           {Entrada::Submenu, "Mnu_Campos", "Campos", nullptr, 0},
           {Entrada::Arreglo, "Mnu_Campo", "...", nullptr, kEnSubmenu},
           {Entrada::Submenu, "MNU_Operadores", "Operadores", nullptr, 0},
           {Entrada::Arreglo, "MNU_Operador", "...", nullptr, kEnSubmenu},
           {Entrada::Submenu, "MNU_OperadoresLogicos", "Operadores Lógicos", nullptr, 0},
           {Entrada::Arreglo, "MNU_OperadorLogico", "...", nullptr, kEnSubmenu},
           {Entrada::Separador, "", "-", nullptr, 0},
           {Entrada::Item, "MNU_EmergenteXIII_Cancelar", "Cancelar", "", 0},
       }},
      {"MNU_EmergenteXIV",
       "EmergenteXIV",
       {
           {Entrada::Item, "MNU_EmergenteXIV_Agenda", "Abrir Agenda", "Agenda", 0},
           {Entrada::Item, "MNU_EmergenteXIV_Sistema", "Información del Sistema", "Sistema", 0},
           {Entrada::Item, "MNU_EmergenteXIV_Red", "Nuevo PDV", "Red", 0},
           {Entrada::Item, "MNU_EmergenteXIV_FendralUpdate", "Fendral Update", "FendralUpdate", 0},
           {Entrada::Item, "MNU_EmergenteXIV_Apagar", "Apagar el Monitor", "Apagar", 0},
           {Entrada::Separador, "", "-", nullptr, 0},
           {Entrada::Item, "MNU_EmergenteXIV_Cancelar", "Cancelar", nullptr, 0},
       }},
      {"MNU_EmergenteXV",
       "EmergenteXV",
       {
           {Entrada::Submenu, "Vistas", "Vistas", nullptr, 0},
           {Entrada::Item, "MNU_View_Icono", "Icono", "Iconos", kEnSubmenu},
           {Entrada::Item, "MNU_View_Icono_Pequeno", "Iconos Pequeños", "IconosPequeños",
            kEnSubmenu},
           {Entrada::Item, "MNU_View_Lista", "Lista", "Lista", kEnSubmenu},
           {Entrada::Item, "MNU_View_Reporte", "Reporte", "Reporte", kEnSubmenu},
       }},
      {"MNU_Emergente_XVI",
       "Emergente_XVI",
       {
           {Entrada::Item, "MNU_InsertaVentanaPersonalizada",
            "Insertar Nueva Ventana Personalizada", "Insertar", 0},
           {Entrada::Separador, "", "-", nullptr, 0},
           {Entrada::Submenu, "MNU_EliminaVentanaPersonalizada", "Eliminar Ventana Personalizada",
            nullptr, 0},
           {Entrada::Arreglo, "MNU_VentanaPersonalizada", "(Vacio...)", nullptr, kEnSubmenu},
           {Entrada::Item, "MNU_EmergenteXVI_Cancelar", "Cancelar", "", 0},
       }},
      {"MNU_Emergente_XV",
       "Emergente_XV",
       {
           {Entrada::Item, "MNU_Emergente_XV_VerDetalle", "Ver Detalle", "VerDetalle", 0},
           {Entrada::Separador, "", "-", nullptr, kOculto},
           {Entrada::Item, "MNU_Emergente_XV_VerAsiento", "Ver Asiento", "VerAsiento", kOculto},
           {Entrada::Separador, "", "-", nullptr, 0},
           {Entrada::Item, "MNU_Emergente_XV_Cancelar", "Cancelar", "", 0},
       }},
      {"MNU_EmergenteXViIIi",
       "EmergenteXVIII",
       {
           {Entrada::Item, "MNU_EmergenteXViII_LetraDefault", "Establecer como Predeterminada",
            "EstablecerDefault", 0},
           {Entrada::Separador, "", "-", nullptr, 0},
           {Entrada::Item, "EmergenteXVIiI_Cancelar", "Cancelar", nullptr, 0},
       }},
      {"MNU_EmergenteXXV",
       "EmergenteXXV",
       {
           {Entrada::Item, "MNU_EmergenteXXV_Depositar", "Depositar Cheques", "Depositar", 0},
           {Entrada::Separador, "", "-", nullptr, 0},
           {Entrada::Item, "MNU_EmergenteXXV_Cancelar", "Cancelar", "", 0},
       }},
      {"MNU_EmergenteXXVI",
       "EmergenteXXVI",
       {
           {Entrada::Item, "MNU_EmergenteXXVI_Editar", "Editar", "Editar", 0},
           {Entrada::Separador, "", "-", nullptr, 0},
           {Entrada::Item, "MNU_EmergenteXXVI_Cancelar", "Cancelar", "Cancelar", 0},
       }},
      {"MNU_EmergenteXXVIII",
       "EmergenteXXVIII",
       {
           {Entrada::Item, "MNU_EmergenteXXVIICambiaImporte", "Aplicar", "CambiarImporte", 0},
           {Entrada::Separador, "", "-", nullptr, 0},
           {Entrada::Item, "MNU_EmergenteXXVIICancelar", "Cancelar", "", 0},
       }},
      {"MNU_EmergenteXXIX",
       "EmergenteXXIX",
       {
           {Entrada::Item, "MNU_EmergenteXXIXReimprimir", "Reimprimir", "Reimprimir", 0},
           {Entrada::Item, "MNU_EmergenteXXIXEditarParte", "Ver Parte de Consumo", "EditarParte",
            0},
           {Entrada::Separador, "", "-", nullptr, 0},
           {Entrada::Item, "MNU_EmergenteXXIXCancelar", "Cancelar", "", 0},
       }},
      {"mnu_EmergenteXXXI",
       "EmergenteXXXI",
       {
           {Entrada::Item, "MNU_EmergenteXXXIAsiento", "&Ver Asiento", "VerAsiento", 0},
           {Entrada::Item, "MNU_EmergenteXXXIRechazar", "&Rechazar", "Rechazar", 0},
           {Entrada::Separador, "", "-", nullptr, 0},
           {Entrada::Item, "MNU_EmergenteXXXICancelar", "&Cancelar", nullptr, 0},
       }},
      {"mnu_EmergenteXXX",
       "EmergenteXXX",
       {
           {Entrada::Item, "MNU_EmergenteXXX_NoInformado", "Cambiar Importe", "cambiar", 0},
           {Entrada::Separador, "", "-", nullptr, 0},
           {Entrada::Item, "MNU_EmergenteXXX_Cancelar", "Cancelar", nullptr, 0},
       }},
      {"mnu_emergenteXXXII",
       "EmergenteXXXII",
       {
           {Entrada::Item, "mnu_emergenteXXXII_Finalizar", "&Finalizar Nota de Pedido",
            "NP_Finalizar", 0},
           {Entrada::Item, "mnu_emergenteXXXII_Nueva", "&Nueva Nota de Pedido", "NP_Nueva", 0},
           {Entrada::Separador, "", "-", nullptr, 0},
           {Entrada::Item, "mnu_emergenteXXXII_Cancelar", "&Cancelar", "NP_Cancelar", 0},
       }},
      {"mnu_emergenteXXXIII",
       "EmergenteXXXIII",
       {
           {Entrada::Item, "mnu_emergenteXXXIII_Finalizar", "&Finalizar Tarea (Completada)",
            "FinalizarTarea", 0},
           {Entrada::Item, "mnu_emergenteXXXIII_Insertar", "&Insertar Tarea", "Insertar", 0},
           {Entrada::Item, "mnu_emergenteXXXIII_Editar", "&Editar Tarea Original", "Editar", 0},
           {Entrada::Item, "mnu_emergenteXXXIII_Usuario", "Cambiar &Técnico", "CambiaTecnico", 0},
           {Entrada::Item, "mnu_emergenteXXXIII_Imprimir", "&Imprimir Tarea", "Imprimir", 0},
           {Entrada::Separador, "", "-", nullptr, 0},
           {Entrada::Item, "Mnu_emergenteXXXIII_Cargar", "Cargar &Tarea", "CargarTareasDiarias", 0},
           {Entrada::Separador, "", "-", nullptr, 0},
           {Entrada::Item, "mnu_emergenteXXXIII_CambiarEstado", " Cambiar Estado", "CambiarEstado",
            0},
           {Entrada::Item, "mnu_emergenteXXXIII_VerHistorial", "Ver Historial", "HistorialEstados",
            0},
           {Entrada::Separador, "", "-", nullptr, 0},
           {Entrada::Item, "mnu_emergenteXXXIII_Cancelar", "&Cancelar", nullptr, 0},
       }},
      {"mnu_EmergenteXXXIV",
       "EmergenteXXXIV",
       {
           {Entrada::Item, "mnu_EmergenteXXXIV_ArtSustituto", "&Cargar Artículo Sustituto",
            "ArtSustituto", 0},
           {Entrada::Separador, "", "-", nullptr, 0},
           {Entrada::Item, "mnu_EmergenteXXXIV_Cancelar", "Cancelar", "", 0},
       }},
      {"mnu_EmergenteXXXIIV",
       "EmergenteXXXIIV",
       {
           {Entrada::Item, "mnu_EmergenteXXXIIV_Nuevo", "&Nueva Novedad", "Nuevo", 0},
           {Entrada::Item, "mnu_EmergenteXXXIIV_Edit", "&Editar Novedad", "Edit", 0},
           {Entrada::Separador, "", "-", nullptr, 0},
           {Entrada::Item, "mnu_EmergenteXXXIIV_ConvertirTarea", "&Convertir en Tarea",
            "ConvertirTarea", 0},
           {Entrada::Separador, "", "-", nullptr, 0},
           {Entrada::Item, "mnu_EmergenteXXXIIV_Cancelar", "&Cancelar", "", 0},
       }},
      {"mnu_EmergenteZ1",
       "EmergenteZ1",
       {
           {Entrada::Item, "mnu_EmergenteZ1_MarcarSel", "&Marcar los registros seleccionados",
            "MarCarSel", 0},
           {Entrada::Separador, "", "-", nullptr, 0},
           {Entrada::Item, "mnu_EmergenteZ1_QuitarSel",
            "&Quitar de la conciliacion los registros seleccionados", "QuitarSel", 0},
           {Entrada::Separador, "", "-", nullptr, 0},
           {Entrada::Item, "mnu_EmergenteZ1_VerAsiento", "&Ver detalle del Comprobante",
            "VerComprobante", 0},
           {Entrada::Separador, "", "-", nullptr, 0},
           {Entrada::Item, "mnu_EmergenteZ1_Cancelar", "&Cancelar", "Cancelar", 0},
       }},
      {"mnuPlantixI",
       "EmergentePlantixI",
       {
           {Entrada::Item, "mnu_PlantixCopiarA", "Copiar Recibo a ...", "CopiarA", 0},
           {Entrada::Item, "mnu_PlantixICancelar", "Cancelar", "Cancelar", 0},
       }},
      {"mnuEmergenteConcBancarias",
       "EmergenteConcBancarias",
       {
           {Entrada::Item, "mnuConcCargarAsiento", "&Cargar Asiento", "Cargar", 0},
           {Entrada::Item, "mnuConcVerAsiento", "&Ver Asiento", "VerAsiento", 0},
           {Entrada::Item, "mnuConcExportar", "&Exportar Grilla", "Exportar", 0},
           {Entrada::Item, "mnuConcEliminar", "Eliminar de Conciliación", "Eliminar", 0},
           {Entrada::Item, "mnu_ConcCancelar", "Cancelar", "", 0},
       }},
      {"mnuSabora",
       "EmergenteSabora",
       {
           {Entrada::Item, "mnu_ImprimirComanda", "Imprimir Comanda", "ImprimirComanda", 0},
           {Entrada::Item, "mnuCerrarMesa", "Cerrar Mesa", "Cerrar", 0},
           {Entrada::Item, "mnu_CobrarMesa", "Cobrar Mesa", "Cobrar", 0},
           {Entrada::Item, "mnu_Reservar", "Reservar Mesa", "Reservar", 0},
           {Entrada::Item, "mnu_CancelarReservar", "Cancelar Reserva", "CancelarReserva", 0},
           {Entrada::Item, "mnu_UnificarMesa", "Unificar Mesa", "Unificar", 0},
           {Entrada::Item, "mnu_CambiarMesa", "Cambiar Mesa", "CambiarMesa", 0},
           {Entrada::Separador, "", "-", nullptr, 0},
           {Entrada::Item, "mnuCancelar", "Cancelar", "", 0},
       }},
      {"mnu_Reparto",
       "EmergenteReparto",
       {
           {Entrada::Item, "mnu_RepartoModificarNP", "Modificar Pedido", "Modificar", 0},
           {Entrada::Item, "mnu_RepartoAnularNP", "Anular Comprobante", "Anular", 0},
           {Entrada::Item, "mnu_RepartoGenerarRM", "Generar Remito", "GenerarRM", 0},
           {Entrada::Item, "mnu_RepartoCancelar", "Cancelar", "", 0},
       }},
      {"MNU_CRM",
       "MNU_CRM",
       {
           {Entrada::Item, "MNU_CRM_Reimpresion", "Reimprimir Comprobante por Pantalla",
            "Reimpresion", 0},
           {Entrada::Item, "MNU_CRM_Cancelar_Click", "Cancelar", "", 0},
       }},
      {"MENU_EMERGENTE_CONSULTA_SALDOS",
       "EMERGENTE_CONSULTA_SALDOS",
       {
           {Entrada::Item, "MENU_EMERGENTE_CONSULTA_SALDOS_DETALLE_CPTES",
            "Detalle de Comprobantes Pendientes", "ACCESO_A_COMPROBANTES", 0},
           {Entrada::Item, "MENU_EMERGENTE_CONSULTA_CTACTE", "Reporte Cuenta Corriente",
            "MENU_EMERGENTE_CONSULTA_CTACTE", 0},
           {Entrada::Item, "MENU_EMERGENTE_CONSULTA_CTACTERES", "Reporte Cuenta Corriente Resumido",
            "MENU_EMERGENTE_CONSULTA_CTACTERES", 0},
           {Entrada::Item, "MENU_EMERGENTE_CONSULTA_CH_CARTERA", "Consulta Cheques en Cartera",
            "ACCESO_A_CHEQUES_EN_CARTERA", 0},
           {Entrada::Separador, "", "-", nullptr, 0},
           {Entrada::Item, "MENU_EMERGENTE_CONSULTA_SALDOS_COBRANAS", "Ingresar Cobranzas",
            "ACCESO_A_PAGOS_COBRANZAS", 0},
           {Entrada::Separador, "", "-", nullptr, 0},
           {Entrada::Item, "MENU_EMERGENTE_CONSULTA_SALDOS_INGRESO_A_CUENTA", "Ingreso a Cuenta",
            "ACCESO_A_CUENTA", 0},
           {Entrada::Item, "MENU_EMERGENTE_CONSULTA_SALDOS_CRM", "Ingreso a CRM del Cliente",
            "ACCESO_A_CRM", 0},
           {Entrada::Separador, "", "-", nullptr, 0},
           {Entrada::Item, "MENU_EMERGENTE_CONSULTA_SALDOS_EMAIL", "Enviar e-Mail",
            "MENU_EMERGENTE_CONSULTA_SALDOS_EMAIL", 0},
           {Entrada::Separador, "", "-", nullptr, 0},
           {Entrada::Item, "MENU_EMERGENTE_CONSULTA_SALDOS_CANCELAR", "Cancelar", "", 0},
       }},
      {"MNU_EMERGENTE_COBRANZAS_GLOBALES",
       "EMERGENTE_COBRANZAS_GLOBALES",
       {
           {Entrada::Item, "MNU_EMERGENTE_COBRANZAS_GLOBALES_AGREGAR_CUOTAS", "Incrementar Cuotas",
            "INCREMENTAR_CUOTAS", 0},
           {Entrada::Item, "MNU_EMERGENTE_COBRANZAS_GLOBALES_ANULAR", "Anular Comprobante",
            "CobGlobales_Anular", 0},
           {Entrada::Separador, "", "-", nullptr, 0},
           {Entrada::Item, "MNU_EMERGENTE_COBRANZAS_GLOBALES_COBRANZAS_ANTERIORES",
            "Aplicar Cobranzas Anteriores / Pagos Parciales (CB)", "CobGlobales_AplicaAnteriores",
            0},
           {Entrada::Item, "MNU_EMERGENTE_COBRANZAS_GLOBALES_COBRANZAS_ANTERIORES_CBFP",
            "Aplicar Cobranzas Anteriores / Pagos Parciales (CBFP)",
            "CobGlobales_AplicaAnterioresCBFP", 0},
           {Entrada::Separador, "", "-", nullptr, 0},
           {Entrada::Item, "MNU_EMERGENTE_COBRANZAS_GLOBALES_CONSULTA_CLIENTE", "Consulta Cliente",
            "CobGlobales_ConsultaCliente", 0},
           {Entrada::Separador, "", "-", nullptr, 0},
           {Entrada::Item, "MNU_ConsultaPlanDePagos", "Consulta Plan De Pagos",
            "CONSULTA_PLAN_DE_PAGOS", 0},
           {Entrada::Item, "MNU_CobranzasGlobalesConsultaCancelacionCuotas",
            "Consulta Cancelación ", "CONSULTA_CANCELACION", 0},
           {Entrada::Item, "MNU_EMERGENTE_COBRANZAS_GLOBALES_Cancelar", "Cancelar", nullptr, 0},
       }},
      {"MNU_EMERGENTE_COMANDA_RESERVAS",
       "EMERGENTE_COMANDA_RESERVAS",
       {
           {Entrada::Item, "Mnu_Confirmada", "Confirmada", "Confirmada", 0},
           {Entrada::Item, "Mnu_Cancelada", "Cancelada", "Cancelada", 0},
           {Entrada::Item, "Mnu_AsignarMesa", "Asginar Mesa", "AsignarMesa", 0},
       }},
  };
  return menus;
}

// What an action carries: its reply, how an array element answers, and its flags.
constexpr const char* kRespuesta = "respuesta";
// The whole flag set is stored as one int, which lets AgregaElemento hand the behaviour of element
// 0 to a new element by copying a single property.
constexpr const char* kBanderas = "banderas";
// Set only on array elements. On other actions the property is absent and reads as false, which
// sends Elegido on to the fixed reply.
constexpr const char* kArreglo = "arreglo";

}  // namespace

// Turns each flat row list into a menu with at most the nesting its flags ask for. The menus are
// children of the form and the actions children of their menus, so Qt destroys them with the form
// and the maps hold borrowed pointers.
FrmMenus::FrmMenus(QWidget* parent) : forms::Form(parent) {
  setObjectName(QStringLiteral("FrmMenus"));
  for (const MenuEmergente& m : Definicion()) {
    auto* menu = new QMenu(QString::fromUtf8(m.caption), this);
    menu->setObjectName(QString::fromUtf8(m.nombre));
    // The key is folded to lower case here and again in Menu, so both sides have to keep the same
    // folding. "mnu_Emergente" is stored as "mnu_emergente" and found by any casing.
    menus_.insert(menu->objectName().toLower(), menu);
    // Keeps the names in table order and in their written case, unlike the folded keys of menus_.
    orden_ << menu->objectName();
    // Starts empty for each menu, so that a kEnSubmenu row can never land in a submenu of the
    // previous menu.
    QMenu* sub = nullptr;
    for (const Entrada& e : m.entradas) {
      // sub stays set after a submenu's rows end; it is the flag that decides row by row. In
      // MNU_EmergenteXI the "Eliminar Menu" row opens a submenu, "(Menu)" carries kEnSubmenu and
      // goes inside, and the separator after it has flags 0 and returns to the top level. A
      // flagged row with no submenu before it falls back to the menu itself.
      QMenu* destino = (e.banderas & kEnSubmenu) && sub ? sub : menu;
      QAction* a = nullptr;
      if (e.tipo == Entrada::Separador) {
        a = destino->addSeparator();
      } else if (e.tipo == Entrada::Submenu) {
        // Replaces the current submenu, so later flagged rows go to this one. MNU_EmergenteXIII
        // relies on that: each of its three submenus is followed directly by its own array row.
        sub = destino->addMenu(QString::fromUtf8(e.caption));
        // The submenu's title entry stands in for the row, so the visibility and name handling
        // below applies to it as to any other action.
        a = sub->menuAction();
      } else {
        a = destino->addAction(QString::fromUtf8(e.caption));
        // Stored before any click can happen, because Elegido and AgregaElemento read the flags
        // from the action and not from the table.
        a->setProperty(kBanderas, e.banderas);
        if (e.tipo == Entrada::Arreglo) {
          // Marks element 0, the pattern for the elements added later. AgregaElemento refuses a
          // name whose action lacks this mark.
          a->setProperty(kArreglo, true);
          a->setProperty("Index", 0);
        } else if (e.respuesta) {
          // An empty respuesta still creates the property, so Elegido writes an empty reply; a
          // null one creates none, so Elegido leaves PRespuesta as it was. After Emergente has
          // cleared the reply both give the caller an empty string.
          a->setProperty(kRespuesta, QString::fromUtf8(e.respuesta));
        }
        // The order matters: Qt ignores setChecked(true) on an action that is not yet checkable.
        if (e.banderas & kMarcado) a->setCheckable(true), a->setChecked(true);
        // The pointer is captured by value, so each connection keeps its own action. Using the
        // form as context drops the connection when the form is destroyed.
        connect(a, &QAction::triggered, this, [this, a] { Elegido(a); });
      }
      // A kOculto row is created but not shown. It stays in its menu, and a named one such as
      // MNU_Emergente_XV_VerAsiento can still be obtained through Item to change its visibility.
      a->setVisible(!(e.banderas & kOculto));
      // The separators have empty names; registering them would make them all compete for the same
      // empty key.
      if (*e.nombre) {
        a->setObjectName(QString::fromUtf8(e.nombre));
        items_.insert(a->objectName().toLower(), a);
      }
    }
  }
}

// An unknown name gives null, which Emergente checks before opening anything.
QMenu* FrmMenus::Menu(const QString& nombre) const { return menus_.value(nombre.toLower()); }

// Finds an action by name, ignoring case, or null when there is none. Index 0 uses the bare name,
// which serves plain items and the first element of an array alike; other indices use the form
// "name(n)", so Item("Mnu_Campo", 2) looks for "mnu_campo(2)".
QAction* FrmMenus::Item(const QString& nombre, int indice) const {
  if (indice == 0) return items_.value(nombre.toLower());
  return items_.value(nombre.toLower() + QLatin1Char('(') + QString::number(indice) +
                      QLatin1Char(')'));
}

// Adds one element to an array declared in the table and returns it, or null without changing
// anything when the name is unknown, is not an array, the index is below 1 or the index is already
// taken. Index 0 is therefore reserved for the table's own row. To replace an existing element's
// text or tag, get it through Item instead.
QAction* FrmMenus::AgregaElemento(const QString& arreglo, int indice, const QString& caption,
                                  const QString& tag) {
  QAction* cero = Item(arreglo);
  if (!cero || !cero->property(kArreglo).toBool() || indice < 1 || Item(arreglo, indice))
    return nullptr;
  // The table's action was created by its menu's addAction, which makes that menu its parent. For
  // a kEnSubmenu array this is the submenu, so new elements join it without the caller knowing
  // where it is.
  QMenu* menu = qobject_cast<QMenu*>(cero->parent());
  // After the array's last element, so that the elements stay together.
  QAction* ultimo = cero;
  // Walks the indices below the new one, passing over gaps, and remembers the last element found;
  // it stops at indice, which was checked to be free. With elements 1 and 3 present, adding 5
  // stops after 3, while adding 2 stops after 1 and goes between them. The elements thus stay in
  // ascending index order whatever the order of the calls.
  for (int i = 1; Item(arreglo, i) || i < indice; ++i)
    if (QAction* e = Item(arreglo, i)) ultimo = e;
  const QList<QAction*> acciones = menu->actions();
  const qsizetype pos = acciones.indexOf(ultimo);
  // Null when the array's element is the last action of the menu, as in a submenu holding just the
  // array; insertAction then appends.
  QAction* siguiente = pos + 1 < acciones.size() ? acciones[pos + 1] : nullptr;
  // The menu has to be given as parent, because insertAction does not take ownership.
  auto* a = new QAction(caption, menu);
  menu->insertAction(siguiente, a);
  // Array elements share one object name, so they are told apart by the Index property and by
  // their key in items_, not by objectName.
  a->setObjectName(cero->objectName());
  a->setProperty(kArreglo, true);
  a->setProperty("Index", indice);
  // The new element answers and closes as element 0 does. One added to MNU_EmergenteIII_Tecnicos
  // inherits 24, so it replies with its caption and hides the form.
  a->setProperty(kBanderas, cero->property(kBanderas));
  // This is the reply when the array lacks kRespondeTitulo; with that flag the tag is stored but
  // the caption answers.
  a->setData(tag);
  connect(a, &QAction::triggered, this, [this, a] { Elegido(a); });
  // The key must be spelled exactly as Item builds it; otherwise the element could not be found
  // and the check for a taken index would let a duplicate through.
  items_.insert(arreglo.toLower() + QLatin1Char('(') + QString::number(indice) + QLatin1Char(')'),
                a);
  // The menu keeps ownership, so the caller may adjust the action but must not hold it beyond the
  // form's life.
  return a;
}

// Runs on each triggered signal and stores the reply for Emergente to return. It works only from
// the action's properties, so table items and run-time elements take the same path.
void FrmMenus::Elegido(QAction* accion) {
  const int banderas = accion->property(kBanderas).toInt();
  // Qt toggles a checkable action before emitting triggered, so a click has just removed the mark;
  // setting it again keeps the item permanently checked.
  if (banderas & kMarcado) accion->setChecked(true);
  // Array elements are tested first because they carry no fixed reply. With kRespondeTitulo a
  // caption " Norte " answers "Norte"; otherwise the tag answers, which is empty for element 0
  // unless someone sets its data. An item with neither mark nor fixed reply leaves PRespuesta
  // untouched.
  if (accion->property(kArreglo).toBool())
    PRespuesta =
        (banderas & kRespondeTitulo) ? accion->text().trimmed() : accion->data().toString();
  else if (accion->property(kRespuesta).isValid())
    PRespuesta = accion->property(kRespuesta).toString();
  // Comes last, when the reply is already stored; hiding the form does not clear it.
  if (banderas & kSalir) Salir();
}

// The reply is cleared first: a menu closed without a choice must not answer the
// previous one.
QString FrmMenus::Emergente(const QString& menu) {
  PRespuesta.clear();
  // exec blocks in its own event loop, and triggered reaches Elegido before it returns, so
  // PRespuesta is ready on the next line. An unknown menu name opens nothing and gives the same
  // empty reply as closing the menu without choosing.
  if (QMenu* m = Menu(menu)) m->exec(QCursor::pos());
  return PRespuesta;
}

// Only hides the form. The menus, their run-time elements and PRespuesta survive for the next use.
void FrmMenus::Salir() { hide(); }

// Released with the application, never after it.
FrmMenus& gFrmMenus() {
  // QPointer turns null by itself when the form is deleted, so the test below never sees a
  // dangling pointer. A call after that deletion builds a fresh form, without the elements added
  // to the earlier one.
  static QPointer<FrmMenus> forma;
  if (!forma) {
    // Created on first use and without a parent, so no other widget deletes it; the aboutToQuit
    // connection is what releases it. As a widget it needs the QApplication to exist already and
    // must be used from the GUI thread.
    forma = new FrmMenus();
    if (QCoreApplication* app = QCoreApplication::instance())
      QObject::connect(app, &QCoreApplication::aboutToQuit, forma.data(), &QObject::deleteLater);
  }
  // The reference is valid only while the form lives, so callers should ask again instead of
  // keeping it past the application's quit.
  return *forma;
}

}  // namespace vextras
