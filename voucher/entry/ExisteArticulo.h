#pragma once
// Turns what was typed or scanned into an article of the article master: article code,
// main, carton and four further barcodes, a supplier's code and scale labels, with the
// quantity prefix "q*code" and, with automatic lots, the lot prefix "lotAcode".

#include "platform/ado/ReadMemory.h"
#include "platform/ado/Recordset.h"
#include "platform/vb/Currency.h"

#include <QString>
#include <QStringList>

// True when an article was found; Codigo then holds its IDARTICULO as stored and
// RsArticulo its row (all columns plus UDBASE). Quantities are exact decimals. A query
// that cannot be read ends the search with false: a fault is never taken for "no row".
bool ExisteArticulo(QString& Codigo, ado::RecordsetPtr& RsArticulo, bool SoloLectura,
                    bool& ModoLector, QString& Descripcion, const QString& CuentaProveedor,
                    QString& UdBase, const QString& IdLista, vb::Currency& Cantidad,
                    vb::Currency& Importe, QString& NroLote, const QString& TC,
                    int& EstadoUnidadNegocio);

// The common call: no supplier, list or type, reader mode as given.
bool ExisteArticulo(QString& Codigo, ado::RecordsetPtr& RsArticulo, bool ModoLector,
                    vb::Currency& Cantidad, vb::Currency& Importe, QString& NroLote);

// The scope of one pass over many lines (a save, a load, an import, a validation pass): while
// one lives, the found articles are remembered by what was asked, every read of the article
// master and of the settings (TA_CONFIGURACION) is answered once per text (a write naming
// either forgets them) and the schema version is checked once; all forgotten when it ends.
class MemoriaArticulos {
 public:
  MemoriaArticulos();
  ~MemoriaArticulos();
  MemoriaArticulos(const MemoriaArticulos&) = delete;
  MemoriaArticulos& operator=(const MemoriaArticulos&) = delete;
  struct Hallado;

 private:
  MemoriaArticulos* anterior_;
  ado::ReadMemory lecturas_;
};

// While a MemoriaArticulos lives: the articles of these codes (as the lines to come will ask
// them) read at once, by article code and, for the codes that no article has, by each
// barcode in turn, so that those searches ask the database nothing more. Replaces what was
// read ahead before; forgotten when the articles are written or the memory ends. Answers the
// IDARTICULO of the articles found.
QStringList AnticipaArticulos(const QStringList& codigos);

// The description of an article type (V_TA_TipoArticulo), read once while a
// MemoriaArticulos lives.
QString DescripcionTipoArticulo(const QString& idTipo);
