#include "stock/LiteralStock.h"

#include <iterator>
#include <limits>
#include <vector>

#include "data/DB_Dll.h"
#include "data/ModErrores.h"
#include "platform/vb/Strings.h"
#include "ui/common/UtilArchivos.h"

#include <exception>

namespace stock {

QString Codigo(const QString& codigo, int ancho) { return gUtiles().FormateaCodigo(codigo, ancho); }

void AgregaTexto(QString& destino, const QString& valor) {
  destino += QLatin1Char('\'');
  qsizetype desde = 0;
  for (qsizetype i = valor.indexOf(QLatin1Char('\'')); i >= 0;
       i = valor.indexOf(QLatin1Char('\''), desde)) {
    destino += QStringView(valor).mid(desde, i + 1 - desde);
    destino += QLatin1Char('\'');
    desde = i + 1;
  }
  destino += QStringView(valor).mid(desde);
  destino += QLatin1Char('\'');
}

QString Texto(const QString& valor) {
  // Written in one string: a save writes some twenty of these for every line, many empty.
  if (valor.isEmpty()) return QStringLiteral("''");
  QString r;
  r.reserve(valor.size() + 2);
  AgregaTexto(r, valor);
  return r;
}

namespace {

constexpr qint64 kEnterosComunes = 1000;

// The text of a whole number below kEnterosComunes in magnitude, made at its first use.
QString EnteroComun(qint64 valor) {
  static const std::vector<QString> textos = [] {
    std::vector<QString> t(size_t(2 * kEnterosComunes - 1));
    for (qint64 v = 1 - kEnterosComunes; v < kEnterosComunes; ++v)
      t[size_t(v + kEnterosComunes - 1)] = QString::number(v);
    return t;
  }();
  return textos[size_t(valor + kEnterosComunes - 1)];
}

}  // namespace

// As DB_Dll::SQLValue writes an amount ("@"), without its detour through a variant: a save
// writes a few for every line.
QString Numero(vb::Currency valor) {
  const qint64 escalado = valor.scaled();
  if (escalado == std::numeric_limits<qint64>::min()) {
    QString t = valor.toString();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return t;
  }
  // Most amounts of a line are 0 or a few units, whose texts are made once and shared; the
  // others are written backwards into a buffer of their own and made a text once, instead of
  // joining the texts of their parts.
  if (escalado == 0) return QStringLiteral("0");
  if (escalado % vb::Currency::Scale == 0 && escalado > -kEnterosComunes * vb::Currency::Scale &&
      escalado < kEnterosComunes * vb::Currency::Scale)
    return EnteroComun(escalado / vb::Currency::Scale);
  quint64 absoluto = quint64(escalado < 0 ? -escalado : escalado);
  char16_t cifras[32];
  char16_t* const fin = std::end(cifras);
  char16_t* p = fin;
  quint64 decimales = absoluto % vb::Currency::Scale;
  if (decimales != 0) {
    int largo = 4;
    while (decimales % 10 == 0) decimales /= 10, --largo;
    for (; largo > 0; --largo, decimales /= 10) *--p = char16_t(u'0' + decimales % 10);
    *--p = u'.';
  }
  absoluto /= vb::Currency::Scale;
  do {
    *--p = char16_t(u'0' + absoluto % 10);
    absoluto /= 10;
  } while (absoluto != 0);
  if (escalado < 0) *--p = u'-';
  return QString(reinterpret_cast<const QChar*>(p), fin - p);
}

QString NumeroTexto(const QString& valor) { return Numero(Moneda(valor)); }

QString Entero(qint64 valor) {
  if (valor > -kEnterosComunes && valor < kEnterosComunes) return EnteroComun(valor);
  return QString::number(valor);
}

vb::Currency Moneda(const QString& texto) {
  // A few digits read the same under every regional setting: the common cell, read at once.
  const qsizetype n = texto.size();
  if (n == 0) return vb::Currency();  // most cells of a line are empty
  if (n <= 9) {
    int valor = 0;
    for (QChar c : texto) {
      if (c < QLatin1Char('0') || c > QLatin1Char('9')) return gUtiles().ConvierteMoneda(texto);
      valor = valor * 10 + (c.unicode() - '0');
    }
    return vb::Currency(valor);
  }
  return gUtiles().ConvierteMoneda(texto);
}

bool Bandera(const QString& texto) {
  // A grid's flags are mostly blank, "0", "1" or "-1": those are read at once.
  if (texto.isEmpty() || texto == QLatin1String("0")) return false;
  if (texto == QLatin1String("1") || texto == QLatin1String("-1")) return true;
  return ValorBooleano(texto.trimmed(), true);
}

bool EsBlanco(const QString& texto) { return texto.trimmed().isEmpty(); }

bool Igual(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

QString SinApostrofes(const QString& texto) {
  QString r = texto;
  return r.remove(QLatin1Char('\''));
}

ado::RecordsetPtr Consulta(const QString& sql) {
  ado::RecordsetPtr rs;
  gDB().AbrirRecordset(sql, rs);
  if (!rs || rs->State() == ado::adStateClosed)
    throw ErrorInformado(3704, QStringLiteral("No se pudo leer la base de datos."),
                         QStringLiteral("Stock"));
  return rs;
}

QString PrimerValor(const QString& sql) {
  ado::RecordsetPtr rs = Consulta(sql);
  if (rs->EOF()) return QString();
  return gUtiles().ObtieneValorCampo(rs->Fields(0));
}

bool ReintentaTrasError(const QString& rutina) {
  try {
    throw;
  } catch (const vb::EndOfProgram&) {
    throw;
  } catch (const ErrorInformado&) {
    return false;
  } catch (...) {
    return gDB().TratamientoErrores(ErrorActual(), 18, rutina) == 4;
  }
}

}  // namespace stock
