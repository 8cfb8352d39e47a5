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
#include <QMap>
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
  ASSERT_EQ(Abre(ruta).toStdString(), "");
  const Contenido despues = LeeContenido(ruta);
  EXPECT_EQ(despues.version, schema::kVersionEsquema);
  EXPECT_EQ(despues.integridad.toStdString(), "ok");
  EXPECT_EQ(despues.objetos, nuevo.objetos);
  EXPECT_EQ(despues.filas, nuevo.filas);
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

TEST_F(ActualizaEsquema, AFileThatIsNotTheSuitesIsLeftAlone) {
  const QString ruta = dir_.filePath(QStringLiteral("otra.db"));
  EnArchivo(ruta, "CREATE TABLE T (A INT); INSERT INTO T VALUES (1)");
  ASSERT_EQ(Abre(ruta).toStdString(), "");
  const Contenido c = LeeContenido(ruta);
  EXPECT_EQ(c.version, 0);
  EXPECT_EQ(c.objetos.keys(), QStringList{QStringLiteral("table T")});
}

}  // namespace
