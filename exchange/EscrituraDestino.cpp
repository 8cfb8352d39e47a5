#include "exchange/EscrituraDestino.h"

#include "exchange/ActualizaGEmpresas.h"
#include "platform/forms/Runtime.h"
#include "ui/codelookup/ComandoPropio.h"

#include <QSet>

#include <algorithm>

namespace exchange {

namespace {

QString Texto(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

bool Excluida(const QString& c, std::initializer_list<const char*> nombres) {
  for (const char* n : nombres)
    if (c.compare(QLatin1String(n), Qt::CaseInsensitive) == 0) return true;
  return false;
}

int IndiceLocal(const QStringList& locales, const QString& columna) {
  for (int i = 0; i < locales.size(); ++i)
    if (locales.at(i).compare(columna, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

}  // namespace

bool Ejecuta(const ado::ConnectionPtr& cnn, const QString& sql, const QVariantList& valores,
             Rechazo& rechazo, ado::RecordsetPtr* rs) {
  ado::RecordsetPtr r = EjecutaConValores(cnn, sql, valores);
  if (cnn->Errors().Count() > 0) {
    rechazo.sql = sql;
    rechazo.descripcion = cnn->Errors().Item(0).Description();
    rechazo.nativo = cnn->Errors().Item(0).NativeError();
    return false;
  }
  if (rs) *rs = r;
  return true;
}

EscrituraDestino::EscrituraDestino(const Cambio& c, const Destino& d, const ado::ConnectionPtr& cnn,
                                   const QStringList& todas)
    : c_(c), d_(d), cnn_(cnn) {
  if (c.filas.isEmpty()) return;
  const QStringList& locales = c.filas.first().columnas;
  for (const QString& k : c.claves) {
    claves_.nombres << SinCorchetes(k);
    claves_.local << IndiceLocal(locales, SinCorchetes(k));
  }
  actualizables_ = Comunes(todas, {"ID", "IMAGE", "OBSERVACIONES", "DescripcionAdicional"});
  insertables_ =
      Comunes(todas, {"ID", "IMAGEN", "TRANSMISION", "RECEPCION", "OBSERVACIONES", "IMAGE"});
  QStringList lista;
  for (const QString& col : claves_.nombres + actualizables_.nombres) lista << Identificador(col);
  lectura_ = QStringLiteral("SELECT ") + lista.join(QLatin1Char(',')) + QStringLiteral(" FROM ") +
             Identificador(c.tabla);
}

// Target columns the local table also has, leaving out the given names and the secrets.
EscrituraDestino::Lista EscrituraDestino::Comunes(const QStringList& todas,
                                                  std::initializer_list<const char*> fuera) const {
  Lista r;
  const QStringList& locales = c_.filas.first().columnas;
  for (const QString& col : todas) {
    const int i = IndiceLocal(locales, col);
    if (i < 0 || Excluida(col, fuera) || EsCampoSecreto(c_.tabla, col)) continue;
    r.nombres << col;
    r.local << i;
  }
  return r;
}

QVariantList EscrituraDestino::ClaveDe(const FilaLocal& fila) const {
  QVariantList r;
  for (int i : claves_.local) r << fila.valores.value(i);
  return r;
}

QString EscrituraDestino::CondicionDeFila(const FilaLocal& fila, QVariantList& valores) const {
  if (claves_.nombres.isEmpty())
    return Condicion(c_.pedidos.value(fila.pedido), c_.filtro, valores);
  Pares pares;
  const QVariantList clave = ClaveDe(fila);
  for (int k = 0; k < claves_.nombres.size(); ++k)
    pares.append({claves_.nombres.at(k), clave.at(k)});
  return Condicion(pares, QString(), valores);
}

bool EscrituraDestino::LeeEnSets(QHash<QString, int>& pares, QList<QVariantList>& filasDestino,
                                 Rechazo& rechazo) {
  QList<QVariantList> buscadas;
  buscadas.reserve(c_.filas.size());
  for (const FilaLocal& f : c_.filas) buscadas << ClaveDe(f);
  QStringList columnas = claves_.nombres + actualizables_.nombres;
  if (!LeeFilasPorClave(cnn_, c_.tabla, columnas, claves_.nombres, buscadas, filasDestino,
                        rechazo.sql)) {
    rechazo.descripcion = cnn_->Errors().Item(0).Description();
    rechazo.nativo = cnn_->Errors().Item(0).NativeError();
    return false;
  }
  const int n = static_cast<int>(claves_.nombres.size());
  for (int i = 0; i < filasDestino.size(); ++i)
    pares.insert(ClaveNormal(filasDestino.at(i).mid(0, n)), i);
  return true;
}

bool EscrituraDestino::LeeUna(const FilaLocal& fila, QList<QVariantList>& filasDestino,
                              Rechazo& rechazo) {
  QVariantList vw;
  ado::RecordsetPtr rs;
  if (!Ejecuta(cnn_, lectura_ + CondicionDeFila(fila, vw), vw, rechazo, &rs)) return false;
  if (rs->State() != ado::adStateOpen || rs->EOF()) return true;
  QVariantList r;
  for (int i = 0; i < rs->Fields().Count(); ++i) r << rs->Fields(i).Value();
  filasDestino << r;
  return true;
}

bool EscrituraDestino::InsertaOActualiza(Rechazo& rechazo) {
  QHash<QString, int> enDestino;
  QList<QVariantList> filasDestino;
  const bool sets = !claves_.nombres.isEmpty();
  if (sets && !LeeEnSets(enDestino, filasDestino, rechazo)) return false;
  // A target row that pairs with no local row writes its key in another form: the rows the
  // set did not pair are then looked up one by one.
  bool dudoso = false;
  if (sets && !filasDestino.isEmpty()) {
    QSet<QString> locales;
    for (const FilaLocal& f : c_.filas) locales.insert(ClaveNormal(ClaveDe(f)));
    for (auto it = enDestino.cbegin(); it != enDestino.cend() && !dudoso; ++it)
      dudoso = !locales.contains(it.key());
  }
  const bool inserta = d_.flags.startsWith(QLatin1Char('1'));
  const bool actualiza = d_.flags.size() >= 2 && d_.flags.at(1) == QLatin1Char('1');
  QList<const FilaLocal*> nuevas;
  for (const FilaLocal& fila : c_.filas) {
    forms::DoEvents();
    int i = sets ? enDestino.value(ClaveNormal(ClaveDe(fila)), -1) : -1;
    if (i < 0 && (dudoso || !sets)) {
      const qsizetype antes = filasDestino.size();
      if (!LeeUna(fila, filasDestino, rechazo)) return false;
      if (filasDestino.size() > antes) i = static_cast<int>(antes);
    }
    if (i >= 0) {
      if (actualiza && !Actualiza(fila, filasDestino.at(i), rechazo)) return false;
    } else if (inserta) {
      // Without a key every row is looked up alone, so it goes in before the next lookup.
      if (!sets && !Inserta({&fila}, rechazo)) return false;
      if (sets) nuevas << &fila;
    }
  }
  return Inserta(nuevas, rechazo);
}

// Compared with the letter case: a change of case alone is a change.
bool EscrituraDestino::Actualiza(const FilaLocal& fila, const QVariantList& destino,
                                 Rechazo& rechazo) {
  QString asignaciones;
  QVariantList valores;
  const int base = static_cast<int>(claves_.nombres.size());
  for (int j = 0; j < actualizables_.nombres.size(); ++j) {
    const QVariant& local = fila.valores.at(actualizables_.local.at(j));
    if (Texto(destino.value(base + j)) == Texto(local)) continue;
    if (!asignaciones.isEmpty()) asignaciones += QStringLiteral(", ");
    asignaciones += Identificador(actualizables_.nombres.at(j)) + QStringLiteral(" = ?");
    valores << local;
  }
  if (asignaciones.isEmpty()) return true;
  const QString w = CondicionDeFila(fila, valores);
  return Ejecuta(cnn_,
                 QStringLiteral("UPDATE ") + Identificador(c_.tabla) + QStringLiteral(" SET ") +
                     asignaciones + w,
                 valores, rechazo);
}

// Several rows a statement, within the servers' limits of rows and bound values.
bool EscrituraDestino::Inserta(const QList<const FilaLocal*>& filas, Rechazo& rechazo) {
  if (filas.isEmpty()) return true;
  QStringList nombres, marcas;
  for (const QString& col : insertables_.nombres) {
    nombres << Identificador(col);
    marcas << QStringLiteral("?");
  }
  const QString cabeza = QStringLiteral("INSERT INTO ") + Identificador(c_.tabla) +
                         QStringLiteral(" (") + nombres.join(QLatin1Char(',')) +
                         QStringLiteral(") VALUES ");
  const QString tupla = QLatin1Char('(') + marcas.join(QLatin1Char(',')) + QLatin1Char(')');
  const int porSentencia =
      std::clamp(2000 / std::max<int>(1, static_cast<int>(nombres.size())), 1, 1000);
  rechazo.enInsert = true;
  for (int desde = 0; desde < filas.size(); desde += porSentencia) {
    const int hasta = std::min<int>(desde + porSentencia, filas.size());
    QString sql = cabeza;
    QVariantList valores;
    for (int r = desde; r < hasta; ++r) {
      if (r > desde) sql += QLatin1Char(',');
      sql += tupla;
      for (int i : insertables_.local) valores << filas.at(r)->valores.at(i);
    }
    if (!Ejecuta(cnn_, sql, valores, rechazo)) return false;
  }
  rechazo.enInsert = false;
  return true;
}

bool EscrituraDestino::Borra(Rechazo& rechazo) {
  const QString cabeza = QStringLiteral("DELETE FROM ") + Identificador(c_.tabla);
  if (!c_.porSets) {
    for (const Pares& p : c_.pedidos) {
      QVariantList vw;
      const QString w = Condicion(p, c_.filtro, vw);
      if (!Ejecuta(cnn_, cabeza + w, vw, rechazo)) return false;
    }
    return true;
  }
  QList<QVariantList> buscadas;
  for (const Pares& p : c_.pedidos) {
    QVariantList v;
    for (const auto& par : p) v << par.second;
    buscadas << v;
  }
  const int paso = FilasPorSet(static_cast<int>(c_.claves.size()));
  for (int desde = 0; desde < buscadas.size(); desde += paso) {
    QVariantList vw;
    const QString w = CondicionDeSet(c_.claves, buscadas, desde,
                                     std::min<int>(desde + paso, buscadas.size()), vw);
    if (!Ejecuta(cnn_, cabeza + w, vw, rechazo)) return false;
  }
  return true;
}

}  // namespace exchange
