#include "voucher/entry/ArticulosAnticipados.h"

#include "platform/ado/Connection.h"
#include "platform/ado/ReadMemory.h"
#include "platform/tsql/Collation.h"
#include "stock/LiteralStock.h"

#include <QHash>
#include <QSet>

#include <algorithm>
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

QString Literales(const QStringList& formas) {
  QString t;
  for (const QString& f : formas) {
    if (!t.isEmpty()) t += QStringLiteral(", ");
    t += stock::Texto(f);
  }
  return t;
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

// One set read of a column: its fields and rows (by field, then row).
struct Lectura {
  ado::ConnectionPtr conexion;
  int cursor = 0, bloqueo = 0;
  std::vector<ado::EngineColumn> columnas;
  std::vector<std::vector<QVariant>> valores;
};

// The rows of one set read that answer one code asked of one column.
struct Filas {
  std::shared_ptr<const Lectura> lectura;
  std::vector<size_t> posiciones;

  // The text of a column of one of the rows; empty when there is no such column.
  QString valor(const char* nombre, size_t posicion) const {
    for (size_t i = 0; i < lectura->columnas.size() && i < lectura->valores.size(); ++i)
      if (lectura->columnas[i].name.compare(QLatin1String(nombre), Qt::CaseInsensitive) == 0)
        return lectura->valores[i][posicion].toString();
    return QString();
  }

  // The recordset that the query of that one code (sql) would have opened.
  ado::RecordsetPtr recordset(const QString& sql) const {
    const Lectura& l = *lectura;
    std::vector<ado::EngineResult> r(1);
    r[0].columns = l.columnas;
    for (size_t p : posiciones) {
      std::vector<QVariant>& fila = r[0].rows.emplace_back();
      fila.reserve(l.valores.size());
      for (const auto& campo : l.valores) fila.push_back(campo[p]);
    }
    auto rs = std::make_shared<ado::Recordset>();
    rs->attach(l.conexion, sql, std::move(r), l.cursor, l.bloqueo);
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
  for (const ado::Field& f : rs->Fields()) l->columnas.push_back(f.column());
  if (!rs->EOF()) l->valores = rs->GetRows();
  return l;
}

// One set read of a column for the codes; answers each of them, found or not. False when it
// could not be read: those codes are then asked one by one.
bool LeeColumna(int columna, const QStringList& codigos, QHash<QString, Filas>& filas) {
  const ColumnaArticulo& c = kColumnas[columna];
  QHash<QString, QStringList> porClave;
  QStringList formas;
  for (const QString& codigo : codigos)
    for (const QString& f : Formas(codigo)) {
      QStringList& de = porClave[tsql::equalityKey(f)];
      if (!de.contains(codigo)) de << codigo;
      formas << f;
    }
  std::shared_ptr<const Lectura> l;
  try {
    l = Lee(Seleccion(c) + Literales(formas) + QLatin1Char(')'));
  } catch (const stock::ErrorInformado&) {
    return false;
  }
  for (const QString& codigo : codigos) filas.insert(codigo, Filas{l, {}});
  // the first column of the name, as a field asked for by name
  const auto campo = std::find_if(l->columnas.begin(), l->columnas.end(), [&](const auto& col) {
    return col.name.compare(QLatin1String(c.nombre), Qt::CaseInsensitive) == 0;
  });
  if (campo == l->columnas.end() || l->valores.empty()) return true;
  const std::vector<QVariant>& valores = l->valores[size_t(campo - l->columnas.begin())];
  for (size_t p = 0; p < valores.size(); ++p) {
    if (valores[p].isNull()) continue;
    const auto de = porClave.constFind(tsql::equalityKey(valores[p].toString()));
    if (de == porClave.cend()) continue;
    for (const QString& codigo : *de) filas[codigo].posiciones.push_back(p);
  }
  return true;
}

}  // namespace

std::span<const ColumnaArticulo> ColumnasArticulo() { return kColumnas; }

QString ConsultaArticulo(const ColumnaArticulo& c, const QString& codigo) {
  return Seleccion(c) + Literales(Formas(codigo)) + QLatin1Char(')');
}

ado::RecordsetPtr ArticuloAnticipado(const ColumnaArticulo& c, const QString& codigo) {
  const Filas* f = Anticipado(c, codigo);
  return f ? f->recordset(ConsultaArticulo(c, codigo)) : nullptr;
}

void OlvidaArticulosAnticipados() { gAdelanto().reset(); }

QStringList LeeArticulosAnticipados(const QStringList& codigos) {
  std::optional<Adelanto>& a = gAdelanto();
  a.reset();
  QStringList pendientes, hallados;
  QSet<QString> vistos;
  for (const QString& codigo : codigos)
    if (!codigo.trimmed().isEmpty() && !vistos.contains(codigo))
      vistos << codigo, pendientes << codigo;
  a.emplace();
  a->generacion = ado::ReadMemory::Generation();
  // Each column is asked only for the codes that no column before it had: the search asks
  // in this order, and a code found stops it.
  for (int c = 0; c < kNumColumnas && !pendientes.isEmpty(); ++c) {
    QHash<QString, Filas>& filas = a->porColumna[c];
    if (!LeeColumna(c, pendientes, filas)) break;
    pendientes.removeIf([&](const QString& codigo) {
      const Filas& f = filas[codigo];
      if (f.posiciones.empty()) return false;
      hallados << f.valor("IDARTICULO", f.posiciones.front());
      return true;
    });
  }
  return hallados;
}
