#pragma once
// The stand-in window with what the commands need besides the procedures, the commands on
// it, and a demo database for the type signs and the warehouse positions.

#include "data/testing/BaseDatosPrueba.h"
#include "ui/commandbar/UtilKor.h"
#include "voucher/window/ComandosVentana.h"
#include "voucher/window/ImpresionComprobantes.h"
#include "voucher/window/ModAutoSaveCarga.h"
#include "voucher/window/testing/VentanaPrueba.h"

#include <QObject>

namespace comandos_prueba {

class Ventana : public vwin::testing::VentanaPrueba {
 public:
  void EnfocaCampo(int i) override { llamadas << QStringLiteral("Foco(%1)").arg(i); }
  void EnfocaGrilla() override { llamadas << QStringLiteral("Foco(Grilla)"); }
  bool ImprimeCodigosBarra() const override { return codigosBarra; }
  bool codigosBarra = false;
};

class Comandos : public BaseDatosPrueba {
 protected:
  void SetUp() override {
    BaseDatosPrueba::SetUp();
    abreBaseDemo();
    v.AgregaTipo(QStringLiteral("IR"), QStringLiteral("INGRESO A DEPOSITO"));
    v.AgregaTipo(QStringLiteral("VS"), QStringLiteral("VALE DE SALIDA"));
    v.PonCampo(QStringLiteral("SUCURSAL"), QStringLiteral(" 0001"));
    v.PonCampo(QStringLiteral("NUMERO"), QStringLiteral("00001234 "));
    v.PonCampo(QStringLiteral("LETRA"), QStringLiteral("A"));
    v.estado.mTablaActiva = QStringLiteral("ZX_Almacen");
    // One item, a new voucher; the stand-in's save writes nothing, taken as stored.
    v.grilla->SetRows(2);
    v.grilla->SetTextMatrix(1, 0, QStringLiteral("101"));
    v.grilla->SetTextMatrix(1, 8, QStringLiteral("5"));
    v.estado.mEsAlta = true;
    c.marca = [] {};
    c.escrito = [] { return true; };
    v.aviso = QStringLiteral("Grabando...");
    c.archiva = [this](const QString& motivo) {
      v.llamadas << QStringLiteral("Archiva(") + motivo + QLatin1Char(')');
    };
    // The bar as the window has it: keys and clicks reach the commands.
    v.barra->UserControl_InitProperties();
    v.barra->LoadDefaultItems();
    QObject::connect(v.barra.get(), &UtilKor::click,
                     [this](QString& tag) { c.UtilKor1_click(tag); });
  }
  void TearDown() override {
    vwin::InstalaImpresionComprobantes(nullptr);
    vwin::LiberaAutosave();  // a refused check keeps the entry: its lock goes before its folder
    BaseDatosPrueba::TearDown();
  }

  void Ejecuta(const QString& tag) {
    QString t = tag;
    c.UtilKor1_click(t);
  }
  // The bar is free again and nothing is marked as being saved.
  void EsperaLibre() {
    EXPECT_TRUE(v.barra->Enabled());
    EXPECT_FALSE(v.estado.mGrabando);
    EXPECT_FALSE(c.Ocupado());
  }

  Ventana v;
  vwin::ComandosVentana c{v};
};

}  // namespace comandos_prueba
