/*
 * Turns an element's text into the string to print for a given row. Fuente::Resuelve asks Piezas
 * for the text cut into pieces, which Compila makes once per element, and then joins literals, row
 * values, totals and page marks. Totales holds the running values that its caller feeds with Suma
 * and clears with the reset methods, so a text shows a total as it stands when Resuelve is called.
 * Columns are looked up when the totals are built or a text is first compiled, and a missing one
 * throws FallaInforme.
 */
#pragma once
// What the layout keeps of one report while it lays it out (the main one or a subreport): its
// rows, its running totals, its texts compiled into pieces and the pictures already read.

#include "platform/printing/Maquetador.h"

#include <QHash>
#include <QImage>
#include <QRegularExpression>

#include <map>
#include <vector>

namespace printing::maqueta {

// {TABLE.FIELD} of a column of the rows read ("FIELD", or "UNIDA.FIELD" for a joined table's).
inline QString NombreCampo(const DefinicionInforme& d, const QString& columna) {
  // A dot marks a joined column, already with its table: Fecha gives {Ventas.Fecha} and
  // Clientes.Nombre gives {Clientes.Nombre}.
  return QLatin1Char('{') + (columna.contains(u'.') ? columna : d.tabla + u'.' + columna) +
         QLatin1Char('}');
}

// Data values never carry the page marks into a page.
inline QString SinMarcas(QString t) {
  t.remove(QChar(kMarcaPagina));
  t.remove(QChar(kMarcaPaginas));
  return t;
}

// valores_ and columnas_ run parallel to defs_, a reference to the definition's totals, which must
// outlive this object and keep its size.
class Totales {
 public:
  explicit Totales(const DefinicionInforme& d, const TablaDatos& t) : defs_(d.totales) {
    valores_.resize(defs_.size());
    for (const Total& total : defs_) {
      // -1 means no field. LeeTotal allows that only for counts, which Suma handles before
      // indexing the row.
      const int c = total.campo.isEmpty() ? -1 : t.Columna(total.campo);
      if (!total.campo.isEmpty() && c < 0)
        throw FallaInforme{QStringLiteral("el campo %1 del total %2 no existe")
                               .arg(NombreCampo(d, total.campo), total.nombre)};
      columnas_.push_back(c);
    }
  }
  void Suma(const std::vector<QVariant>& fila) {
    for (size_t i = 0; i < defs_.size(); ++i) {
      QVariant& v = valores_[i];
      if (defs_[i].funcion == Total::Cuenta) {
        v = v.toLongLong() + 1;
        continue;
      }
      const QVariant& x = fila[size_t(columnas_[i])];
      // Nulls are skipped, so they can't pull a minimum down to 0. Values 5, null, 3 give a
      // minimum of 3 and a sum of 8.
      if (x.isNull()) continue;
      const double n = x.toDouble();
      if (defs_[i].funcion == Total::Suma)
        v = v.toDouble() + n;
      else if (v.isNull() ||
               (defs_[i].funcion == Total::Minimo ? n < v.toDouble() : n > v.toDouble()))
        v = n;
    }
  }
  // Call it with 1 or more: totals without a group reset keep 0 in reiniciaGrupo and would all
  // match a 0.
  void ReiniciaGrupo(int grupo) {
    for (size_t i = 0; i < defs_.size(); ++i)
      if (defs_[i].reiniciaGrupo == grupo) valores_[i] = QVariant();
  }
  void ReiniciaPagina() {
    for (size_t i = 0; i < defs_.size(); ++i)
      if (defs_[i].reiniciaPagina) valores_[i] = QVariant();
  }
  int Indice(const QString& nombre) const {
    for (size_t i = 0; i < defs_.size(); ++i)
      if (defs_[i].nombre.compare(nombre, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
  }
  QVariant Valor(int i) const {
    const QVariant& v = valores_[size_t(i)];
    // A total with no values yet shows 0, whole for counts and decimal for the rest.
    if (v.isNull())
      return defs_[size_t(i)].funcion == Total::Cuenta ? QVariant(0LL) : QVariant(0.0);
    return v;
  }

 private:
  const std::vector<Total>& defs_;
  std::vector<int> columnas_;
  std::vector<QVariant> valores_;
};

// One report (the main one or a subreport) with its rows, totals and compiled texts.
struct Fuente {
  enum TipoPieza { Literal, Campo, Formula, TotalPieza, NumPagina, NumPaginas };
  struct Pieza {
    TipoPieza tipo = Literal;
    QString texto;
    int indice = -1;
  };

  Fuente(const DefinicionInforme& d, const TablaDatos& t, const std::map<QString, QString>& f)
      : def(d), datos(t), formulas(f), totales(d, t) {}

  // The cache is keyed by the element's address, so the definition's elements must stay in place
  // while this object lives. Total: {#T}, page {PAGINA} is cut into literal, total, literal and
  // page number.
  const std::vector<Pieza>& Piezas(const Elemento& e) {
    auto it = piezas_.find(&e);
    if (it != piezas_.end()) return it->second;
    static const QRegularExpression llave(QStringLiteral("\\{([^{}]*)\\}"));
    std::vector<Pieza> out;
    int desde = 0;
    for (auto m = llave.globalMatch(e.texto); m.hasNext();) {
      const auto hit = m.next();
      if (hit.capturedStart() > desde)
        out.push_back({Literal, e.texto.mid(desde, hit.capturedStart() - desde), -1});
      out.push_back(Compila(hit.captured(1).trimmed()));
      desde = int(hit.capturedEnd());
    }
    if (desde < e.texto.size()) out.push_back({Literal, e.texto.mid(desde), -1});
    return piezas_.emplace(&e, std::move(out)).first->second;
  }

  Pieza Compila(const QString& dentro) {
    if (dentro.startsWith(u'@')) {
      const QString nombre = dentro.mid(1).trimmed().toUpper();
      auto it = formulas.find(nombre);
      // A value given in formulas wins over the definition's default. It is fixed in the cached
      // piece, so later changes to formulas don't reach texts already compiled.
      return {Formula, it != formulas.end() ? it->second : def.formulas.at(nombre), -1};
    }
    if (dentro.startsWith(u'#'))
      return {TotalPieza, QString(), totales.Indice(dentro.mid(1).trimmed())};
    if (dentro.compare(QLatin1String("PAGINA"), Qt::CaseInsensitive) == 0)
      return {NumPagina, QString(), -1};
    if (dentro.compare(QLatin1String("PAGINAS"), Qt::CaseInsensitive) == 0)
      return {NumPaginas, QString(), -1};
    const int punto = dentro.indexOf(u'.');
    const QString campo =
        def.Columna(dentro.left(punto).trimmed(), dentro.mid(punto + 1).trimmed());
    return {Campo, campo, ColumnaDe(campo)};
  }

  int ColumnaDe(const QString& campo) const {
    const int c = datos.Columna(campo);
    if (c < 0)
      throw FallaInforme{
          QStringLiteral("el campo %1 no existe en la tabla").arg(NombreCampo(def, campo))};
    return c;
  }

  QString Resuelve(const Elemento& e, const std::vector<QVariant>* fila) {
    QString out;
    for (const Pieza& p : Piezas(e)) {
      switch (p.tipo) {
        case Literal:
        case Formula:
          out += p.texto;
          break;
        case Campo:
          // Without a row a field adds nothing; the other pieces still show.
          if (fila) out += SinMarcas(TextoDeValor((*fila)[size_t(p.indice)], e.formato));
          break;
        case TotalPieza:
          out += TextoDeValor(totales.Valor(p.indice), e.formato);
          break;
        case NumPagina:
          out += QChar(kMarcaPagina);
          break;
        case NumPaginas:
          out += QChar(kMarcaPaginas);
          break;
      }
    }
    return out;
  }

  // Held by reference, as are datos and formulas: the caller keeps all three alive.
  const DefinicionInforme& def;
  const TablaDatos& datos;
  const std::map<QString, QString>& formulas;
  Totales totales;
  std::map<const Elemento*, std::vector<Pieza>> piezas_;
  QHash<QString, QImage> imagenes;
};

}  // namespace printing::maqueta
