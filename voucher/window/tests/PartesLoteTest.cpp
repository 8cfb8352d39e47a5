// A long command text sent in parts into one transaction: cut only between statements, and
// all or nothing however many parts went through before one was refused.

#include "data/DB_Dll.h"
#include "data/testing/BaseDatosPrueba.h"
#include "voucher/window/GrabacionLote.h"

namespace {

// Each part after the first opens with this text, which must match what PartesLote writes to the
// letter; the test strips it before joining the parts.
const QString kEnTransaccion = QStringLiteral("/* en la transacción abierta */");

// Both ends are included, and arg fills both places of %1. The line break inside the literal is
// deliberate: a cut made at any line break, not just between statements, would split a row's text.
QStringList Inserts(int desde, int hasta) {
  QStringList r;
  for (int i = desde; i <= hasta; ++i)
    r << QStringLiteral("INSERT INTO T_PARTES (ID, TEXTO) VALUES (%1, 'fila\r\n%1')").arg(i);
  return r;
}

TEST(PartesLote, ThePartsAreTheWholeTextCutBetweenStatements) {
  // A blank statement must survive the joining too, and the one of 500 characters exceeds the
  // limits of 1 and 100, so it has to travel whole in a part over the length.
  const QStringList sentencias = Inserts(1, 40) << QString(" ") << QString(500, QChar('x'));
  for (bool abre : {true, false})
    for (qsizetype largo : {1, 100, 1000, 1 << 20}) {
      const QStringList partes = vwin::PartesLote("DELETE X", sentencias, abre, largo);
      QString junto;
      for (int i = 0; i < partes.size(); ++i) {
        QString p = partes[i];
        if (i > 0) {
          ASSERT_TRUE(p.startsWith(kEnTransaccion)) << i;
          p.remove(0, kEnTransaccion.size());
        }
        // Over the length only when a single statement is longer.
        const qsizetype enParte =
            p.count(QStringLiteral("\rINSERT")) + p.count(QStringLiteral("\rxx"));
        // The length is measured without the opening mark. The first part is left out of this
        // check, since it also carries the text that comes before the statements.
        if (i > 0 && p.size() > largo) {
          EXPECT_EQ(enParte, 1) << largo;
        }
        junto += p;
      }
      EXPECT_EQ(junto, vwin::TextoLote("DELETE X", sentencias, abre)) << abre << " " << largo;
      if (largo >= (1 << 20)) {
        EXPECT_EQ(partes.size(), 1);
      }
    }
}

class EnvioPartes : public BaseDatosPrueba {
 protected:
  void SetUp() override {
    BaseDatosPrueba::SetUp();
    AbreBaseEmbebida(creaBase(QStringLiteral("partes.db"), false));
    // The primary key is what makes the server refuse a repeated ID in the tests below.
    ejecuta(QStringLiteral("CREATE TABLE T_PARTES (ID INT PRIMARY KEY, TEXTO VARCHAR(20))"));
  }
  int filas() { return valor(QStringLiteral("SELECT COUNT(*) FROM T_PARTES")).toInt(); }
};

TEST_F(EnvioPartes, ARefusalInAnyPartLeavesNothingOfTheOthers) {
  // The last part repeats a key of the first; then a part in the middle does.
  for (int repetida : {300, 150}) {
    // Statement number "repetida" sits at index repetida - 1; with 150, the row for ID 150 becomes
    // a second ID 1, and valid parts still follow it.
    QStringList sentencias = Inserts(1, 300);
    sentencias[repetida - 1] = QStringLiteral("INSERT INTO T_PARTES (ID, TEXTO) VALUES (1, 'x')");
    const QStringList partes = vwin::PartesLote(QString(), sentencias, true, 2000);
    // A row takes about 58 characters, so 300 come to some 17,000 and need about nine parts of
    // 2000. The repeated key is thus refused after earlier parts have already run.
    ASSERT_GT(partes.size(), 5);
    vwin::ErroresLote errores;
    {
      vwin::TransaccionLote t(gDB());
      EXPECT_FALSE(t.EnviaPartes(partes, errores));
      EXPECT_FALSE(t.Abierta());
    }
    // 2627 is SQL Server's number for a violated primary key.
    EXPECT_EQ(errores.numero, 2627) << errores.mensajes.toStdString();
    EXPECT_EQ(gDB().gCnn->tranCount(), 0);
    EXPECT_EQ(filas(), 0) << repetida;
  }
}

TEST_F(EnvioPartes, ATransactionEndedBetweenPartsStopsTheRest) {
  QStringList sentencias = Inserts(1, 100);
  // Index 50 puts the rollback after the row for ID 50 and before that for ID 51.
  sentencias.insert(50, QStringLiteral("ROLLBACK TRANSACTION"));
  const QStringList partes = vwin::PartesLote(QString(), sentencias, true, 2000);
  vwin::ErroresLote errores;
  vwin::TransaccionLote t(gDB());
  EXPECT_FALSE(t.EnviaPartes(partes, errores));
  EXPECT_EQ(errores.mensajes, QStringLiteral("La transacción no pudo confirmarse.\r\n"));
  EXPECT_FALSE(t.Abierta());
  EXPECT_EQ(gDB().gCnn->tranCount(), 0);
  // Only what followed the rollback in its own part could run; no later part ran.
  EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM T_PARTES WHERE ID <= 50")).toInt(), 0);
  // Rows after the rollback ran outside any transaction and stay, so the highest ID shows how far
  // the sending got; it must lie in the rollback's own part. The comma in the search keeps 10 from
  // matching 100.
  const QString ultima = valor(QStringLiteral("SELECT MAX(ID) FROM T_PARTES")).toString();
  qsizetype parte = 0;
  while (!partes[parte].contains(QStringLiteral("ROLLBACK"))) ++parte;
  EXPECT_TRUE(partes[parte].contains(QStringLiteral("VALUES (") + ultima + QLatin1Char(',')))
      << ultima.toStdString();
}

TEST_F(EnvioPartes, EveryPartIsKeptOnlyByTheCommit) {
  const QStringList partes = vwin::PartesLote(QString(), Inserts(1, 300), true, 2000);
  vwin::ErroresLote errores;
  {
    vwin::TransaccionLote t(gDB());
    ASSERT_TRUE(t.EnviaPartes(partes, errores));
    EXPECT_EQ(gDB().gCnn->tranCount(), 1);
    // Left without a commit: rolled back.
  }
  EXPECT_EQ(filas(), 0);
  // The same keys are sent again, which would be refused had the first sending left any row.
  vwin::TransaccionLote t(gDB());
  ASSERT_TRUE(t.EnviaPartes(partes, errores));
  ASSERT_TRUE(t.Confirma(errores));
  EXPECT_EQ(filas(), 300);
  EXPECT_EQ(valor(QStringLiteral("SELECT TEXTO FROM T_PARTES WHERE ID = 300")).toString(),
            QStringLiteral("fila\r\n300"));
}

}  // namespace
