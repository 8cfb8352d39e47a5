#include <sqlite3.h>

#include <QString>

#include <QStringList>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "bench/BaseBench.h"
#include "bench/BaseTemporal.h"
#include "bench/Medicion.h"
#include "bench/Medidas.h"
#include "data/DB_Dll.h"
#include "data/ModGrabacion.h"

namespace bench {
namespace {

// The stock rows of one voucher as the posting writes them: every column named, ISO dates so
// that SQLite reads the same text unchanged. One table of values gives both the program's
// texts and the floor's bound values, so that both write the same rows.
const char* const kColumnas =
    "TC,IdComprobante,IdComplemento,Secuencia,Fecha,IdCaja,IdDeposito,IDDEPOSITO_DESTINO,"
    "IdPosicion,IdArticulo,Descripcion,NroLote,ControladoPor,IdOrigen,NroSerie,IdUnidad,Cantidad,"
    "CantidadUD,IdUnidadBase,IdMotivoStock,PrecioVenta,Importe_S_Iva,Costo,Impuestos,DtoItem,"
    "Tc_Origen,IdComprobante_Origen,Id_Origen,IVARI,IVARNI,EQUIV_UDBASE,IDINSERT,IDCOMPULSA,"
    "Oferta,IdVendedor,Importe_Ud,Ud_Pr,UNEGOCIO,ARTMONEDA,ARTCOTIZACION,EnComodato,CANT_BL,"
    "CANT_KG,CANT_M3";

struct Valor {
  enum Tipo { Texto, Entero, Real, Nulo } tipo = Nulo;
  QString texto;  // a text's value; a number as written
};

Valor T(const QString& s) { return {Valor::Texto, s}; }
Valor E(long v) { return {Valor::Entero, QString::number(v)}; }
Valor R(const char* v) { return {Valor::Real, QString::fromLatin1(v)}; }
Valor N() { return {}; }

std::vector<Valor> valoresFila(int numero, int i) {
  const QString uno = QStringLiteral("   1"), vacio;
  const long cantidad = 1 + i % 7;
  return {T(QStringLiteral("AJP")),
          T(QStringLiteral("0009%1X").arg(numero, 8, 10, QLatin1Char('0'))),
          E(0),
          E(i),
          T(QStringLiteral("2026-12-21 10:30:00.000")),
          T(uno),
          T(uno),
          T(vacio),
          T(vacio),
          T(QStringLiteral("%1").arg(1000 + i % 5000, 25)),
          T(QStringLiteral("Artículo de prueba")),
          T(vacio),
          T(vacio),
          N(),
          N(),
          T(uno),
          E(cantidad),
          E(cantidad),
          T(uno),
          T(uno),
          E(0),
          E(0),
          R("12.5"),
          E(0),
          E(0),
          N(),
          N(),
          E(0),
          E(21),
          E(0),
          E(1),
          E(0),
          E(0),
          E(0),
          T(vacio),
          E(0),
          T(uno),
          T(uno),
          T(uno),
          E(1),
          E(0),
          E(0),
          E(0),
          E(0)};
}

QString literal(const Valor& v) {
  switch (v.tipo) {
    case Valor::Texto:
      return u'\'' + QString(v.texto).replace(u'\'', QStringLiteral("''")) + u'\'';
    case Valor::Nulo:
      return QStringLiteral("NULL");
    default:
      return v.texto;
  }
}

QStringList filasComprobante(int numero, int filas) {
  QStringList out;
  out.reserve(filas);
  const QString cabeza =
      QStringLiteral("INSERT INTO ZX_ALMACEN (") + QLatin1String(kColumnas) + ") VALUES (";
  for (int i = 1; i <= filas; ++i) {
    QString s = cabeza;
    const std::vector<Valor> valores = valoresFila(numero, i);
    for (size_t k = 0; k < valores.size(); ++k)
      s += (k ? QStringLiteral(",") : QString()) + literal(valores[k]);
    out << s + u')';
  }
  return out;
}

void grabaPorPrograma(const QStringList& filas) {
  bool hayError = false;
  long nro = 0;
  QString sql, descripcion;
  GActualizarDatoScript(filas, hayError, nro, false, false, sql, descripcion, false);
  if (hayError) {
    std::fprintf(stderr, "%s\n", descripcion.toUtf8().constData());
    std::abort();
  }
}

void exec(sqlite3* db, const char* sql) {
  char* msg = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &msg) != SQLITE_OK) {
    std::fprintf(stderr, "%s: %s\n", sql, msg);
    std::abort();
  }
}

// The floor: the best plain way to write the same rows. One INSERT prepared once, each row's
// values bound, stepped and reset, in one transaction; the values are made untimed, as the
// program's texts are.
class Piso {
 public:
  explicit Piso(sqlite3* db) : db_(db) {
    // The cache the program sets on its own connection (and its foreign keys).
    exec(db_, "PRAGMA foreign_keys = ON");
    exec(db_, "PRAGMA cache_spill = 8192");
    QByteArray sql = QByteArray("INSERT INTO ZX_ALMACEN (") + kColumnas + ") VALUES (";
    for (int k = 0; k < 44; ++k) sql += k ? ",?" : "?";
    if (sqlite3_prepare_v3(db_, (sql + ")").constData(), -1, SQLITE_PREPARE_PERSISTENT, &insert_,
                           nullptr) != SQLITE_OK)
      Aborta(QString::fromUtf8(sqlite3_errmsg(db_)));
  }
  ~Piso() { sqlite3_finalize(insert_); }

  struct Fila {
    std::vector<int> tipos;
    std::vector<QByteArray> textos;
    std::vector<sqlite3_int64> enteros;
    std::vector<double> reales;
  };
  static std::vector<Fila> filas(int numero, int filas) {
    std::vector<Fila> out(static_cast<size_t>(filas));
    for (int i = 1; i <= filas; ++i) {
      Fila& f = out[size_t(i - 1)];
      for (const Valor& v : valoresFila(numero, i)) {
        f.tipos.push_back(v.tipo);
        f.textos.push_back(v.tipo == Valor::Texto ? v.texto.toUtf8() : QByteArray());
        f.enteros.push_back(v.tipo == Valor::Entero ? v.texto.toLongLong() : 0);
        f.reales.push_back(v.tipo == Valor::Real ? v.texto.toDouble() : 0);
      }
    }
    return out;
  }

  void escribe(const std::vector<Fila>& filas) {
    exec(db_, "BEGIN IMMEDIATE");
    for (const Fila& f : filas) {
      for (size_t k = 0; k < f.tipos.size(); ++k) {
        const int i = int(k) + 1;
        switch (f.tipos[k]) {
          case Valor::Texto:
            // By its NUL, as the program binds a text: checks then read it in place.
            sqlite3_bind_text(insert_, i, f.textos[k].constData(), -1, SQLITE_STATIC);
            break;
          case Valor::Entero:
            sqlite3_bind_int64(insert_, i, f.enteros[k]);
            break;
          case Valor::Real:
            sqlite3_bind_double(insert_, i, f.reales[k]);
            break;
          default:
            sqlite3_bind_null(insert_, i);
        }
      }
      if (sqlite3_step(insert_) != SQLITE_DONE) Aborta(QString::fromUtf8(sqlite3_errmsg(db_)));
      sqlite3_reset(insert_);
    }
    exec(db_, "COMMIT");
  }

 private:
  sqlite3* db_;
  sqlite3_stmt* insert_ = nullptr;
};

// Every column of a voucher's rows but its number and what the engine fills (identity, moment
// of the save), value and type, in sequence order.
QStringList filasGuardadas(sqlite3* db, int numero) {
  const QByteArray sql =
      QByteArray("SELECT ") + kColumnas +
      " FROM ZX_ALMACEN WHERE TC = 'AJP' AND IdComprobante = ?1 ORDER BY Secuencia";
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
  const QByteArray clave = QStringLiteral("0009%1X").arg(numero, 8, 10, QLatin1Char('0')).toUtf8();
  sqlite3_bind_text(st, 1, clave.constData(), -1, SQLITE_TRANSIENT);
  QStringList out;
  while (sqlite3_step(st) == SQLITE_ROW) {
    QString fila;
    for (int i = 0; i < sqlite3_column_count(st); ++i) {
      if (i == 1) continue;
      const auto* texto = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
      fila +=
          QStringLiteral("|%1:%2").arg(sqlite3_column_type(st, i)).arg(QString::fromUtf8(texto));
    }
    out << fila;
  }
  sqlite3_finalize(st);
  return out;
}

// The floor must write what the program writes, row for row.
void CompruebaFilas(sqlite3* db, int programa, int piso, int filas) {
  const QStringList a = filasGuardadas(db, programa), b = filasGuardadas(db, piso);
  if (a.size() != filas || a != b) {
    for (int i = 0; i < std::min(a.size(), b.size()); ++i)
      if (a[i] != b[i]) {
        std::fprintf(stderr, "program: %s\nfloor:   %s\n", qPrintable(a[i]), qPrintable(b[i]));
        break;
      }
    Aborta(QStringLiteral("the floor writes other rows than the program (%1 and %2 rows)")
               .arg(a.size())
               .arg(b.size()));
  }
}

void grabaPorExec(sqlite3* db, const QStringList& filas) {
  const QByteArray texto = (QStringLiteral("BEGIN;\n") + filas.join(QStringLiteral(";\n")) +
                            QStringLiteral(";\nCOMMIT;"))
                               .toUtf8();
  exec(db, texto.constData());
}

}  // namespace

namespace {

double microsegundos(const std::function<void()>& f) {
  const auto t0 = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
}

// Rounds of a save of n rows on each side, alternating which goes first, as Compara does; each
// side's input (the program's texts, the floor's values) made untimed before its run.
Cifras ComparaGrabacion(Piso& piso, int& numero, int n, int rondas) {
  auto programa = [&] {
    const QStringList textos = filasComprobante(++numero, n);
    return microsegundos([&] { grabaPorPrograma(textos); });
  };
  auto referencia = [&] {
    const std::vector<Piso::Fila> filas = Piso::filas(++numero, n);
    return microsegundos([&] { piso.escribe(filas); });
  };
  programa();
  referencia();
  std::vector<double> p, r;
  for (int i = 0; i < rondas; ++i) {
    if (i % 2 == 0) {
      p.push_back(programa());
      r.push_back(referencia());
    } else {
      r.push_back(referencia());
      p.push_back(programa());
    }
  }
  return {MedianaDe(p), MedianaDe(r)};
}

}  // namespace

void MideGrabacion(const BaseBench& base) {
  gDB().gCnn = std::make_shared<ado::Connection>();
  if (!gDB().gCnn->Open(base.cadenaConexion())) std::abort();
  gDB().gOpenFlag = true;
  Piso piso(base.db());
  // Each run saves a voucher of its own, so that every run inserts new rows.
  int numero = 0;
  grabaPorPrograma(filasComprobante(++numero, 100));
  piso.escribe(Piso::filas(++numero, 100));
  CompruebaFilas(base.db(), numero - 1, numero, 100);
  const Cifras mil = ComparaGrabacion(piso, numero, 1000, 11);
  Imprime("generic save 1000 stock rows, against bound prepared INSERTs", mil, 1.5);
  // A 10,000-row save ends in a commit whose disk writes vary by half from round to round:
  // nine rounds a side.
  const Cifras diezMil = ComparaGrabacion(piso, numero, 10000, 9);
  Imprime("generic save 10000 stock rows, against bound prepared INSERTs", diezMil, 1.5);
  ImprimeReferencia("generic save 10000 rows against 10 x 1000",
                    {diezMil.programa, mil.programa * 10});
  // The file grows with every run and the balance triggers slow down with it, raw as much as
  // ours: linear means growing no faster than the raw engine does over the same runs.
  Imprime("generic save 10000 rows against 1000 rows grown as the raw engine grows (linear)",
          {diezMil.programa, mil.programa * diezMil.referencia / mil.referencia}, 1.2);
  gDB().gCnn->Close();
}

void MideDisparadores() {
  // Two fresh databases of the same size, one without the triggers.
  const BaseBench con(100000, 5000), sin(100000, 5000);
  sin.exec(
      "DROP TRIGGER tr_ZX_ALMACEN_alta; DROP TRIGGER tr_ZX_ALMACEN_baja; "
      "DROP TRIGGER tr_ZX_ALMACEN_cambio");
  int numero = 100000;
  // A round is a whole save, which a loaded machine slows by up to 2x: many rounds a side.
  Imprime("1000 stock rows with the balance triggers, against without",
          Compara([&] { grabaPorExec(con.db(), filasComprobante(++numero, 1000)); },
                  [&] { grabaPorExec(sin.db(), filasComprobante(++numero, 1000)); }, 31, 1),
          1.25);
}

}  // namespace bench
