/*
 * Writes the outcome of a send to the log table and gives the user's form its closing state. The
 * InformaEnvio functions each end a send in their own way, and all of them pass through
 * RegistrarEnvio, which adds one row step by step so that an error at a step can be answered by
 * the operator. ActualizaContestado works apart from them, with a direct update of rows already
 * there.
 */
#include "mail/RegistroEnvio.h"

#include "data/DB_Dll.h"
#include "data/Dll_Utiles.h"
#include "data/GlobalesSesion.h"
#include "data/ModErrores.h"
#include "data/ModGrabacion.h"
#include "platform/dialogs/MsgBox.h"
#include "session/ModServidor.h"

#include <utility>
#include <vector>

namespace mail {

namespace {

// Takes its own copy because replace changes the string in place: O'Higgins becomes 'O''Higgins',
// so an inner quote cannot end the literal.
QString Literal(QString s) {
  return QLatin1Char('\'') + s.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

}  // namespace

void RegistrarEnvio(const FormularioEnviar& f, bool HayError, const QString& TextoError,
                    const QString& CodigoActivador) {
  // The position in this list is also the step number: the entry at index 8, TC, is written by
  // step 9. The values are gathered before the recordset is opened.
  const std::vector<std::pair<const char*, QVariant>> columnas = {
      {"De", f.De},
      {"Para", f.Para},
      {"Asunto", f.Asunto},
      {"mensaje", f.Mensaje},
      {"Adjunto", f.txtAttach},
      {"CodigoActivador", CodigoActivador},
      {"FechaHora", ObtieneFechaServidor()},
      {"Usuario", gUsuarioLogeado},
      {"TC", f.TC},
      {"IdComprobante", f.IdComprobante},
      {"status", HayError ? TextoError : QStringLiteral("OK")},
      {"Cuenta", f.Cuenta},
      {"CuentaEmail", f.cuenta.Usuario},
      {"Tipo", QStringLiteral("E")}};
  ado::RecordsetPtr rs;
  bool nueva = false;
  // With 14 columns this is 16: step 0 opens and adds, 1 to 14 fill the fields, 15 updates and 16
  // closes. A new column moves the last two by itself.
  const int ultimo = int(columnas.size()) + 2;
  vb::RunSteps(
      0, ultimo,
      [&](int& n) {
        if (n == 0) {
          // The row read here is not used; the query only gives an updatable recordset with the
          // table's columns for AddNew.
          gDB().AbrirRecordset(QStringLiteral("select top 1 * from v_ma_emailmov"), rs, nullptr,
                               ado::adOpenDynamic, ado::adLockOptimistic);
          if (!rs || rs->State() != ado::adStateOpen) LanzaErrorDe(*gDB().gCnn, 3704);
          rs->AddNew();
          nueva = true;
        } else if (!nueva) {
          n = ultimo;  // no new row: nothing may be written over another one
        } else if (n <= int(columnas.size())) {
          const auto& [campo, valor] = columnas[size_t(n - 1)];
          // A failed send may be failed by a NUL of its own texts: the row still goes.
          rs->Fields(QString::fromLatin1(campo)) = valor.typeId() == QMetaType::QString
                                                       ? QVariant(TextoSinNul(valor.toString()))
                                                       : valor;
        } else if (n == ultimo - 1) {
          if (!rs->Update()) LanzaErrorDe(*gDB().gCnn, 3704);
        } else {
          gDB().CierraRecordset(rs);
        }
      },
      [](int) { return vb::AnswerOfBox(InformaError(ErrorActual())); });
  // Reached with the recordset still open when the steps ended early. ADO refuses to close during
  // a pending edit, so an unfinished new row is cancelled first.
  if (rs && rs->State() == ado::adStateOpen) {
    if (rs->EditMode() != 0) rs->CancelUpdate();
    gDB().CierraRecordset(rs);
  }
}

void ActualizaContestado(const QString& Usuario, const QString& UIDL, const QString&) {
  // An empty uidl would reach every mail that has none: there is no mail to mark.
  if (UIDL.trimmed().isEmpty()) return;
  // The user name is trimmed, but the uidl is compared exactly as passed; the trim above only
  // serves to find a blank one.
  gDB().EjecutaConsultaSQL(
      QStringLiteral("UPDATE V_MA_EMAILMOV SET STATUS = 'HTML', contestadopor = ") +
      Literal(Usuario.trimmed()) + QStringLiteral(" WHERE uidl = ") + Literal(UIDL));
}

void InformaEnvioCorrecto(FormularioEnviar& f) {
  // Logged before any box, so the row does not wait for the user to answer.
  RegistrarEnvio(f, false, QString(), QString());
  if (!f.IdEvento.isEmpty()) {
    f.lblProgress.clear();
    if (f.ocultar) f.ocultar();
    return;
  }
  // One or two destinations still get the box; with three, 3 - 1 = 2 and the mail ends without it.
  if (gDestinosMultiples.size() - 1 < 2 && f.MostrarAntes)
    dialogs::MsgBox(QStringLiteral("Mensaje enviado correctamente"), dialogs::vbInformation,
                    QStringLiteral("Estado de envío"));
  f.lblProgress.clear();
}

void InformaEnvioFallido(FormularioEnviar& f, const QString& TextoError) {
  if (f.MostrarAntes)
    dialogs::MsgBox(
        QStringLiteral("El envío del Email falló por las posibles razones:: \r\n") + TextoError,
        dialogs::vbOKOnly);
  f.lblProgress.clear();
  gUtiles().MuestraReloj(0);
  f.cmdSendHabilitado = true;
  // Logged last: RegistrarEnvio may show an error box of its own, and by then the form can already
  // send again.
  RegistrarEnvio(f, true, TextoError, QString());
}

void InformaEnvioIncierto(FormularioEnviar& f, const QString& Texto) {
  f.lblProgress.clear();
  gUtiles().MuestraReloj(0);
  f.cmdSendHabilitado = true;
  // HayError is true only so that Texto becomes the status; false would write OK.
  RegistrarEnvio(f, true, Texto, QString());
}

}  // namespace mail
