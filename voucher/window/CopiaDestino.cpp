/*
 * Runs one batch at a time on the secondary connection held in gDBSecundaria, which the connection
 * functions share. A caller connects with ConectaDestino, hands its batch to EjecutaEnDestino and
 * finishes with CierraDestino. The batch must open its own transaction, since just the COMMIT or
 * ROLLBACK is sent from here. BorraComprobante merely builds SQL text for such a batch.
 */
#include "voucher/window/CopiaDestino.h"

#include "data/DB_Dll.h"
#include "data/ModGrabacion.h"
#include "platform/ado/Connection.h"
#include "platform/vb/StepRunner.h"
#include "session/LBM_Common.h"
#include "stock/LiteralStock.h"
#include "voucher/window/DatosComprobante.h"

namespace vwin {

namespace {

// A run-time fault of the connection counts as a refusal, listed like the server's errors.
bool Envia(const ado::ConnectionPtr& cnn, const QString& texto, long& nro, QString& mensajes) {
  bool enviado = vb::IgnoreErrors([&] { cnn->Execute(texto); });
  if (cnn->Errors().Count() > 0) {
    mensajes += ListaErroresLote(cnn->Errors(), nro);
    // Emptied so that the next text sent on this connection is not judged by the errors of this
    // one.
    cnn->Errors().Clear();
    return false;
  }
  if (!enviado) mensajes += QStringLiteral("No se pudo enviar la operación a la base remota.\r\n");
  return enviado;
}

}  // namespace

bool ConectaDestino(const QString& empresa, QString& motivo, bool& avisado) {
  avisado = false;
  QString nombre, base, usuario, clave, servidor, archivo;
  BuscaBaseArchivo(empresa.trimmed(), nombre, base, usuario, clave, servidor, archivo);
  if (nombre.isEmpty() || servidor.trimmed().isEmpty()) {
    motivo = QStringLiteral("No hay una conexión registrada (BASES.TXT) para la empresa ") +
             empresa.trimmed() + QStringLiteral(".");
    return false;
  }
  ConectaBaseSecundaria();
  avisado = true;
  DB_Dll& sec = gDBSecundaria();
  if (sec.gOpenFlag && sec.gCnn && sec.gCnn->State() == ado::adStateOpen) return true;
  motivo = QStringLiteral("No se pudo conectar a la base de datos de la empresa ") +
           empresa.trimmed() + QStringLiteral(".");
  return false;
}

void CierraDestino() {
  DB_Dll& sec = gDBSecundaria();
  // A failing Close is swallowed so that the flag is still reset below.
  vb::IgnoreErrors([&] {
    if (sec.gCnn && sec.gCnn->State() == ado::adStateOpen) sec.gCnn->Close();
  });
  sec.gOpenFlag = false;
}

bool EjecutaEnDestino(const QString& lote, long& nro, QString& mensajes) {
  const ado::ConnectionPtr cnn = gDBSecundaria().gCnn;
  mensajes.clear();
  if (!cnn || cnn->State() != ado::adStateOpen) {
    mensajes = QStringLiteral("No hay conexión con la base remota.\r\n");
    return false;
  }
  // COMMIT goes out as a separate text once the batch has passed; a refused batch stops the &&
  // before it.
  if (Envia(cnn, lote, nro, mensajes) &&
      Envia(cnn, QStringLiteral("COMMIT TRANSACTION"), nro, mensajes))
    return true;
  // The rollback reports into throwaways, so the caller keeps the number and text of the refusal
  // itself. tranCount avoids a ROLLBACK when the server has already ended the transaction.
  long ignorado = 0;
  QString resto;
  if (cnn->tranCount() > 0) Envia(cnn, QStringLiteral("ROLLBACK TRANSACTION"), ignorado, resto);
  return false;
}

// Stock rows are found by the joined key, ledger lines by branch, number and letter apart. The
// text ends in a line break, so another statement can follow it directly.
QString BorraComprobante(const DatosComprobante& d) {
  return QStringLiteral("DELETE ZX_ALMACEN WHERE TC = ") + stock::Texto(d.TC) +
         QStringLiteral(" AND IDCOMPROBANTE = ") + stock::Texto(d.Clave) +
         QStringLiteral(" AND IDCOMPLEMENTO = 0\r\nDELETE FROM MV_ASIENTOS WHERE TC=") +
         stock::Texto(d.TC) + QStringLiteral(" AND SUCURSAL=") + stock::Texto(d.Sucursal) +
         QStringLiteral(" AND NUMERO=") + stock::Texto(d.Numero) + QStringLiteral(" and LETRA=") +
         stock::Texto(d.Letra) + QStringLiteral("\r\n");
}

}  // namespace vwin
