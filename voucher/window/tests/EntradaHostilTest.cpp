// Header boxes and grid cells holding texts that break naive SQL or fixed widths, saved
// through the window's save: a text that fits its column is stored exactly as typed, a
// longer one is refused with a message, and nothing else in the database changes.

#include "voucher/window/tests/ChoqueGrabacionPrueba.h"

#include "data/DB_Dll.h"
#include "data/testing/BaseDatosPrueba.h"
#include "stock/ColumnasGrilla.h"
#include "stock/ListaSeriesLotes.h"

#include <sqlite3.h>

#include <QFile>

namespace {

using namespace choque_prueba;
namespace c = stock::col;

// Where a text goes in the voucher, and where the save stores it.
struct Destino {
  const char* nombre;
  const char* campo;  // header DataField, or nullptr for a cell
  int fila = 0, columna = 0;
  bool item = false;       // the first item of the cell's lot or serial list
  const char* almacenado;  // the stored column, on the rows of donde
  const char* donde;
  int ancho;  // the longest text the column takes: a text within it must be stored
};

// The quantity and the article are left to the field check before the save (a quantity
// that is not a number posts no row there; an unknown article is stored as typed).
const Destino kDestinos[] = {
    {"observaciones", "ControladoPor", 0, 0, false, "ControladoPor", "1 = 1", 100},
    {"cuenta del proveedor", "CuentaProveedor", 0, 0, false, "CuentaProveedor", "1 = 1", 15},
    {"descripción", nullptr, 1, c::Descripcion, false, "Descripcion", "LTRIM(IdArticulo) = '101'",
     1000},
    {"lote", nullptr, 2, c::NroLote, true, "LTRIM(NroLote)", "Secuencia = 2", 25},
    {"serie", nullptr, 3, c::NroSerie, true, "LTRIM(NroSerie)", "Secuencia = 4", 25},
    {"depósito", "IdDeposito", 0, 0, false, "LTRIM(IdDeposito)", "1 = 1", 4},
    {"motivo", "IdMotivoStock", 0, 0, false, "LTRIM(IdMotivoStock)", "1 = 1", 4},
    {"fecha", "FECHA", 0, 0, false, "Fecha", "1 = 1", 0},
};

// What the save stores of a text typed at d: the description loses its apostrophes and is
// cut at the setting LenDescripcion (100), as the posting writes it; the rest as typed.
QString Esperado(const Destino& d, const QString& texto) {
  if (d.columna != c::Descripcion) return texto;
  return QString(texto).remove(QLatin1Char('\'')).trimmed().left(100);
}

const QString kTextos[] = {
    QStringLiteral("O'Brien"),
    QStringLiteral("dice \"hola\""),
    QStringLiteral("a;b"),
    QStringLiteral("x'); DELETE FROM V_MA_ARTICULOS; --"),
    QStringLiteral("-- nada"),
    QStringLiteral("50%_"),
    QStringLiteral("Ωμέγα Дом 漢字 ĳ"),
    QString(300, QLatin1Char('x')) + QLatin1Char('\''),
};

// The tables whose counts differ, "TABLE before -> after" each.
std::string Diferencias(const QMap<QString, qint64>& antes, const QMap<QString, qint64>& despues) {
  std::string r;
  for (auto it = despues.begin(); it != despues.end(); ++it)
    if (antes.value(it.key(), -1) != it.value())
      r += QStringLiteral("%1 %2 -> %3; ")
               .arg(it.key())
               .arg(antes.value(it.key(), -1))
               .arg(it.value())
               .toStdString();
  return r;
}

class EntradaHostil : public BaseEstaciones {
 protected:
  void SetUp() override {
    BaseEstaciones::SetUp();
    ASSERT_TRUE(AbreEstacion(ruta_));
  }

  // Rows of every table, read straight on the file.
  QMap<QString, qint64> Cuentas() {
    QMap<QString, qint64> r;
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(ruta_).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    QStringList tablas;
    sqlite3_prepare_v2(
        db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'", -1,
        &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
      tablas << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    for (const QString& t : tablas) {
      sqlite3_prepare_v2(db, ("SELECT COUNT(*) FROM \"" + t + "\"").toUtf8().constData(), -1, &st,
                         nullptr);
      if (sqlite3_step(st) == SQLITE_ROW) r[t] = sqlite3_column_int64(st, 0);
      sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return r;
  }

  QStringList Almacenados(const Destino& d, const QString& clave) {
    QString sql = QStringLiteral("SELECT DISTINCT ") + QString::fromLatin1(d.almacenado) +
                  QStringLiteral(" FROM ZX_ALMACEN WHERE LTRIM(TC) = '") + kTipo +
                  QStringLiteral("' AND IdComprobante = '") + clave + '\'';
    sql += QStringLiteral(" AND ") + QString::fromLatin1(d.donde);
    ado::Recordset rs;
    QStringList r;
    if (!rs.Open(sql, gDB().gCnn)) return {QStringLiteral("consulta rechazada")};
    for (; !rs.EOF(); rs.MoveNext()) r << rs.Fields(0).Value().toString();
    return r;
  }
};

TEST_F(EntradaHostil, EveryTextIsStoredAsTypedOrRefusedAndNothingElseChanges) {
  int caso = 0;
  for (const Destino& d : kDestinos) {
    for (const QString& texto : kTextos) {
      SCOPED_TRACE(std::string(d.nombre) + " <- " + texto.left(40).toStdString());
      CajasAnotadas cajas;
      VentanaPrueba v_;
      PreparaVentana(v_);
      ++caso;
      LlenaComprobante(v_, QStringLiteral("H%1-").arg(caso), caso);
      if (d.campo)
        v_.PonCampo(QString::fromLatin1(d.campo), texto);
      else if (!d.item)
        v_.Grilla().SetTextMatrix(d.fila, d.columna, texto);
      else if (d.columna == c::NroLote)  // the list keeps its second item
        v_.Grilla().SetTextMatrix(d.fila, d.columna,
                                  QStringLiteral("|%1%2|Z%2|").arg(texto, lotes::kSeparadorPar));
      else
        v_.Grilla().SetTextMatrix(d.fila, d.columna,
                                  QStringLiteral("|%1|Z%2|").arg(texto).arg(caso));
      const QString clave = v_.NumeroComprobante();
      QMap<QString, qint64> antes = Cuentas();
      const Resultado r = ComandoGrabar(v_, cajas);
      QMap<QString, qint64> despues = Cuentas();
      EXPECT_EQ(r.grabado, texto.size() <= d.ancho) << r.mensaje.toStdString();
      if (r.grabado) {
        EXPECT_EQ(Almacenados(d, clave).join('|').toStdString(), Esperado(d, texto).toStdString())
            << "stored otherwise than typed";
        antes[QStringLiteral("ZX_ALMACEN")] += kFilasPorComprobante;
        antes[QStringLiteral("V_MV_CTROL_CPTE")] += 1;
        antes[QStringLiteral("V_MV_CPTEACCIONES")] += 1;
        // kept by a trigger of ZX_ALMACEN: the article and warehouse pairs with stock rows
        antes[QStringLiteral("ZX_ALMACEN_ARTDEP")] = despues[QStringLiteral("ZX_ALMACEN_ARTDEP")];
      } else {
        EXPECT_FALSE(r.mensaje.isEmpty()) << "refused without a word";
        if (r.mensaje.contains(QStringLiteral("8152"))) {
          EXPECT_TRUE(r.mensaje.contains(QStringLiteral("más largo de lo que admite")))
              << r.mensaje.toStdString();
        }
        despues.remove(QStringLiteral("AUX_ERR"));  // the refused batch is recorded there
        antes.remove(QStringLiteral("AUX_ERR"));
      }
      EXPECT_EQ(Diferencias(antes, despues), "");
      EXPECT_EQ(ComprobantesIncompletos().join('\n').toStdString(), "");
      RecordProperty(QStringLiteral("%1_%2").arg(d.nombre).arg(caso).toStdString(),
                     (r.grabado ? QStringLiteral("grabado") : r.mensaje).toStdString());
    }
  }
}

}  // namespace
