/*
 * Takes apart the barcodes printed by scales, which carry an article code together with a weight,
 * quantity or amount. A table row, chosen by the configured layout name, says where each part lies
 * and how the value is scaled. EsCandidatoBalanza screens the text first, DecodificaBalanza then
 * cuts out code and value, and AjustaCantidadBalanza corrects the quantity afterwards, once the
 * base unit is known. EstadoBalanza carries the sign and the outcome from one step to the next.
 */
#include "voucher/entry/CodigoBalanza.h"

#include "session/ModConfiguracion.h"

#include <QStringList>

QString gTipoEAN;
QString gDecimalesEAN;

// Fills the two globals from the settings; the decoding functions take layout and decimals as
// arguments and do not read them.
void CargaAjustesBalanza() {
  gTipoEAN = Cfg(QStringLiteral("TIPOEAN")).trimmed();
  gDecimalesEAN = Cfg(QStringLiteral("DECIMALESEAN")).trimmed();
}

namespace {

// How the printed digits are scaled: by the configured decimals, by 1000, or not at all because
// the layout yields no value.
enum class Divisor { Decimales, Mil, SinValor };
// Signo makes the quantity 1 or -1, ValorConSigno the value read, and Igual leaves the caller's
// quantity untouched.
enum class Cant { Signo, ValorConSigno, Igual };
enum class Imp { ValorConSigno, ValorSinSigno, Igual };

// Positions are counted from the start S of the layout in the code.
struct Disposicion {
  const char* nombre;
  int largoCodigo;
  int desdeCodigo;
  int largoValor;
  int desdeValor;
  Divisor divisor;
  Cant cantidad;
  Imp importe;
  bool solo12o13;  // code part and value only from codes of 12 or 13 characters
};

const Disposicion kDisposiciones[] = {
    {"2CCCCCTTTTTT0", 5, 0, 6, 5, Divisor::Decimales, Cant::Signo, Imp::ValorConSigno, true},
    {"0CCCCCPPPPPP", 5, 0, 6, 5, Divisor::Mil, Cant::ValorConSigno, Imp::Igual, false},
    {"0CCCCCTTTTT", 5, 1, 5, 6, Divisor::Decimales, Cant::Signo, Imp::ValorConSigno, true},
    // value: 6 from S+5 on a 12-character code, 5 from S+6 on a 13-character one
    {"CCCCCTTTTTT", 5, 0, 6, 5, Divisor::Decimales, Cant::Signo, Imp::ValorConSigno, true},
    {"CCCC0TTTTTT", 4, 0, 0, 0, Divisor::SinValor, Cant::Signo, Imp::Igual, false},
    {"CCCCCCTTTTT", 6, 0, 5, 6, Divisor::Decimales, Cant::Signo, Imp::ValorSinSigno, false},
    {"CCCCC0PPPPP", 4, 0, 0, 0, Divisor::SinValor, Cant::Igual, Imp::Igual, false},
    {"CCCCC0QQQQQ", 5, 0, 0, 0, Divisor::SinValor, Cant::Igual, Imp::Igual, false},
    {"CCCCCCPPPPP", 6, 0, 5, 6, Divisor::Mil, Cant::ValorConSigno, Imp::Igual, false},
    {"CCCCCTTTTT", 5, 1, 5, 6, Divisor::Decimales, Cant::Signo, Imp::ValorSinSigno, false},
    {"CCCCTTTTT", 4, 2, 5, 6, Divisor::Decimales, Cant::Signo, Imp::ValorSinSigno, false},
    {"CCCCCCQQQQQ", 6, 0, 5, 6, Divisor::Decimales, Cant::ValorConSigno, Imp::Igual, false},
    {"00CCCCPPPPP", 4, 2, 5, 6, Divisor::Mil, Cant::ValorConSigno, Imp::Igual, false},
    {"00CCCCQQQQQ", 4, 2, 5, 6, Divisor::Decimales, Cant::ValorConSigno, Imp::Igual, false},
    {"0CCCCCPPPPP", 5, 1, 5, 6, Divisor::Mil, Cant::ValorConSigno, Imp::Igual, false},
    {"0CCCCCQQQQQ", 5, 1, 5, 6, Divisor::Decimales, Cant::ValorConSigno, Imp::Igual, false},
    {"7CCCPPPPPP", 3, 1, 5, 6, Divisor::Mil, Cant::ValorConSigno, Imp::Igual, false},
    {"CCCCCPPPPPP", 5, 1, 5, 6, Divisor::Mil, Cant::ValorConSigno, Imp::Igual, false},
};

// Null for a name that is not in the table; capitals and small letters are alike.
const Disposicion* BuscaDisposicion(const QString& tipoEAN) {
  for (const auto& d : kDisposiciones)
    if (tipoEAN.compare(QLatin1String(d.nombre), Qt::CaseInsensitive) == 0) return &d;
  return nullptr;
}

// Digits with at most one leading minus; a lone "-" or an empty text is no number.
bool EsNumero(const QString& t) {
  const qsizetype desde = t.startsWith(QLatin1Char('-')) ? 1 : 0;
  if (t.size() <= desde) return false;
  for (qsizetype i = desde; i < t.size(); ++i)
    if (!t.at(i).isDigit()) return false;
  return true;
}

// Digits read as an exact amount; a part that is no number reads 0.
vb::Currency Digitos(const QString& parte) {
  bool ok = false;
  const qint64 n = parte.toLongLong(&ok);
  return ok ? vb::Currency::fromLongLong(n) : vb::Currency();
}

}  // namespace

bool EsDisposicionBalanza(const QString& tipoEAN) { return BuscaDisposicion(tipoEAN.trimmed()); }

// A cheap test on length and prefix, made before any layout is considered.
bool EsCandidatoBalanza(const QString& codigo) {
  const QString t = codigo.trimmed();
  if (t.size() > 12 && t.startsWith(QLatin1String("77"))) return false;
  for (QChar c : {QLatin1Char('.'), QLatin1Char('/'), QLatin1Char('$'), QLatin1Char('*')})
    if (t.contains(c)) return false;
  if (t.indexOf(QLatin1Char('-'), 1) >= 0) return false;
  // Comes before the digit test, so a code of 12 characters passes even with letters in it.
  if (t.size() == 12) return true;
  if (!EsNumero(t)) return false;
  if (t.size() == 13)
    return t.startsWith(QLatin1Char('2')) || t.startsWith(QLatin1String("-0")) ||
           t.startsWith(QLatin1Char('0')) || t.startsWith(QLatin1Char('7'));
  return t.size() == 14 && t.startsWith(QLatin1String("-2"));
}

vb::Currency DivisorBalanza(const QString& decimalesEAN) {
  bool ok = false;
  const int n = decimalesEAN.trimmed().toInt(&ok);
  vb::Currency d = 1;
  // "2" gives 100; anything that is not a number from 0 to 4 gives 1, so the result can be divided
  // by.
  if (ok && n >= 0 && n <= 4)
    for (int i = 0; i < n; ++i) d *= 10;
  return d;
}

// A text that is no candidate, or a layout that is unknown or does not fit the length, leaves
// code, quantity and amount as they came.
void DecodificaBalanza(QString& codigo, vb::Currency& Cantidad, vb::Currency& Importe,
                       EstadoBalanza& estado, const QString& tipoEAN, const QString& decimalesEAN) {
  if (!EsCandidatoBalanza(codigo)) {
    estado.candidato = false;
    return;
  }
  // A padded label is read as the scale printed it.
  QString t = codigo.trimmed();
  int s = 2;
  // The minus marks a return: it goes into the sign and is removed, so that positions and length
  // are those of the plain label.
  if (t.startsWith(QLatin1Char('-')) && (t.size() == 13 || t.size() == 14)) {
    t.remove(0, 1);
    estado.signo = -1;
  }
  // S counts from 1. Thirteen characters have a leading digit to skip, twelve do not.
  if (t.size() == 12) s = 1;
  const Disposicion* d = BuscaDisposicion(tipoEAN.trimmed());
  if (!d) return;
  if (d->solo12o13 && t.size() != 12 && t.size() != 13) return;
  // With "CCCCCCPPPPP", the label 2001234015008 gives code 001234 and value 01500, divided by
  // 1000: a quantity of 1.5.
  codigo = t.mid(s - 1 + d->desdeCodigo, d->largoCodigo);
  estado.decodificado = true;
  vb::Currency valor;
  if (d->divisor != Divisor::SinValor) {
    int desde = d->desdeValor, largo = d->largoValor;
    if (QLatin1String(d->nombre) == QLatin1String("CCCCCTTTTTT") && t.size() == 13)
      desde = 6, largo = 5;
    const vb::Currency divisor =
        d->divisor == Divisor::Mil ? vb::Currency(1000) : DivisorBalanza(decimalesEAN);
    valor = Digitos(t.mid(s - 1 + desde, largo)) / divisor;
  }
  const vb::Currency signo = estado.signo;
  if (d->cantidad == Cant::Signo) Cantidad = signo;
  if (d->cantidad == Cant::ValorConSigno) Cantidad = valor * signo;
  if (d->importe == Imp::ValorConSigno) Importe = valor * signo;
  if (d->importe == Imp::ValorSinSigno) Importe = valor;
}

void AjustaCantidadBalanza(vb::Currency& Cantidad, const EstadoBalanza& estado,
                           const QString& tipoEAN, const QString& udBase, const QString& unidadKG) {
  if (!estado.candidato || !estado.decodificado) return;
  // A quantity in the scale's kilogram unit is already right.
  if (udBase.trimmed().compare(unidadKG.trimmed(), Qt::CaseInsensitive) == 0) return;
  const QString t = tipoEAN.trimmed();
  auto es = [&](const char* n) { return t.compare(QLatin1String(n), Qt::CaseInsensitive) == 0; };
  // Undoes the division by 1000 for articles counted in pieces: printed digits 00005 were read as
  // 0.005 and become 5.
  if (es("0CCCCCPPPPPP") || es("0CCCCCPPPPP")) Cantidad *= 1000;
  // Here the printed value is dropped and the label counts as one piece, or minus one on a return.
  if (es("0CCCCCQQQQQ")) Cantidad = estado.signo;
}
