#pragma once
// What the stock voucher window keeps for its whole life: its modes, the voucher on screen
// and the flags the save, the annulment and the field validation pass to each other. Every
// part of the window reads and writes it under these names.

#include "platform/ado/Recordset.h"

#include <QString>
#include <QVariant>

#include <memory>

class ClsCmnCptes;

namespace vwin {

struct EstadoVentana {
  EstadoVentana();
  ~EstadoVentana();
  EstadoVentana(const EstadoVentana&) = delete;
  EstadoVentana& operator=(const EstadoVentana&) = delete;

  // The window's interface to an opening form (none in this program opens it).
  bool pEsTransferencia = false;  // mode "1"
  bool pSoloMovimientos = false;  // mode SOLO_MOVIMIENTOS
  bool pSoloAjustes = false;      // mode SOLO_AJUSTES
  bool pEsParteEgreso = false;    // mode ANULA_PARTE
  bool gPermiteModificar = false;
  bool pLlamadaInterna = false;
  long pNroSolicitud = 0;

  bool mEsAlta = false;
  bool mEsBaja = false;
  bool mEsModificacion = false;
  ado::RecordsetPtr mLrcs;
  QString mTablaActiva;
  bool mHayError = false;
  bool mGrabando = false;
  int mIndiceCampo = 0;
  int mIndiceLista = 0;
  bool mConsultaPorCodigo = false;
  bool mAgregandoMarca = false;
  QString mDepositoAnterior;
  QString mDespacho, mOrigen, mAduana;
  QString mBaseDestino;
  bool mModificaNumeracion = false;
  QString mMostrarStockEnConsultas;
  QVariant mStkNivel1 = 0, mStkNivel2 = 0, mStkNivel3 = 0, mStkNivel4 = 0;
  bool mCpteDuplicado = false;
  QString mNumeroAsignado;
  // The number the window last proposed (NumeroComprobante form); empty for a type whose
  // number is the supplier's.
  QString mNumeroPropuesto;
  bool mUsaTipoArtEnDescripcion = false;
  QString mModelo;
  QString mTcOrigen;
  QString mCpteOrigen;
  bool mEsSolicitud = false;
  bool mVerificandoSalida = false;
  ado::RecordsetPtr mLrcsMarca;
  QString mRutaImagenes;
  bool mImportando = false;

  // The window's own common voucher logic, created on first use.
  ClsCmnCptes& mClsCmnCptes();

 private:
  std::unique_ptr<ClsCmnCptes> cls_;
};

}  // namespace vwin
