#include "voucher/window/tests/ChoqueGrabacionPrueba.h"

#include "accounting/NumeroComprobante.h"
#include "data/DB_Dll.h"
#include "data/GlobalesSesion.h"
#include "data/testing/BaseDatosPrueba.h"
#include "data/testing/LecturaFilas.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/tsql/Collation.h"
#include "session/ModSesion.h"
#include "stock/ColumnasGrilla.h"
#include "stock/ListaSeriesLotes.h"
#include "ui/commandbar/UtilKor.h"
#include "voucher/window/ComandosVentana.h"
#include "voucher/window/GrabacionComprobante.h"
#include "voucher/window/ModAutoSaveCarga.h"

#include <QFile>
#include <QSet>
#include <QThread>

#include <sqlite3.h>

namespace choque_prueba {

namespace c = stock::col;
using namespace dialogs;

int CajasAnotadas::msgBox(const QString& prompt, int buttons, const QString& title) {
  vistas << title + QStringLiteral(": ") + prompt;
  // Matched by its text before the button sets are looked at, since a Yes/No box is otherwise
  // answered No and nothing would be saved.
  if (prompt.contains(QStringLiteral("Confirma la Grabación"))) return vbYes;
  // The mask keeps the button set and drops the icon and default-button bits: vbYesNo +
  // vbExclamation + vbDefaultButton2 is 308, and 308 & 7 is 4, vbYesNo.
  switch (buttons & 7) {
    case vbAbortRetryIgnore:
      return vbAbort;
    case vbYesNo:
    case vbYesNoCancel:
      return vbNo;
    case vbOKCancel:
      return vbCancel;
    default:
      return vbOK;
  }
}

bool AbreEstacion(const QString& ruta) {
  ReiniciaGlobalesSesion();
  gUsuarioLogeado = QStringLiteral("ADMIN");
  gUnidadNegocio = QStringLiteral("   1");
  gCaja = QStringLiteral("1");
  // The first try is immediate and the other 49 wait 100 ms each, so a held file costs about 4.9 s
  // plus the attempts themselves before false is returned.
  for (int i = 0; i < 50 && !gDB().gOpenFlag; ++i) {
    if (i > 0) QThread::msleep(100);
    AbreBaseEmbebida(ruta);
  }
  return gDB().gOpenFlag;
}

void PreparaVentana(VentanaPrueba& v) {
  v.AgregaTipo(kTipo, QStringLiteral("Ingreso a depósito"));
  v.estado.mEsAlta = true;
  v.actualizarDatos = [&v] { vwin::GrabacionComprobante(v).ActualizarDatos(); };
  // The command bar as the window has it, for the save command's guard.
  v.barra->UserControl_InitProperties();
  v.barra->LoadDefaultItems();
  // The number parts travel through locals that the numbering call may change, and are then
  // written back to the fields.
  v.asignarNumero = [&v] {
    QString suc = v.Campo(QStringLiteral("SUCURSAL")), nro,
            letra = v.Campo(QStringLiteral("LETRA"));
    bool modifica = false;
    Obtener_Nro_Comprobante(kTipo, suc, nro, letra, modifica, true, QString(), gUnidadNegocio,
                            false);
    v.PonCampo(QStringLiteral("SUCURSAL"), suc);
    v.PonCampo(QStringLiteral("NUMERO"), nro);
    v.PonCampo(QStringLiteral("LETRA"), letra);
  };
}

namespace {

// Appends a row: the old row count is the new row's index, so after SetRows(1) the first line
// lands in row 1, below the heading.
void Linea(grid::FlexGrid& g, const QMap<int, QString>& celdas) {
  const long fila = g.Rows();
  g.SetRows(fila + 1);
  for (auto it = celdas.begin(); it != celdas.end(); ++it)
    g.SetTextMatrix(fila, it.key(), it.value());
}

// Each code is closed by a bar after an opening one: {"C0-0-1", "C0-0-2"} without pares gives
// "|C0-0-1|C0-0-2|".
QString Lista(const QStringList& items, bool pares) {
  QString r = QStringLiteral("|");
  for (const QString& i : items) r += i + (pares ? QString(lotes::kSeparadorPar) : QString()) + '|';
  return r;
}

}  // namespace

void LlenaComprobante(VentanaPrueba& v, const QString& marca, int variante) {
  v.PonCampos({});
  v.PonCampo(QStringLiteral("SUCURSAL"), QStringLiteral("0001"));
  v.PonCampo(QStringLiteral("LETRA"), QStringLiteral("X"));
  // Branch and letter have to be in place by now, because the numbering reads them.
  v.AsignarNumeroComprobante();
  v.PonCampo(QStringLiteral("FECHA"), QStringLiteral("15/03/2026"));
  v.PonCampo(QStringLiteral("IdDeposito"), QStringLiteral("1"));
  v.PonCampo(QStringLiteral("IdMotivoStock"), QStringLiteral("1"));
  v.PonCampo(QStringLiteral("ControladoPor"), marca);
  grid::FlexGrid& g = v.Grilla();
  g.SetRows(1);
  const QString n = QString::number(variante);
  // Quantities cycle from 1 to 5: variante 7 gives 3.
  const QString q = QString::number(variante % 5 + 1);
  auto base = [](const char* art, const QString& cant) {
    return QMap<int, QString>{{c::Articulo, QString::fromLatin1(art)},
                              {c::Unidad, "1"},
                              {c::Cantidad, cant},
                              {c::IdUnidadBase, "1"},
                              {c::CantidadUD, cant},
                              {c::Costo, "1"}};
  };
  Linea(g, base("101", q));
  auto lotes = base("103", "5");
  lotes[c::Unidad] = lotes[c::IdUnidadBase] = QStringLiteral("4");
  lotes[c::PideLote] = QStringLiteral("-1");
  lotes[c::NroLote] = Lista({marca + n + 'A', marca + n + 'B'}, true);
  // One quantity per lot, in the order of the lot codes; 2 and 3 add up to the line's 5.
  lotes[c::NroSerie] = QStringLiteral("|2|3|");
  Linea(g, lotes);
  auto series = base("102", "2");
  series[c::PideSerie] = QStringLiteral("-1");
  series[c::NroSerie] = Lista({marca + n + "-1", marca + n + "-2"}, false);
  Linea(g, series);
  Linea(g, base("108", q));
}

// A save is recognised by the archiva callback being called; if it never is, grabado stays false
// and the boxes shown since the start become the message.
Resultado ComandoGrabar(VentanaPrueba& v, CajasAnotadas& cajas) {
  const qsizetype antes = cajas.vistas.size();
  Resultado r;
  vwin::ComandosVentana comandos(v);
  // The save went through when the command archives the entry, before the next voucher.
  comandos.archiva = [&](const QString& motivo) {
    r.grabado = true;
    r.numero = v.Campo(QStringLiteral("NUMERO")).trimmed();
    vwin::ArchivaAutosave(motivo);
  };
  QString tag = QStringLiteral("GRABAR");
  comandos.UtilKor1_click(tag);
  // simplified() folds line breaks into spaces, so the message stays on one line for a caller that
  // prints one line per event.
  if (!r.grabado) r.mensaje = cajas.vistas.mid(antes).join(QStringLiteral(" / ")).simplified();
  return r;
}

namespace {

QList<QStringList> Filas(const QString& sql) { return FilasConsulta(sql); }

}  // namespace

// Merges the three readings by voucher key, SUCURSAL + NUMERO + LETRA, which has to match
// IdComprobante. Six stock rows and one audit row without a control row give "000100000005X: sin
// registro, 6 filas, 1 auditorías".
QStringList ComprobantesIncompletos(int filas) {
  // Three grouped readings, compared here: the checks stay linear in the vouchers stored.
  const QString tc = QStringLiteral(" WHERE LTRIM(TC) = '") + kTipo + '\'';
  QMap<QString, QPair<int, int>> cuentas;  // key -> stock rows, audit rows
  QSet<QString> registrados;
  for (const QStringList& f : Filas("SELECT SUCURSAL || NUMERO || LETRA FROM V_MV_CTROL_CPTE" + tc))
    registrados << f.value(0);
  for (const QStringList& f :
       Filas("SELECT IdComprobante, COUNT(*) FROM ZX_ALMACEN" + tc + " GROUP BY IdComprobante"))
    cuentas[f.value(0)].first = f.value(1).toInt();
  for (const QStringList& f : Filas("SELECT IdComprobante, COUNT(*) FROM V_MV_CPTEACCIONES" + tc +
                                    " GROUP BY IdComprobante"))
    cuentas[f.value(0)].second = f.value(1).toInt();
  // A control row with neither stock nor audit rows has no entry in the counts yet; without this
  // step it would go unreported.
  for (const QString& k : registrados)
    if (!cuentas.contains(k)) cuentas[k] = {0, 0};
  QStringList r;
  for (auto it = cuentas.begin(); it != cuentas.end(); ++it)
    if (!registrados.contains(it.key()) || it.value().first != filas || it.value().second != 1)
      r << QStringLiteral("%1: %2, %3 filas, %4 auditorías")
               .arg(it.key(), registrados.contains(it.key()) ? QStringLiteral("registrado")
                                                             : QStringLiteral("sin registro"))
               .arg(it.value().first)
               .arg(it.value().second);
  return r;
}

// Answers "ok" for a sound file, otherwise the problems found, the engine's error or the text for
// a file that did not open.
QString Integridad(const QString& ruta) {
  sqlite3* db = nullptr;
  QString r = QStringLiteral("no se pudo abrir");
  if (sqlite3_open_v2(QFile::encodeName(ruta).constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
      SQLITE_OK) {
    tsql::registerCollation(db);  // the engine's collations, which the indexes name
    sqlite3_stmt* st = nullptr;
    r.clear();
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK)
      while (sqlite3_step(st) == SQLITE_ROW)
        r += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    if (r.isEmpty()) r = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(st);
  }
  // Also needed after a failed open, which can still hand back a handle; closing a null one does
  // nothing.
  sqlite3_close(db);
  return r;
}

// Characters 5 to 12 of the key are the number: "000100000005X" gives "00000005". DISTINCT reduces
// a voucher's equal rows to one text.
QMap<QString, QString> Observaciones() {
  QMap<QString, QStringList> textos;
  for (const QStringList& f :
       Filas("SELECT DISTINCT SUBSTR(IdComprobante, 5, 8), ControladoPor FROM ZX_ALMACEN WHERE "
             "LTRIM(TC) = '" +
             kTipo + '\''))
    textos[f.value(0)] << f.value(1);
  QMap<QString, QString> r;
  for (auto it = textos.begin(); it != textos.end(); ++it) r[it.key()] = it.value().join('|');
  return r;
}

void BaseEstaciones::SetUp() {
  BaseDatosPrueba::SetUp();
  ruta_ = abreBaseDemo();
  // Set after the base SetUp, which provides dir_, and in the process environment so that child
  // stations inherit it.
  qputenv("XDG_STATE_HOME", dir_.filePath(QStringLiteral("estado")).toUtf8());
  vwin::LiberaAutosave();
}

void BaseEstaciones::TearDown() {
  // The entry is let go before the base TearDown, while its folder is still there.
  vwin::LiberaAutosave();
  qunsetenv("XDG_STATE_HOME");
  gUsuarioLogeado.clear();
  BaseDatosPrueba::TearDown();
}

}  // namespace choque_prueba
