/*
 * Turns a report definition and its rows into pages of positioned strokes, and optionally into a
 * plain table. Hace walks the rows once, comparing each with the one before to close and open
 * groups, and sends each band through Coloca, which breaks the page when needed and lets Pinta
 * write the strokes. The vertical position, the page limits and the last main row placed are
 * shared state, so the order of the calls decides what headers, footers and totals show.
 * Subreports flow through the same Coloca, below the band that holds them.
 */
#include "platform/printing/Maquetador.h"

#include "platform/printing/FuenteInforme.h"

#include "platform/vb/Format.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace printing {

// Replaces the page marks with numbers: with pagina 2 and paginas 5, a text of mark, " de ", mark
// becomes "2 de 5". Text without marks comes back as it is.
QString TextoDePagina(const QString& texto, int pagina, int paginas) {
  if (!texto.contains(QChar(kMarcaPagina)) && !texto.contains(QChar(kMarcaPaginas))) return texto;
  QString t = texto;
  t.replace(QChar(kMarcaPagina), QString::number(pagina));
  t.replace(QChar(kMarcaPaginas), QString::number(paginas));
  return t;
}

namespace {

bool EsFecha(const QVariant& v) {
  return v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime;
}

bool EsNumero(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
      return true;
    default:
      return false;
  }
}

}  // namespace

// Null values and byte arrays give an empty text. A date without a format of its own hides a
// midnight time: 3 May 2024 at 00:00 uses "dd/mm/yyyy", while 14:30 that day uses "dd/mm/yyyy
// hh:nn".
QString TextoDeValor(const QVariant& v, const QString& formato) {
  if (!v.isValid() || v.isNull() || v.typeId() == QMetaType::QByteArray) return {};
  if (EsFecha(v)) {
    QString f = formato;
    if (f.isEmpty())
      f = v.toDateTime().time() == QTime(0, 0) ? QStringLiteral("dd/mm/yyyy")
                                               : QStringLiteral("dd/mm/yyyy hh:nn");
    return vb::Format(v, f);
  }
  // Other values, such as strings, pass through vb::Format only when the element gives a format.
  if (EsNumero(v) || !formato.isEmpty()) return vb::Format(v, formato);
  return v.toString();
}

namespace {

using namespace maqueta;

// A row together with the source that can resolve its fields. fila is null when the source has no
// rows, and both pointers are borrowed.
struct Ctx {
  Fuente* fuente = nullptr;
  const std::vector<QVariant>* fila = nullptr;
};

// Good for one layout: Hace moves the document out, and the definition, formulas and subreport
// reader are held by reference, so they must outlive the object.
class Maquetador {
 public:
  Maquetador(const DefinicionInforme& d, const TablaDatos& t, const std::map<QString, QString>& f,
             const LeeSubinforme& s, bool conTabla)
      : d_(d), principal_(d, t, f), subinformes_(s), formulas_(f), conTabla_(conTabla) {
    const Banda* pie = d.BuscaBanda(Banda::PiePagina);
    // The footer's space is reserved on every page. A page height of 297 with a bottom margin of
    // 10 and a footer of 15 puts the limit at 272.
    limite_ = d.pagina.height() - d.margenInferior - (pie ? pie->alto : 0);
    doc_.titulo = d.titulo;
    doc_.pagina = d.pagina;
    doc_.apaisada = d.apaisada;
  }

  Documento Hace() {
    const TablaDatos& t = principal_.datos;
    // With no rows the headers and the report footer are still placed, with a null row.
    Ctx primero{&principal_, t.filas.empty() ? nullptr : &t.filas.front()};
    ultimo_ = primero;
    AbrePagina(primero);
    std::vector<int> grupos;
    for (const QString& g : d_.grupos) grupos.push_back(principal_.ColumnaDe(g));
    const Banda* detalle = d_.BuscaBanda(Banda::Detalle);
    for (size_t i = 0; i < t.filas.size(); ++i) {
      const auto& fila = t.filas[i];
      Ctx ctx{&principal_, &fila};
      // cambia is the index of the outermost group whose value changed. With two groups, a change
      // in the second alone gives 1 and reopens just that one; a change in the first gives 0 and
      // reopens both, even if the inner value is equal.
      size_t cambia = 0;
      if (i > 0) {
        const auto& previa = t.filas[i - 1];
        while (cambia < grupos.size() &&
               previa[size_t(grupos[cambia])] == fila[size_t(grupos[cambia])])
          ++cambia;
        // Footers close with the previous row and before the new row is summed, so their totals
        // cover the finished group only.
        CierraGrupos(cambia, Ctx{&principal_, &previa});
      }
      if (i == 0 || cambia < grupos.size()) AbreGrupos(cambia, ctx, detalle);
      // Summing comes before the detail band is placed, so a running total printed on a row
      // includes that row.
      principal_.totales.Suma(fila);
      Coloca(detalle, ctx);
      if (conTabla_) AgregaFila(fila);
    }
    if (!t.filas.empty()) CierraGrupos(0, Ctx{&principal_, &t.filas.back()});
    Coloca(d_.BuscaBanda(Banda::PieInforme), ultimo_);
    CierraPagina();
    if (conTabla_) Columnas();
    return std::move(doc_);
  }

 private:
  void AbreGrupos(size_t desde, const Ctx& ctx, const Banda* detalle) {
    // Adds up the headers about to open plus one detail band: headers of 8 and 6 with a detail of
    // 5 need 19 free before the limit.
    double alto = detalle->alto;
    for (size_t g = desde; g < size_t(d_.grupos.size()); ++g)
      if (const Banda* b = d_.BuscaBanda(Banda::EncabezadoGrupo, int(g) + 1)) alto += b->alto;
    // A group header never stays alone at the foot of a page.
    if (abierta_ && y_ + alto > limite_ && y_ > inicio_) NuevaPagina(ctx);
    for (size_t g = desde; g < size_t(d_.grupos.size()); ++g)
      Coloca(d_.BuscaBanda(Banda::EncabezadoGrupo, int(g) + 1), ctx);
  }

  void CierraGrupos(size_t hasta, const Ctx& ctx) {
    // Groups close from the innermost outwards. Each total is reset only after its footer has been
    // placed, since the footer prints it.
    for (size_t g = size_t(d_.grupos.size()); g > hasta; --g) {
      Coloca(d_.BuscaBanda(Banda::PieGrupo, int(g)), ctx);
      principal_.totales.ReiniciaGrupo(int(g));
    }
  }

  // Headers go straight to Pinta, not Coloca, because a page break from inside the opening of a
  // page would come back here.
  void AbrePagina(const Ctx& ctx) {
    doc_.paginas.emplace_back();
    abierta_ = true;
    y_ = d_.margenSuperior;
    if (doc_.paginas.size() == 1) Pinta(d_.BuscaBanda(Banda::EncabezadoInforme), ctx, 0);
    Pinta(d_.BuscaBanda(Banda::EncabezadoPagina), ctx, 0);
    // While y_ equals inicio_ the page holds nothing but headers; the page-break tests use this to
    // avoid leaving an empty page.
    inicio_ = y_;
  }

  void CierraPagina() {
    if (const Banda* pie = d_.BuscaBanda(Banda::PiePagina)) {
      // The footer sits at a fixed height, however little the page holds, and is drawn with the
      // last main row placed on it.
      y_ = d_.pagina.height() - d_.margenInferior - pie->alto;
      Pinta(pie, ultimo_, 0);
    }
    principal_.totales.ReiniciaPagina();
    abierta_ = false;
  }

  void NuevaPagina(const Ctx& ctx) {
    CierraPagina();
    AbrePagina(ctx);
  }

  void Coloca(const Banda* b, const Ctx& ctx, double dx = 0) {
    if (!b) return;
    // At 265 a band of 10 would reach 275, past a limit of 272, so it moves to a new page. A band
    // too tall for any page is placed anyway on a fresh one, as breaking again would not help.
    if (y_ + b->alto > limite_ && y_ > inicio_)
      NuevaPagina(ctx.fuente == &principal_ ? ctx : ultimo_);
    Pinta(b, ctx, dx);
    // Updated only after painting, so a break above closes the old page with the row that was last
    // on it.
    if (ctx.fuente == &principal_) ultimo_ = ctx;
    for (const Elemento& e : b->elementos)
      if (e.tipo == Elemento::Subinforme) Subinforme(e, ctx, dx + e.x);
  }

  // Places a subreport's header, details and footer with totals of its own. s holds the definition
  // and rows the contexts point to, so it must live until the last band is placed.
  void Subinforme(const Elemento& e, const Ctx& ctx, double dx) {
    QVariant valor;
    if (!e.enlacePrincipal.isEmpty() && ctx.fila)
      valor = (*ctx.fila)[size_t(ctx.fuente->ColumnaDe(e.enlacePrincipal))];
    DatosSubinforme s = subinformes_(e.campo, e.enlaceSub, valor);
    Fuente sub(*s.definicion, s.datos, formulas_);
    Ctx cabeza{&sub, s.datos.filas.empty() ? nullptr : &s.datos.filas.front()};
    Coloca(s.definicion->BuscaBanda(Banda::EncabezadoInforme), cabeza, dx);
    const Banda* detalle = s.definicion->BuscaBanda(Banda::Detalle);
    for (const auto& fila : s.datos.filas) {
      sub.totales.Suma(fila);
      Coloca(detalle, Ctx{&sub, &fila}, dx);
    }
    Ctx pie{&sub, s.datos.filas.empty() ? nullptr : &s.datos.filas.back()};
    Coloca(s.definicion->BuscaBanda(Banda::PieInforme), pie, dx);
  }

  void Pinta(const Banda* b, const Ctx& ctx, double dx) {
    if (!b) return;
    const double ox = d_.margenIzquierdo + dx;
    Pagina& p = doc_.paginas.back();
    for (const Elemento& e : b->elementos) {
      Trazo t;
      t.tipo = e.tipo;
      t.caja = QRectF(ox + e.x, y_ + e.y, e.ancho, e.alto);
      t.grosor = e.grosor;
      switch (e.tipo) {
        case Elemento::Texto:
          t.texto = ctx.fuente->Resuelve(e, ctx.fila);
          t.fuente = e.fuente;
          t.alineacion = e.alineacion;
          t.ajusta = e.ajusta;
          break;
        case Elemento::Linea:
          // For a line, ancho and alto are the end point, not a size: with x 10 and ancho 50 it
          // ends at 50 from the band's left edge, not 60.
          t.linea = QLineF(ox + e.x, y_ + e.y, ox + e.ancho, y_ + e.alto);
          break;
        case Elemento::Caja:
          break;
        case Elemento::Imagen:
          t.imagen = Imagen(e, ctx);
          if (t.imagen.isNull()) continue;
          break;
        case Elemento::Subinforme:
          // Coloca lays out the subreport once this band is finished, so no stroke is written
          // here.
          continue;
      }
      p.trazos.push_back(std::move(t));
    }
    y_ += b->alto;
  }

  // A picture that cannot be read prints as nothing: a missing logo never stops a print.
  QImage Imagen(const Elemento& e, const Ctx& ctx) {
    Fuente& f = *ctx.fuente;
    QString ruta = e.texto;
    if (!e.campo.isEmpty()) {
      if (!ctx.fila) return {};
      const QVariant v = (*ctx.fila)[size_t(f.ColumnaDe(e.campo))];
      if (v.typeId() == QMetaType::QByteArray) return QImage::fromData(v.toByteArray());
      ruta = v.toString().trimmed();
    }
    if (ruta.isEmpty()) return {};
    if (QFileInfo(ruta).isRelative()) ruta = f.def.carpeta + QLatin1Char('/') + ruta;
    auto it = f.imagenes.find(ruta);
    // A failed read is kept too, as a null image, so a missing file is tried once per source
    // rather than on every row.
    if (it == f.imagenes.end()) it = f.imagenes.insert(ruta, QImage(ruta));
    return *it;
  }

  // The detail row as the table outputs take it.
  void AgregaFila(const std::vector<QVariant>& fila) {
    std::vector<QVariant> fuera;
    for (const Elemento* e : TextosDetalle()) {
      const auto& piezas = principal_.Piezas(*e);
      // An element made of a single field keeps its raw value, so a number stays a number in the
      // table; mixed text is resolved to a string.
      if (piezas.size() == 1 && piezas.front().tipo == Fuente::Campo)
        fuera.push_back(fila[size_t(piezas.front().indice)]);
      else
        fuera.push_back(SinMarcas(principal_.Resuelve(*e, &fila)));
    }
    doc_.filas.push_back(std::move(fuera));
  }

  // Sorted left to right and used for both the cells and the column titles, which keeps them in
  // step. listos_ marks a list already built but empty.
  const std::vector<const Elemento*>& TextosDetalle() {
    if (!textos_.empty() || listos_) return textos_;
    listos_ = true;
    for (const Elemento& e : d_.BuscaBanda(Banda::Detalle)->elementos)
      if (e.tipo == Elemento::Texto) textos_.push_back(&e);
    std::stable_sort(textos_.begin(), textos_.end(),
                     [](const Elemento* a, const Elemento* b) { return a->x < b->x; });
    return textos_;
  }

  // Column titles: the page header text above each detail text.
  void Columnas() {
    const Banda* cabeza = d_.BuscaBanda(Banda::EncabezadoPagina);
    for (const Elemento* e : TextosDetalle()) {
      ColumnaTabla c;
      c.formato = e->formato;
      c.ancho = e->ancho;
      double mejor = 0;
      for (const Elemento& h : cabeza ? cabeza->elementos : std::vector<Elemento>()) {
        if (h.tipo != Elemento::Texto) continue;
        // The widest overlap wins. A detail from 40 to 70 shares 20 with a header from 35 to 60
        // and 10 with one from 60 to 90, so the first gives the title. Without overlap the title
        // stays empty.
        const double solapa = std::min(h.x + h.ancho, e->x + e->ancho) - std::max(h.x, e->x);
        if (solapa > mejor) {
          mejor = solapa;
          c.titulo = SinMarcas(principal_.Resuelve(h, nullptr));
        }
      }
      doc_.columnas.push_back(c);
    }
  }

  const DefinicionInforme& d_;
  Fuente principal_;
  const LeeSubinforme& subinformes_;
  const std::map<QString, QString>& formulas_;
  Documento doc_;
  double y_ = 0;
  double inicio_ = 0;
  double limite_ = 0;
  bool abierta_ = false;
  Ctx ultimo_;
  std::vector<const Elemento*> textos_;
  bool listos_ = false;
  bool conTabla_ = false;
};

}  // namespace

Documento Maqueta(const DefinicionInforme& definicion, const TablaDatos& datos,
                  const std::map<QString, QString>& formulas, const LeeSubinforme& subinformes,
                  bool conTabla) {
  return Maquetador(definicion, datos, formulas, subinformes, conTabla).Hace();
}

}  // namespace printing
