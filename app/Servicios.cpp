#include "app/Servicios.h"

#include "articles/create/InformacionProductoWeb.h"
#include "articles/dialogs/ConsultaDialogos.h"
#include "articles/query/ConsultaArticulosVentana.h"
#include "data/AjustesInstalacion.h"
#include "exchange/OrvoCore.h"
#include "exchange/ReplicacionGrupo.h"
#include "lookup/Lib_ClsCons3.h"
#include "mail/CorreoAutomatico.h"
#include "platform/net/TrustStore.h"
#include "printing/ImprimirComprobante.h"
#include "printing/InformesImpresion.h"
#include "stock/BuscadorArticulos.h"
#include "stock/ComprobantesContables.h"
#include "voucher/entry/ExisteArticulo.h"
#include "voucher/extras/FrmLoteyPosicion.h"
#include "voucher/picker/SelectorFrmConsComprobantes.h"
#include "voucher/window/CargasAnteriores.h"
#include "voucher/window/CorreoComprobante.h"
#include "voucher/window/ImpresionComprobantes.h"

#include "data/ServiciosDatosVentanas.h"
#include "lookup/MotorConsultasLookup.h"
#include "platform/printing/MotorImpresion.h"
#include "session/ModInicio.h"
#include "session/ServiciosSesion.h"
#include "ui/common/Dll_Display.h"
#include "ui/common/EstiloFormulario.h"
#include "ui/common/FuentesLinux.h"
#include "ui/common/Lbf_CtrlDisplay.h"
#include "ui/common/UtilArchivos.h"

#include <QVariant>

namespace {

class CartelDisplay : public CartelSesion {
 public:
  void Inicio(const QString& titulo) override { gDisplay().CartelInicio(titulo, 0); }
  void Mostrar(const QString& l1, const QString& l2, const QString& l3) override {
    bool cancelado = false;
    gDisplay().CartelMostrar(cancelado, QVariant(l1), QVariant(l2), QVariant(l3));
  }
  void Cerrar() override { gDisplay().CartelCerrar(); }
  void Libera() override { LiberaDisplay(); }
};

class EstiloIni : public EstiloFormularios {
 public:
  void Aplica(QWidget* formulario) override { AplicaEstiloFormulario(formulario); }
};

// The desktop's browser, and the suite's web modules opened with a one-time ticket.
class NavegadorEscritorio : public NavegadorSesion {
 public:
  bool AbreURL(const QString& direccion) override {
    ::AbreURL(direccion);
    return true;
  }
  bool AbrirOrvoCore(const QString& comando, bool muestraErrores) override {
    return exchange::AbrirOrvoCore(comando, muestraErrores);
  }
};

// The automatic e-mail of a voucher just saved, as its trigger table says.
class EnvioCorreoMail : public vwin::EnvioCorreo {
 public:
  void VerificaeMail(const QString& Cuenta, const QString& TC, const QString& Id, bool PorPantalla,
                     bool ForzarEnvio) override {
    QString cuenta = Cuenta;
    bool pantalla = PorPantalla, forzar = ForzarEnvio;
    mail::VerificaeMail(cuenta, TC, Id, pantalla, forzar);
  }
};

// F5 of the article dialogs on the shared lookup.
class ConsultaGeneral : public ConsultaDialogos {
 public:
  QString ConsultaSearch(const QString& tabla, const QString& campoDevuelto) override {
    Lib_ClsCons3& c = gConsulta();
    c.ValorDevuelto.clear();
    c.CampoDevuelto = campoDevuelto;
    c.ConsultaSearch(tabla);
    return c.ValorDevuelto;
  }
};

// The production inputs of the stock posting are found as the line entry finds articles.
class BuscadorLineas : public stock::BuscadorArticulos {
 public:
  bool Existe(QString& codigo) override {
    ado::RecordsetPtr rs;
    bool lector = false;
    vb::Currency cantidad, importe;
    QString lote;
    return ExisteArticulo(codigo, rs, lector, cantidad, importe, lote);
  }
};

// The voucher window's print through the voucher print. The window's six options stand, in
// order, where the print takes its destination code, OmiteNumero, Fecha, Formulario, EsContable
// and UnaCopia. The first is a destination code: True is the code -1, the destination configured
// for the voucher type in its print settings (the screen preview when none is configured);
// False is the window's own destination.
class ImpresionVentana : public vwin::ImpresionComprobantes {
 public:
  void ImprimirComprobante(const QString& TC, const QString& IdComprobante,
                           const QString& IdComplemento, const QString& Reporte,
                           QStringList& Formulas, QString& Seleccion, QStringList& Encabezado,
                           bool DestinoConfigurado, bool OmiteNumero, const QString& Fecha,
                           const QString& Formulario, bool EsContable, bool UnaCopia,
                           vwin::DestinoImpresion destino) override {
    printing::MotorImpresion& motor = printing::gMotorImpresion();
    int codigo = DestinoConfigurado                             ? -1
                 : destino == vwin::DestinoImpresion::Impresora ? motor.DestinoImpresora()
                                                                : motor.DestinoPantalla();
    // The print writes entry 0 of the sort fields and appends to the formulas' last entry.
    while (Formulas.size() < 2) Formulas << QString();
    if (Encabezado.isEmpty()) Encabezado << QString();
    bool contable = EsContable;
    impresion::ImprimirComprobante(TC, IdComprobante, IdComplemento, Reporte, Formulas, Seleccion,
                                   Encabezado, codigo, OmiteNumero, Fecha, Formulario, contable,
                                   UnaCopia);
  }
};

}  // namespace

void InstalaServiciosPrograma() {
  // Forms built before the first styled one (the login dialog) get the free fonts too.
  InstalaFuentesLinux();
  InstalaServiciosDatos(std::make_shared<ServiciosDatosVentanas>());
  // The login dialog goes in front of the data layer's windows.
  RegistraDialogoAcceso();
  ServiciosSesion s;
  s.cartel = std::make_shared<CartelDisplay>();
  s.estilo = std::make_shared<EstiloIni>();
  s.navegador = std::make_shared<NavegadorEscritorio>();
  s.consultas = std::make_shared<MotorConsultasLookup>();
  // The print engine over the session's connection; the window prints through the voucher print.
  vwin::InstalaImpresion(s);
  vwin::InstalaImpresionComprobantes(std::make_unique<ImpresionVentana>());
  // The report definitions of the voucher families, beside the engine's own.
  impresion::InstalaInformesImpresion();
  InstalaServiciosSesion(std::move(s));
  stock::InstalaServiciosComprobante(std::make_unique<ComprobantesContables>());
  InstalaConsultaDialogos(std::make_unique<ConsultaGeneral>());
  stock::InstalaBuscadorArticulos(std::make_unique<BuscadorLineas>());
  InstalaConsultaArticulos();
  InstalaInformacionProductoWeb();
  exchange::InstalaReplicacionGrupo();
  vpick::InstalaSelectorFrmConsComprobantes();
  vextras::InstalaFrmLoteyPosicion();
  // A private authority of the installation's servers (none: the system's alone).
  net::SetInstallationCaFile(AjusteInstalacion(QLatin1String(net::kCaSetting)));
  // The earlier entries are chosen in the standard file dialog.
  vwin::InstalaEnvioCorreo(std::make_unique<EnvioCorreoMail>());
  vwin::InstalaSelectorCargas(nullptr);
}
