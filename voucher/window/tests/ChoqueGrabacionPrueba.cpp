#include "voucher/window/tests/ChoqueGrabacionPrueba.h"

#include "accounting/ActualizaBuchon.h"
#include "accounting/NumeroComprobante.h"
#include "accounting/Talonarios.h"
#include "data/DB_Dll.h"
#include "data/GlobalesSesion.h"
#include "data/ModGrabacion.h"
#include "data/testing/BaseDatosPrueba.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/tsql/Collation.h"
#include "session/ModSesion.h"
#include "stock/ClsCmnCptes.h"
#include "stock/ColumnasGrilla.h"
#include "stock/ListaSeriesLotes.h"
#include "voucher/window/DatosComprobante.h"

#include <QFile>
#include <QThread>

#include <sqlite3.h>

namespace choque_prueba {

namespace c = stock::col;
using namespace dialogs;

int CajasAnotadas::msgBox(const QString& prompt, int buttons, const QString& title) {
  vistas << title + QStringLiteral(": ") + prompt;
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
  for (int i = 0; i < 50 && !gDB().gOpenFlag; ++i) {
    if (i > 0) QThread::msleep(100);
    AbreBaseEmbebida(ruta);
  }
  return gDB().gOpenFlag;
}

void PreparaVentana(VentanaPrueba& v) {
  v.AgregaTipo(kTipo, QStringLiteral("Ingreso a depósito"));
  v.estado.mEsAlta = true;
  v.actualizarDatos = [&v] { GrabaComoLaVentana(v); };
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

void Linea(grid::FlexGrid& g, const QMap<int, QString>& celdas) {
  const long fila = g.Rows();
  g.SetRows(fila + 1);
  for (auto it = celdas.begin(); it != celdas.end(); ++it)
    g.SetTextMatrix(fila, it.key(), it.value());
}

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
  v.AsignarNumeroComprobante();
  v.PonCampo(QStringLiteral("FECHA"), QStringLiteral("15/03/2026"));
  v.PonCampo(QStringLiteral("IdDeposito"), QStringLiteral("1"));
  v.PonCampo(QStringLiteral("IdMotivoStock"), QStringLiteral("1"));
  v.PonCampo(QStringLiteral("ControladoPor"), marca);
  grid::FlexGrid& g = v.Grilla();
  g.SetRows(1);
  const QString n = QString::number(variante);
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
  lotes[c::NroSerie] = QStringLiteral("|2|3|");
  Linea(g, lotes);
  auto series = base("102", "2");
  series[c::PideSerie] = QStringLiteral("-1");
  series[c::NroSerie] = Lista({marca + n + "-1", marca + n + "-2"}, false);
  Linea(g, series);
  Linea(g, base("108", q));
}

namespace {

// The native number of the connection's first error and one line per error, as the save
// lists them (all but the last when there are several); the errors are cleared.
long LeeErrores(QString& lista) {
  ado::Errors& errores = gDB().gCnn->Errors();
  lista.clear();
  if (errores.Count() == 0) return 0;
  const long nativo = errores(0).NativeError();
  const int hasta = errores.Count() == 1 ? 1 : errores.Count() - 1;
  for (int i = 0; i < hasta; ++i)
    lista += QString::number(errores(i).NativeError()) + QStringLiteral(" : ") +
             errores(i).Description() + QStringLiteral("\r\n");
  errores.Clear();
  return nativo ? nativo : -1;
}

}  // namespace

void GrabaComoLaVentana(vwin::VentanaComprobante& v) {
  vwin::EstadoVentana& e = v.Estado();
  const vwin::DatosComprobante d = vwin::LeeDatosComprobante(v);
  const QString suc = d.Clave.left(4), letra0 = d.Clave.mid(12, 1);
  const QString siguiente = QString::number(d.Clave.mid(4, 8).toLongLong() + 1);
  QString tc = d.TC, letra = letra0, control;
  ActualizaTalonario(tc, QStringLiteral("STOCK"), suc, siguiente, letra, true, control, true, true);

  stock::ParametrosPosteo p;
  p.TC = d.TC;
  p.SucNroLetra = d.Clave;
  p.fecha = d.Fecha;
  p.IdDeposito = stock::ValorCabecera::DeTexto(d.IdDeposito);
  p.IdDepositoDestino = d.IdDepositoDestino;
  p.IdMotivoStock = stock::ValorCabecera::DeTexto(d.IdMotivoStock);
  p.Cuenta = d.Cuenta;
  e.mClsCmnCptes().ActualizaStock(v.Grilla(), p);
  if (p.HayError) {
    e.mHayError = true;
    return;
  }
  QString auditoria;
  ActualizaBuchon(d.TC, d.Clave, d.IdComplemento, true, false, true, &auditoria);
  const QStringList lista{control, p.SqlTemp,
                          QStringLiteral("UPDATE ZX_ALMACEN SET CONTROLADOPOR = ") +
                              gDB().SQLValue(d.Observaciones, "'") +
                              QStringLiteral(" WHERE TC = ") + gDB().SQLValue(d.TC, "'") +
                              QStringLiteral(" AND IDCOMPROBANTE = ") +
                              gDB().SQLValue(d.Clave, "'"),
                          auditoria};
  QString texto = QStringLiteral("BEGIN TRANSACTION \r\r\r\n");
  for (const QString& s : lista)
    if (!s.trimmed().isEmpty()) texto += '\r' + s;
  texto += '\r';
  gDB().EjecutaConsultaSQL(texto);
  QString mensajes;
  if (const long nativo = LeeErrores(mensajes)) {
    e.mHayError = true;
    gDB().EjecutaConsultaSQL(QStringLiteral("ROLLBACK TRANSACTION"));
    gDB().gCnn->Errors().Clear();
    QString proceso;
    GrabaAuxErr(texto, proceso, nativo, mensajes);
    if (nativo == 2627) {
      e.mCpteDuplicado = true;
      mensajes.clear();
    }
    if (!mensajes.trimmed().isEmpty())
      MsgBox(mensajes, vbCritical, QStringLiteral("Aviso al Operador!"));
    return;
  }
  gDB().EjecutaConsultaSQL(QStringLiteral("COMMIT TRANSACTION"));
  if (LeeErrores(mensajes)) {
    e.mHayError = true;
    if (!mensajes.trimmed().isEmpty())
      MsgBox(mensajes, vbCritical, QStringLiteral("Aviso al Operador!"));
    return;
  }
  QString directa;
  ActualizaTalonario(tc, QStringLiteral("STOCK"), suc, siguiente, letra, false, directa, false,
                     false);
}

Resultado ComandoGrabar(VentanaPrueba& v, CajasAnotadas& cajas) {
  vwin::EstadoVentana& e = v.estado;
  const qsizetype antes = cajas.vistas.size();
  Resultado r;
  for (int intento = 1;; ++intento) {
    if (intento > 3) {
      MsgBox(QStringLiteral("Comprobante duplicado, verifique la numeracion y vuelva a grabar!!!"));
      break;
    }
    e.mHayError = e.mCpteDuplicado = false;
    v.ActualizarDatos();
    if (!e.mHayError) {
      r.grabado = true;
      r.numero = v.Campo(QStringLiteral("NUMERO")).trimmed();
      return r;
    }
    if (!e.mCpteDuplicado) break;
    v.AsignarNumeroComprobante();
  }
  r.mensaje = cajas.vistas.mid(antes).join(QStringLiteral(" / ")).simplified();
  return r;
}

namespace {

QList<QStringList> Filas(const QString& sql) {
  ado::Recordset rs;
  QList<QStringList> r;
  if (!rs.Open(sql, gDB().gCnn)) return {{QStringLiteral("consulta rechazada: ") + sql}};
  for (; !rs.EOF(); rs.MoveNext()) {
    QStringList f;
    for (int i = 0; i < rs.Fields().Count(); ++i) f << rs.Fields(i).Value().toString();
    r << f;
  }
  return r;
}

}  // namespace

QStringList ComprobantesIncompletos(int filas) {
  const QString tc = QStringLiteral("LTRIM(%1) = '") + kTipo + '\'';
  auto de = [&](const char* col) { return tc.arg(QString::fromLatin1(col)); };
  QStringList r;
  for (const QStringList& f :
       Filas("SELECT c.SUCURSAL || c.NUMERO || c.LETRA, (SELECT COUNT(*) FROM ZX_ALMACEN z WHERE " +
             de("z.TC") +
             " AND z.IdComprobante = c.SUCURSAL || c.NUMERO || c.LETRA), (SELECT "
             "COUNT(*) FROM V_MV_CPTEACCIONES a WHERE " +
             de("a.TC") +
             " AND a.IdComprobante = c.SUCURSAL || c.NUMERO || c.LETRA) FROM V_MV_CTROL_CPTE c "
             "WHERE " +
             de("c.TC")))
    if (f.value(1).toInt() != filas || f.value(2).toInt() != 1)
      r << QStringLiteral("registro %1: %2 filas, %3 auditorías")
               .arg(f.value(0), f.value(1), f.value(2));
  for (const QStringList& f :
       Filas("SELECT z.IdComprobante, COUNT(*) FROM ZX_ALMACEN z WHERE " + de("z.TC") +
             " AND NOT EXISTS (SELECT 1 FROM V_MV_CTROL_CPTE c WHERE " + de("c.TC") +
             " AND c.SUCURSAL || c.NUMERO || c.LETRA = z.IdComprobante) GROUP BY z.IdComprobante"))
    r << QStringLiteral("filas sin registro: %1 (%2)").arg(f.value(0), f.value(1));
  for (const QStringList& f :
       Filas("SELECT a.IdComprobante FROM V_MV_CPTEACCIONES a WHERE " + de("a.TC") +
             " AND NOT EXISTS (SELECT 1 FROM ZX_ALMACEN z WHERE " + de("z.TC") +
             " AND z.IdComprobante = a.IdComprobante)"))
    r << QStringLiteral("auditoría sin filas: ") + f.value(0);
  return r;
}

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
  sqlite3_close(db);
  return r;
}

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

}  // namespace choque_prueba
