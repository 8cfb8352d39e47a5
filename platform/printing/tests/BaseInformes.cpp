/*
 * Prepares each report test: a temporary folder with a new SQLite file, a connection to it, the
 * two tables, and a real engine installed as the program's. Tests fill the tables, choose an
 * output file with ArchivoEn and print through motor. The results are then read back with
 * poppler's command line tools, as text, as a page count or as an image whose dark pixels are
 * measured. The folder also serves as the program folder, so definitions written there are found
 * by the engine.
 */
#include "BaseInformes.h"

#include "platform/ado/Errors.h"

#include <sqlite3.h>

#include <QFile>
#include <QProcess>

namespace {

// Waits up to a minute. A non-zero exit code fails the test with the tool's error output, but the
// caller still gets whatever was printed.
QByteArray Corre(const QString& programa, const QStringList& argumentos) {
  QProcess p;
  p.start(programa, argumentos);
  p.waitForFinished(60000);
  EXPECT_EQ(p.exitCode(), 0) << programa.toStdString() << ": "
                             << p.readAllStandardError().toStdString();
  return p.readAllStandardOutput();
}

}  // namespace

void BaseInformes::SetUp() {
  ASSERT_TRUE(dir_.isValid());
  cnn = std::make_shared<ado::Connection>();
  const QString base = base_ = dir_.filePath(QStringLiteral("prueba.db"));
  sqlite3* db = nullptr;  // the engine opens existing files only
  ASSERT_EQ(sqlite3_open(base.toUtf8().constData(), &db), SQLITE_OK);
  // SQLite leaves a new file empty until something is stored; setting the version writes a real
  // database for Open to find.
  sqlite3_exec(db, "PRAGMA user_version = 1", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  ASSERT_TRUE(cnn->Open(
      QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;Database =%1;UId=x;Pwd=y;").arg(base)))
      << cnn->Errors().Item(0).Description().toStdString();
  Sql(QStringLiteral(
      "CREATE TABLE ZX_ALMACEN (TC VARCHAR(4) NOT NULL, IdComprobante VARCHAR(13) NOT NULL,"
      " IdComplemento INT DEFAULT 0, Secuencia INT, Fecha DATETIME, IdDeposito VARCHAR(4),"
      " IDDEPOSITO_DESTINO VARCHAR(4), IdArticulo VARCHAR(25), Descripcion VARCHAR(255),"
      " NroLote VARCHAR(25), NroSerie VARCHAR(25), IdUnidad VARCHAR(4), Cantidad NUMERIC(18,4))"));
  Sql(QStringLiteral(
      "CREATE TABLE MV_ASIENTOS (Id INT, Cuenta VARCHAR(15), Secuencia INT, Mes_Operativo INT,"
      " [Numero Asiento] INT, Fecha DATETIME, Detalle VARCHAR(255), TC VARCHAR(4),"
      " SUCURSAL VARCHAR(4), NUMERO VARCHAR(8), LETRA VARCHAR(1), PERIODO INT,"
      " [DEBE-HABER] VARCHAR(1), Importe NUMERIC(18,4))"));
  auto fuente = std::make_shared<printing::FuenteAdo>([this] { return cnn; });
  auto real = std::make_unique<printing::MotorInformes>(fuente);
  // Ownership goes to the installer below, so this plain pointer holds until TearDown takes the
  // engine out.
  motor = real.get();
  motor->SetRutaAplicacion(dir_.path());
  printing::InstalaMotorImpresion(std::move(real));
}

void BaseInformes::TearDown() {
  // The engine goes before the connection it reads through is closed.
  printing::InstalaMotorImpresion(nullptr);
  // cnn is still null when SetUp stopped at its first check.
  if (cnn) cnn->Close();
}

void BaseInformes::Sql(const QString& texto) {
  cnn->Execute(texto);
  ASSERT_EQ(cnn->Errors().Count(), 0)
      << texto.toStdString() << ": " << cnn->Errors().Item(0).Description().toStdString();
}

void BaseInformes::GuardaBlob(const char* sql, const QByteArray& bytes) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(base_.toUtf8().constData(), &db), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, sql, -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  // A parameter left unbound is NULL to SQLite, so a null array also suits statements that have no
  // parameter.
  if (!bytes.isNull())
    sqlite3_bind_blob(st, 1, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
  EXPECT_EQ(sqlite3_step(st), SQLITE_DONE) << sqlite3_errmsg(db);
  sqlite3_finalize(st);
  sqlite3_close(db);
}

void BaseInformes::LlenaComprobante(const QString& tc, const QString& id, int lineas) {
  // One transaction around all the rows spares SQLite a commit per row, which counts with a
  // thousand of them.
  QString sql = QStringLiteral("BEGIN TRANSACTION;");
  // An odd row goes to the first warehouse: of 3 rows, (3 + 1) / 2 = 2 are in "   1" and one is in
  // "   2". Quantities are 1.5 times the row number, so 4 rows add up to 15.
  for (int i = 1; i <= lineas; ++i)
    sql += QStringLiteral(
               "INSERT INTO ZX_ALMACEN (TC, IdComprobante, Secuencia, Fecha, IdDeposito,"
               " IDDEPOSITO_DESTINO, IdArticulo, Descripcion, NroLote, IdUnidad, Cantidad) VALUES"
               " ('%1', '%2', %3, '2026-12-20 00:00:00.000', '%4', '   9', 'ART%3',"
               " 'Tornillo %3 ñandú', 'L%3', 'UN', %5);")
               .arg(tc, id)
               .arg(i)
               .arg(i <= (lineas + 1) / 2 ? QStringLiteral("   1") : QStringLiteral("   2"))
               .arg(i * 1.5);
  Sql(sql + QStringLiteral("COMMIT TRANSACTION;"));
}

void BaseInformes::EscribeDefinicion(const QString& nombre, const QString& texto) {
  QFile f(Ruta(nombre + QStringLiteral(".informe")));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(texto.toUtf8());
}

// To be called before ImprimeReporte, which takes the destination and these options from the
// engine.
void BaseInformes::ArchivoEn(int tipo, const QString& ruta) {
  motor->SetDestinoSalida(motor->DestinoArchivo());
  motor->AsignaOpcion(QStringLiteral("PrintFileName"), ruta);
  motor->AsignaOpcion(QStringLiteral("PrintFileType"), QString::number(tipo));
}

QString BaseInformes::TextoPdf(const QString& pdf, int pagina) {
  QStringList args{QStringLiteral("-layout")};
  // Page 0 reads the whole file; another number is given as both first and last page.
  if (pagina > 0)
    args << QStringLiteral("-f") << QString::number(pagina) << QStringLiteral("-l")
         << QString::number(pagina);
  args << pdf << QStringLiteral("-");
  return QString::fromUtf8(Corre(QStringLiteral("pdftotext"), args));
}

int BaseInformes::PaginasPdf(const QString& pdf) {
  const QString info = QString::fromUtf8(Corre(QStringLiteral("pdfinfo"), {pdf}));
  // "Pages:" has six characters, so "Pages:   3" gives 3. Without such a line the result is -1.
  for (const QString& linea : info.split(u'\n'))
    if (linea.startsWith(QLatin1String("Pages:"))) return linea.mid(6).trimmed().toInt();
  return -1;
}

QImage BaseInformes::PaginaComoImagen(const QString& pdf, int pagina, int dpi) {
  const QString base = pdf + QStringLiteral("-pagina");
  // pdftoppm adds ".png" to the base name itself, and -singlefile keeps it from adding a page
  // number too.
  Corre(QStringLiteral("pdftoppm"),
        {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
         QString::number(pagina), QStringLiteral("-l"), QString::number(pagina),
         QStringLiteral("-singlefile"), pdf, base});
  return QImage(base + QStringLiteral(".png"));
}

double BaseInformes::Tinta(const QImage& pagina, const QRectF& mm, int dpi) {
  // Pixels per millimetre: at 50 dpi about 1.97, so 30 mm are some 59 pixels. The dpi must be the
  // one the image was made with.
  const double k = dpi / 25.4;
  const QRect caja = QRectF(mm.x() * k, mm.y() * k, mm.width() * k, mm.height() * k).toRect();
  int oscuros = 0, total = 0;
  // bottom() and right() are the last pixels inside the box, hence <=. The box must lie within the
  // image, as pixel() takes valid coordinates only.
  for (int y = caja.top(); y <= caja.bottom(); ++y)
    for (int x = caja.left(); x <= caja.right(); ++x) {
      ++total;
      if (qGray(pagina.pixel(x, y)) < 128) ++oscuros;
    }
  return total ? double(oscuros) / total : 0;
}
