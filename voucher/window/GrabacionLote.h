#pragma once
// One transaction of the voucher window on gDB: the command text that opens it, its commit
// or its rollback. A transaction this object opened is never left open: when it is neither
// committed nor rolled back (an error, the operator leaving), it is rolled back, so that no
// later commit of open transactions saves what was reported as failed.

#include <QString>
#include <QStringList>

class DB_Dll;

namespace ado {
class Errors;
}

namespace vwin {

// What the server said of a refused command.
struct ErroresLote {
  long numero = 0;   // native number of the first error
  QString mensajes;  // one line per error: number, " : ", description, CR LF
};

// Reads and clears the connection's errors; false when there were none. The list is the
// batch's usual one (ListaErroresLote): one error alone, or all of them but the last.
bool LeeErroresLote(ado::Errors& errores, ErroresLote& leidos);

class TransaccionLote {
 public:
  explicit TransaccionLote(DB_Dll& db);
  // Rolls back what is still open; during an error's unwinding its own faults are ignored.
  ~TransaccionLote() noexcept(false);
  TransaccionLote(const TransaccionLote&) = delete;
  TransaccionLote& operator=(const TransaccionLote&) = delete;

  // Sends the command text (it begins with "BEGIN TRANSACTION " when the transaction is not
  // open yet). False, with the errors read and the transaction rolled back, when the server
  // refused it.
  bool Envia(const QString& texto, ErroresLote& errores);
  // Sends the parts in turn into the one transaction (PartesLote); false, as Envia, at the
  // first one refused, with nothing of any part kept.
  bool EnviaPartes(const QStringList& partes, ErroresLote& errores);
  // "COMMIT TRANSACTION". False, with the errors read and the transaction rolled back, when
  // the server refused it.
  bool Confirma(ErroresLote& errores);
  // "ROLLBACK TRANSACTION" when the transaction is open; its own errors are ignored.
  void Deshace();
  bool Abierta() const { return abierta_; }

 private:
  DB_Dll& db_;
  bool abierta_ = false;
  int previas_ = 0;  // transactions open before this one
};

// "BEGIN TRANSACTION ", two CR, the first statement, CR LF, then every statement that is not
// blank after a CR, and a last CR. Without abre, the part sent into a transaction already open.
QString TextoLote(const QString& primera, const QStringList& sentencias, bool abre = true);

// TextoLote's text cut at statement boundaries into parts of about largo characters (a longer
// statement is a part alone), so that a long posting is never read whole at once; parts this
// short are each translated as one, and parts alike share that translation. Every part
// after the first says that it runs in an open transaction, so that no part is ever run
// again on its own after a reconnection.
QStringList PartesLote(const QString& primera, const QStringList& sentencias, bool abre = true,
                       qsizetype largo = 12000);

}  // namespace vwin
