// The lookup's definition, its search, the choice of a code and the direct addition.

#include "ui/codelookup/BusquedaCodigo.h"

#include <QListWidget>

#include "data/Dll_Utiles.h"
#include "data/GlobalesSesion.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/forms/StaticControls.h"
#include "platform/forms/TextBox.h"
#include "platform/tsql/Collation.h"
#include "platform/tsql/Tokenizer.h"
#include "platform/vb/StepRunner.h"
#include "ui/codelookup/AltaDirecta.h"
#include "ui/codelookup/ComandoPropio.h"
#include "ui/codelookup/ConsultaBusqueda.h"

namespace {

// Item data roles: llenaLista stores a row's code and description under them, ObtieneCodigo reads
// the code and alClicLista the description.
constexpr int kRolCodigo = Qt::UserRole;
constexpr int kRolDescripcion = Qt::UserRole + 1;

}  // namespace

// Order matters here: replacing def_ discards the previous table's CondicionExtra,
// restriccionVendedor then appends to the new one, and the box is written last. The connection is
// opened before the DeshabilitarBCTodos exit, so it is attempted even when the lookup is refused.
bool BusquedaCodigo::BusquedaDisponible(const QString& TB) {
  TxtBusqueda->SetTag(TB);
  if (!conexionAbierta_) AbrirConexion();
  if (DeshabilitarBCTodos) return false;
  if (Calendar) Calendar->hide();
  def_ = DefinicionPorNombre(TB, Cuenta);
  // Rows kept from an earlier use must not answer the first search of this one.
  ultimaCompleta_ = false;
  if (def_.esArticulos && DeshabilitarBCArticulos) return false;
  if (def_.calendario) CargarCalendario();
  if (def_.restringeVendedor) vb::IgnoreErrors([&] { restriccionVendedor(); });
  bool alta = false;
  vb::IgnoreErrors([&] { alta = AltaDisponible(); });
  imgMas->setVisible(alta);
  if (!def_.calendario) TxtBusqueda->SetMaxLength(50);
  // Writing the box raises Change, which runs Busqueda at once, so def_ and its salesman condition
  // must be complete by now.
  if (!def_.Tabla.isEmpty() && !Buscar.isEmpty()) TxtBusqueda->SetText(Buscar.trimmed());
  return def_.disponible;
}

// Customers and suppliers of the user's salesman only.
void BusquedaCodigo::restriccionVendedor() {
  // A blank user, a closed connection, a failed query or no matching row leaves
  // def_.CondicionExtra as it was.
  const QString usuario = Usuario.trimmed();
  if (usuario.isEmpty() || !conexionAbierta_) return;
  ado::RecordsetPtr rs = EjecutaConValores(
      conexion(),
      QStringLiteral("SELECT IdVendedor FROM ta_USUARIOS WHERE LTRIM(RTRIM(NOMBRE)) = ?"),
      {usuario});
  // State 0 is a closed recordset; it is tested before EOF, which needs an open one.
  if (cnn_->Errors().Count() > 0 || rs->State() == 0 || rs->EOF()) return;
  const QString vendedor = gUtiles().ObtieneValorCampo(rs->Fields(0).Value());
  if (!vendedor.isEmpty())
    def_.CondicionExtra += QStringLiteral(" and IDVENDEDOR = ") + tsql::quoteLiteral(vendedor);
}

bool BusquedaCodigo::AltaDisponible() {
  // Reset before the early exits so that a length obtained for another table is not carried over;
  // clicAlta later passes this value to Agrega.
  largoCodigoAlta_ = 4;
  if (!TablaDeAlta(def_.Tabla)) return false;
  QString usuario = Usuario.trimmed();
  if (usuario.isEmpty()) usuario = gUsuarioLogeado;
  if (!conexionAbierta_) return false;
  return AltaDirecta(conexion()).Disponible(def_.Tabla, usuario, &largoCodigoAlta_);
}

// Takes one of three paths: refresh the calendar, skip once on request, or refill the list. In the
// list path it consumes Buscar, which the Change handler has just copied from the box, and leaves
// it empty.
void BusquedaCodigo::Busqueda() {
  if (calendarioVisible()) {
    if (!TxtBusqueda->Text().trimmed().isEmpty())
      TextoIngresado = Buscar = TxtBusqueda->Text();
    else
      TextoIngresado = Buscar;
    CargarCalendario();
    TxtBusqueda->setFocus();
    return;
  }
  // alClicLista sets this flag while it writes the chosen description; searching then would clear
  // the list the user is choosing from and replace TextoIngresado with that description.
  if (omitirBusqueda_) {
    omitirBusqueda_ = false;
    return;
  }
  LstBusqueda->clear();
  TextoIngresado = TxtBusqueda->Text();
  if (def_.Tabla.compare(QLatin1String("FECHA"), Qt::CaseInsensitive) == 0) return;
  if (!Buscar.isEmpty() && !def_.Tabla.isEmpty() && conexionAbierta_) {
    // A failed search only leaves the list empty.
    vb::IgnoreErrors([&] {
      // The database is asked only when the kept rows cannot answer.
      if (!reduceAnterior()) {
        // Cleared before the query: if it fails, the old rows stay in ultimas_ but can no longer
        // be narrowed. The return below leaves only the lambda, so Buscar is still emptied.
        ultimaCompleta_ = false;
        const ConsultaBusqueda q = ArmaConsultaBusqueda(def_, Buscar, idLista);
        QVariantList valores(q.valores.begin(), q.valores.end());
        ado::RecordsetPtr rs = EjecutaConValores(conexion(), q.sql, valores);
        if (cnn_->Errors().Count() > 0 || rs->State() == 0) return;
        ultimas_.clear();
        const Dll_Utiles& u = gUtiles();
        for (; !rs->EOF(); rs->MoveNext())
          ultimas_.push_back({u.ObtieneValorCampo(rs->Fields(0).Value()),
                              u.ObtieneValorCampo(rs->Fields(1).Value())});
        ultimaClave_ = claveBusqueda();
        ultimoBuscar_ = Buscar;
        // A result that reaches the cap may have been cut off, so exactly kFilasBusqueda rows
        // count as incomplete and the next text queries again.
        ultimaCompleta_ = int(ultimas_.size()) < kFilasBusqueda;
      }
      llenaLista();
    });
  }
  Buscar.clear();
}

// Identifies what was searched apart from the text. The separator keeps neighbouring values from
// running together, so "AB" with "C" differs from "A" with "BC".
QString BusquedaCodigo::claveBusqueda() const {
  return def_.Tabla + u'\x1f' + def_.CampoDescripcion + u'\x1f' + def_.CampoCodigo + u'\x1f' +
         def_.CondicionExtra + u'\x1f' + idLista;
}

// Every row that matches a longer text matched the shorter one: the rows of a complete
// search are narrowed with the same LIKE the database runs.
bool BusquedaCodigo::reduceAnterior() {
  // The prefix test respects case: after a complete search for "mar", "mart" is narrowed here,
  // while "ma" or "Mart" goes to the database.
  if (!ultimaCompleta_ || ultimoBuscar_.isEmpty() || !Buscar.startsWith(ultimoBuscar_) ||
      ultimaClave_ != claveBusqueda())
    return false;
  const QString patron = PatronBusqueda(Buscar);
  std::vector<Fila> quedan;
  for (const Fila& f : ultimas_)
    if (tsql::likeMatch(patron, f.descripcion, QChar()) ||
        tsql::likeMatch(patron, f.codigo, QChar()))
      quedan.push_back(f);
  // The narrowed rows become the base for the next text and still count as complete. Going back
  // from "mart" to "mar" therefore needs a query, because the dropped rows are gone.
  ultimas_ = std::move(quedan);
  ultimoBuscar_ = Buscar;
  return true;
}

// Expects a list already cleared by Busqueda. With no rows it returns without making the list
// visible.
void BusquedaCodigo::llenaLista() {
  if (ultimas_.empty()) return;
  LstBusqueda->setVisible(true);
  // Painting is held back until the rows are in, instead of following each insertion.
  LstBusqueda->setUpdatesEnabled(false);
  for (const Fila& f : ultimas_) {
    auto* item = new QListWidgetItem(f.descripcion + QString(50, u' ') + f.codigo);
    // The whole code and description stay with the line (a code is not cut to what fits
    // at its end).
    item->setData(kRolCodigo, f.codigo);
    item->setData(kRolDescripcion, f.descripcion);
    LstBusqueda->addItem(item);
  }
  LstBusqueda->setUpdatesEnabled(true);
}

// Takes the code from the box when DesdeTxt is set or the calendar is showing, otherwise from the
// current row. With no current row the code is empty, and the signal is emitted all the same;
// codigo is set first so that receivers can read it.
void BusquedaCodigo::ObtieneCodigo(bool DesdeTxt) {
  if (DesdeTxt) {
    codigo = TxtBusqueda->Text().trimmed();
  } else if (calendarioVisible()) {
    codigo = TxtBusqueda->Text().trimmed();
    Calendar->hide();
  } else {
    const QListWidgetItem* item = LstBusqueda->currentItem();
    codigo = item ? item->data(kRolCodigo).toString().trimmed() : QString();
  }
  emit CodigoSeleccionado();
}

// Shows the chosen description in the box without starting a search. The item is null when the
// list has no current row.
void BusquedaCodigo::alClicLista(QListWidgetItem* item) {
  if (!item) return;
  omitirBusqueda_ = true;
  TxtBusqueda->SetText(item->data(kRolDescripcion).toString().trimmed());
  // Busqueda clears the flag only if the write reached it; left set, it would swallow the user's
  // next search.
  omitirBusqueda_ = false;
}

// Adds the typed text as a new row and reports its code. When the row exists already or the
// addition fails, no code is reported and the box keeps its text.
void BusquedaCodigo::clicAlta() {
  const QString descripcion = TxtBusqueda->Text().trimmed();
  if (descripcion.isEmpty() || def_.Tabla.trimmed().isEmpty()) return;
  const QString error =
      QStringLiteral("ERROR EN EL ALTA DIRECTA, UTILICE LA OPCION DEL MENÚ CORRESPONDIENTE.");
  if (!conexionAbierta_) {
    dialogs::MsgBox(
        error + u'\n' + def_.Tabla + QStringLiteral("\nNo hay conexión con la base de datos."),
        dialogs::vbOKOnly);
    return;
  }
  AltaDirecta alta(conexion());
  const ResultadoAlta r = alta.Agrega(def_, descripcion, Cuenta, largoCodigoAlta_);
  switch (r.estado) {
    case ResultadoAlta::Estado::YaExiste:
      dialogs::MsgBox(QStringLiteral("El detalle ingresado ya existe, seleccionelo de la lista"),
                      dialogs::vbOKOnly);
      return;
    case ResultadoAlta::Estado::Fallo:
      // Nothing was written: the user is told why and keeps the typed text.
      dialogs::MsgBox(error + u'\n' + def_.Tabla + u'\n' + r.sentencia +
                          (r.motivo.isEmpty() ? QString() : u'\n' + r.motivo),
                      dialogs::vbOKOnly);
      return;
    case ResultadoAlta::Estado::Agregado:
      break;
  }
  ultimaCompleta_ = false;  // the new row must appear in the next search
  // ObtieneCodigo(true) reads the box, so the new code has to be written there first.
  TxtBusqueda->SetText(r.codigo);
  ObtieneCodigo(true);
}
