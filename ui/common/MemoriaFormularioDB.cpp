/*
 * Stores what the user left in a form's controls as rows of a database table, and sets the
 * controls from those rows later. A save turns the controls into rows, the rows into a DELETE and
 * grouped INSERTs, and runs these in one transaction. A restore reads the form's rows once into a
 * hash, then lets each control look up its own values, and places the form last. The two
 * directions meet only in the key of type, name, DataField and property, so a change in how one
 * side fills it must be made in the other.
 */
#include "ui/common/MemoriaFormularioDB.h"

#include <QAbstractItemView>
#include <QHash>
#include <QHeaderView>
#include <QListWidget>
#include <QTableView>
#include <QTreeView>

#include "data/DB_Dll.h"
#include "data/Dll_Utiles.h"
#include "data/GlobalesSesion.h"
#include "platform/forms/Runtime.h"
#include "platform/vb/StepRunner.h"
#include "ui/common/ControlesFormulario.h"
#include "ui/common/MemoriaFormulario.h"
#include "ui/common/UtilArchivos.h"

namespace {

constexpr int kFilasPorInsert = 500;
// Widths of TA_CONFIG_FORM's columns: FORMULARIO and each of the others up to DATAFIELD.
constexpr int kAnchoFormulario = 100;
constexpr int kAnchoColumna = 50;

QString Comillas(const QString& texto) {
  QString t = texto;
  return t.replace(QLatin1Char('\''), QStringLiteral("''"));
}

QString Ajusta(const QString& texto, int ancho) {
  // The width is applied before the quotes are doubled, so the added quotes take no room from the
  // column and no pair is cut in two.
  return Comillas(gUtiles().RellenaDerecha(texto, ancho));
}

QString FormularioClave(QWidget* f, const QString& otros) { return NombreControl(f) + otros; }

QString UsuarioClave(const QString& otros) {
  // An @ in otros leaves the user blank, so those rows do not depend on who is logged in. Save and
  // restore both take the user from here; otherwise they would miss each other's rows.
  return otros.contains(QLatin1Char('@')) ? QString() : gUsuarioLogeado;
}

QString Clave(const QString& tipo, const QString& nombre, const QString& dataField,
              const QString& propiedad) {
  // Trimmed and in capitals because stored keys can come back padded with blanks: "TextBox",
  // "Txtfields  ", "Nombre" and "Text" give TEXTBOX|TXTFIELDS|NOMBRE|TEXT.
  return tipo.trimmed().toUpper() + QLatin1Char('|') + nombre.trimmed().toUpper() +
         QLatin1Char('|') + dataField.trimmed().toUpper() + QLatin1Char('|') +
         propiedad.trimmed().toUpper();
}

int Twips(int pixeles) { return pixeles * kTwipsPorPixel; }

// The view whose header holds the columns of a list view or the suite's data grid.
QHeaderView* Encabezado(QWidget* w) {
  if (auto* t = qobject_cast<QTreeView*>(w)) return t->header();
  if (auto* t = qobject_cast<QTableView*>(w)) return t->horizontalHeader();
  if (auto* t = w->findChild<QTableView*>()) return t->horizontalHeader();
  return nullptr;
}

QString TituloColumna(QHeaderView* h, int columna) {
  return h->model() ? h->model()->headerData(columna, Qt::Horizontal).toString() : QString();
}

// Txtfields(0) bound to a code or an ID is never remembered.
bool EsCodigoNoRecordado(const QWidget* w) {
  if (NombreControl(w).compare(QLatin1String("Txtfields"), Qt::CaseInsensitive) != 0 ||
      !gUtiles().EsControlIndexado(w) || IndiceControl(w) != 0)
    return false;
  const QString campo = DataFieldControl(w);
  bool esCodigo = false, esId = false;
  gUtiles().ExisteEnLista(campo, {QStringLiteral("Codigo"), QStringLiteral("Cuenta")}, esCodigo);
  // Only the first two letters are tested, so a field called IDCLIENTE counts as an ID.
  gUtiles().ExisteEnLista(campo.left(2), {QStringLiteral("ID")}, esId);
  return esCodigo || esId;
}

}  // namespace

void RecuperaColorDB(QWidget* /*Formulario*/, const QString& /*OtrosParametros*/) {}

QList<FilaConfigForm> FilasUltimosValores(QWidget* Formulario, const QString& OtrosParametros,
                                          bool GuardaListas) {
  QList<FilaConfigForm> filas;
  if (!Formulario) return filas;
  for (QWidget* w : ControlesDe(Formulario)) {
    const QString tipo = TipoControl(w);
    const QString t = tipo.toUpper();
    const QString nombre = NombreControl(w);
    const bool indexado = gUtiles().EsControlIndexado(w);
    auto fila = [&](const QString& propiedad, const QString& dataField, const QString& valor) {
      filas.append({tipo, nombre, propiedad, dataField, valor});
    };
    if (t == QLatin1String("TEXTBOX")) {
      if (!EsCodigoNoRecordado(w))
        fila(QStringLiteral("Text"), DataFieldControl(w), TextoDeControl(w));
    } else if (t == QLatin1String("CHECKBOX")) {
      // Members of a control array share one name, so the index goes into DataField to tell them
      // apart; a single check box puts its bound field there. RestauraControl must make the same
      // choice to find the row.
      fila(QStringLiteral("Value"),
           indexado ? QString::number(IndiceControl(w)) : DataFieldControl(w),
           QString::number(ValorCasilla(w)));
    } else if (t == QLatin1String("OPTIONBUTTON")) {
      fila(QStringLiteral("Value"), indexado ? QString::number(IndiceControl(w)) : nombre,
           TextoBooleano(ValorOpcion(w)));
    } else if (t == QLatin1String("COMBOBOX")) {
      fila(QStringLiteral("ListIndex"), DataFieldControl(w), QString::number(IndiceLista(w)));
    } else if (t == QLatin1String("LISTBOX")) {
      auto* lista = qobject_cast<QListWidget*>(w);
      if (!GuardaListas || !lista) continue;
      // Each item gives two rows, its text and then its selection, so the pairs are held together
      // by row order.
      for (int i = 0; i < lista->count(); ++i) {
        fila(QStringLiteral("List"), DataFieldControl(w), lista->item(i)->text());
        fila(QStringLiteral("Selected"), DataFieldControl(w),
             TextoBooleano(lista->item(i)->isSelected()));
      }
    } else if (t == QLatin1String("LISTVIEW")) {
      QHeaderView* h = Encabezado(w);
      if (!h) continue;
      // c is the logical column, which does not change when the user drags a column: title and
      // width stay together, and the place on screen goes into the ColPosition rows.
      for (int c = 0; c < h->count(); ++c)
        fila(QStringLiteral("ColWidth"), TituloColumna(h, c),
             QString::number(Twips(h->sectionSize(c))));
      for (int c = 0; c < h->count(); ++c)
        fila(QStringLiteral("ColPosition"), TituloColumna(h, c),
             QString::number(h->visualIndex(c)));
    } else if (t == QLatin1String("KVDBGRID")) {
      fila(QStringLiteral("PageSize"), QString(), w->property("PageSize").toString());
      fila(QStringLiteral("CamposSel"), QString(), w->property("CamposSel").toString());
      QHeaderView* h = Encabezado(w);
      const int columnas = h ? h->count() : 0;
      // These rows carry no title, so their order alone ties them to the columns. The last width
      // is stored as 0: columns of 100, 80 and 60 pixels give the twips of 100 and of 80, then 0.
      for (int c = 0; c < columnas; ++c)
        fila(QStringLiteral("ColWidth"), QString(),
             c == columnas - 1 ? QStringLiteral("0") : QString::number(Twips(h->sectionSize(c))));
    }
  }
  if (OtrosParametros.isEmpty()) {
    const QString nombre = NombreControl(Formulario);
    const PosicionTwips p = PosicionDe(Formulario);
    const std::pair<const char*, int> posicion[] = {
        {"Top", p.Top}, {"Left", p.Left}, {"Width", p.Width}, {"Height", p.Height}};
    // The form's own name stands as both type and name, with no DataField;
    // RecuperaUltimosValoresDB builds its keys for the place the same way.
    for (const auto& [propiedad, valor] : posicion)
      filas.append({nombre, nombre, QLatin1String(propiedad), QString(), QString::number(valor)});
  }
  return filas;
}

// The statements must run in list order: the DELETE comes first so that it cannot remove the rows
// just inserted. It is there even when no row follows, so saving a form with nothing to remember
// clears what was stored.
QStringList SentenciasUltimosValoresDB(QWidget* Formulario, const QString& OtrosParametros,
                                       const QString& Nombre, bool GuardaListas) {
  QStringList sentencias;
  if (!Formulario) return sentencias;
  const QString formulario = FormularioClave(Formulario, OtrosParametros);
  const QString usuario = UsuarioClave(OtrosParametros);
  // The rows were stored with their keys cut to the columns: the same cut finds them.
  QString borra = QStringLiteral("DELETE TA_CONFIG_FORM WHERE FORMULARIO = '") +
                  Comillas(formulario.left(kAnchoFormulario)) + QStringLiteral("' AND USUARIO= '") +
                  Comillas(usuario.left(kAnchoColumna));
  if (!Nombre.isEmpty())
    borra += QStringLiteral("' and Nombre = '") + Comillas(Nombre.left(kAnchoColumna));
  sentencias.append(borra + QLatin1Char('\''));

  const QString cabecera = QStringLiteral(
      "INSERT INTO TA_CONFIG_FORM (FORMULARIO,USUARIO,TIPOOBJETO,NOMBRE,PROPIEDAD,DATAFIELD,VALOR) "
      "VALUES ");
  const QString prefijo = QStringLiteral("('") + Ajusta(formulario, kAnchoFormulario) +
                          QStringLiteral("','") + Ajusta(usuario, kAnchoColumna) +
                          QStringLiteral("','");
  QStringList pendientes;
  auto vuelca = [&] {
    // The final call may find nothing waiting, with no rows at all or exactly 500; without this
    // check it would add an INSERT that has no values.
    if (pendientes.isEmpty()) return;
    sentencias.append(cabecera + pendientes.join(QLatin1Char(',')));
    pendientes.clear();
  };
  for (const FilaConfigForm& f : FilasUltimosValores(Formulario, OtrosParametros, GuardaListas)) {
    if (!Nombre.isEmpty() && f.TipoObjeto.compare(Nombre, Qt::CaseInsensitive) != 0 &&
        f.Nombre.compare(Nombre, Qt::CaseInsensitive) != 0)
      continue;
    pendientes.append(prefijo + Ajusta(f.TipoObjeto, kAnchoColumna) + QStringLiteral("','") +
                      Ajusta(f.Nombre, kAnchoColumna) + QStringLiteral("','") +
                      Ajusta(f.Propiedad, kAnchoColumna) + QStringLiteral("','") +
                      Ajusta(f.DataField, kAnchoColumna) + QStringLiteral("','") +
                      Comillas(f.Valor) + QStringLiteral("')"));
    // 1200 rows give two INSERTs of 500 here, and the call after the loop adds the last 200.
    if (pendientes.size() >= kFilasPorInsert) vuelca();
  }
  vuelca();
  return sentencias;
}

namespace {

// Success is read from the connection's error list after the call, not from a return value; having
// no connection counts as failure.
bool Ejecuta(const QString& sentencia) {
  DB_Dll& db = gDB();
  db.EjecutaConsultaSQL(sentencia);
  return db.gCnn && db.gCnn->Errors().Count() == 0;
}

}  // namespace

void GrabaUltimosValoresDB(QWidget* Formulario, const QString& OtrosParametros,
                           const QString& Nombre, bool GuardaListas) {
  const QStringList sentencias =
      SentenciasUltimosValoresDB(Formulario, OtrosParametros, Nombre, GuardaListas);
  if (sentencias.isEmpty()) return;
  // The old rows go only together with the new ones: a failed INSERT keeps them.
  if (!Ejecuta(QStringLiteral("BEGIN TRANSACTION"))) return;
  for (const QString& s : sentencias) {
    if (!Ejecuta(s)) {
      Ejecuta(QStringLiteral("ROLLBACK TRANSACTION"));
      return;
    }
  }
  if (!Ejecuta(QStringLiteral("COMMIT TRANSACTION")))
    Ejecuta(QStringLiteral("ROLLBACK TRANSACTION"));
}

namespace {

// The stored rows of one form, read once and then looked up control by control. A key holds its
// values in row order, and more than one when rows share it, as the widths of a grid do.
struct Restauracion {
  QHash<QString, QStringList> valores;
  QString soloNombre;

  const QStringList* Busca(const QWidget* w, const QString& tipo, const QString& dataField,
                           const QString& propiedad) const {
    const QString nombre = NombreControl(w);
    if (!soloNombre.isEmpty() && nombre.compare(soloNombre, Qt::CaseInsensitive) != 0)
      return nullptr;
    const auto it = valores.constFind(Clave(tipo, nombre, dataField, propiedad));
    if (it == valores.constEnd() || it->isEmpty()) return nullptr;
    // The pointer leads into valores and holds only while the hash is unchanged; LeeFilas fills it
    // before the first lookup.
    return &*it;
  }
};

// Puts the stored values into one control, building each key as FilasUltimosValores did. A value
// without a row leaves that property as it is, so a form saved before a control was added still
// restores.
void RestauraControl(QWidget* w, const Restauracion& r) {
  const QString tipo = TipoControl(w);
  const QString t = tipo.toUpper();
  const bool indexado = gUtiles().EsControlIndexado(w);
  const QString indice = QString::number(IndiceControl(w));
  if (t == QLatin1String("TEXTBOX")) {
    if (auto v = r.Busca(w, tipo, DataFieldControl(w), QStringLiteral("Text")))
      PonTextoDeControl(w, v->first().trimmed());
  } else if (t == QLatin1String("CHECKBOX")) {
    if (auto v = r.Busca(w, tipo, indexado ? indice : DataFieldControl(w), QStringLiteral("Value")))
      PonValorCasilla(w, NumeroInicial(v->first()));
  } else if (t == QLatin1String("OPTIONBUTTON")) {
    if (auto v = r.Busca(w, tipo, indexado ? indice : NombreControl(w), QStringLiteral("Value")))
      PonValorOpcion(w, ValorBooleano(v->first().trimmed()));
  } else if (t == QLatin1String("COMBOBOX")) {
    if (NombreControl(w).compare(QLatin1String("CboPlantilla"), Qt::CaseInsensitive) == 0) return;
    if (auto v = r.Busca(w, tipo, DataFieldControl(w), QStringLiteral("ListIndex"))) {
      const int indiceLista = NumeroInicial(v->first());
      // A stored 0 or -1 sets nothing: the combo box keeps the selection it has.
      if (indiceLista > 0) PonIndiceLista(w, indiceLista);
    }
  } else if (t == QLatin1String("LISTVIEW")) {
    // Widths found again column by column by the header's text; positions stay as they are.
    if (w->property("Checkboxes").toBool()) return;
    QHeaderView* h = Encabezado(w);
    if (!h) return;
    // The search by title finds a width even when the columns have changed order since the save;
    // columns with equal titles share a key and all take its first width.
    for (int c = 0; c < h->count(); ++c)
      if (auto v = r.Busca(w, tipo, TituloColumna(h, c), QStringLiteral("ColWidth")))
        h->resizeSection(c, NumeroInicial(v->first()) / kTwipsPorPixel);
  } else if (t == QLatin1String("KVDBGRID")) {
    if (auto v = r.Busca(w, tipo, QString(), QStringLiteral("PageSize")))
      w->setProperty("PageSize", v->first().trimmed());
    if (auto v = r.Busca(w, tipo, QString(), QStringLiteral("CamposSel")))
      w->setProperty("CamposSel", v->first().trimmed());
    if (auto v = r.Busca(w, tipo, QString(), QStringLiteral("ColWidth"))) {
      QHeaderView* h = Encabezado(w);
      if (!h) return;
      int columna = 0;
      for (const QString& ancho : *v) {
        if (columna >= h->count()) break;
        forms::DoEvents();
        h->resizeSection(columna++, NumeroInicial(ancho) / kTwipsPorPixel);
      }
      // The last column reached ends at width 0, whatever was stored for it: with five stored
      // widths and three columns, the third column gets 0.
      if (columna > 0) h->resizeSection(columna - 1, 0);
    }
  }
}

// The stored rows of a form into r; false when they cannot be read.
bool LeeFilas(const QString& sql, Restauracion& r) {
  ado::RecordsetPtr rs;
  DB_Dll& db = gDB();
  bool leidas = false;
  vb::IgnoreErrors([&] {
    db.AbrirRecordset(sql, rs);
    if (!rs || !db.gCnn || db.gCnn->Errors().Count() > 0) return;
    Dll_Utiles& u = gUtiles();
    while (!rs->EOF()) {
      // Fields 0 to 3 follow the SELECT's column list, which is the order Clave takes: type, name,
      // DataField, property. The INSERT names PROPIEDAD before DATAFIELD, so its order must not be
      // copied here.
      const QString clave =
          Clave(u.ObtieneValorCampo(rs->Fields(0)), u.ObtieneValorCampo(rs->Fields(1)),
                u.ObtieneValorCampo(rs->Fields(2)), u.ObtieneValorCampo(rs->Fields(3)));
      r.valores[clave].append(u.ObtieneValorCampo(rs->Fields(4)));
      rs->MoveNext();
    }
    // Reached only after the last row: an error midway leaves it false, and the caller then drops
    // the rows read so far.
    leidas = true;
  });
  if (rs) vb::IgnoreErrors([&] { db.CierraRecordset(rs); });
  return leidas;
}

}  // namespace

void RecuperaUltimosValoresDB(QWidget* Formulario, const QString& OtrosParametros,
                              const QString& OnlyObjectName) {
  if (!Formulario) return;
  const QString nombre = NombreControl(Formulario);
  RecuperaColorDB(Formulario, OtrosParametros);
  const QString formulario = FormularioClave(Formulario, OtrosParametros);
  const QString usuario = UsuarioClave(OtrosParametros);
  // ORDER BY ID fixes the order of rows that share a key, on which the grid's widths depend.
  const QString sql =
      QStringLiteral(
          "SELECT TIPOOBJETO, NOMBRE, DATAFIELD, PROPIEDAD, VALOR FROM TA_CONFIG_FORM "
          "with(nolock) WHERE FORMULARIO = '") +
      Ajusta(formulario, kAnchoFormulario) + QStringLiteral("' AND USUARIO = '") +
      Ajusta(usuario, kAnchoColumna) + QStringLiteral("' ORDER BY ID");

  Restauracion r;
  r.soloNombre = OnlyObjectName;
  if (!LeeFilas(sql, r)) return;  // rows that cannot be read set nothing
  // A value a control does not take: the next control goes on.
  for (QWidget* w : ControlesDe(Formulario)) vb::IgnoreErrors([&] { RestauraControl(w, r); });

  if (OtrosParametros.isEmpty()) {
    // A place that cannot be set leaves the form where it is.
    vb::IgnoreErrors([&] {
      auto valor = [&](const char* propiedad, int& destino) {
        // This reads valores directly and not through Busca, so OnlyObjectName does not hold the
        // place back. A missing row leaves the present number in destino.
        const auto it =
            r.valores.constFind(Clave(nombre, nombre, QString(), QLatin1String(propiedad)));
        if (it != r.valores.constEnd() && !it->isEmpty()) destino = NumeroInicial(it->first());
      };
      PosicionTwips p = PosicionDe(Formulario);
      valor("Top", p.Top);
      valor("Left", p.Left);
      const int borde = BorderStyleFormulario(Formulario);
      // Styles 1, 3 and 4 are the Visual Basic borders that a user cannot resize, so their stored
      // size is not applied.
      if (borde != 1 && borde != 3 && borde != 4) {
        valor("Width", p.Width);
        valor("Height", p.Height);
      }
      PonPosicion(Formulario, AjustaAPantalla(p, PantallaTwips()));
    });
  }
}
