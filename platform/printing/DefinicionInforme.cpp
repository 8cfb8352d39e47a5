/*
 * Turns the text of a report into a DefinicionInforme, checking each line against what earlier
 * lines declared. LeeDefinicion hands the lines one by one to LeeLinea, which splits them into
 * tokens, chooses a branch by the first token and lets a Lector consume the rest. A fault is
 * thrown as a Falla from any depth and caught in LeeDefinicion, which adds the line number and
 * gives up. Order matters: TABLA comes before fields, and groups, formulas and totals before the
 * bands and texts that use them.
 */
#include "platform/printing/DefinicionInforme.h"

#include "platform/printing/Seleccion.h"

#include <QPageSize>

#include <QRegularExpression>

namespace printing {

const Banda* DefinicionInforme::BuscaBanda(Banda::Tipo tipo, int grupo) const {
  for (const Banda& b : bandas)
    if (b.tipo == tipo && b.grupo == grupo) return &b;
  return nullptr;
}

QStringList DefinicionInforme::Tablas() const {
  return unida.isEmpty() ? QStringList{tabla} : QStringList{tabla, unida};
}

// Case is ignored when matching, but the prefix is spelled as in unida: with unida Clientes,
// {CLIENTES.Nombre} gives Clientes.Nombre. Callers take the empty result as a table the report
// doesn't read.
QString DefinicionInforme::Columna(const QString& t, const QString& campo) const {
  if (t.compare(tabla, Qt::CaseInsensitive) == 0) return campo;
  if (!unida.isEmpty() && t.compare(unida, Qt::CaseInsensitive) == 0)
    return unida + QLatin1Char('.') + campo;
  return {};
}

namespace {

struct Falla {
  QString que;
};

// Words, "quoted texts" (a doubled quote is one) and {braced names} as single tokens.
QStringList Tokens(const QString& linea) {
  // TEXTO 0 0 50 5 "Di ""hola""" DERECHA gives seven tokens, the sixth being "Di "hola" with its
  // leading mark and no closing one.
  QStringList out;
  int i = 0;
  while (i < linea.size()) {
    const QChar c = linea[i];
    if (c.isSpace()) {
      ++i;
    } else if (c == u'"') {
      QString t;
      int j = i + 1;
      for (;; ++j) {
        if (j >= linea.size()) throw Falla{QStringLiteral("falta cerrar las comillas")};
        if (linea[j] == u'"') {
          if (j + 1 < linea.size() && linea[j + 1] == u'"') {
            t += u'"';
            ++j;
            continue;
          }
          break;
        }
        t += linea[j];
      }
      out << QLatin1Char('"') + t;  // the mark tells a quoted text from a word
      i = j + 1;
    } else if (c == u'{') {
      const int fin = linea.indexOf(u'}', i);
      if (fin < 0) throw Falla{QStringLiteral("falta cerrar la llave")};
      out << linea.mid(i, fin - i + 1);
      i = fin + 1;
    } else {
      // A word runs to the next space whatever it holds, so the = of ENLACE needs a space after
      // it: ={VENTAS.ID} would be one word.
      int j = i;
      while (j < linea.size() && !linea[j].isSpace()) ++j;
      out << linea.mid(i, j - i);
      i = j;
    }
  }
  return out;
}

// Cursor over the tokens of one line. The methods that read a value throw when it is missing or of
// the wrong kind, so callers just read in order; Sigue moves on only if the next token is the
// given keyword, which is how optional parts are read. It holds references, so the definition and
// the tokens must outlive it.
class Lector {
 public:
  Lector(DefinicionInforme& d, const QStringList& t) : d_(d), t_(t) {}

  QString Palabra() {
    if (i_ >= t_.size()) throw Falla{QStringLiteral("faltan datos en la línea")};
    return t_[i_++];
  }
  bool Queda() const { return i_ < t_.size(); }
  bool Sigue(const char* palabra) {
    if (Queda() && t_[i_].compare(QLatin1String(palabra), Qt::CaseInsensitive) == 0) {
      ++i_;
      return true;
    }
    return false;
  }
  double Numero() {
    const QString p = Palabra();
    bool ok = false;
    const double v = p.toDouble(&ok);
    if (!ok || v < 0) throw Falla{QStringLiteral("\"%1\" no es una medida").arg(p)};
    return v;
  }
  int Entero() {
    const QString p = Palabra();
    bool ok = false;
    const int v = p.toInt(&ok);
    if (!ok || v < 1) throw Falla{QStringLiteral("\"%1\" no es un número de grupo").arg(p)};
    return v;
  }
  QString Texto() {
    const QString p = Palabra();
    if (!p.startsWith(u'"')) throw Falla{QStringLiteral("%1 debe ir entre comillas").arg(p)};
    return p.mid(1);
  }
  // {TABLE.FIELD} of the report's own table: the field's name.
  QString Campo() {
    const QString p = Palabra();
    return CampoDeTabla(p);
  }
  // Takes the token as an argument so that RevisaTexto can check names found inside a text. Spaces
  // around both parts are dropped: with VENTAS as the report's table, { VENTAS . FECHA } gives
  // FECHA.
  QString CampoDeTabla(const QString& p) const {
    static const QRegularExpression campo(QStringLiteral("^\\{([^.{}]+)\\.([^{}]+)\\}$"));
    const auto m = campo.match(p);
    if (!m.hasMatch() || !EsNombreSimple(m.captured(2).trimmed()))
      throw Falla{QStringLiteral("%1 no es un campo {TABLA.CAMPO}").arg(p)};
    const QString columna = d_.Columna(m.captured(1).trimmed(), m.captured(2).trimmed());
    if (columna.isEmpty())
      throw Falla{QStringLiteral("el campo %1 no es de la tabla %2")
                      .arg(p, d_.Tablas().join(QStringLiteral(" ni de ")))};
    return columna;
  }
  void Fin() {
    if (Queda()) throw Falla{QStringLiteral("sobra \"%1\"").arg(t_[i_])};
  }

 private:
  DefinicionInforme& d_;
  const QStringList& t_;
  // Token 0 is the keyword, already used by LeeLinea to choose the branch.
  int i_ = 1;
};

const std::map<QString, QPageSize::PageSizeId>& Papeles() {
  static const std::map<QString, QPageSize::PageSizeId> p = {
      {QStringLiteral("A4"), QPageSize::A4},
      {QStringLiteral("A5"), QPageSize::A5},
      {QStringLiteral("CARTA"), QPageSize::Letter},
      {QStringLiteral("OFICIO"), QPageSize::Legal}};
  return p;
}

void Pagina(DefinicionInforme& d, Lector& l) {
  const QString p = l.Palabra().toUpper();
  if (auto it = Papeles().find(p); it != Papeles().end()) {
    d.pagina = QPageSize(it->second).size(QPageSize::Millimeter);
  } else {
    bool ok = false;
    const double ancho = p.toDouble(&ok);
    if (!ok || ancho <= 0) throw Falla{QStringLiteral("papel desconocido: %1").arg(p)};
    d.pagina = QSizeF(ancho, l.Numero());
  }
  // Named sizes are upright and HORIZONTAL swaps them, so A4 becomes 297 x 210. Sizes in numbers
  // are swapped too: 200 100 HORIZONTAL ends as 100 x 200.
  if (l.Sigue("HORIZONTAL")) {
    d.apaisada = true;
    d.pagina.transpose();
  } else {
    // VERTICAL changes nothing, but it must be consumed or Fin would refuse it.
    l.Sigue("VERTICAL");
  }
  l.Fin();
}

// Reads to the end of the line, in any order, so callers need no Fin. Options aren't matched to
// the element's type, and when one is repeated the last wins.
void Opciones(Elemento& e, Lector& l) {
  while (l.Queda()) {
    if (l.Sigue("DERECHA"))
      e.alineacion = Qt::AlignRight;
    else if (l.Sigue("CENTRO"))
      e.alineacion = Qt::AlignHCenter;
    else if (l.Sigue("IZQUIERDA"))
      e.alineacion = Qt::AlignLeft;
    else if (l.Sigue("NEGRITA"))
      e.fuente.setBold(true);
    else if (l.Sigue("CURSIVA"))
      e.fuente.setItalic(true);
    else if (l.Sigue("SUBRAYADO"))
      e.fuente.setUnderline(true);
    else if (l.Sigue("TAMANO"))
      e.fuente.setPointSizeF(l.Numero());
    else if (l.Sigue("FUENTE"))
      e.fuente.setFamily(l.Texto());
    else if (l.Sigue("FORMATO"))
      e.formato = l.Texto();
    else if (l.Sigue("AJUSTA"))
      e.ajusta = true;
    else if (l.Sigue("GROSOR"))
      e.grosor = l.Numero();
    else
      throw Falla{QStringLiteral("opción desconocida: %1").arg(l.Palabra())};
  }
}

// Names in braces inside a text: fields of the table, {@formulas}, {#totals}, page numbers.
void RevisaTexto(const DefinicionInforme& d, const QString& texto, const Lector& l) {
  // Formulas and totals must be declared above the text that names them. Fuente::Compila leans on
  // this check: it fetches a formula with at() and a total by index without testing that they
  // exist.
  static const QRegularExpression llave(QStringLiteral("\\{([^{}]*)\\}"));
  for (auto it = llave.globalMatch(texto); it.hasNext();) {
    const QString dentro = it.next().captured(1).trimmed();
    if (dentro.startsWith(u'@')) {
      // Formula names are keyed in upper case, so the lookup converts; totals keep their spelling
      // and are compared ignoring case.
      if (!d.formulas.count(dentro.mid(1).trimmed().toUpper()))
        throw Falla{QStringLiteral("la fórmula {%1} no está declarada").arg(dentro)};
    } else if (dentro.startsWith(u'#')) {
      const QString nombre = dentro.mid(1).trimmed();
      bool hay = false;
      for (const Total& t : d.totales) hay |= t.nombre.compare(nombre, Qt::CaseInsensitive) == 0;
      if (!hay) throw Falla{QStringLiteral("el total {%1} no está declarado").arg(dentro)};
    } else if (dentro.compare(QLatin1String("PAGINA"), Qt::CaseInsensitive) != 0 &&
               dentro.compare(QLatin1String("PAGINAS"), Qt::CaseInsensitive) != 0) {
      l.CampoDeTabla(QLatin1Char('{') + dentro + QLatin1Char('}'));
    }
  }
}

// Position and size come first, then what the type needs, then the options. The last branch takes
// whatever is left as a subreport, which holds because LeeLinea passes only five keywords.
Elemento LeeElemento(DefinicionInforme& d, const QString& clave, Lector& l) {
  Elemento e;
  // A copy of the report's font as it stands now: a later FUENTE line changes only the elements
  // read after it.
  e.fuente = d.fuente;
  e.x = l.Numero();
  e.y = l.Numero();
  e.ancho = l.Numero();
  e.alto = l.Numero();
  if (clave == QLatin1String("TEXTO")) {
    e.tipo = Elemento::Texto;
    e.texto = l.Texto();
    RevisaTexto(d, e.texto, l);
  } else if (clave == QLatin1String("LINEA")) {
    e.tipo = Elemento::Linea;
  } else if (clave == QLatin1String("CAJA")) {
    e.tipo = Elemento::Caja;
  } else if (clave == QLatin1String("IMAGEN")) {
    e.tipo = Elemento::Imagen;
    if (l.Sigue("ARCHIVO"))
      e.texto = l.Texto();
    else if (l.Sigue("CAMPO"))
      e.campo = l.Campo();
    else
      throw Falla{QStringLiteral("una imagen lleva ARCHIVO \"...\" o CAMPO {TABLA.CAMPO}")};
  } else {
    e.tipo = Elemento::Subinforme;
    e.campo = l.Palabra();
    if (l.Sigue("ENLACE")) {
      // Kept as written, since only this report's tables are known here; the other side of the
      // link is checked and stored as a column.
      e.enlaceSub = l.Palabra();
      if (l.Palabra() != QLatin1String("=")) throw Falla{QStringLiteral("ENLACE lleva \"=\"")};
      e.enlacePrincipal = l.Campo();
    }
  }
  Opciones(e, l);
  return e;
}

const std::map<QString, Banda::Tipo>& TiposBanda() {
  static const std::map<QString, Banda::Tipo> t = {
      {QStringLiteral("ENCABEZADO_INFORME"), Banda::EncabezadoInforme},
      {QStringLiteral("ENCABEZADO_PAGINA"), Banda::EncabezadoPagina},
      {QStringLiteral("ENCABEZADO_GRUPO"), Banda::EncabezadoGrupo},
      {QStringLiteral("DETALLE"), Banda::Detalle},
      {QStringLiteral("PIE_GRUPO"), Banda::PieGrupo},
      {QStringLiteral("PIE_PAGINA"), Banda::PiePagina},
      {QStringLiteral("PIE_INFORME"), Banda::PieInforme}};
  return t;
}

void LeeBanda(DefinicionInforme& d, Banda::Tipo tipo, Lector& l) {
  Banda b;
  b.tipo = tipo;
  if (tipo == Banda::EncabezadoGrupo || tipo == Banda::PieGrupo) {
    b.grupo = l.Entero();
    // Groups are numbered from 1 by their GRUPO lines, so with two declared above, 3 is refused.
    if (b.grupo > d.grupos.size())
      throw Falla{QStringLiteral("el grupo %1 no está declarado").arg(b.grupo)};
  }
  b.alto = l.Numero();
  l.Fin();
  if (d.BuscaBanda(tipo, b.grupo)) throw Falla{QStringLiteral("la banda está repetida")};
  // Element lines that follow go into this band, through bandas.back().
  d.bandas.push_back(b);
}

void LeeTotal(DefinicionInforme& d, Lector& l) {
  Total t;
  t.nombre = l.Palabra();
  const QString f = l.Palabra().toUpper();
  if (f == QLatin1String("CUENTA"))
    t.funcion = Total::Cuenta;
  else if (f == QLatin1String("SUMA"))
    t.funcion = Total::Suma;
  else if (f == QLatin1String("MINIMO"))
    t.funcion = Total::Minimo;
  else if (f == QLatin1String("MAXIMO"))
    t.funcion = Total::Maximo;
  else
    throw Falla{QStringLiteral("función de total desconocida: %1").arg(f)};
  // A count needs no field. For the rest the field is required, and Totales::Suma relies on it to
  // index the row.
  if (t.funcion != Total::Cuenta) t.campo = l.Campo();
  if (l.Sigue("GRUPO")) {
    t.reiniciaGrupo = l.Entero();
    if (t.reiniciaGrupo > d.grupos.size())
      throw Falla{QStringLiteral("el grupo %1 no está declarado").arg(t.reiniciaGrupo)};
  } else if (l.Sigue("PAGINA")) {
    t.reiniciaPagina = true;
  }
  l.Fin();
  d.totales.push_back(t);
}

void RevisaCampoUnion(const DefinicionInforme& d, const QString& tabla, const QString& campo) {
  if (d.Columna(tabla, campo).isEmpty())
    throw Falla{QStringLiteral("el campo {%1.%2} de la unión no es de la tabla %3")
                    .arg(tabla, campo, d.Tablas().join(QStringLiteral(" ni de ")))};
}

// UNE TABLE EN {TABLE.FIELD} = {MAIN.FIELD} Y ...: the rows of both tables that meet the
// terms; at least one term compares a field of each table.
void LeeUnion(DefinicionInforme& d, const QString& linea) {
  // Works on the raw line because the terms go whole to AnalizaEnlace. UNE Clientes EN
  // {Clientes.Id} = {Ventas.Cliente} captures Clientes and everything from the first brace on.
  static const QRegularExpression une(QStringLiteral("^UNE\\s+(\\S+)\\s+EN\\s+(.+)$"),
                                      QRegularExpression::CaseInsensitiveOption);
  const auto m = une.match(linea);
  if (!m.hasMatch()) throw Falla{QStringLiteral("UNE lleva la tabla, EN y los campos que la unen")};
  if (!d.unida.isEmpty()) throw Falla{QStringLiteral("el reporte ya une la tabla %1").arg(d.unida)};
  const QString tabla = m.captured(1);
  if (!EsNombreSimple(tabla) || tabla.compare(d.tabla, Qt::CaseInsensitive) == 0)
    throw Falla{QStringLiteral("tabla no válida para unir: %1").arg(tabla)};
  const Seleccion s = AnalizaEnlace(m.captured(2));
  if (!s.valida() || !s.condicion) throw Falla{QStringLiteral("unión no válida: ") + s.error};
  // Set before the terms are checked, because Columna admits the joined table only once unida is
  // filled. If a check throws, LeeDefinicion discards the whole definition.
  d.unida = tabla;
  d.enlace = m.captured(2).trimmed();
  std::vector<const Condicion*> terminos;
  CamposDe(*s.condicion, terminos);
  bool cruza = false;
  for (const Condicion* c : terminos) {
    RevisaCampoUnion(d, c->tabla, c->campo);
    // A term without a field on its right filters rows but links nothing, so it can't set cruza;
    // nor can two fields of the same table.
    if (c->campoDerecha.isEmpty()) continue;
    RevisaCampoUnion(d, c->tablaDerecha, c->campoDerecha);
    cruza |= c->tabla.compare(c->tablaDerecha, Qt::CaseInsensitive) != 0;
  }
  if (!cruza) throw Falla{QStringLiteral("la unión no compara un campo de cada tabla")};
}

void LeeLinea(DefinicionInforme& d, const QString& linea) {
  const QStringList t = Tokens(linea);
  const QString clave = t.front().toUpper();
  Lector l(d, t);
  if (clave == QLatin1String("TITULO")) {
    d.titulo = l.Texto();
    l.Fin();
  } else if (clave == QLatin1String("PAGINA")) {
    Pagina(d, l);
  } else if (clave == QLatin1String("MARGENES")) {
    d.margenIzquierdo = l.Numero();
    d.margenSuperior = l.Numero();
    d.margenDerecho = l.Numero();
    d.margenInferior = l.Numero();
    l.Fin();
  } else if (clave == QLatin1String("FUENTE")) {
    d.fuente = QFont(l.Texto());
    d.fuente.setPointSizeF(l.Numero());
    l.Fin();
  } else if (clave == QLatin1String("TABLA")) {
    d.tabla = l.Palabra();
    if (!EsNombreSimple(d.tabla)) throw Falla{QStringLiteral("tabla no válida: %1").arg(d.tabla)};
    l.Fin();
  } else if (d.tabla.isEmpty()) {
    throw Falla{QStringLiteral("falta la línea TABLA antes de %1").arg(clave)};
  } else if (clave == QLatin1String("UNE")) {
    LeeUnion(d, linea);
  } else if (clave == QLatin1String("SELECCION")) {
    // Cut from the raw line so that quotes and spacing reach AnalizaSeleccion as typed; 9 is the
    // length of SELECCION.
    d.seleccion = linea.trimmed().mid(9).trimmed();
    const Seleccion s = AnalizaSeleccion(d.seleccion);
    if (!s.valida()) throw Falla{QStringLiteral("selección no válida: ") + s.error};
  } else if (clave == QLatin1String("ORDEN")) {
    const QString campo = l.Campo();
    // The sign carries the direction: {VENTAS.FECHA} DESCENDENTE is stored as -FECHA, which the
    // ORDER BY builder in FuenteDatos.cpp reads back.
    d.orden << (l.Sigue("DESCENDENTE") ? QStringLiteral("-") : QStringLiteral("+")) + campo;
    l.Fin();
  } else if (clave == QLatin1String("GRUPO")) {
    d.grupos << l.Campo();
    l.Fin();
  } else if (clave == QLatin1String("FORMULA")) {
    const QString nombre = l.Palabra().toUpper();
    QString valor;
    if (l.Sigue("=")) valor = l.Texto();
    l.Fin();
    d.formulas[nombre] = valor;
  } else if (clave == QLatin1String("TOTAL")) {
    LeeTotal(d, l);
  } else if (auto it = TiposBanda().find(clave); it != TiposBanda().end()) {
    LeeBanda(d, it->second, l);
  } else if (clave == QLatin1String("TEXTO") || clave == QLatin1String("LINEA") ||
             clave == QLatin1String("CAJA") || clave == QLatin1String("IMAGEN") ||
             clave == QLatin1String("SUBINFORME")) {
    if (d.bandas.empty()) throw Falla{QStringLiteral("%1 fuera de una banda").arg(clave)};
    d.bandas.back().elementos.push_back(LeeElemento(d, clave, l));
  } else {
    throw Falla{QStringLiteral("palabra desconocida: %1").arg(t.front())};
  }
}

}  // namespace

// Stops at the first fault. On success error keeps whatever it held, so callers should test the
// pointer rather than the text.
std::shared_ptr<DefinicionInforme> LeeDefinicion(const QString& texto, const QString& nombre,
                                                 QString& error) {
  auto d = std::make_shared<DefinicionInforme>();
  d->nombre = nombre;
  d->titulo = nombre;
  d->fuente = QFont(QStringLiteral("DejaVu Sans"));
  d->fuente.setPointSizeF(9);
  const QStringList lineas = texto.split(u'\n');
  for (int n = 0; n < lineas.size(); ++n) {
    const QString linea = lineas[n].trimmed();
    // Skipped lines still count in n, so the reported number matches the text.
    if (linea.isEmpty() || linea.startsWith(u'#')) continue;
    try {
      LeeLinea(*d, linea);
    } catch (const Falla& f) {
      error = QStringLiteral("línea %1: %2").arg(n + 1).arg(f.que);
      return nullptr;
    }
  }
  if (d->tabla.isEmpty()) {
    error = QStringLiteral("falta la línea TABLA");
    return nullptr;
  }
  if (!d->BuscaBanda(Banda::Detalle)) {
    error = QStringLiteral("falta la banda DETALLE");
    return nullptr;
  }
  return d;
}

}  // namespace printing
