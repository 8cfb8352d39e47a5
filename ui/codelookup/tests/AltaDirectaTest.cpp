// Direct addition on a real embedded database: the code, the stored row, the motive's
// inputs, and that a failure or a second workstation leaves no half or duplicate row.

#include <gtest/gtest.h>

#include "data/Dll_Utiles.h"
#include "ui/codelookup/AltaDirecta.h"
#include "ui/codelookup/tests/BaseBusqueda.h"

namespace {

// The codes already in the table, the width of the code column and the code expected next.
struct CasoCodigo {
  QStringList codigos;
  int largo;
  const char* siguiente;
};

// Non-numeric codes such as "ABC" and "X9" do not count, and an empty table starts at 1. The
// result is padded on the left to the width but not cut to it: after "9999" a width of 4 gives the
// five characters "10000".
TEST(CodigoSiguiente, ElMayorNumeroMasUno) {
  const CasoCodigo casos[] = {
      {{}, 4, "   1"},
      {{"  12", "  13"}, 4, "  14"},
      {{"1000", " 999"}, 4, "1001"},  // numeric, not the text maximum
      {{"9999"}, 4, "10000"},
      {{"ABC", "   5", "X9"}, 4, "   6"},
      {{}, 25, "                        1"},
  };
  for (const CasoCodigo& c : casos)
    EXPECT_EQ(CodigoSiguiente(c.codigos, c.largo).toStdString(), c.siguiente)
        << c.codigos.join(u',').toStdString();
}

TEST(DescripcionAlmacenada, CincuentaSinComasNiApostrofos) {
  EXPECT_EQ(DescripcionAlmacenada(QStringLiteral("  Rotura  ")),
            QStringLiteral("Rotura").leftJustified(50));
  // "O'Brien, hijo" has 13 characters and loses two. The expected width is 48 and not 50, so the
  // padding is counted before the comma and the apostrophe are removed.
  EXPECT_EQ(DescripcionAlmacenada(QStringLiteral("O'Brien, hijo")),
            QStringLiteral("OBrien hijo").leftJustified(48));
}

// A null pointer means that the table accepts no direct addition, as with the articles; otherwise
// the entry gives the width of the code.
TEST(TablaDeAlta, SoloLasTablasDeLaListaSinImportarMayusculas) {
  ASSERT_NE(TablaDeAlta(QStringLiteral("v_ta_motivostock")), nullptr);
  EXPECT_EQ(TablaDeAlta(QStringLiteral("V_MA_MANTENIMIENTOS"))->largo, 25);
  EXPECT_EQ(TablaDeAlta(QStringLiteral("V_MA_ARTICULOS")), nullptr);
}

// Takes the definition from DefinicionPorNombre, so these tests also depend on the catalogue
// deriving the code column IDMotivoStock.
class AltaDirectaBase : public BaseBusqueda {
 protected:
  DefinicionBusqueda motivos() const {
    return DefinicionPorNombre(QStringLiteral("V_TA_MotivoStock"));
  }
};

TEST_F(AltaDirectaBase, AgregaLaFilaConElCodigoSiguiente) {
  // 'ZZ' is there to be ignored: the next code comes from 13 and is 14.
  sql(QStringLiteral(
      "INSERT INTO V_TA_MOTIVOSTOCK (IDMOTIVOSTOCK, DESCRIPCION) VALUES ('  12','A'), "
      "('  13','B'), ('ZZ','C')"));
  AltaDirecta alta(cnn_);
  const ResultadoAlta r = alta.Agrega(motivos(), QStringLiteral(" Merma, d'agua "), QString(), 4);
  ASSERT_EQ(r.estado, ResultadoAlta::Estado::Agregado) << r.motivo.toStdString();
  EXPECT_EQ(r.codigo, QStringLiteral("  14"));
  // The typed text is trimmed and loses its comma and apostrophe: 11 characters remain, padded to
  // 48 as in DescripcionAlmacenada.
  EXPECT_EQ(filas(QStringLiteral(
                "SELECT DESCRIPCION FROM V_TA_MOTIVOSTOCK WHERE IDMOTIVOSTOCK = '  14'")),
            QStringLiteral("Merma dagua").leftJustified(48));
  // The addition must close its own transaction; one left open would keep the table locked for
  // other connections.
  EXPECT_EQ(cnn_->tranCount(), 0);
}

TEST_F(AltaDirectaBase, UnaDescripcionQueYaEstaNoSeAgrega) {
  sql(QStringLiteral(
      "INSERT INTO V_TA_MOTIVOSTOCK (IDMOTIVOSTOCK, DESCRIPCION) VALUES ('   1','Merma dagua')"));
  AltaDirecta alta(cnn_);
  // As typed (blanks around it) and as it would be stored (without the apostrophe).
  EXPECT_EQ(alta.Agrega(motivos(), QStringLiteral("  merma dagua "), QString(), 4).estado,
            ResultadoAlta::Estado::YaExiste);
  // Compared only as typed, "Merma d'agua" would look new and then be stored as a second "Merma
  // dagua".
  EXPECT_EQ(alta.Agrega(motivos(), QStringLiteral("Merma d'agua"), QString(), 4).estado,
            ResultadoAlta::Estado::YaExiste);
  EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM V_TA_MOTIVOSTOCK")), QStringLiteral("1"));
}

TEST_F(AltaDirectaBase, ElUsuarioNecesitaLaTareaDeLaTabla) {
  // Each user gets one task: ANA's opens the stock motives and O'HARA's the maintenances. The
  // apostrophe in the second name checks that it is quoted when the task is looked up.
  sql(QStringLiteral(
      "INSERT INTO TA_TAREAS (USUARIO, TAREA) VALUES ('ANA', 'D010301'), ('O''HARA', 'D010180')"));
  AltaDirecta alta(cnn_);
  int largo = 0;
  EXPECT_TRUE(alta.Disponible(QStringLiteral("v_ta_motivostock"), QStringLiteral("ana"), &largo));
  EXPECT_EQ(largo, 4);
  // LUIS has no row in TA_TAREAS, so he is refused for a table that does accept additions.
  EXPECT_FALSE(alta.Disponible(QStringLiteral("V_TA_MotivoStock"), QStringLiteral("LUIS"), &largo));
  EXPECT_TRUE(
      alta.Disponible(QStringLiteral("V_MA_MANTENIMIENTOS"), QStringLiteral("O'HARA"), &largo));
  EXPECT_EQ(largo, 25);
  // ANA has a task, but the articles are not among the tables for direct addition.
  EXPECT_FALSE(alta.Disponible(QStringLiteral("V_MA_ARTICULOS"), QStringLiteral("ANA"), &largo));
}

// A Null of the model row is written as an empty text.
TEST_F(AltaDirectaBase, UnMotivoDeVentaCopiaLosInputsDeSuCondicion) {
  // Motive 3 is the model, with inputs for conditions 1 and 2. The input of motive 9 has condition
  // 3 and must not be picked up, although the model lacks that condition.
  sql(QStringLiteral(
      "INSERT INTO V_TA_MOTIVOVTA (IdMotivoVta, Descripcion) VALUES ('   3', 'Venta');"
      "INSERT INTO V_TA_INPUT_VENTAS (IdMotivoVta, CondIva, Repuestos, Servicios) VALUES "
      "('   3', '   1', 'R1', NULL), ('   3', '   2', 'R2', 'S2'), ('   9', '   3', 'OTRO', 'X')"));
  AltaDirecta alta(cnn_);
  const ResultadoAlta r = alta.Agrega(DefinicionPorNombre(QStringLiteral("V_TA_MotivoVta")),
                                      QStringLiteral("Reventa"), QString(), 4);
  ASSERT_EQ(r.estado, ResultadoAlta::Estado::Agregado) << r.motivo.toStdString();
  EXPECT_EQ(r.codigo, QStringLiteral("   4"));
  // The new motive gets eight inputs. Conditions 1 and 2 copy the model's row of the same
  // condition; 3 to 8 have none and take the model's first row, R1. The empty last value is a
  // stored empty text, since filas would write a Null as "NULL".
  EXPECT_EQ(
      filas(QStringLiteral("SELECT CondIva, Repuestos, Servicios FROM V_TA_INPUT_VENTAS WHERE "
                           "IdMotivoVta = '   4' ORDER BY CondIva")),
      QStringLiteral("   1|R1|;   2|R2|S2;   3|R1|;   4|R1|;   5|R1|;   6|R1|;   7|R1|;   8|R1|"));
}

// With no earlier purchase motive there is nothing to copy, and that is not a failure: the motive
// is added and the inputs table stays empty.
TEST_F(AltaDirectaBase, SinModeloElMotivoDeCompraSeAgregaSinInputs) {
  AltaDirecta alta(cnn_);
  const ResultadoAlta r = alta.Agrega(DefinicionPorNombre(QStringLiteral("V_TA_MotivoCpra")),
                                      QStringLiteral("Importación"), QString(), 4);
  ASSERT_EQ(r.estado, ResultadoAlta::Estado::Agregado) << r.motivo.toStdString();
  EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM V_TA_INPUT_COMPRAS")), QStringLiteral("0"));
}

TEST_F(AltaDirectaBase, UnFalloDeLosInputsNoDejaElMotivo) {
  sql(QStringLiteral(
      "INSERT INTO V_TA_MOTIVOVTA (IdMotivoVta, Descripcion) VALUES ('   1', 'Venta');"
      "INSERT INTO V_TA_INPUT_VENTAS (IdMotivoVta, CondIva, Repuestos) VALUES ('   1', '   1', "
      "'123456789012345')"));
  // An input row of the new motive already there: its fourth input fails on the key.
  AltaDirecta alta(cnn_);
  // The hook runs once the new code, 2, is known and before the rows are written, so its row for
  // condition 4 collides with the fourth of the inputs being added.
  alta.antesDeInsertar = [this] {
    cnn_->Execute(QStringLiteral(
        "INSERT INTO V_TA_INPUT_VENTAS (IdMotivoVta, CondIva) VALUES ('   2', '   4')"));
  };
  const ResultadoAlta r = alta.Agrega(DefinicionPorNombre(QStringLiteral("V_TA_MotivoVta")),
                                      QStringLiteral("Reventa"), QString(), 4);
  EXPECT_EQ(r.estado, ResultadoAlta::Estado::Fallo);
  EXPECT_FALSE(r.motivo.isEmpty());
  EXPECT_FALSE(r.sentencia.isEmpty());
  EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM V_TA_MOTIVOVTA WHERE IdMotivoVta = '   2'")),
            QStringLiteral("0"));
  // The one row left is the input of motive 1 inserted at the start: the hook's own row, written
  // on the same connection, is undone together with the addition.
  EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM V_TA_INPUT_VENTAS")), QStringLiteral("1"));
  EXPECT_EQ(cnn_->tranCount(), 0);
}

// Between reading the codes and inserting, another workstation cannot write the table: it
// waits (here it gives up after a second) and then reads the new code.
TEST_F(AltaDirectaBase, DosPuestosALaVezNoObtienenElMismoCodigo) {
  ado::ConnectionPtr otro = nuevaConexion();
  otro->setCommandTimeout(1);
  AltaDirecta alta(cnn_);
  QString codigoDelOtro;
  // Runs a whole second addition from inside the first, at the point where the first has its code
  // but has not written its row.
  alta.antesDeInsertar = [&] {
    AltaDirecta segunda(otro);
    const ResultadoAlta r =
        segunda.Agrega(motivos(), QStringLiteral("Del otro puesto"), QString(), 4);
    EXPECT_EQ(r.estado, ResultadoAlta::Estado::Fallo);
    codigoDelOtro = r.codigo;
    alta.antesDeInsertar = nullptr;
  };
  const ResultadoAlta r = alta.Agrega(motivos(), QStringLiteral("De este puesto"), QString(), 4);
  ASSERT_EQ(r.estado, ResultadoAlta::Estado::Agregado) << r.motivo.toStdString();
  EXPECT_TRUE(codigoDelOtro.isEmpty());  // it never got as far as a code
  // The same connection that had to give up succeeds once the first addition has ended, and takes
  // the code after it.
  AltaDirecta despues(otro);
  const ResultadoAlta r2 =
      despues.Agrega(motivos(), QStringLiteral("Del otro puesto"), QString(), 4);
  ASSERT_EQ(r2.estado, ResultadoAlta::Estado::Agregado) << r2.motivo.toStdString();
  EXPECT_EQ(r.codigo, QStringLiteral("   1"));
  EXPECT_EQ(r2.codigo, QStringLiteral("   2"));
}

// A code that the table's key refuses (taken meanwhile) is computed again.
TEST_F(AltaDirectaBase, UnCodigoTomadoSeCalculaDeNuevo) {
  AltaDirecta alta(cnn_);
  int veces = 0;
  // Only the first call takes code 1. The insert is then refused, and the second attempt runs the
  // hook again, which is why veces ends at 2.
  alta.antesDeInsertar = [&] {
    if (veces++ == 0)
      cnn_->Execute(QStringLiteral(
          "INSERT INTO V_TA_MOTIVOSTOCK (IDMOTIVOSTOCK, DESCRIPCION) VALUES ('   1', 'x')"));
  };
  const ResultadoAlta r = alta.Agrega(motivos(), QStringLiteral("Rotura"), QString(), 4);
  ASSERT_EQ(r.estado, ResultadoAlta::Estado::Agregado) << r.motivo.toStdString();
  EXPECT_EQ(veces, 2);
  // A single row with code 1 remains: the hook's 'x' was undone with the failed attempt, so the
  // recomputed code is again 1 and not 2.
  EXPECT_EQ(filas(QStringLiteral("SELECT IDMOTIVOSTOCK FROM V_TA_MOTIVOSTOCK")),
            QStringLiteral("   1"));
}

}  // namespace
