// The selection, sort field and report each voucher family gets, and the payment legend.

#include "data/Dll_Entorno.h"
#include "data/testing/BaseDatosPrueba.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/printing/MotorImpresion.h"
#include "printing/ImprimirComprobante.h"
#include "session/ModSesion.h"

#include <QFileInfo>

using namespace impresion;

namespace {

const QString kId = QStringLiteral("   100000045A");

class SeleccionFamiliasTest : public BaseDatosPrueba {
 protected:
  void SetUp() override {
    BaseDatosPrueba::SetUp();
    abreBaseDemo(QStringLiteral("familias.db"), false);
    auto g = std::make_unique<printing::MotorImpresionGrabador>();
    motor_ = g.get();
    printing::InstalaMotorImpresion(std::move(g));
    gMaquinaUsuario = QStringLiteral("PC01|usuario1");
    puesto_ = gEntorno().ObtieneNombreEquipo() + u'|' + gEntorno().ObtieneUsuarioSistema();
  }
  void TearDown() override {
    printing::InstalaMotorImpresion(nullptr);
    gMaquinaUsuario.clear();
    BaseDatosPrueba::TearDown();
  }
  void configura(const QString& tc, const QString& destino) {
    ejecuta(
        "INSERT INTO TA_CONFIG_IMP_CPTE (tc, letra, usuario, impresora, CantCopias, "
        "DestinoDefault) VALUES ('" +
        tc + "', 'A', NULL, 'Laser|bandeja 2', 1, '" + destino + "')");
  }
  // The report row a name resolves to prints the stock form STK7.
  void reporte(const QString& nombre) {
    ejecuta("INSERT INTO TA_REPORTES (NOMBRE, Archivo, Archivo2, Archivo3, Archivo4) VALUES ('" +
            nombre + "', 'STK7', 'STK7', 'STK7', 'STK7')");
  }
  bool imprime(const QString& tc, const QString& codigo, bool omite, int& destino) {
    bool contable = false;
    return ImprimirComprobante(tc, kId, "0", codigo, orden_, seleccion_, {QString()}, destino,
                               omite, QString(), QString(), contable, false);
  }
  printing::MotorImpresionGrabador* motor_ = nullptr;
  QString puesto_, seleccion_;
  QStringList orden_;
};

}  // namespace

TEST_F(SeleccionFamiliasTest, EachFamilySelectsItsVoucherAndNamesItsReport) {
  const QString v = "{V_MV_CPTE.IDCOMPROBANTE} = '   100000045A'";
  const QString numero1 = v + " AND {V_MV_CPTE.IDCOMPLEMENTO} = 0 AND {Aux_MV_CPte.USUARIO} = '";
  const struct {
    const char *tc, *codigo;
    bool omite;
    const char* previa;
    QString seleccion;
    const char *orden0, *nombre;  // orden0 null: entry 0 untouched
  } casos[] = {
      {"FC", "FC", false, "", " {V_MV_CPTE.TC} = 'FC' AND " + numero1 + puesto_ + "'", nullptr,
       "FC-A"},
      {"FC", "FC", true, "", " {V_MV_CPTE.TC} = 'FC'", nullptr, "FC-A"},
      {"NP", "NP", false, "{X} = 1",
       "{X} = 1 AND  {V_MV_CPTE.TC} = 'NP' AND " + numero1 + puesto_ + "'", nullptr, "NP-A"},
      {"fc ", "FC", true, "", " {V_MV_CPTE.TC} = 'fc'", nullptr, "fc -A"},
      {"OP", "OP", false, "", " {V_MV_CPTE.TC} = 'OP' AND " + v + " ", "+{V_Mv_CpteInsumos.Id}",
       "OP-A"},
      {"PE", "PE", false, "{X} = 1", "{X} = 1", "", "ParteConsumoPE"},
      {"IR", "IR", false, "",
       " {ZX_ALMACEN.TC} = 'IR' AND {ZX_ALMACEN.IDCOMPROBANTE} = "
       "'   100000045A' ",
       "", "IR-OC"},
      {"PECO", "PECO", true, "", v + " AND {V_MV_CPTE.TC} = 'PE'", nullptr, "COMANDA_COCINA"},
      {"PEBA", "PEBA", false, "", v + " AND {V_MV_CPTE.TC} = 'PE'", nullptr, "COMANDA_BAR"},
      {"PEBR", "PEBR", false, "", v + " AND {V_MV_CPTE.TC} = 'PE'", nullptr, "COMANDA_BAR2"},
      {"T3", "T3", false, "{X} = 1", "({v_mv_cpte.tc} = 'OT') and (" + v + " )", nullptr,
       "RP_MV_3ros"},
      {"T3", "T3", true, "{X} = 1", "{X} = 1", nullptr, "RP_MV_3ros"},
      {"LQ", "LQ", true, "{X} = 1", v + " AND {V_MV_CPTE.TC} = 'OT'", nullptr, "RP_Liq_Com"},
      {"OPG", "OPG", false, "{X} = 1",
       "{V_MV_CPTE.TC} = 'OPG' AND  " + v + " and {AUX_MV_CPTE.USUARIO} = 'PC01|usuario1'", nullptr,
       "OPG-A"},
      {"PG", "PG", false, "{X} = 1",
       "{AUX_MV_CPTE.TC} = 'PG' AND {AUX_MV_CPTE.USUARIO} = 'PC01|usuario1' AND  "
       "{AUX_MV_CPTE.IDCOMPROBANTE} = '   100000045A' AND {AUX_MV_CPTE.IDCOMPLEMENTO} = 0",
       nullptr, "LiqOPG"},
      {"PG", "RETIGAN", false, "{X} = 1",
       "{V_MV_CPTE.TC} = 'PG' AND  {V_MV_CPTE.IDCOMPROBANTE} = '   100000045A'", nullptr,
       "RETIGAN"},
      {"CBCT", "CBCT", false, "",
       " {AUX_MV_CPTE.TC} = 'CBCT' AND  {AUX_MV_CPTE.IDCOMPROBANTE} = '   100000045A' AND "
       "{AUX_MV_CPTE.IDCOMPLEMENTO} = 0 AND  {AUX_MV_CPTE.USUARIO} = 'PC01|usuario1'",
       "", "CBCT-A"},
      {"AutOt", "AutOt", false, "", " {V_MV_CPTE.TC} = 'OT' AND " + numero1 + puesto_ + "'",
       "+{Aux_Mv_Cpte.ID}", "AutOT"},
      {"FCC", "FCC", false, "{C_MV_CPTE.CUENTA}= 'P1'",
       "{C_MV_CPTE.CUENTA}= 'P1' AND {C_MV_CPTE.IDCOMPROBANTE} = '   100000045A' AND "
       "{C_MV_CPTE.TC} = 'FCC'",
       nullptr, "FCC-A"},
      {"XX", "XX", false, "{X} = 1", "{X} = 1", nullptr, nullptr},
  };
  for (const auto& c : casos) {
    const QString caso = QStringLiteral("%1/%2/%3").arg(c.tc, c.codigo).arg(c.omite);
    ejecuta("DELETE FROM TA_CONFIG_IMP_CPTE");
    ejecuta("DELETE FROM TA_REPORTES");
    if (QString(c.tc).trimmed().size() <= 4) configura(QString(c.tc).trimmed(), "Pantalla");
    if (c.nombre) reporte(c.nombre);
    motor_->reportes.clear();
    orden_ = QStringList{"sin tocar", "sin tocar"};
    seleccion_ = c.previa;
    int destino = -1;
    if (!c.nombre)
      cajas_->expectMsgBox(dialogs::vbOK, "No se encuentra el Formulario ", "Atencion");
    imprime(c.tc, c.codigo, c.omite, destino);
    EXPECT_EQ(seleccion_, c.seleccion) << caso.toStdString();
    EXPECT_EQ(orden_.value(0), c.orden0 ? QString(c.orden0) : QString("sin tocar"))
        << caso.toStdString();
    if (!c.nombre) continue;
    ASSERT_EQ(motor_->reportes.size(), 1) << caso.toStdString();
    EXPECT_EQ(QFileInfo(motor_->reportes[0].reporte).fileName(), "STK7.rpt") << caso.toStdString();
    EXPECT_EQ(motor_->reportes[0].seleccion, c.seleccion) << caso.toStdString();
  }
}
