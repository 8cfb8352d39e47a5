#pragma once
// The stock voucher window on a fresh demo database: the session is the fixture's, the
// user's state folder a temporary one, and the end of the session and of the program are
// recorded instead of run.

#include "data/DB_Dll.h"
#include "data/GlobalesSesion.h"
#include "data/testing/BaseDatosPrueba.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/StaticControls.h"
#include "platform/grid/FlexGrid.h"
#include "session/ModSesion.h"
#include "voucher/window/FrmZxAlmacen.h"
#include "voucher/window/ModAutoSaveCarga.h"

#include <QStringList>

#include <memory>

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
    v.servicios.conexion = [this] { ++conexiones_; };
    v.servicios.finSesion = [this] { fin_ << QStringLiteral("sesion"); };
    v.servicios.finPrograma = [this] { fin_ << QStringLiteral("programa"); };
    v.servicios.lineaComando = [linea] { return linea; };
    if (antes) antes(v);
    v.Form_Load();
    return v;
  }

  // The type codes of the list, in order (the first four characters trimmed).
  static QStringList Tipos(const vwin::FrmZxAlmacen& v) {
    QStringList r;
    for (int i = 0; i < v.CmbLista->ListCount(); ++i) r << v.CmbLista->List(i).left(4).trimmed();
    return r;
  }

  std::unique_ptr<vwin::FrmZxAlmacen> ventana_;
  int conexiones_ = 0;
  QStringList fin_;
};
