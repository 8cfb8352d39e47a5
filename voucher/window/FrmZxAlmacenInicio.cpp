// The window's start-up (the start of the program), its key preview and its end.
#include "voucher/window/FrmZxAlmacen.h"

#include "articles/dialogs/WLZ_RTLocator.h"
#include "data/DB_Dll.h"
#include "data/Dll_Ini.h"
#include "data/Dll_Utiles.h"
#include "data/GlobalesSesion.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/StaticControls.h"
#include "platform/forms/TextBox.h"
#include "platform/grid/FlexGridView.h"
#include "platform/vb/AppPath.h"
#include "platform/vb/StepRunner.h"
#include "session/BarraEstado.h"
#include "session/ModConfiguracion.h"
#include "session/ModInicio.h"
#include "session/ModServidor.h"
#include "session/ModSesion.h"
#include "ui/codelookup/BusquedaCodigo.h"
#include "ui/commandbar/ModUtilKorBar.h"
#include "ui/commandbar/UtilKor.h"
#include "ui/common/EstiloFormulario.h"
#include "ui/common/MemoriaFormulario.h"
#include "ui/common/UtilArchivos.h"
#include "voucher/entry/CodigoBalanza.h"
#include "voucher/grid/AnchosColumnas.h"
#include "voucher/window/CamposCabecera.h"
#include "voucher/window/ComandosVentana.h"
#include "voucher/window/DisenoVentana.h"
#include "voucher/window/MemoriaInicio.h"
#include "voucher/window/ModAutoSaveCarga.h"

#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QImage>

#include <optional>

namespace vwin {

namespace {

// True just for "SI", in upper or lower case and with blanks around it; an empty setting, "S" or
// "1" counts as no.
bool EsSI(const QString& clave) {
  return Cfg(clave).trimmed().compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
}

// An empty setting becomes the number 0, while a filled one stays as the text configured: "10" is
// kept as a string, not converted.
QVariant NivelStock(const char* clave) {
  const QString v = Cfg(QLatin1String(clave));
  return v.isEmpty() ? QVariant(0) : QVariant(v);
}

}  // namespace

QString FrmZxAlmacen::TextoAyuda() { return TextoAyudaModos(); }

// Shows the help if the command line asks for it, then connects. The two steps are guarded
// separately, so trouble with the help does not prevent the connection, and showing the help does
// not end the start-up either.
void FrmZxAlmacen::AbreSesion(InicioVentana& inicio, bool llamadaInterna) {
  const auto paso = [](auto&& cuerpo) { vb::IgnoreErrors(cuerpo); };
  paso([&] {
    const QString linea = inicio.LineaComando();
    // The command line as a whole has to come down to "/?"; with other text beside it no help is
    // shown.
    if (gUtiles().QuitaCaracteres(linea.trimmed(), QStringLiteral(" ")) == QLatin1String("/?"))
      dialogs::MsgBox(TextoAyuda(), dialogs::vbCritical, QStringLiteral("Aviso al operador"));
  });
  // A window opened from within the program works on the session its caller already has.
  if (!llamadaInterna) paso([&] { inicio.Conecta(); });
}

// Runs the start-up as a chain of steps, each with its own guard, so one that fails does not stop
// the next. The order carries meaning: the session comes before settings are read, the parameter
// is normalised before PasoModo reads it, the layout is done before texts are measured, and
// recovery comes after the defaults are in place.
void FrmZxAlmacen::Form_Load() {
  EstadoVentana& e = estado_;
  iniciando_ = true;
  // Clears iniciando_ in its destructor, so the flag falls on leaving the method by whatever way,
  // even through an exception.
  const struct Fin {
    bool& b;
    ~Fin() { b = false; }
  } fin{iniciando_};
  const auto paso = [](auto&& cuerpo) { vb::IgnoreErrors(cuerpo); };
  if (!sesionAbierta_) AbreSesion(*inicio_, e.pLlamadaInterna);
  // The entry in progress is this user's on this database: its lock is taken meanwhile.
  paso([&] { AdelantaArchivoAutosave(); });
  // Kept in an optional so that its life can be ended by hand before PasoRecuperacion puts its
  // question, instead of lasting to the end of the method.
  std::optional<MemoriaInicio> memoria(std::in_place);
  paso([&] { BusquedaCodigo1->setVisible(false), BusquedaCodigo2->setVisible(false); });
  paso([&] { AplicaEstiloFormulario(this, true); });
  paso([&] { ColoresPropios(); });
  paso([&] {
    // One section for each user and database: user "ana" on "stock" reads [ANA_STOCKStyles]. Only
    // the first two parts are put in capitals.
    const QString seccion = ModUtilKorBar::ObtieneUsuarioSistema().toUpper() + QLatin1Char('_') +
                            gDB().gDBName.toUpper() + QStringLiteral("Styles");
    // The file counts one lower than the bar: the default "4" sets style 5, and a text that is not
    // a number reads as 0 and sets style 1.
    UtilKor1->SetEstilo(gIni()
                            .LeeValorIni(QStringLiteral("km000zt.ini"), seccion,
                                         QStringLiteral("Styles"), QStringLiteral("4"))
                            .toInt() +
                        1);
    UtilKor1->SetPlanillaVisible(true);
  });
  paso([&] {
    // Must come before PasoModo, which cuts the origin voucher out of this global by position as
    // well as reading the mode from it.
    gParametroAdicional = gParametroAdicional.toUpper();
    if (gParametroAdicional.isEmpty()) gParametroAdicional = QStringLiteral("0");
  });
  paso([&] { InicializaBarraEstado(*sbStatusBar, QString()); });
  paso([&] {
    LblEmpresa(0)->setText(Cfg(QStringLiteral("nombre")));
    LblEmpresa(1)->setText(Cfg(QStringLiteral("calle")) + QLatin1Char(' ') +
                           Cfg(QStringLiteral("numero")) + QLatin1Char(' ') +
                           Cfg(QStringLiteral("localidad")) + QStringLiteral("\r\nTel:") +
                           Cfg(QStringLiteral("telefono")));
    LblEmpresa(2)->setText(QStringLiteral("Movimientos de Stock\r\nDepósitos y Lotes"));
  });
  PasoModo();
  paso([&] { AjustaFormularioYLayout(); });
  paso([&] { AcomodaTextos(); });
  paso([&] { e.mTablaActiva = QStringLiteral("ZX_Almacen"); });
  // The widths are restored after the grid is set up, so that the set-up does not overwrite them.
  // Form_Unload saves them again.
  paso([&] {
    InicializaGrids();
    vgrid::RecuperaAnchoColumnas(Grilla());
  });
  paso([&] { Inicializa(); });
  paso([&] {
    PonCampo(QStringLiteral("FECHA"), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
  });
  PasoAjustes();
  paso([&] { ChkStockDeposito->SetValue(1); });
  paso([&] {
    // mCpteOrigen is one text of fixed positions, branch 4, number 8 and letter 1: "000100000123A"
    // fills 0001, 00000123 and A. When it is empty, the three boxes get empty texts.
    PonCampo(QStringLiteral("TC_Origen"), e.mTcOrigen);
    PonCampo(QStringLiteral("SUCURSAL_O"), e.mCpteOrigen.mid(0, 4));
    PonCampo(QStringLiteral("NUMERO_O"), e.mCpteOrigen.mid(4, 8));
    PonCampo(QStringLiteral("LETRA_O"), e.mCpteOrigen.mid(12, 1));
  });
  paso([&] {
    e.mRutaImagenes = Cfg(QStringLiteral("RutaImagenes")).trimmed();
    if (e.mRutaImagenes.isEmpty()) e.mRutaImagenes = QStringLiteral("Imagenes\\ImagenesWeb\\");
  });
  paso([&] { MuestraLogo(); });
  memoria.reset();
  PasoRecuperacion();
  // Left until after the recovery, so a transfer asks for its number once the entry is settled.
  if (e.pEsTransferencia) paso([&] { AsignarNumeroComprobante(); });
}

void FrmZxAlmacen::AjustaFormularioYLayout() {
  gUtiles().AjustaFormulario(this, false);
  AsignaIconoFormulario(this);
  InicializaLayout();
}

// Steps 9 to 16: the mode and what it sets.
void FrmZxAlmacen::PasoModo() {
  EstadoVentana& e = estado_;
  vb::IgnoreErrors([&] {
    QVariant tipo = 8;
    const QString admin =
        gDB().DatosTabla(QStringLiteral("TA_USUARIOS"), gUsuarioLogeado,
                         QStringLiteral("Administrador"), QStringLiteral("nombre"), tipo);
    // The administrator flag matters only for transfers, where it decides whether vouchers may be
    // modified.
    modo_ = LeeModo(gParametroAdicional, ValorBooleano(admin, false));
  });
  // LeeModo always fills parametro, so an empty one means the step above failed before modo_ was
  // set. The mode is then read as for a user who is not an administrator, the stricter choice.
  if (modo_.parametro.isEmpty()) modo_ = LeeModo(gParametroAdicional, false);
  e.mModelo = modo_.modelo;
  e.pEsTransferencia = modo_.transferencia;
  e.pSoloMovimientos = modo_.soloMovimientos;
  e.pSoloAjustes = modo_.soloAjustes;
  e.pEsParteEgreso = modo_.parteEgreso;
  vb::IgnoreErrors([&] { e.mConsultaPorCodigo = EsSI(QStringLiteral("ConsultaPorCodigo")); });
  CmdCargar->setVisible(e.pEsTransferencia);
  e.gPermiteModificar = modo_.permiteModificar;
  setWindowTitle(modo_.caption);
  // For a request opened from within the program the parameter holds the origin voucher instead of
  // a mode: 4 characters of type, then 13 of voucher. "ABCD000100000123A" gives ABCD and
  // 000100000123A, which Form_Load later spreads over the origin boxes.
  if (e.pNroSolicitud >= 1 && e.pLlamadaInterna) {
    e.mEsSolicitud = true;
    e.mTcOrigen = gParametroAdicional.mid(0, 4);
    e.mCpteOrigen = gParametroAdicional.mid(4, 13);
  }
}

// Steps 22 to 24: settings kept in the window.
void FrmZxAlmacen::PasoAjustes() {
  EstadoVentana& e = estado_;
  // The whole group shares one guard: an error in one reading skips the ones after it, which keep
  // their earlier values.
  vb::IgnoreErrors([&] {
    e.mMostrarStockEnConsultas = Cfg(QStringLiteral("MostrarStockenConsultas"));
    e.mStkNivel1 = NivelStock("Stk_Nivel1");
    e.mStkNivel2 = NivelStock("Stk_Nivel2");
    e.mStkNivel3 = NivelStock("Stk_Nivel3");
    e.mStkNivel4 = NivelStock("Stk_Nivel4");
    gAsignaLoteAutomaticoIng = EsSI(QStringLiteral("AsignacionAutomaticaDeLoteING"));
  });
  // The user's deposit is assigned only when no model was named in the parameter.
  if (e.mModelo.isEmpty()) vb::IgnoreErrors([&] { AsignaDepositoUsuario(); });
  vb::IgnoreErrors([&] {
    e.mUsaTipoArtEnDescripcion = EsSI(QStringLiteral("UsaTipoArtEnDescripcionDeArt"));
    CargaAjustesBalanza();
  });
}

void FrmZxAlmacen::PasoRecuperacion() {
  // Runs when the date and the origin boxes already have their first values, so these do not
  // overwrite what is recovered. Anything but Yes archives the pending entry.
  vb::IgnoreErrors([&] {
    if (!ExisteCargaPendiente()) return;
    const int r = dialogs::MsgBox(
        QStringLiteral("Hay una carga pendiente sin grabar.\r\n¿Querés recuperarla?"),
        dialogs::vbYesNo | dialogs::vbQuestion);
    if (r == dialogs::vbYes)
      RecuperaAutosave(*this);
    else
      ArchivaAutosave(QString());
  });
}

// CreaControles turns key preview on, which brings keys here before the active control. A key
// reaches the bar only after passing both checks below.
void FrmZxAlmacen::Form_KeyDown(int KeyCode, int Shift) {
  Q_UNUSED(Shift);
  // While a save or a load runs no key starts another command.
  if (Ocupado()) return;
  // With a drop-down open only F5 goes on, with the drop-down's text in the active control.
  if (!campos_->TeclaParaBarra(KeyCode)) return;
  UtilKor1->KeyAnalisis(KeyCode);
}

void FrmZxAlmacen::Form_Unload(int& Cancel) {
  EstadoVentana& e = estado_;
  const auto paso = [](auto&& cuerpo) { vb::IgnoreErrors(cuerpo); };
  // While the bar's Cerrar is disabled, closing the window counts as cancelling: the unload is
  // refused through Cancel, the CANCELAR command runs in its place, and nothing below is saved or
  // closed.
  if (!UtilKor1->CerrarEnabled()) {
    Cancel = 1;
    paso([&] {
      QString tag = QStringLiteral("CANCELAR");
      comandos_->UtilKor1_click(tag);
    });
    return;
  }
  paso([&] { vgrid::GrabaAnchoColumnas(Grilla()); });
  paso([&] { ConfirmaTransaccionesAbiertas(); });
  paso([&] { ArchivaAutosave(QString()); });
  paso([&] { GuardaValoresFormulario(this, QString()); });
  // The recordset is closed while the session is still open, before FinSesion.
  paso([&] {
    if (e.mLrcs) gDB().CierraRecordset(e.mLrcs);
  });
  // Only the window that started the program ends the session; one opened from within it leaves
  // the session to its caller.
  if (!e.pLlamadaInterna) paso([&] { inicio_->FinSesion(); });
  paso([&] { hide(); });
  // Comes last, when widths, entry and form values have been dealt with, and is the one step
  // without a guard.
  if (!e.pLlamadaInterna) inicio_->FinPrograma();
}

// Unloads from code, with the same steps as a close by the user. The refusal flag is not passed
// on, so a caller cannot tell from here whether the unload was turned down.
void FrmZxAlmacen::Descarga() {
  int cancel = 0;
  Form_Unload(cancel);
}

}  // namespace vwin
