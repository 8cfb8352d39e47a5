// The window's parts wired together, and what the procedures of the other parts need of it.
#include "voucher/window/FrmZxAlmacen.h"
#include "exchange/CopiaRemota.h"

#include "data/DB_Dll.h"
#include "data/Dll_Utiles.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/ControlEvents.h"
#include "platform/forms/StaticControls.h"
#include "platform/forms/TextBox.h"
#include "platform/grid/FlexGrid.h"
#include "platform/grid/FlexGridView.h"
#include "platform/printing/DialogoArchivo.h"
#include "session/BarraEstado.h"
#include "session/ModInicio.h"
#include "ui/codelookup/BusquedaCodigo.h"
#include "ui/commandbar/UtilKor.h"
#include "voucher/entry/CampoValida.h"
#include "voucher/entry/CargaOrigen.h"
#include "voucher/entry/CargaStockDeposito.h"
#include "voucher/entry/Datosvalidos.h"
#include "voucher/entry/ImportaMovimientos.h"
#include "voucher/entry/ObtieneBorrador.h"
#include "voucher/grid/BarraInfoStock.h"
#include "voucher/grid/Despacho.h"
#include "voucher/grid/EdicionGrilla.h"
#include "voucher/grid/MedidaTexto.h"
#include "voucher/window/CamposCabecera.h"
#include "voucher/window/CargaComprobante.h"
#include "voucher/window/CargasAnteriores.h"
#include "voucher/window/ComandosVentana.h"
#include "voucher/window/DisenoVentana.h"
#include "voucher/window/FrmZxAlmacenServicios.h"
#include "voucher/window/GrabacionComprobante.h"
#include "voucher/window/MemoriaImportacion.h"
#include "voucher/window/ModAutoSaveCarga.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QResizeEvent>

#include <utility>

namespace vwin {

namespace {

class GuardiaOcupado : public QObject {
 public:
  explicit GuardiaOcupado(FrmZxAlmacen& f) : QObject(&f), f_(f) {}
  bool eventFilter(QObject*, QEvent* e) override {
    switch (e->type()) {
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::MouseButtonDblClick:
        return f_.Ocupado();
      default:
        return false;
    }
  }

 private:
  FrmZxAlmacen& f_;
};

class InicioReal : public InicioVentana {
 public:
  void Conecta() override {
    QString linea, cadena;
    VerificaConexion(false, linea, cadena, 3);
  }
  void FinSesion() override { FinalizaSesion(); }
  void FinPrograma() override { QCoreApplication::exit(0); }
  QString LineaComando() override { return LineaComandoProceso(); }
};

}  // namespace

InicioVentana& InicioPrograma() {
  static InicioReal real;
  return real;
}

FrmZxAlmacen::FrmZxAlmacen(QWidget* parent) : forms::Form(parent), inicio_(&InicioPrograma()) {
  CreaControles();
  medida_ = std::make_unique<vgrid::MedidaFormulario>(this);
  CreaPartes();
  ConectaEventos();
  AcomodaCabecera();
}

FrmZxAlmacen::~FrmZxAlmacen() {
  // The editing and the parts refer to the validator and the adapters: they go first.
  delete edicionGrilla_;
  edicionGrilla_ = nullptr;
  delete campos_;
  campos_ = nullptr;
  delete diseno_;
  diseno_ = nullptr;
}

void FrmZxAlmacen::CreaPartes() {
  validacion_ = std::make_unique<Validacion>(*this);
  variantes_ = std::make_unique<Variantes>();
  validador_ = std::make_unique<ValidadorCampos>(*validacion_, variantes_.get());
  // A missing RM is copied from the remote point of sale where one is configured.
  validador_->remota = &exchange::DescargaRemotaOrvoCloud();
  edicion_ = std::make_unique<Edicion>(*this);
  edicionGrilla_ =
      new vgrid::EdicionGrilla(MSFlexGrid2, txtEdit2, edicion_.get(), barraStock, this);
  comandos_ = std::make_unique<ComandosVentana>(*this);
  grabacion_ = std::make_unique<GrabacionComprobante>(*this);
  carga_ = std::make_unique<CargaComprobante>(*this);
  ControlesCabecera cc;
  cc.txtFields = &txtFields;
  cc.BusquedaCodigo1 = BusquedaCodigo1;
  cc.txtEdit2 = txtEdit2;
  cc.TxtMarca_Nombre = TxtMarca_Nombre;
  cc.TxtMarca_CodArtProv = TxtMarca_CodArtProv;
  cc.BusquedaCodigo2 = BusquedaCodigo2;
  cc.LblDescArticulo = LblDescArticulo;
  cc.ChkStockDeposito = ChkStockDeposito;
  campos_ = new CamposCabecera(*this, cc, this);
  ControlesDiseno cd;
  cd.formulario = this;
  cd.MSFlexGrid2 = MSFlexGrid2;
  cd.FrmPie = FrmPie;
  cd.FrmEnc0 = FrmEnc(0);
  cd.LblEmpresa = &LblEmpresa;
  cd.imglogo = imglogo;
  cd.PicLogo = PicLogo;
  cd.LblMensaje = LblMensaje;
  cd.CmdverScan = CmdverScan;
  cd.MnuGrabar = MenuItem(QStringLiteral("MnuGrabar"));
  cd.MnuGrabarColumnas = MenuItem(QStringLiteral("MnuGrabarColumnas"));
  cd.MnuPedirVtoPerecederos = MenuItem(QStringLiteral("MnuPedirVtoPerecederos"));
  diseno_ = new DisenoVentana(*this, cd, this);
}

void FrmZxAlmacen::ConectaEventos() {
  connect(this, &forms::Form::KeyDown, this, [this](int& k, int s) { Form_KeyDown(k, s); });
  connect(this, &forms::Form::Unload, this, [this](int& c) { Form_Unload(c); });
  // The commands refuse themselves while a save runs; none starts while a voucher loads.
  connect(UtilKor1, &UtilKor::click, this, [this](QString& tag) {
    if (!cargando_) comandos_->UtilKor1_click(tag);
    MuestraImagenPendiente();
  });
  connect(CmbLista, &forms::ComboBox::Click, this, [this] { CmbLista_Click(); });
  connect(CmbLista, &forms::ComboBox::Change, this, [this] { CmbLista_Change(); });
  forms::ControlEvents* ev = forms::Events(CmbLista);
  connect(ev, &forms::ControlEvents::GotFocus, this, [this] { CmbLista_GotFocus(); });
  connect(ev, &forms::ControlEvents::KeyDown, this,
          [this](int& k, int s) { CmbLista_KeyDown(k, s); });
  connect(ev, &forms::ControlEvents::KeyPress, this, [this](int& k) { CmbLista_KeyPress(k); });
  // The grid and its editor take no key and no double click while a save or a load runs.
  auto* guardia = new GuardiaOcupado(*this);
  for (QWidget* w : {static_cast<QWidget*>(MSFlexGrid2), MSFlexGrid2->viewport(),
                     static_cast<QWidget*>(txtEdit2)})
    w->installEventFilter(guardia);
  // A code chosen in the grid's type-ahead lookup is the cell's value.
  connect(BusquedaCodigo2, &BusquedaCodigo::CodigoSeleccionado, this, [this] {
    BusquedaCodigo2->hide();
    if (!Ocupado()) edicionGrilla_->CodigoSeleccionado(BusquedaCodigo2->codigo);
  });
  // The buttons and menu items that add lines; none while a save or a load runs.
  const auto siLibre = [this](auto&& accion) {
    return [this, accion] {
      if (!Ocupado()) vb::IgnoreErrors(accion);
    };
  };
  connect(CmdCargarOrigen, &forms::CommandButton::Click, this,
          siLibre([this] { validacion_->CargarOrigen(); }));
  connect(CmdCargar, &forms::CommandButton::Click, this, siLibre([this] {
            ::CmdCargar(Grilla(), Campo(QStringLiteral("IdDeposito")), estado_.pEsTransferencia,
                        [this] { InicializaGrids(); });
          }));
  const auto borrador = siLibre([this] { CmdBorrador_Click(*validacion_, *validador_); });
  connect(CmdBorrador, &forms::CommandButton::Click, this, borrador);
  connect(MenuItem(QStringLiteral("MnuInsertarBorrador")), &QAction::triggered, this, borrador);
  connect(MenuItem(QStringLiteral("MnuImportar2")), &QAction::triggered, this,
          siLibre([this] { InsertaDesdeCargasAnteriores(*this, *validador_); }));
  connect(CmdDespacho, &forms::CommandButton::Click, this, siLibre([this] {
            vgrid::DespachoComprobante d{estado_.mDespacho, estado_.mOrigen, estado_.mAduana};
            vgrid::CmdDespacho_Click(d);
            estado_.mDespacho = d.DespachoCpte;
            estado_.mOrigen = d.OrigenCpte;
            estado_.mAduana = d.AduanaCpte;
          }));
  connect(diseno_, &DisenoVentana::VtoPerecederosCambio, this,
          [this](bool on) { validador_->PideVencimientoSiempre = on; });
}

void FrmZxAlmacen::resizeEvent(QResizeEvent* event) {
  forms::Form::resizeEvent(event);
  if (diseno_) vb::IgnoreErrors([&] { diseno_->Form_Resize(); });
  // The session's status bar stays at the bottom, below the footer and the grid.
  const int alto = sbStatusBar->sizeHint().height();
  sbStatusBar->setGeometry(0, height() - alto, width(), alto);
  const int sobra = FrmPie->geometry().bottom() + 1 - sbStatusBar->y();
  if (sobra > 0) {
    FrmPie->move(FrmPie->x(), FrmPie->y() - sobra);
    MSFlexGrid2->resize(MSFlexGrid2->width(), std::max(0, MSFlexGrid2->height() - sobra));
  }
}

bool FrmZxAlmacen::Ocupado() const {
  return estado_.mGrabando || cargando_ || !UtilKor1->Enabled();
}

grid::FlexGrid& FrmZxAlmacen::Grilla() { return MSFlexGrid2->model(); }

QString FrmZxAlmacen::Campo(const QString& dataField) const {
  const forms::TextBox* t = txtFields.ByDataField(dataField);
  return t ? t->Text() : QString();
}

void FrmZxAlmacen::PonCampo(const QString& dataField, const QString& texto) {
  if (forms::TextBox* t = txtFields.ByDataField(dataField)) t->SetText(texto);
}

QStringList FrmZxAlmacen::Campos() const {
  QStringList r;
  for (int i = 0; i <= txtFields.UBound(); ++i) r << txtFields(i)->Text();
  return r;
}

void FrmZxAlmacen::PonCampos(const QStringList& textos) {
  for (int i = 0; i <= txtFields.UBound(); ++i)
    txtFields(i)->SetText(i < textos.size() ? textos[i] : QString());
}

QString FrmZxAlmacen::TextoLista() const { return CmbLista->Text(); }

bool FrmZxAlmacen::EligeTipo(const QString& tc) {
  for (int i = 0; i < CmbLista->ListCount(); ++i)
    if (CmbLista->List(i).left(4).trimmed().compare(tc.trimmed(), Qt::CaseInsensitive) == 0) {
      CmbLista->SetListIndex(i);
      return true;
    }
  return false;
}

void FrmZxAlmacen::MuestraAviso(const QString& texto) { diseno_->MuestraAviso(texto); }

void FrmZxAlmacen::EnfocaCampo(int indice) {
  if (txtFields.Exists(indice)) SetFocusTo(txtFields(indice));
}

void FrmZxAlmacen::EnfocaGrilla() { SetFocusTo(MSFlexGrid2); }

// The window is active again at once (the window manager may take its time): the keys of the
// line go on to the grid, not to whatever the focus chain gave the focus while the dialog hid
// the cell editor.
void FrmZxAlmacen::VuelveDeDialogo() {
  if (!isVisible()) return;
  QApplication::setActiveWindow(this);
  if (txtEdit2->isVisible())
    txtEdit2->setFocus();
  else
    MSFlexGrid2->setFocus();
}

bool FrmZxAlmacen::ConfirmaEdicion() {
  if (!txtEdit2->isVisible()) return true;
  estado_.mHayError = false;
  CampoValida(*txtEdit2);
  if (estado_.mHayError) {
    txtEdit2->setFocus();
    return false;
  }
  edicionGrilla_->Confirma();
  return true;
}

bool FrmZxAlmacen::ImprimeCodigosBarra() const { return ChkBarCode->Value() == 1; }

// An import or a save moves through every line: only the last line's picture is shown, when
// it ends, as a file looked up per line is wasted.
void FrmZxAlmacen::MostrarImagen(const QString& IdArticulo) {
  if (estado_.mImportando || estado_.mGrabando) {
    imagenPendiente_ = IdArticulo;
    return;
  }
  imagenPendiente_.reset();
  if (diseno_) diseno_->MostrarImagen(IdArticulo);
}

// The logo takes the picture's place: a picture held back from before it is not shown later.
void FrmZxAlmacen::MuestraLogo() {
  imagenPendiente_.reset();
  diseno_->MuestraLogo();
}

void FrmZxAlmacen::MuestraImagenPendiente() {
  if (imagenPendiente_ && !estado_.mImportando && !estado_.mGrabando)
    MostrarImagen(*std::exchange(imagenPendiente_, std::nullopt));
}

bool FrmZxAlmacen::PideVtoPerecederos() const { return diseno_->PideVtoPerecederos(); }

void FrmZxAlmacen::MuestraDescripciones(const QString& motivo, const QString& deposito) {
  lblDescMotivo->setText(motivo);
  LblDescDeposito->setText(deposito);
}

void FrmZxAlmacen::CabeceraRestituida() { MuestraDescripcionesCabecera(*this); }

void FrmZxAlmacen::MuestraEspera(const QString& texto) {
  picStatus->setText(texto);
  picStatus->setVisible(!texto.isEmpty());
}

bool FrmZxAlmacen::Datosvalidos() {
  ContextoVerificacion c;
  c.grilla = &Grilla();
  c.validacion = validador_.get();
  for (forms::TextBox* t : txtFields.Members()) c.cabecera << qMakePair(t->DataField(), t->Text());
  c.tipo = TextoLista().left(4).trimmed();
  c.DespachoComprobante = estado_.mDespacho;
  SincronizaHaciaValidador();
  const bool ok = ::Datosvalidos(c);
  SincronizaDesdeValidador();
  return ok;
}

bool FrmZxAlmacen::ValidaOrigen() {
  EstadoOrigen origen{estado_.mTcOrigen, estado_.mCpteOrigen};
  const bool ok = ::ValidaOrigen(OrigenDeVentana(*validacion_), origen, validador_->remota,
                                 [this](const QString& m) { MuestraAviso(m); });
  estado_.mTcOrigen = origen.TcCpteOrigen;
  estado_.mCpteOrigen = origen.SucNroLetraOrigen;
  return ok;
}

void FrmZxAlmacen::ActualizarDatos() { grabacion_->ActualizarDatos(); }

void FrmZxAlmacen::AbrirRecordset(const QString& tabla) { carga_->AbrirRecordset(tabla); }

void FrmZxAlmacen::AsignarDatos() {
  cargando_ = true;
  struct Fin {
    bool& b;
    ~Fin() { b = false; }
  } fin{cargando_};
  carga_->AsignarDatos();
}

void FrmZxAlmacen::CargaGuardado(const QString& tc, const QString& clave) {
  carga_->AbreComprobante(tc, clave);
  AsignarDatos();
}

void FrmZxAlmacen::ImportarDatos(QString& nombre) {
  ContextoImportacion c;
  c.grilla = &Grilla();
  c.validacion = validador_.get();
  c.deposito = Campo(QStringLiteral("IdDeposito")).trimmed();
  c.esTransferencia = estado_.pEsTransferencia;
  c.llamadaInterna = estado_.pLlamadaInterna;
  c.modoLector = ChkCodigoBarra->Value() == 1;
  c.enModoSolicitud = estado_.mEsSolicitud;
  c.nroSolicitud = qint32(estado_.pNroSolicitud);
  c.usaTipoArtEnDescripcion = estado_.mUsaTipoArtEnDescripcion;
  c.progreso = [this](const QString& m) { MuestraAviso(m); };
  std::optional<vgrid::EdicionGrilla::Retencion> paneles;
  c.retienePaneles = [&](bool retiene) {
    if (retiene)
      paneles.emplace(edicionGrilla_);
    else
      paneles.reset();
  };
  estado_.mImportando = true;
  const MemoriaImportacion memoria;
  struct Fin {
    bool& b;
    ~Fin() { b = false; }
  } fin{estado_.mImportando};
  ::ImportarDatos(nombre, c, [] {
    printing::DialogoArchivo d;
    d.FiltroArchivos = QStringLiteral("Archivos de Texto|*.Txt;");
    d.TituloDialogo = QStringLiteral("Buscar Archivos");
    d.IndiceFiltro = 1;
    // A cancelled dialog is an empty name: the import ends with nothing changed.
    d.IndicadorOpcion = false;
    d.MuestraAbrir();
    return d.NombreArchivo;
  });
  estado_.mImportando = false;
  MuestraImagenPendiente();
  vwin::GrabaAutosave(*this, true);
}

void FrmZxAlmacen::cmdConsultar() { campos_->cmdConsultar(); }

void FrmZxAlmacen::CampoValida(forms::TextBox& caja) {
  SincronizaHaciaValidador();
  const bool aceptado = validador_->CampoValida(caja.DataField(), caja.Text(), false);
  SincronizaDesdeValidador();
  // A barcode or supplier code found its article: the editor commits the article's code, not
  // what was scanned.
  if (aceptado && &caja == txtEdit2 &&
      caja.DataField().compare(QLatin1String("IdArticulo"), Qt::CaseInsensitive) == 0 &&
      !validador_->ValorAceptado().trimmed().isEmpty())
    caja.SetText(validador_->ValorAceptado().trimmed());
  // A header value is kept as soon as it is accepted once the voucher has lines (a cell once
  // the editor wrote it); a header alone is kept as before, from its number.
  const grid::FlexGrid& g = Grilla();
  if (aceptado && &caja != txtEdit2 &&
      (g.Rows() > 2 || (g.Rows() == 2 && !g.TextMatrix(1, 0).trimmed().isEmpty())))
    GrabaEntrada();
}

void FrmZxAlmacen::GrabaEntrada() {
  // An import keeps its entry once, at its end, not after every line it adds; a save or an
  // annulment writes it itself (its mark, or after a check that fails).
  if (!iniciando_ && !estado_.mImportando && !estado_.mGrabando) vwin::GrabaAutosave(*this, false);
}

void FrmZxAlmacen::SincronizaHaciaValidador() {
  if (!validador_) return;
  ValidadorCampos& v = *validador_;
  const EstadoVentana& e = estado_;
  v.EsAlta = e.mEsAlta;
  v.EsBaja = e.mEsBaja;
  v.EsModificacion = e.mEsModificacion;
  v.HayErrorValidacion = e.mHayError;
  v.DepositoAnterior = e.mDepositoAnterior;
  v.EmpresaDestino = e.mBaseDestino;
  v.DespachoComprobante = e.mDespacho;
  v.OrigenDespacho = e.mOrigen;
  v.AduanaDespacho = e.mAduana;
  v.CpteOrigenTC = e.mTcOrigen;
  v.CpteOrigenId = e.mCpteOrigen;
}

void FrmZxAlmacen::SincronizaDesdeValidador() {
  const ValidadorCampos& v = *validador_;
  EstadoVentana& e = estado_;
  e.mEsAlta = v.EsAlta;
  e.mEsBaja = v.EsBaja;
  e.mEsModificacion = v.EsModificacion;
  e.mHayError = v.HayErrorValidacion;
  e.mDepositoAnterior = v.DepositoAnterior;
  e.mBaseDestino = v.EmpresaDestino;
  e.mDespacho = v.DespachoComprobante;
  e.mOrigen = v.OrigenDespacho;
  e.mAduana = v.AduanaDespacho;
  e.mTcOrigen = v.CpteOrigenTC;
  e.mCpteOrigen = v.CpteOrigenId;
}

}  // namespace vwin
