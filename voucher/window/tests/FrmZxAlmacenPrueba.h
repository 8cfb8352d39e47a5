#pragma once
// The stock voucher window on a fresh demo database: the session is the fixture's, the
// user's state folder a temporary one, and the end of the session and of the program are
// recorded instead of run.

#include "data/DB_Dll.h"
#include "data/GlobalesSesion.h"
#include "data/testing/BaseDatosPrueba.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/StaticControls.h"
#include "platform/forms/testing/AlMostrarse.h"
#include "platform/grid/FlexGrid.h"
#include "platform/printing/MotorInformes.h"
#include "platform/printing/VistaPrevia.h"
#include "session/ModSesion.h"
#include "voucher/grid/FrmDespacho.h"
#include "voucher/window/FrmZxAlmacen.h"
#include "voucher/window/ModAutoSaveCarga.h"

#include <QApplication>
#include <QPrinter>
#include <QStringList>

#include <functional>
#include <memory>

// The lot dialog a line opens, driven once it is shown modally.
inline void EnElDialogoDeLote(std::function<void(forms::testing::FormDriver&)> pasos) {
  forms::testing::AlMostrarse<vgrid::FrmDespacho>(
      [pasos = std::move(pasos)](forms::testing::FormDriver& d, vgrid::FrmDespacho&) { pasos(d); },
      "the lot dialog");
}

// The print engine's printer writes pdf; its preview is shown, pictured into foto and saved as
// pdf; visto says whether it was on screen.
inline void ImpresionAPdf(printing::MotorInformes& motor, const QString& pdf,
                          std::function<QString()> foto, std::function<void(bool)> visto) {
  motor.preparaImpresora = [pdf](QPrinter& p) {
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(pdf);
  };
  motor.muestraVista = [pdf, foto = std::move(foto),
                        visto = std::move(visto)](printing::VistaPrevia& vista) {
    vista.resize(900, 1000);
    vista.show();
    QApplication::processEvents();
    visto(vista.isVisible());
    EXPECT_TRUE(vista.grab().save(foto()));
    QString error;
    EXPECT_TRUE(vista.GuardaPdf(pdf, error)) << error.toStdString();
  };
}

class VentanaAlmacenPrueba : public BaseDatosPrueba {
 protected:
  void SetUp() override {
    BaseDatosPrueba::SetUp();
    abreBaseDemo();
    qputenv("XDG_STATE_HOME", dir_.path().toUtf8());
    vwin::LiberaAutosave();
    gUsuarioLogeado = QStringLiteral("ADMIN");
    gUnidadNegocio = QStringLiteral("   1");
  }
  void TearDown() override {
    ventana_.reset();
    vwin::LiberaAutosave();
    qunsetenv("XDG_STATE_HOME");
    gParametroAdicional.clear();
    gUsuarioLogeado.clear();
    gUnidadNegocio.clear();
    BaseDatosPrueba::TearDown();
  }

  // A window loaded in the mode, as the program starts it (before it is shown).
  vwin::FrmZxAlmacen& Abre(const QString& modo, const QString& linea = QString(),
                           const std::function<void(vwin::FrmZxAlmacen&)>& antes = {}) {
    ventana_.reset();
    gParametroAdicional = modo;
    ventana_ = std::make_unique<vwin::FrmZxAlmacen>();
    vwin::FrmZxAlmacen& v = *ventana_;
    inicio_.linea = linea;
    v.PonInicio(inicio_);
    if (antes) antes(v);
    v.Form_Load();
    return v;
  }

  // The session user's mail account on the test's SMTP server at 127.0.0.1 (the server kind
  // and port from the company's settings).
  void CuentaCorreo(const QString& cuenta, const QString& clave, quint16 puerto) {
    ejecuta(QStringLiteral("UPDATE TA_USUARIOS SET eMail_Server = '', email_usuario = '%1', "
                           "email_Password = '%2', Email_Nombre = 'Depósito', email_ServerOtro = "
                           "'127.0.0.1' WHERE NOMBRE = 'ADMIN'")
                .arg(cuenta, clave));
    fijaCfg(QStringLiteral("email_server"), QStringLiteral("Otro"));
    fijaCfg(QStringLiteral("email_puerto"), QString::number(puerto));
  }

  // A new voucher of the type: its header filled, then the line phase.
  static void Nuevo(vwin::FrmZxAlmacen& v, const QString& tc, const QString& deposito,
                    const QString& destino = QString()) {
    ASSERT_TRUE(v.EligeTipo(tc));
    v.PonCampo(QStringLiteral("FECHA"), QStringLiteral("15/03/2026"));
    v.PonCampo(QStringLiteral("IdMotivoStock"), QStringLiteral("1"));
    v.PonCampo(QStringLiteral("IdDeposito"), deposito);
    if (!destino.isEmpty()) v.PonCampo(QStringLiteral("IdDepositoDestino"), destino);
    v.DetalleOn(true);
  }

  // The template REPOSICION: 7 nuts (article 108) adjusted into the transit deposit 3.
  void CreaModeloReposicion() {
    ejecuta(QStringLiteral(
        "INSERT INTO V_CPTES_MODELO_CAB (IdCpteModelo, nombre, DETALLE, TCDefault, "
        "DepositoOrigen, IdMotivoStock) VALUES (1, 'REPOSICION', 'Reposición', 'AJP', '   3', "
        "'   1')"));
    ejecuta(
        QStringLiteral("INSERT INTO V_CPTES_MODELO_DET (IdCpteModelo, IdArticulo, Cantidad, "
                       "IdUnidad) VALUES (1, '                      108', 7, '   1')"));
  }

  // The type codes of the list, in order (the first four characters trimmed).
  static QStringList Tipos(const vwin::FrmZxAlmacen& v) {
    QStringList r;
    for (int i = 0; i < v.CmbLista->ListCount(); ++i) r << v.CmbLista->List(i).left(4).trimmed();
    return r;
  }

  // Records the login and the ends instead of running them.
  struct InicioFalso : vwin::InicioVentana {
    VentanaAlmacenPrueba& p;
    QString linea;
    explicit InicioFalso(VentanaAlmacenPrueba& prueba) : p(prueba) {}
    void Conecta() override { ++p.conexiones_; }
    void FinSesion() override { p.fin_ << QStringLiteral("sesion"); }
    void FinPrograma() override { p.fin_ << QStringLiteral("programa"); }
    QString LineaComando() override { return linea; }
  };

  int conexiones_ = 0;
  QStringList fin_;
  InicioFalso inicio_{*this};
  std::unique_ptr<vwin::FrmZxAlmacen> ventana_;
};
