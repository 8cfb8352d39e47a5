/*
 * Loads the rows of a query into a tree, searches and ticks its nodes, and turns the choice into
 * returned codes. Cargar picks a builder from the text of sql; the builder resets the tree, runs
 * the query and hangs each row through ArmaPorPrefijo. The nodes lie in one flat vector and name
 * their parent by index, so they are only appended between two builds, and the selection is such
 * an index too. Aceptar and Cancelar set the results and finish through Ocultar.
 */
#include "lookup/ArbolConsulta.h"

#include <QHash>

#include "data/DB_Dll.h"
#include "data/Dll_Utiles.h"
#include "data/ModErrores.h"
#include "lookup/TextoLike.h"
#include "platform/ado/Recordset.h"
#include "platform/vb/RuntimeError.h"
#include "platform/vb/StepRunner.h"

namespace {

// The order by IdFamilia puts a parent before its children, which ArmaPorPrefijo needs. Empty
// codes are left out because their key would be "A", the root's own.
const QString kConsultaFamilias = QStringLiteral(
    "SELECT     TOP 100 PERCENT IdFamilia, Descripcion, "
    "(SELECT     TOP 1 idfamilia FROM @Admin_v_ta_familias a  "
    " Where a.IdFamilia < b.IdFamilia And (Len(LTrim(RTrim(a.IdFamilia))) < "
    "Len(LTrim(RTrim(b.IdFamilia)))) "
    " ORDER BY idfamilia DESC) AS [relative] FROM dbo.V_TA_FAMILIAS b Where IdFamilia<>'' ORDER "
    "BY IdFamilia");

bool Igual(const QString& a, const char* b) {
  return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// The rows of a query, field by field (GetRows); none when it cannot be opened.
std::vector<std::vector<QVariant>> Filas(const QString& sentencia) {
  ado::RecordsetPtr rs;
  gDB().AbrirRecordset(sentencia, rs);
  std::vector<std::vector<QVariant>> filas;
  // The state is tested before EOF, which a closed recordset cannot answer. GetRows is indexed by
  // field and then by row, so filas[0] holds the codes and filas[1] the descriptions.
  if (rs && rs->State() == ado::adStateOpen && !rs->EOF()) filas = rs->GetRows();
  if (rs) gDB().CierraRecordset(rs);
  return filas;
}

}  // namespace

// The hook, when set, takes the place of the error box. Callers pass the answer to
// vb::AnswerOfBox, which tells RunStep how to go on.
int ArbolConsulta::RespuestaError(const char* rutina) {
  if (informaError) return informaError(QLatin1String(rutina));
  return InformaError(ErrorActual(), 18, QString::fromLatin1(rutina));
}

void ArbolConsulta::Cargar() {
  Valores = QStringList();
  if (sql.contains(QLatin1String("v_ta_familias"), Qt::CaseInsensitive))
    ArmarTreeVFamilias();
  else
    ArmarTreeVAutomatico();
}

// The root must stay at index 0, since ArmaPorPrefijo uses that number for it. The selection is
// dropped because an old index would point at some other node of the new tree.
void ArbolConsulta::IniciaArbol() {
  nodos_.clear();
  nodos_.push_back({QStringLiteral("A"), QStringLiteral("Consulta..."), -1, false});
  seleccion_ = -1;
}

// The comparison minds letter case, unlike the prefix search of ArmaPorPrefijo, so "ab" and "AB"
// can both be nodes.
int ArbolConsulta::NodoDeClave(const QString& clave) const {
  for (int i = 0; i < int(nodos_.size()); ++i)
    if (nodos_[i].clave == clave) return i;
  return -1;
}

void ArbolConsulta::AgregaNodo(const QString& codigo, const QString& descripcion, int padre) {
  const QString clave = QLatin1Char('A') + codigo;
  // Both checks come before the node is added, so a refused row leaves the tree as it was. The
  // limit of 32767 nodes includes the root.
  if (NodoDeClave(clave) >= 0)
    vb::Raise(35602, QStringLiteral("La clave no es única en la colección"));
  if (nodos_.size() >= 32767) vb::Raise(6, QStringLiteral("Desbordamiento"));
  nodos_.push_back({clave, codigo + QStringLiteral(" - ") + descripcion, padre, false});
}

// Each code hangs under the longest code already in the tree that begins it (any case).
// Families sort by code, so a parent always comes before its children; a family whose parent
// is missing hangs under the root, not under an unrelated shorter code.
static void ArmaPorPrefijo(const std::vector<std::vector<QVariant>>& filas, const char* rutina,
                           ArbolConsulta& arbol,
                           const std::function<void(const QString&, const QString&, int)>& agrega,
                           const std::function<int(const char*)>& error) {
  (void)arbol;
  // No rows and a query that could not be opened look the same here: the tree keeps just its root.
  if (filas.empty()) return;
  QHash<QString, int> porClave;
  porClave.insert(QStringLiteral("A"), 0);
  // The index that the next added node will get. It starts at 1, so the tree must hold only the
  // root on entry, and it rises only after agrega has succeeded, so a refused row does not shift
  // the numbers of later parents.
  int siguiente = 1;
  const size_t n = filas[0].size();
  for (size_t r = 0; r < n; ++r) {
    // Each row is a step of its own, so an error is reported for that row and not for the whole
    // load.
    vb::RunStep(
        [&] {
          const QString codigo = gUtiles().ObtieneValorCampo(filas[0][r]);
          const QString descripcion =
              filas.size() > 1 ? gUtiles().ObtieneValorCampo(filas[1][r]) : QString();
          const QString clave = (QLatin1Char('A') + codigo).toUpper();
          int padre = 0;
          // Shortens the key one character at a time until a known one is found. With 01 and 0102
          // loaded, 010203 has the key A010203; A01020 is unknown, A0102 is found and becomes the
          // parent. At length 1 the key is "A", so a code without a parent, such as 05, ends under
          // the root.
          for (qsizetype largo = clave.size() - 1; largo >= 1; --largo) {
            const auto it = porClave.constFind(clave.left(largo));
            if (it != porClave.cend()) {
              padre = it.value();
              break;
            }
          }
          agrega(codigo, descripcion, padre);
          // When two codes differ only in case, the first one keeps the entry and receives the
          // children of both.
          if (!porClave.contains(clave)) porClave.insert(clave, siguiente);
          ++siguiente;
        },
        [&](int) { return vb::AnswerOfBox(error(rutina)); });
  }
}

void ArbolConsulta::ArmarTreeVFamilias() {
  IniciaArbol();
  // The fixed query replaces the one given. It names v_ta_familias as well, so a later Cargar or
  // NuevaBusqueda comes back to this builder.
  sql = kConsultaFamilias;
  auto agrega = [this](const QString& c, const QString& d, int p) { AgregaNodo(c, d, p); };
  auto error = [this](const char* r) { return RespuestaError(r); };
  // This outer step covers the query itself; errors of single rows are handled inside
  // ArmaPorPrefijo.
  vb::RunStep([&] { ArmaPorPrefijo(Filas(sql), "ArmarTreeVFamilias", *this, agrega, error); },
              [&](int) { return vb::AnswerOfBox(RespuestaError("ArmarTreeVFamilias")); });
  NodosCambiaron();
}

// Runs sql as it stands and reads its columns by position: first the code, then the description,
// if there is one. A parent is looked for only among earlier rows, so the query should sort by
// code.
void ArbolConsulta::ArmarTreeVAutomatico() {
  IniciaArbol();
  auto agrega = [this](const QString& c, const QString& d, int p) { AgregaNodo(c, d, p); };
  auto error = [this](const char* r) { return RespuestaError(r); };
  vb::RunStep([&] { ArmaPorPrefijo(Filas(sql), "ArmarTreeVAutomatico", *this, agrega, error); },
              [&](int) { return vb::AnswerOfBox(RespuestaError("ArmarTreeVAutomatico")); });
  NodosCambiaron();
}

std::vector<int> ArbolConsulta::Hijos(int nodo) const {
  std::vector<int> hijos;
  for (int i = 0; i < int(nodos_.size()); ++i)
    if (nodos_[i].padre == nodo) hijos.push_back(i);
  return hijos;
}

void ArbolConsulta::Selecciona(int nodo) {
  // -1 is accepted and clears the selection; other indexes outside the tree are ignored without a
  // notice.
  if (nodo < -1 || nodo >= int(nodos_.size())) return;
  seleccion_ = nodo;
  SeleccionCambio();
}

void ArbolConsulta::CambiaTextoBusqueda(const QString& texto) {
  texto_ = texto;
  for (int i = 0; i < int(nodos_.size()); ++i) {
    const QString& t = nodos_[i].texto;
    // "0102 - Telas" splits into the code 0102 and the description Telas. The root has no hyphen,
    // so its whole text counts as description, and an empty search text selects it. Without a
    // match the selection stays.
    const qsizetype guion = t.indexOf(QLatin1Char('-'));
    const QString codigo = guion < 0 ? QString() : t.left(guion).trimmed();
    const QString descripcion = guion < 0 ? t : t.mid(guion + 1).trimmed();
    if (codigo.startsWith(texto, Qt::CaseInsensitive) ||
        descripcion.startsWith(texto, Qt::CaseInsensitive)) {
      Selecciona(i);
      return;
    }
  }
}

void ArbolConsulta::BusquedaServidor() {
  vb::IgnoreErrors([&] {
    CampoBusqueda = QStringLiteral("Descripcion");
    // The condition has to stand before the ORDER BY, so the query is cut there: "select a from t
    // order by a" gets its WHERE between t and order. A query that already has a WHERE gets AND
    // instead, so a second search in ArmarTreeVAutomatico narrows the first.
    const qsizetype orden = sql.indexOf(QLatin1String("order by"), 0, Qt::CaseInsensitive);
    const QString cabeza = orden < 0 ? sql : sql.left(orden);
    const QString cola = orden < 0 ? QString() : sql.mid(orden);
    const bool conWhere = sql.contains(QLatin1String("where"), Qt::CaseInsensitive);
    sql = cabeza + (conWhere ? QStringLiteral(" AND ") : QStringLiteral(" WHERE ")) +
          QStringLiteral("Descripcion LIKE ") +
          consultas::LiteralLike(consultas::PatronContieneLiteral(texto_)) + QLatin1Char(' ') +
          cola;
    texto_.clear();
  });
  Cargar();
}

// Rebuilds the tree from the current sql but, unlike Cargar, leaves Valores alone.
void ArbolConsulta::NuevaBusqueda() {
  vb::IgnoreErrors([&] {
    if (sql.contains(QLatin1String("v_ta_familias"), Qt::CaseInsensitive))
      ArmarTreeVFamilias();
    else
      ArmarTreeVAutomatico();
  });
}

// The returned column decides where the code is looked up. CODIGO is tried in TA_CCOSTO first and
// in MA_CUENTAS only if it is not there; a column outside these three gives nothing and asks no
// table.
std::optional<QString> ArbolConsulta::BuscaCodigo(const QString& codigo) const {
  struct Donde {
    const char* tabla;
    const char* campo;
  };
  std::vector<Donde> donde;
  if (Igual(CampoDevuelto, "IDFAMILIA"))
    donde = {{"@admin_V_TA_FAMILIAS", "IDFAMILIA"}};
  else if (Igual(CampoDevuelto, "IDPOSICION"))
    donde = {{"MA_POSICIONES", "IDPOSICION"}};
  else if (Igual(CampoDevuelto, "CODIGO"))
    donde = {{"TA_CCOSTO", "CODIGO"}, {"MA_CUENTAS", "CODIGO"}};
  for (const Donde& d : donde) {
    ado::RecordsetPtr rs;
    if (gDB().ExisteEnTabla(QLatin1String(d.tabla), codigo, QLatin1String(d.campo), &rs, 8,
                            QString(), true)) {
      // The value comes from the table's row, not from the node, and is read before the recordset
      // closes.
      const QString valor = gUtiles().ObtieneValorCampo(rs->Fields(CampoDevuelto).Value());
      gDB().CierraRecordset(rs);
      return valor;
    }
    if (rs) gDB().CierraRecordset(rs);
  }
  return std::nullopt;
}

void ArbolConsulta::Aceptar() {
  vb::RunStep(
      [&] {
        const bool conocido = Igual(CampoDevuelto, "IDFAMILIA") ||
                              Igual(CampoDevuelto, "IDPOSICION") || Igual(CampoDevuelto, "CODIGO");
        if (!CheckBoxes) {
          // Without a selection the error goes to the handler below and the dialog is not hidden
          // by this pass.
          if (seleccion_ < 0) vb::Raise(91, QStringLiteral("No hay un elemento elegido"));
          const QString codigo = nodos_[seleccion_].Codigo();
          // A known column whose code is not found returns an empty value; an unknown column
          // leaves ValorDevuelto as it was.
          if (conocido) ValorDevuelto = BuscaCodigo(codigo).value_or(QString());
          Ocultar();
          return;
        }
        if (!Valores) Valores = QStringList();
        for (const NodoConsulta& n : nodos_) {
          if (!n.tildado) continue;
          // Ticked positions are checked against their table and dropped when missing. Ticked
          // codes of the other two columns are taken from the nodes without a query, in tree
          // order.
          if (Igual(CampoDevuelto, "IDPOSICION")) {
            if (const std::optional<QString> v = BuscaCodigo(n.Codigo())) Valores->append(*v);
          } else if (conocido) {
            Valores->append(n.Codigo().trimmed());
          }
        }
        Ocultar();
      },
      [&](int) { return vb::AnswerOfBox(RespuestaError("cmdAceptar_Click")); });
}

void ArbolConsulta::Cancelar() {
  ValorDevuelto.clear();
  CmpsDevueltos.reset();
  // No list at all marks a cancelled dialog; accepting with nothing ticked gives an empty list.
  Valores.reset();
  Ocultar();
}

void ArbolConsulta::Ocultar() {
  oculto_ = true;
  AlOcultar();
}

void ArbolConsulta::Tilda(int nodo, bool tildado) {
  if (nodo < 0 || nodo >= int(nodos_.size())) return;
  nodos_[nodo].tildado = tildado;
  // Goes down level by level: each pass ticks the children of the last level and makes them the
  // next one. Ancestors are not touched, so a parent can stay ticked above an unticked child.
  std::vector<int> nivel{nodo};
  for (int profundidad = 0; profundidad < 6 && !nivel.empty(); ++profundidad) {
    std::vector<int> siguiente;
    for (int p : nivel)
      for (int h : Hijos(p)) {
        nodos_[h].tildado = nodos_[p].tildado;
        siguiente.push_back(h);
      }
    nivel = std::move(siguiente);
  }
  NodosCambiaron();
}
