/*
 * Finds the next article code by asking the database for the highest numbered one, adding one and
 * testing the result. A taken candidate goes first to the gap search and then climbs above the
 * codes already stored. The survivor is padded to its stored form and put to the article search,
 * which has the last word. Nothing is reserved: the code is only free at the moment of the query.
 */
#include "articles/create/CodigoLibre.h"
#include "platform/forms/Runtime.h"

#include "articles/create/ElCodigo.h"
#include "articles/create/SentenciaAlta.h"
#include "data/DB_Dll.h"
#include "data/Dll_Utiles.h"
#include "platform/vb/RuntimeError.h"
#include "voucher/entry/ExisteArticulo.h"

#include <QCoreApplication>

namespace {

// Enough for any table a workstation keeps; the search never runs for ever.
constexpr int kMaximoIntentos = 10000;

// Fills numero with zeros up to the trimmed width of modelo: 41 against "00040" gives "00041",
// while 100 against "99" stays "100".
QString Ceros(const QString& numero, const QString& modelo) {
  const QString m = modelo.trimmed();
  return m.size() > numero.size() ? numero.rightJustified(m.size(), QLatin1Char('0')) : numero;
}

// Compares without the padding, so a code stored in another alignment also counts as taken.
bool Tomado(const QString& codigo) {
  return !alta::Valor(QStringLiteral("SELECT IDARTICULO FROM V_MA_ARTICULOS WHERE "
                                     "LTRIM(RTRIM(IDARTICULO)) = ?"),
                      {codigo.trimmed()})
              .isNull();
}

bool LoEncuentraElBuscador(QString codigo) {
  ado::RecordsetPtr rs;
  bool lector = false;
  QString descripcion, udBase, lote;
  vb::Currency cantidad, importe;
  int estado = 0;
  return ExisteArticulo(codigo, rs, true, lector, descripcion, QString(), udBase, QString(),
                        cantidad, importe, lote, QString(), estado);
}

// Letters other than e still pass this filter, so the result has to go through alta::Numero before
// one is added to it.
const QString kNumerados =
    QStringLiteral("SUBSTRING(IDARTICULO,1,1) = ' ' AND CHARINDEX('e',IDARTIculo,1) = 0");

}  // namespace

void BuscaPrimerCodigoLibre(QString& codigo) {
  ado::RecordsetPtr rs;
  try {
    rs = alta::Consulta(QStringLiteral("SELECT IDARTICULO FROM V_MA_ARTICULOS where idarticulo > "
                                       "? and (left(idarticulo,1) = ' ') ORDER BY IDARTICULO ASC"),
                        {gUtiles().FormateaCodigo(QStringLiteral("1"), 25)});
  } catch (const FalloSentencia&) {
    return;
  }
  QString previo;
  bool hayNumero = false;
  for (; !rs->EOF(); rs->MoveNext()) {
    forms::DoEvents();
    const QString fila = rs->Fields(0).Value().toString().trimmed();
    qint64 n = 0, p = 0;
    if (alta::Numero(fila, n)) {
      hayNumero = true;
      alta::Numero(previo, p);
      // Codes 3, 4 and 7 stop at 7 with previo at 4, which gives 5. Without a gap the loop ends on
      // the last row and the result is the number after it. The empty previo of the first row
      // keeps numbers below it from counting as a gap.
      if (p + 1 != n && !previo.isEmpty()) break;
    }
    previo = fila;
  }
  qint64 p = 0;
  // codigo keeps the caller's value when the row before the stop is not a plain number.
  if (!hayNumero || !alta::Numero(previo, p)) return;
  codigo = QString::number(p + 1);
  // a gap that a barcode or a supplier's code answers to: past the highest code of all
  try {
    if (!LoEncuentraElBuscador(gUtiles().FormateaCodigo(codigo, 25))) return;
    const QVariant alto = alta::Valor(QStringLiteral("SELECT MAX(IDARTICULO) FROM V_MA_ARTICULOS"));
    const double n = alto.isNull() ? 0 : gUtiles().ConvierteMoneda(alto.toString()).toDouble();
    codigo = QString::number(qint64(n) + 1);
  } catch (const FalloSentencia&) {
  } catch (const vb::RuntimeError&) {
  }
}

QString SiguienteCodigoArticulo(const std::function<void(const QString&)>& progreso,
                                QString* tomado) {
  const QVariant maximo = alta::Valor(
      QStringLiteral("SELECT MAX(IDARTICULO) AS MAXIMO FROM V_MA_ARTICULOS WHERE ") + kNumerados);
  qint64 n = 0;
  QString candidato = QStringLiteral("1");
  if (!maximo.isNull() && alta::Numero(maximo.toString().trimmed(), n))
    candidato = Ceros(QString::number(n + 1), maximo.toString());
  if (Tomado(candidato)) BuscaPrimerCodigoLibre(candidato);
  // while taken: past the highest numbered code above it, or simply the next number
  for (int vez = 0; Tomado(candidato); ++vez) {
    if (vez >= kMaximoIntentos) {
      if (tomado) *tomado = gUtiles().FormateaCodigo(candidato, 25);
      return QString();
    }
    const QVariant arriba = alta::Valor(
        QStringLiteral("SELECT MAX(IDARTICULO) AS MAXIMO FROM V_MA_ARTICULOS WHERE IDARTICULO > "
                       "? and ") +
            kNumerados,
        {gUtiles().FormateaCodigo(candidato, 25)});
    qint64 c = 0, a = 0;
    alta::Numero(candidato, c);
    const bool hayArriba = !arriba.isNull() && alta::Numero(arriba.toString().trimmed(), a);
    // The candidate grows on each turn, so the loop cannot circle: with 41 taken, a highest code
    // of 57 above it gives 58, and none above gives 42.
    candidato = hayArriba && a >= c ? Ceros(QString::number(a + 1), arriba.toString())
                                    : Ceros(QString::number(c + 1), candidato);
    if (progreso) progreso(QStringLiteral("Buscando Codigo ") + candidato);
    // Pending events run here, so the form's handlers can be entered while the search is still
    // going.
    forms::DoEvents();
  }
  const QString final = gUtiles().FormateaCodigo(candidato, 25);
  // a barcode or a supplier's code may answer to it: then it is no new code
  if (LoEncuentraElBuscador(final)) {
    if (tomado) *tomado = final;
    return QString();
  }
  return final;
}
