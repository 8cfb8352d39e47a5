#pragma once
// What the procedures of the stock voucher window need of the window itself: its state, its
// line grid, its header boxes by DataField, its type list and the procedures of its other
// parts. FrmZxAlmacen is the one real window; tests drive the procedures on a fake
// (voucher/window/testing), so that saving, annulling and loading work on values.

#include "voucher/window/EstadoVentana.h"

#include <QString>
#include <QStringList>

namespace grid {
class FlexGrid;
}
namespace forms {
class TextBox;
}
class UtilKor;

namespace vwin {

class VentanaComprobante {
 public:
  virtual ~VentanaComprobante() = default;

  virtual EstadoVentana& Estado() = 0;
  // The voucher lines (MSFlexGrid2's model, layout GrillaArticulos).
  virtual grid::FlexGrid& Grilla() = 0;
  virtual UtilKor& Barra() = 0;

  // The header box txtFields(i) bound to dataField (any case); empty, and ignored when set,
  // when there is none.
  virtual QString Campo(const QString& dataField) const = 0;
  virtual void PonCampo(const QString& dataField, const QString& texto) = 0;
  // The texts of txtFields(0..12) in index order, and their restore.
  virtual QStringList Campos() const = 0;
  virtual void PonCampos(const QStringList& textos) = 0;

  // CmbLista: the chosen entry's text, and choosing the entry of a type code (trimmed
  // comparison); false when the list has no entry for it.
  virtual QString TextoLista() const = 0;
  virtual bool EligeTipo(const QString& tc) = 0;

  // The notice label LblMensaje: shown with the text, hidden when the text is empty.
  virtual void MuestraAviso(const QString& texto) = 0;

  // Procedures of the window's parts, as the others call them.
  virtual void Inicializa() = 0;
  virtual void AsignarNumeroComprobante() = 0;
  virtual void DetalleOn(bool detalle) = 0;
  virtual bool Datosvalidos() = 0;
  virtual bool ValidaOrigen() = 0;
  virtual void ActualizarDatos() = 0;
  virtual void AbrirRecordset(const QString& tabla) = 0;
  virtual void AsignarDatos() = 0;
  virtual void ImportarDatos(QString& nombre) = 0;
  virtual void cmdConsultar() = 0;
  // The field validation of a header box or the cell editor by its DataField; a refusal has
  // said why and left mHayError True.
  virtual void CampoValida(forms::TextBox& caja) = 0;
  // Form_Unload with Cancel False: the window's end (and the program's unless pLlamadaInterna).
  virtual void Descarga() = 0;

  // The code of the chosen type: the last four characters of the entry, trimmed ("TR").
  QString FNTC() const;
  // The chosen type in its stored form: the first four characters right-aligned ("  TR").
  QString TipoAlmacenado() const;
  // SUCURSAL, NUMERO and LETRA trimmed and joined: the voucher's IDCOMPROBANTE.
  QString NumeroComprobante() const;

  // ---- commands and header fields (ComandosVentana, CamposCabecera) ----
  // The focus on the header box txtFields(indice), and on the line grid MSFlexGrid2.
  // The text of an open cell editor validated into its cell before a save; false when it
  // was refused (the editor keeps the focus).
  virtual bool ConfirmaEdicion() { return true; }
  virtual void EnfocaCampo(int /*indice*/) {}
  virtual void EnfocaGrilla() {}
  // ChkBarCode, "Imprimir codigos de barra", is ticked.
  virtual bool ImprimeCodigosBarra() const { return false; }

  // header fields
  // The picture of an article in the banner; an article without one hides the pictures.
  virtual void MostrarImagen(const QString& /*IdArticulo*/) {}
  // The menu's expiry switch: perishable lines ask for their expiry date while it is on.
  virtual bool PideVtoPerecederos() const { return false; }

  // ---- saving and the copy into another company (GrabacionComprobante) ----

  // ---- annulling and loading (AnulacionComprobante, CargaComprobante) ----

  // loading
  // The line grid cleared and laid out for the chosen type: its caption row and one empty
  // line (InicializaGrids on MSFlexGrid2 and txtEdit2).
  virtual void InicializaGrids();
  // The descriptions beside the header's stock motive and deposit (lblDescMotivo,
  // LblDescDeposito).
  virtual void MuestraDescripciones(const QString& /*motivo*/, const QString& /*deposito*/) {}
  // The header's texts were put back from a kept entry, unchecked: what the window shows
  // beside them follows them.
  virtual void CabeceraRestituida() {}
  // The wait text of picStatus; an empty text hides it.
  virtual void MuestraEspera(const QString& /*texto*/) {}

  // ---- auto-save (ModAutoSaveCarga) ----
};

// The type-list entry of CmbLista: the code right-aligned in four characters, " - ", the
// description, the code again right-aligned ("  TR - TRANSFERENCIA   TR").
QString EntradaTipo(const QString& tc, const QString& descripcion);

}  // namespace vwin
