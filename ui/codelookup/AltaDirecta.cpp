#include "ui/codelookup/AltaDirecta.h"

#include "data/Dll_Utiles.h"
#include "platform/vb/RuntimeError.h"
#include "ui/codelookup/ComandoPropio.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QThread>

namespace {

const TablaAlta kTablas[] = {
    {"TA_ESTADOS", "D010301", 4},         {"TA_CCOSTO", "D010301", 4},
    {"TA_CLASIFICACIONES", "D010301", 4}, {"TA_TIPOVEHICULO", "D010301", 4},
    {"TA_MARCAVEHICULO", "D010301", 4},   {"TA_PAISES", "D010301", 4},
    {"TA_TIPICOS", "D010301", 4},         {"TA_TIPODOCUMENTO", "D010301", 4},
    {"V_TA_Bancos", "D010301", 4},        {"V_Ta_Cajas", "D010301", 4},
    {"V_TA_Categoria", "D010301", 4},     {"V_TA_Cpra_Vta", "D010301", 4},
    {"V_TA_DEPOSITO", "D010301", 4},      {"V_TA_DESTINO", "D010301", 4},
    {"V_TA_MotivoCpra", "D010301", 4},    {"V_TA_MotivoStock", "D010301", 4},
    {"V_TA_MotivoVta", "D010301", 4},     {"V_TA_Origen", "D010301", 4},
    {"V_TA_Rubros", "D010301", 4},        {"V_TA_STATUS", "D010301", 4},
    {"V_TA_Tecnicos", "D010301", 4},      {"V_TA_TIPOACEITES", "D010301", 4},
    {"V_TA_TipoArticulo", "D010301", 4},  {"V_TA_Unidad", "D010301", 4},
    {"V_TA_UnidadNegocio", "D010301", 4}, {"V_MA_MANTENIMIENTOS", "D010180", 25},
    {"V_TA_VENDEDORES", "D010160", 4},
};

bool es(const QString& a, const char* b) {
  return a.trimmed().compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// The columns a new motive's inputs copy from the model row of the same VAT condition.
QStringList columnasInputs(bool ventas) {
  QStringList c = {
      "Repuestos",    "Servicios",     "Otros",         "V_DFI_CTAVTA",    "V_DFI_IMPINT",
      "V_DFI_PERCIB", "V_DFI_PERCIVA", "V_DFI_PERCGAN", "V_DFI_DESCUENTO", "C_CFI_CTACPRA",
      "C_CFI_IMPINT", "C_CFI_PERCIB",  "C_CFI_PERCIVA", "C_CFI_PERCGAN",   "C_CFI_DESCUENTO",
      "PG_DESCUENTO", "PG_RETGAN",     "PG_RETIB",      "PG_RETIVA",       "PG_ANTICIPOS",
      "CB_DESCUENTO", "CB_RETGAN",     "CB_RETIB",      "CB_RETIVA",       "CB_ANTICIPOS"};
  if (ventas)
    c << "DFI_IVARI"
      << "DFI_IVARNI"
      << "COSTO_MERCADERIA"
      << "V_DFI_IMPITC";
  else
    c << "CFI_IVARI"
      << "CFI_IVARNI"
      << "C_CFI_IMPITC"
      << "CFI_IVARI1"
      << "CFI_IVARI2";
  return c;
}

bool leeEntero(const QString& codigo, qint64* n) {
  const QString t = codigo.trimmed();
  if (t.isEmpty() || t.size() > 18) return false;
  for (QChar c : t)
    if (!c.isDigit() || c.unicode() > 127) return false;
  *n = t.toLongLong();
  return true;
}

}  // namespace

const TablaAlta* TablaDeAlta(const QString& tabla) {
  for (const TablaAlta& t : kTablas)
    if (es(tabla, t.tabla)) return &t;
  return nullptr;
}

QString DescripcionAlmacenada(const QString& tipeada) {
  const Dll_Utiles& u = gUtiles();
  return u.QuitaCaracteres(u.RellenaDerecha(tipeada.trimmed(), 50), QStringLiteral(","),
                           QStringLiteral("'"));
}

QString CodigoSiguiente(const QStringList& codigos, int largo) {
  qint64 mayor = 0;
  for (const QString& c : codigos) {
    qint64 n = 0;
    if (leeEntero(c, &n) && n > mayor) mayor = n;
  }
  return QString::number(mayor + 1).rightJustified(largo, u' ');
}

bool AltaDirecta::Disponible(const QString& tabla, const QString& usuario, int* largo) const {
  if (largo) *largo = 4;
  const TablaAlta* t = TablaDeAlta(tabla);
  if (!t) return false;
  if (largo) *largo = t->largo;
  ado::RecordsetPtr rs = EjecutaConValores(
      cnn_, QStringLiteral("SELECT tarea FROM ta_tareas WHERE tarea = ? AND usuario = ?"),
      {QString::fromLatin1(t->tarea), usuario});
  if (cnn_->Errors().Count() > 0)
    throw vb::RuntimeError(cnn_->Errors()(0).Number(), ErrorDe(*cnn_));
  return rs->State() != 0 && !rs->EOF();
}

ResultadoAlta AltaDirecta::Agrega(const DefinicionBusqueda& d, const QString& descripcion,
                                  const QString& cuenta, int largo) {
  ResultadoAlta r;
  // A code taken by another workstation between our reading and our insert fails on the
  // table's key: the transaction is undone and the code computed again.
  // The embedded engine refuses at once a write lock that another workstation holds while
  // this one has read: the attempt is undone and made again a moment later.
  // A lock that was waited for until the time-out is not tried again.
  for (int vez = 0; vez < 20; ++vez) {
    if (vez > 0) QThread::msleep(unsigned(10 * vez));
    r = ResultadoAlta();
    QElapsedTimer reloj;
    reloj.start();
    const Paso p = intenta(d, descripcion, cuenta, largo, r);
    if (p != Paso::Repetir || reloj.elapsed() > 500) break;
  }
  return r;
}

AltaDirecta::Paso AltaDirecta::intenta(const DefinicionBusqueda& d, const QString& descripcion,
                                       const QString& cuenta, int largo, ResultadoAlta& r) {
  cnn_->Execute(QStringLiteral("BEGIN TRANSACTION"));
  if (cnn_->Errors().Count() > 0) return falla(r), Paso::Fallo;
  if (!bloquea(d)) return falla(r), Paso::Repetir;
  const QString almacenada = DescripcionAlmacenada(descripcion);
  if (existe(d, descripcion, r)) return falla(r), Paso::Fallo;
  if (r.estado == ResultadoAlta::Estado::YaExiste) {
    cnn_->Execute(QStringLiteral("ROLLBACK TRANSACTION"));
    return Paso::Hecho;
  }
  if (!codigoNuevo(d, largo, r)) return falla(r), Paso::Fallo;
  if (antesDeInsertar) antesDeInsertar();
  bool duplicada = false;
  if (!insertaFila(d, almacenada, cuenta, r, &duplicada)) {
    falla(r);
    return duplicada ? Paso::Repetir : Paso::Fallo;
  }
  if (!insertaInputs(d.Tabla, r.codigo, r)) return falla(r), Paso::Fallo;
  cnn_->Execute(QStringLiteral("COMMIT TRANSACTION"));
  if (cnn_->Errors().Count() > 0) return falla(r), Paso::Fallo;
  r.estado = ResultadoAlta::Estado::Agregado;
  return Paso::Hecho;
}

// True on a failure of the query (r tells why); r.estado YaExiste when a row has the
// description, as typed or as it would be stored.
bool AltaDirecta::existe(const DefinicionBusqueda& d, const QString& descripcion,
                         ResultadoAlta& r) {
  const QString sql =
      QStringLiteral("SELECT %1 FROM %2 WHERE LTRIM(RTRIM(%1)) = ? OR LTRIM(RTRIM(%1)) = ?")
          .arg(d.CampoDescripcion, d.Tabla);
  ado::RecordsetPtr rs = EjecutaConValores(
      cnn_, sql, {descripcion.trimmed(), DescripcionAlmacenada(descripcion).trimmed()});
  if (cnn_->Errors().Count() > 0) {
    r.motivo = ErrorDe(*cnn_);
    return true;
  }
  if (!rs->EOF()) r.estado = ResultadoAlta::Estado::YaExiste;
  return false;
}

// The embedded engine takes its write lock only at the first write: one taken now makes a
// second workstation wait until this addition is committed, so it reads the new code.
// SQL Server holds the rows read by the code query (UPDLOCK, HOLDLOCK) instead.
bool AltaDirecta::bloquea(const DefinicionBusqueda& d) {
  if (!cnn_->embedded()) return true;
  cnn_->Execute(QStringLiteral("UPDATE %1 SET %2 = %2 WHERE 1 = 0").arg(d.Tabla, d.CampoCodigo));
  return cnn_->Errors().Count() == 0;
}

bool AltaDirecta::codigoNuevo(const DefinicionBusqueda& d, int largo, ResultadoAlta& r) {
  ado::RecordsetPtr rs = EjecutaConValores(
      cnn_,
      QStringLiteral("SELECT %1 FROM %2 WITH (UPDLOCK, HOLDLOCK)").arg(d.CampoCodigo, d.Tabla));
  if (cnn_->Errors().Count() > 0) {
    r.motivo = ErrorDe(*cnn_);
    return false;
  }
  QStringList codigos;
  for (; !rs->EOF(); rs->MoveNext()) codigos << rs->Fields(0).Value().toString();
  r.codigo = CodigoSiguiente(codigos, largo);
  return true;
}

bool AltaDirecta::insertaFila(const DefinicionBusqueda& d, const QString& almacenada,
                              const QString& cuenta, ResultadoAlta& r, bool* duplicada) {
  QString sql =
      QStringLiteral("INSERT INTO %1(%2,%3").arg(d.Tabla, d.CampoCodigo, d.CampoDescripcion);
  QVariantList valores = {r.codigo, almacenada};
  if (es(d.Tabla, "V_TA_Cpra_Vta")) {
    sql += QStringLiteral(
        ",CantidadDias,HabilitadoPara,DtoMaximo,FechaHora_Grabacion) VALUES (?,?,1,'VC',100,?)");
    valores << QDateTime::currentDateTime();
  } else if (es(d.Tabla, "V_MA_MANTENIMIENTOS")) {
    sql += QStringLiteral(", CUENTA) VALUES (?,?,?)");
    valores << cuenta.trimmed();
  } else {
    sql += QStringLiteral(") VALUES (?,?)");
  }
  r.sentencia = sql;
  long afectadas = 0;
  EjecutaConValores(cnn_, sql, valores, &afectadas);
  if (cnn_->Errors().Count() > 0) {
    r.motivo = ErrorDe(*cnn_);
    *duplicada = EsClaveDuplicada(*cnn_);
    return false;
  }
  if (afectadas < 1) {
    r.motivo = QStringLiteral("No se agregó ninguna fila.");
    return false;
  }
  return true;
}

// Eight input rows, one per VAT condition, each copied from the model row of its condition
// (the first motive's; its first row when the condition has none). No model, no inputs. A
// copied column the table does not have is left out; a Null is written as an empty text.
bool AltaDirecta::insertaInputs(const QString& tabla, const QString& codigo, ResultadoAlta& r) {
  const bool ventas = es(tabla, "V_TA_MotivoVta");
  if (!ventas && !es(tabla, "V_TA_MotivoCpra")) return true;
  const QString t =
      ventas ? QStringLiteral("V_TA_Input_Ventas") : QStringLiteral("V_TA_Input_Compras");
  const QString clave = ventas ? QStringLiteral("IdMotivoVta") : QStringLiteral("IdMotivoCpra");
  const QString modelo = QStringLiteral(
                             "SELECT TOP 1 * FROM %1 WHERE %2 = (SELECT MIN(%2) FROM %1) "
                             "ORDER BY CASE WHEN CondIva = ? THEN 0 ELSE 1 END, CondIva")
                             .arg(t, clave);
  for (int i = 1; i <= 8; ++i) {
    const QString cond = QString::number(i).rightJustified(4, u' ');
    ado::RecordsetPtr rs = EjecutaConValores(cnn_, modelo, {cond});
    if (cnn_->Errors().Count() > 0) return r.motivo = ErrorDe(*cnn_), false;
    if (rs->State() == 0 || rs->EOF()) return true;
    QStringList nombres = {u'[' + clave + u']', QStringLiteral("[CondIva]")}, marcas = {"?", "?"};
    QVariantList valores = {codigo, cond};
    for (const QString& c : columnasInputs(ventas)) {
      for (int f = 0; f < rs->Fields().Count(); ++f) {
        if (rs->Fields(f).Name().compare(c, Qt::CaseInsensitive) != 0) continue;
        nombres << u'[' + c + u']';
        marcas << QStringLiteral("?");
        const QVariant v = rs->Fields(f).Value();
        valores << (v.isNull() ? QVariant(QString()) : v);
        break;
      }
    }
    EjecutaConValores(cnn_,
                      QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(t, nombres.join(u','), marcas.join(u',')),
                      valores);
    if (cnn_->Errors().Count() > 0) return r.motivo = ErrorDe(*cnn_), false;
  }
  return true;
}

// Undoes what the attempt wrote; r.motivo keeps the first error.
bool AltaDirecta::falla(ResultadoAlta& r) {
  if (r.motivo.isEmpty()) r.motivo = ErrorDe(*cnn_);
  if (cnn_->tranCount() > 0) cnn_->Execute(QStringLiteral("ROLLBACK TRANSACTION"));
  r.estado = ResultadoAlta::Estado::Fallo;
  return false;
}
