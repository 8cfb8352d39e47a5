/*
 * Gives the replay tests a source and three targets. SetUp creates the target files, registers two
 * as points of sale and the third through the GRP_ settings, and stores one article in the local
 * base alone, so whatever a target holds later came from a replay or from the test itself.
 * replica() replays that article, and descripcion() reads it back from a target's file.
 */
#pragma once
// The local company database, two points of sale and the group server of the replay tests.

#include "data/DB_Dll.h"
#include "data/testing/BaseDatosPrueba.h"
#include "exchange/ActualizaGEmpresas.h"
#include "exchange/tests/BasesPrueba.h"

// Each an embedded database file of its own.
class Replica : public BaseDatosPrueba {
 protected:
  void SetUp() override {
    BaseDatosPrueba::SetUp();
    pos1_ = creaBase(QStringLiteral("pos1.db"), true);
    pos2_ = creaBase(QStringLiteral("pos2.db"), true);
    grupo_ = creaBase(QStringLiteral("grupo.db"), true);
    abreBaseDemo(QStringLiteral("local.db"));
    agregaTpv("   1", "Sucursal Norte", pos1_);
    agregaTpv("   2", "Sucursal Sur", pos2_);
    fijaCfg(QStringLiteral("GRP_Deshabilitado"), QStringLiteral("0"));
    fijaCfg(QStringLiteral("GRP_Tablas"), QString());
    // The table list is read from VALORAUX, not from the plain value, and this UPDATE needs the
    // row that the fijaCfg call before it provides.
    ejecuta(
        QStringLiteral("UPDATE TA_CONFIGURACION SET VALORAUX = '|V_MA_ARTICULOS|TA_USUARIOS|' "
                       "WHERE CLAVE = 'GRP_Tablas'"));
    fijaCfg(QStringLiteral("GRP_Tipos"), QStringLiteral("111"));
    fijaCfg(QStringLiteral("GRP_Server"), QStringLiteral("sqlite:1433"));
    fijaCfg(QStringLiteral("GRP_Base"), grupo_);
    fijaCfg(QStringLiteral("GRP_User"), QStringLiteral("grupo"));
    for (const char* v : kClaves) qputenv(v, "clave de la instalación");
    // The apostrophe in the description is deliberate: a replay that fails to quote values would
    // break on it.
    ejecuta(QStringLiteral("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, Costo) VALUES "
                           "('%1', 'Mesa D''Alba', 12.5)")
                .arg(kCodigo));
  }
  void TearDown() override {
    for (const char* v : kClaves) qunsetenv(v);
    // This flag is global and would otherwise still mark the group connection as open when the
    // next test sets up its own files.
    gDBGrupo().gOpenFlag = false;
    BaseDatosPrueba::TearDown();
  }

  void agregaTpv(const char* codigo, const char* nombre, const QString& base) {
    ejecuta(QStringLiteral("INSERT INTO V_TA_TPV (CODIGO, Descripcion, Server, Dbname, Usuario, "
                           "INTERNET, BAJA) VALUES ('%1', '%2', 'tcp/sqlite', '%3', 'pos', 0, 0)")
                .arg(QLatin1String(codigo), QLatin1String(nombre), base));
  }
  static QVariant en(const QString& base, const QString& sql) { return ValorEn(base, sql); }
  // Empty when the target lacks the article, which is how tests see that nothing arrived.
  static QString descripcion(const QString& base) {
    return en(base, QStringLiteral("SELECT DESCRIPCION FROM V_MA_ARTICULOS WHERE IDARTICULO = '%1'")
                        .arg(kCodigo))
        .toString();
  }
  // A null clave means the fixture's article; any other value is passed on as it is, so it must
  // already be a quoted SQL literal.
  exchange::InformeReplica replica(int accion = 2, const QString& clave = QString()) {
    QString tabla = QStringLiteral("@ADMIN_V_MA_ARTICULOS");
    auto r = exchange::ActualizaGEmpresas(
        tabla, accion,
        {clave.isNull() ? QLatin1Char('\'') + QString::fromLatin1(kCodigo) + QLatin1Char('\'')
                        : clave});
    EXPECT_EQ(tabla, QStringLiteral("V_MA_ARTICULOS"));
    return r;
  }

  // The leading blanks belong to the key, and lookups compare it whole.
  static constexpr const char* kCodigo = "                      A1";
  static constexpr const char* kClaves[] = {"ORVOLAN_CLAVE_TPV_1", "ORVOLAN_CLAVE_TPV_2",
                                            "ORVOLAN_CLAVE_GRUPO"};
  QString pos1_, pos2_, grupo_;
};
