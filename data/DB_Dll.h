#pragma once
// The database access class: one connection with the data it was built from, and
// everything the program does with a database through it.

#include "data/Dll_Utiles.h"
#include "data/ServiciosDatos.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/vb/RuntimeError.h"
#include "platform/vb/StepRunner.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

class DB_Dll {
 public:
  DB_Dll();
  ~DB_Dll();
  DB_Dll(const DB_Dll&) = delete;
  DB_Dll& operator=(const DB_Dll&) = delete;

  // Public variables, in the order callers know them.
  bool gOpenFlag = false;
  QVariant gIgnoraPassWord;
  ado::ConnectionPtr gCnn;
  ado::RecordsetPtr glrcs;
  QVariant gCursorLocation;
  QString gProveedor;
  QString gDsn;
  QString gServidor;  // a "#" anywhere marks an Oracle database
  QString gDBName;
  QString gUsuario;
  bool gEsAdmin = false;
  QString gUserPassWord;
  QString gConnString;
  QString gExtended;
  QString gLogErr;
  bool ParametrosSQL = false;

  // Members in the order of the class interface.
  QVariant BuscaMaximo(const QString& QueTabla, const QString& QueCampo,
                       const QVariant& Tipo = QVariant(), const QString& Condicion = QString());
  QVariant BuscaMaximo(const QString& QueTabla, const QString& QueCampo, const QVariant& Tipo,
                       QString& Condicion);
  QVariant BuscaMinimo(const QString& QueTabla, const QString& QueCampo,
                       const QVariant& Tipo = QVariant(), const QString& Condicion = QString());
  void OpenServerADODB(bool PideParametrosSQL = false, long lCursor = ado::adUseClient,
                       const QString& ConnString = QString(), bool ValidaAdmin = false,
                       bool MuestraError = false);
  void OpenLocalADODB(const QString& ConnString = QString(), const QString& CadenaID = QString(),
                      const QString& CadenaPWD = QString());
  // Closes the connection when open, never raising: a connection opened for one piece of
  // work holds its file (and an embedded file's lock) until it is closed.
  void CierraConexion();
  // SoloLectura false opens the caller's recordset dynamic with optimistic locking, so
  // that the found row can be changed.
  bool ExisteEnTablaST(const QString& Tabla, const QString& ValorBuscado,
                       const QString& Campo = QString(), ado::RecordsetPtr* LRCS = nullptr,
                       const QVariant& Tipodato = 8, const QString& Condicion = QString(),
                       bool SoloLectura = true);
  bool ExisteEnTabla(const QString& Tabla, const QString& ValorBuscado,
                     const QString& Campo = QString(), ado::RecordsetPtr* LRCS = nullptr,
                     const QVariant& Tipodato = 8, const QString& Condicion = QString(),
                     bool SoloLectura = true);
  // Tipodato given as the text "'" counts as 8 and is rewritten to 8.
  QString DatosTabla(const QString& Tabla, const QString& ValorBuscado,
                     const QString& CampoDevuelto, const QString& Campo, QVariant& Tipodato,
                     const QString& Condicion = QString(), bool UsaTrim = true,
                     bool IgnoraError = false);
  QString DatosTabla(const QString& Tabla, const QString& ValorBuscado,
                     const QString& CampoDevuelto, const QString& Campo,
                     const QVariant& Tipodato = 8, const QString& Condicion = QString(),
                     bool UsaTrim = true, bool IgnoraError = false);
  bool adodate(const QVariant& Qtype) const;
  QString ADOComilla(const QVariant& Qtype) const;
  bool ADOText(const QVariant& Qtype) const;
  bool ADONumeric(const QVariant& Qtype) const;
  bool ADOCurrency(const QVariant& Qtype) const;
  bool ADOBoolean(const QVariant& Qtype) const;
  void CierraRecordset(ado::RecordsetPtr& LrcsTemp);
  void CierraRecordset(ado::Recordset& LrcsTemp);
  void QConsulta(const QVariant& TB, const QVariant& Rsp, const QVariant& Cl1, const QVariant& Cl2,
                 const QVariant& CmpDisplay = QVariant(), const QVariant& SQLWHERE = QVariant());
  void QGridConsulta(const QVariant& Sentencia, const QVariant& CampoDevuelto1,
                     const QVariant& gCnnString, const QVariant& CampoDevuelto2 = QVariant(),
                     const QVariant& CampoDevuelto3 = QVariant());
  QString stSTF(QString& rsName, int rnPart);
  QString AddBrackets(const QString& rObjName) const;
  QString StripConnect(const QString& rsTblName) const;
  QString StripBrackets(const QString& rsObjName) const;
  QString StripOwner(QString& rsTblName) const;
  QString StripFileName(const QString& rsFileName) const;
  // Never reports an error to the caller: failures stay in gCnn->Errors().
  void EjecutaConsultaSQL(QString& SentenciaSQL, long* RecordsAffected = nullptr,
                          ado::RecordsetPtr* LRCS = nullptr);
  void EjecutaConsultaSQL(const QString& SentenciaSQL, long* RecordsAffected = nullptr,
                          ado::RecordsetPtr* LRCS = nullptr);
  void EjecutaConsultaRSQL(QString& SentenciaSQL, long* RecordsAffected = nullptr,
                           ado::RecordsetPtr* LRCS = nullptr);
  void EjecutaConsultaRSQL(const QString& SentenciaSQL, long* RecordsAffected = nullptr,
                           ado::RecordsetPtr* LRCS = nullptr);
  // LRCS is created when null; it is open on the rows afterwards, or closed when the
  // open failed and the operator chose to go on.
  void AbrirRecordset(QString& SentenciaSQL, ado::RecordsetPtr& LRCS,
                      const ado::ConnectionPtr& Conexionactiva = nullptr,
                      int CursorType = ado::adOpenForwardOnly, int LockType = ado::adLockReadOnly,
                      long Options = ado::adOptionUnspecified, bool ConvOracle = true);
  void AbrirRecordset(const QString& SentenciaSQL, ado::RecordsetPtr& LRCS,
                      const ado::ConnectionPtr& Conexionactiva = nullptr,
                      int CursorType = ado::adOpenForwardOnly, int LockType = ado::adLockReadOnly,
                      long Options = ado::adOptionUnspecified, bool ConvOracle = true);
  QString ORACLE_Dicc(const QString& valor);
  QVariant BuscaUltimoCodigo(const QString& QueTabla, const QString& QueCampo,
                             const QVariant& Tipo = QVariant(),
                             const QString& Condicion = QString());
  QString pJETOLEDB40() const { return QStringLiteral("Microsoft.Jet.OLEDB.4.0"); }
  QString pJETOLEDB35() const { return QStringLiteral("Microsoft.Jet.OLEDB.3.51"); }
  QString pSQLOLEDB() const { return QStringLiteral("SQLOLEDB"); }
  QString SQLValue2(const QVariant& valor, const QString& Tipo = QString());
  QString SQLValue(const QVariant& valor, const QString& Tipo = QString());
  void AddField(const QString& Tabla, const QString& Campo, const QString& Tipo, bool PermiteNulos,
                const QVariant& ValorDefault = QVariant());
  bool ExisteTablaDB(const QString& Tabla);
  bool ExisteCampoDB(const QString& Tabla, const QString& Campo);
  bool VerCampoDB(const QString& Tabla, const QString& Campo, bool Agregar = false,
                  const QString& Tipo = QString(), bool PermiteNulos = true,
                  const QVariant& ValorDefault = QVariant());
  QString SS_TSinonimos(const QString& sql) const;
  QVariant ArchivoErrores() const { return gLogErr; }
  void setArchivoErrores(const QVariant& vNewValue) { gLogErr = vNewValue.toString(); }
  // Rutina: a null QVariant when the caller gave none.
  int TratamientoErrores(const vb::RuntimeError& CodErr, int Botones = 18,
                         const QVariant& Rutina = QVariant());
  bool AsegurarConexion();
  bool ReintentaConectar();

  // The connection string OpenServerADODB builds from the public variables.
  QString ArmaCadenaConexion() const;

 private:
  QString DescartaSentenciaOracle(QString& texto);
  QString EjecutaScriptOracle(QString& texto, long& RecordsAffected);
  bool IntentaReconexion(int Intentos, const QString& Texto);
  long TrataConexionPerdida(long NumError, int& Intentos, const QString& Rutina);
  // The answer to a failed step of an operation that needs the connection.
  vb::ErrorAnswer alPerderConexion(int& intentos, const QString& rutina);

  void ejecutaConsulta(QString& SentenciaSQL, long* RecordsAffected, ado::RecordsetPtr* LRCS,
                       bool remota);
  bool ejecutaTexto(const QString& texto, long* RecordsAffected, ado::RecordsetPtr* LRCS);
  bool pideDatosConexion();
  void decideAdministrador(bool MuestraError);
  vb::ErrorAnswer alFallarApertura(bool& reintento3705, bool MuestraError);
  // Reconnects until the connection answers; once the tries reach three the operator is
  // asked (naming nombrada's database) after every failure. False: the operator chose to
  // close the program.
  bool reconectaOPregunta(int& intentos, const DB_Dll& nombrada);
  // The lost-connection question until a reconnection succeeds (true); No ends the program.
  bool preguntaHastaReconectar();
  vb::ErrorAnswer alFallarBusqueda(int& reintentos);
  vb::ErrorAnswer alFallarDatosTabla(int& reintentos);
  bool existeEnTabla(const QString& Tabla, const QString& ValorBuscado, const QString& Campo,
                     ado::RecordsetPtr* LRCS, const QVariant& Tipodato, const QString& Condicion,
                     bool SoloLectura, bool st);
  bool buscaEnEsquema(int esquema, const QVariantList& restricciones, const QString& columna,
                      const QString& nombre);
  QVariant buscaExtremo(const QString& sql, const QString& columna, bool comoFecha);
  bool esSesionOracle() const;
  Dll_Utiles& utiles();

  std::unique_ptr<Dll_Utiles> utiles_;
  int reintentosAbrir_ = 0;
  int reintentosAsegurar_ = 0;
  bool preguntaEnPantalla_ = false;
};

// The global instances, each created the first time it is referenced.
DB_Dll& gDB();
DB_Dll& gDBKV();
DB_Dll& gDBRemota();
DB_Dll& gDBSecundaria();
DB_Dll& gDBGrupo();
// Releases the five together (session end).
void LiberaInstanciasDB();

// Ends the program at once, without the usual end of the session (lost connection), through
// the installed ServiciosDatos. Tests install an end that throws vb::EndOfProgram, which no
// handler of the class keeps.
void FinalizaProgramaInmediato();
