#pragma once
// The two trees of the article query window built from their rows, as lists of nodes the
// view adds in order: the rubro tree (rubro, brand and, for purchase lists, supplier) and
// the family tree nested by the length of the family codes.

#include <QString>
#include <QVariant>

#include <vector>

namespace consulta {

struct NodoArbol {
  QString clave;
  QString texto;
  QString padre;   // empty for a root
  int imagen = 0;  // 0: none
};

// One row of VT_RubroTipoDescripciones (or V_ConsultaDeRubroTipoProveedor).
struct FilaRubro {
  QVariant idRubro, descrRubros, idTipo, descrTipo, proveedor, razonSocial;
};
// Nothing (not even the root) when there are no rows. A key met again is not added twice.
std::vector<NodoArbol> ArmaArbolRubros(const std::vector<FilaRubro>& filas, bool pListasCompras);

// The rows of the rubro tree. Without purchase lists the tree needs only each rubro and brand
// that has articles, in order, with their descriptions: those pairs come from an index of the
// articles, and only they meet the category and brand tables, where the view of every
// combination (family and supplier too) would join every article. The same nodes result.
QString SqlArbolRubros(bool pListasCompras);

// One row of v_ta_familias: code and description.
struct FilaFamilia {
  QVariant codigo, descripcion;
};
// The root "(Todas)" always; a code already in the tree is skipped.
std::vector<NodoArbol> ArmaArbolFamilias(const std::vector<FilaFamilia>& filas);

// The rubro, brand and supplier of a rubro-tree key ("D|12|3|").
struct RubroTipoProveedor {
  QString Rubro, Tipo, Familia, Proveedor;
};
RubroTipoProveedor ExtraeRubroTipoProveedor(const QString& Clave);

}  // namespace consulta
