/*
 * Replays several articles in one call and compares the full contents of each target file
 * afterwards. The fixture adds two articles to the one its parent stores locally; lote() sends the
 * chosen ones through ActualizaGEmpresasLote, and filas() reads a target back as text to set
 * against todas_. Tests that need an update or a delete first run a plain lote() to fill the
 * targets. Expected message boxes are declared before the call that raises them.
 */
#include "exchange/tests/ReplicaPrueba.h"
#include "platform/dialogs/MsgBox.h"

#include <QDir>

namespace {

// A change of several articles replayed as one batch.
class ReplicaLote : public Replica {
 protected:
  void SetUp() override {
    Replica::SetUp();
    ejecuta(QStringLiteral("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, Costo) VALUES "
                           "('%1', 'Silla', 3), ('%2', 'Banco', 4)")
                .arg(codigo(2), codigo(3)));
  }
  // Swaps the digit and keeps the leading blanks, which are part of the key. Use one digit only:
  // 10 would make the key one character longer.
  static QString codigo(int n) {
    return QString::fromLatin1(kCodigo).replace(QLatin1String("A1"), QStringLiteral("A%1").arg(n));
  }
  static QString literal(int n) { return QLatin1Char('\'') + codigo(n) + QLatin1Char('\''); }
  // The table goes in as a variable because the call rewrites it, dropping the @ADMIN_ prefix.
  // Each article becomes a key list of one SQL literal, quotes included.
  exchange::InformeReplica lote(int accion, const QList<int>& articulos) {
    QList<QStringList> claves;
    for (int n : articulos) claves << QStringList{literal(n)};
    QString tabla = QStringLiteral("@ADMIN_V_MA_ARTICULOS");
    auto r = exchange::ActualizaGEmpresasLote(tabla, accion, claves);
    EXPECT_EQ(tabla, QStringLiteral("V_MA_ARTICULOS"));
    return r;
  }
  // Opens the file on its own connection, so it shows what was really stored. A row reads like
  // A1=Mesa D'Alba/12.5, with the key's blanks trimmed; an empty table gives an empty list.
  static QStringList filas(const QString& base) {
    auto cnn = AbreArchivo(base);
    auto rs = cnn->Execute(QStringLiteral(
        "SELECT IDARTICULO, DESCRIPCION, Costo FROM V_MA_ARTICULOS ORDER BY IDARTICULO"));
    QStringList r;
    for (; rs && rs->State() == ado::adStateOpen && !rs->EOF(); rs->MoveNext())
      r << rs->Fields(0).Value().toString().trimmed() + QLatin1Char('=') +
               rs->Fields(1).Value().toString() + QLatin1Char('/') +
               QString::number(rs->Fields(2).Value().toDouble());
    cnn->Close();
    return r;
  }
  const QStringList todas_{QStringLiteral("A1=Mesa D'Alba/12.5"), QStringLiteral("A2=Silla/3"),
                           QStringLiteral("A3=Banco/4")};
};

TEST_F(ReplicaLote, InsertsAndUpdatesEachTargetAsItStandsCaseOnlyChangesIncluded) {
  // pos1 has A1 stale and A2 differing only in letter case; the group server keeps A3 under
  // its key in small letters; pos2 has nothing.
  EjecutaEn(pos1_, QStringLiteral("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, Costo) "
                                  "VALUES ('%1', 'vieja', 12.5), ('%2', 'SILLA', 3)")
                       .arg(codigo(1), codigo(2)));
  EjecutaEn(grupo_, QStringLiteral("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, Costo) "
                                   "VALUES ('%1', 'Banco', 9)")
                        .arg(codigo(3).toLower()));
  // Article 2 is named twice and must still end as one row in each target.
  auto r = lote(2, {1, 2, 3, 2});
  EXPECT_EQ(r.destinos, 3);
  EXPECT_EQ(r.fallidos, 0);
  EXPECT_EQ(filas(pos1_), todas_);
  EXPECT_EQ(filas(pos2_), todas_);
  // A3 found again under its key in small letters: updated (its key's letters too), not
  // inserted twice.
  EXPECT_EQ(filas(grupo_), todas_);
}

TEST_F(ReplicaLote, ATargetRefusingMidChangeKeepsNoneOfItWhileTheOthersTakeItAll) {
  // Fills the targets first, so the second replay updates rows and meets the trigger, which fires
  // on UPDATE only.
  lote(2, {1, 2, 3});
  ejecuta(QStringLiteral("UPDATE V_MA_ARTICULOS SET DESCRIPCION = DESCRIPCION + ' nueva'"));
  EjecutaEnArchivo(pos2_,
                   "CREATE TRIGGER rechaza BEFORE UPDATE ON V_MA_ARTICULOS WHEN "
                   "trim(NEW.IDARTICULO) = 'A2' BEGIN SELECT RAISE(ABORT, 'bloqueado'); END");
  cajas_->expectMsgBox(dialogs::vbOK, QStringLiteral("No se pudo actualizar la base de datos"),
                       QStringLiteral("Atención"));
  auto r = lote(2, {1, 2, 3});
  EXPECT_EQ(r.destinos, 2);
  EXPECT_EQ(r.fallidos, 1);
  EXPECT_EQ(filas(pos2_), todas_);  // A1 was written before A2 was refused: undone
  const QStringList nuevas{QStringLiteral("A1=Mesa D'Alba nueva/12.5"),
                           QStringLiteral("A2=Silla nueva/3"), QStringLiteral("A3=Banco nueva/4")};
  EXPECT_EQ(filas(pos1_), nuevas);
  EXPECT_EQ(filas(grupo_), nuevas);
  // The logged statement must begin with the UPDATE but hold none of the new descriptions, so row
  // values stay out of the error table.
  const QString sql = valor(QStringLiteral("SELECT sql FROM AUX_ERR")).toString();
  EXPECT_TRUE(sql.startsWith(QStringLiteral("UPDATE [V_MA_ARTICULOS]"))) << sql.toStdString();
  EXPECT_FALSE(sql.contains(QStringLiteral("nueva")));
}

TEST_F(ReplicaLote, AnUnreachablePointOfSaleIsToldOnceAndSkipped) {
  // The folder exists but the file does not, so the connection fails for this point of sale alone.
  // Its code is matched with the padding used when it was added.
  ejecuta(QStringLiteral("UPDATE V_TA_TPV SET Dbname = '%1' WHERE CODIGO = '   1'")
              .arg(QDir(dir_.path()).filePath(QStringLiteral("no-existe.db"))));
  // One box for the change, not one for each article.
  cajas_->expectMsgBox(dialogs::vbOK,
                       QStringLiteral("No se pudo conectar al Punto de ventas Sucursal Norte"),
                       QStringLiteral("Aviso al operador"));
  auto r = lote(2, {1, 2, 3});
  EXPECT_EQ(r.destinos, 2);
  EXPECT_EQ(r.fallidos, 1);
  EXPECT_EQ(filas(pos2_), todas_);
  EXPECT_EQ(filas(grupo_), todas_);
  EXPECT_EQ(valor(QStringLiteral("SELECT CONECTADO FROM V_TA_TPV WHERE CODIGO = '   1'")).toInt(),
            0);
}

// An empty list is no error: nothing is counted as failed or rejected.
TEST_F(ReplicaLote, NoArticlesReachesNoTarget) {
  auto r = lote(2, {});
  EXPECT_EQ(r.destinos, 0);
  EXPECT_EQ(r.fallidos, 0);
  EXPECT_FALSE(r.rechazado);
  for (const QString& b : {pos1_, pos2_, grupo_}) EXPECT_TRUE(filas(b).isEmpty());
  // Not even the reachability test ran.
  EXPECT_TRUE(valor(QStringLiteral("SELECT COUNT(*) FROM V_TA_TPV WHERE ULTIMA_DETECCION IS NOT "
                                   "NULL OR CONECTADO <> 0"))
                  .toInt() == 0);
}

TEST_F(ReplicaLote, DeletesTheNamedArticlesWhereTheFlagsAllow) {
  lote(2, {1, 2, 3});
  // The fixture sets 111. With the last flag at 0 the group server keeps its three rows, while
  // both points of sale lose A1 and A3. It still counts among the three targets.
  fijaCfg(QStringLiteral("GRP_Tipos"), QStringLiteral("110"));
  EXPECT_EQ(lote(3, {1, 3}).destinos, 3);
  EXPECT_EQ(filas(pos1_), QStringList{todas_.at(1)});
  EXPECT_EQ(filas(pos2_), QStringList{todas_.at(1)});
  EXPECT_EQ(filas(grupo_), todas_);
}

// Article 9 has no local row to copy, so it is reported as one missing row, and A1 still reaches
// all three targets.
TEST_F(ReplicaLote, ArticlesMissingHereAreNamedAndTheRestStillGoOut) {
  cajas_->expectMsgBox(dialogs::vbOK,
                       QStringLiteral("No se replicó el cambio de V_MA_ARTICULOS: 1 filas no "
                                      "están en la base local."));
  EXPECT_EQ(lote(2, {1, 9}).destinos, 3);
  EXPECT_EQ(filas(pos1_), QStringList{todas_.at(0)});
}

}  // namespace
