/*
 * Checks a voucher before it is saved. The header texts go through the field validator, then the
 * grid rows are tried from row 1 until one breaks a rule. A rule answers with a message, or an
 * empty string when the row passes, and the row number travels back beside it so that the box can
 * add the article. Numbers out of range leave the rules as an exception and become the message of
 * their row. The grid is only read.
 */
#include "voucher/entry/Datosvalidos.h"

#include "data/DB_Dll.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/vb/RuntimeError.h"
#include "session/ModSesion.h"
#include "stock/ClsCmnCptes.h"
#include "stock/ColumnasGrilla.h"
#include "stock/ListaSeriesLotes.h"
#include "stock/LiteralStock.h"
#include "ui/common/UtilArchivos.h"
#include "voucher/entry/ExisteArticulo.h"

namespace col = stock::col;

namespace {

// Flags are text in the grid and only "-1" is set: an empty cell, "0" and the "-0" of an import
// all read as not set.
bool Marcada(const stock::Grilla& g, long f, int c) {
  return g.TextMatrix(f, c).trimmed() == QLatin1String("-1");
}

// Lists look like "|4|6|". The outer bars would give empty pieces, so these are dropped: two items
// here, none for an empty cell.
QStringList Items(const QString& lista) {
  return lista.trimmed().split(QLatin1Char('|'), Qt::SkipEmptyParts);
}

// A quantity (or a sum of them) past the range of an amount: the line is refused naming it.
struct FueraDeRango {
  QString valor;
};

// Only an overflow becomes a refused line; other conversion errors go on up.
vb::Currency Cantidad(const QString& texto) {
  try {
    return gUtiles().ConvierteMoneda(texto);
  } catch (const vb::RuntimeError& e) {
    if (e.Number != vb::vbErrOverflow) throw;
    throw FueraDeRango{texto.trimmed()};
  }
}

// The whole list is named, as it is the sum that does not fit and no single item.
void Suma(vb::Currency& suma, vb::Currency cantidad, const QString& lista) {
  if (!suma.addWithinRange(cantidad)) throw FueraDeRango{lista.trimmed()};
}

class Lineas {
 public:
  Lineas(const ContextoVerificacion& c, ClsCmnCptes& cls, qint16 signo)
      : c_(c), g_(*c.grilla), cls_(cls), signo_(signo) {}

  // The message of the row's first broken rule, empty when it passes.
  QString falla(long f) {
    // Wraps all the rules, so a bad number in the quantity, a serial item or a lot quantity
    // refuses just this row.
    try {
      return reglas(f);
    } catch (const FueraDeRango& e) {
      return QStringLiteral("La cantidad ") + e.valor +
             QStringLiteral(" está fuera de rango, Articulo:");
    }
  }

 private:
  // The first flag set decides, in the order serial, lot, perishable, size. A row marked for both
  // serial and lot is checked by its serials alone.
  QString reglas(long f) {
    const QString articulo = g_.TextMatrix(f, col::Articulo).trimmed();
    // Rows without an article pass, so the blank row at the end of the grid does not block the
    // save.
    if (articulo.isEmpty()) return QString();
    // ExisteArticulo rewrites its arguments; these copies keep the row's own code and amounts out
    // of its reach.
    QString codigo = articulo, lote;
    ado::RecordsetPtr rs;
    vb::Currency q, i;
    if (!ExisteArticulo(codigo, rs, false, q, i, lote))
      return QStringLiteral("El articulo no existe en el maestro de articulos, Articulo:");
    if (g_.TextMatrix(f, col::Unidad).trimmed().isEmpty())
      return QStringLiteral("Falta Informar la Unidad de Medida, Articulo:");
    const vb::Currency cantidad = Cantidad(g_.TextMatrix(f, col::Cantidad));
    const QString lotes = g_.TextMatrix(f, col::NroLote).trimmed();
    const QString series = g_.TextMatrix(f, col::NroSerie).trimmed();
    if (Marcada(g_, f, col::PideSerie)) {
      if (series.isEmpty()) return QStringLiteral("Falta Informar el Nº de Serie, Articulo:");
      return cuentaSeries(lotes, series, cantidad);
    }
    if (Marcada(g_, f, col::PideLote)) {
      if (!lotes.isEmpty()) return sumaLotes(lotes, series, cantidad);
      // A lot or dispatch given for the whole voucher stands in for the one missing in the row.
      if (!c_.DespachoComprobante.trimmed().isEmpty()) return QString();
      return sinLote(f, articulo, cantidad);
    }
    if (Marcada(g_, f, col::EsPerecedero)) {
      if (signo_ == 1 && lotes.isEmpty())
        return QStringLiteral("Falta Informar el Nº de Lote, Articulo:");
      return QString();
    }
    if (Marcada(g_, f, col::PideTalle) && lotes.isEmpty())
      return QStringLiteral("Falta Informar los Talles, Colores, Sexos, Articulo:");
    return QString();
  }

  // An incoming line holds one serial number per unit (a "serial*qty" item counts its own),
  // whatever plain lot it has; with lot pairs the serial column holds their quantities.
  QString cuentaSeries(const QString& lotes, const QString& series, vb::Currency cantidad) {
    if (signo_ != 1 || lotes.contains(lotes::kSeparadorPar)) return QString();
    vb::Currency unidades;
    for (const QString& s : Items(series)) {
      const qsizetype a = s.indexOf(QLatin1Char('*'));
      // "A1|B2*3" counts 1 + 3 = 4 units.
      Suma(unidades, a < 0 ? vb::Currency(1) : Cantidad(s.mid(a + 1)), series);
    }
    if (unidades != cantidad)
      return QStringLiteral("La cantidad de Nº de Serie no coincide con la cantidad, Articulo:");
    return QString();
  }

  // The quantities beside the lots add up to the line's quantity.
  QString sumaLotes(const QString& lotes, const QString& cantidades, vb::Currency cantidad) {
    const QStringList q = Items(cantidades);
    if (q.isEmpty()) return QString();
    vb::Currency suma;
    for (const QString& x : q) Suma(suma, Cantidad(x), cantidades);
    // Lots "|L1|L2|" with "|4|6|" pass for a quantity of 10. The number of items must agree too,
    // or a lot would be left without its quantity.
    if (q.size() != Items(lotes).size() || suma != cantidad)
      return QStringLiteral(
          "La suma de las cantidades de los lotes no coincide con la cantidad, Articulo:");
    return QString();
  }

  // A row that needs a lot and has none still passes with a quantity of zero or less, under
  // automatic lots when the voucher's sign is not -1, or when the stock read for an empty lot
  // covers the quantity.
  QString sinLote(long f, const QString& articulo, vb::Currency cantidad) {
    if (cantidad <= vb::Currency()) return QString();
    if (gAsignaLoteAutomaticoIng && cls_.ObtieneSignoComprobante(c_.tipo) != -1) return QString();
    const vb::Currency stock =
        cls_.ObtieneStockLOTE(articulo, g_.TextMatrix(f, col::Deposito).trimmed(), QString());
    if (cantidad <= stock) return QString();
    if (!gAsignaLoteAutomaticoIng)
      return QStringLiteral("Falta Informar el Nº de Lote/Serie, Articulo:");
    // Under automatic lots the article's own UsaLote picks the message: a missing lot when it is
    // set, too little stock when it is not.
    const QString usa = gDB().DatosTabla(QStringLiteral("V_MA_ARTICULOS"), articulo,
                                         QStringLiteral("UsaLote"), QStringLiteral("IdArticulo"));
    return ValorBooleano(usa) ? QStringLiteral("Falta Informar el Nº de Lote/Serie, Articulo:")
                              : QStringLiteral("No posee Stock suficiente del Articulo:");
  }

  const ContextoVerificacion& c_;
  stock::Grilla& g_;
  ClsCmnCptes& cls_;
  qint16 signo_;
};

}  // namespace

QString VerificaLineas(const ContextoVerificacion& c, long* fila) {
  ClsCmnCptes cls;
  const qint16 signo = cls.ObtieneSignoComprobante(c.tipo);
  // Sign 0 means an unknown voucher type, which is no line's fault, hence row 0.
  if (signo == 0) {
    if (fila) *fila = 0;
    return QStringLiteral("El Tipo de Comprobante informado no existe, Articulo:");
  }
  Lineas l(c, cls, signo);
  for (long f = 1; f < c.grilla->Rows(); ++f) {
    const QString m = l.falla(f);
    if (!m.isEmpty()) {
      if (fila) *fila = f;
      return m;
    }
  }
  return QString();
}

// A refused header field ends only the header loop. The lines are still checked, and the voucher
// is valid only if both parts pass.
bool Datosvalidos(const ContextoVerificacion& c) {
  bool valido = true;
  for (const auto& [campo, texto] : c.cabecera)
    if (!c.validacion->CampoValida(campo, texto, false)) {
      valido = false;
      break;
    }
  long fila = 0;
  const QString m = VerificaLineas(c, &fila);
  if (m.isEmpty()) return valido;
  if (fila > 0)
    dialogs::MsgBox(m + c.grilla->TextMatrix(fila, col::Articulo).trimmed() + QLatin1Char(' ') +
                        c.grilla->TextMatrix(fila, col::Descripcion).trimmed(),
                    dialogs::vbCritical | dialogs::vbOKOnly, QStringLiteral("Aviso al operador"));
  return false;
}
