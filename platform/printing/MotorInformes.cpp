/*
 * Runs a report request from its name to a screen preview, a printer or a file. The setters only
 * store state; ImprimeReporte picks the destination, and Prepara finds the definition, checks the
 * selection and sort fields against it, reads the rows and has Maqueta lay them out. Subreports
 * are read through a callback during that layout. Each failure goes through Falla, which raises an
 * error naming the report.
 */
#include "platform/printing/MotorInformes.h"

#include "platform/printing/Maquetador.h"
#include "platform/printing/Salidas.h"
#include "platform/printing/SoporteImpresion.h"
#include "platform/printing/VistaPrevia.h"
#include "platform/vb/RuntimeError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// Q_INIT_RESOURCE has to be used outside any namespace, so this small function stands before the
// printing namespace.
static void IniciaInformes() { Q_INIT_RESOURCE(informes); }

namespace printing {

namespace {

const QString kExtension = QStringLiteral(".informe");

// Report paths come from Windows settings and rows too: "\" separates folders there.
QString Barras(const QString& ruta) { return QString(ruta).replace(u'\\', u'/').trimmed(); }

// Reduces a path to the bare report name: "C:\Rep\Asientos.rpt" gives "Asientos".
QString BaseDe(const QString& reporte) {
  QString base = QFileInfo(Barras(reporte)).fileName();
  if (base.endsWith(QLatin1String(".rpt"), Qt::CaseInsensitive)) base.chop(4);
  return base;
}

// The file of that name in carpeta, exactly or else ignoring case (definitions copied from
// Windows keep their capitals as they came).
QString BuscaEn(const QString& carpeta, const QString& nombre) {
  if (carpeta.isEmpty()) return {};
  const QDir dir(carpeta);
  // An exact match comes first, so the folder is listed only when the capitals may differ.
  if (dir.exists(nombre)) return dir.filePath(nombre);
  const QStringList todos = dir.entryList({QStringLiteral("*")}, QDir::Files);
  for (const QString& archivo : todos)
    if (archivo.compare(nombre, Qt::CaseInsensitive) == 0) return dir.filePath(archivo);
  return {};
}

// Splits "Titulo = 'D''Ana'" into TITULO and D'Ana. Names are upper-cased so that later
// assignments match whatever their case. Text without "=" or without a name gives false.
bool LeeFormula(const QString& texto, QString& nombre, QString& valor) {
  // Only the first "=" separates, so the value may hold others.
  const int igual = texto.indexOf(u'=');
  if (igual <= 0) return false;
  nombre = texto.left(igual).trimmed().toUpper();
  QString v = texto.mid(igual + 1).trimmed();
  for (QChar comilla : {QChar(u'\''), QChar(u'"')})
    if (v.size() >= 2 && v.startsWith(comilla) && v.endsWith(comilla)) {
      v = v.mid(1, v.size() - 2);
      v.replace(QString(2, comilla), QString(comilla));
      // One pair of quotes at most is removed; quotes of the other kind inside belong to the
      // value.
      break;
    }
  valor = v;
  return !nombre.isEmpty();
}

// Null stands for no condition, so a lone side is returned as it is. With both present a new node
// shares them as its parts, without copying.
CondicionPtr Junta(CondicionPtr a, CondicionPtr b) {
  if (!a) return b;
  if (!b) return a;
  auto y = std::make_shared<Condicion>();
  y->tipo = Condicion::Y;
  y->partes = {a, b};
  return y;
}

}  // namespace

QString ArchivoDefinicion(const QString& reporte, const QString& rutaAplicacion) {
  // The static initialiser registers the built-in definitions once, before the first search under
  // ":/informes".
  static const bool recursos = (IniciaInformes(), true);
  (void)recursos;
  const QString base = BaseDe(reporte);
  if (base.isEmpty()) return {};
  const QString nombre = base + kExtension;
  const QString ruta = Barras(reporte);
  // The search goes from the folder given in the name to the program folder and then to the
  // built-in resources, so a definition on disk replaces the built-in one of the same name.
  if (ruta.contains(u'/'))
    if (QString r = BuscaEn(QFileInfo(ruta).path(), nombre); !r.isEmpty()) return r;
  if (QString r = BuscaEn(Barras(rutaAplicacion), nombre); !r.isEmpty()) return r;
  return BuscaEn(QStringLiteral(":/informes"), nombre);
}

MotorInformes::MotorInformes(std::shared_ptr<FuenteDatos> datos) : datos_(std::move(datos)) {}

MotorInformes::~MotorInformes() = default;

void MotorInformes::AsignaFormulas(const QStringList& formulas, int) {
  // Each call replaces the whole earlier set. Texts that cannot be split are dropped, and of two
  // with the same name the later stays.
  formulas_.clear();
  QString nombre, valor;
  for (const QString& f : formulas)
    if (LeeFormula(f, nombre, valor)) formulas_[nombre] = valor;
}

void MotorInformes::AsignaOpcion(const QString& nombre, const QVariant& valor) {
  if (nombre.compare(QLatin1String("PrintFileName"), Qt::CaseInsensitive) == 0)
    archivo_ = valor.toString();
  else if (nombre.compare(QLatin1String("PrintFileType"), Qt::CaseInsensitive) == 0)
    tipoArchivo_ = valor.toString().trimmed().toInt();
}

// Clears the print settings and returns the file type to PDF. The destination and the program
// folder are left alone.
void MotorInformes::Libera() {
  formulas_.clear();
  impresora_.clear();
  detalle_.clear();
  archivo_.clear();
  tipoArchivo_ = kArchivoPdf;
}

// vb::Raise throws, so callers rely on this not returning: the code after a failed check assumes
// the check passed.
[[noreturn]] static void Falla(long numero, const QString& reporte, const QString& que) {
  vb::Raise(numero, QStringLiteral("No se puede imprimir el reporte %1: %2.").arg(reporte, que),
            QStringLiteral("MotorImpresion"));
}

// Errors carry reporte_, the main report, even while a subreport is being loaded; the detail text
// tells which definition failed.
std::shared_ptr<const DefinicionInforme> MotorInformes::Definicion(const QString& reporte) {
  const QString archivo = ArchivoDefinicion(reporte, ruta_);
  const QString base = BaseDe(reporte);
  if (archivo.isEmpty())
    Falla(kErrSinDefinicion, reporte_,
          QStringLiteral("no se encuentra su definición (%1%2)").arg(base, kExtension));
  QFile f(archivo);
  if (!f.open(QIODevice::ReadOnly))
    Falla(kErrSinDefinicion, reporte_, QStringLiteral("no se puede leer %1").arg(archivo));
  QString error;
  auto d = LeeDefinicion(QString::fromUtf8(f.readAll()), base, error);
  if (!d)
    Falla(kErrDefinicionDanada, reporte_,
          QStringLiteral("la definición %1 está dañada, %2").arg(archivo, error));
  // Relative picture paths start from the definition's own folder. A built-in definition has none
  // on disk, so the program folder serves instead.
  d->carpeta = archivo.startsWith(u':') ? ruta_ : QFileInfo(archivo).absolutePath();
  return d;
}

// Builds one read from the definition, a condition that may be null and the sort columns. A fault
// in the condition counts as a selection error, while one in the join counts as a damaged
// definition, because the join comes from the definition.
TablaDatos MotorInformes::Filas(const DefinicionInforme& d, const Condicion* condicion,
                                const QStringList& orden) {
  // A joined read names every column after its table's alias.
  const QStringList tablas = d.unida.isEmpty() ? QStringList() : d.Tablas();
  Lectura l{d.tabla, d.unida, {}, {}, orden};
  if (condicion) l.condicion = ComoSql(*condicion, tablas);
  if (!l.condicion.error.isEmpty()) Falla(kErrSeleccion, reporte_, l.condicion.error);
  if (!d.unida.isEmpty()) {
    const Seleccion enlace = AnalizaEnlace(d.enlace);
    if (!enlace.valida() || !enlace.condicion)
      Falla(kErrDefinicionDanada, reporte_, QStringLiteral("la unión no es válida"));
    l.enlace = ComoSql(*enlace.condicion, tablas);
    if (!l.enlace.error.isEmpty()) Falla(kErrDefinicionDanada, reporte_, l.enlace.error);
  }
  if (!datos_)
    Falla(kErrDatos, reporte_, QStringLiteral("no hay una base de datos de la que leer"));
  TablaDatos t;
  QString error;
  if (!datos_->Lee(l, t, error))
    Falla(kErrDatos, reporte_,
          QStringLiteral("no se pudo leer %1 (%2)")
              .arg(d.Tablas().join(QStringLiteral(" y ")), error));
  return t;
}

Documento MotorInformes::Prepara(const QString& reporte, const QStringList& camposOrden,
                                 const QString& seleccion, const QStringList& formulas,
                                 bool conTabla) {
  // Set before anything else, since every failure below, including those in Definicion and Filas,
  // reports this name.
  reporte_ = BaseDe(reporte);
  const auto def = Definicion(reporte);
  const Seleccion pedida = AnalizaSeleccion(seleccion);
  if (!pedida.valida())
    Falla(kErrSeleccion, reporte_,
          QStringLiteral("la fórmula de selección \"%1\" no se puede usar: %2")
              .arg(seleccion, pedida.error));
  // Each field of the requested selection must belong to the definition, so a wrong name fails
  // here with a clear message and not in the database read.
  std::vector<const Condicion*> campos;
  if (pedida.condicion) CamposDe(*pedida.condicion, campos);
  for (const Condicion* c : campos)
    if (def->Columna(c->tabla, c->campo).isEmpty())
      Falla(kErrSeleccion, reporte_,
            QStringLiteral("el campo {%1.%2} de la selección no es de la tabla %3")
                .arg(c->tabla, c->campo, def->Tablas().join(QStringLiteral(" ni de "))));
  const CondicionPtr condicion =
      Junta(AnalizaSeleccion(def->seleccion).condicion, pedida.condicion);

  QStringList orden;
  // Group columns lead the sort, ascending. The layout finds groups by comparing neighbouring
  // rows, so rows out of group order would split one group into several.
  for (const QString& g : def->grupos) orden << QStringLiteral("+") + g;
  QStringList pedidos;
  for (const QString& o : camposOrden) {
    const QString t = o.trimmed();
    if (t.isEmpty()) continue;
    // Adding " = 0" makes a lone field a full condition, so the selection parser can read it:
    // "-{T.F}" is parsed as "{T.F} = 0" and only its table and field are used.
    const Seleccion s = AnalizaSeleccion(t.mid(t.startsWith(u'+') || t.startsWith(u'-') ? 1 : 0) +
                                         QStringLiteral(" = 0"));
    const QString columna =
        s.valida() ? def->Columna(s.condicion->tabla, s.condicion->campo) : QString();
    if (columna.isEmpty())
      Falla(kErrSeleccion, reporte_,
            QStringLiteral("el campo de orden %1 no se puede usar").arg(t));
    // A field without a sign sorts ascending.
    pedidos << (t.startsWith(u'-') ? QStringLiteral("-") : QStringLiteral("+")) + columna;
  }
  // Requested fields replace the definition's own order, but the group columns stay in front.
  orden << (pedidos.isEmpty() ? def->orden : pedidos);
  const TablaDatos t = Filas(*def, condicion.get(), orden);

  // Formulas assigned earlier are the base, and those passed with this print win where names
  // match.
  std::map<QString, QString> valores = formulas_;
  QString nombre, valor;
  for (const QString& f : formulas)
    if (LeeFormula(f, nombre, valor)) valores[nombre] = valor;

  std::map<QString, std::shared_ptr<const DefinicionInforme>> subs;
  std::vector<TablaDatos> guardadas;
  // Called during the layout, once for each placement of a subreport. The definition is cached by
  // upper-cased name, while the rows are read anew because the link value changes.
  LeeSubinforme lee = [&](const QString& sub, const QString& enlace, const QVariant& v) {
    auto& sd = subs[sub.toUpper()];
    if (!sd) sd = Definicion(sub);
    CondicionPtr c = AnalizaSeleccion(sd->seleccion).condicion;
    if (!enlace.isEmpty()) {
      const Seleccion e = AnalizaSeleccion(enlace + QStringLiteral(" = 0"));
      if (!e.valida() || e.condicion->tabla.compare(sd->tabla, Qt::CaseInsensitive) != 0)
        Falla(kErrDefinicionDanada, reporte_,
              QStringLiteral("el enlace %1 del subreporte %2 no es de su tabla").arg(enlace, sub));
      // The 0 was only there to make the text parse; the holding row's value takes its place. A
      // link field with a value of 7 selects the rows where that field equals 7.
      e.condicion->valor = v;
      c = Junta(c, e.condicion);
    }
    return DatosSubinforme{sd, Filas(*sd, c.get(), sd->orden)};
  };
  try {
    return Maqueta(*def, t, valores, lee, conTabla);
  } catch (const FallaInforme& f) {
    Falla(kErrDatos, reporte_, f.que);
  }
}

// Email takes the same path as a file: the report is written to the set file name. A destination
// that is neither of these nor the printer is shown on screen.
void MotorInformes::ImprimeReporte(const QString& reporte, const QStringList& camposOrden,
                                   const QString& seleccion, const QString&,
                                   const QStringList& formulas, const QStringList&) {
  // The rows come through the installed source: the connection text, which carries the
  // database password, is neither kept nor shown. The subreports a definition names are
  // always printed, so the names passed need nothing more.
  if (destino_ == kArchivo || destino_ == kEmail)
    Archiva(reporte, camposOrden, seleccion, formulas);
  else if (destino_ == kImpresora)
    Imprime(Prepara(reporte, camposOrden, seleccion, formulas), BaseDe(reporte));
  else
    Muestra(Prepara(reporte, camposOrden, seleccion, formulas));
}

void MotorInformes::Muestra(Documento doc) {
  QString error;
  SoporteImpresion* soporte = CargaSoporteImpresion(error);
  if (!soporte) Falla(kErrImpresora, reporte_, error);
  // The preview lives on the stack, so a muestraVista hook must be done with it before returning.
  VistaPrevia vista(*soporte, std::move(doc));
  if (muestraVista)
    muestraVista(vista);
  else
    vista.exec();
}

void MotorInformes::Imprime(const Documento& doc, const QString& nombre) {
  bool numero = false;
  // The detail doubles as the number of copies: "3" asks for 3, while "0", "-1" or a plain text
  // passes 0.
  const int copias = detalle_.toInt(&numero);
  QString error;
  if (!ImprimeEnImpresora(doc, impresora_, numero && copias > 0 ? copias : 0, preparaImpresora,
                          error))
    Falla(kErrImpresora, nombre, error);
}

void MotorInformes::Archiva(const QString& reporte, const QStringList& camposOrden,
                            const QString& seleccion, const QStringList& formulas) {
  // Worked out here because reporte_ is not set until Prepara runs, and the checks below can fail
  // before that.
  const QString nombre = BaseDe(reporte);
  if (tipoArchivo_ == kArchivoRtf || tipoArchivo_ == kArchivoReporte)
    Falla(
        kErrTipoArchivo, nombre,
        QStringLiteral("el tipo de archivo %1 (%2) no está disponible; use PDF (31), HTML (22) "
                       "o planilla (25)")
            .arg(tipoArchivo_)
            .arg(tipoArchivo_ == kArchivoRtf ? QStringLiteral("RTF") : QStringLiteral("reporte")));
  if (tipoArchivo_ != kArchivoPdf && tipoArchivo_ != kArchivoHtml && tipoArchivo_ != kArchivoLibro)
    Falla(kErrTipoArchivo, nombre,
          QStringLiteral("el tipo de archivo %1 no existe; use PDF (31), HTML (22) o planilla "
                         "(25)")
              .arg(tipoArchivo_));
  QString error;
  // Type and path are checked before Prepara, so a request that cannot be written fails without
  // reading any rows.
  if (!RutaSalidaValida(archivo_, error)) Falla(kErrArchivo, nombre, error);
  // The table is built only for the HTML and spreadsheet outputs; PDF needs just the pages.
  const Documento doc =
      Prepara(reporte, camposOrden, seleccion, formulas, tipoArchivo_ != kArchivoPdf);
  const bool ok = tipoArchivo_ == kArchivoPdf    ? EscribePdf(doc, archivo_, error)
                  : tipoArchivo_ == kArchivoHtml ? EscribeHtml(doc, archivo_, error)
                                                 : EscribeLibro(doc, archivo_, error);
  if (!ok) Falla(kErrArchivo, nombre, error);
}

// Takes a function that supplies the connection, not an open one, and installs the engine in place
// of the current one.
void InstalaMotorInformes(std::function<ado::ConnectionPtr()> conexion,
                          std::function<QString(const QString&)> reescribe) {
  InstalaMotorImpresion(std::make_unique<MotorInformes>(
      std::make_shared<FuenteAdo>(std::move(conexion), std::move(reescribe))));
}

}  // namespace printing
