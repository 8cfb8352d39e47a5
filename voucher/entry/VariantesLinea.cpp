#include "voucher/entry/VariantesLinea.h"

#include "data/DB_Dll.h"
#include "platform/ado/ReadMemory.h"
#include "stock/ColumnasGrilla.h"
#include "stock/LiteralStock.h"

namespace col = stock::col;

QString BaseVariante(const QString& codigo) {
  const QStringList partes = codigo.trimmed().split(QLatin1Char('|'));
  return partes.size() == 4 ? partes.first() : QString();
}

QString PatronComienzaCon(const QString& prefijo) {
  QString r;
  for (QChar c : prefijo) {
    if (c == QLatin1Char('!') || c == QLatin1Char('%') || c == QLatin1Char('_') ||
        c == QLatin1Char('['))
      r += QLatin1Char('!');
    r += c;
  }
  return r + QLatin1Char('%');
}

QList<long> VariantesLinea::filasDeLaBase(const QString& base) const {
  QList<long> filas;
  // the base code followed by "|": ABCD is another article beside ABC
  const QString prefijo = base + QLatin1Char('|');
  for (long f = 1; f < g_.Rows(); ++f)
    if (g_.TextMatrix(f, col::Articulo).trimmed().startsWith(prefijo, Qt::CaseInsensitive))
      filas << f;
  return filas;
}

namespace {

// Every text before a "|" of the codes, without case: a code that one of them begins with,
// followed by "|", is a variant's base.
QSet<QString> Bases(const ado::RecordsetPtr& rs) {
  QSet<QString> bases;
  for (; !rs->EOF(); rs->MoveNext()) {
    const QString codigo = rs->Fields(0).Value().toString().trimmed().toCaseFolded();
    for (qsizetype i = codigo.indexOf(QLatin1Char('|')); i >= 0;
         i = codigo.indexOf(QLatin1Char('|'), i + 1))
      bases.insert(codigo.left(i));
  }
  return bases;
}

}  // namespace

bool VariantesLinea::esBase(const QString& base) {
  // The variant articles with sizes: one scan of the master, once per pass (an import, a
  // save) until it writes the articles, and for every line outside a pass.
  const bool pasada = ado::ReadMemory::Active();
  if (!pasada || !bases_ || generacionBases_ != ado::ReadMemory::Generation()) {
    bases_ = Bases(stock::Consulta(
        QStringLiteral("SELECT IdArticulo FROM V_MA_ARTICULOS WHERE IdArticulo LIKE '%|%' AND "
                       "ISNULL(TalleDefault, '') <> ''")));
    generacionBases_ = ado::ReadMemory::Generation();
  }
  const bool es = bases_->contains(base.toCaseFolded());
  if (!pasada) bases_.reset();
  return es;
}

bool VariantesLinea::verificaTalle(const QString& IdArt, const QString& deposito,
                                   const QString& cantidad, DialogoVariantes& dialogo) {
  const QString base = IdArt.trimmed();
  if (!esBase(base)) return false;
  QList<QPair<QString, QString>> variantes;
  bool escrito = false;
  long fila = g_.Row();
  if (dialogo.Reparte(base, deposito.trimmed(), cantidad, variantes)) {
    for (const auto& [codigo, cant] : variantes) {
      if (gUtiles().ConvierteMoneda(cant) <= vb::Currency()) continue;
      if (escrito) g_.AddItem(QString(), ++fila);
      g_.SetTextMatrix(fila, col::Cantidad, cant);
      g_.SetTextMatrix(fila, col::Articulo, codigo);
      g_.SetCurrentCell(fila, col::Articulo);
      v_.CampoValida(QStringLiteral("IdArticulo"), codigo, false);
      g_.SetTextMatrix(fila, col::Cantidad, cant);
      escrito = true;
    }
  }
  // A spare line after the last one; the cursor then is on the row before the last. On a line
  // with lines below it stays on that line: the validation writes the typed quantity into the
  // current row, and the row before the last is another line.
  if (fila == g_.Rows() - 1) g_.SetRows(g_.Rows() + 1);
  g_.SetCurrentCell(fila, col::Cantidad);
  return escrito;
}

void VariantesLinea::VerificaTalleColorLote() {
  const long fila = g_.Row();
  const QString base = BaseVariante(g_.TextMatrix(fila, col::Articulo));
  const QString lotes = g_.TextMatrix(fila, col::NroLote).trimmed();
  if (base.isEmpty()) return;  // no variant line: the cursor stays where it is
  for (long f : filasDeLaBase(base)) {
    g_.SetTextMatrix(f, col::NroLote, lotes);
    g_.SetTextMatrix(f, col::PideLote, QStringLiteral("-1"));
  }
  g_.SetCurrentCell(fila, col::NroLote);
}

void VariantesLinea::VerificaTalleColorLoteSalida() {
  const long fila = g_.Row();
  const QString base = BaseVariante(g_.TextMatrix(fila, col::Articulo));
  if (!base.isEmpty() && !revalidando_)
    for (long f : filasDeLaBase(base)) {
      g_.SetCurrentCell(f, col::Cantidad);
      revalidando_ = true;
      try {
        v_.CampoValida(QStringLiteral("Cantidad"), g_.TextMatrix(f, col::Cantidad), false);
      } catch (...) {
        revalidando_ = false;
        throw;
      }
      revalidando_ = false;
    }
  g_.SetCurrentCell(fila, col::Cantidad);
}
