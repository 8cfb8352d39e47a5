#include "voucher/window/FilasCarga.h"

#include "data/DB_Dll.h"
#include "data/ModErrores.h"
#include "stock/LiteralStock.h"

#include <optional>

namespace vwin {

vb::ErrorAnswer RespuestaCarga(const QString& rutina) {
  try {
    throw;
  } catch (const stock::ErrorInformado&) {
    return vb::ErrorAnswer::Leave;
  } catch (...) {
  }
  const vb::RuntimeError error = ErrorActual();
  if (error.Number == 5) return vb::ErrorAnswer::Next;
  return vb::AnswerOfBox(gUtiles().MuestraErrorProcedimiento(error, QVariant(), rutina));
}

void AbreFilas(ado::RecordsetPtr& rs, const QString& sql) {
  vb::RunStep(
      [&] {
        gDB().AbrirRecordset(sql, rs, nullptr, ado::adOpenDynamic, ado::adLockOptimistic,
                             ado::adOptionUnspecified, true);
      },
      [&](int) {
        const vb::ErrorAnswer r = RespuestaCarga(QStringLiteral("Abrir Recordser"));
        return r == vb::ErrorAnswer::Retry ? r : vb::ErrorAnswer::Leave;
      });
}

namespace {

bool Abierto(const ado::RecordsetPtr& rs) { return rs && rs->State() == ado::adStateOpen; }

// The operator left a read after its fault: the load stops there, as at any other step.
void Exige(const ado::RecordsetPtr& rs) {
  if (!Abierto(rs)) throw stock::ErrorInformado(0);
}

QString Orden() { return QStringLiteral(" ORDER BY Secuencia"); }

bool Entero(const QVariant& v) {
  return v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong;
}

}  // namespace

QString FilasCarga::Primeras(const QString& origen, int tramo) {
  return QStringLiteral("SELECT TOP %1 * ").arg(tramo) + origen + Orden();
}

FilasCarga::FilasCarga(ado::RecordsetPtr& rs) : rs_(rs) {}

FilasCarga::FilasCarga(ado::RecordsetPtr& rs, const QString& origen, int tramo)
    : rs_(rs), origen_(origen), tramo_(tramo) {}

bool FilasCarga::Abierto() const { return vwin::Abierto(rs_); }

bool FilasCarga::EOF() const { return !Abierto() || rs_->EOF(); }

void FilasCarga::MoveFirst() {
  if (!origen_.isEmpty() && !partido_) parte();
  if (actual_ == 0) {
    rs_->MoveFirst();
  } else {
    abre(0);
  }
  saltaVacias();
}

void FilasCarga::MoveNext() {
  rs_->MoveNext();
  saltaVacias();
}

// A part whose rows went meanwhile gives way to the next.
void FilasCarga::saltaVacias() {
  while (Abierto() && rs_->EOF() && actual_ < topes_.size()) abre(actual_ + 1);
}

// The parts: runs of sequences of about tramo_ rows, read from the sequences of every row.
// Rows whose sequence is Null or no whole number, which no part can bound, are read whole.
void FilasCarga::parte() {
  partido_ = true;
  if (!Abierto() || rs_->RecordCount() < tramo_) return;  // the first part holds every row
  enPartes_ = true;
  std::vector<qlonglong> secuencias;
  bool enteras = true;
  {
    // Rows of one complement, as a voucher's mostly are, are read a part at a time along the
    // key (type, voucher, complement, sequence) instead of all of them sorted for each part.
    const bool conComplemento = rs_->Fields().indexOf(QStringLiteral("IdComplemento")) >= 0;
    ado::RecordsetPtr claves;
    AbreFilas(claves,
              QStringLiteral("SELECT Secuencia") +
                  (conComplemento ? QStringLiteral(", IdComplemento ") : QStringLiteral(" ")) +
                  origen_ + Orden());
    Exige(claves);
    secuencias.reserve(size_t(claves->RecordCount()));
    std::optional<qlonglong> complemento;
    bool uno = conComplemento;
    for (; enteras && !claves->EOF(); claves->MoveNext()) {
      const QVariant s = claves->Fields(0).Value();
      enteras = Entero(s);
      secuencias.push_back(s.toLongLong());
      if (!uno) continue;
      const QVariant c = claves->Fields(1).Value();
      uno = Entero(c) && (!complemento || *complemento == c.toLongLong());
      complemento = c.toLongLong();
    }
    // Only a scan of every row tells that they share one.
    if (enteras && uno && complemento) complemento_ = QString::number(*complemento);
  }
  long enParte = 0;
  for (size_t i = 0; enteras && i + 1 < secuencias.size(); ++i)
    if (++enParte >= tramo_ && secuencias[i + 1] != secuencias[i])
      topes_.push_back(secuencias[i]), enParte = 0;
  if (!enteras) topes_.clear();
  // The first part as read so far is no part of these: every walk reads the first again.
  actual_ = size_t(-1);
}

bool FilasCarga::LeeSolo(const QStringList& campos, ado::RecordsetPtr& destino) {
  if (!enPartes_ || !Abierto()) return false;
  for (const QString& c : campos)
    if (rs_->Fields().indexOf(c) < 0) return false;
  AbreFilas(destino, QStringLiteral("SELECT ") + campos.join(QStringLiteral(", ")) +
                         QLatin1Char(' ') + origen_ + Orden());
  Exige(destino);
  return true;
}

void FilasCarga::abre(size_t parte) {
  actual_ = parte;
  QString rango;
  if (!complemento_.isEmpty()) rango = QStringLiteral(" AND IdComplemento = ") + complemento_;
  if (parte > 0) rango += QStringLiteral(" AND Secuencia > ") + QString::number(topes_[parte - 1]);
  if (parte < topes_.size())
    rango += QStringLiteral(" AND Secuencia <= ") + QString::number(topes_[parte]);
  AbreFilas(rs_, QStringLiteral("SELECT * ") + origen_ + rango + Orden());
  Exige(rs_);
}

}  // namespace vwin
