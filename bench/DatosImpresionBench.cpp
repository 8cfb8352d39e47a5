// Filling the print work tables for a saved voucher of 1,000 lines (lots, series, articles),
// against the same rows inserted with sqlite3 statements prepared once and reset, in one
// transaction, in the same run: every value of every row bound, and the tables compared row by
// row first. A plain program doing the whole job (reading, working the columns out, writing) is
// printed beside it as a reference.

#include <sqlite3.h>

#include <QCoreApplication>

#include <QBuffer>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "bench/AbreBase.h"
#include "bench/BaseTemporal.h"
#include "bench/Medicion.h"
#include "data/DB_Dll.h"
#include "platform/imaging/PyQR.h"
#include "platform/imaging/QrImage.h"
#include "platform/tsql/Session.h"
#include "platform/vb/Regional.h"
#include "printing/GeneraAuxiliarComprobantes.h"
#include "session/ModSesion.h"
#include "ui/common/ImporteEnLetras.h"

namespace {

// Number of material lines stored for the voucher, and so of line rows written by one run.
constexpr int kLineas = 1000;
// The voucher's 13-character key: "   1" + "00000045" + "A", the same three parts Programa passes
// separately. The SQL in Entorno spells it out again, so the copies must change together.
const char* const kId = "   100000045A";

// Builds the data both sides read: one IR voucher, the decimals setting and kLineas lines. The
// members are initialised in order, so the temporary base exists before its path is asked for and
// before the constructor body fills it.
struct Entorno {
  bench::BaseTemporal b{false};
  QString base = b.ruta();
  Entorno() {
    sqlite3* db = b.db();
    {
      // The BEGIN here is closed by the COMMIT after the loop, so the header, the setting and all
      // the lines go in as one transaction instead of one per INSERT.
      sqlite3_exec(db,
                   "BEGIN; INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, FECHA, "
                   "IMPORTE, Moneda) VALUES ('IR', '   100000045A', 0, '2025-03-10 00:00:00.000', "
                   "12345.5, '   1'); INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES "
                   "('DATOS', 'CantidadDecimales', '2');",
                   nullptr, nullptr, nullptr);
      sqlite3_stmt* st = nullptr;
      sqlite3_prepare_v2(db,
                         "INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, "
                         "Secuencia, IDARTICULO, DESCRIPCION, IdUnidad, CANTIDAD, IMPORTE, "
                         "IMPORTE_S_IVA, TOTAL, AlicIVA, Nro_Lote, Nro_Serie, CantidadUD, "
                         "IdUnidadBase) VALUES ('IR', '   100000045A', 0, ?, ?, ?, '   1', 10, "
                         "2.5, 2.5, 25, 21, ?, '|6|4|', 10, '   1')",
                         -1, &st, nullptr);
      for (int i = 1; i <= kLineas; ++i) {
        const QByteArray art = QString::number(100 + i).rightJustified(25, ' ').toUtf8();
        const QByteArray desc = QStringLiteral("Artículo de prueba %1").arg(i).toUtf8();
        const QByteArray lotes = QStringLiteral("|L%1|M%1|").arg(i).toUtf8();
        sqlite3_bind_int(st, 1, i);
        sqlite3_bind_text(st, 2, art.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, desc.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 4, lotes.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_reset(st);
      }
      sqlite3_finalize(st);
      sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    // The program's connection is opened only once the rows are committed, so it finds them
    // complete.
    bench::AbreGDB(base);
    gMaderera = false;
  }
};

// The job being measured. The two names ending in |u and |U are the users under which the rows are
// written; Referencia writes the same two and Filas reads by them, so they must agree in all three
// places.
void Programa() {
  QString tc = QStringLiteral("IR");
  const auto r = impresion::GeneraAuxiliarComprobantes(
      tc, QStringLiteral("   1"), QStringLiteral("00000045"), QStringLiteral("A"),
      QStringLiteral("0"), 3, {}, {}, {}, {}, {}, {}, {}, false,
      {QStringLiteral("BENCH|u"), QStringLiteral("BENCH|U")});
  if (!r.correcto) std::fprintf(stderr, "%s\n", qPrintable(r.fallas.join('\n')));
}

// A value bound to a statement, kept to be bound again.
struct Valor {
  // The tag tells which field counts: bytes for Texto and Bytes, entero or real for the numbers,
  // none for Nulo. The QByteArray keeps the data alive after the buffer it was first bound from is
  // gone.
  enum Tipo { Nulo, Texto, Entero, Real, Bytes } tipo = Nulo;
  QByteArray bytes;
  qint64 entero = 0;
  double real = 0;
};

// One run of a statement that writes: the statement and every value bound to it, in order.
struct Escritura {
  // Borrowed: the statement belongs to the Referencia that prepared it, so an Escritura can be run
  // only while that object lives.
  sqlite3_stmt* st = nullptr;
  std::vector<Valor> valores;
};

// What a program writing these rows with prepared statements does, in one transaction: it reads
// the settings, the voucher, its observations, tasks and lines, works every column out in plain
// code and binds every value of every row (one statement shape per kind of row).
class Referencia {
 public:
  // Its own connection on the file, opened as the program's is: no lock of its own around
  // each call, the program's pragmas, and the collation and functions the schema names.
  explicit Referencia(const QString& ruta) {
    sqlite3_open_v2(QFile::encodeName(ruta).constData(), &db_,
                    SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    // Several connections write to this one file in turn; a lock still held is waited for up to 10
    // seconds instead of failing the step at once.
    sqlite3_busy_timeout(db_, 10000);
    sqlite3_exec(db_, "PRAGMA foreign_keys = ON; PRAGMA cache_spill = 8192", nullptr, nullptr,
                 nullptr);
    // Made before the statements below, because SQLite resolves collations and functions while it
    // prepares them.
    session_ = std::make_unique<tsql::Session>(db_);
    ajuste_ = prepara("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = ? LIMIT 1");
    cpte_ = prepara(
        "SELECT FECHA, IMPORTE, Moneda, UNegocio, DOCUMENTONUMERO FROM V_MV_CPTE WHERE TC = ? "
        "AND IDCOMPROBANTE = ? AND IDCOMPLEMENTO = ?");
    observacion_ = prepara(
        "SELECT Observacion FROM V_MV_CPTE_Observ WHERE TC = ? AND IDCOMPROBANTE = ? AND "
        "IDCOMPLEMENTO = ? AND Tipo_Obs = ? ORDER BY ID LIMIT 1");
    tareas_ = prepara(
        "SELECT 1 FROM V_MV_CPTETAREAS WHERE TC = ? AND IDCOMPROBANTE = ? AND IDCOMPLEMENTO = ? "
        "LIMIT 1");
    // linea() reads these columns by position, 0 to 21: the subquery with the supplier's code is
    // 17, then come TC 18, CondicionIva 19, IDCOMPROBANTE 20 and EntregadoMOstrador 21. A column
    // added in the middle shifts every later index there.
    lineas_ = prepara(
        "SELECT i.IDARTICULO, i.DESCRIPCION, i.IdUnidad, i.CANTIDAD, i.IMPORTE, i.TOTAL, "
        "i.IMPORTE_S_IVA, i.AlicIVA, i.Nro_Lote, i.Nro_Serie, i.PorcDto, i.impuestos, "
        "i.ControladoPor, i.CantidadUD, i.IdUnidadBase, i.Equiv_UDBase, i.CANTIDAD_ORIGEN, "
        "(SELECT a.CodigoArtProveedor FROM V_MA_ARTICULOS a WHERE a.IDARTICULO = i.IDARTICULO "
        "LIMIT 1), i.TC, i.CondicionIva, i.IDCOMPROBANTE, i.EntregadoMOstrador FROM "
        "V_MV_CPTEINSUMOS i WHERE i.TC = ? AND i.IDCOMPROBANTE = ? AND i.IDCOMPLEMENTO = ? ORDER "
        "BY i.ID");
    despacho_ = prepara(
        "SELECT ControladoPor, Descripcion FROM stk_despachos WHERE LTRIM(RTRIM(NroLote)) = ? "
        "LIMIT 1");
    borra_ = prepara("DELETE FROM AUX_MV_CPTE WHERE USUARIO = ?");
    fila_ = prepara(
        "INSERT INTO AUX_MV_CPTE (Usuario, TC, IdComprobante, IdComplemento, Tipo, Seccion, "
        "Encabezado, PieDePagina, FormaDePago, IMPORTEENLETRAS) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "?)");
    // 27 parameters: 1 to 5 are the key and Tipo, 6 to 20 are Columna1 to Columna15. After them
    // the order is not numeric: 21 is CANTIDAD_ORIGEN, 22 COLUMNA17, 23 Columna16, 24 PiedePagina,
    // 25 Encabezado, 26 FormaDePago and 27 IMPORTEENLETRAS.
    linea_ = prepara(
        "INSERT INTO AUX_MV_CPTE (Usuario, TC, IdComprobante, IdComplemento, Tipo, Columna1, "
        "Columna2, Columna3, Columna4, Columna5, Columna6, Columna7, Columna8, Columna9, "
        "Columna10, Columna11, Columna12, Columna13, Columna14, Columna15, CANTIDAD_ORIGEN, "
        "COLUMNA17, Columna16, PiedePagina, Encabezado, FormaDePago, IMPORTEENLETRAS) VALUES (?, "
        "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    borraImagen_ =
        prepara("DELETE FROM AUX_MV_CPTEQR WHERE TC = ? AND IDCOMPROBANTE = ? AND USUARIO = ?");
    imagen_ = prepara(
        "INSERT INTO AUX_MV_CPTEQR (Usuario, TC, IdComprobante, IdComplemento, muestra_logo, "
        "QR_AFIP, IMG_AFIP) VALUES (?, ?, ?, ?, ?, ?, ?)");
  }
  ~Referencia() {
    // The order matters: sqlite3_close refuses a connection that still has statements, and the
    // session works on db_, so it goes before the connection does.
    for (sqlite3_stmt* st : sentencias_) sqlite3_finalize(st);
    session_.reset();
    sqlite3_close(db_);
  }

  sqlite3* db() const { return db_; }

  // A run that also keeps what each writing statement was run with, to write it again.
  std::vector<Escritura> graba() {
    std::vector<Escritura> escrituras;
    // Setting this pointer is what turns recording on in the Ata methods and Corre. It points at a
    // local vector, so it is cleared before returning; later runs are then timed without the
    // recording.
    grabacion_ = &escrituras;
    (*this)();
    grabacion_ = nullptr;
    return escrituras;
  }

  // One complete run. The settings come first because numero() needs the separator, then the
  // voucher, whose heading and amount in words go into the rows that follow. The old rows are
  // deleted before the first insert, and the insert order is what Filas later sees through ORDER
  // BY ID.
  void operator()() {
    sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr);
    leeAjustes();
    leeComprobante();
    Ata(borra_, 1, kUsuario);
    Corre(borra_);
    fila(QByteArray(), nullptr, encabezado_.constData(), nullptr);
    filaImagen();
    Clave(tareas_, 1);
    sqlite3_step(tareas_);  // a stock voucher without tasks: nothing to write
    sqlite3_reset(tareas_);
    lineas();
    const QByteArray pie = observacion("PP");
    // Tests for null, not for empty: an observation stored as empty text still gets its row.
    if (!pie.isNull()) fila(QByteArray(), nullptr, nullptr, pie.constData());
    observacion("OC");  // no other concepts in this voucher
    sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
  }

 private:
  // User of the AUX_MV_CPTE rows. The picture row goes under "BENCH|U" instead, written out in
  // filaImagen.
  static constexpr const char* kUsuario = "BENCH|u";
  static constexpr const char* kTC = "IR";

  // Every statement is also kept in sentencias_, which is how the destructor finds it. A failed
  // prepare is printed and leaves a null pointer, which sqlite3_finalize accepts.
  sqlite3_stmt* prepara(const char* sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) != SQLITE_OK)
      std::fprintf(stderr, "%s\n", sqlite3_errmsg(db_));
    sentencias_.push_back(st);
    return st;
  }
  // Decides what a recorded run keeps. A new writing statement has to be added here, or Insertos
  // would not repeat it and the comparison of rows would show the gap.
  bool escribe(sqlite3_stmt* st) const {
    return st == borra_ || st == fila_ || st == linea_ || st == borraImagen_ || st == imagen_;
  }
  // Keeps the value bound at i when the run is kept and the statement writes.
  void anota(sqlite3_stmt* st, int i, Valor v) {
    if (!grabacion_ || !escribe(st)) return;
    // SQLite counts parameters from 1 and the vector from 0. The vector grows to the highest index
    // bound: binding parameter 5 first makes five slots, with 1 to 4 left as Nulo until their own
    // bind arrives.
    std::vector<Valor>& valores = atados_[st];
    if (valores.size() < size_t(i)) valores.resize(i);
    valores[i - 1] = std::move(v);
  }
  // A null pointer binds NULL. Otherwise SQLite keeps the pointer without copying (SQLITE_STATIC),
  // so the caller's text must stay alive and unchanged until the statement has been stepped.
  void Ata(sqlite3_stmt* st, int i, const char* texto) {
    if (texto)
      sqlite3_bind_text(st, i, texto, -1, SQLITE_STATIC);
    else
      sqlite3_bind_null(st, i);
    if (grabacion_) anota(st, i, texto ? Valor{Valor::Texto, texto} : Valor{});
  }
  // A null array becomes NULL while an empty one becomes empty text, a difference that Filas
  // reports. The bytes are not copied for SQLite, so the array or another one sharing its buffer
  // must outlive the step.
  void Ata(sqlite3_stmt* st, int i, const QByteArray& texto) {
    if (texto.isNull())
      sqlite3_bind_null(st, i);
    else
      sqlite3_bind_text(st, i, texto.constData(), -1, SQLITE_STATIC);  // by its NUL
    if (grabacion_) anota(st, i, texto.isNull() ? Valor{} : Valor{Valor::Texto, texto});
  }
  void AtaEntero(sqlite3_stmt* st, int i, qint64 v) {
    sqlite3_bind_int64(st, i, v);
    if (grabacion_) anota(st, i, Valor{Valor::Entero, {}, v});
  }
  void AtaReal(sqlite3_stmt* st, int i, double v) {
    sqlite3_bind_double(st, i, v);
    if (grabacion_) anota(st, i, Valor{Valor::Real, {}, 0, v});
  }
  // Bytes, or a Null for none.
  void AtaBytes(sqlite3_stmt* st, int i, const QByteArray& bytes) {
    if (bytes.isEmpty())
      sqlite3_bind_null(st, i);
    else
      sqlite3_bind_blob(st, i, bytes.constData(), int(bytes.size()), SQLITE_STATIC);
    if (grabacion_) anota(st, i, bytes.isEmpty() ? Valor{} : Valor{Valor::Bytes, bytes});
  }
  // Binds the voucher key to three consecutive parameters, always as TC, id, complement.
  // Statements that begin with the user pass 2 as the start, the others 1.
  void Clave(sqlite3_stmt* st, int desde) {
    Ata(st, desde, kTC);
    Ata(st, desde + 1, kId);
    AtaEntero(st, desde + 2, 0);
  }
  void Corre(sqlite3_stmt* st) {
    sqlite3_step(st);
    sqlite3_reset(st);
    // Kept in the order of execution, deletes included. Moving the values out leaves the
    // statement's entry in atados_ empty, so the next row starts its own list.
    if (grabacion_ && escribe(st)) grabacion_->push_back({st, std::move(atados_[st])});
  }
  // Copies the text, since SQLite's pointer does not survive the next step or reset. A NULL column
  // gives a null array and empty text an empty, non-null one; the callers rely on telling them
  // apart.
  static QByteArray Texto(sqlite3_stmt* st, int c) {
    if (sqlite3_column_type(st, c) == SQLITE_NULL) return QByteArray();
    return QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                      sqlite3_column_bytes(st, c));
  }
  // A missing setting comes back as a null array: it reads as 0 through toInt() and as not "SI" in
  // the yes/no settings.
  QByteArray ajuste(const char* clave) {
    Ata(ajuste_, 1, clave);
    const QByteArray v = sqlite3_step(ajuste_) == SQLITE_ROW ? Texto(ajuste_, 0) : QByteArray();
    sqlite3_reset(ajuste_);
    return v.trimmed();
  }
  QByteArray observacion(const char* tipo) {
    Clave(observacion_, 1);
    Ata(observacion_, 4, tipo);
    QByteArray v;
    if (sqlite3_step(observacion_) == SQLITE_ROW) v = Texto(observacion_, 0);
    if (v.isNull() && sqlite3_column_type(observacion_, 0) != SQLITE_NULL) v = "";
    sqlite3_reset(observacion_);
    return v;
  }

  // A stored number as the program's text: whole numbers bare, others with the regional
  // decimal separator and no trailing zeros.
  QByteArray numero(sqlite3_stmt* st, int c) const {
    // Goes by the storage class of the value, not by the declared column type: integer 10 gives
    // "10" and real 12345.5 gives "12345,5" under a decimal comma. NULL gives empty text rather
    // than null, so the column is written as '' and not as NULL.
    switch (sqlite3_column_type(st, c)) {
      case SQLITE_NULL:
        return QByteArray("");
      case SQLITE_INTEGER:
        return QByteArray::number(sqlite3_column_int64(st, c));
      case SQLITE_FLOAT: {
        QByteArray t = QByteArray::number(sqlite3_column_double(st, c), 'g', 15);
        return t.replace('.', coma_);
      }
      default:
        return Texto(st, c);
    }
  }
  // Amounts are worked as whole ten-thousandths, 2.5 being 25000, so that the ties in dinero() are
  // exact comparisons of integers.
  static qint64 DiezMilesimos(sqlite3_stmt* st, int c) {
    return std::llround(sqlite3_column_double(st, c) * 10000.0);
  }
  // An amount with the setting's decimals: half to even, regional separator, no grouping.
  QByteArray dinero(qint64 diezMilesimos) const {
    // paso is the size of the last kept decimal in ten-thousandths: 100 for two decimals, 10000
    // for none. With two, 1.2350 is 12350, so q = 123 and r = 50: a tie on an odd q, giving 1,24.
    // 1.2250 ties on the even 122 and stays 1,22. Division truncates towards zero, so a negative
    // amount is moved by -1, away from zero.
    qint64 paso = 1;
    for (int i = decimales_; i < 4; ++i) paso *= 10;
    qint64 q = diezMilesimos / paso, r = diezMilesimos % paso;
    if (2 * std::abs(r) > paso || (2 * std::abs(r) == paso && q % 2 != 0))
      q += diezMilesimos < 0 ? -1 : 1;
    const bool negativo = q < 0;
    QByteArray digitos = QByteArray::number(negativo ? -q : q);
    const int escala = qMin(decimales_, 4);
    // Guarantees a digit before the separator: 5 hundredths is "5", padded to "005" and split into
    // "0" and "05".
    if (digitos.size() <= escala) digitos.prepend(QByteArray(escala + 1 - digitos.size(), '0'));
    QByteArray t = negativo ? QByteArray("-") : QByteArray();
    t += digitos.left(digitos.size() - escala);
    // Ten-thousandths hold only four decimals, so a setting above 4 is filled up with zeros.
    if (decimales_ > 0) t += coma_ + digitos.right(escala) + QByteArray(decimales_ - escala, '0');
    return t;
  }
  static QByteArray Izquierda(const QByteArray& utf8, int caracteres) {
    // Counts characters, not bytes: UTF-8 continuation bytes (binary 10xxxxxx) are skipped, and
    // the cut falls at the first byte of the character after the last one wanted. The two-byte í
    // of "Artículo" counts once and is not split.
    int n = 0;
    for (qsizetype i = 0; i < utf8.size(); ++i)
      if ((utf8[i] & 0xC0) != 0x80 && n++ == caracteres) return utf8.left(i);
    return utf8;
  }
  static QList<QByteArray> Partes(const QByteArray& lista) {
    // Removes one bar at each end before splitting, so "|L1|M1|" gives L1 and M1 without empty
    // ends. Empty parts in the middle are kept, because lots and quantities are matched by
    // position. An empty list gives a single empty part.
    QByteArray t = lista.trimmed();
    if (t.startsWith('|')) t.remove(0, 1);
    if (t.endsWith('|')) t.chop(1);
    QList<QByteArray> partes = t.split('|');
    for (QByteArray& p : partes) p = p.trimmed();
    return partes;
  }

  void leeAjustes() {
    coma_ = vb::Regional::current().decimalSeparator.toLatin1();
    // This replaces the member's initial 2 on each run; without the setting it becomes 0.
    decimales_ = ajuste("CantidadDecimales").toInt();
    posicionLogo_ = "NO";
    if (ajuste("PrintLogo_Otros").toUpper() == "SI")
      posicionLogo_ = ajuste("FORMULARIOS_LOGO_IZQUIERDA").toUpper() == "SI" ? "IZ" : "CE";
    cuit_ = ajuste("CUIT");
    robaIva_ = ajuste("RobaIvaProforma").toUpper() == "SI";
    entregado_ = ajuste("entregado_mostrador").toUpper() == "SI";
    // The folder and the file name are joined as they are, so the setting has to end in a
    // separator.
    logo_ = QFileInfo::exists(QString::fromUtf8(ajuste("RutaImagenes")) + "logo.jpg");
  }

  void leeComprobante() {
    Clave(cpte_, 1);
    if (sqlite3_step(cpte_) == SQLITE_ROW) {
      // The first ten characters of the stored stamp are the ISO date: 2025-03-10 from '2025-03-10
      // 00:00:00.000'.
      fecha_ = QDate::fromString(QString::fromUtf8(Texto(cpte_, 0).left(10)), Qt::ISODate);
      importe_ = numero(cpte_, 1);
      importeQR_ = double(std::llround(sqlite3_column_double(cpte_, 1) * 100)) / 100;
      documento_ = Texto(cpte_, 4);
    }
    sqlite3_reset(cpte_);
    enLetras_ = " " + ConvierteImporteEnLetras(QString::fromUtf8(importe_), 0,
                                               QStringLiteral("Pesos"), QStringLiteral("Centavos"))
                          .toUtf8();
    const QByteArray en = observacion("EN");
    // Only a null observation turns into "."; an empty one stays an empty heading.
    encabezado_ = en.isNull() ? QByteArray(".") : en;
  }

  // Writes one row that is not an article line. A null section or footer is stored as NULL, while
  // a null heading falls back on the voucher's and a null type becomes empty text. The callers'
  // temporaries live until the call returns, which is after Corre has stepped the statement.
  void fila(const QByteArray& tipo, const char* seccion, const char* encabezado, const char* pie) {
    Ata(fila_, 1, kUsuario);
    Clave(fila_, 2);
    Ata(fila_, 5, tipo.isNull() ? "" : tipo.constData());
    Ata(fila_, 6, seccion);
    Ata(fila_, 7, encabezado ? encabezado : encabezado_.constData());
    Ata(fila_, 8, pie);
    Ata(fila_, 9, static_cast<const char*>(nullptr));
    Ata(fila_, 10, enLetras_);
    Corre(fila_);
  }

  // The voucher's QR text (the authority's address and its items as Base64 JSON) and its
  // picture made in memory; the picture of the last text is kept, as the program keeps it.
  void filaImagen() {
    QJsonObject datos;
    // Text that reads as a whole number goes into the JSON as a number; anything else, empty text
    // included, goes in as a string.
    const auto entero = [](const QByteArray& t) {
      bool ok = false;
      const qlonglong n = t.trimmed().toLongLong(&ok);
      return ok ? QJsonValue(n) : QJsonValue(QString::fromUtf8(t.trimmed()));
    };
    datos.insert(QStringLiteral("ver"), 1);
    datos.insert(QStringLiteral("fecha"), fecha_.toString(QStringLiteral("yyyy-MM-dd")));
    datos.insert(QStringLiteral("cuit"), entero(cuit_));
    // Fixed for the bench's voucher: 1 and the 45 below are the first two parts of kId, so a
    // change of kId has to be carried here.
    datos.insert(QStringLiteral("ptoVta"), 1);
    datos.insert(QStringLiteral("tipoCmp"), 0);
    datos.insert(QStringLiteral("nroCmp"), 45);
    datos.insert(QStringLiteral("importe"), importeQR_);
    datos.insert(QStringLiteral("moneda"), QStringLiteral("PES"));
    datos.insert(QStringLiteral("ctz"), 1);
    datos.insert(QStringLiteral("tipoDocRec"), 0);
    datos.insert(QStringLiteral("nroDocRec"), entero(documento_));
    datos.insert(QStringLiteral("tipoCodAut"), QStringLiteral("A"));
    datos.insert(QStringLiteral("codAut"), QString());
    const QString qr =
        QString::fromLatin1(imaging::PyQR::kPrefijoPorOmision) +
        QString::fromLatin1(QJsonDocument(datos).toJson(QJsonDocument::Compact).toBase64());
    // Every run handles the same voucher, so drawing and encoding the PNG falls on the first run
    // and later ones bind the kept bytes.
    if (qr != textoQR_) {
      textoQR_ = qr;
      bytesQR_.clear();
      QBuffer salida(&bytesQR_);
      salida.open(QIODevice::WriteOnly);
      QImageWriter(&salida, "png")
          .write(
              imaging::QrImage(qr, imaging::PyQR::kPixelesModulo, imaging::PyQR::kMargenModulos));
    }
    QByteArray bytesAutoridad;
    // Looked for beside the executable and chosen by the voucher's date: 2025-03-10 is past 1
    // December 2024, so ARCA.PNG. Unlike the QR picture, it is read again on each run.
    QFile autoridad(QCoreApplication::applicationDirPath() +
                    (fecha_ >= QDate(2024, 12, 1) ? "/ARCA.PNG" : "/AFIP.PNG"));
    if (autoridad.open(QIODevice::ReadOnly)) bytesAutoridad = autoridad.readAll();
    Ata(borraImagen_, 1, kTC);
    Ata(borraImagen_, 2, kId);
    Ata(borraImagen_, 3, "BENCH|U");
    Corre(borraImagen_);
    Ata(imagen_, 1, "BENCH|U");
    Ata(imagen_, 2, kTC);
    Ata(imagen_, 3, kId);
    AtaEntero(imagen_, 4, 0);
    Ata(imagen_, 5, logo_ ? posicionLogo_ : "NO");
    AtaBytes(imagen_, 6, bytesQR_);
    AtaBytes(imagen_, 7, bytesAutoridad);  // a missing file leaves the column without bytes
    Corre(imagen_);
  }

  void lineas() {
    Clave(lineas_, 1);
    QByteArray lotesComprobante;
    bool titulo = false;
    // The cursor on the voucher's lines stays open while linea() inserts into another table
    // through the same connection. The three heading rows wait for the first line, so a voucher
    // without lines gets none of them.
    while (sqlite3_step(lineas_) == SQLITE_ROW) {
      if (!titulo) {
        fila("3", nullptr, nullptr, nullptr);
        fila("M", "Insumos - Materiales Utilizados - Productos", nullptr, nullptr);
        fila("3", nullptr, nullptr, nullptr);
        titulo = true;
      }
      lotesComprobante += ' ' + linea();
    }
    sqlite3_reset(lineas_);
    lotesComprobante = lotesComprobante.trimmed();
    // The lots of all the lines, such as "L1 M1 L2 M2", go together into the section of one
    // closing row of type ZZ.
    if (!lotesComprobante.isEmpty()) fila("ZZ", lotesComprobante.constData(), nullptr, nullptr);
  }

  // One line's row; gives the line's lot text.
  QByteArray linea() {
    // Reads the row lineas_ currently stands on, so it may be called only between a successful
    // step and the next one.
    sqlite3_stmt* l = lineas_;
    QByteArray descripcion = Texto(l, 1).trimmed();
    if (entregado_ && sqlite3_column_double(l, 21) > 0)
      descripcion +=
          " *** ENTREGADO : " + QByteArray::number(sqlite3_column_double(l, 21)) + " ***";
    // Single quotes are dropped from the description, which feeds both Columna2 and, cut to 50
    // characters, Columna16.
    descripcion.replace("'", "");
    // The VAT goes into the amounts where the kind shows prices with it.
    const QByteArray tc = Texto(l, 18).toUpper();
    const qint64 importe = DiezMilesimos(l, 4), sinIva = DiezMilesimos(l, 6);
    const double tasa = sqlite3_column_double(l, 7);
    // VAT is added only when the price with and without it are stored equal and the rate is
    // positive. The bench's lines meet that (2.5, 2.5 and 21), but IR is not one of the kinds
    // listed below, so the price stays 2,50. On an FC ending in B it would be 25000 + 5250 =
    // 30250, printed as 3,02 because the tie falls on an even digit.
    const bool netoIgual = importe == sinIva && tasa > 0;
    const bool iva =
        netoIgual && ((robaIva_ && (tc == "FP" || tc == "NCFP" || tc == "NDFP") &&
                       Texto(l, 19).trimmed() == "1") ||
                      ((tc == "FC" || tc == "NC") && Texto(l, 20).toUpper().endsWith('B')));
    const auto conIva = [&](qint64 v) { return iva ? v + std::llround(v * tasa / 100) : v; };
    const QList<QByteArray> lotes = Partes(Texto(l, 8));
    const QList<QByteArray> cantidades = Partes(Texto(l, 9));
    QByteArray textoLotes;
    for (qsizetype i = 0; i < lotes.size() && i < cantidades.size(); ++i)
      if (cantidades[i].toDouble() > 0) textoLotes += lotes[i] + ' ';
    textoLotes = textoLotes.trimmed();
    QByteArray columna8 = textoLotes.isEmpty() ? Texto(l, 8).trimmed() : textoLotes;
    if (!textoLotes.isEmpty()) {
      // The joined text is looked up as a single lot number, so "L1 M1" matches only a dispatch
      // stored under exactly that text.
      Ata(despacho_, 1, textoLotes);
      if (sqlite3_step(despacho_) == SQLITE_ROW)
        columna8 += " /" + Texto(despacho_, 0).trimmed() + "/Orig." + Texto(despacho_, 1).trimmed();
      sqlite3_reset(despacho_);
    }
    // Columna1 to Columna15, in order. Being bound without copying, the array has to live until
    // Corre below. The serial list only loses its bars and quotes, so |6|4| is written as 64. A
    // NULL ControladoPor becomes "0", while the units taken through Texto stay NULL.
    const QByteArray c[] = {
        Texto(l, 0).trimmed(),
        descripcion,
        Texto(l, 2),
        numero(l, 3),
        dinero(conIva(importe)),
        dinero(conIva(DiezMilesimos(l, 5))),
        dinero(sinIva),
        Izquierda(columna8, 50),
        Texto(l, 9).replace("|", "").replace("'", ""),
        numero(l, 10),
        numero(l, 11),
        sqlite3_column_type(l, 12) == SQLITE_NULL ? QByteArray("0") : numero(l, 12),
        numero(l, 13),
        Texto(l, 14),
        numero(l, 15),
    };
    Ata(linea_, 1, kUsuario);
    Clave(linea_, 2);
    Ata(linea_, 5, "IN");
    for (int i = 0; i < 15; ++i) Ata(linea_, 6 + i, c[i]);
    // These two are bound as numbers, not as text like the columns above; sqlite3_column_double
    // reads a NULL as 0, so a missing value is written as 0.
    AtaReal(linea_, 21, sqlite3_column_double(l, 16));
    AtaReal(linea_, 22, sqlite3_column_double(l, 7));
    const QByteArray columna16 = Izquierda(descripcion, 50);
    Ata(linea_, 23, columna16);
    const QByteArray proveedor = Texto(l, 17).trimmed();
    // A NULL supplier code is written as empty text. Otherwise the temporary shares proveedor's
    // buffer, which lives on until the step.
    Ata(linea_, 24, proveedor.isNull() ? QByteArray("") : proveedor);
    Ata(linea_, 25, encabezado_);
    Ata(linea_, 26, static_cast<const char*>(nullptr));
    Ata(linea_, 27, enLetras_);
    Corre(linea_);
    // Without the dispatch suffix added to Columna8: the ZZ row lists the bare lots.
    return textoLotes;
  }

  sqlite3* db_ = nullptr;
  std::unique_ptr<tsql::Session> session_;
  std::vector<sqlite3_stmt*> sentencias_;
  sqlite3_stmt *ajuste_, *cpte_, *observacion_, *tareas_, *lineas_, *despacho_, *borra_, *fila_,
      *linea_, *borraImagen_, *imagen_;
  char coma_ = ',';
  int decimales_ = 2;
  const char* posicionLogo_ = "NO";
  bool logo_ = false, robaIva_ = false, entregado_ = false;
  // Members rather than locals because rows bind enLetras_ and encabezado_ without copying; they
  // change only in leeComprobante, before any row is written.
  QByteArray cuit_, importe_, documento_, enLetras_, encabezado_;
  QDate fecha_;
  double importeQR_ = 0;
  QString textoQR_;
  QByteArray bytesQR_;
  // Not null only while graba() is running.
  std::vector<Escritura>* grabacion_ = nullptr;
  // Values bound so far to each writing statement, waiting for its Corre.
  std::unordered_map<sqlite3_stmt*, std::vector<Valor>> atados_;
};

// The rows alone: the writing statements of a reference run, prepared once, each run again
// with every value it had bound, stepped and reset, in one transaction.
class Insertos {
 public:
  // Takes over the recorded values but only borrows the connection and the statements, so the
  // Referencia must outlive it.
  Insertos(sqlite3* db, std::vector<Escritura> escrituras)
      : db_(db), escrituras_(std::move(escrituras)) {}
  void operator()() const {
    sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr);
    // The recorded deletes are repeated along with the inserts, so a run replaces the rows of the
    // one before and the tables do not grow. The values are bound without copying, which holds
    // because escrituras_ keeps them for the object's life.
    for (const Escritura& e : escrituras_) {
      int i = 0;
      for (const Valor& v : e.valores) {
        ++i;
        switch (v.tipo) {
          case Valor::Nulo:
            sqlite3_bind_null(e.st, i);
            break;
          case Valor::Texto:
            // By its NUL, as the program binds a text: the columns' checks read it in place.
            sqlite3_bind_text(e.st, i, v.bytes.constData(), -1, SQLITE_STATIC);
            break;
          case Valor::Entero:
            sqlite3_bind_int64(e.st, i, v.entero);
            break;
          case Valor::Real:
            sqlite3_bind_double(e.st, i, v.real);
            break;
          case Valor::Bytes:
            sqlite3_bind_blob(e.st, i, v.bytes.constData(), int(v.bytes.size()), SQLITE_STATIC);
            break;
        }
      }
      sqlite3_step(e.st);
      sqlite3_reset(e.st);
    }
    sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
  }
  size_t size() const { return escrituras_.size(); }

 private:
  sqlite3* db_;
  std::vector<Escritura> escrituras_;
};

// The rows of both work tables for the bench's keys, in ID order, without the IDs: each value
// as its storage class and text.
QStringList Filas(sqlite3* db) {
  QStringList filas;
  for (const char* sql : {"SELECT * FROM AUX_MV_CPTE WHERE USUARIO = 'BENCH|u' ORDER BY ID",
                          "SELECT * FROM AUX_MV_CPTEQR WHERE USUARIO = 'BENCH|U' ORDER BY ID"}) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
      QStringList valores;
      // Starts at 1 to leave out the ID, the table's first column, which differs between runs even
      // when the rows are equal.
      for (int c = 1; c < sqlite3_column_count(st); ++c) {
        // Read before sqlite3_column_text, whose conversion would leave the type undefined. The
        // class goes into the result, so integer 5 ("1:5") and text '5' ("3:5") count as
        // different.
        const int tipo = sqlite3_column_type(st, c);
        QString v = QString::fromUtf8(sqlite3_column_name(st, c)) + '=';
        if (tipo == SQLITE_NULL)
          v += QStringLiteral("NULL");
        else if (tipo == SQLITE_BLOB)
          v +=
              QStringLiteral("blob:") +
              QString::number(qHash(QByteArray(static_cast<const char*>(sqlite3_column_blob(st, c)),
                                               sqlite3_column_bytes(st, c)))) +
              ':' + QString::number(sqlite3_column_bytes(st, c));
        else
          v += QString::number(tipo) + ':' +
               QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
        valores << v;
      }
      filas << valores.join(QStringLiteral(" | "));
    }
    sqlite3_finalize(st);
  }
  return filas;
}

// Prints whether the rows a reference writes equal the program's, and where they differ.
void ComparaFilas(sqlite3* db, const char* nombre, const std::function<void()>& referencia) {
  // The program's rows are read into memory before the reference runs, since both write the same
  // tables under the same users.
  Programa();
  const QStringList programa = Filas(db);
  referencia();
  const QStringList crudo = Filas(db);
  if (programa == crudo) {
    std::printf("%s: rows equal the program's: %d rows\n", nombre, int(programa.size()));
    return;
  }
  std::printf("%s: rows differ from the program's: %d rows against %d\n", nombre, int(crudo.size()),
              int(programa.size()));
  int mostradas = 0;
  // Goes up to the longer list and stops after five differing rows. value() gives an empty string
  // past the end, so rows that only one side has are shown as differences too.
  for (qsizetype i = 0; i < qMax(programa.size(), crudo.size()) && mostradas < 5; ++i) {
    const QString a = programa.value(i), b = crudo.value(i);
    if (a == b) continue;
    const QStringList ca = a.split(QStringLiteral(" | ")), cb = b.split(QStringLiteral(" | "));
    for (qsizetype c = 0; c < qMax(ca.size(), cb.size()); ++c)
      if (ca.value(c) != cb.value(c))
        std::printf("  row %d: program %s, %s %s\n", int(i), qPrintable(ca.value(c)), nombre,
                    qPrintable(cb.value(c)));
    ++mostradas;
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  Entorno e;
  sqlite3* db = e.b.db();
  {
    // The block closes the reference's connection before the program's instances are released.
    // Inside it, insertos is declared after referencia and so is destroyed first, while its
    // statements are still valid.
    Referencia referencia(e.base);
    ComparaFilas(db, "the whole job", [&] { referencia(); });
    // Runs on the reference's own connection, because a prepared statement works only on the
    // connection that made it.
    const Insertos insertos(referencia.db(), referencia.graba());
    // Checks that the repeated statements give the program's rows before their time is used as the
    // yardstick.
    ComparaFilas(db, "prepared INSERTs", [&] { insertos(); });
    const bench::Cifras c = bench::Compara(
        Programa, [&] { insertos(); }, 15, 1);
    bench::Imprime("print data of a 1,000-line voucher, against prepared INSERTs of the same rows",
                   c, 2);
    const bench::Cifras v = bench::Compara(
        Programa, [&] { referencia(); }, 15, 1);
    bench::ImprimeReferencia(
        "print data of a 1,000-line voucher, against a plain program doing the whole job", v);
  }
  LiberaInstanciasDB();
  return 0;
}
