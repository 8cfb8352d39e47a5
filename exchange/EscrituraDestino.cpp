/*
 * Brings the rows of one change to a target database, or deletes them there. InsertaOActualiza
 * goes through the local rows in parts: it reads the matching target rows, updates those that
 * differ and inserts those that are lacking, as the target's flags allow. The column lists set up
 * by the constructor tie each target column to its position in the local row, and the reads,
 * comparisons and inserts all depend on that order. The first refused statement stops the work and
 * is described in Rechazo. No transaction is opened here, so statements that ran before a refusal
 * are not undone here.
 */
#include "exchange/EscrituraDestino.h"

#include "exchange/ActualizaGEmpresas.h"
#include "platform/ado/Connection.h"
#include "platform/forms/Runtime.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace exchange {

namespace {

QString Texto(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// Two numbers of one type write the same text.
bool MismoNumero(const QVariant& a, const QVariant& b, int tipo) {
  // Reads the stored values directly, without conversion: both must be non-null and of type tipo.
  // The default branch takes them for doubles, so a new type accepted by MismoTexto needs a case
  // of its own here.
  switch (tipo) {
    case QMetaType::LongLong:
      return *static_cast<const qlonglong*>(a.constData()) ==
             *static_cast<const qlonglong*>(b.constData());
    case QMetaType::Int:
      return *static_cast<const int*>(a.constData()) == *static_cast<const int*>(b.constData());
    case QMetaType::Bool:
      return *static_cast<const bool*>(a.constData()) == *static_cast<const bool*>(b.constData());
    default: {
      // Equal numbers write the same text, but for the sign of a zero.
      const double x = *static_cast<const double*>(a.constData()),
                   y = *static_cast<const double*>(b.constData());
      return x == y && std::signbit(x) == std::signbit(y);
    }
  }
}

// The values' texts are equal (a Null reads as an empty text); texts and values of one type
// are compared without writing them out. Each value's type is asked once: a row of many
// columns is compared value by value.
bool MismoTexto(const QVariant& a, const QVariant& b) {
  const int tipo = a.metaType().id();
  if (tipo == b.metaType().id()) {
    switch (tipo) {
      case QMetaType::UnknownType:
        return true;  // two Nulls
      case QMetaType::QString:
        // A Null text holds an empty one, and a Null reads as an empty text.
        return *static_cast<const QString*>(a.constData()) ==
               *static_cast<const QString*>(b.constData());
      case QMetaType::LongLong:
      case QMetaType::Int:
      case QMetaType::Bool:
      case QMetaType::Double:
        // A typed Null leaves the switch instead, since its stored number would otherwise pass for
        // a real 0.
        if (!a.isNull() && !b.isNull()) return MismoNumero(a, b, tipo);
        break;
      default:
        break;
    }
  }
  const bool nulo = a.isNull(), otroNulo = b.isNull();
  if (nulo && otroNulo) return true;
  // Values of different types meet here: the integer 5 equals the text "5", and a Null equals an
  // empty text, so neither difference causes an UPDATE.
  return Texto(a) == Texto(b);
}

// Letter case is ignored, so a column is left out however the target writes its name.
bool Excluida(const QString& c, std::initializer_list<const char*> nombres) {
  for (const char* n : nombres)
    if (c.compare(QLatin1String(n), Qt::CaseInsensitive) == 0) return true;
  return false;
}

// Position of the target's column in the local row, ignoring letter case, or -1 when the local
// table lacks it.
int IndiceLocal(const QStringList& locales, const QString& columna) {
  for (int i = 0; i < locales.size(); ++i)
    if (locales.at(i).compare(columna, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

}  // namespace

// Success is judged by the connection's error list after the call; only its first error is kept.
// *rs is assigned only on success, so a caller must not use it after false.
bool Ejecuta(const ado::ConnectionPtr& cnn, const QString& sql, const QVariantList& valores,
             Rechazo& rechazo, ado::RecordsetPtr* rs) {
  // A statement whose rows nobody reads needs no recordset.
  ado::RecordsetPtr r;
  std::vector<std::vector<QVariant>> ninguna;
  if (rs)
    r = cnn->ExecuteValues(sql, valores);
  else
    cnn->ExecuteValues(sql, valores, ninguna);
  if (cnn->Errors().Count() > 0) {
    rechazo.sql = sql;
    rechazo.descripcion = cnn->Errors().Item(0).Description();
    rechazo.nativo = cnn->Errors().Item(0).NativeError();
    return false;
  }
  if (rs) *rs = r;
  return true;
}

// Only references to the change and the target are kept, so both must outlive this object. With no
// rows the lists stay empty, which is enough for Borra, as it works from the change's own requests
// and keys.
EscrituraDestino::EscrituraDestino(const Cambio& c, const Destino& d, const ado::ConnectionPtr& cnn,
                                   const QStringList& todas)
    : c_(c), d_(d), cnn_(cnn) {
  if (c.filas.filas() == 0) return;
  for (const QString& k : c.claves) {
    claves_.nombres << SinCorchetes(k);
    claves_.local << IndiceLocal(c.columnas, SinCorchetes(k));
  }
  // The two lists leave out different columns: TRANSMISION, RECEPCION and IMAGEN are not inserted
  // but may be updated, while DescripcionAdicional is inserted but not updated.
  actualizables_ = Comunes(todas, {"ID", "IMAGE", "OBSERVACIONES", "DescripcionAdicional"});
  insertables_ =
      Comunes(todas, {"ID", "IMAGEN", "TRANSMISION", "RECEPCION", "OBSERVACIONES", "IMAGE"});
  QStringList lista;
  // Keys come first, then the compared columns. A key may also be among the latter and is then
  // read twice, which is harmless because values are fetched by position and not by name.
  for (const QString& col : claves_.nombres + actualizables_.nombres) lista << Identificador(col);
  lectura_ = QStringLiteral("SELECT ") + lista.join(QLatin1Char(',')) + QStringLiteral(" FROM ") +
             Identificador(c.tabla);
}

// Target columns the local table also has, leaving out the given names and the secrets.
EscrituraDestino::Lista EscrituraDestino::Comunes(const QStringList& todas,
                                                  std::initializer_list<const char*> fuera) const {
  Lista r;
  for (const QString& col : todas) {
    const int i = IndiceLocal(c_.columnas, col);
    // r.nombres and r.local grow together, so the same index always speaks of the same column in
    // both.
    if (i < 0 || Excluida(col, fuera) || EsCampoSecreto(c_.tabla, col)) continue;
    r.nombres << col;
    r.local << i;
  }
  return r;
}

QVariantList EscrituraDestino::ClaveDe(int fila) const {
  QVariantList r;
  for (int i : claves_.local) r << c_.filas.valor(fila, i);
  return r;
}

// The values are appended to valores in the order of their markers, after whatever the caller has
// already put there. Without key columns the row is found through the request it came from,
// together with the change's filter; with them, through its own key values and no filter.
QString EscrituraDestino::CondicionDeFila(int fila, QVariantList& valores) const {
  if (claves_.nombres.isEmpty())
    return Condicion(c_.pedidos.value(c_.pedidoDeFila.value(fila)), c_.filtro, valores);
  Pares pares;
  for (int k = 0; k < claves_.nombres.size(); ++k)
    pares.append({claves_.nombres.at(k), c_.filas.valor(fila, claves_.local.at(k))});
  return Condicion(pares, QString(), valores);
}

// Reads the target rows for the local rows from desde up to, but not including, hasta. pares
// receives, for each normalised key, the row's index in destino; if two target rows normalise
// alike, the later one replaces the earlier.
bool EscrituraDestino::LeeEnSets(int desde, int hasta, QHash<QString, int>& pares,
                                 FilasLeidas& destino, Rechazo& rechazo) {
  QList<QVariantList> buscadas;
  buscadas.reserve(hasta - desde);
  for (int f = desde; f < hasta; ++f) buscadas << ClaveDe(f);
  if (!LeeFilasPorClave(cnn_, c_.tabla, claves_.nombres + actualizables_.nombres, claves_.nombres,
                        buscadas, destino, rechazo.sql)) {
    rechazo.descripcion = cnn_->Errors().Item(0).Description();
    rechazo.nativo = cnn_->Errors().Item(0).NativeError();
    return false;
  }
  for (int i = 0; i < destino.filas(); ++i) {
    QVariantList k;
    // The key values are the first columns because the read asked for claves_.nombres first.
    for (int c = 0; c < claves_.nombres.size(); ++c) k << destino.valor(i, c);
    pares.insert(ClaveNormal(k), i);
  }
  return true;
}

// Finding no row is not a failure: the answer is true and destino does not grow, which is how
// EscribeParte tells the two apart.
bool EscrituraDestino::LeeUna(int fila, FilasLeidas& destino, Rechazo& rechazo) {
  QVariantList vw;
  ado::RecordsetPtr rs;
  if (!Ejecuta(cnn_, lectura_ + CondicionDeFila(fila, vw), vw, rechazo, &rs)) return false;
  if (rs->State() == ado::adStateOpen && !rs->EOF()) {
    destino.Agrega(*rs);
  }
  return true;
}

bool EscrituraDestino::InsertaOActualiza(Rechazo& rechazo) {
  const int total = c_.filas.filas();
  const bool sets = !claves_.nombres.isEmpty();
  // Without a key every row is looked up alone; with one, the rows go in parts small enough
  // that a part's rows are still at hand when they are compared.
  const int parte =
      sets ? std::min(kFilasPorParte, FilasPorSet(static_cast<int>(claves_.nombres.size())))
           : std::max(1, total);
  QList<int> nuevas;
  for (int desde = 0; desde < total; desde += parte) {
    const int hasta = std::min(desde + parte, total);
    if (!EscribeParte(desde, hasta, sets, nuevas, rechazo)) return false;
  }
  // Keyed rows the target lacks are gathered over all the parts and inserted last, so that they
  // fill multi-row statements instead of starting a new one for each part.
  return Inserta(nuevas, rechazo);
}

bool EscrituraDestino::EscribeParte(int desde, int hasta, bool sets, QList<int>& nuevas,
                                    Rechazo& rechazo) {
  QHash<QString, int> enDestino;
  FilasLeidas destino;
  if (sets && !LeeEnSets(desde, hasta, enDestino, destino, rechazo)) return false;
  QStringList claves;
  for (int f = desde; sets && f < hasta; ++f) claves << ClaveNormal(ClaveDe(f));
  // A target row that pairs with no local row writes its key in another form: the rows the
  // set did not pair are then looked up one by one.
  bool dudoso = false;
  if (sets && destino.filas() > 0) {
    const QSet<QString> locales(claves.cbegin(), claves.cend());
    for (auto it = enDestino.cbegin(); it != enDestino.cend() && !dudoso; ++it)
      dudoso = !locales.contains(it.key());
  }
  // The first flag allows inserts and the second updates: "10" only adds rows, "01" only changes
  // existing ones, and a lone "1" does not update.
  const bool inserta = d_.flags.startsWith(QLatin1Char('1'));
  const bool actualiza = d_.flags.size() >= 2 && d_.flags.at(1) == QLatin1Char('1');
  for (int fila = desde; fila < hasta; ++fila) {
    forms::DoEvents();
    int i = sets ? enDestino.value(claves.at(fila - desde), -1) : -1;
    if (i < 0 && (dudoso || !sets)) {
      const int antes = destino.filas();
      if (!LeeUna(fila, destino, rechazo)) return false;
      // The row just read was appended, so its index is the previous count. Appending also keeps
      // the indexes already held in enDestino valid.
      if (destino.filas() > antes) i = antes;
    }
    if (i >= 0) {
      if (actualiza && !Actualiza(fila, destino, i, rechazo)) return false;
    } else if (inserta) {
      // Without a key the row goes in before the next lookup, which may find it.
      if (!sets && !Inserta({fila}, rechazo)) return false;
      if (sets) nuevas << fila;
    }
  }
  return true;
}

// Compared as texts, with the letter case: a change of case alone is a change.
bool EscrituraDestino::Actualiza(int fila, const FilasLeidas& destino, int enDestino,
                                 Rechazo& rechazo) {
  QString asignaciones;
  QVariantList valores;
  // Skips the key columns at the start of each target row: with two keys, the first compared
  // column is at position 2.
  const int base = static_cast<int>(claves_.nombres.size());
  for (int j = 0; j < actualizables_.nombres.size(); ++j) {
    const QVariant& local = c_.filas.valor(fila, actualizables_.local.at(j));
    if (MismoTexto(destino.valor(enDestino, base + j), local)) continue;
    if (!asignaciones.isEmpty()) asignaciones += QStringLiteral(", ");
    asignaciones += Identificador(actualizables_.nombres.at(j)) + QStringLiteral(" = ?");
    valores << local;
  }
  // A row with no differences sends no statement.
  if (asignaciones.isEmpty()) return true;
  // The condition's values must follow the assigned ones, since markers are bound in order: for
  // "SET A = ?, B = ?" plus the condition, the list holds A, B and then the key.
  const QString w = CondicionDeFila(fila, valores);
  return Ejecuta(cnn_,
                 QStringLiteral("UPDATE ") + Identificador(c_.tabla) + QStringLiteral(" SET ") +
                     asignaciones + w,
                 valores, rechazo);
}

// Several rows a statement, within the servers' limits of rows and bound values.
bool EscrituraDestino::Inserta(const QList<int>& filas, Rechazo& rechazo) {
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
  // Up to 2000 bound values and 1000 rows a statement: 12 columns allow 166 rows, 1 column is held
  // to 1000, and more than 2000 columns still give 1, so the loop always advances.
  const int porSentencia =
      std::clamp(2000 / std::max<int>(1, static_cast<int>(nombres.size())), 1, 1000);
  // Stays true when a statement is refused, so the caller can tell that the refusal came from an
  // INSERT. It is cleared on success, because without a key further lookups and updates follow
  // with the same Rechazo.
  rechazo.enInsert = true;
  for (int desde = 0; desde < filas.size(); desde += porSentencia) {
    const int hasta = std::min<int>(desde + porSentencia, filas.size());
    QString sql = cabeza;
    sql.reserve(cabeza.size() + (hasta - desde) * (tupla.size() + 1));
    QVariantList valores;
    valores.reserve((hasta - desde) * insertables_.local.size());
    for (int r = desde; r < hasta; ++r) {
      if (r > desde) sql += QLatin1Char(',');
      sql += tupla;
      for (int i : insertables_.local) valores << c_.filas.valor(filas.at(r), i);
    }
    if (!Ejecuta(cnn_, sql, valores, rechazo)) return false;
  }
  rechazo.enInsert = false;
  return true;
}
// Without porSets, each request is a DELETE of its own with the change's filter. With it, requests
// are joined into statements of as many keys as FilasPorSet allows.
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
    // Only the values are kept and the names come from c_.claves, so each request must list its
    // pairs in the order of those keys.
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
