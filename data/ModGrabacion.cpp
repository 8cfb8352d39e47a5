#include "data/ModGrabacion.h"

#include "data/DB_Dll.h"
#include "data/Dll_Entorno.h"
#include "data/Dll_Utiles.h"
#include "data/GlobalesSesion.h"
#include "data/ModErrores.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"

#include <QDateTime>

namespace {
const QString CRLF = QStringLiteral("\r\n");
}  // namespace

QString TextoSinNul(QString texto) {
  if (texto.contains(QChar(0))) texto.replace(QChar(0), QStringLiteral("\\0"));
  return texto;
}

QString ListaErroresLote(const ado::Errors& errs, long& nro) {
  // The server closes a failed statement with a notice of its own ("The statement has been
  // terminated."), always the last entry: it is left out whenever there is more than one.
  const int n = errs.Count();
  if (n < 1) return QString();
  nro = errs(0).NativeError();
  const int listados = n == 1 ? 1 : n - 1;
  QString texto;
  for (int i = 0; i < listados; ++i)
    texto += QString::number(errs(i).NativeError()) + QStringLiteral(" : ") +
             errs(i).Description() + CRLF;
  return texto;
}

namespace {

// The batch's errors as the caller sees them; the list is emptied.
void leeErroresDelLote(ado::Errors& errs, bool IgnoraDuplicados, bool IgnoraReferencias,
                       bool& HayError, long& nro, QString& texto, QString& DescripcionError) {
  if (errs.Count() < 1) return;
  HayError = true;
  texto = ListaErroresLote(errs, nro);
  DescripcionError = texto;
  if (IgnoraDuplicados && errs(0).NativeError() == 2627) {
    DescripcionError = errs(0).Description();
    texto.clear();
  }
  if (IgnoraReferencias && errs(0).NativeError() == 547) {
    DescripcionError = errs(0).Description();
    texto.clear();
  }
  errs.Clear();
}

}  // namespace

void GActualizarDatoScript(const QStringList& Sentencias, bool& HayError, long& NroError,
                           bool IgnoraDuplicados, bool IgnoraReferencias, QString& SQLEjecutado,
                           QString& DescripcionError, bool MuestraMensaje) {
  HayError = false;
  QString lote = QStringLiteral("BEGIN TRANSACTION ") + QStringLiteral("\r\r");
  // A voucher's thousands of statements are appended in place, without a copy of each.
  qsizetype largo = lote.size() + 1;
  for (const QString& s : Sentencias) largo += s.size() + 1;
  lote.reserve(largo);
  bool hayAlgo = false;
  for (const QString& s : Sentencias) {
    if (vb::Trim(s).isEmpty()) continue;
    lote += u'\r';
    lote += s;
    hayAlgo = true;
  }
  lote += QStringLiteral("\r");
  if (!hayAlgo) return;

  DB_Dll& db = gDB();
  long nro = 0;
  QString texto;
  // True from the moment the batch went out until its commit or rollback has been sent:
  // the procedure never leaves a transaction of its own open.
  bool pendiente = false;
  auto deshace = [&]() {
    if (!pendiente) return;
    pendiente = false;
    vb::IgnoreErrors([&] { db.EjecutaConsultaSQL(QStringLiteral("ROLLBACK TRANSACTION")); });
    db.gCnn->Errors().Clear();  // a failing rollback is not the caller's error
  };
  auto registra = [&]() {
    QString proceso = NombreEjecutable();
    GrabaAuxErr(lote, proceso, nro, texto);
  };
  const bool completo = vb::RunSteps(
      1, 5,
      [&](int paso) {
        switch (paso) {
          case 1:
            SQLEjecutado = lote;
            pendiente = true;
            // Errors of the batch itself are read from the connection next.
            vb::IgnoreErrors([&] { db.EjecutaConsultaSQL(lote); });
            break;
          case 2:
            leeErroresDelLote(db.gCnn->Errors(), IgnoraDuplicados, IgnoraReferencias, HayError, nro,
                              texto, DescripcionError);
            break;
          case 3:
            if (HayError) {
              deshace();
              registra();
            }
            break;
          case 4:
            if (HayError) {
              if (!vb::Trim(texto).isEmpty() && MuestraMensaje)
                dialogs::MsgBox(texto, 16, QStringLiteral("Aviso al Operador!"));
            } else {
              db.EjecutaConsultaSQL(QStringLiteral("COMMIT TRANSACTION"));
              ado::Errors& errs = db.gCnn->Errors();
              if (errs.Count() >= 1) {
                // A commit the server refused saved nothing: it is the batch's error.
                HayError = true;
                nro = errs(0).NativeError();
                texto = QString::number(nro) + QStringLiteral(" : ") + errs(0).Description() + CRLF;
                DescripcionError = texto;
                deshace();
                registra();
                if (MuestraMensaje)
                  dialogs::MsgBox(texto, 16, QStringLiteral("Aviso al Operador!"));
              }
              pendiente = false;
            }
            break;
          case 5:
            NroError = nro;
            break;
        }
      },
      [](int) {
        return vb::AnswerOfBox(
            InformaError(ErrorActual(), 18, QStringLiteral("GActualizarDatoScript")));
      });
  if (!completo) deshace();
}

int TrataErrorGrabacion(const vb::RuntimeError& error, const QString& Campo) {
  const QString A = QStringLiteral("Verifique las siguientes opciones: ");
  const QString conversion =
      A + CRLF + CRLF + QStringLiteral("1) Ha ingresado letras donde debe ingresar numeros") +
      CRLF + CRLF + QStringLiteral("2) Debe ingresar una fecha y el formato es incorrecto") + CRLF +
      CRLF + QStringLiteral("En el campo: ") + Campo;
  if (error.Number == 3421) {
    dialogs::MsgBox(conversion, 16, QStringLiteral("Error en conversion de datos"));
    return 0;
  }
  ado::Errors& errs = gDB().gCnn->Errors();
  if (errs.Count() > 0) {
    const ado::Error e = errs(0);
    const QString detalle = QStringLiteral("Descripcion del Error: ") +
                            QString::number(e.NativeError()) + QStringLiteral(" - ") +
                            e.Description();
    bool propio = true;
    switch (e.NativeError()) {
      case 1010:
        dialogs::MsgBox(conversion, 16, QStringLiteral("Error en conversion de datos "));
        break;
      case 515:
        dialogs::MsgBox(detalle, 16,
                        QStringLiteral("Error en conversion de datos - NULOS NO PERMITIDO"));
        break;
      case 2627:
        dialogs::MsgBox(detalle + CRLF + CRLF +
                            QStringLiteral("La grabacion se ha cancelado... Cambie el campo "
                                           "principal e intente grabar nuevamente"),
                        16, QStringLiteral("Clave Duplicada"));
        break;
      default:
        propio = false;
    }
    if (propio) {
      errs.Clear();
      return 0;
    }
  }
  const int r = InformaError(error, 18, QStringLiteral("Actualizar Datos"));
  return r == 4 || r == 5 || r == 3 ? r : 0;
}

void GrabaAuxErr(const QString& sql, QString& Proceso, long Error, const QString& Descripcion) {
  // A row that cannot be written is simply missing.
  vb::IgnoreErrors([&] {
    if (vb::Trim(Proceso).isEmpty()) Proceso = NombreEjecutable();
    // Opened straight on the connection: a failure here must stay silent.
    ado::Recordset rs;
    if (!rs.Open(QStringLiteral("select  top 1 * from AUX_ERR  with(nolock) "), gDB().gCnn,
                 ado::adOpenDynamic, ado::adLockOptimistic)) {
      gDB().gCnn->Errors().Clear();
      return;
    }
    rs.AddNew();
    rs.Fields(QStringLiteral("Proceso")).setValue(TextoSinNul(Proceso));
    // The moment to the minute, as a date: a dd/mm/yy text would be read month first by a
    // server with another date order, and the row would be lost.
    QDateTime ahora = QDateTime::currentDateTime();
    ahora.setTime(QTime(ahora.time().hour(), ahora.time().minute()));
    rs.Fields(QStringLiteral("fecha")).setValue(ahora);
    rs.Fields(QStringLiteral("Error")).setValue(static_cast<qlonglong>(Error));
    rs.Fields(QStringLiteral("Descripcion"))
        .setValue(gUtiles().RellenaDerecha(TextoSinNul(Descripcion), 250));
    rs.Fields(QStringLiteral("sql")).setValue(TextoSinNul(sql));
    rs.Fields(QStringLiteral("PC")).setValue(gEntorno().ObtieneNombreEquipo());
    rs.Fields(QStringLiteral("Usuario")).setValue(gUsuarioLogeado);
    if (!rs.Update()) {
      rs.CancelUpdate();
      gDB().gCnn->Errors().Clear();
    }
    rs.Close();
  });
}
