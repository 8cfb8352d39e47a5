/*
 * Imports article lines from text files into a voucher grid and compares the resulting rows,
 * report and totals. LeeLineaImportada is tested alone on single lines. The fixture tests store a
 * format name under ImportaMov, write a temporary file and pass it to ImportaLineas, or to
 * ImportarDatos for the questions and notices around the import. The format has to be stored
 * before the import runs, since the call itself receives only the path and the context. The
 * context ties the import to the grid, the warehouse and a validation double that looks articles
 * up in the test database.
 */
#include "voucher/entry/ImportaMovimientos.h"

#include "platform/grid/VbColor.h"
#include "session/ModSesion.h"
#include "stock/ColumnasGrilla.h"
#include "ui/common/EntornoComun.h"
#include "voucher/entry/ExisteArticulo.h"
#include "voucher/entry/tests/BaseEntrada.h"
#include "voucher/entry/tests/VentanaPrueba.h"

#include <QFile>

namespace col = stock::col;

namespace {

// Accepts the codes that an article has, as the window's validation does, and every
// quantity; keeps what it was asked.
class ValidacionFalsa : public ValidacionCampos {
 public:
  // Notes the request before deciding, so refused values are in pedidos too. The code is copied
  // because ExisteArticulo takes it by a reference that is not const.
  bool CampoValida(const QString& dataField, const QString& texto, bool silencioso) override {
    EXPECT_TRUE(silencioso);
    pedidos << dataField + QLatin1Char('=') + texto;
    if (dataField != QLatin1String("IdArticulo")) return true;
    QString codigo = texto, lote;
    ado::RecordsetPtr rs;
    vb::Currency c, i;
    return ExisteArticulo(codigo, rs, false, c, i, lote);
  }
  QStringList pedidos;
};

// Holds the grid, the validation double and the context that points to both. The import keeps its
// results in the grid, so a second import in one test continues below the first one's lines.
class ImportaTest : public BaseEntrada {
 protected:
  void SetUp() override {
    BaseEntrada::SetUp();
    c_.grilla = &grilla_;
    c_.validacion = &validacion_;
    c_.deposito = QStringLiteral("   1");
  }

  // Uses one file name for every call and truncates it, so a second call in a test replaces the
  // earlier content. The QFile is destroyed on return, which flushes and closes it before the
  // import opens the path.
  QString archivo(const QByteArray& contenido) {
    const QString ruta = dir_.filePath(QStringLiteral("lineas.txt"));
    QFile f(ruta);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(contenido);
    return ruta;
  }

  // Column 0, 1, 8 of each line row.
  QStringList lineas() {
    // Starts at row 1, leaving out row 0. An empty row comes out as "||", which is how the tests
    // see the blank line left at the end for the next article.
    QStringList r;
    for (long f = 1; f < grilla_.Rows(); ++f)
      r << grilla_.TextMatrix(f, col::Articulo) + QLatin1Char('|') +
               grilla_.TextMatrix(f, col::Descripcion) + QLatin1Char('|') +
               grilla_.TextMatrix(f, col::Cantidad);
    return r;
  }

  ContextoImportacion c_;
  ValidacionFalsa validacion_;
};

TEST(LeeLineaImportada, CadaFormatoLeeSusCampos) {
  struct Caso {
    const char* campos;
    const char* sep;
    const char* linea;
    const char* codigo;
    const char* descripcion;
    const char* cantidad;
  };
  // Under CDC and CC the code comes first, while under CCD the quantity does. With a comma as
  // separator the quantity takes the rest of the line, so "101,Tornillo,2,5" gives 2,5 and not 2.
  // Apostrophes, control characters and the character U+00FF are dropped from the fields: "'3"
  // followed by 0x7F leaves 3.
  const Caso casos[] = {
      {"CDC", "\t", "101\tTornillo\t3,5", "101", "Tornillo", "3,5"},
      {"CDC", ",", "101,Tornillo,2,5", "101", "Tornillo", "2,5"},
      {"CDC", ",", "101,Tornillo,7", "101", "Tornillo", "7"},
      {"CC", "\t", "101\t12", "101", "", "12"},
      {"CC", ",", "A1,2,5", "A1", "", "2,5"},
      {"CC", "+", "101+4", "101", "", "4"},
      {"CCD", ";", "5;A1;Tornillos", "A1", "Tornillos", "5"},
      {"CCD", ";", "5;A1;Torni'llos;otro", "A1", "Tornillos", "5"},
      {"CDC", "\t", "101\tTor\x01nillo\xC3\xBF\t'3\x7F", "101", "Tornillo", "3"},
  };
  for (const Caso& c : casos) {
    // The line is read as UTF-8 because the last case writes U+00FF as the two bytes C3 BF; read
    // as Latin-1 they would be two other characters.
    const auto l = LeeLineaImportada(QString::fromUtf8(c.linea), QString::fromLatin1(c.campos),
                                     QString::fromLatin1(c.sep), false);
    ASSERT_TRUE(l) << c.linea;
    EXPECT_EQ(l->codigo, QString::fromLatin1(c.codigo)) << c.linea;
    EXPECT_EQ(l->descripcion, QString::fromLatin1(c.descripcion)) << c.linea;
    EXPECT_EQ(l->cantidad.toString(), QString::fromLatin1(c.cantidad)) << c.linea;
  }
}

TEST(LeeLineaImportada, LineasQueNoDanCampos) {
  // Starts as true so that the first check proves the call clears it for an empty line. It comes
  // back true for "101" and "Tornillo" under CDC, where the quantity is missing.
  bool falta = true;
  EXPECT_FALSE(LeeLineaImportada(QStringLiteral(""), "CC", "\t", false, &falta));
  EXPECT_FALSE(falta);
  EXPECT_FALSE(LeeLineaImportada(QStringLiteral("101"), "CC", "\t", false, &falta));
  EXPECT_FALSE(LeeLineaImportada(QStringLiteral("101 5"), "C", "", false, &falta));
  EXPECT_FALSE(LeeLineaImportada(QStringLiteral("101\tTornillo"), "CDC", "\t", false, &falta));
  EXPECT_TRUE(falta);
  // With the request flag on, the second field is the quantity and the third the request number,
  // even though the letters are CDC: "101,4,77" gives quantity 4 and request 77.
  const auto l = LeeLineaImportada(QStringLiteral("101,4,77"), "CDC", ",", true, &falta);
  ASSERT_TRUE(l);
  EXPECT_EQ(l->solicitud, 77);
  EXPECT_EQ(l->cantidad, vb::Currency(4));
}

// Tells apart the fates of a line. An unknown article keeps a row with its code, the ERROR text
// and quantity 0, and adds a report line. An empty line or a blank code leaves neither row nor
// report line. "2;108" lacks its description, so it is reported but gets no row. The format for
// weighed products takes nothing from lines holding just a code.
TEST_F(ImportaTest, CadaFormatoImportaSusLineasYInformaLasRechazadas) {
  struct Caso {
    const char* formato;
    QByteArray contenido;
    QStringList esperadas;
    int rechazos;
  };
  const QString t101 = QStringLiteral("Tornillo autoperforante 8 x 1\"");
  const QString t108 = QStringLiteral("Tuerca hexagonal 8 mm");
  const Caso casos[] = {
      {"Codigo,Descripcion,Cantidad (Sep: TAB)",
       "101\tTornillos\t2,5\nXX\tNada\t1\n108\tT\t4\n",
       {"101|" + t101 + "|2,5", "XX|ERROR *******************|0", "108|" + t108 + "|4", "||"},
       1},
      {"Codigo,Descripcion,Cantidad (Sep: ,) coma",
       "101,Tornillos,2,5\n108,T,4\n",
       {"101|" + t101 + "|2,5", "108|" + t108 + "|4", "||"},
       0},
      {"Codigo,Cantidad             (Sep: TAB)",
       "101\t3\n\n   \t4\n108\t1\n",
       {"101|" + t101 + "|3", "108|" + t108 + "|1", "||"},
       0},
      {"Codigo,Cantidad             (Sep: ,) coma",
       "A1,2,5\n101,1,25\n",
       {"A1|ERROR *******************|0", "101|" + t101 + "|1,25", "||"},
       1},
      {"Codigo,Cantidad             (Sep: +) Simbolo mas",
       "101+6\n999+1\n",
       {"101|" + t101 + "|6", "999|ERROR *******************|0", "||"},
       1},
      {"Codigo (Solo para productos Pesables)", "101\n108\n", {"||"}, 0},
      {"Cantidad; Codigo; Descripcion; otro (sep ;)",
       "5;101;Tornillos;x\n2;108\n",
       {"101|" + t101 + "|5", "||"},
       1},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.formato);
    fijaCfg(QStringLiteral("ImportaMov"), QString::fromLatin1(c.formato));
    // Going down to one row drops what the previous case loaded; the second call adds the empty
    // row where the import starts. Setting two rows directly would keep the first article of the
    // case before.
    grilla_.SetRows(1);
    grilla_.SetRows(2);
    const ResultadoImportacion r = ImportaLineas(archivo(c.contenido), c_);
    ASSERT_TRUE(r.leido);
    EXPECT_EQ(lineas(), c.esperadas);
    // Six report lines are fixed, two before the errors and four after them, so the size gives the
    // number of refusals.
    EXPECT_EQ(r.informe.size(), 6 + c.rechazos) << r.informe.join('\n').toStdString();
  }
}

// A long file is read in stretches, each stretch's articles at once: every line still ends
// as its own search would leave it, on both sides of a stretch's end.
TEST_F(ImportaTest, UnArchivoLargoDejaCadaLineaComoSuBusqueda) {
  fijaCfg(QStringLiteral("ImportaMov"), QStringLiteral("Codigo,Cantidad             (Sep: TAB)"));
  const QString t101 = QStringLiteral("Tornillo autoperforante 8 x 1\"");
  const QString t108 = QStringLiteral("Tuerca hexagonal 8 mm");
  struct Codigo {
    // The file may carry a barcode, but the row shows the article's own code: 7790001000101 ends
    // as 101.
    const char* leido;
    QString fila;  // what the row shows before its quantity
  } const ciclo[] = {{"101", "101|" + t101},
                     {"7790001000101", "101|" + t101},  // by its barcode
                     {"999", "999|ERROR *******************"},
                     {"108", "108|" + t108},
                     {"101", "101|" + t101}};
  QByteArray contenido;
  QStringList esperadas;
  // 430 lines are 86 rounds of the five codes, each with one unknown article, hence the 86
  // refusals expected below. Five codes and seven quantities repeat together only after 35 lines,
  // so a result displaced by fewer rows would not match.
  for (int i = 0; i < 430; ++i) {
    const Codigo& c = ciclo[i % 5];
    const QString cantidad = QString::number(i % 7 + 1);
    contenido += QByteArray(c.leido) + '\t' + cantidad.toLatin1() + '\n';
    esperadas << c.fila + QLatin1Char('|') + (i % 5 == 2 ? QStringLiteral("0") : cantidad);
  }
  esperadas << QStringLiteral("||");
  const ResultadoImportacion r = ImportaLineas(archivo(contenido), c_);
  EXPECT_EQ(lineas(), esperadas);
  EXPECT_EQ(r.informe.size(), 6 + 86);
}

TEST_F(ImportaTest, InformeYMarcasDeLasLineasRechazadas) {
  fijaCfg(QStringLiteral("ImportaMov"), QStringLiteral("Codigo,Descripcion,Cantidad (Sep: TAB)"));
  const ResultadoImportacion r =
      ImportaLineas(archivo("XX\tNada\t1\n101\tTornillos\t2,5\n108\tTuercas\t4\n"), c_);
  ASSERT_EQ(r.informe.size(), 7);
  EXPECT_TRUE(r.informe.at(0).startsWith(QStringLiteral("Resultado importacion archivo: ")));
  EXPECT_TRUE(r.informe.at(1).startsWith(QStringLiteral("Inicio: ")));
  EXPECT_EQ(r.informe.at(2),
            QStringLiteral("Error articulo: XX Nada // Verifique en el maestro de articulos si "
                           "tiene Unidad de medida, o estan completos los datos basicos /"));
  EXPECT_EQ(r.informe.at(3), QStringLiteral(" "));
  EXPECT_TRUE(r.informe.at(4).startsWith(QStringLiteral("PROCESO FINALIZADO ")));
  // Only accepted lines count: 2,5 + 4 = 6,5, without the 1 of the refused XX.
  EXPECT_EQ(r.informe.at(6), QStringLiteral("LEIDOS: 2 Suma Cantidad: 6,5"));
  // CellBackColor reads the current cell, so the refused row has to be selected first.
  grilla_.SetCurrentCell(1, col::Descripcion);
  EXPECT_EQ(grilla_.CellBackColor(), grid::RGB(0, 255, 255));
  // every accepted line takes the warehouse; the quantity is validated in the regional form
  EXPECT_EQ(grilla_.TextMatrix(2, col::Deposito), QStringLiteral("   1"));
  EXPECT_TRUE(validacion_.pedidos.contains(QStringLiteral("Cantidad=2,5")));
}

// A number past the range refuses its own line, named by its number; the rest goes in.
TEST_F(ImportaTest, UnNumeroFueraDeRangoRechazaSoloSuLinea) {
  fijaCfg(QStringLiteral("ImportaMov"), QStringLiteral("Codigo,Descripcion,Cantidad (Sep: TAB)"));
  const QString t101 = QStringLiteral("Tornillo autoperforante 8 x 1\"");
  const QString t108 = QStringLiteral("Tuerca hexagonal 8 mm");
  const ResultadoImportacion r = ImportaLineas(
      archivo("101\tTornillo\t1E20\n108\tTuerca\t2\n101\tT\t99999999999999999\n"
              "108\tT\t1d50\n101\tT\t900000000000000\n108\tT\t900000000000000\n101\tT\t3\n"),
      c_);
  ASSERT_TRUE(r.leido);
  EXPECT_EQ(lineas(), (QStringList{"108|" + t108 + "|2", "101|" + t101 + "|900000000000000",
                                   "101|" + t101 + "|3", "||"}));
  const QStringList esperados = {
      "Error linea 1: 101\tTornillo\t1E20 // El valor 1E20 esta fuera de rango /",
      "Error linea 3: 101\tT\t99999999999999999 // El valor 99999999999999999 esta fuera de "
      "rango /",
      "Error linea 4: 108\tT\t1d50 // El valor 1d50 esta fuera de rango /",
      "Error linea 6: 108\tT\t900000000000000 // La suma de las cantidades queda fuera de "
      "rango /"};
  EXPECT_EQ(r.informe.mid(2, 4), esperados) << r.informe.join('\n').toStdString();
  EXPECT_EQ(r.informe.last(), QStringLiteral("LEIDOS: 3 Suma Cantidad: 900000000000005"));
  // a request number past the range refuses its line in request mode
  c_.enModoSolicitud = true;
  c_.nroSolicitud = 7;
  const ResultadoImportacion s = ImportaLineas(archivo("108\t1\t99999999999\n108\t4\t7\n"), c_);
  EXPECT_EQ(s.leidos, 1);
  EXPECT_TRUE(s.informe.contains(
      QStringLiteral("Error linea 1: 108\t1\t99999999999 // El valor 99999999999 esta fuera de "
                     "rango /")))
      << s.informe.join('\n').toStdString();
}

TEST_F(ImportaTest, LasLineasYaCargadasSeConservan) {
  fijaCfg(QStringLiteral("ImportaMov"), QStringLiteral("Codigo,Cantidad             (Sep: TAB)"));
  // Rows 1 to 4 are filled and no empty one is left, so the import has to add its own: row 5 for
  // the article and row 6 as the new blank line, seven counting row 0.
  grilla_.SetRows(5);
  for (long f = 1; f < 5; ++f) grilla_.SetTextMatrix(f, col::Articulo, QString::number(f));
  ImportaLineas(archivo("101\t3\n"), c_);
  ASSERT_EQ(grilla_.Rows(), 7);
  for (long f = 1; f < 5; ++f) EXPECT_EQ(grilla_.TextMatrix(f, col::Articulo), QString::number(f));
  EXPECT_EQ(grilla_.TextMatrix(5, col::Articulo), QStringLiteral("101"));
}

TEST_F(ImportaTest, PrefijosYTransferencia) {
  fijaCfg(QStringLiteral("ImportaMov"), QStringLiteral("Codigo,Cantidad             (Sep: TAB)"));
  gAsignaLoteAutomaticoIng = true;
  c_.esTransferencia = true;
  c_.deposito = QStringLiteral("   2");
  // "3*108" puts 3 in the row in place of the file's 7, and "44A101" splits into lot 44 and
  // article 101. The total checked at the end adds the quantities written in the file, 7 + 2 = 9.
  const ResultadoImportacion r = ImportaLineas(archivo("3*108\t7\n44A101\t2\n"), c_);
  EXPECT_EQ(grilla_.TextMatrix(1, col::Cantidad), QStringLiteral("3"));
  // The lot is closed by character 255 inside the bars, and the line's quantity, 2, goes to the
  // NroSerie cell.
  EXPECT_EQ(grilla_.TextMatrix(2, col::NroLote), QStringLiteral("|44") + QChar(0xFF) + "|");
  EXPECT_EQ(grilla_.TextMatrix(2, col::NroSerie), QStringLiteral("|2|"));
  EXPECT_EQ(grilla_.TextMatrix(2, col::PideLote), QStringLiteral("-1"));
  // an article whose stock is not controlled carries no lots
  ejecuta(
      "UPDATE V_MA_ARTICULOS SET NO_CONTROLA_STOCK = 1 WHERE IDARTICULO = '                      "
      "108'");
  // The first import left rows 1 and 2 filled, so this article lands in row 3. The earlier result
  // r keeps its own report.
  ImportaLineas(archivo("108\t1\n"), c_);
  EXPECT_EQ(grilla_.TextMatrix(3, col::PideLote), QStringLiteral("-0"));
  EXPECT_EQ(grilla_.TextMatrix(1, col::Deposito), QStringLiteral("   2"));
  EXPECT_EQ(r.informe.last(), QStringLiteral("LEIDOS: 2 Suma Cantidad: 9"));
}

TEST_F(ImportaTest, LaVentanaDaSuSolicitudYVeElProgreso) {
  fijaCfg(QStringLiteral("ImportaMov"), QStringLiteral("Codigo,Cantidad             (Sep: TAB)"));
  VentanaPrueba v(grilla_);
  v.nroSolicitud = 77;
  // outside request mode the window's request number does not filter the lines
  ContextoImportacion c = ContextoDeVentana(v, validacion_);
  EXPECT_EQ(c.deposito, QStringLiteral("   1"));
  EXPECT_EQ(ImportaLineas(archivo("101\t3\n"), c).leidos, 1);
  // in request mode only the lines of the window's request are read
  v.solicitud = true;
  c = ContextoDeVentana(v, validacion_);
  // 108 carries the window's request, 77, and is read; 103 carries 78 and is left out. It goes to
  // row 2, below the 101 already loaded, and the progress text counts this import alone: quantity
  // 2, not 5.
  const ResultadoImportacion r = ImportaLineas(archivo("108\t2\t77\n103\t1\t78\n"), c);
  EXPECT_EQ(r.leidos, 1);
  EXPECT_EQ(grilla_.TextMatrix(2, col::Articulo), QStringLiteral("108"));
  ASSERT_FALSE(v.avisos.isEmpty());
  EXPECT_TRUE(v.avisos.last().startsWith(QStringLiteral("LEIDOS: 1 Suma Cantidad: 2")));
}

TEST_F(ImportaTest, ElComandoRechazaLoQueNoEsTextoYNoCambiaNada) {
  fijaCfg(QStringLiteral("ImportaMov"), QStringLiteral("Codigo,Cantidad             (Sep: TAB)"));
  // The length is given because the content has zero bytes, where a plain C string would end. The
  // literal is split after \x7f because E is a hexadecimal digit and would be taken into the
  // escape.
  QString nombre =
      archivo(QByteArray("\x7f"
                         "ELF\0\0\x01\x02",
                         8));
  cajas_->expectMsgBox(1, QStringLiteral("no es un archivo de texto"));
  // With a name already given, the box about the text file is the only one expected: there is no
  // question first, and no file dialog is supplied.
  ImportarDatos(nombre, c_, {});
  EXPECT_EQ(grilla_.Rows(), 2);
  EXPECT_EQ(grilla_.TextMatrix(1, col::Articulo), QString());
  // No to the question: nothing happens
  QString vacio;
  cajas_->expectMsgBox(7, QStringLiteral("Este proceso toma el contenido"));
  ImportarDatos(vacio, c_, [] {
    ADD_FAILURE() << "no file dialog after No";
    return QString();
  });
  cajas_->verify();
}

TEST_F(ImportaTest, ElComandoAbreElInforme) {
  fijaCfg(QStringLiteral("ImportaMov"), QStringLiteral("Codigo,Cantidad             (Sep: TAB)"));
  QString abierto;
  // Stands in for the program that would show the report and keeps the path it was given.
  gEntornoComun().ejecutaArchivo = [&](const QString& a, bool) {
    abierto = a;
    return true;
  };
  QString nombre;
  const QString ruta = archivo("101\t3\n");
  cajas_->expectMsgBox(6, QStringLiteral("Este proceso toma el contenido"));
  cajas_->expectMsgBox(1, QStringLiteral("Proceso Completado!"));
  ImportarDatos(nombre, c_, [&] { return ruta; });
  // The hook holds a reference to the local abierto, so it has to be cleared before the test ends.
  gEntornoComun().ejecutaArchivo = nullptr;
  cajas_->verify();
  // The path chosen in the dialog is written back to the caller's variable.
  EXPECT_EQ(nombre, ruta);
  // The path may come wrapped in quotes for the command line, and QFile needs it bare.
  abierto.remove(QLatin1Char('"'));
  QFile f(abierto);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << abierto.toStdString();
  EXPECT_TRUE(f.readAll().contains("LEIDOS: 1 Suma Cantidad: 3"));
  // a window opened by another program's form opens the report without the notice
  VentanaPrueba v(grilla_);
  v.llamadaInterna = true;
  ContextoImportacion interna = ContextoDeVentana(v, validacion_);
  QString dado = ruta;
  ImportarDatos(dado, interna, nullptr);
  // No box was scripted for this second run, so the completion notice must not have appeared.
  cajas_->verify();
}

}  // namespace
