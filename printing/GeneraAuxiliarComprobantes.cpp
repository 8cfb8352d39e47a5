/*
 * Builds the print rows of a run of vouchers in the auxiliary tables. genera works out flags and
 * logo position, turns the arguments into one selection, clears the workstation's old rows unless
 * told to keep them, and walks the vouchers in ID order. For each one procesaComprobante first
 * loads the voucher's values into members that the section steps then read, so that order matters.
 * Steps run through corre, which notes an error in sql_ and lets the next step go on; the run
 * counts as correct only when nothing was noted.
 */
#include "printing/GeneraAuxiliarComprobantes.h"

#include "data/DB_Dll.h"
#include "data/Dll_Entorno.h"
#include "data/Dll_Utiles.h"
#include "data/ModErrores.h"
#include "data/ModSentenciasSQL.h"
#include "session/ModConfiguracion.h"
#include "session/ModSesion.h"
#include "ui/common/ImporteEnLetras.h"

#include "platform/vb/Conversion.h"

namespace impresion {

namespace {

// The value is trimmed here, so "si " counts as on; leeBanderas compares untrimmed and would take
// it as off.
bool Activado(const QString& clave) {
  return Cfg(clave).trimmed().compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
}

void RegistraFallas(const QStringList& fallas) {
  const QString log = RegistroErroresUsuario();
  for (const QString& f : fallas)
    AgregaLineaRegistro(log, QStringLiteral("GeneraAuxiliarComprobantes"), f, 0);
}

}  // namespace

bool Es(const QString& a, const char* b) {
  return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

bool EsUno(const QString& a, std::initializer_list<const char*> codigos) {
  for (const char* c : codigos)
    if (Es(a, c)) return true;
  return false;
}

// The image key prefers the session's own copy and is built only when that is empty: "pc1|ana"
// becomes "PC1|ANA", cut at 50 characters.
EstacionImpresion EstacionImpresion::actual() {
  EstacionImpresion e;
  e.clave =
      gEntorno().ObtieneNombreEquipo() + QLatin1Char('|') + gEntorno().ObtieneUsuarioSistema();
  e.claveImagen = gMaquinaUsuario.isEmpty() ? e.clave.toUpper().left(50) : gMaquinaUsuario;
  return e;
}

ResultadoImpresion GeneraAuxiliarComprobantes(
    QString& TC, const QString& Sucursal, const QString& Numero, const QString& Letra,
    const QString& IdComplemento, qint16 CantLineasSeccion, const QString& SucursalHasta,
    const QString& NumeroHasta, const QString& LetraHasta, const QString& IdComplementoHasta,
    const QString& ListaIds, const QString& ListaComprobantes, const QString& IdTarea,
    bool ConservaFilas, const EstacionImpresion& estacion) {
  DatosImpresion datos(estacion);
  return datos.genera(TC, Sucursal, Numero, Letra, IdComplemento, CantLineasSeccion, SucursalHasta,
                      NumeroHasta, LetraHasta, IdComplementoHasta, ListaIds, ListaComprobantes,
                      IdTarea, ConservaFilas);
}

void DatosImpresion::leeBanderas() {
  entregadoMostrador_ = Es(Cfg(QStringLiteral("entregado_mostrador")), "SI");
  noMostrarImportesOT_ = Es(Cfg(QStringLiteral("NoMostrarImportesEnOT")), "SI");
}

QString DatosImpresion::posicionLogo(const QString& tc, const QString& listaIds) {
  const auto regla = [](const char* clave) {
    if (!Activado(QString::fromLatin1(clave))) return QStringLiteral("NO");
    return Activado(QStringLiteral("FORMULARIOS_LOGO_IZQUIERDA")) ? QStringLiteral("IZ")
                                                                  : QStringLiteral("CE");
  };
  const QString t = tc.trimmed();
  if (EsUno(t, {"FC", "NC", "ND", "FCE"})) return regla("PrintLogo_FC_NC_ND");
  if (EsUno(t, {"FP", "NCFP", "NDFP"})) return regla("PrintLogo_Proforma");
  if (!Es(t, "todo")) return regla("PrintLogo_Otros");
  Seleccion sel;
  QString primero;
  QString tcTodo = QStringLiteral("todo");
  if (!armaSeleccion(tcTodo, {}, {}, {}, {}, {}, {}, {}, {}, listaIds, {}, sel)) return "NO";
  ado::RecordsetPtr rs = sql_.abre(
      QStringLiteral("PosicionLogo"),
      QStringLiteral("SELECT TC FROM V_MV_CPTE") + sel.where + QStringLiteral(" ORDER BY ID"),
      sel.valores);
  if (rs->State() != ado::adStateOpen || rs->EOF()) return QStringLiteral("NO");
  primero = gUtiles().ObtieneValorCampo(rs->Fields(0)).trimmed();
  if (EsUno(primero, {"FC", "NC", "ND", "FCE"})) return regla("PrintLogo_FC_NC_ND");
  if (EsUno(primero, {"FP", "NCFP", "NDFP"})) return regla("PrintLogo_Proforma");
  return QStringLiteral("NO");
}

ResultadoImpresion DatosImpresion::genera(QString& TC, const QString& Sucursal,
                                          const QString& Numero, const QString& Letra,
                                          const QString& IdComplemento, qint16 CantLineasSeccion,
                                          const QString& SucursalHasta, const QString& NumeroHasta,
                                          const QString& LetraHasta,
                                          const QString& IdComplementoHasta,
                                          const QString& ListaIds, const QString& ListaComprobantes,
                                          const QString& IdTarea, bool ConservaFilas) {
  ResultadoImpresion resultado;
  cantLineasSeccion_ = CantLineasSeccion;
  idTarea_ = IdTarea;
  corre(QStringLiteral("Banderas"), [&] { leeBanderas(); });
  corre(QStringLiteral("PosicionLogo"), [&] { posicionLogo_ = posicionLogo(TC, ListaIds); });
  TC = gUtiles().FormateaCodigo(TC, 4);
  Seleccion sel;
  const bool legible =
      armaSeleccion(TC, Sucursal, Numero, Letra, IdComplemento, SucursalHasta, NumeroHasta,
                    LetraHasta, IdComplementoHasta, ListaIds, ListaComprobantes, sel);
  tc_ = TC;
  // With an unreadable list nothing is queried: a fresh recordset stands in, which the State test
  // of the loop passes over, while the clearing below still runs.
  ado::RecordsetPtr cptes = legible ? sql_.abre(QStringLiteral("Seleccion"),
                                                QStringLiteral("SELECT * FROM V_MV_CPTE") +
                                                    sel.where + QStringLiteral(" ORDER BY ID"),
                                                sel.valores)
                                    : std::make_shared<ado::Recordset>();
  // One transaction: the rows of a run appear together, and the run does not wait on the
  // disk once per row.
  ado::ConnectionPtr cnn = gDB().gCnn;
  const bool transaccion = cnn && cnn->State() == ado::adStateOpen;
  if (transaccion) cnn->BeginTrans();
  // With ConservaFilas the DELETE is skipped and limpio_ is false: rows from before may share a
  // voucher's key, so the texts are left to the updates.
  limpio_ =
      !ConservaFilas && sql_.ejecuta(QStringLiteral("Limpieza"),
                                     QStringLiteral("DELETE FROM AUX_MV_CPTE WHERE USUARIO = ?"),
                                     {estacion_.clave.trimmed()});
  // An error while reading EOF leaves fin true and ends the walk. A failed MoveNext ends it too,
  // since going round again would process the same voucher twice. The count includes vouchers
  // whose steps failed.
  while (cptes->State() == ado::adStateOpen) {
    bool fin = true;
    vb::IgnoreErrors([&] { fin = cptes->EOF(); });
    if (fin) break;
    procesaComprobante(*cptes);
    ++resultado.comprobantes;
    if (!vb::IgnoreErrors([&] { cptes->MoveNext(); })) break;
  }
  // Comes before the commit and before fallas() is read, so whatever it still sends belongs to the
  // transaction and its failures reach the result.
  sql_.envia();
  if (transaccion) cnn->CommitTrans();
  // The shared field list is left empty for the next builder, as every writer leaves it.
  gCamposSQL.clear();
  resultado.fallas = sql_.fallas();
  resultado.textosQR = textosQR_;
  resultado.correcto = resultado.fallas.isEmpty();
  RegistraFallas(resultado.fallas);
  return resultado;
}

// Turns an error into a note under the step's name. Leave ends just this step, so whatever follows
// it in the caller still runs.
void DatosImpresion::corre(const QString& paso, const std::function<void()>& cuerpo) {
  vb::RunStep(cuerpo, [&](int) {
    sql_.anota(paso, ErrorActual().Description);
    return vb::ErrorAnswer::Leave;
  });
}

void DatosImpresion::valoresComprobante(ado::Recordset& cpte) {
  const Dll_Utiles& u = gUtiles();
  // Padding to 13 makes the cuts of 4, 8 and 1 fixed: "000100001234A" gives "0001", "00001234" and
  // "A". A shorter identifier gets blanks, so identificador() still has 13 characters.
  const QString id = u.ObtieneValorCampo(cpte(QStringLiteral("IdComprobante")))
                         .leftJustified(13, QLatin1Char(' '));
  sucursal_ = id.mid(0, 4);
  numero_ = id.mid(4, 8);
  letra_ = id.mid(12, 1);
  complemento_ = u.ObtieneValorCampo(cpte(QStringLiteral("IdComplemento")));
  // Emptied first, so a voucher for which no CAE is looked up does not keep the one of the voucher
  // before.
  cae_.clear();
  if (EsUno(tc_, {"FC", "NC", "ND"}))
    cae_ = sql_.valor(QStringLiteral("CAE"),
                      QStringLiteral("SELECT TOP 1 CAE FROM V_MV_CPTE_ELECTRONICOS "
                                     "WHERE TC = ? AND IDCOMPROBANTE = ?"),
                      {tc_, identificador()})
               .toString();
  const int codigo = int(vb::Val(u.ObtieneValorCampo(cpte(QStringLiteral("CodCpteAfip")))));
  esCreditoElectronico_ = QList<int>{201, 202, 203, 206, 207, 208, 211, 212, 213}.contains(codigo);
  const QString moneda = u.ObtieneValorCampo(cpte(QStringLiteral("Moneda")));
  moneda_ = moneda.trimmed().isEmpty() ? QStringLiteral("1") : moneda;
  QString nombre = QStringLiteral("Pesos");
  // Codes up to 1 keep the name Pesos; a higher one, such as 2, has its name read from ta_monedas.
  // The scaled values are compared, which are whole numbers.
  if (u.ConvierteMoneda(moneda).scaled() > vb::Currency(1).scaled())
    nombre = sql_.valor(QStringLiteral("Moneda"),
                        QStringLiteral("SELECT TOP 1 Descripcion FROM ta_monedas WHERE Codigo = ?"),
                        {u.FormateaCodigo(moneda, 4)})
                 .toString()
                 .trimmed();
  importeEnLetras_ = QLatin1Char(' ') +
                     ConvierteImporteEnLetras(u.ObtieneValorCampo(cpte(QStringLiteral("Importe"))),
                                              0, nombre, QStringLiteral("Centavos"));
}

// Whether no earlier voucher of the run has the key (type, identifier, complement) as the
// database compares it: capitals and trailing blanks do not count.
bool DatosImpresion::claveNueva() {
  const auto comparable = [](const QString& t) {
    QString r = t;
    while (r.endsWith(QLatin1Char(' '))) r.chop(1);
    return r.toCaseFolded();
  };
  // The line break keeps type and identifier apart, so "A" with "BC" and "AB" with "C" stay
  // different keys. The complement counts by value: an empty one equals "0".
  const QPair<QString, int> clave(comparable(tc_) + QLatin1Char('\n') + comparable(identificador()),
                                  int(vb::Val(complemento_)));
  if (claves_.contains(clave)) return false;
  claves_ << clave;
  return true;
}

// Read before the rows; a failure leaves the texts to the updates.
void DatosImpresion::leeTextosComprobante(ado::Recordset& cpte) {
  // textos_ is reset first and gets the new values only at the end, so an error in between leaves
  // conFilas false and nothing of the voucher before. claveNueva comes ahead of the reads so that
  // the key is recorded even when one of them fails.
  textos_ = TextosComprobante();
  TextosComprobante t;
  const bool nueva = claveNueva();
  if (idTarea_.isEmpty()) {
    t.conEncabezado = true;
    t.encabezado = encabezadoComprobante(QStringLiteral("AgregaFilaEncabezado"));
  }
  t.formaDePago = formaDePagoUnidad(cpte);
  // A key with blanks around it is not the one the clearing and the updates compare with.
  t.conFilas = limpio_ && nueva && estacion_.clave == estacion_.clave.trimmed();
  textos_ = t;
}

// Values and texts come before the rows because the rows are built from them; the updates come
// last because they change rows that must already be there.
void DatosImpresion::procesaComprobante(ado::Recordset& cpte) {
  corre(QStringLiteral("ValoresComprobante"), [&] { valoresComprobante(cpte); });
  corre(QStringLiteral("TextosComprobante"), [&] { leeTextosComprobante(cpte); });
  corre(QStringLiteral("AgregaFilaEncabezado"), [&] { AgregaFilaEncabezado(); });
  corre(QStringLiteral("AgregaFilaImagenes"), [&] { AgregaFilaImagenes(cpte); });
  corre(QStringLiteral("AgregaFilasTareas"), [&] { AgregaFilasTareas(); });
  corre(QStringLiteral("AgregaFilasInsumos"), [&] { AgregaFilasInsumos(); });
  if (Es(tc_, "RM") && Es(Cfg(QStringLiteral("RETAIL")), "SI"))
    corre(QStringLiteral("AgregaInsumosPedidoOrigen"), [&] { AgregaInsumosPedidoOrigen(cpte); });
  corre(QStringLiteral("AgregaFilasOtrosConceptos"), [&] { AgregaFilasOtrosConceptos(); });
  corre(QStringLiteral("AgregaPieDePagina"), [&] { AgregaPieDePagina(); });
  if (textos_.conFilas) return;  // the rows carry the texts already
  corre(QStringLiteral("ActualizaImporteEnLetras"), [&] { ActualizaImporteEnLetras(); });
  corre(QStringLiteral("ActualizaEncabezado"), [&] { ActualizaEncabezado(); });
  corre(QStringLiteral("ActualizaFormaDePagoUnidad"), [&] { ActualizaFormaDePagoUnidad(cpte); });
}

}  // namespace impresion
