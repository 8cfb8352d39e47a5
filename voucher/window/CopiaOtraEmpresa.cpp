/*
 * Mirrors a warehouse transfer into another company's database and keeps that copy in step when
 * the save fails, the transfer is redirected or it is annulled. CopiaOtraEmpresa posts the rows as
 * a receipt, gathers them as SQL and commits them remotely in one batch, before the local commit.
 * Because the two databases commit separately, DeshaceCopiaOtraEmpresa has to compensate when the
 * local side fails afterwards. Both are reached through global connections, and mBaseDestino in
 * the window's state names the target except where EmpresaDeLaCopia has looked up an earlier one.
 */
#include "voucher/window/CopiaOtraEmpresa.h"

#include "accounting/ActualizaBuchon.h"
#include "data/DB_Dll.h"
#include "data/ModGrabacion.h"
#include "platform/ado/Connection.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/vb/StepRunner.h"
#include "stock/ClsCmnCptes.h"
#include "stock/LiteralStock.h"
#include "voucher/window/CopiaDestino.h"
#include "voucher/window/CopiaLineas.h"
#include "voucher/window/DatosComprobante.h"
#include "voucher/window/VentanaComprobante.h"

namespace vwin {

namespace {

const QString CR = QStringLiteral("\r");
const QString CRLF = QStringLiteral("\r\n");
const QString kTitulo = QStringLiteral("Aviso al Operador!");

QString Espera() { return QStringLiteral("ACTUALIZANDO DATOS REMOTO... ESPERE POR FAVOR..."); }

// The origin the save gives its own posting of a copied transfer.
void OrigenCopia(const EstadoVentana& e, const DatosComprobante& d, QString& tc, QString& cpte) {
  // Cleared first because other transfers leave both empty. For DVPE the origin is a PE with the
  // transfer's own key; for OT, OP or when mEsSolicitud is set it is the one held in the window's
  // state.
  tc.clear(), cpte.clear();
  if (stock::Igual(d.TC, QStringLiteral("DVPE"))) {
    tc = QStringLiteral("PE"), cpte = d.Clave;
  } else if (stock::Igual(e.mTcOrigen, QStringLiteral("OT")) ||
             stock::Igual(e.mTcOrigen, QStringLiteral("OP")) || e.mEsSolicitud) {
    tc = e.mTcOrigen, cpte = e.mCpteOrigen;
  }
}

// While the copy is posted, the posting's lookups (articles, accounts, lots, ledger) read the
// destination company's database, whose rows it writes.
class ConexionDestino {
 public:
  // gCnn of the main database object is swapped for as long as the guard lives, so posting code
  // that knows nothing of the copy works on the other company. The destination must already be
  // connected.
  ConexionDestino() : local_(gDB().gCnn) { gDB().gCnn = gDBSecundaria().gCnn; }
  // Restores the local connection on every way out, an exception included; otherwise later local
  // statements would go to the other company.
  ~ConexionDestino() { gDB().gCnn = local_; }
  ConexionDestino(const ConexionDestino&) = delete;
  ConexionDestino& operator=(const ConexionDestino&) = delete;

 private:
  ado::ConnectionPtr local_;
};

// The rows of the transfer as incoming rows of its destination warehouse, in SQL.
bool PosteaEntrada(VentanaComprobante& v, const DatosComprobante& d, QString& sql) {
  EstadoVentana& e = v.Estado();
  stock::ParametrosPosteo p;
  p.TC = d.TC;
  p.SucNroLetra = d.Clave;
  p.fecha = d.Fecha;
  // The warehouses change places: a transfer from 1 to 7 is posted here under warehouse 7 with 1
  // as its counterpart.
  p.IdDeposito = stock::ValorCabecera::DeTexto(d.IdDepositoDestino);
  p.IdDepositoDestino = d.IdDeposito;
  p.IdMotivoStock = stock::ValorCabecera::DeTexto(d.IdMotivoStock);
  QString tc, cpte;
  OrigenCopia(e, d, tc, cpte);
  p.TcOrigen = stock::ValorCabecera::DeTexto(tc);
  p.ComprobanteOrigen = stock::ValorCabecera::DeTexto(cpte);
  p.EsTransferencia = false;
  p.LoteFijo = e.mDespacho;
  p.Aduana = e.mAduana;
  p.LoteOrigen = e.mOrigen;
  p.SignoRemota = 1;
  const auto lineas = LineasDeEntrada(v.Grilla());
  // Lives until the function returns, so Deposito and AnotaDestinoLocal, called later, use the
  // local database again.
  ConexionDestino destino;
  e.mClsCmnCptes().ActualizaStock(*lineas, p);
  sql = p.SqlTemp;
  return !p.HayError;
}

// The warehouse in the destination, with the description it has here; one already there is
// left as it is.
QString Deposito(const QString& deposito) {
  // No warehouse gives no statement, so the result can be joined into the batch unconditionally.
  if (deposito.trimmed().isEmpty()) return QString();
  const QString descripcion =
      gDB().DatosTabla(QStringLiteral("V_TA_DEPOSITO"), deposito.trimmed(),
                       QStringLiteral("DESCRIPCION"), QStringLiteral("IDDEPOSITO"), 8);
  const QString codigo = stock::Texto(stock::Codigo(deposito.trimmed(), 4));
  return QStringLiteral("IF NOT EXISTS(SELECT * FROM V_TA_DEPOSITO WHERE IdDeposito=") + codigo +
         QStringLiteral(") INSERT INTO V_TA_DEPOSITO (IdDeposito,Descripcion) VALUES (") + codigo +
         QStringLiteral(",") + stock::Texto(descripcion) + QStringLiteral(")") + CRLF;
}

// The local rows keep where the transfer went: their own pass writes no destination, and a
// reloaded transfer needs it to be posted (and copied) again.
bool AnotaDestinoLocal(const DatosComprobante& d, long& nro, QString& mensajes) {
  // Runs on the local connection, inside the save's open transaction, so the note can be rolled
  // back with the rows if the copy fails later.
  const ado::ConnectionPtr cnn = gDB().gCnn;
  const QString sql = QStringLiteral("UPDATE ZX_ALMACEN SET IDDEPOSITO_DESTINO = ") +
                      stock::Texto(stock::Codigo(d.IdDepositoDestino, 4)) +
                      QStringLiteral(" WHERE TC = ") + stock::Texto(d.TC) +
                      QStringLiteral(" AND IDCOMPROBANTE = ") + stock::Texto(d.Clave) +
                      QStringLiteral(" AND IDCOMPLEMENTO = 0");
  vb::IgnoreErrors([&] { cnn->Execute(sql); });
  if (cnn->Errors().Count() == 0) return true;
  mensajes = ListaErroresLote(cnn->Errors(), nro);
  cnn->Errors().Clear();
  return false;
}

void MuestraErroresCopia(const DatosComprobante& d, long nro, QString& mensajes) {
  // 2627 is SQL Server's unique-key violation: the voucher is already there. The text is cleared
  // once shown, which suppresses the second box and, through the reference, leaves the caller with
  // an empty text.
  if (nro == 2627) {
    dialogs::MsgBox(QStringLiteral("EL COMPROBANTE ") + d.TC + d.Clave +
                        QStringLiteral(" YA EXISTE! ") + CRLF + QStringLiteral("ERROR: ") +
                        QStringLiteral("Clave duplicada en  BASE DE DATOS REMOTA") + CRLF + CRLF +
                        mensajes,
                    dialogs::vbCritical | dialogs::vbOKOnly, kTitulo);
    mensajes.clear();
  }
  if (!mensajes.trimmed().isEmpty())
    dialogs::MsgBox(mensajes, dialogs::vbCritical | dialogs::vbOKOnly, kTitulo);
}

// One transaction in the company's database, its connection closed again; false with why.
bool EnDestino(VentanaComprobante& v, const QString& empresa, const QString& lote,
               QString& motivo) {
  long nro = 0;
  bool avisado = false;
  bool hecho = ConectaDestino(empresa, motivo, avisado);
  if (hecho) {
    v.MuestraEspera(Espera());
    hecho = EjecutaEnDestino(lote, nro, motivo);
  }
  // Reached after a failed connection or batch as well, so the shared connection is not left open.
  CierraDestino();
  return hecho;
}

QString Comprobante(const DatosComprobante& d) {
  return QStringLiteral("El comprobante ") + d.TC.trimmed() + QLatin1Char(' ') + d.Clave;
}

// A copy taken back leaves that company's audit true: the 'A' row of a copy that was never
// saved here goes with it; a copy that stood before gets its 'B' row.
QString AuditoriaRetiro(const DatosComprobante& d, bool nunca) {
  if (nunca)
    return QStringLiteral("DELETE FROM V_MV_CPTEACCIONES WHERE TC = ") + stock::Texto(d.TC) +
           QStringLiteral(" AND IdComprobante = ") + stock::Texto(d.Clave) +
           QStringLiteral(" AND IdComplemento = 0 AND Tipo_accion = 'A'") + CRLF;
  QString baja;
  // The audit text comes back in baja to join the batch, so the audit row and the deletion stand
  // or fall together.
  ActualizaBuchon(d.TC, d.Clave, QStringLiteral("0"), false, false, true, &baja);
  return baja + CRLF;
}

bool Retira(VentanaComprobante& v, const DatosComprobante& d, const QString& empresa, bool nunca,
            QString& motivo) {
  // The batch opens a transaction without closing it, because EjecutaEnDestino sends the COMMIT or
  // ROLLBACK.
  return EnDestino(
      v, empresa,
      QStringLiteral("BEGIN TRANSACTION ") + CR + BorraComprobante(d) + AuditoriaRetiro(d, nunca),
      motivo);
}

}  // namespace

// The gate for saving, undoing and annulling: where it is false they do nothing, and the first two
// report success. Case is ignored, so mBaseDestino "ventas" on database "VENTAS" is this same
// company and needs no copy.
bool CopiaAplica(VentanaComprobante& v) {
  const EstadoVentana& e = v.Estado();
  const QString destino = e.mBaseDestino.trimmed();
  return !destino.isEmpty() && e.pEsTransferencia &&
         gDB().gDBName.trimmed().compare(destino, Qt::CaseInsensitive) != 0;
}

bool CopiaOtraEmpresa(VentanaComprobante& v, const DatosComprobante& d, const QString& auditoria,
                      ErrorCopia& error) {
  if (!CopiaAplica(v)) return true;
  EstadoVentana& e = v.Estado();
  auto falla = [&](long nro, const QString& mensajes) {
    e.mHayError = true;
    error.numero = nro;
    error.mensajes = mensajes;
    return false;
  };
  QString motivo;
  bool avisado = false;
  if (!ConectaDestino(e.mBaseDestino, motivo, avisado)) {
    // ConectaDestino may have shown the failure already; the reason still goes into error.
    if (!avisado)
      dialogs::MsgBox(motivo + CRLF + QStringLiteral("La transferencia no se grabó."),
                      dialogs::vbCritical | dialogs::vbOKOnly, kTitulo);
    return falla(0, motivo);
  }
  v.MuestraEspera(Espera());
  QString filas;
  long nro = 0;
  QString mensajes;
  // A refused posting would leave a copy without rows: the copy fails instead.
  if (!PosteaEntrada(v, d, filas)) {
    CierraDestino();
    return falla(0, QStringLiteral("No se pudieron preparar las filas de la copia."));
  }
  // Done before anything is sent: a local refusal can still be rolled back, whereas a remote
  // commit could only be compensated.
  if (!AnotaDestinoLocal(d, nro, mensajes)) {
    CierraDestino();
    MuestraErroresCopia(d, nro, mensajes);
    return falla(nro, mensajes);
  }
  // A change replaces the rows an earlier save left there instead of adding them again.
  const QString previo = e.mEsModificacion ? BorraComprobante(d) : QString();
  // Order matters: old rows go before the new ones are inserted under the same key, and both
  // warehouses are created before the rows that name them. The audit INSERT shares the
  // transaction, so it disappears too when the rows are refused.
  const QString lote = QStringLiteral("BEGIN TRANSACTION ") + CR + CR + previo +
                       Deposito(d.IdDepositoDestino) + Deposito(d.IdDeposito) + filas + CRLF +
                       auditoria + CR;
  const bool hecho = EjecutaEnDestino(lote, nro, mensajes);
  // Closed before any message box, so the remote connection is not held while the user reads.
  CierraDestino();
  if (hecho) return true;
  falla(nro, mensajes);
  MuestraErroresCopia(d, nro, mensajes);
  // falla kept the full text, but MuestraErroresCopia may have emptied it; after a duplicate key
  // the caller therefore gets number 2627 with no text.
  error.mensajes = mensajes;
  return false;
}

bool DeshaceCopiaOtraEmpresa(VentanaComprobante& v, const DatosComprobante& d) {
  if (!CopiaAplica(v)) return true;
  const EstadoVentana& e = v.Estado();
  QString motivo;
  // mEsAlta selects the audit treatment: a new voucher's copy loses its 'A' row, a changed one's
  // gains a 'B' row.
  const bool hecho = Retira(v, d, e.mBaseDestino, e.mEsAlta, motivo);
  if (!hecho) {
    dialogs::MsgBox(Comprobante(d) +
                        QStringLiteral(" no se grabó aquí, pero su copia en la base ") +
                        e.mBaseDestino.trimmed() +
                        QStringLiteral(" no se pudo retirar y sigue vigente. Anúlela en esa "
                                       "empresa.") +
                        CRLF + CRLF + motivo,
                    dialogs::vbCritical | dialogs::vbOKOnly, kTitulo);
    return false;
  }
  // On a change the batch had already replaced the earlier copy, so taking it back leaves none at
  // all and the user is asked to save again. A new voucher had no copy before, hence no message.
  if (e.mEsModificacion)
    dialogs::MsgBox(Comprobante(d) + QStringLiteral(" no se grabó; su copia en la base ") +
                        e.mBaseDestino.trimmed() +
                        QStringLiteral(" fue retirada. Grábelo otra vez para copiarlo de nuevo."),
                    dialogs::vbExclamation | dialogs::vbOKOnly, kTitulo);
  return true;
}

void AnulaCopiaOtraEmpresa(VentanaComprobante& v, const DatosComprobante& d) {
  if (!CopiaAplica(v)) return;
  const EstadoVentana& e = v.Estado();
  QString motivo;
  // The rows are flagged rather than deleted, unlike a copy taken back. Nothing is returned, since
  // the outcome cannot change the annulment already made here.
  const bool hecho = EnDestino(v, e.mBaseDestino,
                               QStringLiteral("BEGIN TRANSACTION ") + CR +
                                   QStringLiteral("UPDATE ZX_ALMACEN SET Anulado = 1 WHERE TC = ") +
                                   stock::Texto(d.TC) + QStringLiteral(" AND IDCOMPROBANTE = ") +
                                   stock::Texto(d.Clave) + CR,
                               motivo);
  // The local annulment stands: the user must know that the copy over there does not.
  if (!hecho)
    dialogs::MsgBox(Comprobante(d) +
                        QStringLiteral(" fue anulado en esta empresa, pero no se "
                                       "pudo anular su copia en la base ") +
                        e.mBaseDestino.trimmed() +
                        QStringLiteral(": esa copia sigue vigente. Anúlela en esa empresa.") +
                        CRLF + CRLF + motivo,
                    dialogs::vbExclamation | dialogs::vbOKOnly, kTitulo);
}

QString EmpresaDeLaCopia(const DatosComprobante& d) {
  // Takes the first issuing row that is not annulled and has a destination, by Secuencia;
  // AnotaDestinoLocal is what fills that column on a copied transfer.
  const QString destino = stock::PrimerValor(
      QStringLiteral("SELECT TOP 1 IDDEPOSITO_DESTINO FROM ZX_ALMACEN WHERE TC = ") +
      stock::Texto(d.TC) + QStringLiteral(" AND IDCOMPROBANTE = ") + stock::Texto(d.Clave) +
      QStringLiteral(" AND IDCOMPLEMENTO = 0 AND ISNULL(Anulado, 0) = 0 AND Cantidad < 0 AND "
                     "ISNULL(IDDEPOSITO_DESTINO, '') <> '' ORDER BY Secuencia"));
  if (destino.trimmed().isEmpty()) return QString();
  const QString empresa =
      gDB()
          .DatosTabla(QStringLiteral("V_TA_Deposito"), destino.trimmed(), QStringLiteral("Empresa"),
                      QStringLiteral("IdDeposito"), 8)
          .trimmed();
  // A warehouse without a company, or owned by the current database, has no copy elsewhere.
  if (empresa.isEmpty() || gDB().gDBName.trimmed().compare(empresa, Qt::CaseInsensitive) == 0)
    return QString();
  return empresa;
}

bool RetiraCopiaAnterior(VentanaComprobante& v, const DatosComprobante& d, const QString& empresa) {
  QString motivo;
  // CopiaAplica is not asked, because the window may now hold another destination; empresa must
  // come from what was stored before the change. nunca is false: the copy had stood, so it gets a
  // 'B' row.
  if (Retira(v, d, empresa, false, motivo)) return true;
  dialogs::MsgBox(Comprobante(d) + QStringLiteral(" se grabó, pero su copia anterior en la base ") +
                      empresa.trimmed() +
                      QStringLiteral(" no se pudo retirar y sigue vigente. Anúlela en esa "
                                     "empresa.") +
                      CRLF + CRLF + motivo,
                  dialogs::vbExclamation | dialogs::vbOKOnly, kTitulo);
  return false;
}

}  // namespace vwin
