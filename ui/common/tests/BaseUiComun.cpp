#include "ui/common/tests/BaseUiComun.h"

#include <sqlite3.h>
#include <QFile>

#include "data/DB_Dll.h"
#include "data/GlobalesSesion.h"
#include "platform/ado/ConnectionString.h"
#include "platform/ado/SqliteEngine.h"
#if ORV_UI_COMMON_CON_ESQUEMA
#include "schema/CreaBaseDatos.h"
#endif

namespace {

// The embedded engine, keeping the text of every batch sent to it.
class MotorQueAnota : public ado::SqliteEngine {
 public:
  explicit MotorQueAnota(QStringList* lotes) : lotes_(lotes) {}
  ado::EngineOutcome execute(const QString& text, int timeout) override {
    lotes_->append(text);
    return ado::SqliteEngine::execute(text, timeout);
  }

 private:
  QStringList* lotes_;
};

}  // namespace

void BaseUiComun::SetUp() {
  ASSERT_TRUE(dir_.isValid());
  qputenv("ORVOLAN_DIR", dir_.path().toUtf8());
  qputenv("TEMP", dir_.path().toUtf8());
  cajas_ = std::make_unique<dialogs::ScriptedDialogs>();
  DB_Dll::setFinalizaPrograma([] { throw FinDePrograma(); });
  ado::Connection::setEngineFactory([this](const QString& cadena) -> std::unique_ptr<ado::Engine> {
    if (ado::isSqliteConnection(cadena)) return std::make_unique<MotorQueAnota>(&lotes_);
    return nullptr;
  });
  gUsuarioLogeado = QStringLiteral("ANA");
  const QString ruta = dir_.filePath(QStringLiteral("comun.db"));
#if ORV_UI_COMMON_CON_ESQUEMA
  QString error;
  ASSERT_TRUE(schema::CreaBaseDatos(ruta, false, true, &error)) << error.toStdString();
#else
  sqlite3* base = nullptr;
  ASSERT_EQ(sqlite3_open(QFile::encodeName(ruta).constData(), &base), SQLITE_OK);
  sqlite3_exec(base, "PRAGMA user_version = 1", nullptr, nullptr, nullptr);
  sqlite3_close(base);
#endif
  DB_Dll& db = gDB();
  db.gServidor = QStringLiteral("sqlite");
  db.gDBName = ruta;
  db.gUsuario = QStringLiteral("u");
  db.gUserPassWord = QStringLiteral("p");
  db.OpenServerADODB(false, 3, QString(), false, false);
  ASSERT_TRUE(db.gOpenFlag) << (db.gCnn && db.gCnn->Errors().Count()
                                    ? db.gCnn->Errors()(0).Description().toStdString()
                                    : std::string("sin conexion"));
  lotes_.clear();
}

void BaseUiComun::TearDown() {
  LiberaInstanciasDB();
  ado::Connection::setEngineFactory({});
  DB_Dll::setFinalizaPrograma({});
  cajas_.reset();
  gUsuarioLogeado.clear();
  qunsetenv("ORVOLAN_DIR");
}

void BaseUiComun::Ejecuta(const QString& sql) {
  gDB().gCnn->Execute(sql);
  ASSERT_EQ(gDB().gCnn->Errors().Count(), 0)
      << sql.toStdString() << ": " << gDB().gCnn->Errors()(0).Description().toStdString();
}

QVariant BaseUiComun::Valor(const QString& sql) {
  ado::Recordset rs;
  if (!rs.Open(sql, gDB().gCnn)) {
    ADD_FAILURE() << sql.toStdString();
    return QVariant();
  }
  return rs.EOF() ? QVariant() : rs.Fields(0).Value();
}
