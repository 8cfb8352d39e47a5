// Files of other versions opened through the embedded engine: an older file is brought up to
// date in one transaction keeping every row, a file made by a newer version is refused with a
// message and not written, and an upgrade that fails leaves the file as it was.

#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/ado/SqliteSchema.h"
#include "platform/testing/TestSupport.h"
#include "platform/tsql/Collation.h"
#include "schema/ActualizaEsquema.h"
#include "schema/CreaBaseDatos.h"
#include "schema/DefinicionColumnas.h"
#include "schema/tests/BaseAnterior.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// What a file holds, read with plain SQLite (no connection of the engine open meanwhile).
struct Contenido {
  int version = -1;
  QMap<QString, QString> objetos;  // "type name" -> its text (tables: their column names)
  QMap<QString, int> filas;        // table -> rows
  QString integridad;
};

QStringList Lee(sqlite3* db, const QString& sql) {
  QStringList r;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
    return {QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(db))};
  while (sqlite3_step(st) == SQLITE_ROW) {
    QStringList f;
    for (int i = 0; i < sqlite3_column_count(st); ++i)
      f << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
    r << f.join(QLatin1Char('\t'));
  }
  sqlite3_finalize(st);
  return r;
}

Contenido LeeContenido(const QString& ruta) {
  Contenido c;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(QFile::encodeName(ruta).constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
      SQLITE_OK) {
    tsql::registerCollation(db);
    c.version = Lee(db, QStringLiteral("PRAGMA user_version")).value(0).toInt();
    for (const QString& f :
         Lee(db, QStringLiteral("SELECT type, name, sql FROM sqlite_master "
                                "WHERE name NOT LIKE 'sqlite%' AND sql <> ''"))) {
      const QStringList p = f.split(QLatin1Char('\t'));
      QString texto = p.value(2);
      if (p.value(0) == QLatin1String("table")) {
        QStringList columnas;
        for (const QString& col :
             Lee(db, QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(p.value(1))))
          columnas << col.toUpper();
        columnas.sort();
        texto = columnas.join(',');
        c.filas[p.value(1).toUpper()] =
            Lee(db, QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(p.value(1))).value(0).toInt();
      }
      c.objetos[p.value(0) + QLatin1Char(' ') + p.value(1).toUpper()] = texto;
    }
    c.integridad = Lee(db, QStringLiteral("PRAGMA integrity_check")).join(' ');
  }
  sqlite3_close(db);
  return c;
}

void EnArchivo(const QString& ruta, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(QFile::encodeName(ruta).constData(), &db), SQLITE_OK);
  tsql::registerCollation(db);
  char* msg = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &msg), SQLITE_OK) << (msg ? msg : "");
  sqlite3_free(msg);
  sqlite3_close(db);
}

QByteArray Bytes(const QString& ruta) {
  QFile f(ruta);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The pairs table of the balances and its triggers as version 2 made them (the delete trigger
// is the same), filled with the pairs of the rows that count.
const char* kParesVersion2 = R"(
DROP TRIGGER tr_ZX_ALMACEN_alta; DROP TRIGGER tr_ZX_ALMACEN_cambio; DROP TABLE ZX_ALMACEN_ARTDEP;
CREATE TABLE ZX_ALMACEN_ARTDEP (
  IdArticulo VARCHAR(25) COLLATE TSQL CONSTRAINT trunc_IdArticulo CHECK (length(rtrim(IdArticulo, ' ')) <= 25),
  IdDeposito VARCHAR(4) COLLATE TSQL CONSTRAINT trunc_IdDeposito CHECK (length(rtrim(IdDeposito, ' ')) <= 4)
);
CREATE INDEX ix_ZX_ALMACEN_ARTDEP ON ZX_ALMACEN_ARTDEP (IdArticulo, IdDeposito);
CREATE INDEX ix_ZX_ALMACEN_ARTDEP_Ai ON ZX_ALMACEN_ARTDEP (IdArticulo COLLATE TSQL_AI);
INSERT INTO ZX_ALMACEN_ARTDEP SELECT DISTINCT IdArticulo, IdDeposito FROM ZX_ALMACEN
 WHERE COALESCE(Anulado, 0) = 0;
CREATE TRIGGER tr_ZX_ALMACEN_alta AFTER INSERT ON ZX_ALMACEN WHEN COALESCE(NEW.Anulado, 0) = 0
BEGIN
  INSERT INTO ZX_ALMACEN_ARTDEP (IdArticulo, IdDeposito)
  SELECT NEW.IdArticulo, NEW.IdDeposito WHERE NOT EXISTS (SELECT 1 FROM ZX_ALMACEN_ARTDEP
   WHERE IdArticulo IS NEW.IdArticulo AND IdDeposito IS NEW.IdDeposito);
END;
CREATE TRIGGER tr_ZX_ALMACEN_cambio AFTER UPDATE OF IdArticulo, IdDeposito, Anulado ON ZX_ALMACEN
BEGIN
  DELETE FROM ZX_ALMACEN_ARTDEP
   WHERE IdArticulo IS OLD.IdArticulo AND IdDeposito IS OLD.IdDeposito
     AND NOT EXISTS (SELECT 1 FROM ZX_ALMACEN z WHERE z.IdArticulo IS OLD.IdArticulo
                     AND z.IdDeposito IS OLD.IdDeposito AND COALESCE(z.Anulado, 0) = 0);
  INSERT INTO ZX_ALMACEN_ARTDEP (IdArticulo, IdDeposito)
  SELECT NEW.IdArticulo, NEW.IdDeposito WHERE COALESCE(NEW.Anulado, 0) = 0
   AND NOT EXISTS (SELECT 1 FROM ZX_ALMACEN_ARTDEP
   WHERE IdArticulo IS NEW.IdArticulo AND IdDeposito IS NEW.IdDeposito);
END;
PRAGMA user_version = 2;
)";

// Stock rows that move the pairs: a code stored first in one form and then in another (the
// first row then deleted), Null keys on several rows, a row annulled.
const char* kFilasPares = R"(
INSERT INTO ZX_ALMACEN (TC, IdComprobante, Secuencia, IdArticulo, IdDeposito, Anulado) VALUES
 ('IR', '0009000000001', 1, 'Tuerca-x', '   1', 0), ('IR', '0009000000001', 2, 'TUERCA-X ', '   1', 0),
 ('IR', '0009000000001', 3, NULL, '   2', 0), ('IR', '0009000000001', 4, NULL, '   2', NULL),
 ('IR', '0009000000001', 5, 'Tuerca-x', NULL, 0), ('IR', '0009000000001', 6, NULL, NULL, 0),
 ('IR', '0009000000001', 7, 'ANULADA', '   1', 1);
DELETE FROM ZX_ALMACEN WHERE IdComprobante = '0009000000001' AND Secuencia = 1;
)";

// The pairs a file holds, each as stored, in order; then how many pairs of the definition
// (the keys of the rows that count) the table lacks, and how many rows it has beyond them.
QStringList ParesDe(const QString& ruta) {
  sqlite3* db = nullptr;
  QStringList r;
  if (sqlite3_open_v2(QFile::encodeName(ruta).constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
      SQLITE_OK) {
    tsql::registerCollation(db);
    r = Lee(db, QStringLiteral("SELECT quote(IdArticulo) || ' ' || quote(IdDeposito) FROM "
                               "ZX_ALMACEN_ARTDEP"));
    r.sort();
    const QString definicion = QStringLiteral(
        "(SELECT DISTINCT IdArticulo, IdDeposito FROM ZX_ALMACEN WHERE COALESCE(Anulado, 0) = 0)");
    r << QStringLiteral("faltan %1, sobran %2")
             .arg(Lee(db, QStringLiteral("SELECT count(*) FROM %1 d WHERE NOT EXISTS (SELECT 1 "
                                         "FROM ZX_ALMACEN_ARTDEP p WHERE p.IdArticulo IS "
                                         "d.IdArticulo AND p.IdDeposito IS d.IdDeposito)")
                              .arg(definicion))
                      .value(0),
                  Lee(db, QStringLiteral("SELECT (SELECT count(*) FROM ZX_ALMACEN_ARTDEP) - "
                                         "(SELECT count(*) FROM %1)")
                              .arg(definicion))
                      .value(0));
  }
  sqlite3_close(db);
  return r;
}

class ActualizaEsquema : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    schema::InstalaActualizacionEsquema();
    QString error;
    actual_ = dir_.filePath(QStringLiteral("actual.db"));
    ASSERT_TRUE(schema::CreaBaseDatos(actual_, true, true, &error)) << error.toStdString();
  }
  void TearDown() override { ado::sqlite::installSchemaUpgrade(nullptr); }

  QString Anterior(const QString& nombre = QStringLiteral("anterior.db")) {
    const QString ruta = dir_.filePath(nombre);
    QString error;
    EXPECT_TRUE(schema_prueba::CreaBaseAnterior(ruta, &error)) << error.toStdString();
    return ruta;
  }
  // Opens an older copy of a fresh file and checks it is then the fresh file again, rows included.
  static void EsComoNuevoAlAbrirlo(const QString& ruta, const Contenido& nuevo) {
    ASSERT_EQ(Abre(ruta).toStdString(), "");
    const Contenido despues = LeeContenido(ruta);
    EXPECT_EQ(despues.version, schema::kVersionEsquema);
    EXPECT_EQ(despues.integridad.toStdString(), "ok");
    EXPECT_EQ(despues.objetos, nuevo.objetos);
    EXPECT_EQ(despues.filas, nuevo.filas);
  }
  // Opened through the engine as the program opens it; the first error, empty when it opened.
  static QString Abre(const QString& ruta, ado::ConnectionPtr* abierta = nullptr) {
    auto cnn = std::make_shared<ado::Connection>();
    const bool ok = cnn->Open(QStringLiteral("Server=sqlite;Database=") + ruta);
    const QString error = ok ? QString() : cnn->Errors()(0).Description();
    if (abierta && ok)
      *abierta = cnn;
    else if (ok)
      cnn->Close();
    return error;
  }

  QTemporaryDir dir_;
  QString actual_;
};

TEST(DefinicionColumnas, ColumnsAreReadPastQuotesCommentsChecksAndTableConstraints) {
  const auto columnas = schema::DefinicionesColumnas(QStringLiteral(
      "CREATE TABLE T (\n  ID INTEGER PRIMARY KEY AUTOINCREMENT,\n  [NUMERO ASIENTO] INTEGER,\n"
      "  -- a note (with a comma, and parentheses)\n"
      "  TC VARCHAR(4) COLLATE TSQL CONSTRAINT trunc_TC CHECK (length(rtrim(TC, ' ')) <= 4) NOT "
      "NULL,\n  \"Nota, breve\" TEXT DEFAULT 'a,b',\n  UNIQUE (TC, ID),\n  CONSTRAINT k CHECK (ID "
      "> 0)\n)"));
  QStringList nombres;
  for (const auto& c : columnas) nombres << c.first;
  EXPECT_EQ(nombres.join('|').toStdString(), "ID|NUMERO ASIENTO|TC|Nota, breve");
  ASSERT_EQ(columnas.size(), 4u);
  EXPECT_EQ(columnas[2].second.toStdString(),
            "TC VARCHAR(4) COLLATE TSQL CONSTRAINT trunc_TC CHECK (length(rtrim(TC, ' ')) <= 4) "
            "NOT NULL");
  const struct {
    const char* definicion;
    bool agrega;
  } casos[] = {{"IDCIERRE INTEGER DEFAULT 0", true},
               {"A VARCHAR(4) COLLATE TSQL CONSTRAINT c CHECK (length(A) <= 4)", true},
               {"id INTEGER PRIMARY KEY AUTOINCREMENT", false},
               {"B INTEGER UNIQUE", false},
               {"C INTEGER NOT NULL", false},
               {"D INTEGER NOT NULL DEFAULT 0", true}};
  for (const auto& c : casos)
    EXPECT_EQ(schema::SeAgrega(QString::fromLatin1(c.definicion)), c.agrega) << c.definicion;
}

TEST_F(ActualizaEsquema, OlderFilesAreBroughtUpToDateKeepingEveryRow) {
  const Contenido nuevo = LeeContenido(actual_);
  ASSERT_EQ(nuevo.version, schema::kVersionEsquema);
  const QString sinVersion = dir_.filePath(QStringLiteral("sin-version.db"));
  ASSERT_TRUE(QFile::copy(actual_, sinVersion));
  EnArchivo(sinVersion, "PRAGMA user_version = 0");
  // Older still: stock rows without their identity, a key column no ALTER can add.
  const QString sinId = Anterior(QStringLiteral("sin-id.db"));
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(sinId).constData(), &db), SQLITE_OK);
    QStringList columnas;
    for (const QString& c :
         Lee(db, QStringLiteral("SELECT name FROM pragma_table_info('ZX_ALMACEN') "
                                "WHERE name <> 'id'")))
      columnas << QLatin1Char('"') + c + QLatin1Char('"');
    sqlite3_close(db);
    EnArchivo(sinId, QStringLiteral("PRAGMA legacy_alter_table = ON; CREATE TABLE z AS SELECT %1 "
                                    "FROM ZX_ALMACEN ORDER BY id; DROP TABLE ZX_ALMACEN; ALTER "
                                    "TABLE z RENAME TO ZX_ALMACEN")
                         .arg(columnas.join(','))
                         .toUtf8()
                         .constData());
  }
  ASSERT_FALSE(LeeContenido(sinId)
                   .objetos.value(QStringLiteral("table ZX_ALMACEN"))
                   .split(',')
                   .contains(QStringLiteral("ID")));
  const struct {
    const char* caso;
    QString ruta;
  } casos[] = {{"made before the voucher views", Anterior()},
               {"made by this schema before versions were written", sinVersion},
               {"made before the stock rows had their identity", sinId}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    const Contenido antes = LeeContenido(c.ruta);
    ASSERT_EQ(antes.version, 0);
    ASSERT_EQ(Abre(c.ruta).toStdString(), "");
    const Contenido despues = LeeContenido(c.ruta);
    EXPECT_EQ(despues.version, schema::kVersionEsquema);
    EXPECT_EQ(despues.integridad.toStdString(), "ok");
    for (auto it = nuevo.objetos.begin(); it != nuevo.objetos.end(); ++it)
      EXPECT_EQ(despues.objetos.value(it.key()).toStdString(), it.value().toStdString())
          << it.key().toStdString();
    // Every row is still there, a table read through a view now under its base table's name.
    for (auto it = antes.filas.begin(); it != antes.filas.end(); ++it) {
      const QString tabla = despues.filas.contains(it.key()) ? it.key() : it.key() + "_BASE";
      EXPECT_EQ(despues.filas.value(tabla, -1), it.value()) << it.key().toStdString();
    }
    // Opened again, nothing more to do.
    ASSERT_EQ(Abre(c.ruta).toStdString(), "");
    EXPECT_EQ(LeeContenido(c.ruta).objetos, despues.objetos);
  }
}

TEST_F(ActualizaEsquema, AFileOfTheFirstVersionGetsTheIndexesOfTheSimilarArticles) {
  const Contenido nuevo = LeeContenido(actual_);
  const QString ruta = dir_.filePath(QStringLiteral("version-1.db"));
  ASSERT_TRUE(QFile::copy(actual_, ruta));
  EnArchivo(ruta,
            "DROP INDEX ix_V_MA_ARTICULOS_IdArticuloAi; DROP INDEX "
            "ix_b_articulos_equivalencias_2; DROP INDEX ix_ZX_ALMACEN_ARTDEP_Ai; "
            "PRAGMA user_version = 1");
  ASSERT_FALSE(
      LeeContenido(ruta).objetos.contains(QStringLiteral("index IX_ZX_ALMACEN_ARTDEP_AI")));
  EsComoNuevoAlAbrirlo(ruta, nuevo);
}

// Version 4 read a voucher's lines without their key and through a view whose parts gave the
// lines' ID_ORIGEN another affinity.
TEST_F(ActualizaEsquema, AFileOfTheFourthVersionGetsTheKeyOfAVouchersLines) {
  const Contenido nuevo = LeeContenido(actual_);
  const QString ruta = dir_.filePath(QStringLiteral("version-4.db"));
  ASSERT_TRUE(QFile::copy(actual_, ruta));
  QString vista = nuevo.objetos.value(QStringLiteral("view V_MV_CPTEINSUMOS"));
  ASSERT_EQ(vista.count(QStringLiteral("CAST(ID_ORIGEN AS NUMERIC) AS ID_ORIGEN")), 1);
  vista.replace(QStringLiteral("CAST(ID_ORIGEN AS NUMERIC) AS ID_ORIGEN"),
                QStringLiteral("ID_ORIGEN"));
  QString disparadores;  // dropped with the view
  for (auto it = nuevo.objetos.begin(); it != nuevo.objetos.end(); ++it)
    if (it.key().startsWith(QLatin1String("trigger TR_V_MV_CPTEINSUMOS_")))
      disparadores += it.value() + QStringLiteral(";\n");
  EnArchivo(ruta, (QStringLiteral("DROP INDEX ix_V_MV_CPTEINSUMOS_BASE_Cpte; DROP VIEW "
                                  "V_MV_CPTEINSUMOS;\n") +
                   vista + QStringLiteral(";\n") + disparadores +
                   QStringLiteral("PRAGMA user_version = 4"))
                      .toUtf8()
                      .constData());
  ASSERT_NE(LeeContenido(ruta).objetos, nuevo.objetos);
  EsComoNuevoAlAbrirlo(ruta, nuevo);
}

TEST_F(ActualizaEsquema, AFileOfTheSecondVersionKeepsItsPairsEachOnceUnderTheNewKey) {
  const Contenido nuevo = LeeContenido(actual_);
  const QString ruta = dir_.filePath(QStringLiteral("version-2.db"));
  ASSERT_TRUE(QFile::copy(actual_, ruta));
  EnArchivo(ruta, kParesVersion2);
  EnArchivo(ruta, kFilasPares);
  const QStringList antes = ParesDe(ruta);
  ASSERT_TRUE(antes.contains(QStringLiteral("'Tuerca-x' '   1'")))
      << antes.join('\n').toStdString();
  ASSERT_EQ(antes.last().toStdString(), "faltan 0, sobran 0");
  ASSERT_EQ(Abre(ruta).toStdString(), "");
  const Contenido despues = LeeContenido(ruta);
  EXPECT_EQ(despues.version, schema::kVersionEsquema);
  EXPECT_EQ(despues.integridad.toStdString(), "ok");
  EXPECT_EQ(despues.objetos, nuevo.objetos);
  EXPECT_EQ(ParesDe(ruta), antes);
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(ruta).constData(), &db), SQLITE_OK);
    EXPECT_FALSE(Lee(db, QStringLiteral("SELECT sql FROM sqlite_master WHERE name = "
                                        "'ZX_ALMACEN_ARTDEP'"))
                     .value(0)
                     .contains(QLatin1String("CHECK")));
    sqlite3_close(db);
  }
  // Rows of pairs already there add none, a Null pair included.
  EnArchivo(ruta,
            "INSERT INTO ZX_ALMACEN (TC, IdComprobante, Secuencia, IdArticulo, IdDeposito) VALUES "
            "('IR', '0009000000002', 1, 'tuerca-X', '   1'), ('IR', '0009000000002', 2, NULL, "
            "NULL), ('IR', '0009000000002', 3, NULL, '   2 ')");
  EXPECT_EQ(ParesDe(ruta), antes);
}

TEST_F(ActualizaEsquema, AFileMadeBeforeThePairsWereKeptGetsThemFromItsRows) {
  const QString ruta = dir_.filePath(QStringLiteral("sin-pares.db"));
  ASSERT_TRUE(QFile::copy(actual_, ruta));
  EnArchivo(ruta, kFilasPares);
  EnArchivo(ruta,
            "DROP TRIGGER tr_ZX_ALMACEN_alta; DROP TRIGGER tr_ZX_ALMACEN_baja; DROP TRIGGER "
            "tr_ZX_ALMACEN_cambio; DROP TABLE ZX_ALMACEN_ARTDEP; PRAGMA user_version = 0");
  ASSERT_EQ(Abre(ruta).toStdString(), "");
  const QStringList pares = ParesDe(ruta);
  EXPECT_EQ(pares.last().toStdString(), "faltan 0, sobran 0");
  EXPECT_TRUE(pares.contains(QStringLiteral("NULL NULL"))) << pares.join('\n').toStdString();
}

TEST_F(ActualizaEsquema, WhatTheOlderFileCouldNotAnswerItAnswersOnceUpToDate) {
  const QString ruta = Anterior();
  ado::ConnectionPtr cnn;
  ASSERT_EQ(Abre(ruta, &cnn).toStdString(), "");
  // The demo's opening stock is a stock voucher: the voucher view shows it, with its line.
  ado::Recordset rs;
  ASSERT_TRUE(rs.Open(QStringLiteral("SELECT COUNT(*) FROM V_MV_CPTE c JOIN V_MV_CPTEINSUMOS i ON "
                                     "i.TC = c.TC AND i.IDCOMPROBANTE = c.IDCOMPROBANTE WHERE "
                                     "c.TC = 'AJP' AND c.IDCOMPROBANTE = '000100000001X'"),
                      cnn));
  EXPECT_GT(rs.Fields(0).Value().toInt(), 0);
  rs.Close();
  // The balance by position and lot that the lot-and-position form reads.
  EXPECT_TRUE(rs.Open(QStringLiteral("SELECT idposicion, nrolote, idunidadbase, saldo FROM "
                                     "AC_SALDOSLAYOUT"),
                      cnn))
      << (cnn->Errors().Count() ? cnn->Errors()(0).Description().toStdString() : "");
  cnn->Close();
}

#ifdef ORV_ADO_STATION
// Another station on the file: a process of its own that opened it as the program does and
// keeps it open. One that drops its lock has lost its locks on the file, as a program of the
// earlier version did, and keeps only the -shm's.
class OtroPuesto {
 public:
  bool Abre(const QString& ruta, bool sueltaBloqueo) {
    QStringList args{QStringLiteral("open"), ruta};
    if (sueltaBloqueo) args << QStringLiteral("drop");
    p_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p_.start(QStringLiteral(ORV_ADO_STATION), args);
    return p_.waitForReadyRead(15000) && p_.readLine().trimmed() == "ready";
  }
  int Cierra() {
    p_.write("fin\n");
    p_.waitForBytesWritten(5000);
    p_.waitForFinished(15000);
    return p_.exitStatus() == QProcess::NormalExit ? p_.exitCode() : 100;
  }

 private:
  QProcess p_;
};

TEST_F(ActualizaEsquema, AnOlderFileIsUpgradedOnlyWhenNoOtherStationHasItOpen) {
  const QString ruta = Anterior();
  for (bool suelta : {false, true}) {
    SCOPED_TRACE(suelta ? "a station that lost its lock on the file" : "a station");
    OtroPuesto otro;
    ASSERT_TRUE(otro.Abre(ruta, suelta));
    // Read while this process holds no connection on the file.
    const QByteArray antes = Bytes(ruta);
    const QByteArray log = Bytes(ruta + QStringLiteral("-wal"));
    const QString error = Abre(ruta);
    EXPECT_TRUE(error.contains(QStringLiteral("otro puesto u otro programa la tiene abierta")))
        << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("anterior.db"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("Cierre el programa en todos los demás puestos")));
    EXPECT_EQ(Bytes(ruta), antes);
    // Its log is where it was: the refused connection's close deleted nothing under it.
    EXPECT_TRUE(QFile::exists(ruta + QStringLiteral("-wal")));
    EXPECT_EQ(Bytes(ruta + QStringLiteral("-wal")), log);
    EXPECT_EQ(otro.Cierra(), 0);
    EXPECT_EQ(LeeContenido(ruta).version, 0);
  }
  {
    SCOPED_TRACE("another connection of this process");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(ruta).constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "SELECT COUNT(*) FROM sqlite_master", nullptr, nullptr, nullptr),
              SQLITE_OK);
    EXPECT_TRUE(Abre(ruta).contains(QStringLiteral("la tiene abierta")));
    sqlite3_close(db);
    EXPECT_EQ(LeeContenido(ruta).version, 0);
  }
  // Alone, the upgrade runs; once it is through, other stations open the file beside it.
  ado::ConnectionPtr cnn;
  ASSERT_EQ(Abre(ruta, &cnn).toStdString(), "");
  EXPECT_EQ(LeeContenido(ruta).version, schema::kVersionEsquema);
  OtroPuesto despues;
  EXPECT_TRUE(despues.Abre(ruta, false));
  EXPECT_EQ(despues.Cierra(), 0);
  EXPECT_TRUE(cnn->Execute(
      QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('PRUEBA', 'X')")));
  EXPECT_EQ(cnn->Errors().Count(), 0);
  cnn->Close();
}
#endif

TEST_F(ActualizaEsquema, AFileOfANewerVersionIsRefusedAndNotWritten) {
  EnArchivo(actual_, "PRAGMA user_version = 99");
  const QByteArray antes = Bytes(actual_);
  const QString error = Abre(actual_);
  EXPECT_TRUE(error.contains(QStringLiteral("versión más nueva del programa")))
      << error.toStdString();
  EXPECT_TRUE(error.contains(QStringLiteral("actual.db"))) << error.toStdString();
  EXPECT_EQ(Bytes(actual_), antes);
  for (const char* junto : {"-wal", "-shm", "-journal"})
    EXPECT_FALSE(QFile::exists(actual_ + QLatin1String(junto))) << junto;
}

TEST_F(ActualizaEsquema, AnUpgradeThatFailsLeavesTheFileAsItWas) {
  const QString ruta = Anterior();
  // A table where this version puts a view: the upgrade cannot finish.
  EnArchivo(ruta.toUtf8().constData(), "DROP VIEW MV_CPTE; CREATE TABLE MV_CPTE (X INT)");
  const Contenido antes = LeeContenido(ruta);
  const QString error = Abre(ruta);
  EXPECT_TRUE(
      error.contains(QStringLiteral("No se pudo poner al día la base de datos anterior.db")))
      << error.toStdString();
  const Contenido despues = LeeContenido(ruta);
  EXPECT_EQ(despues.version, 0);
  EXPECT_EQ(despues.objetos, antes.objetos);
  EXPECT_EQ(despues.filas, antes.filas);
}

// A file the engine refuses: one message, of its own kind, naming the file; and the file
// byte for byte as it was, with no journal left beside it.
void EsperaRechazo(const QString& ruta, const QByteArray& antes, const char* causa) {
  auto cnn = std::make_shared<ado::Connection>();
  ASSERT_FALSE(cnn->Open(QStringLiteral("Server=sqlite;Database=") + ruta));
  ASSERT_EQ(cnn->Errors().Count(), 1);
  const ado::Error& e = cnn->Errors()(0);
  EXPECT_TRUE(ado::isRefusedFile(e)) << e.NativeError();
  EXPECT_TRUE(e.Description().contains(QFileInfo(ruta).fileName()))
      << e.Description().toStdString();
  EXPECT_TRUE(e.Description().contains(QString::fromUtf8(causa))) << e.Description().toStdString();
  EXPECT_EQ(Bytes(ruta), antes);
  for (const char* junto : {"-wal", "-shm", "-journal"})
    EXPECT_FALSE(QFile::exists(ruta + QLatin1String(junto))) << junto;
}

TEST_F(ActualizaEsquema, FilesThatAreNotTheSuitesAreRefusedBeforeAnythingIsWritten) {
  const QString ajena = dir_.filePath(QStringLiteral("otra.db"));
  EnArchivo(ajena, "CREATE TABLE T (A INT); INSERT INTO T VALUES (1)");
  const QString ajenaWal = dir_.filePath(QStringLiteral("otra-wal.db"));
  EnArchivo(ajenaWal, "PRAGMA journal_mode = WAL; CREATE TABLE T (A INT)");
  const QString vacia = dir_.filePath(QStringLiteral("vacia.db"));
  ASSERT_TRUE(QFile(vacia).open(QIODevice::WriteOnly));
  // A file of this version that lost one of the tables every version has.
  EnArchivo(actual_, "DROP TABLE ZX_ALMACEN");
  for (const QString& ruta : {ajena, ajenaWal, vacia, actual_}) {
    SCOPED_TRACE(ruta.toStdString());
    EsperaRechazo(ruta, Bytes(ruta), "no es una base de datos de este programa");
  }
  EXPECT_EQ(QFileInfo(vacia).size(), 0);
}

TEST_F(ActualizaEsquema, DamagedFilesAreRefusedAndNotWritten) {
  // This version's file cut short, as a copy that stopped half way leaves it.
  const QString cortada = dir_.filePath(QStringLiteral("cortada.db"));
  ASSERT_TRUE(QFile::copy(actual_, cortada));
  ASSERT_TRUE(QFile::resize(cortada, QFileInfo(cortada).size() / 2));
  // An older file whose header and schema read well, with an index page overwritten: only a
  // check of every page finds it, and an upgrade would carry it on.
  const QString anterior = Anterior();
  int pagina = 0, tamano = 0;
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(anterior).constData(), &db), SQLITE_OK);
    pagina = Lee(db, QStringLiteral("SELECT rootpage FROM sqlite_master WHERE type = 'index' AND "
                                    "tbl_name = 'ZX_ALMACEN' LIMIT 1"))
                 .value(0)
                 .toInt();
    tamano = Lee(db, QStringLiteral("PRAGMA page_size")).value(0).toInt();
    sqlite3_close(db);
  }
  ASSERT_GT(pagina, 1);
  {
    QFile f(anterior);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.seek(qint64(pagina - 1) * tamano);
    f.write(QByteArray(64, '\xA5'));
  }
  // Not a database at all.
  const QString texto = dir_.filePath(QStringLiteral("texto.db"));
  {
    QFile f(texto);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
  }
  const std::pair<QString, const char*> casos[] = {
      {cortada, "está dañado; no se modificó"},
      {anterior, "está dañado; no se modificó"},
      {texto, "no es una base de datos de este programa o está dañado; no se modificó"}};
  for (const auto& [ruta, causa] : casos) {
    SCOPED_TRACE(ruta.toStdString());
    EsperaRechazo(ruta, Bytes(ruta), causa);
  }
}

}  // namespace
