/*
 * Replays a change made in the local database on three others, two points of sale and the group
 * server, and checks what each one ends up with. The Replica fixture supplies the databases and
 * the helpers: a test changes the local row, calls the replay, then reads every target file it
 * cares about directly. The result counts reached targets in destinos and failed ones in fallidos,
 * so one bad target must not stop the rest. Message boxes are queued before the replay that raises
 * them.
 */
#include "articles/create/GrabaArticulo.h"
#include "articles/create/ServiciosAlta.h"
#include "data/DB_Dll.h"
#include "data/testing/BaseDatosPrueba.h"
#include "exchange/ActualizaGEmpresas.h"
#include "exchange/ReplicacionGrupo.h"
#include "exchange/tests/BasesPrueba.h"
#include "exchange/tests/ReplicaPrueba.h"
#include "platform/ado/Connection.h"
#include "platform/ado/testing/FileLocks.h"
#include "platform/dialogs/MsgBox.h"

#include <QDir>

#include <unistd.h>

namespace {

using exchange::ActualizaGEmpresas;

// The first replay finds no article at the targets and adds it; the second finds it there, so a
// count of 1 proves it was changed in place and not added again. The doubled quote in the SQL is
// one stored apostrophe.
TEST_F(Replica, InsertsThenUpdatesOnEveryTargetKeepingApostrophes) {
  auto r = replica();
  EXPECT_EQ(r.destinos, 3);
  for (const QString& b : {pos1_, pos2_, grupo_}) {
    EXPECT_EQ(descripcion(b), QStringLiteral("Mesa D'Alba")) << b.toStdString();
    EXPECT_DOUBLE_EQ(en(b, QStringLiteral("SELECT Costo FROM V_MA_ARTICULOS")).toDouble(), 12.5);
  }
  // A change of letter case alone reaches the targets too.
  ejecuta(QStringLiteral("UPDATE V_MA_ARTICULOS SET DESCRIPCION = 'MESA D''ALBA' WHERE "
                         "IDARTICULO = '%1'")
              .arg(kCodigo));
  EXPECT_EQ(replica().destinos, 3);
  for (const QString& b : {pos1_, pos2_, grupo_}) {
    EXPECT_EQ(descripcion(b), QStringLiteral("MESA D'ALBA")) << b.toStdString();
    EXPECT_EQ(en(b, QStringLiteral("SELECT COUNT(*) FROM V_MA_ARTICULOS")).toInt(), 1);
  }
}

// The open flag speaks only for the group connection. The lock check asks whether this process
// still holds each file, which also covers both points of sale.
TEST_F(Replica, NoTargetStaysConnectedOrLockedOnceTheReplayEnds) {
  EXPECT_EQ(replica().destinos, 3);
  EXPECT_FALSE(gDBGrupo().gOpenFlag);
  for (const QString& b : {pos1_, pos2_, grupo_})
    EXPECT_FALSE(ado::testing::holdsLock(::getpid(), b)) << b.toStdString();
}

TEST_F(Replica, RefusedTargetIsUndoneAndLoggedWithoutValues) {
  replica();
  // The trigger fires on UPDATE alone, so the article has to reach this target by the earlier
  // replay first.
  EjecutaEnArchivo(pos2_,
                   "CREATE TRIGGER rechaza BEFORE UPDATE ON V_MA_ARTICULOS BEGIN "
                   "SELECT RAISE(ABORT, 'articulo bloqueado'); END");
  ejecuta(QStringLiteral("UPDATE V_MA_ARTICULOS SET DESCRIPCION = 'Silla secreta', Costo = 20 "
                         "WHERE IDARTICULO = '%1'")
              .arg(kCodigo));
  cajas_->expectMsgBox(dialogs::vbOK, QStringLiteral("No se pudo actualizar la base de datos"),
                       QStringLiteral("Atención"));
  auto r = replica();
  // Of three targets two accept and one refuses. The refusing one keeps the old description, while
  // the group server still gets the new one.
  EXPECT_EQ(r.destinos, 2);
  EXPECT_EQ(r.fallidos, 1);
  EXPECT_EQ(descripcion(pos1_), QStringLiteral("Silla secreta"));
  EXPECT_EQ(descripcion(pos2_), QStringLiteral("Mesa D'Alba"));
  EXPECT_EQ(descripcion(grupo_), QStringLiteral("Silla secreta"));
  // The failed statement is logged in the local database with its table but without the row's
  // values, so the new description must not appear in it.
  const QString sql = valor(QStringLiteral("SELECT sql FROM AUX_ERR")).toString();
  EXPECT_TRUE(sql.startsWith(QStringLiteral("UPDATE [V_MA_ARTICULOS]"))) << sql.toStdString();
  EXPECT_FALSE(sql.contains(QStringLiteral("secreta")));
}

TEST_F(Replica, UnreachableOrUncredentialedPointsOfSaleAreSkipped) {
  // Codes are stored right-aligned in four characters, hence the three spaces before the 1. This
  // point now names a file that does not exist, and the next step takes away the password of the
  // other.
  ejecuta(QStringLiteral("UPDATE V_TA_TPV SET Dbname = '%1' WHERE CODIGO = '   1'")
              .arg(QDir(dir_.path()).filePath(QStringLiteral("no-existe.db"))));
  qunsetenv("ORVOLAN_CLAVE_TPV_2");
  cajas_->expectMsgBox(dialogs::vbOK,
                       QStringLiteral("No se pudo conectar al Punto de ventas "
                                      "Sucursal Norte"),
                       QStringLiteral("Aviso al operador"));
  cajas_->expectMsgBox(dialogs::vbOK,
                       QStringLiteral("No hay una clave configurada para el Punto de ventas "
                                      "Sucursal Sur"));
  auto r = replica();
  // Only the group server is left: one target reached, two failed, and a box for each point of
  // sale that was skipped.
  EXPECT_EQ(r.destinos, 1);
  EXPECT_EQ(r.fallidos, 2);
  EXPECT_TRUE(descripcion(pos2_).isEmpty());
  EXPECT_EQ(descripcion(grupo_), QStringLiteral("Mesa D'Alba"));
  EXPECT_EQ(valor(QStringLiteral("SELECT CONECTADO FROM V_TA_TPV WHERE CODIGO = '   1'")).toInt(),
            0);

  // The group server's login needs its configured password, never the database name.
  qunsetenv("ORVOLAN_CLAVE_GRUPO");
  // With both points of sale withdrawn the group server is the only target, so a single box is
  // expected and the count drops to 0. Its article keeps the description of the earlier replay.
  ejecuta(QStringLiteral("UPDATE V_TA_TPV SET BAJA = 1"));
  cajas_->expectMsgBox(dialogs::vbOK, QStringLiteral("No hay una clave configurada para la base"));
  ejecuta(QStringLiteral("UPDATE V_MA_ARTICULOS SET DESCRIPCION = 'otra'"));
  EXPECT_EQ(replica().destinos, 0);
  EXPECT_EQ(descripcion(grupo_), QStringLiteral("Mesa D'Alba"));
}

// Operation 3 is the delete, so a bad key would cost rows. An empty key gives nothing to compare,
// OR 1=1 is true for every row, and a bare column name compares the column with itself.
TEST_F(Replica, RequestsThatWouldTouchAWholeTableOrInjectAreRefused) {
  replica();
  for (const QString& clave :
       {QStringLiteral(""), QStringLiteral("'x' OR 1=1 --"), QStringLiteral("IDARTICULO")}) {
    cajas_->expectMsgBox(dialogs::vbOK, QStringLiteral("No se replicó el cambio"));
    QString tabla = QStringLiteral("V_MA_ARTICULOS");
    auto r = ActualizaGEmpresas(tabla, 3, {clave});
    EXPECT_TRUE(r.rechazado) << clave.toStdString();
  }
  EXPECT_EQ(en(pos1_, QStringLiteral("SELECT COUNT(*) FROM V_MA_ARTICULOS")).toInt(), 1);
}

// One delete, three outcomes: point 1 loses the article, point 2 is excluded from articles, and
// the group server keeps its row under the GRP_Tipos value set here.
TEST_F(Replica, DeleteFollowsEachTargetsFlagsAndExclusions) {
  replica();
  fijaCfg(QStringLiteral("GRP_Tipos"), QStringLiteral("110"));
  ejecuta(QStringLiteral("UPDATE V_TA_TPV SET OL_ExceptoArticulos = 1 WHERE CODIGO = '   2'"));
  replica(3);
  EXPECT_TRUE(descripcion(pos1_).isEmpty());
  EXPECT_FALSE(descripcion(pos2_).isEmpty());   // excluded from articles
  EXPECT_FALSE(descripcion(grupo_).isEmpty());  // the group server takes no deletes
}

TEST_F(Replica, PasswordsNeverLeaveTheLocalDatabase) {
  ejecuta(
      QStringLiteral("INSERT INTO TA_USUARIOS (NOMBRE, SISTEMA, Password, GRUPO, EMail) "
                     "VALUES ('JUAN', 'km000zt', 'muy secreta', 'DEPO', 'j@x.com')"));
  QString tabla = QStringLiteral("TA_USUARIOS");
  EXPECT_EQ(
      ActualizaGEmpresas(tabla, 1, {QStringLiteral("'JUAN'"), QStringLiteral("'DEPO'")}).destinos,
      3);
  // The address is checked first because it proves the row arrived; a null password alone could
  // also mean that there is no row.
  for (const QString& b : {pos1_, pos2_, grupo_}) {
    EXPECT_EQ(en(b, QStringLiteral("SELECT EMail FROM TA_USUARIOS WHERE NOMBRE = 'JUAN'")),
              QStringLiteral("j@x.com"));
    EXPECT_TRUE(
        en(b, QStringLiteral("SELECT Password FROM TA_USUARIOS WHERE NOMBRE = 'JUAN'")).isNull());
  }
}

// The unqualified global function goes through whatever service is installed. Operation 2 also
// adds the article where a target lacks it, and only the first of the eight key places is filled.
TEST_F(Replica, QuickCreationReachesTheGroupThroughTheInstalledService) {
  exchange::InstalaReplicacionGrupo();
  ::ActualizaGEmpresas(
      QStringLiteral("V_MA_ARTICULOS"), 2,
      {QLatin1Char('\'') + QString::fromLatin1(kCodigo) + QLatin1Char('\''), QString(), QString(),
       QString(), QString(), QString(), QString(), QString()},
      false);
  InstalaReplicacionArticulos(nullptr);
  EXPECT_EQ(descripcion(pos1_), QStringLiteral("Mesa D'Alba"));
  EXPECT_EQ(descripcion(grupo_), QStringLiteral("Mesa D'Alba"));
}

TEST_F(Replica, AQuickCreationSendsItsPriceRowWithTheArticle) {
  ejecuta(
      QStringLiteral("UPDATE TA_CONFIGURACION SET VALORAUX = '|V_MA_ARTICULOS|V_MA_PRECIOS|' "
                     "WHERE CLAVE = 'GRP_Tablas'"));
  fijaCfg(QStringLiteral("Sabo_ListaPR"), QStringLiteral("1"));
  exchange::InstalaReplicacionGrupo();
  // A cost of 100 with a margin of 30 percent gives the price 130, the figure expected in PRECIO1
  // at the targets; the 21 percent tax is not added to it.
  DatosArticulo d;
  d.codigoBarra = QStringLiteral("7790009990001");
  d.descripcion = QStringLiteral("Silla D'Alba");
  d.costo = QStringLiteral("100");
  d.margen = QStringLiteral("30");
  d.precio = QStringLiteral("130");
  d.tasaIVA = QStringLiteral("21");
  const ResultadoGrabacion r = AltaArticulos(d, AjustesAlta{});
  // The service is process-wide, so it is removed before the assertion below, which would leave
  // the test at once on failure.
  InstalaReplicacionArticulos(nullptr);
  ASSERT_TRUE(r.grabado);
  for (const QString& b : {pos1_, grupo_}) {
    EXPECT_EQ(en(b, QStringLiteral("SELECT DESCRIPCION FROM V_MA_ARTICULOS WHERE IDARTICULO = '%1'")
                        .arg(r.codigo))
                  .toString(),
              QStringLiteral("Silla D'Alba"))
        << b.toStdString();
    EXPECT_DOUBLE_EQ(en(b, QStringLiteral("SELECT PRECIO1 FROM V_MA_PRECIOS WHERE IDLISTA = "
                                          "'   1' AND IDARTICULO = '%1'")
                               .arg(r.codigo))
                         .toDouble(),
                     130)
        << b.toStdString();
  }
}

}  // namespace
