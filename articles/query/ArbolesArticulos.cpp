/*
 * Turns query rows into flat node lists in which a parent always precedes its children, and turns
 * a chosen rubro key back into its parts. The rubro tree builds each key by extending its
 * parent's, so ExtraeRubroTipoProveedor can split it again by position. The family tree has no
 * such levels in its rows and derives nesting from code prefixes instead.
 */
#include "articles/query/ArbolesArticulos.h"

#include <QSet>

namespace consulta {

namespace {

// Null, empty and blank codes all become the text NULL, so they share one node. The result is
// never empty, which lets an empty string mean "no previous value" in ArmaArbolRubros.
QString valor(const QVariant& v) {
  const QString s = v.isNull() ? QString() : v.toString().trimmed();
  return s.isEmpty() ? QStringLiteral("NULL") : s;
}

QString texto(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

bool distinto(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) != 0; }

}  // namespace

std::vector<NodoArbol> ArmaArbolRubros(const std::vector<FilaRubro>& filas, bool pListasCompras) {
  std::vector<NodoArbol> nodos;
  if (filas.empty()) return nodos;
  const QString raiz = QStringLiteral("D|");
  nodos.push_back({raiz, QStringLiteral("(Todos)"), QString(), 0});
  QSet<QString> claves{raiz};
  const auto agrega = [&](NodoArbol n) {
    if (claves.contains(n.clave)) return;  // the tree refuses a key it already has
    claves.insert(n.clave);
    nodos.push_back(std::move(n));
  };
  QString rubroAnt, tipoAnt, provAnt;
  bool primera = true;
  for (const FilaRubro& f : filas) {
    const QString rubro = valor(f.idRubro);
    const QString tipo = valor(f.idTipo);
    const QString prov = pListasCompras ? valor(f.proveedor) : QString();
    const QString claveRubro = raiz + rubro + QLatin1Char('|');
    const QString claveTipo = claveRubro + tipo + QLatin1Char('|');
    if (primera || distinto(rubro, rubroAnt)) {
      // A new rubro forgets the lower levels, so a brand repeated under it gets its own node: rows
      // 1/3 and 2/3 give D|1|3| and D|2|3|.
      tipoAnt.clear();
      provAnt.clear();
      agrega({claveRubro,
              rubro == QLatin1String("NULL") ? QStringLiteral("(Sin Rubro Asociado)")
                                             : rubro + QLatin1Char('-') + texto(f.descrRubros),
              raiz, 1});
    }
    if (primera || distinto(tipo, tipoAnt)) {
      provAnt.clear();
      agrega({claveTipo,
              tipo == QLatin1String("NULL") ? QStringLiteral("(Sin Marca Asociada)")
                                            : tipo + QLatin1Char('-') + texto(f.descrTipo),
              claveRubro, 2});
    }
    // Purchase rows are sorted by family before supplier, so one supplier can return under the
    // same brand. With suppliers 7, 8, 7 the last row differs from the one before it, and only the
    // set of keys stops a second node.
    if (pListasCompras && (primera || distinto(prov, provAnt))) {
      agrega({claveTipo + prov + QLatin1Char('|'),
              prov == QLatin1String("NULL") ? QStringLiteral("(Sin Proveedor Asociado)")
                                            : prov + QLatin1Char('-') + texto(f.razonSocial),
              claveTipo, 3});
    }
    rubroAnt = rubro;
    tipoAnt = tipo;
    provAnt = prov;
    primera = false;
  }
  return nodos;
}

// Rows must arrive with shorter codes before the longer ones they begin. For 01, 0101, 010102,
// 0201 the chain grows to three levels and then unwinds to the root for 0201. If 0101 came before
// 01, both would hang from the root. The root is never popped, so there is always a parent to
// take.
std::vector<NodoArbol> ArmaArbolFamilias(const std::vector<FilaFamilia>& filas) {
  std::vector<NodoArbol> nodos{{QStringLiteral("A"), QStringLiteral("(Todas)"), QString(), 0}};
  QSet<QString> claves{QStringLiteral("A")};
  // The chain of ancestors of the current node, the root first.
  std::vector<QString> camino{QStringLiteral("A")};
  for (const FilaFamilia& f : filas) {
    const QString codigo = f.codigo.isNull() ? QString() : f.codigo.toString().trimmed();
    const QString clave =
        QStringLiteral("A") + (codigo.isEmpty() ? QStringLiteral("NULL") : codigo);
    const QString textoNodo = codigo.isEmpty()
                                  ? QStringLiteral("(Sin Familia Asociada)")
                                  : codigo + QStringLiteral(" - ") + texto(f.descripcion);
    if (claves.contains(clave)) continue;  // the current node stays; the next row follows
    // The parent is the nearest node of the chain whose code begins this one: a family whose
    // parent level is missing (0201 without 02) stands under the root, not under the family
    // read before it.
    while (camino.size() > 1 && !(camino.back().size() < clave.size() &&
                                  clave.startsWith(camino.back(), Qt::CaseInsensitive)))
      camino.pop_back();
    claves.insert(clave);
    nodos.push_back({clave, textoNodo, camino.back(), 1});
    camino.push_back(clave);
  }
  return nodos;
}

// The LEFT JOINs keep pairs whose rubro or brand is null; inner joins would lose the articles that
// belong under the "(Sin ...)" nodes.
QString SqlArbolRubros(bool pListasCompras) {
  if (pListasCompras)
    return QStringLiteral(
        "SELECT * FROM V_ConsultaDeRubroTipoProveedor ORDER BY IDRubro,IdTipo,idfamilia,Proveedor");
  return QStringLiteral(
      "SELECT d.IdRubro AS idRubro, r.DESCRIPCION AS DescrRubros, d.IdTipo AS idTipo, "
      "t.DESCRIPCION AS DescrTipo FROM (SELECT DISTINCT IdRubro, IdTipo FROM V_MA_ARTICULOS) d "
      "LEFT JOIN V_TA_RUBROS r ON r.idrubro = d.IdRubro "
      "LEFT JOIN V_TA_TIPOARTICULO t ON t.IdTipo = d.IdTipo ORDER BY d.IdRubro, d.IdTipo");
}

// Each pass reads between two bars and keeps the closing one as the opening bar of the next part.
// D|12|3| becomes |12|3|, giving Rubro 12, then |3|, giving Tipo 3, then a lone bar that ends the
// loop. The root D| leaves every field empty. A part written as NULL is returned as that text,
// which CondicionesArbol recognises.
RubroTipoProveedor ExtraeRubroTipoProveedor(const QString& Clave) {
  RubroTipoProveedor r;
  QString resto = Clave.mid(1);
  for (QString* destino : {&r.Rubro, &r.Tipo, &r.Proveedor}) {
    if (resto.trimmed().isEmpty()) break;
    const int a = resto.indexOf(QLatin1Char('|'));
    const int b = a < 0 ? -1 : resto.indexOf(QLatin1Char('|'), a + 1);
    if (a < 0 || b < 0) break;
    *destino = resto.mid(a + 1, b - a - 1);
    resto = resto.mid(b);
  }
  return r;
}

}  // namespace consulta
