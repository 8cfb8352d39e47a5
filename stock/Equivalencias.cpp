/*
 * Converts article quantities between units with the coefficients of S_TA_EQUIV. ConvierteAUnidad
 * and ConvierteDesdeUnidad both ask IdArticuloTieneEquivalencias for an operator and a
 * coefficient; it looks for a direct row, then the reversed one and, for kilograms, a way through
 * the article's own unit. BuscaFila serves these lookups with a query of its own, or from one
 * shared store of rows while a MemoriaEquivalencias lives. AnticipaEquivalencias fills that store
 * ahead for many articles, and does nothing unless such an object already exists.
 */
#include "stock/Equivalencias.h"

#include "data/DB_Dll.h"
#include "platform/vb/Conversion.h"
#include "session/ModSesion.h"
#include "stock/LiteralStock.h"

#include <QHash>
#include <QVariant>

#include <optional>

using namespace stock;

namespace {

// A code as the database compares it: case, accents and trailing blanks do not count.
QString Clave(const QString& codigo) {
  // Plain ASCII has no accents to take apart: only its case and trailing blanks count.
  bool ascii = true;
  for (const QChar c : codigo) ascii = ascii && c.unicode() < 128;
  // Both ways must agree: "TE" leaves here as "te", and "Té" reaches the same "te" through the
  // longer way, so either spelling finds the same entry.
  if (ascii) {
    QString r = codigo.toLower();
    while (r.endsWith(QLatin1Char(' '))) r.chop(1);
    return r;
  }
  // Form D splits an accented letter into its base letter and a combining mark; dropping the marks
  // turns "Ñ" into "n".
  QString r;
  for (const QChar c : codigo.normalized(QString::NormalizationForm_D))
    if (c.category() != QChar::Mark_NonSpacing) r.append(c.toCaseFolded());
  while (r.endsWith(QLatin1Char(' '))) r.chop(1);
  return r;
}

// The rows of one article: (IDUNIDAD, IDUNIDAD_EQUIV) -> Coeficiente, the first row kept.
using FilasArticulo = QHash<QString, QVariant>;

struct Memoria {
  // The innermost living MemoriaEquivalencias; while null, BuscaFila queries the table on every
  // call.
  MemoriaEquivalencias* activa = nullptr;
  // Keyed by Clave of the code cut to 25. An entry with no rows is an answer too: the article was
  // asked for and has no equivalences.
  QHash<QString, FilasArticulo> articulos;
  // the article of the last lookup as the caller wrote it: a line asks for it several times
  std::optional<QString> ultimo;
  // Belongs to the article in ultimo and means nothing while ultimo is unset.
  FilasArticulo filasUltimo;
};

Memoria& gMemoria() {
  static Memoria m;
  return m;
}

// The separator keeps ("ab", "c") apart from ("a", "bc"). Each half goes through Clave on its own,
// so trailing blanks of the first unit are dropped as well.
QString ClaveFila(const QString& primera, const QString& segunda) {
  return Clave(primera) + QChar(0x1f) + Clave(segunda);
}

// The reference points into the shared hash and holds only until that hash changes; FilasDe copies
// the rows at once for that reason.
const FilasArticulo& FilasLeidas(const QString& articulo) {
  const QString codigo = Codigo(articulo.trimmed(), 25);
  auto& articulos = gMemoria().articulos;
  const auto hallado = articulos.constFind(Clave(codigo));
  if (hallado != articulos.constEnd()) return *hallado;
  FilasArticulo filas;
  ado::RecordsetPtr rs =
      Consulta(QStringLiteral("SELECT IDUNIDAD, IDUNIDAD_EQUIV, Coeficiente FROM  S_TA_EQUIV  "
                              "with(nolock)  WHERE IdArticulo = ") +
               Texto(codigo));
  for (; !rs->EOF(); rs->MoveNext()) {
    const QString clave = ClaveFila(gUtiles().ObtieneValorCampo(rs->Fields(0)),
                                    gUtiles().ObtieneValorCampo(rs->Fields(1)));
    // Of two rows with the same pair of units the first one read stays, as the single-row query in
    // BuscaFila also takes its first row.
    if (!filas.contains(clave)) filas.insert(clave, rs->Fields(2).Value());
  }
  return *articulos.insert(Clave(codigo), filas);
}

const FilasArticulo& FilasDe(const QString& articulo) {
  Memoria& m = gMemoria();
  if (!m.ultimo || *m.ultimo != articulo) {
    // Rows first, name second: if the read throws, ultimo still names the article whose rows are
    // held.
    m.filasUltimo = FilasLeidas(articulo);
    m.ultimo = articulo;
  }
  return m.filasUltimo;
}

// The rows of one read (IdArticulo first) by the articles they belong to.
void AgregaFilas(const ado::RecordsetPtr& rs, const QHash<QString, QString>& deClave,
                 QHash<QString, FilasArticulo>& filas) {
  for (; !rs->EOF(); rs->MoveNext()) {
    // The table may hold the code in another case or with trailing blanks, so the row is matched
    // by its key and filed under the code that was asked for.
    const auto de = deClave.constFind(Clave(gUtiles().ObtieneValorCampo(rs->Fields(0))));
    if (de == deClave.cend()) continue;
    FilasArticulo& f = filas[*de];
    const QString clave = ClaveFila(gUtiles().ObtieneValorCampo(rs->Fields(1)),
                                    gUtiles().ObtieneValorCampo(rs->Fields(2)));
    if (!f.contains(clave)) f.insert(clave, rs->Fields(3).Value());
  }
}

// Null is checked when a row is used and not when it is loaded, so a Null coefficient in a row
// nobody asks for stops nothing.
double Coeficiente(const QVariant& valor) {
  if (vb::IsNull(valor))
    throw vb::RuntimeError(94, QStringLiteral("Uso no válido de Null: coeficiente de equivalencia"),
                           QStringLiteral("IdArticuloTieneEquivalencias"));
  return vb::CDbl(valor);
}

// The coefficient of the row (primera, segunda) of the article; a Null one is an error.
bool BuscaFila(const QString& articulo, const QString& primera, const QString& segunda,
               double& coeficiente) {
  // Both ways cut and compare the codes alike and leave coeficiente untouched when they return
  // false.
  if (gMemoria().activa) {
    const FilasArticulo& filas = FilasDe(articulo);
    if (filas.isEmpty()) return false;
    const auto fila =
        filas.constFind(ClaveFila(Codigo(primera.trimmed()), Codigo(segunda.trimmed())));
    if (fila == filas.constEnd()) return false;
    coeficiente = Coeficiente(*fila);
    return true;
  }
  ado::RecordsetPtr rs =
      Consulta(QStringLiteral("SELECT * FROM  S_TA_EQUIV  with(nolock)  WHERE IdArticulo = ") +
               Texto(Codigo(articulo.trimmed(), 25)) + QStringLiteral(" AND IDUNIDAD = ") +
               Texto(Codigo(primera.trimmed())) + QStringLiteral(" AND IDUNIDAD_EQUIV = ") +
               Texto(Codigo(segunda.trimmed())));
  if (rs->EOF()) return false;
  coeficiente = Coeficiente(rs->Fields(QStringLiteral("Coeficiente")).Value());
  return true;
}

}  // namespace

MemoriaEquivalencias::MemoriaEquivalencias() : anterior_(gMemoria().activa) {
  gMemoria().activa = this;
}

// Objects must end in the reverse order of their creation, since each puts back the one it found.
// An inner one leaves the rows in place for the outer.
MemoriaEquivalencias::~MemoriaEquivalencias() {
  Memoria& m = gMemoria();
  m.activa = anterior_;
  if (anterior_) return;
  m.articulos.clear();
  m.ultimo.reset();
  m.filasUltimo.clear();
}

// Queries on each call, even while a MemoriaEquivalencias lives; a caller that passes UnidadBase
// to IdArticuloTieneEquivalencias avoids it.
QString ObtieneUnidadBase(const QString& IdArticulo) {
  ado::RecordsetPtr rs =
      Consulta(QStringLiteral("SELECT IDUNIDAD FROM V_MA_ARTICULOS WHERE IDARTICULO = ") +
               Texto(Codigo(IdArticulo, 25)));
  if (rs->EOF())
    throw vb::RuntimeError(3021, QStringLiteral("El artículo ") + IdArticulo.trimmed() +
                                     QStringLiteral(" no existe."));
  return gUtiles().ObtieneValorCampo(rs->Fields(0)).trimmed();
}

bool IdArticuloTieneEquivalencias(const QString& IdArticulo, const QString& Unidad,
                                  QString& Operador, QString& UnidadBase, double& Coeficiente,
                                  bool& SinUnidadBase) {
  Coeficiente = 0;
  SinUnidadBase = false;
  bool hallada = false;
  ConReintento(QStringLiteral("IdArticuloTieneEquivalencias"), [&] {
    // Reset inside the body too, so that a repeated run does not start from an earlier result.
    hallada = false;
    const QString base = UnidadBase.isEmpty() ? ObtieneUnidadBase(IdArticulo) : UnidadBase;
    if (EsBlanco(base)) {
      SinUnidadBase = true;
      return;
    }
    UnidadBase = base;
    // every way below needs a row of the article
    if (gMemoria().activa && FilasDe(IdArticulo).isEmpty()) return;
    double c = 0;
    // A row (base, Unidad, 12) says one base is 12 of Unidad, so 24 of Unidad / 12 = 2 of the
    // base.
    if (BuscaFila(IdArticulo, UnidadBase, Unidad, c)) {
      Operador = QStringLiteral("/"), Coeficiente = c, hallada = true;
      return;
    }
    // The row the other way round, (Unidad, base, 12): 2 of Unidad * 12 = 24 of the base.
    if (BuscaFila(IdArticulo, Unidad, UnidadBase, c)) {
      Operador = QStringLiteral("*"), Coeficiente = c, hallada = true;
      return;
    }
    if (!Igual(Codigo(Unidad.trimmed()), Codigo(gUnidadMedidaKG.trimmed())) || EsBlanco(Unidad))
      return;
    // Through the article's own unit A: one base is c1 of A and one kilogram c2 of A, so a
    // quantity in kilograms times c2 / c1 is the quantity in the base unit.
    ado::RecordsetPtr rs = Consulta(
        QStringLiteral("SELECT IDUNIDAD FROM V_MA_ARTICULOS  with(nolock)  WHERE IdArticulo = ") +
        Texto(Codigo(IdArticulo.trimmed(), 25)));
    if (rs->EOF()) return;
    const QString propia = gUtiles().ObtieneValorCampo(rs->Fields(0));
    // With the own unit equal to the base, the kilogram row needed below is the one the second
    // lookup has just missed.
    if (Igual(Codigo(propia), Codigo(UnidadBase))) return;
    double c1 = 0, c2 = 0;
    if (!BuscaFila(IdArticulo, UnidadBase, propia, c1)) return;
    if (!BuscaFila(IdArticulo, Unidad, propia, c2)) return;
    if (c1 == 0) throw vb::RuntimeError(11, QStringLiteral("División por cero"));
    // With c1 = 10 and c2 = 2 the coefficient is 0.2: 5 kg are 10 of A, which is 1 base, and 5 *
    // 0.2 = 1.
    Coeficiente = c2 / c1;
    Operador = QStringLiteral("*");
    hallada = true;
  });
  return hallada;
}

// A coefficient such as 0.00004 arrives here as 0 while the result is still true, so callers that
// divide by it must check.
bool IdArticuloTieneEquivalencias(const QString& IdArticulo, const QString& Unidad,
                                  QString& Operador, QString& UnidadBase, vb::Currency& Coeficiente,
                                  bool& SinUnidadBase) {
  double c = 0;
  const bool hallada =
      IdArticuloTieneEquivalencias(IdArticulo, Unidad, Operador, UnidadBase, c, SinUnidadBase);
  Coeficiente = vb::Currency::fromDouble(c);
  return hallada;
}

// UnidadOrigen is passed as the base, so the relation found runs from destination to origin and is
// applied backwards: "*" divides and "/" multiplies. With a row (CAJA, UN, 12), 24 UN into CAJA
// finds "*" 12 and gives 24 / 12 = 2.
vb::Currency ConvierteAUnidad(const QString& IdArticulo, const QString& UnidadOrigen,
                              vb::Currency Cantidad, const QString& UnidadDestino) {
  if (Cantidad == vb::Currency()) return Cantidad;
  if (Igual(UnidadOrigen, UnidadDestino)) return Cantidad;
  // the article just looked up has no rows: no unit converts, whatever the base
  const Memoria& m = gMemoria();
  // An empty UnidadOrigen is kept out of this shortcut: the base must then be read from the
  // article, which raises an error when the article does not exist.
  if (m.activa && !UnidadOrigen.isEmpty() && m.ultimo && *m.ultimo == IdArticulo &&
      m.filasUltimo.isEmpty())
    return vb::Currency();
  QString operador, base = UnidadOrigen;
  double c = 0;
  bool sinBase = false;
  if (!IdArticuloTieneEquivalencias(IdArticulo, UnidadDestino, operador, base, c, sinBase))
    return vb::Currency();
  if (operador == QLatin1String("*")) {
    if (c == 0) throw vb::RuntimeError(11, QStringLiteral("División por cero"));
    return vb::Currency::fromDouble(Cantidad.toDouble() / c);
  }
  if (operador == QLatin1String("/")) return vb::Currency::fromDouble(c * Cantidad.toDouble());
  return vb::Currency();
}

// Here the destination is the base, so the operator applies as it stands: 24 UN into CAJA with a
// row (CAJA, UN, 12) finds "/" 12 and gives 2.
double ConvierteDesdeUnidad(const QString& IdArticulo, const QString& UnidadDestino,
                            double Cantidad, const QString& UnidadOrigen) {
  if (Cantidad == 0) return Cantidad;
  if (Igual(UnidadDestino, UnidadOrigen)) return Cantidad;
  QString operador, base = UnidadDestino;
  double c = 0;
  bool sinBase = false;
  if (!IdArticuloTieneEquivalencias(IdArticulo, UnidadOrigen, operador, base, c, sinBase))
    return Cantidad;
  if (operador == QLatin1String("*")) return c * Cantidad;
  if (operador == QLatin1String("/")) {
    if (c == 0) throw vb::RuntimeError(11, QStringLiteral("División por cero"));
    return Cantidad / c;
  }
  return 0;
}

// A coefficient of 0, as left by a search that found nothing, returns the amount unchanged and
// keeps the division from being reached. Any operator other than "*" and "/" gives 0. Example: 10
// "/" 3 is 3.3333.
vb::Currency AplicaEquivalencia(vb::Currency Cantidad, const QString& Operador,
                                double Coeficiente) {
  if (Cantidad == vb::Currency() || Coeficiente == 0) return Cantidad;
  if (Operador == QLatin1String("*"))
    return vb::Currency::fromDouble(Cantidad.toDouble() * Coeficiente);
  if (Operador == QLatin1String("/"))
    return vb::Currency::fromDouble(Cantidad.toDouble() / Coeficiente);
  return vb::Currency();
}

void AnticipaEquivalencias(const QStringList& articulos) {
  auto& memoria = gMemoria().articulos;
  if (!gMemoria().activa) return;
  QHash<QString, QString> deClave;  // an article's key -> its stored code
  QString lista;
  for (const QString& a : articulos) {
    const QString limpio = a.trimmed();
    const QString codigo = Codigo(limpio, 25);
    const QString clave = Clave(codigo);
    // Blank codes, articles already in the store and repeats under another spelling are skipped,
    // so the list names each article once.
    if (limpio.isEmpty() || memoria.contains(clave) || deClave.contains(clave)) continue;
    deClave.insert(clave, codigo);
    if (!lista.isEmpty()) lista += QLatin1String(", ");
    AgregaTexto(lista, codigo);
  }
  // Nothing left to ask for: IN () with an empty list would not be valid SQL.
  if (deClave.isEmpty()) return;
  QHash<QString, FilasArticulo> filas;
  AgregaFilas(Consulta(QStringLiteral("SELECT IdArticulo, IDUNIDAD, IDUNIDAD_EQUIV, Coeficiente "
                                      "FROM  S_TA_EQUIV  with(nolock)  WHERE IdArticulo IN (") +
                       lista + QLatin1Char(')')),
              deClave, filas);
  // an article without rows is answered too: it has no equivalences
  for (auto it = deClave.cbegin(); it != deClave.cend(); ++it)
    memoria.insert(it.key(), filas.value(it.value()));
}
