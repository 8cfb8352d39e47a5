#include "app/Servicios.h"

#include "articles/create/InformacionProductoWeb.h"
#include "articles/dialogs/ConsultaDialogos.h"
#include "articles/query/ConsultaArticulosVentana.h"
#include "data/AjustesInstalacion.h"
#include "exchange/OrvoCore.h"
#include "exchange/ReplicacionGrupo.h"
#include "lookup/Lib_ClsCons3.h"
#include "mail/DatosImpresionRecibos.h"
#include "platform/net/TrustStore.h"
#include "printing/GeneraAuxiliarRecibo.h"
#include "printing/InformesImpresion.h"
#include "schema/ActualizaEsquema.h"
#include "stock/BuscadorArticulos.h"
#include "stock/ComprobantesContables.h"
#include "voucher/entry/ExisteArticulo.h"
#include "voucher/extras/FrmLoteyPosicion.h"
#include "voucher/picker/SelectorFrmConsComprobantes.h"
#include "voucher/window/CargasAnteriores.h"
#include "voucher/window/CorreoComprobante.h"
#include "voucher/window/ImpresionComprobantes.h"
#include "voucher/window/ImpresionYCorreo.h"
#include "voucher/window/LecturasInicio.h"

#include "data/ServiciosDatosVentanas.h"
#include "lookup/MotorConsultasLookup.h"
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

// The print rows of a receipt or payment order for its e-mail.
class RellenoRecibos : public mail::DatosImpresionRecibos {
 public:
  bool GeneraAuxiliarRecibo_PagoCobranza(const QString& TC, const QString& Sucursal,
                                         const QString& Numero, const QString& Letra,
                                         const QString& Cuenta, QStringList& Formulas,
                                         int CopiasPorPagina, int Items, QString& Falla) override {
    const auto r = impresion::GeneraAuxiliarRecibo_PagoCobranza(TC, Sucursal, Numero, Letra, Cuenta,
                                                                Formulas, CopiasPorPagina, Items);
    Falla = r.fallas.join(u'\n');
    // A voucher that is not there must not go out as an empty receipt.
    if (r.correcto && r.comprobantes == 0) {
      Falla = QStringLiteral("No existe el comprobante ") + TC + QLatin1Char(' ') + Sucursal +
              Numero + Letra + QLatin1Char('.');
      return false;
    }
    return r.correcto;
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

}  // namespace

void InstalaServiciosPrograma() {
  // Every embedded file opened is checked against this version's schema, an older one brought
  // up to date.
  schema::InstalaActualizacionEsquema();
  // Opened and checked as the engine would, while the fonts and the window are prepared.
  AbreAntesBaseDeLaSesion(vwin::LecturasInicio());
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
  // The print engine over the session's connection; the window and the mail print through the
  // voucher print.
  vwin::InstalaImpresion(s);
  vwin::InstalaImpresionYCorreo();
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
  mail::InstalaDatosImpresionRecibos(std::make_unique<RellenoRecibos>());
  vwin::InstalaSelectorCargas(nullptr);
}
