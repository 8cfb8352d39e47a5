/*
 * Turns a voucher's grid into stock rows and either gathers the statements for the caller or runs
 * them row by row in one transaction. Ejecuta guards and repeats the run, while corre resets the
 * run's state, prepares the header, makes one or two passes over the grid, consumes the inputs and
 * adds the ledger entry. preparaCabecera has to come before the passes, which read the sign, the
 * pass count and the sequence it sets. Failures travel as exceptions up to Ejecuta, which turns
 * them into HayError.
 */
#include "stock/PosteoStock.h"

#include "data/DB_Dll.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/forms/Runtime.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/StepRunner.h"
#include "session/ModConfiguracion.h"
#include "session/ModSesion.h"
#include "stock/ClsCmnCptes.h"
#include "stock/ColumnasGrilla.h"
#include "stock/LiteralStock.h"
#include "stock/ServiciosComprobante.h"
#include "ui/common/Dll_Display.h"
#include "ui/common/Lbf_CtrlDisplay.h"

#include <QCoreApplication>

#include <cstring>
#include <iterator>

namespace stock {

namespace {

bool Si(const QString& clave) { return Igual(Cfg(clave).trimmed(), QStringLiteral("SI")); }

[[noreturn]] void Rechaza(const QString& mensaje) {
  throw vb::RuntimeError(vb::vbObjectError + 1, mensaje, QStringLiteral("ActualizaStock"));
}

// The date as the server reads it whatever its settings: yyyymmdd.
QString FechaSQL(const QString& fecha) {
  if (!vb::IsDate(fecha))
    Rechaza(QStringLiteral("La fecha del comprobante no es válida: ") + fecha);
  const QDateTime d = vb::CDate(fecha);
  // A date at midnight is written without its time: 5 March 2024 gives 20240305, and the same day
  // at 14:30 gives 20240305 14:30:00.
  return d.time() == QTime(0, 0) ? d.toString(QStringLiteral("yyyyMMdd"))
                                 : d.toString(QStringLiteral("yyyyMMdd hh:mm:ss"));
}

}  // namespace

PosteoStock::Campos::Campos() = default;

// A list fills its fixed buffer first and moves to resto at the first text that does not fit. From
// then on later texts go to resto too, even one short enough for the buffer, because copia writes
// the buffer before resto and the order of names and values must match.
void PosteoStock::Campos::pon(Lista& l, const QString& t) {
  const bool primero = l.largo == 0 && l.resto.isEmpty();
  // The comma counts as part of the text. With 638 characters held, a text of 1 needs 2 and just
  // fills the 640, while a text of 2 needs 3 and goes to resto with its comma.
  const qsizetype n = t.size() + (primero ? 0 : 1);
  if (!l.resto.isEmpty() || l.largo + n > qsizetype(std::size(l.datos))) {
    if (!primero) l.resto += QLatin1Char(',');
    l.resto += t;
    return;
  }
  if (!primero) l.datos[l.largo++] = u',';
  if (!t.isEmpty())
    std::memcpy(l.datos + l.largo, t.constData(), size_t(t.size()) * sizeof(char16_t));
  l.largo += t.size();
}

void PosteoStock::Campos::copia(const Lista& l, QString& r) {
  r.append(reinterpret_cast<const QChar*>(l.datos), l.largo);
  r += l.resto;
}

QString PosteoStock::Campos::insert() const {
  static const QLatin1StringView kInsert("INSERT INTO ZX_ALMACEN(");
  static const QLatin1StringView kValues(") VALUES (");
  QString r;
  // This is the exact final length, the 1 being the closing parenthesis, so the appends below do
  // not have to grow the string.
  r.reserve(kInsert.size() + nombres_.largo + nombres_.resto.size() + kValues.size() +
            valores_.largo + valores_.resto.size() + 1);
  r += kInsert;
  copia(nombres_, r);
  r += kValues;
  copia(valores_, r);
  r += QLatin1Char(')');
  return r;
}

PosteoStock::PosteoStock(ClsCmnCptes& clase, Grilla& grilla, ParametrosPosteo& p)
    : clase_(clase), g_(grilla), p_(p) {}

void PosteoStock::Ejecuta() {
  p_.HayError = false;
  // The run yields to the window's events; a second save meanwhile must not start a second run.
  static bool enCurso = false;
  if (enCurso) {
    p_.HayError = true;
    return;
  }
  enCurso = true;
  // A local object clears the flag on the early returns and on a thrown error alike. Left set
  // after one failure, it would turn away later postings.
  struct Fin {
    ~Fin() { enCurso = false; }
  } fin;
  if (EsBlanco(gUnidadNegocio)) {
    dialogs::MsgBox(QStringLiteral("ERROR EN ASIGNACION DE UNIDAD DE NEGOCIO\r\nVerifique si el "
                                   "usuario tiene asignado una unidad de negocio"),
                    dialogs::vbCritical | dialogs::vbOKOnly, QStringLiteral("Atencion!"));
    p_.HayError = true;
    return;
  }
  const bool directo = !p_.GeneraSentenciaSQL;
  const bool hecho = vb::RunStep(
      [&] {
        // A retry enters this body again, so the statements gathered by the failed try are dropped
        // first.
        sql_.clear();
        sentencias_.clear();
        if (directo) EjecutaDirecto(QStringLiteral("BEGIN TRANSACTION"));
        corre();
        if (directo) EjecutaDirecto(QStringLiteral("COMMIT TRANSACTION"));
      },
      [&](int) {
        // The rollback comes before the retry decision, so that the BEGIN TRANSACTION of the next
        // try does not nest inside the failed one.
        if (directo) DeshaceDirecto();
        if (p_.MuestraCartel) gDisplay().CartelCerrar();
        return ReintentaTrasError(QStringLiteral("ActualizaStock")) ? vb::ErrorAnswer::Retry
                                                                    : vb::ErrorAnswer::Leave;
      });
  if (!hecho) {
    p_.HayError = true;
    return;
  }
  if (p_.SentenciasEnLista)
    p_.SentenciasTemp << sentencias_;
  else
    p_.SqlTemp += sql_;
}

void PosteoStock::EjecutaDirecto(const QString& sql) {
  DB_Dll& db = gDB();
  // A refusal is recognised by the connection's error list alone, so an entry left by an earlier
  // statement would condemn a good one.
  db.gCnn->Errors().Clear();
  db.EjecutaConsultaSQL(sql);
  if (db.gCnn->Errors().Count() == 0) return;
  // The text is read before DeshaceDirecto, which may clear the list it comes from.
  const QString descripcion = db.gCnn->Errors()(0).Description();
  DeshaceDirecto();
  dialogs::MsgBox(descripcion, dialogs::vbCritical, QStringLiteral("Aviso al operador"));
  throw ErrorInformado(3704, descripcion, QStringLiteral("ActualizaStock"));
}

void PosteoStock::DeshaceDirecto() {
  DB_Dll& db = gDB();
  // One refusal can lead here twice, first from EjecutaDirecto and then from the error handler in
  // Ejecuta. The second call finds no open transaction and returns, since a ROLLBACK without one
  // is itself an error.
  if (db.gCnn->tranCount() == 0) return;
  db.EjecutaConsultaSQL(QStringLiteral("ROLLBACK TRANSACTION"));
  db.gCnn->Errors().Clear();
}

QString PosteoStock::asiento(int tipoMovimiento, long soloRegistro) {
  if (!clase_.AsientosXStock) return QString();
  ServiciosComprobante& s = Servicios();
  // The key is cut by position: 000100001234A gives branch 0001, number 00001234 and letter A.
  const QString sql =
      s.GeneraAsientoStock(g_, motivo_, tc_, p_.SucNroLetra.mid(0, 4), p_.SucNroLetra.mid(4, 8),
                           p_.SucNroLetra.mid(12, 1), p_.fecha, tipoMovimiento, soloRegistro);
  // With ledger entries on, a voucher is not saved without its entry.
  const QString fallo = s.FalloAsiento();
  if (!fallo.isEmpty()) {
    dialogs::MsgBox(fallo + QStringLiteral("\r\n\r\nEl comprobante no fue grabado."),
                    dialogs::vbCritical, QStringLiteral("Aviso al operador"));
    throw ErrorInformado(vb::vbObjectError + 3, fallo, QStringLiteral("ActualizaStock"));
  }
  return sql;
}

void PosteoStock::filaDirecta(long fila, const QString& insert) {
  // fila must be a real grid row, because a 0 would ask asiento for the ledger of the whole
  // voucher.
  EjecutaDirecto(insert + QStringLiteral("\r\n ") + asiento(0, fila));
}

void PosteoStock::agregaSentencia(const QString& sql) {
  if (p_.SentenciasEnLista) {
    sentencias_ << sql;
    return;
  }
  sql_ += QLatin1Char('\r');
  sql_ += sql;
}

void PosteoStock::corre() {
  // A retry runs this on the same object, so what the failed try cached or flagged goes before
  // anything reads it.
  articulos_.clear(), despachos_.clear(), insumos_.clear(), peNumero_.clear();
  constantes_.reset();
  recuerdos_ = Recuerdos();
  comodato_ = false;
  preparaCabecera();
  if (p_.MuestraCartel) gDisplay().CartelInicio(QStringLiteral("Grabando Stock...."), 0);
  for (int n = 1; n <= pasadas_; ++n) pasada(n);
  if (p_.EsTransferencia) {
    // The inputs go the way of their lines: out of the origin, then into the destination.
    consumeInsumos(3, -1);
    consumeInsumos(3, 1);
  } else {
    // The inputs follow as pass 2 or 3, one after the last grid pass, and take the sign that pass
    // left in signoPasada_. For type OP in two passes that is -1.
    consumeInsumos(pasadas_ + 1, signoPasada_);
  }
  if (p_.MuestraCartel) gDisplay().CartelCerrar();
  // The direct mode has run each row's ledger lines with the row.
  if (p_.GeneraSentenciaSQL) agregaSentencia(asiento(tipoMovimiento(), 0));
  forms::DoEvents();
}

void PosteoStock::preparaCabecera() {
  tc_ = Codigo(p_.TC);
  fecha_ = FechaSQL(p_.fecha);
  caja_ = EsBlanco(gCaja) ? QString() : Codigo(SinApostrofes(gCaja));
  const bool loteIng = Si(QStringLiteral("AsignacionAutomaticaDeLoteING"));
  const bool loteOP = Si(QStringLiteral("AsignacionAutomaticaDeLoteINGOP"));
  confirmaUDEquiv_ = Si(QStringLiteral("ConfirmaUDEquiv"));
  op_ = Igual(p_.TC, QStringLiteral("OP"));
  spnl_ = op_ && clase_.TieneSPNL(p_.TC, p_.SucNroLetra);
  tcOrigen_ = p_.TcOrigen.esNulo() ? QString() : Codigo(p_.TcOrigen.valor.trimmed());
  cpteOrigen_ = p_.ComprobanteOrigen.esNulo() ? QString() : p_.ComprobanteOrigen.valor.trimmed();
  const QString irOblig = Cfg(QStringLiteral("IR_Oblig")).trimmed();
  // Only a blank setting or NO leaves this false; any other text counts as obligatory.
  const bool obligaIR = !irOblig.isEmpty() && !Igual(irOblig, QStringLiteral("NO"));
  // The reception of the purchase order goes with the save, so a failed save leaves it as it was.
  if ((Igual(p_.TC, QStringLiteral("FCC")) || Igual(p_.TC, QStringLiteral("RMC"))) &&
      !p_.TcOrigen.esDelGrid() && Igual(tcOrigen_, QStringLiteral("OC")) && !obligaIR) {
    const QString donde = QStringLiteral(" where TC=") + Texto(tcOrigen_) +
                          QStringLiteral(" and IDCOMPROBANTE=") + Texto(cpteOrigen_);
    // The update is tied to a null fecharecepcion, so a second voucher against the same order
    // keeps the first reception date.
    agregaSentencia(QStringLiteral("if exists(select * from c_mv_cpte  with(nolock) ") + donde +
                    QStringLiteral(" and fecharecepcion is null)  UPDATE c_mv_cpte set "
                                   "FechaRecepcion=") +
                    Texto(fecha_) + donde);
  }
  // A remote sign other than 0 replaces the type's own and skips the lookup. Zero cannot serve as
  // a sign: coming from the lookup, it ends the run as an unknown type.
  signo_ = p_.SignoRemota != 0 ? p_.SignoRemota : clase_.ObtieneSignoComprobante(p_.TC.trimmed());
  if (signo_ == 0)
    throw ErrorInformado(vb::vbObjectError + 2, QStringLiteral("El tipo de comprobante ") + p_.TC +
                                                    QStringLiteral(" no existe."));
  signoPasada_ = signo_;
  // When the voucher adds stock, the automatic lot replaces any LoteFijo given, and it does so in
  // the caller's own parameters. For type OP either setting is enough; other types need the first.
  if (signo_ > 0 && (loteIng || (op_ && loteOP))) p_.LoteFijo = clase_.ObtieneLoteAutomatico();
  forms::DoEvents();
  compras_ = Igual(PrimerValor(QStringLiteral("SELECT TOP 1 SISTEMA FROM V_TA_CPTE with(nolock) "
                                              "WHERE LTRIM(RTRIM(Codigo)) = ") +
                               Texto(p_.TC.trimmed()))
                       .trimmed(),
                   QStringLiteral("COMPRAS"));
  // Under the per-line marker deposito_ is not set here. Otherwise a blank value falls back to the
  // configured default.
  if (!p_.IdDeposito.esDelGrid())
    deposito_ =
        Codigo(EsBlanco(p_.IdDeposito.valor) ? Cfg(QStringLiteral("DepositoDefault")).trimmed()
                                             : p_.IdDeposito.valor.trimmed());
  if (!p_.IdMotivoStock.esDelGrid()) {
    const QString m = SinApostrofes(p_.IdMotivoStock.valor);
    motivo_ = Codigo(EsBlanco(m) ? Cfg(QStringLiteral("MotivoStockDefault")).trimmed() : m);
  }
  destino_ = EsBlanco(p_.IdDepositoDestino) ? QString() : Codigo(p_.IdDepositoDestino.trimmed());
  // A transfer or type OP takes two passes, one for each sign, and other vouchers take one. An OP
  // with spnl_ set also drops to one.
  pasadas_ = (p_.EsTransferencia || op_) && !(op_ && spnl_) ? 2 : 1;
  secuencia_ = p_.SecuenciaFija > 0 ? p_.SecuenciaFija : 0;
  if (op_) {
    destino_ = deposito_;
    const double maximo = gUtiles().ConvierteDoble(PrimerValor(
        QStringLiteral("SELECT MAX(SECUENCIA) AS MAX_SECUENCIA FROM ZX_ALMACEN WHERE TC = ") +
        Texto(Codigo(p_.TC.trimmed())) + QStringLiteral(" AND IDCOMPROBANTE = ") +
        Texto(p_.SucNroLetra)));
    // Rows already stored win over SecuenciaFija. With a highest sequence of 12 this gives 13, and
    // pasada adds one before each row, so the first new row gets 14.
    if (maximo != 0) secuencia_ = long(maximo) + 1;
  }
}

void PosteoStock::pasada(int numero) {
  signoPasada_ = signo_;
  // A transfer takes out in pass 1 and puts in in pass 2, and type OP does the reverse. If both
  // hold, OP decides, being set last.
  if (p_.EsTransferencia) signoPasada_ = numero == 1 ? -1 : 1;
  if (op_) signoPasada_ = numero == 1 ? 1 : -1;
  const long filas = g_.Rows();
  for (long fila = 1; fila < filas; ++fila) {
    if (g_.TextAt(fila, col::Articulo).isEmpty()) continue;
    // A line is passed over only when both figures are 0, so one with Bultos alone is still
    // posted.
    if (Moneda(g_.TextAt(fila, col::Cantidad)) == vb::Currency() &&
        Moneda(g_.TextAt(fila, col::Bultos)) == vb::Currency())
      continue;
    const bool recibe = g_.TextAt(fila, col::CantidadInsumo) == QLatin1String("-1");
    // Lines marked exactly "-1" post in pass 1 with sign +1 and the others in pass 2 with -1, so
    // no OP line posts in both. When OP has a single pass, only the marked lines get through.
    if (op_ && (numero == 1) != recibe) continue;
    const LineaExpandida linea =
        ExpandeLinea(g_, fila, signoPasada_, p_.EsTransferencia, p_.LoteFijo, op_ && spnl_);
    for (long i = 0; i < linea.items.size(); ++i) {
      forms::DoEvents();
      ++secuencia_;
      filaLinea(fila, numero, linea.items[i], linea, i);
      if (p_.MuestraCartel) {
        bool cancelado = false;
        gDisplay().CartelMostrar(
            cancelado, QStringLiteral("Grabando Stock..."),
            g_.TextMatrix(fila, col::Articulo).trimmed() + QStringLiteral("  ") +
                g_.TextMatrix(fila, col::Descripcion),
            QString::number(fila) + QStringLiteral(" de ") + QString::number(filas - 1));
      }
    }
    // A line with cortada set uses up one extra number: if its rows took 11 and 12, the next line
    // starts at 14.
    if (linea.cortada) ++secuencia_;
  }
}

// The first match wins, so the order of the tests is part of the rule. An RM with comodato_ set
// gives 2 even if its account equals CuentaCtroDist, and 1 is reached only when both tests have
// failed. An IR whose origin is neither OC nor RM ends at 0.
int PosteoStock::tipoMovimiento() const {
  const QString origen = tcOrigen_;
  if (Igual(p_.TC, QStringLiteral("IR")) && Igual(origen, QStringLiteral("OC"))) return 5;
  if (Igual(p_.TC, QStringLiteral("RMC"))) return 5;
  if (Igual(p_.TC, QStringLiteral("IR")) && Igual(origen, QStringLiteral("RM"))) return 4;
  if (Igual(p_.TC, QStringLiteral("RM")) && comodato_) return 2;
  if (Igual(p_.TC, QStringLiteral("RM")) &&
      Igual(Cfg(QStringLiteral("CuentaCtroDist")).trimmed(), p_.Cuenta.trimmed()))
    return 3;
  if (Igual(p_.TC, QStringLiteral("RM"))) return 1;
  return 0;
}

}  // namespace stock
