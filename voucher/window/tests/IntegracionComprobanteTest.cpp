// A voucher's life through the window's commands on the demo database: saved, loaded back,
// changed, annulled, renumbered on a taken number, refused at its last statement, and an
// issue drawn from its lots and saved again as loaded.

#include "voucher/window/tests/IntegracionPrueba.h"

#include "data/DB_Dll.h"
#include "platform/ado/Connection.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/grid/FlexGrid.h"
#include "platform/vb/RuntimeError.h"
#include "voucher/grid/Columnas.h"

namespace {

namespace col = vgrid::col;
using vwin::testing::IntegracionPrueba;

const QChar kPar(0xFF);
// The cells a stored line keeps, and so the cells a loaded line must give back.
const int kColumnas[] = {0,  1,  4,  5,  6,  8,  10, 17, 18, 19, 22,
                         23, 24, 25, 41, 43, 44, 49, 64, 71, 77};
const char* const kCabecera[] = {"SUCURSAL",      "NUMERO",     "LETRA",        "FECHA",
                                 "IdMotivoStock", "IdDeposito", "ControladoPor"};

class Integracion : public IntegracionPrueba {
 protected:
  // The lines on screen, by the kept cells.
  QList<QStringList> lineas() {
    QList<QStringList> r;
    const grid::FlexGrid& g = v.Grilla();
    for (long f = 1; f < g.Rows(); ++f) {
      QStringList l;
      for (int c : kColumnas) l << g.TextMatrix(f, c);
      r << l;
    }
    return r;
  }
  QStringList cabecera() {
    QStringList r;
    for (const char* c : kCabecera) r << v.Campo(QLatin1String(c));
    return r;
  }
  void ponCantidad(long fila, const QString& cantidad) {
    v.Grilla().SetTextMatrix(fila, col::Cantidad, cantidad);
    v.Grilla().SetTextMatrix(fila, col::CantidadUD, cantidad);
  }
  long auditorias(const QString& clave, const char* accion) {
    return cuenta("V_MV_CPTEACCIONES WHERE TC = 'IR' AND IdComprobante = '" + clave +
                  "' AND Tipo_accion = '" + accion + "'");
  }
  long asientos() { return cuenta("MV_ASIENTOS WHERE TC = 'IR' AND NUMERO = '00000001'"); }
  long registro(const QString& numero) {
    return cuenta("V_MV_CTROL_CPTE WHERE TC = 'IR' AND NUMERO = '" + numero + "'");
  }
  // The command ended and left the bar free.
  void libre() {
    EXPECT_TRUE(v.barra->Enabled());
    EXPECT_FALSE(v.estado.mGrabando);
    EXPECT_FALSE(v.comandos.Ocupado());
    EXPECT_EQ(gDB().gCnn->tranCount(), 0);
  }
  // A receipt of screws, a lot of paint and a drill by its serial number.
  void recibo() {
    nuevo("IR");
    v.PonCampo("ControladoPor", "Revisó O'Brien");
    linea("101", "10");
    linea("103", "6", "|L-2026-03|", "|6|");
    linea("102", "1", QString("|") + kPar + "SN-0101|", "|SN-0101|");
  }
  void conAsientos() {
    fijaCfg("AsientosXStock", "SI");
    ejecuta("INSERT INTO MA_SUBDIARIOSCOMPROBANTES (TC, Subdiario) VALUES ('IR', '   1')");
  }
};

TEST_F(Integracion, AReceiptIsSavedLoadedChangedAndAnnulledThroughTheCommands) {
  conAsientos();
  recibo();
  const QString clave = v.NumeroComprobante();
  ASSERT_EQ(clave, "000100000001X");
  const QStringList cabeceraTecleada = cabecera();
  const QList<QStringList> tecleadas = lineas();
  grabar(true);
  libre();
  EXPECT_EQ(v.llamadas.count("ActualizarDatos"), 1);
  EXPECT_EQ(v.archivados, QStringList{"IR_0001-00000001X_"});
  EXPECT_TRUE(v.Campo("NUMERO").isEmpty());  // a new voucher follows the save
  EXPECT_EQ(filas("IR", clave).size(), 3);
  EXPECT_EQ(registro("00000001"), 1);
  EXPECT_EQ(auditorias(clave, "A"), 1);
  const long lineasAsiento = asientos();
  EXPECT_GT(lineasAsiento, 0);
  EXPECT_EQ(saldo("101", "1"), 2010);
  EXPECT_EQ(saldo("103", "1", "L-2026-03"), 6);
  EXPECT_EQ(saldo("103", "1", "L-2026-01"), 40);
  EXPECT_EQ(saldo("102", "1"), 4);

  abre("IR", clave);
  EXPECT_EQ(cabecera(), cabeceraTecleada);
  EXPECT_EQ(lineas(), tecleadas);

  ponCantidad(1, "7");
  grabar(true);
  libre();
  EXPECT_EQ(filas("IR", clave).size(), 3);
  EXPECT_EQ(valor("SELECT Cantidad FROM ZX_ALMACEN WHERE TC = 'IR' AND IdArticulo LIKE '%101'")
                .toDouble(),
            7);
  EXPECT_EQ(auditorias(clave, "M"), 1);
  EXPECT_EQ(registro("00000001"), 1);
  EXPECT_EQ(asientos(), lineasAsiento);  // replaced, not doubled
  EXPECT_EQ(saldo("101", "1"), 2007);
  EXPECT_EQ(saldo("103", "1", "L-2026-03"), 6);
  // The reloaded lot keeps no serial number: only the drill has one.
  EXPECT_EQ(cuenta("ZX_ALMACEN WHERE TC = 'IR' AND NroSerie IS NOT NULL"), 1);

  abre("IR", clave);
  borrar(true);
  libre();
  EXPECT_EQ(v.archivados.size(), 3);
  EXPECT_TRUE(v.Campo("NUMERO").isEmpty());
  EXPECT_EQ(
      cuenta("ZX_ALMACEN WHERE TC = 'IR' AND IdComprobante = '" + clave + "' AND Anulado = 1"), 3);
  EXPECT_EQ(auditorias(clave, "B"), 1);
  EXPECT_EQ(asientos(), 0);
  EXPECT_EQ(saldo("101", "1"), 2000);
  EXPECT_EQ(saldo("103", "1", "L-2026-03"), 0);
  EXPECT_EQ(saldo("102", "1"), 3);

  // The annulled number is not handed out again.
  nuevo("IR");
  EXPECT_EQ(v.NumeroComprobante(), "000100000002X");
}

// A number another station saved first gives way, inside the save, to the next free one; a
// duplicate the server still reports makes the command take a new number, three times at most.
TEST_F(Integracion, ATakenNumberIsReplacedByTheNextAtMostThreeTimes) {
  const struct {
    const char* que;
    bool siempre;  // every number is refused
    long llamadas;
    const char* mensaje;
    const char* guardado;
  } casos[] = {
      {"taken once", false, 1, "El numero asignado es: 0001 00000002X", "000100000002X"},
      {"always taken", true, 3, "Comprobante duplicado, verifique la numeracion y vuelva a grabar",
       nullptr},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.que);
    ejecuta("DELETE FROM V_MV_CTROL_CPTE WHERE TC = 'IR'");
    ejecuta("DELETE FROM AUX_ERR");
    ejecuta("UPDATE V_TA_CPTE SET X_ULTIMO_NRO = 1 WHERE CODIGO = 'IR'");
    v.llamadas.clear();
    nuevo("IR");
    ASSERT_EQ(v.NumeroComprobante(), "000100000001X");
    linea("101", "10");
    // Another station saves the proposed number while this one types.
    ejecuta(
        "INSERT INTO V_MV_CTROL_CPTE (TC, SUCURSAL, NUMERO, LETRA) VALUES ('IR', '0001', "
        "'00000001', 'X')");
    if (c.siempre)
      directo(
          "CREATE TRIGGER tr_prueba_numero BEFORE INSERT ON V_MV_CTROL_CPTE WHEN NEW.TC <> 'AJP' "
          "BEGIN INSERT INTO V_MV_CTROL_CPTE (TC, SUCURSAL, NUMERO, LETRA) VALUES ('AJP', '0001', "
          "'00000001', 'X'); END");
    cajas_->expectMsgBox(dialogs::vbYes, "Confirma la Grabación?");
    if (c.guardado) {
      cajas_->expectMsgBox(dialogs::vbNo, "Desea Imprimir un Testigo de Cargas??");
      cajas_->expectMsgBox(dialogs::vbNo, "Desea Asignar Posiciones ??");
    }
    cajas_->expectMsgBox(dialogs::vbOK, c.mensaje);
    comando("GRABAR");
    libre();
    EXPECT_EQ(v.llamadas.count("ActualizarDatos"), c.llamadas);
    EXPECT_EQ(cuenta("AUX_ERR WHERE Error = 2627"), c.llamadas - (c.guardado ? 1 : 0));
    if (c.guardado) {
      EXPECT_EQ(filas("IR", c.guardado).size(), 1);
      EXPECT_TRUE(v.estado.mNumeroAsignado.isEmpty());
      EXPECT_EQ(v.archivados.last(), "IR_0001-00000002X_");  // the entry by the number saved
      // The book moves past the number saved, not the one proposed first.
      EXPECT_EQ(valor("SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = 'IR' AND TALONARIO = 1")
                    .toLongLong(),
                3);
    } else {
      EXPECT_EQ(cuenta("ZX_ALMACEN WHERE TC = 'IR'"), 0);
      EXPECT_EQ(v.Grilla().TextMatrix(1, col::Articulo), "101");  // the voucher stays
      EXPECT_FALSE(v.estado.mNumeroAsignado.isEmpty());
    }
    EXPECT_EQ(saldo("101", "1"), c.guardado ? 2010 : 2000);
    directo("DROP TRIGGER IF EXISTS tr_prueba_numero");
    ejecuta("DELETE FROM ZX_ALMACEN WHERE TC = 'IR'");
  }
}

TEST_F(Integracion, ASaveRefusedAtItsLastStatementLeavesNothingAndCanBeSavedAgain) {
  conAsientos();
  directo(
      "CREATE TRIGGER tr_prueba_auditoria BEFORE INSERT ON V_MV_CPTEACCIONES BEGIN "
      "SELECT RAISE(ABORT, 'auditoria rechazada'); END");
  recibo();
  const long ultimo =
      valor("SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = 'IR' AND TALONARIO = 1")
          .toLongLong();
  cajas_->expectMsgBox(dialogs::vbYes, "Confirma la Grabación?");
  cajas_->expectMsgBox(dialogs::vbOK, "auditoria rechazada", "Aviso al Operador!");
  comando("GRABAR");
  libre();
  EXPECT_EQ(cuenta("ZX_ALMACEN WHERE TC = 'IR'"), 0);
  EXPECT_EQ(registro("00000001"), 0);
  EXPECT_EQ(asientos(), 0);
  EXPECT_EQ(cuenta("AUX_ERR WHERE sql LIKE 'BEGIN TRANSACTION %'"), 1);
  EXPECT_EQ(valor("SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = 'IR' AND TALONARIO = 1")
                .toLongLong(),
            ultimo);
  EXPECT_EQ(saldo("101", "1"), 2000);
  EXPECT_EQ(saldo("103", "1", "L-2026-03"), 0);
  // The window keeps the voucher, not archived, and saves it once the refusal is gone.
  EXPECT_TRUE(v.archivados.isEmpty());
  EXPECT_EQ(v.NumeroComprobante(), "000100000001X");
  EXPECT_EQ(v.Grilla().Rows(), 4);
  directo("DROP TRIGGER tr_prueba_auditoria");
  grabar(true);
  libre();
  EXPECT_EQ(filas("IR", "000100000001X").size(), 3);
  EXPECT_EQ(saldo("101", "1"), 2010);
}

// The lots of an issue are drawn lowest lot first, and saving the loaded issue unchanged
// rewrites the very same rows.
TEST_F(Integracion, AnIssueDrawsItsLotsInOrderAndSavedAgainAsLoadedGivesTheSameRows) {
  otroLoteDePintura();
  nuevo("VS");
  linea("101", "3");
  linea("103", "45");
  tomaDelStock(2);
  const QString clave = v.NumeroComprobante();
  grabar(true);
  libre();
  const QList<QStringList> guardadas = filas("VS", clave);
  ASSERT_EQ(guardadas.size(), 3);
  EXPECT_EQ(valor("SELECT GROUP_CONCAT(LTRIM(NroLote) || ':' || Cantidad, ' ') FROM ZX_ALMACEN "
                  "WHERE TC = 'VS' AND IdArticulo LIKE '%103'")
                .toString(),
            "L-2026-01:-40 L-2026-03:-5");
  EXPECT_EQ(saldo("103", "1", "L-2026-01"), 0);
  EXPECT_EQ(saldo("103", "1", "L-2026-03"), 5);
  EXPECT_EQ(saldo("101", "1"), 1997);

  abre("VS", clave);
  EXPECT_EQ(v.Grilla().Rows(), 4);  // one line per stored row
  grabar(true);
  libre();
  // Every column alike, the origin included: no line points at its own former row.
  const QList<QStringList> otra = filas("VS", clave);
  EXPECT_EQ(otra, guardadas);
  EXPECT_EQ(cuenta("V_MV_CPTEACCIONES WHERE TC = 'VS' AND Tipo_accion = 'M'"), 1);
  EXPECT_EQ(saldo("103", "1", "L-2026-03"), 5);
  EXPECT_EQ(saldo("101", "1"), 1997);
}

// A fault retried by the operator does not leave the annulled voucher on screen as if it had
// failed: the command archives it and starts a new voucher.
TEST_F(Integracion, AnAnnulmentRetriedAfterAFaultEndsAsAnnulled) {
  recibo();
  const QString clave = v.NumeroComprobante();
  grabar(true);
  abre("IR", clave);
  v.PonCampo("TC_Origen", "OC");
  int llamadas = 0;
  v.validaOrigen = [&] {
    if (++llamadas == 1) throw vb::RuntimeError(9, "Subíndice fuera del intervalo");
    return true;
  };
  cajas_->expectMsgBox(dialogs::vbYes, "Confirma la baja de este registro?");
  cajas_->expectMsgBox(dialogs::vbRetry, "Subíndice fuera del intervalo");
  cajas_->expectMsgBox(dialogs::vbYes, "¿Realmente desea anular este comprobante?");
  cajas_->expectMsgBox(dialogs::vbOK, "El Comprobante fue anulado con éxito");
  comando("BORRAR");
  libre();
  EXPECT_FALSE(v.estado.mHayError);
  EXPECT_EQ(cuenta("ZX_ALMACEN WHERE TC = 'IR' AND Anulado = 0"), 0);
  EXPECT_EQ(v.archivados.size(), 2);
  EXPECT_TRUE(v.Campo("NUMERO").isEmpty());
}

}  // namespace
