#include "stock/ItemsLinea.h"

#include "stock/ClsCmnCptes.h"
#include "stock/ColumnasGrilla.h"
#include "stock/LiteralStock.h"

namespace stock {

namespace {

const QChar kPar(0xFF);

// The two halves of a pair entry; without the separator the whole entry is the first half.
struct Partes {
  QString primera, segunda;
  bool par = false;
};

Partes Separa(const QString& entrada) {
  const qsizetype i = entrada.indexOf(kPar);
  if (i < 0) return {entrada, QString(), false};
  return {entrada.left(i), entrada.mid(i + 1), true};
}

QString Forma(const QString& t) { return Codigo(t.trimmed(), 25); }

// One line being expanded: its flags, read once, and the lot and series that an item
// which sets neither keeps from the one before.
class Expansion {
 public:
  Expansion(Grilla& g, long fila, int signo, bool transferencia, const QString& loteFijo)
      : g_(g), fila_(fila), signo_(signo), transferencia_(transferencia), loteFijo_(loteFijo) {
    talle_ = Bandera(celda(col::PideTalle));
    serie_ = Bandera(celda(col::PideSerie));
    conLote_ = Bandera(celda(col::PideLote));
    perecedero_ = Bandera(celda(col::EsPerecedero));
    cantidadLinea_ = Moneda(celda(col::Cantidad));
    cuenta_ = cuentaItems();
  }

  long cuenta() const { return cuenta_; }
  // The item j; false when it is skipped.
  bool item(long j, ItemStock& r) {
    cantidad_ = cantidadLinea_;
    salta_ = false;
    if (signo_ > 0)
      entrada(j);
    else
      salida(j);
    r = {lote_, serieItem_, cantidad_};
    return !salta_;
  }
  bool sigue(long j) const {
    // Never past the last entry: an item beyond it would post the whole line once more.
    if (signo_ > 0 && !talle_ && !serie_)
      return vb::Currency(int(j)) < cantidadLinea_ && cuenta_ > 1 && j < cuenta_;
    return j < cuenta_ && cuenta_ > 1;
  }

 private:
  // Each read is done with before the grid is written again.
  const QString& celda(int c) const { return g_.TextAt(fila_, c); }
  QString lista(int c, long j) const { return ClsCmnCptes::ExtraeSerieLote(celda(c), j); }
  vb::Currency cantidadDe(long j) const { return Moneda(lista(col::NroSerie, j)); }
  void tomaCantidad(vb::Currency c) { cantidad_ = c, salta_ = c == vb::Currency(); }
  bool hayLoteFijo() const { return !EsBlanco(loteFijo_); }

  long cuentaItems() const {
    const QString c24 = celda(col::NroLote), c25 = celda(col::NroSerie);
    if (signo_ < 0 || talle_ || transferencia_)
      return ClsCmnCptes::Cuenta_Series_Lotes(c24, {}, false);
    return ClsCmnCptes::Cuenta_Series_Lotes(c25, c24, serie_);
  }

  void entrada(long j) {
    lote_ = Forma(lista(col::NroLote, j));
    serieItem_ = Forma(lista(col::NroSerie, j));
    if (perecedero_) {
      lote_ = Forma(celda(col::NroLote));
      if (lote_.isEmpty() && hayLoteFijo()) lote_ = Forma(loteFijo_);
      // Without series, column 25 holds the lot's quantity, not a serial number.
      if (!serie_) serieItem_.clear();
    } else if (talle_) {
      if (EsBlanco(lista(col::NroLote, j))) return;
      lote_ = Forma(Separa(lista(col::NroLote, j)).primera), serieItem_.clear();
      tomaCantidad(cantidadDe(j));
    } else {
      if (lote_.contains(kPar)) lote_ = Forma(Separa(lote_).primera);
      if (lote_.isEmpty() && hayLoteFijo()) lote_ = Forma(loteFijo_);
      if (serie_)
        entradaSerie(j);
      else
        serieItem_.clear();  // column 25 of a line without series holds its lots' quantities
      if (!serie_ && !hayLoteFijo()) entradaLote(j);
      // A fixed lot does not make each of several lots post the whole line.
      if (!serie_ && hayLoteFijo() && cuenta_ > 1 && cantidadDe(j) != vb::Currency())
        cantidad_ = cantidadDe(j);
    }
  }

  void entradaSerie(long j) {
    const QString e = lista(transferencia_ ? col::NroLote : col::NroSerie, j);
    if (!EsBlanco(e)) {
      const Partes p = Separa(e);
      if (p.par)
        lote_ = Forma(p.primera), serieItem_ = Forma(p.segunda);
      else if (transferencia_)
        lote_ = Forma(p.primera);
      else
        serieItem_ = Forma(p.primera);
    }
    tomaCantidad(transferencia_ ? cantidadDe(j) : vb::Currency(1));
  }

  void entradaLote(long j) {
    // Each lot of a line with several takes its own quantity, the first one included.
    const vb::Currency propia = cantidadDe(j);
    if (j > 1 || (conLote_ && transferencia_) || (cuenta_ > 1 && propia != vb::Currency()))
      cantidad_ = propia;
    if (cantidad_ != vb::Currency()) return;
    if (conLote_)
      salta_ = true;
    else
      cantidad_ = cantidadLinea_;
  }

  void salida(long j) {
    const QString e = lista(col::NroLote, j);
    if (talle_) {
      lote_ = Forma(Separa(e).primera), serieItem_.clear();
      tomaCantidad(cantidadDe(j));
    } else if (!EsBlanco(e)) {
      const Partes p = Separa(e);
      lote_ = Forma(p.primera);
      if (p.par) serieItem_ = Forma(p.segunda);
      tomaCantidad(cantidadDe(j));
    }
  }

  Grilla& g_;
  long fila_;
  int signo_;
  bool transferencia_;
  QString loteFijo_;
  bool talle_ = false, serie_ = false, conLote_ = false, perecedero_ = false;
  vb::Currency cantidadLinea_, cantidad_;
  long cuenta_ = 0;
  QString lote_, serieItem_;
  bool salta_ = false;
};

}  // namespace

LineaExpandida ExpandeLinea(Grilla& g, long fila, int signo, bool transferencia,
                            const QString& loteFijo, bool cortaNegativos) {
  if (signo < 0 && EsBlanco(g.TextMatrix(fila, col::PideTalle)))
    g.SetTextMatrix(fila, col::PideTalle, QStringLiteral("0"));
  Expansion e(g, fila, signo, transferencia, loteFijo);
  LineaExpandida r;
  r.cuenta = e.cuenta();
  for (long j = 1;; ++j) {
    ItemStock item;
    if (e.item(j, item)) {
      if (item.cantidad < vb::Currency() && cortaNegativos) {
        r.cortada = true;
        return r;
      }
      r.items.append(item);
    }
    if (!e.sigue(j)) return r;
  }
}

}  // namespace stock
