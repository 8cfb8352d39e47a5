#pragma once
// The stock voucher window: the program's main window. It holds the controls, the window
// state and one instance of each part (commands, header fields, layout, save, load) and
// answers what those parts, the field validation and the grid editing need of it.

#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"
#include "platform/vb/StepRunner.h"
#include "voucher/window/EstadoVentana.h"
#include "voucher/window/FrmZxAlmacenModos.h"
#include "voucher/window/VentanaComprobante.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class UtilKor;
class BusquedaCodigo;
class ValidadorCampos;
class VentanaValidacion;
class DialogoVariantes;
class QAction;
class QMenu;
namespace forms {
class TextBox;
class ComboBox;
class CheckBox;
class CommandButton;
class Label;
class Frame;
class PictureBox;
class StatusBar;
}  // namespace forms
namespace grid {
class FlexGridView;
}
namespace vgrid {
class EdicionGrilla;
class ServiciosEdicion;
class BarraInfoStock;
class MedidaTexto;
}  // namespace vgrid
class BarraEstado;

namespace vwin {

class ComandosVentana;
class CamposCabecera;
class DisenoVentana;
class GrabacionComprobante;
class CargaComprobante;

// The session and the program around the window: login, end of session, end of program
// and the process's command line.
class InicioVentana {
 public:
  virtual ~InicioVentana() = default;
  virtual void Conecta() = 0;      // VerificaConexion: login and session
  virtual void FinSesion() = 0;    // FinalizaSesion
  virtual void FinPrograma() = 0;  // the program's end
  // The raw command line of the process ("/?" answers the help).
  virtual QString LineaComando() = 0;
};

// The program's real one.
InicioVentana& InicioPrograma();

class FrmZxAlmacen : public forms::Form, public VentanaComprobante {
  Q_OBJECT

 public:
  explicit FrmZxAlmacen(QWidget* parent = nullptr);
  ~FrmZxAlmacen() override;

  // What the start-up and the end call outside the window: the program's own by default;
  // tests install a fake (kept by the caller, it must outlive the window's load and end).
  void PonInicio(InicioVentana& inicio) { inicio_ = &inicio; }
  InicioVentana& Inicio() const { return *inicio_; }

  // ---- start-up and end
  // The start-up's first steps, which need no window: the help the command line asks for,
  // then the login (not for an internal call). The program may run them before it builds the
  // window, so that the login dialog does not wait for it, and then says so with
  // SesionAbierta; otherwise Form_Load runs them first.
  static void AbreSesion(InicioVentana& inicio, bool llamadaInterna);
  void SesionAbierta() { sesionAbierta_ = true; }
  void Form_Load();
  void Form_KeyDown(int KeyCode, int Shift);
  void Form_Unload(int& Cancel);
  static QString TextoAyuda();

  // ---- new voucher and the header phase
  void AsignaDepositoUsuario();
  void CmbLista_Click();
  void CmbLista_Change();
  void CmbLista_GotFocus();
  void CmbLista_KeyDown(int& KeyCode, int Shift);
  void CmbLista_KeyPress(int& KeyAscii);
  void InicializaGrids() override;
  // The SQL of the type list for the window's mode.
  ConsultaTipos ConsultaDelModo() const;

  // ---- VentanaComprobante
  EstadoVentana& Estado() override { return estado_; }
  grid::FlexGrid& Grilla() override;
  UtilKor& Barra() override { return *UtilKor1; }
  QString Campo(const QString& dataField) const override;
  void PonCampo(const QString& dataField, const QString& texto) override;
  QStringList Campos() const override;
  void PonCampos(const QStringList& textos) override;
  QString TextoLista() const override;
  bool EligeTipo(const QString& tc) override;
  void MuestraAviso(const QString& texto) override;
  void Inicializa() override;
  void AsignarNumeroComprobante() override;
  void DetalleOn(bool detalle) override;
  bool Datosvalidos() override;
  bool ValidaOrigen() override;
  void ActualizarDatos() override;
  void AbrirRecordset(const QString& tabla) override;
  void AsignarDatos() override;
  void ImportarDatos(QString& nombre) override;
  void cmdConsultar() override;
  void CampoValida(forms::TextBox& caja) override;
  void Descarga() override;
  bool ConfirmaEdicion() override;
  // After a dialog of the line: the window active and the line's editor or grid focused.
  void VuelveDeDialogo();
  void EnfocaCampo(int indice) override;
  void EnfocaGrilla() override;
  bool ImprimeCodigosBarra() const override;
  void MostrarImagen(const QString& IdArticulo) override;
  bool PideVtoPerecederos() const override;
  void MuestraDescripciones(const QString& motivo, const QString& deposito) override;
  void CabeceraRestituida() override;
  void MuestraEspera(const QString& texto) override;

  // The stored voucher of the key into mLrcs, then into the header and the grid.
  void CargaGuardado(const QString& tc, const QString& clave);
  // A stored voucher may be opened for change: the mode allows it and, in transfer mode, the
  // user is an administrator now.
  bool PermiteReabrir() const;
  // A key or a grid edit is refused while a save or a load runs.
  bool Ocupado() const;
  ValidadorCampos& Validador() { return *validador_; }

  // ---- controls
  UtilKor* UtilKor1;
  forms::CommandButton *CmdCargar, *CmdBorrador, *CmdverScan, *CmdCargarOrigen, *CmdDespacho;
  forms::ControlArray<forms::Frame> FrmEnc{QStringLiteral("FrmEnc")};
  forms::ComboBox* CmbLista;
  forms::ControlArray<forms::TextBox> txtFields{QStringLiteral("txtFields")};
  forms::ControlArray<forms::Label> lblTitulo{QStringLiteral("lblTitulo")};
  forms::ControlArray<forms::Label> Label5{QStringLiteral("Label5")};
  forms::Label *lblDescMotivo, *LblDescDeposito, *LblES, *Label2, *Label1;
  grid::FlexGridView* MSFlexGrid2;
  forms::TextBox* txtEdit2;
  forms::Frame* FrmPie;
  forms::Label* picStatus;
  forms::CheckBox *ChkStockDeposito, *ChkBarCode, *chkMarca, *ChkCodigoBarra;
  forms::StatusBar* StatusBar1;
  forms::Label* LblMensaje;
  forms::ControlArray<forms::Label> lblStockInfo{QStringLiteral("lblStockInfo")};
  forms::Frame* FrmMarca;
  forms::TextBox *TxtMarca_Nombre, *TxtMarca_CodArtProv, *TxtMarca_Cantidad;
  forms::CommandButton* CmdAceptarMarca;
  forms::Label* LblDescArticulo;
  QWidget* ListBuscaTextual;
  forms::Frame* FrmCB;
  forms::TextBox *TxtAux1, *TxtAux2;
  forms::Label* LblDescAux;
  forms::CommandButton* CmdCerrarAux;
  forms::ControlArray<forms::Label> LblEmpresa{QStringLiteral("LblEmpresa")};
  forms::PictureBox *imglogo, *PicLogo;
  BusquedaCodigo *BusquedaCodigo1, *BusquedaCodigo2;
  BarraEstado* sbStatusBar;
  vgrid::BarraInfoStock* barraStock;
  QMenu* MnuOperaciones;

  // The header's rows fitted to the font: each label as wide as its caption, and no control
  // over the one before it on its row.
  void AcomodaCabecera();
  // The texts fitted after the form's styling: the type list's fixed-pitch font, the footer's
  // check boxes as wide as their captions, then the header's rows.
  void AcomodaTextos();

  // The window's caption (set at start-up by the mode).
  QString Caption() const { return windowTitle(); }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  class Validacion;
  class Edicion;
  class Variantes;

  void CreaControles();
  void CreaCabecera();
  void CreaPie();
  void CreaPaneles();
  // The notice, the stock labels and the brand panel in their own colours.
  void ColoresPropios();
  void OrdenTabulacionDiseno();
  void CreaMenu();
  void CreaBarra();
  void ConectaEventos();
  void CreaPartes();

  // The start-up's steps, each guarded on its own.
  void PasoModo();
  void AjustaFormularioYLayout();
  void PasoAjustes();
  void PasoLogo();
  void PasoRecuperacion();
  // The type list refilled for the mode (steps 5 to 8 of a new voucher).
  void LlenaListaTipos();
  void AseguraTipoSolicitud();
  // Inicializa's own error answer (retry, next, leave) under its name.
  vb::ErrorAnswer ErrorInicializa(int paso);
  void SincronizaDesdeValidador();
  void SincronizaHaciaValidador();
  // The entry in progress into its file after a value the user entered was accepted.
  void GrabaEntrada();

  InicioVentana* inicio_;
  int alturaMenu_ = 0;  // the menu's height, which the designed places are below
  EstadoVentana estado_;
  ModoVentana modo_;
  std::unique_ptr<vgrid::MedidaTexto> medida_;
  std::unique_ptr<Validacion> validacion_;
  std::unique_ptr<Variantes> variantes_;
  std::unique_ptr<ValidadorCampos> validador_;
  std::unique_ptr<Edicion> edicion_;
  vgrid::EdicionGrilla* edicionGrilla_ = nullptr;
  std::unique_ptr<ComandosVentana> comandos_;
  CamposCabecera* campos_ = nullptr;
  DisenoVentana* diseno_ = nullptr;
  std::unique_ptr<GrabacionComprobante> grabacion_;
  std::unique_ptr<CargaComprobante> carga_;
  bool cargando_ = false;       // a stored voucher is being brought in
  bool sesionAbierta_ = false;  // AbreSesion ran before the window was built
  // Until the start-up has offered back what an earlier run left, nothing is auto-saved: a
  // template filled at the start would replace that entry and be offered as pending.
  bool iniciando_ = false;
  // While an import or a save runs, the article whose picture the window shows once it ends.
  std::optional<QString> imagenPendiente_;
  void MuestraImagenPendiente();
  void MuestraLogo();
};

}  // namespace vwin
