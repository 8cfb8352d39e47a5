#pragma once
// What the field validation needs of the stock voucher window: its grid, header boxes and
// modes, and the dialogs a line may ask for. The window installs its own; tests install
// fakes. Dialogs answer false when the user cancelled.

#include "platform/vb/Currency.h"
#include "session/ModSesion.h"
#include "stock/GrillaStock.h"
#include "voucher/grid/InfoStock.h"

#include <QString>

class VentanaValidacion {
 public:
  virtual ~VentanaValidacion() = default;

  virtual stock::Grilla& Grilla() = 0;
  // The voucher type of the type list (its first four characters, trimmed).
  virtual QString TipoComprobante() = 0;
  // The header box bound to dataField (any case); empty when there is none.
  virtual QString Campo(const QString& dataField) = 0;
  virtual void PonCampo(const QString& /*dataField*/, const QString& /*texto*/) {}
  virtual bool ModoLector() { return false; }
  virtual bool EsTransferencia() { return false; }
  virtual bool GrabandoComprobante() { return false; }
  virtual void DetalleOn(bool) {}
  virtual void MostrarImagen(const QString&) {}
  virtual void MuestraDeposito(const QString&) {}
  virtual void MuestraMotivo(const QString&) {}
  virtual void MuestraMensaje(const QString&) {}
  // The stock bar under the grid shows the current line's figures.
  virtual void MuestraInfoStock(const vgrid::InfoStock&) {}
  // The warehouse minimum and maximum are looked up for each article line.
  virtual bool MostrarStockenConsultas() { return gMostrarStockenConsultas; }
  // The colours of the stock levels (settings Stk_Nivel1..4).
  virtual vgrid::ColoresStock Colores() { return vgrid::ColoresStock::Lee(); }
  // The status strip beside the header (picStatus).
  virtual void MuestraEstado(const QString&) {}
  // The origin boxes hold a whole key: load that voucher's lines ("Cargar >>").
  virtual void CargarOrigen() {}
  // Stored vouchers may be opened for change in this mode.
  virtual bool PermiteModificar() { return false; }
  // The voucher type allows changing stored numbers (V_TA_CPTE.Modificanumeracion).
  virtual bool PermiteModificaNumeracion() { return false; }
  virtual QString NombreModelo() { return QString(); }
  // The next free number of the type into the number boxes.
  virtual void AsignarNumeroComprobante() {}
  // Loads the stored voucher of the key into the window.
  virtual void AsignarDatos(const QString& /*tc*/, const QString& /*clave*/) {}
  // The annul command of the command bar.
  virtual void Anular() {}
  virtual void DeshabilitaGrabar() {}
  // After an article or the letter was accepted: the entry in progress to the auto-save file.
  virtual void GrabaAutosave() {}

  // The request mode (EnModoSolicitud): the voucher serves a storeroom request, whose lines
  // come from SolicitudPnlDet.
  virtual bool EnModoSolicitud() { return false; }
  virtual void PonModoSolicitud(bool /*on*/) {}
  // The request the window was opened for (pNroSolicitud); 0 for none.
  virtual long NroSolicitud() { return 0; }
  // The window was opened by another program's form (pLlamadaInterna).
  virtual bool LlamadaInterna() { return false; }

  // A load template fills the voucher (CargarModelo):
  // the window's caption;
  virtual void PonTitulo(const QString& /*titulo*/) {}
  // the type list holds only this entry, chosen (the window's change of type runs);
  virtual void PonListaTipos(const QString& /*entrada*/) {}
  // the window's mode: pEsTransferencia when true, pSoloMovimientos otherwise;
  virtual void PonModoModelo(bool /*esTransferencia*/) {}
  // the line grid laid out anew (InicializaGrids), one empty line;
  virtual void InicializaGrids() {}
  // the barcode-reader check box (ChkCodigoBarra);
  virtual void PonModoLector(bool /*on*/) {}
  // the tab indexes of the grid and of its cell editor.
  virtual void OrdenTabulacion(int /*grilla*/, int /*editor*/) {}

  // Lots (and series) of an outgoing line chosen from stock; cantidad may change.
  virtual bool PideSerieLoteSalidas(long, vb::Currency& /*cantidad*/, QString& /*lotes*/,
                                    QString& /*cantidades*/, bool /*mostrar*/) {
    return false;
  }
  // Serial numbers of an incoming line.
  virtual bool PideSerieLote(long, vb::Currency, QString& /*series*/) { return false; }
  // Expiry date (dd/mm/yyyy) of a perishable lot, proposed in fecha.
  virtual bool PideVencimiento(QString& /*fecha*/) { return false; }
  // Customs dispatch of a lot: the lot, its origin and customs office.
  virtual bool PideDespacho(QString& /*lote*/, QString& /*origen*/, QString& /*aduana*/) {
    return false;
  }
  // Quantities by size, colour and sex.
  virtual bool PideTalles(long, QString& /*talles*/, QString& /*cantidades*/,
                          vb::Currency& /*cantidad*/) {
    return false;
  }
  // The package equivalence (FrmPideEquivalencia): the quantity in the package unit, proposed
  // in equivalente; false when cancelled.
  virtual bool PideEquivalencia(const QString& /*articulo*/, const QString& /*unidad*/,
                                QString& /*equivalente*/) {
    return false;
  }
  // Quick creation of an article for a code nobody has; the new code, empty when cancelled.
  virtual QString AltaArticulo(const QString&) { return QString(); }
};
