/*
 * Brings the lines of a text file into the voucher grid. The file is checked, read in stretches
 * and parsed; the articles of a stretch and their equivalences, balances and minimum and maximum
 * are read ahead in bulk. Each line is then entered into the last grid row through the field
 * validation, completed from the article's row and closed by adding a new empty row. Lines that
 * fail go into a report while the pass continues, and the report is written to a text file at the
 * end.
 */
#include "voucher/entry/ImportaMovimientos.h"

#include "data/DB_Dll.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/forms/Runtime.h"
#include "platform/grid/FlexGrid.h"
#include "platform/grid/VbColor.h"
#include "platform/vb/RuntimeError.h"
#include "platform/vb/TextFile.h"
#include "session/ModConfiguracion.h"
#include "session/ModServidor.h"
#include "session/ModSesion.h"
#include "stock/ColumnasGrilla.h"
#include "stock/Equivalencias.h"
#include "stock/Importacion.h"
#include "stock/LiteralStock.h"
#include "ui/common/Formatos.h"
#include "ui/common/UtilArchivos.h"
#include "voucher/entry/ExisteArticulo.h"
#include "voucher/entry/SaldosAnticipados.h"
#include "voucher/grid/InfoStock.h"

#include <QFileInfo>

#include <limits>

namespace col = stock::col;

namespace {

constexpr int kColTipoArticulo = 62;
constexpr int kColPresentacion = 63;
const qint64 kCian = grid::RGB(0, 255, 255);

// A sign, a decimal point or an empty field gives false, so LeeLineaImportada does not join such
// fields into one quantity.
bool SoloDigitos(const QString& t) {
  if (t.isEmpty()) return false;
  for (QChar ch : t)
    if (!ch.isDigit()) return false;
  return true;
}

// The field as DepuraTexto leaves it; most fields have nothing it takes out and stay as read.
QString Depurado(const QString& campo) {
  // This test must cover whatever DepuraTexto takes out, or a field would keep it. 0xFF matters
  // twice, since completa uses that character as a mark inside the lot cell.
  for (const QChar c : campo) {
    const char16_t u = c.unicode();
    if (u < 32 || u == 0x7F || u == 0xFF || u == u'\'') return gUtiles().DepuraTexto(campo);
  }
  return campo;
}

vb::Currency Numero(const QString& campo) { return gUtiles().ConvierteMoneda(Depurado(campo)); }

// A number field past the range of an amount: the line is refused, not the whole file.
struct FueraDeRango {
  QString campo;
};

// Only the overflow is turned into a refused line; another conversion error goes up and ends the
// import.
vb::Currency NumeroEnRango(const QString& campo) {
  try {
    return Numero(campo);
  } catch (const vb::RuntimeError& e) {
    if (e.Number != vb::vbErrOverflow) throw;
    throw FueraDeRango{campo.trimmed()};
  }
}

QString Fecha() { return ObtieneFechaServidor().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")); }

// The colour goes to the current cell, so this moves the current cell to the description;
// CierraFila moves it on afterwards.
void Marca(stock::Grilla& g, long fila) {
  g.SetCurrentCell(fila, col::Descripcion);
  g.SetCellBackColor(kCian);
}

// The line goes into the last row; once entered, a new empty row follows it.
void CierraFila(stock::Grilla& g) {
  // Done before the row is added, while Rows() - 1 is still the row just filled.
  g.SetCurrentCell(g.Rows() - 1, col::Cantidad);
  g.SetRows(g.Rows() + 1);
}

// Enters one parsed line at a time. It borrows the context and the result, which must outlive it.
class Importacion {
 public:
  Importacion(ContextoImportacion& c, ResultadoImportacion& r) : c_(c), g_(*c.grilla), r_(r) {}

  void linea(const LineaImportada& l) {
    const QString codigo = l.codigo.trimmed();
    const long fila = g_.Rows() - 1;
    // CampoValida is given no row, so the current cell is put on the cell to be checked before
    // each call.
    g_.SetCurrentCell(fila, col::Articulo);
    g_.SetTextMatrix(fila, col::Articulo, codigo);
    if (!c_.validacion->CampoValida(QStringLiteral("IdArticulo"), codigo, true)) {
      rechaza(fila, QStringLiteral("Error articulo: ") + codigo + QLatin1Char(' ') + l.descripcion +
                        QStringLiteral(" // Verifique en el maestro de articulos si tiene Unidad "
                                       "de medida, o estan completos los datos basicos /"));
      return;
    }
    const QString cantidad = l.cantidad.toString();
    g_.SetCurrentCell(fila, col::Cantidad);
    if (!c_.validacion->CampoValida(QStringLiteral("Cantidad"), cantidad, true)) {
      // a refused quantity never stays in the line as if accepted
      rechaza(fila, QStringLiteral("Error cantidad: ") + codigo + QLatin1Char(' ') + l.descripcion +
                        QStringLiteral(" // La cantidad ") + cantidad +
                        QStringLiteral(" no es valida para el articulo /"));
      return;
    }
    g_.SetTextMatrix(fila, col::Descripcion, l.descripcion.trimmed());
    g_.SetTextMatrix(fila, col::Cantidad, cantidad);
    // Counted before completa runs: a line whose article is not found there still counts in the
    // total read and in the sum.
    ++r_.leidos;
    // Cannot leave the range, because ImportaLineas has tried this addition on a copy before
    // entering the line.
    r_.suma += l.cantidad;
    completa(fila, codigo, l.descripcion);
  }

 private:
  // A refused line keeps its row, marked and with quantity 0, so the operator sees where it was.
  // The row is closed like a good one, or the next line would overwrite it.
  void rechaza(long fila, const QString& informe) {
    g_.SetTextMatrix(fila, col::Descripcion, QStringLiteral("ERROR *******************"));
    g_.SetTextMatrix(fila, col::Unidad, QString());
    g_.SetTextMatrix(fila, col::Cantidad, QStringLiteral("0"));
    Marca(g_, fila);
    CierraFila(g_);
    r_.informe << informe;
  }

  // Searches the article again for its full row and for what the code itself carries: a quantity,
  // an amount or a lot.
  void completa(long fila, const QString& codigo, const QString& descripcion) {
    QString hallado = codigo, lote;
    // These start at zero, so a value other than zero after the search came from the code.
    vb::Currency cantidad, importe;
    ado::RecordsetPtr rs;
    if (!ExisteArticulo(hallado, rs, c_.modoLector, cantidad, importe, lote)) {
      r_.informe << QStringLiteral("Error articulo INEXISTENTE : ") + codigo + QLatin1Char(' ') +
                        descripcion +
                        QStringLiteral(" // Darlo de alta en el maestro de articulos  /");
      g_.SetTextMatrix(fila, col::Descripcion, descripcion.trimmed());
      // The row stays, with this word in place of the unit, for the operator to deal with.
      g_.SetTextMatrix(fila, col::Unidad, QStringLiteral("Inexistente"));
      Marca(g_, fila);
      CierraFila(g_);
      return;
    }
    auto campo = [&](const QString& n) {
      return gUtiles().ObtieneValorCampo(rs->Fields(n)).trimmed();
    };
    g_.SetTextMatrix(fila, col::Articulo, hallado.trimmed());
    // The quantity in the code wins over the file's field: "3*55" with 1 in the quantity field
    // leaves 3.
    if (cantidad != vb::Currency()) g_.SetTextMatrix(fila, col::Cantidad, cantidad.toString());
    if (importe != vb::Currency())
      g_.SetTextMatrix(fila, col::Importe, FmtMoneda(importe.toString(), -1, false, 0));
    if (g_.TextMatrix(fila, col::Cantidad).trimmed().isEmpty())
      g_.SetTextMatrix(fila, col::Cantidad, QStringLiteral("1"));
    if (!lote.trimmed().isEmpty()) {
      // the whole quantity of the line belongs to the lot of the prefix
      g_.SetTextMatrix(fila, col::NroLote,
                       QLatin1Char('|') + lote.trimmed() + QChar(0xFF) + QLatin1Char('|'));
      // Lot 123 with quantity 5 gives "|5|" here, one quantity for the one lot, as VerificaLineas
      // expects. The quantity cell must therefore be final before this point.
      g_.SetTextMatrix(
          fila, col::NroSerie,
          QLatin1Char('|') + g_.TextMatrix(fila, col::Cantidad).trimmed() + QLatin1Char('|'));
    }
    const QString desc = campo(QStringLiteral("Descripcion")),
                  presentacion = campo(QStringLiteral("Presentacion"));
    g_.SetTextMatrix(fila, col::Descripcion, desc);
    g_.SetTextMatrix(fila, kColPresentacion, presentacion);
    const QString tipo = DescripcionTipoArticulo(campo(QStringLiteral("idTipo")));
    g_.SetTextMatrix(fila, kColTipoArticulo, tipo);
    // "Yerba" of type "Almacen" with presentation "1 kg" becomes "Yerba (Almacen) 1 kg"; the trim
    // drops the blank left by an empty presentation.
    if (c_.usaTipoArtEnDescripcion)
      g_.SetTextMatrix(
          fila, col::Descripcion,
          (desc + QStringLiteral(" (") + tipo.trimmed() + QStringLiteral(") ") + presentacion)
              .trimmed());
    if (gAsignaLoteAutomaticoIng)
      g_.SetTextMatrix(
          fila, col::PideLote,
          // "-0": no lots, and not taken for a line whose lots are numbered automatically
          stock::Bandera(campo(QStringLiteral("NO_CONTROLA_STOCK"))) ? QStringLiteral("-0")
                                                                     : QStringLiteral("-1"));
    // A transfer takes the context's store for each line; otherwise a store already in the row is
    // kept.
    if (c_.esTransferencia || g_.TextMatrix(fila, col::Deposito).trimmed().isEmpty())
      g_.SetTextMatrix(fila, col::Deposito, c_.deposito);
    CierraFila(g_);
  }

  ContextoImportacion& c_;
  stock::Grilla& g_;
  ResultadoImportacion& r_;
};

// The lines are read in stretches; the articles of a stretch are read at once before its
// lines are entered.
constexpr int kLineasTramo = 200;

// Stands for one line of the file, usable or not. The two marks tell why linea is empty; without
// either, the text was no line of the layout.
struct Leida {
  std::optional<LineaImportada> linea;
  bool falta = false;
  QString fueraDeRango;
};

// Used both for reading ahead and for entering, so that the two agree on the lines. It drops lines
// of another request and lines without a code.
bool SeImporta(const std::optional<LineaImportada>& l, const ContextoImportacion& c) {
  return l && l->solicitud == c.nroSolicitud && !l->codigo.trimmed().isEmpty();
}

// Needs a living MemoriaArticulos: without one AnticipaArticulos answers no articles and the later
// reads ahead have nothing to work on. Each stretch replaces the articles read ahead for the one
// before, so its lines must be entered before the next is read.
std::vector<Leida> LeeTramo(const QStringList& lineas, int desde, const QString& campos,
                            const QString& separador, const ContextoImportacion& c) {
  std::vector<Leida> tramo;
  QStringList codigos;
  for (int n = desde; n < lineas.size() && n < desde + kLineasTramo; ++n) {
    // Every line gets an entry, even one that cannot be used, because ImportaLineas finds them by
    // position. The reference is good only until the next one is added.
    Leida& leida = tramo.emplace_back();
    leida.linea = LeeLineaImportada(lineas.at(n), campos, separador, c.enModoSolicitud,
                                    &leida.falta, &leida.fueraDeRango);
    if (SeImporta(leida.linea, c)) codigos << leida.linea->codigo.trimmed();
  }
  const QStringList articulos = AnticipaArticulos(codigos);
  try {
    AnticipaEquivalencias(articulos);
  } catch (const stock::ErrorInformado&) {
    // shown by the data layer; each line asks for its own then
  }
  AnticipaSaldos(c.deposito, articulos);
  vgrid::AnticipaMinimoMaximo(c.deposito, articulos);
  return tramo;
}

// A file of the layout is text: no NUL byte and no other control but tabs and line ends.
bool EsTexto(const QString& ruta) {
  QFile f(ruta);
  if (!f.open(QIODevice::ReadOnly)) return false;
  // Only the first 64 KB are looked at. Bytes from 128 up pass, so accented letters do no harm,
  // and an empty file counts as text.
  const QByteArray muestra = f.read(64 * 1024);
  for (char b : muestra) {
    const auto u = static_cast<unsigned char>(b);
    if (u < 32 && b != '\t' && b != '\r' && b != '\n' && b != '\f' && u != 26) return false;
  }
  return true;
}

}  // namespace

// An empty result has three causes: the text is no line of the layout, which sets no mark, fields
// are missing (falta), or a number is too large (fueraDeRango). Both marks are reset first, so the
// caller can reuse them.
std::optional<LineaImportada> LeeLineaImportada(const QString& linea, const QString& campos,
                                                const QString& separador, bool modoSolicitud,
                                                bool* falta, QString* fueraDeRango) {
  if (falta) *falta = false;
  if (fueraDeRango) fueraDeRango->clear();
  // Splitting at an empty separator would cut the line between its characters.
  if (separador.isEmpty()) return std::nullopt;
  QStringList f = linea.split(separador);
  if (f.size() < 2) return std::nullopt;
  // Positions of the fields, -1 for one the layout does not have. The default is code and
  // quantity; CDC is code, description, quantity, and CCD is quantity, code, description. Request
  // mode has its own order and ignores campos.
  int cod = 0, des = -1, can = 1, sol = -1;
  if (modoSolicitud) {
    sol = 2;
  } else if (campos == QLatin1String("CDC")) {
    des = 1, can = 2;
  } else if (campos == QLatin1String("CCD")) {
    can = 0, cod = 1, des = 2;
  }
  // "A1,2,5" in a comma layout is the quantity 2,5: the two last digit runs join again.
  if (separador == QLatin1String(",") && !modoSolicitud && f.size() > can + 1 &&
      SoloDigitos(f.at(can).trimmed()) && SoloDigitos(f.at(can + 1).trimmed())) {
    f[can] = f.at(can).trimmed() + QLatin1Char(',') + f.at(can + 1).trimmed();
    f.removeAt(can + 1);
  }
  // Counted after the join above, which takes one field away. CDC needs max(0, 1, 2, -1) + 1 = 3
  // fields.
  const int necesarios = std::max({cod, des, can, sol}) + 1;
  if (f.size() < necesarios) {
    if (falta) *falta = true;
    return std::nullopt;
  }
  LineaImportada l;
  l.codigo = modoSolicitud ? Depurado(f.at(cod)) : f.at(cod);
  if (des >= 0) l.descripcion = Depurado(f.at(des));
  try {
    l.cantidad = NumeroEnRango(f.at(can));
    if (sol >= 0) {
      // Rounded in 64 bits and compared before it is narrowed: 3000000000 is past 2147483647 and
      // refuses the line, where a plain cast would turn it into another request's number.
      const qint64 solicitud = qRound64(NumeroEnRango(f.at(sol)).toDouble());
      if (solicitud < std::numeric_limits<qint32>::min() ||
          solicitud > std::numeric_limits<qint32>::max())
        throw FueraDeRango{f.at(sol).trimmed()};
      l.solicitud = qint32(solicitud);
    }
  } catch (const FueraDeRango& e) {
    if (fueraDeRango) *fueraDeRango = e.campo;
    return std::nullopt;
  }
  return l;
}

// The context points to the window's grid and to the validator, so it must not outlive either.
ContextoImportacion ContextoDeVentana(VentanaValidacion& v, ValidacionCampos& validacion) {
  ContextoImportacion c;
  c.grilla = &v.Grilla();
  c.validacion = &validacion;
  c.deposito = v.Campo(QStringLiteral("IdDeposito"));
  c.esTransferencia = v.EsTransferencia();
  c.modoLector = v.ModoLector();
  c.enModoSolicitud = v.EnModoSolicitud();
  c.nroSolicitud = c.enModoSolicitud ? qint32(v.NroSolicitud()) : 0;
  c.llamadaInterna = v.LlamadaInterna();
  c.usaTipoArtEnDescripcion = stock::Igual(
      Cfg(QStringLiteral("UsaTipoArtEnDescripcionDeArt")).trimmed(), QStringLiteral("SI"));
  // DoEvents lets the window show the text while the import keeps the program busy.
  c.progreso = [&v](const QString& texto) {
    v.MuestraMensaje(texto);
    forms::DoEvents();
  };
  return c;
}

namespace {

// The notice of every line, written into one string.
QString Progreso(const ResultadoImportacion& r, const QString& codigo) {
  const QStringView cod = QStringView(codigo).trimmed();
  const QString suma = r.suma.toString();
  QString t;
  // The fixed words take 48 characters, which leaves 16 for the count, so the string does not grow
  // while it is built once per line.
  t.reserve(64 + suma.size() + cod.size());
  t += QLatin1String("LEIDOS: ");
  t += QString::number(r.leidos);
  t += QLatin1String(" Suma Cantidad: ");
  t += suma;
  t += QLatin1String(" ... ESPERE POR FAVOR...");
  t += cod;
  return t;
}

}  // namespace

ResultadoImportacion ImportaLineas(const QString& ruta, ContextoImportacion& c) {
  ResultadoImportacion r;
  QString formato, campos, separador;
  ObtieneFormatoImportacion(formato, campos, separador);
  stock::Grilla& g = *c.grilla;
  // Importacion writes into row Rows() - 1, so the last row must be free and must not be row 0.
  if (g.Rows() < 2) g.SetRows(2);
  if (!g.TextMatrix(g.Rows() - 1, col::Articulo).trimmed().isEmpty()) g.SetRows(g.Rows() + 1);
  r.informe << QStringLiteral("Resultado importacion archivo: ") + ruta
            << QStringLiteral("Inicio: ") + Fecha();
  Importacion imp(c, r);
  // The grid is shown once, at the end; the notice strip keeps its progress meanwhile.
  const grid::RepaintHold sinRepintar(g);
  // Releases the panels in its destructor, so that they come back even when an error ends the
  // import. The callback may be empty.
  struct Paneles {
    const std::function<void(bool)>& retiene;
    explicit Paneles(const std::function<void(bool)>& r) : retiene(r) {
      if (retiene) retiene(true);
    }
    ~Paneles() {
      if (retiene) retiene(false);
    }
  } paneles(c.retienePaneles);
  // Both memories must live before the first stretch is read and until the last line is entered.
  const MemoriaArticulos memoria;
  const MemoriaEquivalencias equivalencias;
  const QStringList lineas = vb::readLines(ruta);
  std::vector<Leida> tramo;
  for (int n = 0; n < lineas.size(); ++n) {
    if (n % kLineasTramo == 0) tramo = LeeTramo(lineas, n, campos, separador, c);
    const auto& [l, falta, fueraDeRango] = tramo[size_t(n % kLineasTramo)];
    const auto error = [&](const QString& motivo) {
      r.informe << QStringLiteral("Error linea ") + QString::number(n + 1) + QStringLiteral(": ") +
                       lineas.at(n) + QStringLiteral(" // ") + motivo + QStringLiteral(" /");
    };
    // A line with either mark has no linea, so it is reported here and skipped below. Text that is
    // no line of the layout is skipped without a report.
    if (falta) error(QStringLiteral("Faltan campos para el formato ") + formato);
    if (!fueraDeRango.isEmpty())
      error(QStringLiteral("El valor ") + fueraDeRango + QStringLiteral(" esta fuera de rango"));
    if (!SeImporta(l, c)) continue;
    // Tried on a copy: a line that would take the sum out of range is reported and never reaches
    // the grid, and the total stays as it was.
    if (vb::Currency suma = r.suma; !suma.addWithinRange(l->cantidad)) {
      error(QStringLiteral("La suma de las cantidades queda fuera de rango"));
      continue;
    }
    imp.linea(*l);
    if (c.progreso) c.progreso(Progreso(r, l->codigo));
  }
  r.informe << QStringLiteral(" ") << QStringLiteral("PROCESO FINALIZADO ") + Fecha() << QString()
            << QStringLiteral("LEIDOS: ") + QString::number(r.leidos) +
                   QStringLiteral(" Suma Cantidad: ") + r.suma.toString();
  // Set only once all the lines have been gone through; an error on the way leaves before this.
  r.leido = true;
  return r;
}

// With a name given it asks nothing. With an empty one it explains the format, lets the caller's
// function choose and hands the chosen name back in Nombre; refusing or choosing nothing leaves
// the grid as it is.
void ImportarDatos(QString& Nombre, ContextoImportacion& c, const std::function<QString()>& elige) {
  QString formato, campos, separador;
  ObtieneFormatoImportacion(formato, campos, separador);
  if (Nombre.isEmpty()) {
    if (dialogs::MsgBox(QStringLiteral("Este proceso toma el contenido del archivo de texto "
                                       "seleccionado para ingresarlo a la grilla\n") +
                            formato,
                        dialogs::vbYesNo, QStringLiteral("Atención")) != dialogs::vbYes)
      return;
    Nombre = elige ? elige() : QString();
    if (Nombre.isEmpty()) return;
  }
  // Checked before the import starts, so a folder or a binary file adds no rows.
  if (!QFileInfo(Nombre).isFile() || !EsTexto(Nombre)) {
    dialogs::MsgBox(QStringLiteral("El archivo ") + Nombre +
                        QStringLiteral(" no es un archivo de texto que se pueda leer con el "
                                       "formato ") +
                        formato + QStringLiteral(". No se importó ninguna línea."),
                    dialogs::vbExclamation, QStringLiteral("Aviso al Operador"));
    return;
  }
  gUtiles().MuestraReloj(1);
  const ResultadoImportacion r = ImportaLineas(Nombre, c);
  gUtiles().MuestraReloj(0);
  QString extension = QStringLiteral(".txt"), archivo;
  // The calls have an order: 1 with the first line of the report, 2 for each further line and 3
  // once at the end, all with the same two variables.
  GenTmp(1, r.informe.value(0), extension, archivo);
  for (int i = 1; i < r.informe.size(); ++i) GenTmp(2, r.informe.at(i), extension, archivo);
  GenTmp(3, QString(), extension, archivo);
  // An import started by the program itself ends without this box, though the report is still
  // written.
  if (!c.llamadaInterna)
    dialogs::MsgBox(
        QStringLiteral("Proceso Completado!\nPuede ver un informe en el archivo de "
                       "texto recien abierto"));
}
