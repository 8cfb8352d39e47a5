#pragma once
// One run of the stock posting: the grid of a voucher turned into the statements of its
// ZX_ALMACEN rows, its production inputs and its ledger entries, all in the caller's batch.

#include "stock/GrillaStock.h"
#include "stock/ItemsLinea.h"
#include "stock/LotesStock.h"
#include "stock/ParametrosPosteo.h"

#include <QHash>
#include <QStringList>

#include <optional>

class ClsCmnCptes;

namespace stock {

class PosteoStock {
 public:
  PosteoStock(ClsCmnCptes& clase, Grilla& grilla, ParametrosPosteo& p);
  // Appends every statement to p.SqlTemp; on any fault sets p.HayError and leaves SqlTemp as
  // it came in, so that no partial batch is ever run.
  void Ejecuta();

 private:
  struct Articulo {
    QString cuenta;  // blank when none
    vb::Currency costo;
    bool leido = false;
  };
  struct Despacho {
    QString controladoPor, origen;
  };
  // The column list and the value list written as they are added, straight into their
  // buffers: a row is built once, not kept as forty strings and joined.
  struct Campos {
    Campos();
    void agrega(const QString& n, const QString& v) {
      pon(nombres_, n);
      pon(valores_, v);
    }
    QString insert() const;

   private:
    struct Lista {
      char16_t datos[640];  // left unset: only largo of it is read
      qsizetype largo = 0;
      QString resto;  // what does not fit in datos
    };
    static void pon(Lista& l, const QString& t);
    static void copia(const Lista& l, QString& r);
    Lista nombres_, valores_;
  };

  // The literal a cell's text makes, kept for the last texts met: a voucher's lines repeat
  // their codes, units and places, and the grid holds one text for every cell showing it, so
  // most lines find theirs at the first comparison. Emptied at each run.
  class Recuerdo {
   public:
    // hace(texto) when the text is not among the kept ones; valid until the next call.
    template <class Hace>
    const QString& de(const QString& texto, Hace&& hace) {
      for (Entrada& e : entradas_)
        if (e.usada && e.texto.size() == texto.size() &&
            (e.texto.constData() == texto.constData() || e.texto == texto))
          return e.valor;
      QString valor = hace(texto);
      Entrada& e = entradas_[siguiente_];
      siguiente_ = (siguiente_ + 1) % kEntradas;
      e = {texto, std::move(valor), true};
      return e.valor;
    }

   private:
    static constexpr int kEntradas = 4;
    struct Entrada {
      QString texto, valor;
      bool usada = false;
    };
    Entrada entradas_[kEntradas];
    int siguiente_ = 0;
  };
  struct Recuerdos {
    Recuerdo deposito, posicion, articulo, descripcion, unidad, unidadBase, motivo, udPrecio,
        claveArticulo;
  };
  Recuerdos recuerdos_;

  // The literals every row of the run writes the same, written at its first row.
  struct Constantes {
    QString tc, comprobante, complemento, fecha, caja, tecnico, vendedor, unegocio, moneda,
        cotizacion;
  };
  const Constantes& constantes();

  void corre();
  void preparaCabecera();
  void pasada(int numero);
  void agregaSentencia(const QString& sql);
  // The direct mode: one row and its ledger lines run at once, inside the run's transaction.
  void filaDirecta(long fila, const QString& insert);
  // The ledger statements (none when ledger entries are off); soloRegistro 0 for all lines.
  QString asiento(int tipoMovimiento, long soloRegistro);
  // Runs sql; on a refusal rolls the run back, tells the operator and leaves the run.
  void EjecutaDirecto(const QString& sql);
  void DeshaceDirecto();
  QString literalDeposito(long fila, int numeroPasada);
  QString depositoLinea(long fila) const;
  void filaLinea(long fila, int numeroPasada, const ItemStock& item, const LineaExpandida& linea,
                 long indice);
  void camposClave(Campos& c);
  void camposLote(Campos& c, long fila, const ItemStock& item);
  // The quantity the item's row posts, unsigned.
  vb::Currency cantidadItem(long fila, const ItemStock& item, const LineaExpandida& linea) const;
  void camposCantidad(Campos& c, long fila, const ItemStock& item, const LineaExpandida& linea,
                      long indice);
  void camposValores(Campos& c, long fila, const LineaExpandida& linea, long indice);
  void camposExtensiones(Campos& c, long fila, const LineaExpandida& linea, long indice);
  void consumeInsumos(int contadorPasada, int signo);
  struct FilaInsumo;
  void insumosLinea(long fila, int signo, bool aDestino);
  void filaInsumo(const FilaInsumo& f, int signo);
  int tipoMovimiento() const;
  Articulo& articulo(const QString& codigo);
  // The inputs a line of the article posts: none for a production article or one without a
  // bill of materials. Read once per article in a run.
  const QList<InsumoCantidad>& insumosDe(const QString& codigo);
  Despacho despacho(const QString& lote);
  QString motivoLinea(long fila) const;

  ClsCmnCptes& clase_;
  Grilla& g_;
  ParametrosPosteo& p_;
  QString sql_;
  QStringList sentencias_;  // with p.SentenciasEnLista
  // Prepared once.
  QString tc_, fecha_, caja_, deposito_, destino_, motivo_, tcOrigen_, cpteOrigen_;
  bool compras_ = false, confirmaUDEquiv_ = false, op_ = false, spnl_ = false;
  bool comodato_ = false;
  int signo_ = 1, signoPasada_ = 1, pasadas_ = 1;
  long secuencia_ = 0;
  QString peNumero_;
  std::optional<Constantes> constantes_;
  QHash<QString, Articulo> articulos_;
  QHash<QString, Despacho> despachos_;
  QHash<QString, QList<InsumoCantidad>> insumos_;
};

}  // namespace stock
