/*
 * Brings one voucher from a remote database into the local one, and refreshes the settings that
 * say where to find it. DescargaComprobanteRemoto first runs ActualizaConfiguracionRemota, which
 * asks the central database for the FTP account and the point of sale's remote server, base and
 * client, and stores them. It then reads those settings back, connects to that server, reads
 * header and lines, and writes them locally in one transaction. Both connections use the single
 * gDBRemota one after the other, so the first must be closed before the second opens.
 */
#include "exchange/CopiaRemota.h"

#include "data/AjustesInstalacion.h"
#include "data/DB_Dll.h"
#include "exchange/ColumnasGrupo.h"
#include "exchange/ReplicaDestino.h"
#include "platform/ado/Command.h"
#include "platform/ado/Connection.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/vb/StepRunner.h"
#include "session/ModConexiones.h"
#include "session/ModConfiguracion.h"
#include "ui/codelookup/ComandoPropio.h"
#include "ui/common/Dll_Display.h"
#include "ui/common/Lbf_CtrlDisplay.h"
#include "ui/common/UtilArchivos.h"

#include <QCoreApplication>

namespace exchange {

// Keys looked up through AjusteInstalacion, apart from the settings that
// ActualizaConfiguracionRemota rewrites.
const char* const kCuentaInstalacion = "CUENTA_INSTALACION";
const char* const kServidorFtpLocal = "SERVIDOR_FTP_LOCAL";
const char* const kUsuarioTpvRemoto = "USUARIO_TPV_REMOTO";
const char* const kClaveTpvRemoto = "CLAVE_TPV_REMOTO";

namespace {

QString Ajuste(const char* clave) {
  return AjusteInstalacion(QString::fromLatin1(clave)).trimmed();
}

// The remote database is reached for one piece of work: its file is not held after it.
struct CierreRemota {
  // Declared right after a successful connection, so each later return closes it. In a return with
  // a call, the call finishes first: GrabaLocal runs before the remote side is closed.
  ~CierreRemota() { gDBRemota().CierraConexion(); }
};

// A null value is stored as empty text, replacing what the setting held.
void Graba(const char* clave, const QVariant& valor) {
  GrabaCfgKV(QString::fromLatin1(clave), valor.toString().trimmed(), QString(), false,
             QStringLiteral("VPS"));
}

// The central server's FTP account for this installation; false when the call failed.
bool DatosLicencia(const ado::ConnectionPtr& cnn, QString salida[4]) {
  const QString cuenta = Ajuste(kCuentaInstalacion);
  if (cuenta.isEmpty()) return false;
  // Lives outside the lambda because the output parameters are read from it after the call.
  ado::Command cmd;
  bool bien = vb::IgnoreErrors([&] {
    cmd.setActiveConnection(cnn);
    cmd.setCommandText(QStringLiteral("sp_ObtenerDatosLicencia"));
    cmd.setCommandType(ado::adCmdStoredProc);
    cmd.Parameters().Append(cmd.CreateParameter(QStringLiteral("@NroCuenta"), ado::adVarChar,
                                                ado::adParamInput, 50, cuenta));
    // The order here fixes the meaning of salida: server, user, password, client id.
    // ActualizaConfiguracionRemota reads them by index.
    const struct {
      const char* nombre;
      long largo;
    } salidas[] = {
        {"@FTPServer", 250}, {"@FTPUsuario", 250}, {"@FTPClave", 150}, {"@IdCliente", 250}};
    for (const auto& s : salidas)
      cmd.Parameters().Append(cmd.CreateParameter(QString::fromLatin1(s.nombre), ado::adVarChar,
                                                  ado::adParamOutput, s.largo));
    cmd.Execute();
  });
  // A call fails either by throwing or by leaving errors on the connection, and both must be
  // tested. salida is then left untouched.
  bien = bien && cnn->Errors().Count() == 0;
  cnn->Errors().Clear();
  if (!bien) return false;
  // Item 0 is the input @NroCuenta, so the outputs start at 1: salida[0] is Item 1 and salida[3]
  // is Item 4.
  for (int i = 0; i < 4; ++i) salida[i] = cmd.Parameters().Item(i + 1).Value().toString().trimmed();
  return true;
}

// A boolean column that holds a text (an empty one above all) is written as the flag it
// reads as: an empty or false word is 0, anything else 1.
QVariant ValorCopiado(const ado::Field& f) {
  // Null stays null, and values that already have a type of their own pass through unchanged; the
  // conversion is for text alone.
  const QVariant v = f.Value();
  if (f.Type() != ado::adBoolean || v.isNull() || v.typeId() != QMetaType::QString) return v;
  return QVariant(ValorBooleano(v.toString(), true) ? 1 : 0);
}

// Rows of tabla on the remote connection that meet w, with their column names.
QList<FilaLocal> LeeRemotas(const QString& tabla, const QStringList& columnas, const QString& w,
                            const QVariantList& valores) {
  // w is the caller's WHERE clause with a ? for each entry of valores. A recordset that is not
  // open gives an empty list, just as a search without matches does.
  QList<FilaLocal> filas;
  QStringList lista;
  for (const QString& c : columnas) lista << Identificador(c);
  ado::RecordsetPtr rs =
      EjecutaConValores(gDBRemota().gCnn,
                        QStringLiteral("SELECT ") + lista.join(QLatin1Char(',')) +
                            QStringLiteral(" FROM ") + Identificador(tabla) + w,
                        valores);
  for (; rs->State() == ado::adStateOpen && !rs->EOF(); rs->MoveNext()) {
    // Lets the window repaint during a long read; other events may run here as well, between two
    // rows.
    QCoreApplication::processEvents();
    FilaLocal f;
    f.columnas = columnas;
    for (const QString& c : columnas) f.valores << ValorCopiado(rs->Fields(c));
    filas << f;
  }
  gDBRemota().gCnn->Errors().Clear();
  return filas;
}

// The remote table's columns that the local table also has (ID and the transfer marks
// never travel).
QStringList ColumnasComunes(const QString& tabla) {
  // Needs both connections open, as it reads the table's schema on each side. If the remote has
  // ID, TC, IMPORTE and EXTRA and the local table lacks EXTRA, the result is TC, IMPORTE, in the
  // remote's order and spelling.
  const QStringList fuera = {QStringLiteral("ID"), QStringLiteral("IMAGEN"),
                             QStringLiteral("TRANSMISION"), QStringLiteral("RECEPCION")};
  const QStringList locales =
      VerificaCampos(tabla, gDB(), fuera).split(QLatin1Char(','), Qt::SkipEmptyParts);
  QStringList r;
  for (const QString& c :
       VerificaCampos(tabla, gDBRemota(), fuera).split(QLatin1Char(','), Qt::SkipEmptyParts))
    if (locales.contains(c, Qt::CaseInsensitive)) r << c;
  return r;
}

// Runs inside the caller's transaction and stops at the first row that fails, leaving the error on
// the connection for GrabaLocal to show. Three columns produce three ? marks, filled from
// f.valores in the same order.
bool Inserta(const ado::ConnectionPtr& cnn, const QString& tabla, const QList<FilaLocal>& filas) {
  for (const FilaLocal& f : filas) {
    QStringList nombres, marcas;
    for (const QString& c : f.columnas) {
      nombres << Identificador(c);
      marcas << QStringLiteral("?");
    }
    EjecutaConValores(cnn,
                      QStringLiteral("INSERT INTO ") + Identificador(tabla) + QStringLiteral(" (") +
                          nombres.join(QLatin1Char(',')) + QStringLiteral(") VALUES (") +
                          marcas.join(QLatin1Char(',')) + QLatin1Char(')'),
                      f.valores);
    if (cnn->Errors().Count() > 0) return false;
  }
  return true;
}

// Header and lines in one transaction: a voucher without its lines is never left behind.
bool GrabaLocal(const QList<FilaLocal>& cabecera, const QList<FilaLocal>& lineas) {
  const ado::ConnectionPtr cnn = gDB().gCnn;
  cnn->Execute(QStringLiteral("BEGIN TRANSACTION"));
  // The chain stops at the first failure, so no line is inserted once BEGIN or a header has
  // failed.
  bool bien = cnn->Errors().Count() == 0 && Inserta(cnn, QStringLiteral("V_MV_CPTE"), cabecera) &&
              Inserta(cnn, QStringLiteral("V_MV_CPTEINSUMOS"), lineas);
  if (bien) {
    cnn->Execute(QStringLiteral("COMMIT TRANSACTION"));
    bien = cnn->Errors().Count() == 0;
  }
  if (bien) return true;
  // The text is copied first, because the rollback and the Clear below can wipe the error it comes
  // from.
  const QString texto = cnn->Errors().Count() > 0 ? cnn->Errors().Item(0).Description() : QString();
  vb::IgnoreErrors([&] {
    // Some SQL Server errors end the transaction by themselves, and a ROLLBACK with none open
    // would be an error of its own.
    if (cnn->tranCount() > 0) cnn->Execute(QStringLiteral("ROLLBACK TRANSACTION"));
  });
  cnn->Errors().Clear();
  gDisplay().CartelCerrar();
  dialogs::MsgBox(QStringLiteral("Error en base de datos ") + texto, dialogs::vbInformation,
                  QStringLiteral("Atencion"));
  return false;
}

// Offers the free function through the DescargaRemota interface. The exchange:: prefix is needed:
// without it the name would find this method and call itself without end.
class DescargaOrvoCloud : public DescargaRemota {
 public:
  bool DescargaComprobanteRemoto(const QString& TC, const QString& IdComprobante) override {
    return exchange::DescargaComprobanteRemoto(TC, IdComprobante);
  }
};

}  // namespace

void ActualizaConfiguracionRemota() {
  QCoreApplication::processEvents();
  // The connection call works on copies, so the session's remote settings keep their values. If it
  // fails, the stored settings stay as they were.
  QString srv = gServidorRemoto, base = gBaseRemota, us = gUsuarioRemoto, cl = gClaveRemota,
          terminal, puerto;
  if (!ConexionBaseRemota(srv, base, us, cl, terminal, puerto, true)) return;
  const CierreRemota cierre;
  const ado::ConnectionPtr cnn = gDBRemota().gCnn;
  QString licencia[4];  // server, user, password, client id
  QString idCliente;
  if (DatosLicencia(cnn, licencia)) {
    // With this setting at SI, the installation's own FTP server replaces the one the central
    // database returned; user, password and client id are still the returned ones.
    if (Cfg(QStringLiteral("SERVERFTP_LOCAL"))
            .trimmed()
            .compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0)
      licencia[0] = Ajuste(kServidorFtpLocal);
    Graba("FTP_CODIGOCTA", licencia[3]);
    Graba("FTP_SERVER", licencia[0]);
    Graba("FTP_USER", licencia[1]);
    Graba("FTP_PASS", licencia[2]);
    idCliente = licencia[3];
  } else {
    // A failed call keeps what was stored, the client id included.
    idCliente = CfgKV(QStringLiteral("FTP_CODIGOCTA")).trimmed();
  }
  const QString codigo = Cfg(QStringLiteral("TPV_CODIGO")).trimmed();
  // The client id is part of the condition because the code alone may belong to another client.
  // LTRIM matches a code stored with leading spaces to the trimmed setting.
  ado::RecordsetPtr rs = EjecutaConValores(
      cnn, QStringLiteral("SELECT * FROM V_TA_TPV WHERE LTRIM(CODIGO) = ? AND idcliente = ?"),
      {codigo, idCliente});
  // When no row matches, the four point-of-sale settings below keep their previous values.
  if (rs->State() == ado::adStateOpen && !rs->EOF()) {
    Graba("COD_CLIENTE_TPV", rs->Fields(QStringLiteral("CodCliente")).Value());
    Graba("BASE_SERVER_TPV", rs->Fields(QStringLiteral("baseServidor")).Value());
    Graba("SERVER_REMOTO_TPV", rs->Fields(QStringLiteral("serverRemoto")).Value());
    Graba("NOMBRE_REMOTO_TPV", rs->Fields(QStringLiteral("Descripcion")).Value());
  }
  cnn->Errors().Clear();
}

bool DescargaComprobanteRemoto(const QString& TC, const QString& IdComprobante) {
  // Must come before the settings are read. It reports no result, so after a failed refresh the
  // values stored earlier are used.
  ActualizaConfiguracionRemota();
  const QString cuenta = CfgKV(QStringLiteral("COD_CLIENTE_TPV")).trimmed();
  QString base = CfgKV(QStringLiteral("BASE_SERVER_TPV")).trimmed();
  QString srv = CfgKV(QStringLiteral("SERVER_REMOTO_TPV")).trimmed();
  if (cuenta.isEmpty()) return false;
  // The login's password is the installation's, never the database name.
  QString cl = Ajuste(kClaveTpvRemoto);
  QString us = Ajuste(kUsuarioTpvRemoto);
  // Without a configured user, the database name serves as the login name; the password has no
  // such substitute.
  if (us.isEmpty()) us = base;
  if (cl.isEmpty()) {
    dialogs::MsgBox(QStringLiteral("No hay una clave configurada para el servidor remoto del "
                                   "punto de venta. No se pudo traer el comprobante."),
                    dialogs::vbExclamation, QStringLiteral("Atencion"));
    return false;
  }
  QString terminal, puerto;
  if (!ConexionBaseRemota(srv, base, us, cl, terminal, puerto, true)) return false;
  const CierreRemota cierre;
  const QString tc = gUtiles().FormateaCodigo(TC.trimmed(), 4);
  const QList<FilaLocal> cabecera =
      LeeRemotas(QStringLiteral("V_MV_CPTE"), ColumnasComunes(QStringLiteral("V_MV_CPTE")),
                 QStringLiteral(" WHERE TC = ? AND IDCOMPROBANTE = ? AND CUENTA = ?"),
                 {tc, IdComprobante, cuenta});
  if (cabecera.isEmpty()) return false;
  // Only the lines of the headers found under this account.
  QList<FilaLocal> lineas;
  // Worked out once for all headers, since each call reads the schema on both sides.
  const QStringList columnas = ColumnasComunes(QStringLiteral("V_MV_CPTEINSUMOS"));
  // Each header brings its own IDCOMPLEMENTO: two headers with 0 and 1 cause two reads, whose
  // lines are joined in one list. The value is looked up by name, so that column must be among the
  // common ones of V_MV_CPTE.
  for (const FilaLocal& h : cabecera)
    lineas +=
        LeeRemotas(QStringLiteral("V_MV_CPTEINSUMOS"), columnas,
                   QStringLiteral(" WHERE TC = ? AND IDCOMPROBANTE = ? AND IDCOMPLEMENTO = ?"),
                   {tc, IdComprobante, h.valor(QStringLiteral("IDCOMPLEMENTO"))});
  return GrabaLocal(cabecera, lineas);
}

// Built on the first call and kept until the program ends, so callers may hold the reference and
// must not delete it.
DescargaRemota& DescargaRemotaOrvoCloud() {
  static DescargaOrvoCloud servicio;
  return servicio;
}

}  // namespace exchange
