#include "voucher/entry/ArticulosAnticipados.h"

#include "platform/ado/Connection.h"
#include "platform/ado/ReadMemory.h"
#include "platform/tsql/Collation.h"
#include "stock/LiteralStock.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace {

const ColumnaArticulo kColumnas[] = {{"IDARTICULO", nullptr},      {"CodigoBarra", nullptr},
                                     {"CODIGOBARRADUN", "UD_TTE"}, {"CODIGOBARRA1", "UMCB1"},
                                     {"CODIGOBARRA2", "UMCB2"},    {"CODIGOBARRA3", "UMCB3"},
                                     {"CODIGOBARRA4", "UMCB4"}};
constexpr int kNumColumnas = int(std::size(kColumnas));

// The stored form, and the code as typed where the master keeps it unpadded (barcodes).
QStringList Formas(const QString& codigo) {
  const QString guardado = stock::Codigo(codigo, 25);
  const QString tal = codigo.trimmed();
  if (guardado == tal) return {tal};
  return {guardado, tal};
}

// The literals of the forms and the ')' that closes the query's list.
QString LiteralesCerrados(const QStringList& formas) {
  QString t;
  for (const QString& f : formas) {
    if (!t.isEmpty()) t += QStringLiteral(", ");
    t += stock::Texto(f);
  }
  return t += QLatin1Char(')');
}

// The query by one column, up to its list of codes.
QString Seleccion(const ColumnaArticulo& c) {
  QString sql = QStringLiteral("SELECT ");
  if (c.unidad)
    sql += QStringLiteral("ISNULL(") + QLatin1String(c.unidad) +
           QStringLiteral(", IDUNIDAD) AS IDUNIDAD, ");
  return sql + QStringLiteral("*, IDUNIDAD AS UDBASE FROM V_MA_ARTICULOS WHERE ") +
         QLatin1String(c.nombre) + QStringLiteral(" IN (");
}

// Built once: every line's lookup starts its text with one of these.
const QString& SeleccionDe(const ColumnaArticulo& c) {
  static const auto textos = [] {
    std::array<QString, kNumColumnas> t;
    for (int i = 0; i < kNumColumnas; ++i) t[size_t(i)] = Seleccion(kColumnas[i]);
    return t;
  }();
  return textos[size_t(&c - kColumnas)];
}

// A code asked ahead: its forms and their literals, the same for every column.
struct Pedido {
  QString codigo;
  QStringList formas;
  QString cerrados;  // LiteralesCerrados(formas)
};

// One set read of a column: its fields and rows, shared by the recordsets built from it.
struct Lectura {
  ado::ConnectionPtr conexion;
  int cursor = 0, bloqueo = 0;
  ado::FieldLayoutPtr campos;
  ado::Recordset::SharedRows filas;
};

// The rows of one set read that answer one code asked of one column.
struct Filas {
  std::shared_ptr<const Lectura> lectura;
  std::vector<size_t> posiciones;
  QString cerrados;  // of the code's forms: the end of the text of its query

  // The text of a column of one of the rows; empty when there is no such column.
  QString valor(const char* nombre, size_t posicion) const {
    const int i = lectura->campos->indexOf(QLatin1String(nombre));
    return i < 0 ? QString() : (*lectura->filas)[posicion][size_t(i)].toString();
  }

  // The recordset that the query of that one code would have opened; it reads the set
  // read's rows until it edits them.
  ado::RecordsetPtr recordset(const ColumnaArticulo& c) const {
    const Lectura& l = *lectura;
    auto rs = std::make_shared<ado::Recordset>();
    rs->attach(l.conexion, SeleccionDe(c), l.campos, l.filas, posiciones, l.cursor, l.bloqueo,
               cerrados);
    return rs;
  }
};

// Rows read ahead of the lines that will ask for them; they stand while nothing writes the
// articles.
struct Adelanto {
  quint64 generacion = 0;
  QHash<QString, Filas> porColumna[kNumColumnas];
};

std::optional<Adelanto>& gAdelanto() {
  static std::optional<Adelanto> a;
  return a;
}

const Filas* Anticipado(const ColumnaArticulo& c, const QString& codigo) {
  std::optional<Adelanto>& a = gAdelanto();
  if (!a) return nullptr;
  if (a->generacion != ado::ReadMemory::Generation()) {
    a.reset();
    return nullptr;
  }
  const QHash<QString, Filas>& filas = a->porColumna[&c - kColumnas];
  const auto it = filas.constFind(codigo);
  return it == filas.cend() ? nullptr : &*it;
}

std::shared_ptr<const Lectura> Lee(const QString& sql) {
  const ado::ReadMemory::NotKept adelanto;
  const ado::RecordsetPtr rs = stock::Consulta(sql);
  auto l = std::make_shared<Lectura>();
  l->conexion = rs->ActiveConnection();
  l->cursor = rs->CursorType();
  l->bloqueo = rs->LockType();
  l->campos = rs->layout();
  l->filas = std::make_shared<const ado::Recordset::RowBlock>(rs->EOF() ? ado::Recordset::RowBlock()
                                                                        : rs->takeRows());
  return l;
}

// One set read of a column for the codes; answers each of them, found or not. False when it
// could not be read: those codes are then asked one by one.
bool LeeColumna(int columna, const std::vector<Pedido>& pedidos, QHash<QString, Filas>& filas) {
  const ColumnaArticulo& c = kColumnas[columna];
  QHash<QString, QStringList> porClave;
  QString literales;
  for (const Pedido& p : pedidos) {
    for (const QString& f : p.formas) {
      QStringList& de = porClave[tsql::equalityKey(f)];
      if (!de.contains(p.codigo)) de << p.codigo;
    }
    if (!literales.isEmpty()) literales += QStringLiteral(", ");
    literales += QStringView(p.cerrados).chopped(1);
  }
  std::shared_ptr<const Lectura> l;
  try {
    l = Lee(SeleccionDe(c) + literales + QLatin1Char(')'));
  } catch (const stock::ErrorInformado&) {
    return false;
  }
  for (const Pedido& p : pedidos) filas.insert(p.codigo, Filas{l, {}, p.cerrados});
  // the first column of the name, as a field asked for by name
  const int campo = l->campos->indexOf(QLatin1String(c.nombre));
  if (campo < 0) return true;
  for (size_t p = 0; p < l->filas->size(); ++p) {
    const QVariant& valor = (*l->filas)[p][size_t(campo)];
    if (valor.isNull()) continue;
    const auto de = porClave.constFind(tsql::equalityKey(valor.toString()));
    if (de == porClave.cend()) continue;
    for (const QString& codigo : *de) filas[codigo].posiciones.push_back(p);
  }
  return true;
}

}  // namespace

std::span<const ColumnaArticulo> ColumnasArticulo() { return kColumnas; }

QString ConsultaArticulo(const ColumnaArticulo& c, const QString& codigo) {
  return SeleccionDe(c) + LiteralesCerrados(Formas(codigo));
}

ado::RecordsetPtr ArticuloAnticipado(const ColumnaArticulo& c, const QString& codigo) {
  const Filas* f = Anticipado(c, codigo);
  return f ? f->recordset(c) : nullptr;
}

void OlvidaArticulosAnticipados() { gAdelanto().reset(); }

QStringList LeeArticulosAnticipados(const QStringList& codigos) {
  std::optional<Adelanto>& a = gAdelanto();
  a.reset();
  std::vector<Pedido> pendientes;
  QStringList hallados;
  QSet<QString> vistos;
  for (const QString& codigo : codigos)
    if (!codigo.trimmed().isEmpty() && !vistos.contains(codigo)) {
      vistos << codigo;
      QStringList formas = Formas(codigo);
      pendientes.push_back({codigo, formas, LiteralesCerrados(formas)});
    }
  a.emplace();
  a->generacion = ado::ReadMemory::Generation();
  // Each column is asked only for the codes that no column before it had: the search asks
  // in this order, and a code found stops it.
  for (int c = 0; c < kNumColumnas && !pendientes.empty(); ++c) {
    QHash<QString, Filas>& filas = a->porColumna[c];
    if (!LeeColumna(c, pendientes, filas)) break;
    std::erase_if(pendientes, [&](const Pedido& p) {
      const Filas& f = filas[p.codigo];
      if (f.posiciones.empty()) return false;
      hallados << f.valor("IDARTICULO", f.posiciones.front());
      return true;
    });
  }
  return hallados;
}
