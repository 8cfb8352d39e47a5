/*
 * Finds the article behind a typed or scanned code. A call first looks in the memory of the
 * running pass, if a MemoriaArticulos lives, and otherwise searches: it takes off a quantity
 * prefix, tries a lot prefix and a scale label, then asks the article columns and last the
 * supplier's codes. The queries share the caller's recordset and unit, so the row of the query
 * that hit is the answer. Found articles are kept under a key of what was asked, in one memory
 * that nested scopes share and the outermost one empties.
 */
#include "voucher/entry/ExisteArticulo.h"

#include "data/DB_Dll.h"
#include "data/ModErrores.h"
#include "session/ModSesion.h"
#include "stock/LiteralStock.h"
#include "voucher/entry/ArticulosAnticipados.h"
#include "voucher/entry/CodigoBalanza.h"

#include <QHash>
#include <QStringBuilder>

#include <span>

// Holds what a search hands back, so that a repeat needs no query. The amounts are put back only
// under montos; otherwise the caller's own must stay.
struct MemoriaArticulos::Hallado {
  QString codigo, descripcion, udBase, lote;
  ado::RecordsetPtr rs;
  bool modoLector = false;
  vb::Currency cantidad, importe;
  bool montos = false;  // the code set the amounts (a quantity prefix, a scale label)
};

namespace {

// The order of ColumnasArticulo matters here: article code first, main barcode second, and
// whatever follows is tried as further barcodes.
const ColumnaArticulo& kArticulo = ColumnasArticulo()[0];
const ColumnaArticulo& kBarra = ColumnasArticulo()[1];
const std::span<const ColumnaArticulo> kBarras = ColumnasArticulo().subspan(2);

// Past this many articles the pass forgets them and starts again: an import of 10,000
// distinct articles frees each row while it is still at hand instead of all at its end.
constexpr qsizetype kMaxHallados = 512;

// A null activa means that no scope lives and nothing is remembered.
struct Memoria {
  MemoriaArticulos* activa = nullptr;
  QHash<QString, MemoriaArticulos::Hallado> hallados;
  QHash<QString, QString> tipos;
};

Memoria& gMemoria() {
  static Memoria m;
  return m;
}

class Busqueda {
 public:
  Busqueda(ado::RecordsetPtr& rs, QString& udBase) : rs_(rs), udBase_(udBase) {}

  bool por(const ColumnaArticulo& c, const QString& codigo) {
    // The assignment is intended. A null pointer means the code was not read ahead, and only then
    // is the database asked; a recordset without rows is already the answer "no such article".
    if ((rs_ = ArticuloAnticipado(c, codigo))) return leido();
    return abre(ConsultaArticulo(c, codigo));
  }

  // Article code first, then the barcodes; reader mode puts the article code last.
  bool cadena(QString& codigo, bool lectorPrimero) {
    if (!lectorPrimero && por(kArticulo, codigo)) return hallado(codigo);
    if (por(kBarra, codigo)) return hallado(codigo);
    for (const auto& b : kBarras)
      if (por(b, codigo)) return hallado(codigo);
    return lectorPrimero && por(kArticulo, codigo) && hallado(codigo);
  }

  // Tries the supplier's price list first, if one is given, then the supplier's code in the
  // article master. Each query replaces the recordset of the one before.
  bool proveedor(QString& codigo, const QString& cuenta, const QString& lista) {
    const QString cond = QStringLiteral(" AND CuentaProveedor = ") + stock::Texto(cuenta.trimmed());
    if (!lista.trimmed().isEmpty()) {
      const QString sql =
          QStringLiteral(
              "SELECT IDARTICULO, IDARTICULOPROVEEDOR, IDUNIDAD AS UdBase FROM "
              "V_MA_PRECIOS WHERE IDARTICULOPROVEEDOR = ") +
          stock::Texto(stock::Codigo(codigo, 25)) + QStringLiteral(" AND IDLISTA = ") +
          stock::Texto(stock::Codigo(lista.trimmed(), 4)) + QStringLiteral(" AND TIPOLISTA = 'C'");
      if (abre(sql)) {
        codigo = rs_->Fields(QStringLiteral("IdArticulo")).Value().toString();
        // The price row has only three columns, so the article is searched again by its code to
        // leave its full row in the recordset.
        if (por(kArticulo, codigo)) return hallado(codigo);
      }
    }
    const QString base = QStringLiteral(
        "SELECT *, IDUNIDAD AS UDBASE FROM V_MA_ARTICULOS WHERE CodigoArtProveedor = ");
    if (abre(base + stock::Texto(stock::Codigo(codigo, 25)) + cond)) return hallado(codigo);
    // A code with a dot gets a second try as typed, without passing through stock::Codigo.
    if (codigo.contains(QLatin1Char('.')) && abre(base + stock::Texto(codigo.trimmed()) + cond))
      return hallado(codigo);
    return false;
  }

 private:
  bool abre(const QString& sql) {
    rs_ = stock::Consulta(sql);
    return leido();
  }
  // Each query has to deliver a UdBase column, hence the alias on IDUNIDAD above. Without a row
  // the unit stays as it was.
  bool leido() {
    if (rs_->EOF()) return false;
    udBase_ = gUtiles().ObtieneValorCampo(rs_->Fields(QStringLiteral("UdBase")));
    return true;
  }
  bool hallado(QString& codigo) {
    codigo = rs_->Fields(QStringLiteral("IdArticulo")).Value().toString();
    return true;
  }

  ado::RecordsetPtr& rs_;
  QString& udBase_;
};

bool EsNumero(const QString& t) {
  if (t.trimmed().isEmpty()) return false;
  return gUtiles().EsNumerico(t.trimmed());
}

// The lot prefix: "123A456" is lot 123 of article 456, "A456" article 456 without a lot.
bool AplicaPrefijoLote(QString& codigo, QString& NroLote) {
  // Splits at the first "A" of either case. "1A2" is the shortest code with a lot, and "A5" is too
  // short to count as a prefix. Both arguments change only when the answer is true.
  const qsizetype a = codigo.indexOf(QLatin1Char('A'), 0, Qt::CaseInsensitive);
  if (codigo.size() < 3 || a < 0) return false;
  const QString antes = codigo.left(a), despues = codigo.mid(a + 1);
  if (EsNumero(antes) && EsNumero(despues)) {
    NroLote = antes.trimmed();
    codigo = despues.trimmed();
    return true;
  }
  if (a == 0 && EsNumero(despues)) {
    NroLote.clear();
    codigo = despues.trimmed();
    return true;
  }
  return false;
}

// Rewrites Codigo step by step: without the quantity, without the lot, the article part of a
// label, and finally the stored code. The order matters, as each step reads what the one before
// left.
bool Busca(QString& Codigo, ado::RecordsetPtr& rs, bool& ModoLector, const QString& cuenta,
           QString& UdBase, const QString& lista, vb::Currency& Cantidad, vb::Currency& Importe,
           QString& NroLote) {
  EstadoBalanza estado;
  UdBase.clear();
  // Codes of up to three characters are not treated as scanned, and the caller gets the flag back
  // cleared.
  if (Codigo.size() <= 3) ModoLector = false;
  Busqueda b(rs, UdBase);
  const qsizetype asterisco = Codigo.indexOf(QLatin1Char('*'));
  if (asterisco >= 0 && Codigo.size() >= 3) {
    // "12*7790" gives quantity 12 and code "7790". With a quantity of zero, as in "0*55", the code
    // stays whole and may still be a label.
    Cantidad = gUtiles().ConvierteMoneda(Codigo.left(asterisco));
    if (Cantidad != vb::Currency()) {
      Codigo = Codigo.mid(asterisco + 1).trimmed();
      estado.candidato = false;
    }
  }
  if (gAsignaLoteAutomaticoIng || gAsignaLoteAutomaticoIngOP) {
    // Works on copies: if the full code turns out to be an article, the code and the lot must not
    // have changed.
    QString sinPrefijo = Codigo, lote = NroLote;
    if (AplicaPrefijoLote(sinPrefijo, lote)) {
      // A code that an article has is never read as a lot prefix.
      if (b.cadena(Codigo, false)) return true;
      Codigo = sinPrefijo, NroLote = lote;
    }
  }
  // The code as it stands comes first, so that ordinary EAN/UPC codes and 12-character
  // article codes are never read as scale labels.
  bool encontrado = false, repetida = false;
  if (estado.candidato) {
    if (!EsCandidatoBalanza(Codigo)) {
      estado.candidato = false;
    } else if (EsDisposicionBalanza(gTipoEAN)) {
      encontrado = b.cadena(Codigo, false);
      if (encontrado)
        estado.candidato = false;
      else
        DecodificaBalanza(Codigo, Cantidad, Importe, estado, gTipoEAN, gDecimalesEAN);
      // True when the code was found or no layout gave a code part. The chain below would then
      // only repeat the queries just made.
      repetida = !estado.decodificado;
    }
  }
  // The reader's order, barcodes first, applies only to the code part of a decoded label;
  // everything else starts with the article code.
  if (!encontrado && !repetida) encontrado = b.cadena(Codigo, ModoLector && estado.decodificado);
  if (!encontrado && !cuenta.trimmed().isEmpty()) encontrado = b.proveedor(Codigo, cuenta, lista);
  if (estado.candidato) AjustaCantidadBalanza(Cantidad, estado, gTipoEAN, UdBase, gUnidadMedidaKG);
  return encontrado;
}

// The code can change the amounts (a quantity prefix, a scale label); no other code touches
// them.
bool TocaMontos(const QString& codigo) {
  // Has to be true for each form of code with which Busca can change the amounts. One left out
  // would share its entry between different amounts and not get them back.
  return codigo.contains(QLatin1Char('*')) || EsCandidatoBalanza(codigo);
}

// What the search depends on. The amounts only count where the code can change them: the
// lines of one article share one entry.
QString ClaveMemoria(const QString& codigo, bool montos, bool lector, const QString& cuenta,
                     const QString& lista, const vb::Currency& cantidad,
                     const vb::Currency& importe, const QString& lote) {
  // The separator keeps the parts apart: without it, code "A1" with account "2" and code "A" with
  // account "12" could give the same key.
  const QChar s(0x1F);
  const QLatin1Char modo(lector ? '1' : '0');
  // built at its full length at once: a key per line
  if (!montos) return codigo % s % modo % s % cuenta % s % lista % s % lote;
  return codigo % s % modo % s % cuenta % s % lista % s % lote % s % cantidad.toString() % s %
         importe.toString();
}

}  // namespace

// Scopes nest. Each keeps the one before it and puts it back at its end, so they must end in
// reverse order, as local objects do.
MemoriaArticulos::MemoriaArticulos()
    : anterior_(gMemoria().activa),
      lecturas_({QStringLiteral("V_MA_ARTICULOS"), QStringLiteral("TA_CONFIGURACION"),
                 QStringLiteral("V_TA_CONFIGURACION")},
                {QStringLiteral("ARTICULOS"), QStringLiteral("CONFIGURACION")}) {
  gMemoria().activa = this;
}

MemoriaArticulos::~MemoriaArticulos() {
  gMemoria().activa = anterior_;
  // An inner scope leaves what was remembered to the outer one.
  if (anterior_) return;
  gMemoria().hallados.clear();
  gMemoria().tipos.clear();
  OlvidaArticulosAnticipados();
}

QStringList AnticipaArticulos(const QStringList& codigos) {
  // What was read ahead is dropped even when no scope lives; the answer is then an empty list and
  // nothing is read.
  OlvidaArticulosAnticipados();
  return gMemoria().activa ? LeeArticulosAnticipados(codigos) : QStringList();
}

QString DescripcionTipoArticulo(const QString& idTipo) {
  auto lee = [&] {
    return gDB().DatosTabla(QStringLiteral("V_TA_TipoArticulo"), idTipo,
                            QStringLiteral("Descripcion"), QStringLiteral("IdTipo"));
  };
  Memoria& memoria = gMemoria();
  if (!memoria.activa) return lee();
  auto it = memoria.tipos.constFind(idTipo);
  // An empty description is remembered as well, so an unknown type is asked only once in a pass.
  if (it == memoria.tipos.cend()) it = memoria.tipos.insert(idTipo, lee());
  return *it;
}

bool ExisteArticulo(QString& Codigo, ado::RecordsetPtr& RsArticulo, bool /*SoloLectura*/,
                    bool& ModoLector, QString& Descripcion, const QString& CuentaProveedor,
                    QString& UdBase, const QString& IdLista, vb::Currency& Cantidad,
                    vb::Currency& Importe, QString& NroLote, const QString& /*TC*/,
                    int& /*EstadoUnidadNegocio*/) {
  if (Codigo.trimmed().isEmpty()) return false;
  Memoria& memoria = gMemoria();
  const bool montos = TocaMontos(Codigo);
  // Built before the search, which rewrites the very arguments the key is made of.
  const QString clave = memoria.activa ? ClaveMemoria(Codigo, montos, ModoLector, CuentaProveedor,
                                                      IdLista, Cantidad, Importe, NroLote)
                                       : QString();
  if (memoria.activa) {
    const auto it = memoria.hallados.constFind(clave);
    if (it != memoria.hallados.cend()) {
      Codigo = it->codigo, RsArticulo = it->rs, ModoLector = it->modoLector;
      Descripcion = it->descripcion, UdBase = it->udBase, NroLote = it->lote;
      if (it->montos) Cantidad = it->cantidad, Importe = it->importe;
      return true;
    }
  }
  bool encontrado = false;
  vb::RunStep(
      [&] {
        encontrado = Busca(Codigo, RsArticulo, ModoLector, CuentaProveedor, UdBase, IdLista,
                           Cantidad, Importe, NroLote);
        // After a miss the recordset has no row to read a description from.
        if (RsArticulo && !RsArticulo->EOF())
          Descripcion =
              gUtiles().ObtieneValorCampo(RsArticulo->Fields(QStringLiteral("Descripcion")));
      },
      [&](int) {
        // The fault may come while the description is read, after the article was found; the
        // result must then be false again.
        encontrado = false;
        try {
          // Throws the current error once more to sort it by type, which works only while it is
          // being handled.
          throw;
        } catch (const vb::EndOfProgram&) {
          // The end of the program must pass through and not end as an article not found.
          throw;
        } catch (const stock::ErrorInformado&) {
          // This error has already been shown, so no second box appears.
          return vb::ErrorAnswer::Leave;
        } catch (...) {
          // For the remaining errors the operator's answer in the box decides how the step goes
          // on.
          return vb::AnswerOfBox(InformaError(ErrorActual(), 18, QStringLiteral("ExisteArticulo")));
        }
      });
  // only what was found: a miss may be an error the operator wants tried again
  if (encontrado && memoria.activa && RsArticulo) {
    if (memoria.hallados.size() >= kMaxHallados) memoria.hallados.clear();
    memoria.hallados.insert(clave, {Codigo, Descripcion, UdBase, NroLote, RsArticulo, ModoLector,
                                    Cantidad, Importe, montos});
  }
  return encontrado;
}

// The empty account switches off the supplier's search; the description and the unit are read and
// dropped.
bool ExisteArticulo(QString& Codigo, ado::RecordsetPtr& RsArticulo, bool ModoLector,
                    vb::Currency& Cantidad, vb::Currency& Importe, QString& NroLote) {
  QString descripcion, udBase;
  int estado = 0;
  return ExisteArticulo(Codigo, RsArticulo, true, ModoLector, descripcion, QString(), udBase,
                        QString(), Cantidad, Importe, NroLote, QString(), estado);
}
