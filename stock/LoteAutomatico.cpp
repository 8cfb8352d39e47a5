// The automatic lot numbers: a counter of their own in TA_CONFIGURACION, moved forward by a
// compare-and-set so that two workstations never draw the same number. Lots typed by users
// (numbers or expiry dates) never move it.

#include "data/DB_Dll.h"
#include "stock/ClsCmnCptes.h"
#include "stock/LiteralStock.h"

using namespace stock;

namespace {

const QString kClave = QStringLiteral("ULTIMO_LOTE_AUTOMATICO");

QString CondicionContador() {
  return QStringLiteral(" WHERE GRUPO = 'DATOS' AND CLAVE = ") + Texto(kClave);
}

// Only digits, fitting 64 bits.
bool LeeNumero(const QString& texto, qint64& n) {
  const QString t = texto.trimmed();
  if (t.isEmpty() || t.size() > 18) return false;
  for (QChar c : t)
    if (!c.isDigit()) return false;
  n = t.toLongLong();
  return true;
}

// The counter starts after the automatic lots stored before it existed: right-aligned whole
// numbers, leaving out eight-digit ones, which are expiry dates (yyyymmdd).
qint64 SemillaContador() {
  ado::RecordsetPtr rs = Consulta(
      QStringLiteral("SELECT DISTINCT NroLote FROM zx_almacen WHERE (SUBSTRING(NroLote, 1, 1) = "
                     "' ') "));
  qint64 maximo = 0;
  for (; !rs->EOF(); rs->MoveNext()) {
    qint64 n = 0;
    const QString lote = gUtiles().ObtieneValorCampo(rs->Fields(0)).trimmed();
    if (lote.size() != 8 && LeeNumero(lote, n)) maximo = qMax(maximo, n);
  }
  return maximo;
}

bool Reserva(const QString& sql) {
  long filas = 0;
  gDB().EjecutaConsultaSQL(sql, &filas);
  const bool ok = gDB().gCnn->Errors().Count() == 0 && filas == 1;
  gDB().gCnn->Errors().Clear();
  return ok;
}

}  // namespace

QString ClsCmnCptes::ObtieneLoteAutomatico() {
  for (int intento = 0; intento < 50; ++intento) {
    ado::RecordsetPtr rs =
        Consulta(QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION") + CondicionContador());
    if (rs->EOF()) {
      const QString primero = QString::number(SemillaContador() + 1);
      if (Reserva(QStringLiteral("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES "
                                 "('DATOS', ") +
                  Texto(kClave) + QStringLiteral(", ") + Texto(primero) + QStringLiteral(")")))
        return primero;
      continue;
    }
    const QString actual = gUtiles().ObtieneValorCampo(rs->Fields(0)).trimmed();
    qint64 n = 0;
    if (!LeeNumero(actual, n) || n >= 999999999999999999LL)
      throw vb::RuntimeError(
          vb::vbErrOverflow,
          QStringLiteral("El contador de lotes automáticos no es válido: ") + actual,
          QStringLiteral("ObtieneLoteAutomatico"));
    const QString siguiente = QString::number(n + 1);
    if (Reserva(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = ") + Texto(siguiente) +
                CondicionContador() + QStringLiteral(" AND VALOR = ") + Texto(actual)))
      return siguiente;
  }
  throw vb::RuntimeError(vb::vbErrAutomation,
                         QStringLiteral("No se pudo reservar un número de lote automático."),
                         QStringLiteral("ObtieneLoteAutomatico"));
}
