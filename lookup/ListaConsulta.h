#pragma once
// What the list lookup dialog does, without its window: it loads the rows of a query, one
// column a field, finds a row by the text of a search box, narrows the query on the server,
// sorts, ticks, and gathers the chosen values. The dialog Lib_FrmCons3 shows it.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

#include "lookup/MiembrosConsulta.h"

namespace ado {
class Recordset;
}

struct FilaConsulta {
  QStringList celdas;  // column 1 is the row text, column c the sub-item c - 1
  bool tildada = false;
  qint64 color = -1;  // stock colour of an article row; -1 plain
};

struct ColumnaConsulta {
  QString encabezado;
  QString campo;          // DataField of its search box
  long ancho = 0;         // twips
  bool guardado = false;  // the width came from CONSULTASLEN.QDX
};

// The window's measures after CalcularAncho (twips).
struct MedidasLista {
  long anchoLista = 0;
  long anchoPicture = 0;
  long anchoScroll = 0;
  long maximoScroll = 0;
  long anchoVentana = 0;
  QList<std::pair<long, long>> cajas;  // left and width of each search box
};

// Left edge and width (twips) of the three buttons of the lower frame.
struct BotonesLista {
  long izqAceptar = 0, izqCancelar = 0, izqNueva = 0;
  long anchoAceptar = 0, anchoCancelar = 0;
};

class ListaConsulta : public MiembrosConsulta {
 public:
  virtual ~ListaConsulta() = default;

  // Public members the caller sets before the load and reads after the dialog hides.
  QVariant StkNivel1, StkNivel2, StkNivel3, StkNivel4;
  QString MuestraStock;
  QString ValoresDefault;
  bool CfgUsaConsultaLIKE = false;
  bool GrabarCfg = false;
  bool UsarUDBC = false;
  // The window's caption, whether "&Nueva Busqueda" shows, and a width set by the caller
  // (twips; 0 for the computed one).
  QString Caption = QStringLiteral("Consulta...");
  bool MuestraNuevaBusqueda = true;
  long AnchoVentana = 0;

  // Load (also every reload): runs sql and builds columns and rows.
  void Cargar();
  // The rows and columns as loaded.
  const std::vector<FilaConsulta>& Filas() const { return filas_; }
  std::vector<FilaConsulta>& Filas() { return filas_; }
  const QList<ColumnaConsulta>& Columnas() const { return columnas_; }
  QList<ColumnaConsulta>& Columnas() { return columnas_; }
  // The cell of column c (1-based) of a row (0-based); empty text outside.
  QString Celda(int fila, int columna) const;
  // Selected row, 0-based; -1 when none.
  int Seleccion() const { return seleccion_; }
  void Selecciona(int fila);
  bool Oculto() const { return oculto_; }
  QString TablaConsulta() const { return tablaConsulta_; }
  bool EsConsultaArticulos() const { return esArticulos_; }

  // Search boxes: their texts (one a column) and the one that last had the focus.
  QStringList& TextosBusqueda() { return textos_; }
  int IndiceBusqueda = 0;
  // The text of box i changed: the local search places the selection.
  void CambiaTextoBusqueda(int caja, const QString& texto);
  // The 1-based row whose column Clave + 1 begins with QueValor; 0 when none.
  long Busqueda(int Clave, const QString& QueValor);
  // A character typed into the list goes to the search box IndiceBusqueda.
  void TeclaEnLista(const QString& caracter);
  // F5 in search box caja: one more condition on the server, then a reload.
  void BusquedaServidor(int caja);
  // "&Nueva Busqueda": the first query again.
  void NuevaBusqueda();
  // A click on the header of column c (1-based).
  void ClickEncabezado(int columna);
  bool OrdenDescendente() const { return descendente_; }

  // Rows put by the caller (the option lists) sorted as a load sorts them.
  void OrdenaFilas() {
    if (OrdenarPorLwv) Ordena(columnaOrden_);
    FilasCambiaron();
  }

  // Accept (Aceptar, Enter, a double click) and Cancel (Esc).
  void Aceptar();
  void Cancelar();
  // The 1-based column whose header equals Columna (trimmed, any case); 0 when none.
  int IndiceColumna(const QString& Columna) const;

  // "&Marcar": every tick inverted.
  void Marcar();
  // Insert and Delete on the selected row's quantity cell (UsaCantidades).
  void TeclaCantidad(int keyCode, int shift);
  // F12 in an article lookup: asks and records the selected article as a shortage.
  // False when the key is not for it (no article lookup).
  bool ReportaFaltante();

  // The stored widths of the table (CONSULTASLEN.QDX), applied to the columns.
  void LeeAnchosLista();
  // The present widths written for the table (only with GrabarCfg).
  void GrabaAnchosLista();
  // The layout of the boxes, list and window for a screen of that width (twips).
  MedidasLista CalcularAncho(long anchoPantalla) const;
  // The lower frame's buttons for a frame of that width; without "&Nueva Busqueda" Cancelar
  // takes its place, and both narrow when they would not fit side by side.
  static BotonesLista UbicaBotones(long anchoMarco, long anchoBoton, bool nuevaVisible);
  // Width in twips of n capital X in the list's font.
  static long AnchoDeX(int n);

  // Stock colour of a row given its reorder point and stock.
  qint64 ColorStock(const QVariant& puntoPedido, const QVariant& stock) const;

  // Errors of the load and the acceptance: the answer of the error box (tests may replace it).
  std::function<int(const QString& rutina)> informaError;

 protected:
  // The window follows the model: rows or columns changed, the selection moved, hide.
  virtual void FilasCambiaron() {}
  virtual void SeleccionCambio() {}
  virtual void TextoBusquedaCambio(int /*caja*/) {}
  virtual void AlOcultar() {}

 private:
  void Encolumnar(ado::Recordset& rs);
  void Leer(ado::Recordset& rs);
  bool TildaPorDefecto(const QString& valor) const;
  void OrdenarPorFecha(const QString& Cual);
  void Ordena(int columna);
  void Ocultar();
  int RespuestaError(const char* rutina);

  std::vector<FilaConsulta> filas_;
  QList<ColumnaConsulta> columnas_;
  QStringList textos_;
  int seleccion_ = -1;
  bool oculto_ = false;
  bool esArticulos_ = false;
  bool descendente_ = false;
  int columnaOrden_ = 1;
  QString sqlInicial_;
  QString sqlBase_;
  QString sqlCola_;
  QString tablaConsulta_;
};
