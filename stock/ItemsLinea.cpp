#include "stock/ItemsLinea.h"

#include "stock/ClsCmnCptes.h"
#include "stock/ColumnasGrilla.h"
#include "stock/LiteralStock.h"

namespace stock {

namespace {

const QChar kPar(0xFF);

struct Linea {
  Grilla& g;
  long fila;
  QString celda(int c) const { return g.TextMatrix(fila, c); }
  QString entrada(int c, long j) const { return ClsCmnCptes::ExtraeSerieLote(celda(c), j); }
  vb::Currency cantidadEntrada(int c, long j) const { return Moneda(entrada(c, j)); }
};

// The two halves of a pair entry; without the separator the whole entry is the first half.
void Separa(const QString& entrada, QString& primera, QString& segunda, bool& tenia) {
  const qsizetype i = entrada.indexOf(kPar);
  tenia = i >= 0;
  primera = tenia ? entrada.left(i) : entrada;
  segunda = tenia ? entrada.mid(i + 1) : QString();
}

QString Forma(const QString& t) { return Codigo(t.trimmed(), 25); }

long CuentaItems(const Linea& l, int signo, bool talle, bool serie, bool transferencia) {
  const QString c24 = l.celda(col::NroLote), c25 = l.celda(col::NroSerie);
  if (signo < 0 || talle || transferencia) return ClsCmnCptes::Cuenta_Series_Lotes(c24, {}, false);
  if (serie) return ClsCmnCptes::Cuenta_Series_Lotes(c25, c24, true);
  return ClsCmnCptes::Cuenta_Series_Lotes(c25, c24, false);
}

}  // namespace

LineaExpandida ExpandeLinea(Grilla& g, long fila, int signo, bool transferencia,
                            const QString& loteFijo, bool cortaNegativos) {
  Linea l{g, fila};
  const bool talle = Bandera(l.celda(col::PideTalle));
  const bool serie = Bandera(l.celda(col::PideSerie));
  const bool conLote = Bandera(l.celda(col::PideLote));
  const bool perecedero = Bandera(l.celda(col::EsPerecedero));
  const vb::Currency cantidadLinea = Moneda(l.celda(col::Cantidad));
  const bool hayLoteFijo = !EsBlanco(loteFijo);
  if (signo < 0 && EsBlanco(l.celda(col::PideTalle))) g.SetTextMatrix(fila, col::PideTalle, "0");

  LineaExpandida r;
  r.cuenta = CuentaItems(l, signo, talle, serie, transferencia);
  QString lote, serieItem;
  for (long j = 1;; ++j) {
    vb::Currency cantidad = cantidadLinea;
    bool salta = false;
    if (signo > 0) {
      lote = Forma(l.entrada(col::NroLote, j));
      serieItem = Forma(l.entrada(col::NroSerie, j));
      if (perecedero) {
        lote = Forma(l.celda(col::NroLote));
        if (lote.isEmpty() && hayLoteFijo) lote = Forma(loteFijo);
      } else if (talle && !EsBlanco(l.entrada(col::NroLote, j))) {
        QString a, b;
        bool par = false;
        Separa(l.entrada(col::NroLote, j), a, b, par);
        lote = Forma(a), serieItem.clear();
        cantidad = l.cantidadEntrada(col::NroSerie, j);
        salta = cantidad == vb::Currency();
      } else if (!talle) {
        if (lote.contains(kPar)) lote = Forma(lote.left(lote.indexOf(kPar)));
        if (lote.isEmpty() && hayLoteFijo) lote = Forma(loteFijo);
        if (serie) {
          const QString e = l.entrada(transferencia ? col::NroLote : col::NroSerie, j);
          if (!EsBlanco(e)) {
            QString a, b;
            bool par = false;
            Separa(e, a, b, par);
            if (par)
              lote = Forma(a), serieItem = Forma(b);
            else if (transferencia)
              lote = Forma(a);
            else
              serieItem = Forma(a);
          }
          cantidad = transferencia ? l.cantidadEntrada(col::NroSerie, j) : vb::Currency(1);
          salta = cantidad == vb::Currency();
        } else if (!hayLoteFijo) {
          // Each lot of a line with several takes its own quantity, the first one included.
          const vb::Currency propia = l.cantidadEntrada(col::NroSerie, j);
          if (j > 1 || (conLote && transferencia) || (r.cuenta > 1 && propia != vb::Currency()))
            cantidad = propia;
          if (cantidad == vb::Currency()) {
            if (talle || serie || conLote)
              salta = true;
            else
              cantidad = cantidadLinea;
          }
        }
      }
    } else if (talle) {
      QString a, b;
      bool par = false;
      Separa(l.entrada(col::NroLote, j), a, b, par);
      lote = Forma(a), serieItem.clear();
      cantidad = l.cantidadEntrada(col::NroSerie, j);
      salta = cantidad == vb::Currency();
    } else if (!EsBlanco(l.entrada(col::NroLote, j))) {
      QString a, b;
      bool par = false;
      Separa(l.entrada(col::NroLote, j), a, b, par);
      lote = Forma(a);
      if (par) serieItem = Forma(b);
      cantidad = l.cantidadEntrada(col::NroSerie, j);
      salta = cantidad == vb::Currency();
    }
    if (!salta) {
      if (cantidad < vb::Currency() && cortaNegativos) {
        r.cortada = true;
        return r;
      }
      r.items.append({lote, serieItem, cantidad});
    }
    const bool sigue = signo > 0 && !talle && !serie
                           ? vb::Currency(int(j)) < cantidadLinea && r.cuenta > 1 && j < r.cuenta
                           : j < r.cuenta && r.cuenta > 1;
    if (!sigue) return r;
  }
}

}  // namespace stock
