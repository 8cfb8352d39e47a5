#include "voucher/window/GrabacionLote.h"

#include "data/DB_Dll.h"
#include "data/ModGrabacion.h"
#include "platform/ado/Errors.h"
#include "platform/vb/StepRunner.h"

#include <algorithm>
#include <exception>

namespace vwin {

namespace {
const QString CR = QStringLiteral("\r");
const QString CRLF = QStringLiteral("\r\n");
}  // namespace

bool LeeErroresLote(ado::Errors& errores, ErroresLote& leidos) {
  if (errores.Count() == 0) return false;
  leidos.mensajes = ListaErroresLote(errores, leidos.numero);
  errores.Clear();
  return true;
}

TransaccionLote::TransaccionLote(DB_Dll& db) : db_(db) {}

TransaccionLote::~TransaccionLote() noexcept(false) {
  if (std::uncaught_exceptions() == 0) {
    Deshace();
    return;
  }
  try {
    Deshace();
  } catch (...) {
    // The error being unwound is the one the caller hears of.
  }
}

bool TransaccionLote::Envia(const QString& texto, ErroresLote& errores) {
  db_.gCnn->Errors().Clear();
  if (!abierta_) previas_ = db_.gCnn->tranCount();
  abierta_ = true;
  vb::IgnoreErrors([&] { db_.EjecutaConsultaSQL(texto); });
  if (!LeeErroresLote(db_.gCnn->Errors(), errores)) return true;
  Deshace();
  return false;
}

bool TransaccionLote::EnviaPartes(const QStringList& partes, ErroresLote& errores) {
  for (const QString& parte : partes) {
    if (!Envia(parte, errores)) return false;
    if (db_.gCnn->tranCount() > previas_) continue;
    // The server ended the transaction by itself: what came before is gone.
    errores = {0, QStringLiteral("La transacción no pudo confirmarse.") + CRLF};
    Deshace();
    return false;
  }
  return true;
}

bool TransaccionLote::Confirma(ErroresLote& errores) {
  if (!abierta_) return false;
  db_.gCnn->Errors().Clear();
  db_.EjecutaConsultaSQL(QStringLiteral("COMMIT TRANSACTION"));
  if (!LeeErroresLote(db_.gCnn->Errors(), errores)) {
    abierta_ = db_.gCnn->tranCount() > previas_;
    if (!abierta_) return true;
    // The server kept the transaction open: the commit did not save it.
    errores = {0, QStringLiteral("La transacción no pudo confirmarse.") + CRLF};
  }
  Deshace();
  return false;
}

void TransaccionLote::Deshace() {
  if (!abierta_) return;
  abierta_ = false;
  vb::IgnoreErrors([&] { db_.EjecutaConsultaSQL(QStringLiteral("ROLLBACK TRANSACTION")); });
  // A failing rollback is not the caller's error.
  db_.gCnn->Errors().Clear();
}

QString TextoLote(const QString& primera, const QStringList& sentencias, bool abre) {
  QString texto =
      (abre ? QStringLiteral("BEGIN TRANSACTION ") + CR + CR : QString()) + primera + CRLF;
  for (const QString& s : sentencias)
    if (!QStringView(s).trimmed().isEmpty()) texto += CR + s;
  return texto + CR;
}

QStringList PartesLote(const QString& primera, const QStringList& sentencias, bool abre,
                       qsizetype largo) {
  // A text that names a transaction is never run again by the reconnection.
  static const QString kEnTransaccion = QStringLiteral("/* en la transacción abierta */");
  QStringList partes;
  // Each part is given its whole size at once, not grown statement by statement.
  auto empieza = [&](QString& parte, const QString& inicio) {
    parte.reserve(std::max(largo, inicio.size()) + 256);
    parte += inicio;
  };
  QString parte;
  empieza(parte,
          (abre ? QStringLiteral("BEGIN TRANSACTION ") + CR + CR : QString()) + primera + CRLF);
  bool conSentencias = false;
  for (const QString& s : sentencias) {
    if (QStringView(s).trimmed().isEmpty()) continue;  // read in place, not copied
    if (conSentencias && parte.size() + s.size() > largo) {
      partes << std::move(parte);
      parte = QString();
      empieza(parte, kEnTransaccion);
    }
    parte += CR;
    parte += s;
    conSentencias = true;
  }
  parte += CR;
  partes << std::move(parte);
  return partes;
}

}  // namespace vwin
