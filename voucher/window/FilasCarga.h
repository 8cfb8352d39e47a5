#pragma once
// The rows a load walks. A long stored voucher is read a part at a time, in the order of its
// sequence, so that its rows are never all held at once next to the grid they fill; rows
// opened otherwise are walked as they are.

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

#include "platform/ado/Recordset.h"
#include "platform/vb/StepRunner.h"

namespace vwin {

// The answer to a fault of the load's step rutina: error 5 goes by silently, an error already
// shown leaves, any other asks the operator.
vb::ErrorAnswer RespuestaCarga(const QString& rutina);
// rs opened on sql, dynamic with optimistic locking; the operator may retry a failure, and
// leaving it leaves rs closed.
void AbreFilas(std::shared_ptr<ado::Recordset>& rs, const QString& sql);

class FilasCarga {
 public:
  // The rows of a part, give or take the run of one sequence that ends it.
  static constexpr int kTramo = 500;

  // "SELECT TOP n * <origen> ORDER BY Secuencia", origen being "FROM t with(nolock) WHERE ...":
  // what the load opens first.
  static QString Primeras(const QString& origen, int tramo = kTramo);

  // The rows of rs, as they are.
  explicit FilasCarga(std::shared_ptr<ado::Recordset>& rs);
  // rs holds Primeras(origen, tramo). When they are as many as a part, the sequences of every
  // row are read first and the rows then a part at a time into rs (a run of one sequence
  // never split), the first part again when the walk starts over.
  FilasCarga(std::shared_ptr<ado::Recordset>& rs, const QString& origen, int tramo = kTramo);

  // The current row's recordset: the same object for every part.
  ado::Recordset& rs() { return *rs_; }
  bool Abierto() const;
  bool EOF() const;
  // Where every walk starts; the first reads what the parts are.
  void MoveFirst();
  void MoveNext();
  // For a walk that reads these fields only: the rows read in parts, and having them all, are
  // read once into destino with these fields alone (false: walk these rows themselves).
  bool LeeSolo(const QStringList& campos, std::shared_ptr<ado::Recordset>& destino);

 private:
  void parte();
  void abre(size_t parte);
  void saltaVacias();

  std::shared_ptr<ado::Recordset>& rs_;
  QString origen_;  // empty: rs_ holds every row
  int tramo_ = kTramo;
  bool partido_ = false;          // the parts are known
  bool enPartes_ = false;         // more rows than the first part may hold
  QString complemento_;           // the one complement of every row, when they share one
  std::vector<qlonglong> topes_;  // the last sequence of each part but the last
  size_t actual_ = 0;             // the part in rs_
};

}  // namespace vwin
