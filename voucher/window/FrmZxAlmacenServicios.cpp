/*
 * Carries requests from field validation, grid editing and the variant split to the voucher
 * window's controls, its grid and estado_. Dialog methods take a grid line or the caller's values,
 * pass them on with the line's flag cells, and hand the answer back through reference parameters
 * plus a bool. On false those parameters get no new values, except in PideSerieLote, which writes
 * its result either way. Both the validation and the editing side work on the same window, so a
 * flag or tick box set through one is seen by the other.
 */
#include "voucher/window/FrmZxAlmacenServicios.h"

#include "articles/dialogs/FrmPideEquivalencia.h"
#include "articles/dialogs/FrmSexoTalleColor.h"
#include "articles/dialogs/TallesLinea.h"
#include "data/DB_Dll.h"
#include "data/Dll_Utiles.h"
#include "data/GlobalesSesion.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/StaticControls.h"
#include "platform/forms/TextBox.h"
#include "platform/grid/FlexGrid.h"
#include "platform/grid/FlexGridView.h"
#include "session/ModSesion.h"
#include "stock/ColumnasGrilla.h"
#include "ui/codelookup/ActivaBusquedaCodigo.h"
#include "ui/codelookup/BusquedaCodigo.h"
#include "ui/commandbar/UtilKor.h"
#include "ui/common/UtilArchivos.h"
#include "voucher/entry/CampoValida.h"
#include "voucher/entry/CargaOrigen.h"
#include "voucher/grid/BarraInfoStock.h"
#include "voucher/grid/FrmDespacho.h"
#include "voucher/grid/PedidoLotesSeries.h"
#include "voucher/window/CamposCabecera.h"
#include "voucher/window/ComandosVentana.h"
#include "voucher/window/DisenoVentana.h"
#include "voucher/window/ModAutoSaveCarga.h"

namespace vwin {

namespace col = stock::col;

namespace {
bool Marcada(const grid::FlexGrid& g, long fila, int columna) {
  return ValorBooleano(g.TextMatrix(fila, columna).trimmed(), false);
}
}  // namespace

// ---- the field validation

bool FrmZxAlmacen::Validacion::ModoLector() { return f_.ChkCodigoBarra->Value() == 1; }

void FrmZxAlmacen::Validacion::MostrarImagen(const QString& articulo) {
  f_.MostrarImagen(articulo);
}

// The header is laid out again after the label is set, so that the layout works with the new text;
// MuestraMotivo keeps the same order.
void FrmZxAlmacen::Validacion::MuestraDeposito(const QString& texto) {
  f_.LblDescDeposito->setText(texto);
  f_.AcomodaCabecera();
}

void FrmZxAlmacen::Validacion::MuestraMotivo(const QString& texto) {
  f_.lblDescMotivo->setText(texto);
  f_.AcomodaCabecera();
}

void FrmZxAlmacen::Validacion::MuestraInfoStock(const vgrid::InfoStock& info) {
  f_.barraStock->Muestra(info);
  // the bar's texts, also while the bar waits to show them
  const QString* textos[4] = {&info.presentacion, &info.marca, &info.stock, &info.mensaje};
  // The position in textos is the label's index: 0 presentation, 1 brand, 2 stock, 3 message.
  // Reordering the array moves the texts to other labels.
  for (int i = 0; i < 4; ++i) f_.lblStockInfo(i)->setText(forms::TextoCaption(*textos[i]));
}

// An empty text hides the status label, so passing an empty string is how a caller takes the
// status away.
void FrmZxAlmacen::Validacion::MuestraEstado(const QString& texto) {
  f_.picStatus->setText(texto);
  f_.picStatus->setVisible(!texto.isEmpty());
}

// The loader works on a local copy of the origin pair. The two callbacks let it reset the grids
// and show progress without knowing the window.
void FrmZxAlmacen::Validacion::CargarOrigen() {
  EstadoOrigen estado{f_.estado_.mTcOrigen, f_.estado_.mCpteOrigen};
  ::CmdCargarOrigen(
      OrigenDeVentana(*this), estado, f_.Grilla(), *f_.validador_, f_.validador_->remota,
      [this] { f_.InicializaGrids(); }, [this](const QString& m) { f_.MuestraAviso(m); });
  // The pair is copied back only once the loader returns. Code reading estado_ during the load
  // still finds the earlier origin, and a value put in these two fields meanwhile is overwritten
  // here.
  f_.estado_.mTcOrigen = estado.TcCpteOrigen;
  f_.estado_.mCpteOrigen = estado.SucNroLetraOrigen;
}

// The checks go from cheap to costly: without gPermiteModificar the answer is no, outside transfer
// mode it is yes, and only a transfer reads the user's row in TA_USUARIOS. The row is read at each
// call, so a changed administrator flag counts from the next reopening.
bool FrmZxAlmacen::PermiteReabrir() const {
  if (!estado_.gPermiteModificar) return false;
  // The transfer mode's administrator rule holds again whenever a stored voucher is reopened.
  if (!estado_.pEsTransferencia) return true;
  QVariant tipo = 8;
  return ValorBooleano(
      gDB().DatosTabla(QStringLiteral("TA_USUARIOS"), gUsuarioLogeado,
                       QStringLiteral("Administrador"), QStringLiteral("nombre"), tipo),
      false);
}

// The synchronisation from the validator comes first, so that CargaGuardado starts from a window
// that agrees with it. Anular keeps the same order.
void FrmZxAlmacen::Validacion::AsignarDatos(const QString& tc, const QString& clave) {
  f_.SincronizaDesdeValidador();
  f_.CargaGuardado(tc, clave);
}

// Annulling goes through the command bar's own click handler with the tag BORRAR, so that the
// validation and the button share one path.
void FrmZxAlmacen::Validacion::Anular() {
  f_.SincronizaDesdeValidador();
  QString tag = QStringLiteral("BORRAR");
  f_.comandos_->UtilKor1_click(tag);
  // This is the flag GrabandoComprobante reports; it is lowered before the pending picture is
  // shown.
  f_.estado_.mGrabando = false;
  f_.MuestraImagenPendiente();
}

void FrmZxAlmacen::Validacion::DeshabilitaGrabar() { f_.UtilKor1->SetGrabarEnabled(false); }

// Uses the same GrabaEntrada as a confirmed cell, so both routes store the entry alike.
void FrmZxAlmacen::Validacion::GrabaAutosave() { f_.GrabaEntrada(); }

// The list is emptied first, so the new entry is the sole one and index 0 selects it.
void FrmZxAlmacen::Validacion::PonListaTipos(const QString& entrada) {
  f_.CmbLista->Clear();
  f_.CmbLista->AddItem(entrada);
  f_.CmbLista->SetListIndex(0);
}

// The two flags are kept opposite: true gives transfer on and movements-only off, false the
// reverse. Turning transfer on also brings in the administrator rule of PermiteReabrir.
void FrmZxAlmacen::Validacion::PonModoModelo(bool esTransferencia) {
  f_.estado_.pEsTransferencia = esTransferencia;
  f_.estado_.pSoloMovimientos = !esTransferencia;
}

// Only the word SI counts, in either case and with blanks around it: " si " is yes, while "S", "1"
// or an empty setting is no.
bool FrmZxAlmacen::Validacion::MostrarStockenConsultas() {
  return f_.estado_.mMostrarStockEnConsultas.trimmed().compare(QLatin1String("SI"),
                                                               Qt::CaseInsensitive) == 0;
}

// Both numbers are stored as properties before ApplyTabIndex runs, so that the new order is
// applied once with both in place.
void FrmZxAlmacen::Validacion::OrdenTabulacion(int grilla, int editor) {
  f_.MSFlexGrid2->setProperty("TabIndex", grilla);
  f_.txtEdit2->setProperty("TabIndex", editor);
  f_.ApplyTabIndex();
}

// The tick box itself holds the mode. ModoLector and Edicion::LectorCodigoBarra read it back, so
// there is no second flag to keep in step.
void FrmZxAlmacen::Validacion::PonModoLector(bool on) { f_.ChkCodigoBarra->SetValue(on ? 1 : 0); }

bool LotesDeSalida(const grid::FlexGrid& g, long fila) {
  return Marcada(g, fila, col::PideLote) || Marcada(g, fila, col::EsPerecedero) ||
         Marcada(g, fila, col::PideTalle);
}

// The dialog gets the line's current lots and quantities and fills separate strings, so the
// caller's values are replaced only after it accepts.
bool FrmZxAlmacen::Validacion::PideSerieLoteSalidas(long fila, vb::Currency& cantidad,
                                                    QString& lotes, QString& cantidades,
                                                    bool mostrar) {
  const grid::FlexGrid& g = f_.Grilla();
  double q = cantidad.toDouble();
  QString nuevos, nuevas;
  QString deposito = g.TextMatrix(fila, col::Deposito).trimmed();
  // A line without its own warehouse takes the header's, so the stock offered is that of the
  // warehouse the line falls back on.
  if (deposito.isEmpty()) deposito = f_.Campo(QStringLiteral("IdDeposito")).trimmed();
  const bool ok = vgrid::PideSerieLote_Salidas(
      g, g.TextMatrix(fila, col::Articulo), g.TextMatrix(fila, col::Descripcion), q, lotes,
      cantidades, nuevos, nuevas, LotesDeSalida(g, fila), Marcada(g, fila, col::PideSerie),
      Marcada(g, fila, col::PideTalle), deposito, mostrar);
  if (ok) {
    lotes = nuevos;
    cantidades = nuevas;
    // The quantity travels as a double in q and is turned back into Currency here, together with
    // the lots it belongs to.
    cantidad = vb::Currency::fromDouble(q);
  }
  return ok;
}

bool LotesDeEntrada(const grid::FlexGrid& g, long fila) {
  // The cell must hold a literal 0 for automatic numbering to count. With gAsignaLoteAutomaticoIng
  // on, "0" gives true, but an empty cell gives true only if the line is perishable.
  const bool lotes = Marcada(g, fila, col::PideLote) ||
                     (g.TextMatrix(fila, col::PideLote).trimmed() == QLatin1String("0") &&
                      gAsignaLoteAutomaticoIng);
  return lotes || Marcada(g, fila, col::EsPerecedero);
}

bool FrmZxAlmacen::Validacion::PideSerieLote(long fila, vb::Currency cantidad, QString& series) {
  const grid::FlexGrid& g = f_.Grilla();
  QString serie, lote;
  // The dialog is told the line's lots and sizes for its caption; with series asked it returns
  // the typed numbers as series, so its lot list is always empty here.
  vgrid::PideSerieLote(g.TextMatrix(fila, col::Articulo), cantidad.toDouble(), series,
                       g.TextMatrix(fila, col::NroLote), serie, lote, true, LotesDeEntrada(g, fila),
                       Marcada(g, fila, col::PideTalle));
  // Assigned even when nothing was typed: the caller then gets an empty list along with false, not
  // its earlier series.
  series = serie;
  return !serie.isEmpty();
}

// Borrows the dispatch dialog for an expiry date: Aduana carries the word PERECEDERO and the date
// goes in and out through Despacho. The fields must be filled before Carga.
bool FrmZxAlmacen::Validacion::PideVencimiento(QString& fecha) {
  vgrid::FrmDespacho dlg(&f_);
  dlg.d.Aduana = QStringLiteral("PERECEDERO");
  dlg.d.Despacho = fecha;
  dlg.Carga();
  dlg.ShowModal();
  // Runs before the answer is looked at, so the window gets its return from the dialog on both
  // outcomes.
  f_.VuelveDeDialogo();
  if (dlg.d.Despacho.isEmpty()) return false;
  fecha = dlg.d.Despacho;
  return true;
}

bool FrmZxAlmacen::Validacion::PideDespacho(QString& lote, QString& origen, QString& aduana) {
  vgrid::FrmDespacho dlg(&f_);
  dlg.d.Despacho = lote;
  dlg.d.Origen = origen;
  dlg.d.Aduana = aduana;
  dlg.Carga();
  dlg.ShowModal();
  f_.VuelveDeDialogo();
  // The lot alone decides. With an origin and customs office typed but no lot, the method returns
  // false and all three values stay as they were.
  if (dlg.d.Despacho.isEmpty()) return false;
  lote = dlg.d.Despacho;
  origen = dlg.d.Origen;
  aduana = dlg.d.Aduana;
  return true;
}

// The sizes come back by way of the grid: after PideTallesLinea succeeds they are read from the
// line's NroLote cell and their quantities from NroSerie. Only the total comes back in q, as text.
bool FrmZxAlmacen::Validacion::PideTalles(long fila, QString& talles, QString& cantidades,
                                          vb::Currency& cantidad) {
  grid::FlexGrid& g = f_.Grilla();
  QString q = cantidad.toString();
  if (!PideTallesLinea(g, fila, q)) return false;
  talles = g.TextMatrix(fila, col::NroLote);
  cantidades = g.TextMatrix(fila, col::NroSerie);
  cantidad = gUtiles().ConvierteMoneda(q);
  return true;
}

bool FrmZxAlmacen::Validacion::PideEquivalencia(const QString& articulo, const QString& unidad,
                                                QString& equivalente) {
  FrmPideEquivalencia dlg(&f_);
  dlg.lblArticulo->setText(articulo);
  dlg.txtUD->SetText(unidad);
  dlg.txtEquiv->SetText(equivalente);
  dlg.ShowModal();
  // The answer is taken from Equiv, not from the text box; when it is empty the caller's
  // equivalent is kept.
  if (dlg.Equiv.isEmpty()) return false;
  equivalente = dlg.Equiv;
  return true;
}

// ---- the grid editing

void FrmZxAlmacen::Edicion::CampoValida(forms::TextBox& editor) {
  // A cell is not taken while a save or a load runs.
  if (f_.Ocupado()) {
    // HayError reports this flag to the grid editing, which is how it learns that the cell was
    // refused.
    f_.estado_.mHayError = true;
    return;
  }
  f_.CampoValida(editor);
}

void FrmZxAlmacen::Edicion::CeldaConfirmada(bool cambiada) {
  // A line the operator changed is no longer as stored: its stock-unit figures are worked out
  // again by the posting, as for a new line.
  grid::FlexGrid& g = f_.Grilla();
  // The bounds keep out the heading row and a row past the end: with 5 rows, only 1 to 4 are
  // touched. The entry is stored below even when the cell did not change.
  if (cambiada && g.Row() >= 1 && g.Row() < g.Rows())
    g.SetTextMatrix(g.Row(), stock::col::EnUnidadBase, QString());
  f_.GrabaEntrada();
}

bool FrmZxAlmacen::Edicion::LectorCodigoBarra() const { return f_.ChkCodigoBarra->Value() == 1; }

// While mAgregandoMarca is set, a ticked box does not count as active.
bool FrmZxAlmacen::Edicion::MarcaActiva() const {
  return f_.chkMarca->Value() == 1 && !f_.estado_.mAgregandoMarca;
}

void FrmZxAlmacen::Edicion::MostrarImagen(const QString& articulo, const QString&) {
  f_.MostrarImagen(articulo);
}

void FrmZxAlmacen::Edicion::ControlActivo(QWidget* w) {
  // Without campos_ the notice is simply dropped.
  if (f_.campos_) f_.campos_->PonControlActivo(w);
}

// The leading :: on the last call is needed, because this method hides the free function of the
// same name.
void FrmZxAlmacen::Edicion::ActivaBusquedaCodigo(forms::TextBox& caja, int KeyCode) {
  // The drop-down opens on what the cell editor holds, on the main connection.
  f_.BusquedaCodigo2->SetgConnString(gDB().gConnString);
  f_.BusquedaCodigo2->Buscar = caja.Text();
  ::ActivaBusquedaCodigo(f_.BusquedaCodigo2, &caja, KeyCode, QStringLiteral("0"));
}

// ---- the variants of a line

bool FrmZxAlmacen::Variantes::Reparte(const QString& pArticulo, const QString& DepositoBuscado,
                                      const QString& pCantOriginal,
                                      QList<QPair<QString, QString>>& variantes) {
  const QList<LineaVariante> lineas =
      PideVariantesLinea(pArticulo, DepositoBuscado, gUtiles().ConvierteDoble(pCantOriginal));
  if (lineas.isEmpty()) return false;
  // Pairs are added after whatever variantes already holds; the list is not cleared here.
  for (const LineaVariante& l : lineas) variantes << qMakePair(l.codigo, l.cantidad.toString());
  return true;
}

}  // namespace vwin
