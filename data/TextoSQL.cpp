#include "data/TextoSQL.h"

namespace {

const QString kMarca = QStringLiteral("@Admin_");

struct Redireccion {
  QLatin1String tabla;
  QLatin1String vista;
};

const Redireccion kCuentas{QLatin1String("MA_CUENTAS"), QLatin1String("SS_MA_CUENTAS")};
const Redireccion kRedirecciones[] = {
    {QLatin1String("V_TA_DEPOSITO"), QLatin1String("SS_V_TA_DEPOSITO")},
    {QLatin1String("MV_ASIENTOS"), QLatin1String("SS_MV_ASIENTOS")},
    {QLatin1String("V_TA_FAMILIAS"), QLatin1String("SS_V_TA_FAMILIAS")},
    {QLatin1String("V_TA_CAJAS"), QLatin1String("SS_V_TA_CAJAS")},
    {QLatin1String("AC_CUENTASDIARIO"), QLatin1String("SS_AC_CUENTASDIARIO")},
    {QLatin1String("AC_CUENTASDIARIO_CCOSTO"), QLatin1String("SS_AC_CUENTAS_DIARIO_CCOSTO")},
};

bool esMarca(const tsql::Token& t) {
  return t.kind == tsql::TokenKind::Variable && t.text.startsWith(kMarca, Qt::CaseInsensitive);
}

bool igual(const QString& a, QLatin1String b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

bool separaAntes(QChar c) {
  return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'(' || c == u',';
}

bool separaDespues(QChar c) {
  return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'.' || c == u',' ||
         c == u')' || c == u';';
}

// A table name standing alone between separators (or at the end of the text); the
// accounts table also as "{MA_CUENTAS." of a report formula.
bool enSuSitio(const QString& texto, const tsql::Token& t, bool llave) {
  if (t.pos == 0) return false;
  const QChar antes = texto.at(t.pos - 1);
  const bool alFinal = t.end >= texto.size();
  const QChar despues = alFinal ? QChar() : texto.at(t.end);
  return (separaAntes(antes) && (alFinal || separaDespues(despues))) ||
         (llave && antes == u'{' && despues == u'.');
}

// Builds the rewritten text from the spans between replaced tokens.
class Reescritura {
 public:
  explicit Reescritura(const QString& texto) : texto_(texto) {}
  void cambia(qsizetype desde, qsizetype hasta, QLatin1String por) {
    if (!cambiado_) resultado_.reserve(texto_.size() + 16);
    resultado_ += QStringView(texto_).mid(hecho_, desde - hecho_);
    resultado_ += por;
    hecho_ = hasta;
    cambiado_ = true;
  }
  QString fin() {
    if (!cambiado_) return texto_;
    resultado_ += QStringView(texto_).mid(hecho_);
    return resultado_;
  }

 private:
  const QString& texto_;
  QString resultado_;
  qsizetype hecho_ = 0;
  bool cambiado_ = false;
};

// The needle written at s[i - k], k being where the needle has its first '_', ignoring
// ASCII case; a table's name only where enSuSitio may find it (between separators, or
// after '{').
bool hayEn(const char16_t* s, qsizetype n, qsizetype i, QLatin1String aguja, bool tabla) {
  const qsizetype k = aguja.indexOf(QLatin1Char('_'));
  const qsizetype desde = i - k, hasta = desde + aguja.size();
  if (k < 0 || desde < 0 || hasta > n) return false;
  if (tabla && (desde == 0 || !(separaAntes(QChar(s[desde - 1])) || s[desde - 1] == u'{') ||
                (hasta < n && !separaDespues(QChar(s[hasta])))))
    return false;
  return QStringView(s + desde, aguja.size()).compare(aguja, Qt::CaseInsensitive) == 0;
}

}  // namespace

bool TextoSQL::puedeCambiar(const QString& texto) {
  const char16_t* s = reinterpret_cast<const char16_t*>(texto.utf16());
  const qsizetype n = texto.size();
  // Every name the rewrites look for holds a '_'; a letter outside ASCII may fold into one.
  // Without a marker the accounts' view is never renamed back, so only the tables count.
  for (qsizetype i = 0; i < n; ++i) {
    if (s[i] >= 0x80) return true;
    if (s[i] != u'_') continue;
    if (hayEn(s, n, i, QLatin1String("@Admin_"), false) || hayEn(s, n, i, kCuentas.tabla, true))
      return true;
    for (const Redireccion& d : kRedirecciones)
      if (hayEn(s, n, i, d.tabla, true)) return true;
  }
  return false;
}

TextoSQL::TextoSQL(const QString& texto) : texto_(texto) {
  // A lexical fault (an unclosed literal) leaves the tokens read before it.
  tsql::tokenize(texto, tokens_);
}

bool TextoSQL::tienePalabra(const char* palabra) const {
  for (const tsql::Token& t : tokens_)
    if (t.isWord(palabra)) return true;
  return false;
}

bool TextoSQL::nombra(const char* parte) const {
  const QLatin1String buscado(parte);
  for (const tsql::Token& t : tokens_)
    if ((t.kind == tsql::TokenKind::Word || t.kind == tsql::TokenKind::Name ||
         t.kind == tsql::TokenKind::Variable) &&
        t.text.contains(buscado, Qt::CaseInsensitive))
      return true;
  return false;
}

bool TextoSQL::tieneMarca() const {
  for (const tsql::Token& t : tokens_)
    if (esMarca(t)) return true;
  return false;
}

QString TextoSQL::sinMarcas() const {
  Reescritura r(texto_);
  for (const tsql::Token& t : tokens_)
    if (esMarca(t)) r.cambia(t.pos, t.pos + kMarca.size(), QLatin1String());
  return r.fin();
}

QString TextoSQL::conVistas() const {
  const bool marcado = tieneMarca();
  Reescritura r(texto_);
  for (const tsql::Token& t : tokens_) {
    if (esMarca(t)) {
      r.cambia(t.pos, t.pos + kMarca.size(), QLatin1String());
      continue;
    }
    if (t.kind != tsql::TokenKind::Word) continue;
    if (marcado) {
      // The marked statement reads the real accounts, also where its text named the view.
      if (igual(t.text, kCuentas.vista)) r.cambia(t.pos, t.end, kCuentas.tabla);
      if (igual(t.text, kCuentas.tabla) || igual(t.text, kCuentas.vista)) continue;
    }
    if (igual(t.text, kCuentas.tabla)) {
      if (enSuSitio(texto_, t, true)) r.cambia(t.pos, t.end, kCuentas.vista);
      continue;
    }
    for (const Redireccion& d : kRedirecciones)
      if (igual(t.text, d.tabla) && enSuSitio(texto_, t, false)) r.cambia(t.pos, t.end, d.vista);
  }
  return r.fin();
}
