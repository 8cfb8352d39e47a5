/*
 * Runs the article query and turns its result into rows of eleven texts that a window can show.
 * cargarArticulos builds the conditions, or takes the last ones again, and llenaFilas reads the
 * whole recordset before asking for the stock of its codes in blocks. Only then are the rows
 * handed to filas_, one by one, with a wait notice through which the operator can cancel. The
 * conditions are remembered only after a run that was not stopped by an error, so a repeat starts
 * from the last one that worked.
 */
#include "articles/query/ListaArticulos.h"

#include "articles/query/AbreConsulta.h"
#include "articles/query/Carrito.h"
#include "data/DB_Dll.h"
#include "data/ModErrores.h"
#include "platform/vb/Conversion.h"
#include "ui/codelookup/ComandoPropio.h"
#include "ui/common/Dll_Display.h"
#include "ui/common/Formatos.h"
#include "ui/common/Lbf_CtrlDisplay.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>

namespace consulta {

// These shares go by position with the captions of EncabezadosLista and the texts in
// FilaLista::columnas, so the three must change together. The third column has no caption, no text
// and no width.
const double kAnchosLista[11] = {0.10, 0.22, 0, 0.05, 0.07, 0.10, 0.10, 0.10, 0.10, 0.10, 0.04};

QStringList EncabezadosLista(const QString& clase) {
  return {QStringLiteral("Código"),
          QStringLiteral("Descripción"),
          QString(),
          QStringLiteral("Precio ") + clase,
          QStringLiteral("Marca"),
          QStringLiteral("Rubro"),
          QStringLiteral("Familia"),
          QStringLiteral("Proveedor"),
          QStringLiteral("Cantidad seleccionada "),
          QStringLiteral("Fh Ultimo Costo"),
          QStringLiteral("Stock")};
}

QString TextoPrecio(vb::Currency precio, vb::Currency recargo, bool conIva) {
  // The surcharge is a percentage: a price of 200 with a surcharge of 10 gives 200 * 10 / 100 =
  // 20, so 220 is shown. The tax mark is added after the padding to ten and makes the text longer
  // than that.
  if (recargo != vb::Currency()) {
    const double parte = (precio * recargo).toDouble() / 100;
    precio = vb::Currency::fromDouble(precio.toDouble() + parte);
  }
  QString t = gUtiles().RellenaIzquierda(FmtMoneda(precio.toString(), -1, false), 10);
  if (conIva) t += QStringLiteral(" c/iva");
  return t;
}

namespace {

// The last field of that name: with a price list the list's prices come after the
// article's own columns of the same names. Every row has the same fields, so each name is
// looked up once per recordset.
class Campos {
 public:
  explicit Campos(ado::Recordset& rs) : rs_(rs) {}
  QVariant operator()(const QString& nombre) {
    ado::Fields& f = rs_.Fields();
    auto it = posiciones_.constFind(nombre);
    if (it == posiciones_.cend()) {
      // The search runs from the last field to the first, and a missing name is stored as -1, so
      // it is not searched for again on later rows.
      int i = f.Count() - 1;
      while (i >= 0 && f.Item(i).Name().compare(nombre, Qt::CaseInsensitive) != 0) --i;
      it = posiciones_.insert(nombre, i);
    }
    if (*it < 0) return f.Item(nombre).Value();  // raises the item-not-found error
    return f.Item(*it).Value();
  }
  QString texto(const QString& nombre) { return gUtiles().ObtieneValorCampo((*this)(nombre)); }
  QString par(const char* codigo, const char* descripcion) {
    return texto(QLatin1String(codigo)) + QLatin1Char('-') + texto(QLatin1String(descripcion));
  }

 private:
  ado::Recordset& rs_;
  QHash<QString, int> posiciones_;
};

// Null is false; the word true in either case and a number other than zero, such as 1 or -1, are
// true.
bool verdadero(const QVariant& v) {
  if (v.isNull()) return false;
  const QString s = v.toString().trimmed();
  return s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || vb::Val(v) != 0;
}

ado::RecordsetPtr ejecuta(const Condicion& c) { return AbreConsulta(c.texto, c.valores); }

// Total stock by stored code, for all the codes at once, in blocks the engine accepts.
QHash<QString, QString> stocks(const QStringList& codigos) {
  QHash<QString, QString> r;
  // Each code takes one bound value, so the block size limits the parameters of a statement: 900
  // codes make blocks of 400, 400 and 100.
  constexpr int kBloque = 400;
  for (int i = 0; i < codigos.size(); i += kBloque) {
    const QStringList parte = codigos.mid(i, kBloque);
    QStringList marcas;
    QVariantList valores;
    for (const QString& c : parte) {
      marcas << QStringLiteral("?");
      valores << c;
    }
    ado::RecordsetPtr rs = ejecuta(
        {QStringLiteral("SELECT IDARTICULO, sum(STOCK) as stock FROM STK_MA_ARTICULOS WHERE "
                        "IDARTICULO IN (%1) group by idarticulo")
             .arg(marcas.join(QLatin1Char(','))),
         valores});
    while (rs->State() != 0 && !rs->EOF()) {
      // The key is trimmed and in upper case, and llenaFilas must build its key the same way to
      // find it. A code with no stock record has no entry here.
      r.insert(rs->Fields(0).Value().toString().trimmed().toUpper(),
               gUtiles().ConvierteMoneda(rs->Fields(1).Value()).toString());
      rs->MoveNext();
    }
  }
  return r;
}

}  // namespace

// The wait notice of the fill, opened only once the fill has lasted a moment: a list that
// comes at once does not flash a window in front of it.
class ListaArticulos::Aviso {
 public:
  Aviso() { reloj_.start(); }
  ~Aviso() { cierra(); }
  // Shows the line, opening the notice when due; true when the user cancelled.
  bool muestra(const QString& linea) {
    // Until the 150 ms have passed nothing is shown and the answer is false, so a short fill
    // cannot be cancelled.
    if (!abierto_ && reloj_.elapsed() < kEsperaMs) return false;
    if (!abierto_) {
      gDisplay().CartelInicio(QStringLiteral("Cargando Articulos"), 1);
      abierto_ = true;
    }
    bool cancel = false;
    gDisplay().CartelMostrar(cancel, linea);
    return cancel;
  }
  void cierra() {
    // The flag lets cierra run twice, once by an explicit call and once from the destructor, while
    // the notice is closed a single time.
    if (abierto_) gDisplay().CartelCerrar();
    abierto_ = false;
  }

 private:
  static constexpr int kEsperaMs = 150;
  QElapsedTimer reloj_;
  bool abierto_ = false;
};

void ListaArticulos::Encolumnar(int nivel) {
  nivel_ = nivel;
  filas_.clear();
}

bool ListaArticulos::cargarArticulos(const PedidoArticulos& pedido, bool RepetirUltimaConsulta,
                                     const EntornoLista& e) {
  // With no earlier query to repeat, the run ends before the rows or the level are touched.
  if (RepetirUltimaConsulta && ultima_.vacia()) return false;
  cancelado_ = false;
  CondicionArbol arbol = CondicionesArbol(pedido);
  Encolumnar(arbol.nivel);
  Aviso aviso;
  // aviso_ points to a local object that llenaFilas uses during this run only, so it is set back
  // to null before returning.
  aviso_ = &aviso;
  aviso.muestra(QStringLiteral("Buscando..Espere por favor..."));
  // A repeat keeps the last conditions but takes the price list of now: leaving the price
  // list box is how the user asks for that list's prices.
  const Condicion where = RepetirUltimaConsulta ? ultimaWhere_ : arbol.where;
  Condicion sentencia = SentenciaArticulos(where, e.contexto);
  const bool completo = vb::RunSteps(
      1, 1, [&](int&) { llenaFilas(sentencia, e); },
      [&](int) {
        const vb::RuntimeError error = ErrorActual();
        // The notice is closed before the error box opens, so the two windows are not on screen
        // together.
        aviso.cierra();
        return vb::AnswerOfBox(InformaError(error, 18, QStringLiteral("CargarArticulos")));
      });
  aviso.cierra();
  aviso_ = nullptr;
  if (!completo) return false;
  // A cancelled fill also gets here: it returns true, can be repeated, and is told apart by
  // Cancelado().
  ultima_ = sentencia;
  ultimaWhere_ = where;
  return true;
}

void ListaArticulos::llenaFilas(const Condicion& sentencia, const EntornoLista& e) {
  // If the step is run again after an error, it starts with no rows from the failed attempt.
  filas_.clear();
  ado::RecordsetPtr rs = ejecuta(sentencia);
  if (rs->State() == 0 || rs->EOF()) return;
  jPrecio_ = CampoPrecio(e.clase);
  const bool conLista = !e.contexto.lista.isEmpty();
  struct Leida {
    FilaLista fila;
    QString almacenado;
  };
  std::vector<Leida> leidas;
  QStringList codigos;
  Campos c(*rs);
  while (!rs->EOF()) {
    Leida l;
    FilaLista& f = l.fila;
    f.codigo = c.texto(QStringLiteral("IdArticulo")).trimmed();
    // The code is kept in two forms: trimmed for the row, and formatted to 25 as the stock table
    // stores it.
    l.almacenado = gUtiles().FormateaCodigo(f.codigo, 25);
    // Without a selection grid the mark stays false, and that also keeps the quantity lookup below
    // from dereferencing a null carrito.
    f.enBorrador = e.carrito && ExisteEnBorrador(*e.carrito, f.codigo);
    f.columnas = QStringList(11, QString());
    f.columnas[0] = f.codigo;
    // An article without a presentation shows no empty brackets.
    const QString presentacion = c.texto(QStringLiteral("Presentacion")).trimmed();
    f.columnas[1] = c.texto(QStringLiteral("Descripcion")).trimmed();
    if (!presentacion.isEmpty())
      f.columnas[1] += QStringLiteral(" (") + presentacion + QLatin1Char(')');
    const QVariant precio = c(jPrecio_);
    // A Null price is shown as zero, because converting Null to currency would raise an error. The
    // tax mark is read only when a price list is in use.
    f.columnas[3] = TextoPrecio(precio.isNull() ? vb::Currency() : vb::CCur(precio), e.recargo,
                                conLista && verdadero(c(QStringLiteral("ConIva"))));
    // Each level adds one detail column: at level 3 the type and the rubro are filled, while the
    // family and the supplier stay empty.
    if (nivel_ > 1) f.columnas[4] = c.par("idTipo", "DescrTipo");
    if (nivel_ > 2) f.columnas[5] = c.par("idRubro", "DescrRubros");
    if (nivel_ > 3) f.columnas[6] = c.par("IdFamilia", "DescrFamilia");
    if (nivel_ > 4)
      f.columnas[7] = e.contexto.pListasCompras ? c.par("Proveedor", "razon_social")
                                                : c.par("CuentaProveedor", "NombreProveedor");
    if (f.enBorrador) f.columnas[8] = CantidadEnBorrador(*e.carrito, f.codigo);
    f.columnas[9] = c.texto(QStringLiteral("fhultimocosto"));
    if (e.catalogo) {
      const QString clave = QStringLiteral("ART_") + f.codigo;
      // The disk is asked only for codes whose picture has not been found yet; once the key is in
      // the set it is reused by later runs.
      if (!imagenes_.contains(clave) &&
          QFileInfo::exists(e.carpetaMiniaturas + f.codigo + QStringLiteral(".bmp")))
        imagenes_.insert(clave);
      f.imagen = imagenes_.contains(clave) ? clave : QString();
      f.icono = 0;
    } else {
      f.icono = f.enBorrador ? 3 : 4;
    }
    codigos << l.almacenado;
    leidas.push_back(std::move(l));
    rs->MoveNext();
  }
  const QHash<QString, QString> stock = stocks(codigos);
  for (Leida& l : leidas) {
    // A code missing from the result gets an empty text, not a zero.
    l.fila.columnas[10] = stock.value(l.almacenado.trimmed().toUpper());
    filas_.push_back(std::move(l.fila));
    // After the push, filas_.size() is the index of the next row, whose code has not been moved
    // away yet, so the notice names the article to come; after the last row it gets an empty text.
    // On a cancel the rows already added stay.
    if (aviso_->muestra(filas_.size() < leidas.size() ? leidas[filas_.size()].fila.codigo
                                                      : QString())) {
      cancelado_ = true;
      break;
    }
  }
}

}  // namespace consulta
