/*
 * Adapters through which the entry, grid and variant code reach the voucher window by way of their
 * own interfaces, without depending on the window's class. Two of them hold a reference to the
 * window and keep no data of their own, so each answer reflects the controls and estado_ at the
 * moment of the call. Short answers are given inline here, while those that open dialogs or touch
 * several controls are in the source file. The third has no link to the window at all.
 */
#pragma once
// What the field validation, the grid editing and the variant dialog need of the voucher
// window, answered by the window's controls and state.

#include "articles/create/AltaRapida.h"
#include "voucher/entry/VariantesLinea.h"
#include "voucher/entry/VentanaValidacion.h"
#include "voucher/grid/EdicionGrilla.h"
#include "voucher/window/FrmZxAlmacen.h"

namespace vwin {

// Whether the stock an outgoing line takes is chosen by lot: its lots, its expiry dates or
// its sizes are kept as lots.
bool LotesDeSalida(const grid::FlexGrid& g, long fila);
// Whether an incoming line with series also keeps lots: its own, numbered at saving, or its
// expiry dates.
bool LotesDeEntrada(const grid::FlexGrid& g, long fila);

// Being nested in FrmZxAlmacen, it can use the window's private members. Setters such as
// PonModoSolicitud write straight to estado_, so their effect reaches the rest of the window at
// once.
class FrmZxAlmacen::Validacion : public VentanaValidacion {
 public:
  explicit Validacion(FrmZxAlmacen& f) : f_(f) {}

  stock::Grilla& Grilla() override { return f_.Grilla(); }
  // The type is the first four characters of the list's text without blanks: "  SI" followed by a
  // description gives "SI". Entries passed to PonListaTipos need the code in those four places.
  QString TipoComprobante() override { return f_.TextoLista().left(4).trimmed(); }
  QString Campo(const QString& dataField) override { return f_.Campo(dataField); }
  void PonCampo(const QString& dataField, const QString& texto) override {
    f_.PonCampo(dataField, texto);
  }
  bool ModoLector() override;
  bool EsTransferencia() override { return f_.estado_.pEsTransferencia; }
  // True while mGrabando is set; Anular lowers that flag once the annulment returns.
  bool GrabandoComprobante() override { return f_.estado_.mGrabando; }
  void DetalleOn(bool detalle) override { f_.DetalleOn(detalle); }
  void MostrarImagen(const QString& articulo) override;
  void MuestraDeposito(const QString& texto) override;
  void MuestraMotivo(const QString& texto) override;
  void MuestraMensaje(const QString& texto) override { f_.MuestraAviso(texto); }
  void MuestraInfoStock(const vgrid::InfoStock& info) override;
  void MuestraEstado(const QString& texto) override;
  void CargarOrigen() override;
  // More than a flag: in transfer mode each call may read the user's row from the database, so
  // avoid calling it in a loop.
  bool PermiteModificar() override { return f_.PermiteReabrir(); }
  bool PermiteModificaNumeracion() override { return f_.estado_.mModificaNumeracion; }
  QString NombreModelo() override { return f_.estado_.mModelo; }
  void AsignarNumeroComprobante() override { f_.AsignarNumeroComprobante(); }
  void AsignarDatos(const QString& tc, const QString& clave) override;
  // A code no article has: the quick creation, where the settings allow it.
  QString AltaArticulo(const QString& codigo) override { return AltaArticuloRapida(codigo, &f_); }
  void Anular() override;
  void DeshabilitaGrabar() override;
  void GrabaAutosave() override;
  bool EnModoSolicitud() override { return f_.estado_.mEsSolicitud; }
  void PonModoSolicitud(bool on) override { f_.estado_.mEsSolicitud = on; }
  bool LlamadaInterna() override { return f_.estado_.pLlamadaInterna; }
  long NroSolicitud() override { return f_.estado_.pNroSolicitud; }
  bool MostrarStockenConsultas() override;
  void OrdenTabulacion(int grilla, int editor) override;
  void PonTitulo(const QString& titulo) override { f_.setWindowTitle(titulo); }
  void PonListaTipos(const QString& entrada) override;
  void PonModoModelo(bool esTransferencia) override;
  void InicializaGrids() override { f_.InicializaGrids(); }
  void PonModoLector(bool on) override;

  // The quantity is taken by reference because choosing outgoing stock may change it.
  // PideSerieLote takes it by value, so there the line's quantity stays fixed.
  bool PideSerieLoteSalidas(long fila, vb::Currency& cantidad, QString& lotes, QString& cantidades,
                            bool mostrar) override;
  bool PideSerieLote(long fila, vb::Currency cantidad, QString& series) override;
  bool PideVencimiento(QString& fecha) override;
  bool PideDespacho(QString& lote, QString& origen, QString& aduana) override;
  // Changes the grid line as well as the parameters, as the sizes are kept in its lot and series
  // cells.
  bool PideTalles(long fila, QString& talles, QString& cantidades, vb::Currency& cantidad) override;
  bool PideEquivalencia(const QString& articulo, const QString& unidad,
                        QString& equivalente) override;

 private:
  // Not owned: the window must outlive this object.
  FrmZxAlmacen& f_;
};

// Shares the window with Validacion, so the two see the same reader mode, model name and error
// flag.
class FrmZxAlmacen::Edicion : public vgrid::ServiciosEdicion {
 public:
  explicit Edicion(FrmZxAlmacen& f) : f_(f) {}
  void CampoValida(forms::TextBox& editor) override;
  // To be read after CampoValida, which raises the flag when the window is busy. Nothing in this
  // class lowers it.
  bool HayError() const override { return f_.estado_.mHayError; }
  bool LectorCodigoBarra() const override;
  bool ModoAnulaParte() const override { return f_.estado_.pEsParteEgreso; }
  // Template mode has no flag of its own: it is on whenever mModelo has a name, the same one
  // NombreModelo returns.
  bool ModoPlantilla() const override { return !f_.estado_.mModelo.isEmpty(); }
  bool MarcaActiva() const override;
  void MostrarImagen(const QString& articulo, const QString&) override;
  void ControlActivo(QWidget* w) override;
  void ActivaBusquedaCodigo(forms::TextBox& caja, int KeyCode) override;
  void CeldaConfirmada(bool cambiada) override;

 private:
  FrmZxAlmacen& f_;
};

// Needs no window: the article, warehouse and quantity arrive as parameters and the split goes out
// in variantes. A false result means that no variant was chosen and nothing was added.
class FrmZxAlmacen::Variantes : public DialogoVariantes {
 public:
  bool Reparte(const QString& pArticulo, const QString& DepositoBuscado,
               const QString& pCantOriginal, QList<QPair<QString, QString>>& variantes) override;
};

}  // namespace vwin
