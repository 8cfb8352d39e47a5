// A new voucher: the type list of the mode, the number and deposit proposals, the two
// phases and the type list's events.
#include "voucher/window/FrmZxAlmacen.h"

#include "accounting/NumeroComprobante.h"
#include "data/DB_Dll.h"
#include "data/Dll_Controles.h"
#include "data/Dll_Utiles.h"
#include "data/GlobalesSesion.h"
#include "data/ModErrores.h"
#include "platform/ado/Connection.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/StaticControls.h"
#include "platform/forms/StatusBar.h"
#include "platform/forms/TextBox.h"
#include "platform/grid/FlexGrid.h"
#include "platform/grid/FlexGridView.h"
#include "platform/vb/StepRunner.h"
#include "session/ModConfiguracion.h"
#include "session/ModServidor.h"
#include "session/ModSesion.h"
#include "stock/ClsCmnCptes.h"
#include "ui/codelookup/ComandoPropio.h"
#include "ui/commandbar/UtilKor.h"
#include "ui/common/MensajesUsuario.h"
#include "voucher/entry/CampoValida.h"
#include "voucher/entry/CargaModelo.h"
#include "voucher/grid/AnchosColumnas.h"
#include "voucher/grid/BarraInfoStock.h"
#include "voucher/grid/Comprobantes.h"
#include "voucher/grid/InfoStock.h"
#include "voucher/window/DisenoVentana.h"
#include "voucher/window/FrmZxAlmacenServicios.h"

#include <QDate>

namespace vwin {

namespace {

// Run only when V_TA_CPTE has no SPNL row. The row starts the A, B and X number series at 1, each
// with the range 1 to 99999999, and branch 0001 as their default.
const QString kInsertSolicitud = QStringLiteral(
    "INSERT INTO V_TA_CPTE (CODIGO,DESCRIPCION,Sistema,DEBEHABER,ES,PIDEVENCIMIENTO,"
    "ModificaNumeracion,Letras,A_ULTIMO_NRO,A_NRO_DESDE,A_NRO_HASTA,B_ULTIMO_NRO,B_NRO_DESDE,"
    "B_NRO_HASTA,X_ULTIMO_NRO,X_NRO_DESDE,X_NRO_HASTA,A_SUC_DEFAULT,B_SUC_DEFAULT,X_SUC_DEFAULT,"
    "signo,TALONARIO,UNEGOCIO ) "
    " VALUES('SPNL','SOLICITUD PAÑOL','STOCK','D','S',0,0,'X',1,1,99999999,1,1,99999999,1,1,"
    "99999999,'0001','0001','0001',1,0,NULL)");

// Reads the current row, so the recordset must be open and not at its end; the callers test that
// first.
QString Valor(const ado::RecordsetPtr& rs, const char* campo) {
  return gUtiles().ObtieneValorCampo(rs->Fields(QLatin1String(campo)));
}

}  // namespace

// The vwin:: qualifier is required: the member has the same name as the free function and would
// hide it.
ConsultaTipos FrmZxAlmacen::ConsultaDelModo() const {
  return vwin::ConsultaDelModo(estado_, gParametroAdicional);
}

// Error 5 is passed over silently and the run goes on with the next step. For any other error the
// user's answer to the message box decides how the run continues.
vb::ErrorAnswer FrmZxAlmacen::ErrorInicializa(int) {
  const vb::RuntimeError error = ErrorActual();
  if (error.Number == 5) return vb::ErrorAnswer::Next;
  return vb::AnswerOfBox(
      gUtiles().MuestraErrorProcedimiento(error, QVariant(), QStringLiteral("Inicializa")));
}

// Resets the window for a new voucher in numbered steps, so that an error in one can be retried or
// skipped without losing the rest. The order matters: fields are cleared before the type
// selection, date and number fill them, and the template comes after those proposals.
void FrmZxAlmacen::Inicializa() {
  EstadoVentana& e = estado_;
  vb::RunSteps(
      1, 21,
      [&](int& n) {
        switch (n) {
          case 1:
            UtilKor1->SetEnabled(true);
            e.mEsAlta = e.mEsBaja = e.mEsModificacion = e.mGrabando = false;
            SincronizaHaciaValidador();
            break;
          case 2:
            AbrirRecordset(e.mTablaActiva);
            break;
          case 3:
            CmbLista->Clear();
            MSFlexGrid2->setEnabled(false);
            chkMarca->SetValue(0);
            break;
          case 4:
            gControles().LimpiaControles(this, QString(), QString(), QStringLiteral("txtfields"));
            break;
          case 5:
            LlenaListaTipos();
            break;
          case 6:
          case 7:
            break;  // the list is read and completed with step 5
          // The last used position is kept if the refilled list still has it. With 5 entries, 4 is
          // kept, while 5 or -1 falls back to 0.
          case 8:
            // Selecting the entry runs the type's Click: sign, number, deposit, layout.
            CmbLista->SetListIndex(
                e.mIndiceLista >= 0 && e.mIndiceLista < CmbLista->ListCount() ? e.mIndiceLista : 0);
            break;
          case 9:
            PonCampo(QStringLiteral("FECHA"),
                     QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
            break;
          case 10:
            AsignarNumeroComprobante();
            break;
          case 11:
            lblDescMotivo->setText(QStringLiteral("..."));
            LblDescDeposito->setText(QStringLiteral("..."));
            break;
          case 12:
            // A window that is not visible yet cannot take the focus, so the step does nothing
            // then.
            if (isVisible()) CmbLista->setFocus();
            break;
          case 13:
            DetalleOn(false);
            break;
          case 14:
            InicializaGrids();
            break;
          case 15:
            // Remembered so that step 8 of the next new voucher can select the same position.
            e.mIndiceLista = CmbLista->ListIndex();
            break;
          case 16:
            vgrid::MuestraDetalle(QString(), *StatusBar1);
            // A new voucher shows no stock of the last article.
            barraStock->Muestra(vgrid::InfoStock());
            for (forms::Label* l : lblStockInfo.Members()) l->setText(QString());
            break;
          case 17:
            // The validator was last synchronised in step 1, before these two values were emptied,
            // so it needs them copied again.
            e.mDepositoAnterior.clear();
            e.mBaseDestino.clear();
            SincronizaHaciaValidador();
            break;
          case 18:
            OcultaMensajeEspera(picStatus);
            break;
          case 19:
            // Runs after the type's Click has proposed a deposit, so a deposit found for the user
            // replaces the type's.
            AsignaDepositoUsuario();
            break;
          case 20:
            // The template goes in after the clearing, date, number and deposit steps, which would
            // otherwise overwrite what it fills in.
            if (!e.mModelo.isEmpty()) CargarModelo(*validacion_, *validador_, e.mModelo);
            break;
          case 21:
            MuestraLogo();
            break;
        }
      },
      [&](int n) { return ErrorInicializa(n); });
}

// Only appends entries, so the list must have been cleared before; Inicializa does that in step 3.
void FrmZxAlmacen::LlenaListaTipos() {
  const ConsultaTipos c = ConsultaDelModo();
  // Must come before the query, so that a row inserted now can already be read by it.
  if (c.aseguraSolicitud) AseguraTipoSolicitud();
  ado::RecordsetPtr rs;
  gDB().AbrirRecordset(c.sql, rs, gDB().gCnn, ado::adOpenForwardOnly, ado::adLockReadOnly);
  const bool retail =
      Cfg(QStringLiteral("RETAIL")).compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
  QString usuario = gUsuarioLogeado;
  // With RETAIL set to SI, users who are not administrators do not get type IR in the list.
  const bool ocultaIR = retail && !EsUsuarioAdministrador(usuario);
  // A null or closed recordset simply adds no entries from the table.
  while (rs && rs->State() != 0 && !rs->EOF()) {
    const QString codigo = Valor(rs, "codigo").trimmed();
    if (!(ocultaIR && codigo.compare(QLatin1String("IR"), Qt::CaseInsensitive) == 0))
      CmbLista->AddItem(EntradaTipo(codigo, Valor(rs, "Descripcion").trimmed()));
    rs->MoveNext();
  }
  gDB().CierraRecordset(rs);
  // These two entries do not come from the query, and AsignarNumeroComprobante proposes no number
  // for either.
  if (c.agregaFacturas) {
    CmbLista->AddItem(EntradaTipo(QStringLiteral("FCC"), QStringLiteral("FACTURA DE COMPRA")));
    CmbLista->AddItem(
        EntradaTipo(QStringLiteral("FPC"), QStringLiteral("FACTURA DE COMPRA PROFORMA")));
  }
}

// A recordset that could not be obtained counts as a missing row and leads to the insert. A failed
// insert is only reported; the caller goes on to fill the list.
void FrmZxAlmacen::AseguraTipoSolicitud() {
  ado::RecordsetPtr rs;
  gDB().AbrirRecordset(QStringLiteral("SELECT * FROM V_TA_CPTE WHERE CODIGO = 'SPNL'"), rs);
  const bool falta = !rs || rs->EOF();
  gDB().CierraRecordset(rs);
  if (!falta) return;
  gDB().EjecutaConsultaSQL(kInsertSolicitud);
  const QString error = ErrorDe(*gDB().gCnn);
  if (!error.isEmpty()) dialogs::MsgBox(error, dialogs::vbOKOnly);
}

void FrmZxAlmacen::AsignarNumeroComprobante() {
  const QString tc = FNTC();
  // Emptied first, so no earlier proposal survives when the method leaves early for a blank type,
  // FPC or FCC. The number fields themselves keep their content in that case.
  estado_.mNumeroPropuesto.clear();
  if (tc.isEmpty() || tc.compare(QLatin1String("FPC"), Qt::CaseInsensitive) == 0 ||
      tc.compare(QLatin1String("FCC"), Qt::CaseInsensitive) == 0)
    return;
  QString sucursal, numero, letra;
  Obtener_Nro_Comprobante(TextoLista().left(4).trimmed(), sucursal, numero, letra,
                          estado_.mModificaNumeracion, true, QString(), gUnidadNegocio, false);
  // Padded with zeros to fixed widths: branch 3 becomes 0003 and number 125 becomes 00000125.
  // Longer values are not cut.
  PonCampo(
      QStringLiteral("SUCURSAL"),
      QString::number(gUtiles().ConvierteEntero(sucursal)).rightJustified(4, QLatin1Char('0')));
  PonCampo(QStringLiteral("NUMERO"),
           QString::number(gUtiles().ConvierteEntero(numero)).rightJustified(8, QLatin1Char('0')));
  PonCampo(QStringLiteral("LETRA"), letra.trimmed());
  estado_.mNumeroPropuesto = NumeroComprobante();
}

// The user's own IDDEPOSITO in TA_USUARIOS wins over the one from ObtieneDepositosUsuario. If both
// are blank the field keeps what it had, and with a template nothing is touched.
void FrmZxAlmacen::AsignaDepositoUsuario() {
  if (!estado_.mModelo.isEmpty()) return;
  QString usuario = gUsuarioLogeado, motivo;
  bool diferencia = false, bloqueadas = false;
  QString deposito = ObtieneDepositosUsuario(usuario, diferencia, motivo, bloqueadas).trimmed();
  // The user's name goes to the query as a bound value.
  const ado::RecordsetPtr rs = EjecutaConValores(
      gDB().gCnn, QStringLiteral("SELECT IDDEPOSITO FROM TA_USUARIOS WHERE NOMBRE = ?"),
      {gUsuarioLogeado});
  if (rs->State() != 0 && !rs->EOF()) {
    const QString propio = Valor(rs, "IDDEPOSITO").trimmed();
    if (!propio.isEmpty()) deposito = propio;
  }
  if (!deposito.isEmpty()) PonCampo(QStringLiteral("IdDeposito"), deposito);
}

// Switches between the header phase (false) and the detail phase (true). Save, cancel and the grid
// work only in the detail phase, and new only in the header phase; the header boxes stay enabled
// in both.
void FrmZxAlmacen::DetalleOn(bool detalle) {
  const EstadoVentana& e = estado_;
  for (forms::TextBox* t : txtFields.Members()) t->setEnabled(true);
  UtilKor1->SetNuevoEnabled(!detalle);
  UtilKor1->SetCancelarEnabled(detalle);
  UtilKor1->SetBorrarEnabled(detalle && !e.pEsParteEgreso);
  UtilKor1->SetGrabarEnabled(detalle);
  // During the detail phase the window can be closed from the bar only when a template is in use.
  UtilKor1->SetCerrarEnabled(!detalle || !e.mModelo.isEmpty());
  UtilKor1->SetReporteEnabled(true);
  MSFlexGrid2->setEnabled(detalle);
  CmdCargar->setEnabled(detalle);
  CmdBorrador->setEnabled(detalle);
  for (const char* c : {"SUCURSAL", "NUMERO", "LETRA"})
    txtFields.ByDataField(QLatin1String(c))->setEnabled(true);
  // A transfer shows the destination deposit instead of the supplier, each together with its
  // label, and locks the type list.
  txtFields.ByDataField(QStringLiteral("IdDepositoDestino"))->setVisible(e.pEsTransferencia);
  Label5(3)->setVisible(e.pEsTransferencia);
  txtFields.ByDataField(QStringLiteral("CuentaProveedor"))->setVisible(!e.pEsTransferencia);
  Label5(6)->setVisible(!e.pEsTransferencia);  // "Proveedor" goes with its box
  LblDescDeposito->setVisible(!e.pEsTransferencia);
  CmbLista->setEnabled(!e.pEsTransferencia);
  FrmEnc(0)->setEnabled(true);
  if (detalle) {
    Grilla().SetRow(1);
    Grilla().SetCol(0);
  }
}

// The grid is set up from the entry selected in the type list, so this has to run again whenever
// the type changes, as CmbLista_Click does.
void FrmZxAlmacen::InicializaGrids() {
  vgrid::VentanaGrilla v;
  v.grilla = &Grilla();
  v.txtEdit2 = txtEdit2;
  v.medida = medida_.get();
  v.entradaTipo = TextoLista();
  v.transferencia = estado_.pEsTransferencia;
  vgrid::InicializaGridsVentana(v);
}

// Applies a chosen type to the number, deposit, sign label and grid. A blank entry changes
// nothing.
void FrmZxAlmacen::CmbLista_Click() {
  EstadoVentana& e = estado_;
  if (CmbLista->Text().trimmed().isEmpty()) return;
  const QString tc = gUtiles().FormateaCodigo(CmbLista->Text().left(4), 4);
  const int signo = e.mClsCmnCptes().ObtieneSignoComprobante(tc, false);
  AsignarNumeroComprobante();
  e.mIndiceLista = CmbLista->ListIndex();
  // Written even when the type has no deposit, which clears the previous type's and lets the
  // configured default below take over. With a template the field is kept unless it is blank.
  if (e.mModelo.isEmpty())
    PonCampo(QStringLiteral("IDDEPOSITO"),
             gDB()
                 .DatosTabla(QStringLiteral("V_TA_CPTE"), tc, QStringLiteral("IdDeposito"),
                             QStringLiteral("Codigo"))
                 .trimmed());
  if (Campo(QStringLiteral("IDDEPOSITO")).trimmed().isEmpty())
    PonCampo(QStringLiteral("IDDEPOSITO"), Cfg(QStringLiteral("DepositoDefault")).trimmed());
  // Only -1 shows [S]; any other sign, including 0, shows [E].
  LblES->setText(signo == -1 ? QStringLiteral("[S]") : QStringLiteral("[E]"));
  LblES->update();  // painted with the rest: a save ends here and must not wait for it
  InicializaGrids();
}

// Unlike Click, this leaves the deposit, the sign label and the grid as they are.
void FrmZxAlmacen::CmbLista_Change() {
  AsignarNumeroComprobante();
  estado_.mIndiceLista = CmbLista->ListIndex();
}

void FrmZxAlmacen::CmbLista_GotFocus() { UtilKor1->SetConsultaEnabled(false); }

// Enter moves to the next control and the arrows (37 to 40) pass through to change the selection.
// Other keys are cancelled by zeroing the code, and the number is proposed again after every key.
void FrmZxAlmacen::CmbLista_KeyDown(int& KeyCode, int) {
  if (KeyCode == 13) {
    NextControl(true);
  } else if (KeyCode < 37 || KeyCode > 40) {
    KeyCode = 0;
  }
  AsignarNumeroComprobante();
}

// Cancels backspace, whose character arrives here separately from the key code handled in KeyDown.
void FrmZxAlmacen::CmbLista_KeyPress(int& KeyAscii) {
  if (KeyAscii == 8) KeyAscii = 0;
}

}  // namespace vwin
