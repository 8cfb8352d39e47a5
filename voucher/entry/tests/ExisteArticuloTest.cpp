#include "voucher/entry/ExisteArticulo.h"

#include "data/DB_Dll.h"
#include "session/ModConfiguracion.h"
#include "session/ModSesion.h"
#include "voucher/entry/CodigoBalanza.h"
#include "voucher/entry/tests/BaseEntrada.h"

namespace {

const QString k101 = QStringLiteral("                      101");

class ExisteArticuloTest : public BaseEntrada {
 protected:
  void SetUp() override {
    BaseEntrada::SetUp();
    articulo(QStringLiteral("                    12345"), QStringLiteral("Queso de balanza"),
             QStringLiteral("   2"));
    articulo(QStringLiteral("                    54321"), QStringLiteral("Fiambre por unidad"),
             QStringLiteral("   1"));
    // an ordinary EAN that starts like a scale label, and a 12-character article code
    articulo(QStringLiteral("                      900"), QStringLiteral("Galletitas"),
             QStringLiteral("   1"), QStringLiteral("CODIGOBARRA = '2099999000017'"));
    articulo(QStringLiteral("ABCDEF123456"), QStringLiteral("Código largo"),
             QStringLiteral("   1"));
    articulo(QStringLiteral("                      901"), QStringLiteral("Caja de clavos"),
             QStringLiteral("   1"),
             QStringLiteral("CODIGOBARRADUN = '17790009010012', UD_TTE = '   3', "
                            "CODIGOBARRA4 = '4000000000004'"));
  }

  struct Resultado {
    bool hallado;
    QString codigo;
    QString cantidad;
    QString importe;
    QString lote;
    QString descripcion;
  };

  Resultado busca(const QString& codigo, bool lector = false, const QString& cuenta = QString()) {
    Resultado r;
    r.codigo = codigo;
    ado::RecordsetPtr rs;
    QString udBase;
    vb::Currency cantidad, importe;
    int estado = 0;
    r.hallado = ExisteArticulo(r.codigo, rs, true, lector, r.descripcion, cuenta, udBase, QString(),
                               cantidad, importe, r.lote, QString(), estado);
    r.cantidad = cantidad.toString();
    r.importe = importe.toString();
    return r;
  }
};

TEST_F(ExisteArticuloTest, CadenaDeCodigosYBarras) {
  struct Caso {
    const char* entrada;
    bool lector;
    const char* codigo;  // trimmed
    const char* cantidad;
  };
  const Caso casos[] = {
      {"101", false, "101", "0"},
      {" 101 ", false, "101", "0"},
      {"7790001000101", false, "101", "0"},   // main barcode
      {"17790001000101", false, "101", "0"},  // barcode 1
      {"17790009010012", false, "901", "0"},  // carton
      {"4000000000004", false, "901", "0"},   // barcode 4
      {"7790001000101", true, "101", "0"},
      {"3*101", false, "101", "3"},
      {"2,5*101", false, "101", "2,5"},
  };
  for (const Caso& c : casos) {
    const Resultado r = busca(QString::fromLatin1(c.entrada), c.lector);
    EXPECT_TRUE(r.hallado) << c.entrada;
    EXPECT_EQ(r.codigo.trimmed(), QString::fromLatin1(c.codigo)) << c.entrada;
    EXPECT_EQ(r.cantidad, QString::fromLatin1(c.cantidad)) << c.entrada;
  }
  EXPECT_EQ(busca(QStringLiteral("101")).descripcion,
            QStringLiteral("Tornillo autoperforante 8 x 1\""));
}

TEST_F(ExisteArticuloTest, LaUnidadDeLaCajaVieneConSuBarra) {
  struct Caso {
    const char* codigo;
    const char* unidad;  // IdUnidad as the line fill reads it by name
  } const casos[] = {
      {"17790009010012", "   3"},  // carton barcode
      {"17790001000101", "   3"},  // the demo's box of screws, barcode 1
      {"7790001000101", "   1"},   // main barcode: the article's own unit
      {"4000000000004", "   1"},   // barcode 4 without a unit of its own
  };
  for (const Caso& c : casos) {
    QString codigo = QString::fromLatin1(c.codigo);
    ado::RecordsetPtr rs;
    vb::Currency cantidad, importe;
    QString lote;
    ASSERT_TRUE(ExisteArticulo(codigo, rs, false, cantidad, importe, lote)) << c.codigo;
    EXPECT_EQ(rs->Fields(QStringLiteral("IdUnidad")).Value().toString(),
              QString::fromLatin1(c.unidad))
        << c.codigo;
    EXPECT_EQ(rs->Fields(QStringLiteral("UdBase")).Value().toString(), QStringLiteral("   1"))
        << c.codigo;
  }
}

// The demo's scale: its settings and the cheese's label, 1,25 kg of an article kept in kilograms.
TEST_F(ExisteArticuloTest, LaEtiquetaDeLaBalanzaDeLaDemo) {
  CargaAjustesBalanza();
  ASSERT_EQ(gTipoEAN, QStringLiteral("0CCCCCPPPPPP"));
  Resultado r = busca(QStringLiteral("2001060012500"));
  EXPECT_TRUE(r.hallado);
  EXPECT_EQ(r.codigo.trimmed(), QStringLiteral("106"));
  EXPECT_EQ(r.cantidad, QStringLiteral("1,25"));
  // Without the kilogram unit set, the article counts as not kept in kilograms: grams.
  gUnidadMedidaKG.clear();
  EXPECT_EQ(busca(QStringLiteral("2001060012500")).cantidad, QStringLiteral("1250"));
}

TEST_F(ExisteArticuloTest, UnaCorridaRecuerdaLoHalladoHastaTerminar) {
  {
    const MemoriaArticulos memoria;
    const Resultado primero = busca(QStringLiteral("3*101"));
    ASSERT_TRUE(primero.hallado);
    EXPECT_FALSE(busca(QStringLiteral("777")).hallado);
    ejecuta(QStringLiteral("UPDATE V_MA_ARTICULOS SET IDARTICULO = '                      777' "
                           "WHERE IDARTICULO = '") +
            k101 + QLatin1Char('\''));
    // the same question answers the same without asking again; a miss is asked again
    const Resultado otra = busca(QStringLiteral("3*101"));
    EXPECT_TRUE(otra.hallado);
    EXPECT_EQ(otra.codigo, primero.codigo);
    EXPECT_EQ(otra.cantidad, QStringLiteral("3"));
    EXPECT_EQ(otra.descripcion, primero.descripcion);
    EXPECT_TRUE(busca(QStringLiteral("777")).hallado);
    EXPECT_FALSE(busca(QStringLiteral("101")).hallado);  // another question
    EXPECT_EQ(DescripcionTipoArticulo(QStringLiteral("   2")).trimmed(),
              QStringLiteral("Acme Herramientas"));
    ejecuta("UPDATE V_TA_TIPOARTICULO SET DESCRIPCION = 'Otra' WHERE IdTipo = '   2'");
    EXPECT_EQ(DescripcionTipoArticulo(QStringLiteral("   2")).trimmed(),
              QStringLiteral("Acme Herramientas"));
  }
  EXPECT_FALSE(busca(QStringLiteral("3*101")).hallado);  // forgotten at the end
  EXPECT_EQ(DescripcionTipoArticulo(QStringLiteral("   2")).trimmed(), QStringLiteral("Otra"));
}

TEST_F(ExisteArticuloTest, LoQueNoEstaNoSeHalla) {
  for (const char* c : {"999", "101' OR '1'='1", "%", "10_", "0*123"}) {
    const Resultado r = busca(QString::fromLatin1(c));
    EXPECT_FALSE(r.hallado) << c;
  }
  // 0*123: quantity 0 and the code looked up whole
  const Resultado r = busca(QStringLiteral("0*123"));
  EXPECT_EQ(r.codigo, QStringLiteral("0*123"));
  EXPECT_EQ(r.cantidad, QStringLiteral("0"));
}

TEST_F(ExisteArticuloTest, UnCodigoEnBlancoNoTocaNada) {
  QString codigo = QStringLiteral("   "), descripcion = QStringLiteral("d"),
          udBase = QStringLiteral("u"), lote = QStringLiteral("L");
  ado::RecordsetPtr rs;
  vb::Currency cantidad = 4, importe = 5;
  bool lector = true;
  int estado = 0;
  EXPECT_FALSE(ExisteArticulo(codigo, rs, true, lector, descripcion, QString(), udBase, QString(),
                              cantidad, importe, lote, QString(), estado));
  EXPECT_EQ(udBase, QStringLiteral("u"));
  EXPECT_EQ(cantidad, vb::Currency(4));
  EXPECT_TRUE(lector);
}

TEST_F(ExisteArticuloTest, UnCodigoCortoApagaElModoLector) {
  QString codigo = QStringLiteral("101"), descripcion, udBase, lote;
  ado::RecordsetPtr rs;
  vb::Currency cantidad, importe;
  bool lector = true;
  int estado = 0;
  EXPECT_TRUE(ExisteArticulo(codigo, rs, true, lector, descripcion, QString(), udBase, QString(),
                             cantidad, importe, lote, QString(), estado));
  EXPECT_FALSE(lector);
  EXPECT_EQ(udBase, QStringLiteral("   1"));
}

TEST_F(ExisteArticuloTest, PrefijoDeLoteSoloConLotesAutomaticos) {
  Resultado r = busca(QStringLiteral("123A101"));
  EXPECT_FALSE(r.hallado);
  EXPECT_EQ(r.codigo, QStringLiteral("123A101"));
  gAsignaLoteAutomaticoIng = true;
  r = busca(QStringLiteral("123A101"));
  EXPECT_TRUE(r.hallado);
  EXPECT_EQ(r.lote, QStringLiteral("123"));
  EXPECT_EQ(r.codigo, k101);
  r = busca(QStringLiteral("a101"));
  EXPECT_TRUE(r.hallado);
  EXPECT_EQ(r.lote, QString());
  r = busca(QStringLiteral("12A3B"));
  EXPECT_FALSE(r.hallado);
  EXPECT_EQ(r.codigo, QStringLiteral("12A3B"));
  // an article whose code looks like a lot prefix is found as it is
  articulo(QStringLiteral("5A101"), QStringLiteral("Con A"), QStringLiteral("   1"));
  r = busca(QStringLiteral("5A101"));
  EXPECT_TRUE(r.hallado);
  EXPECT_EQ(r.codigo, QStringLiteral("5A101"));
  EXPECT_EQ(r.lote, QString());
}

TEST_F(ExisteArticuloTest, EtiquetaDeBalanzaTrasLaBusquedaExacta) {
  gTipoEAN = QStringLiteral("0CCCCCPPPPP");
  // weight in grams of an article kept in kilograms
  Resultado r = busca(QStringLiteral("2012345012505"));
  EXPECT_TRUE(r.hallado);
  EXPECT_EQ(r.codigo.trimmed(), QStringLiteral("12345"));
  EXPECT_EQ(r.cantidad, QStringLiteral("1,25"));
  // the same label of an article kept in units comes back in grams
  r = busca(QStringLiteral("2054321012505"));
  EXPECT_TRUE(r.hallado);
  EXPECT_EQ(r.cantidad, QStringLiteral("1250"));
  // an ordinary EAN and a 12-character code are found whole, also with reader mode off
  r = busca(QStringLiteral("2099999000017"));
  EXPECT_TRUE(r.hallado);
  EXPECT_EQ(r.codigo.trimmed(), QStringLiteral("900"));
  EXPECT_EQ(r.cantidad, QStringLiteral("0"));
  r = busca(QStringLiteral("ABCDEF123456"));
  EXPECT_TRUE(r.hallado);
  EXPECT_EQ(r.codigo, QStringLiteral("ABCDEF123456"));
  // with a leading minus, a negative weight
  r = busca(QStringLiteral("-2012345012505"));
  EXPECT_TRUE(r.hallado);
  EXPECT_EQ(r.cantidad, QStringLiteral("-1,25"));
  // a decoded code that no article has: false, the code part kept
  r = busca(QStringLiteral("2077777012505"));
  EXPECT_FALSE(r.hallado);
  EXPECT_EQ(r.codigo, QStringLiteral("77777"));
}

TEST_F(ExisteArticuloTest, EtiquetaConTotalYDecimales) {
  gTipoEAN = QStringLiteral("2CCCCCTTTTTT0");
  gDecimalesEAN = QStringLiteral("2");
  const Resultado r = busca(QStringLiteral("2123450012345"));
  EXPECT_TRUE(r.hallado);
  EXPECT_EQ(r.codigo.trimmed(), QStringLiteral("12345"));
  EXPECT_EQ(r.cantidad, QStringLiteral("1"));
  EXPECT_EQ(r.importe, QStringLiteral("12,34"));
}

TEST_F(ExisteArticuloTest, CodigoDeProveedorSoloConCuenta) {
  EXPECT_FALSE(busca(QStringLiteral("TA-8X1")).hallado);
  const Resultado r = busca(QStringLiteral("TA-8X1"), false, QStringLiteral("2.1.01.001"));
  EXPECT_TRUE(r.hallado);
  EXPECT_EQ(r.codigo, k101);
  EXPECT_FALSE(busca(QStringLiteral("TA-8X1"), false, QStringLiteral("2.1.01.002")).hallado);
}

}  // namespace

// The lines of one article in a pass share one lookup, each keeping its own amounts; a quantity
// prefix still gives its own quantity.
TEST_F(ExisteArticuloTest, EnUnaCorridaLasLineasDeUnArticuloLoBuscanUnaVez) {
  auto conCantidad = [](const char* texto, const char* cantidadLinea) {
    QString codigo = QString::fromLatin1(texto), lote;
    ado::RecordsetPtr rs;
    vb::Currency cantidad = vb::Currency::fromString(QString::fromLatin1(cantidadLinea)), importe;
    const bool hallado = ExisteArticulo(codigo, rs, false, cantidad, importe, lote);
    return std::pair{hallado, cantidad.toString()};
  };
  const MemoriaArticulos memoria;
  EXPECT_EQ(conCantidad("101", "5"), std::pair(true, QStringLiteral("5")));
  ejecuta(QStringLiteral("UPDATE V_MA_ARTICULOS SET IDARTICULO = '                      778' "
                         "WHERE IDARTICULO = '") +
          k101 + QLatin1Char('\''));
  EXPECT_EQ(conCantidad("101", "7"), std::pair(true, QStringLiteral("7")));
  EXPECT_EQ(conCantidad("101", "0"), std::pair(true, QStringLiteral("0")));
  EXPECT_EQ(conCantidad("3*101", "7"), std::pair(false, QStringLiteral("3")));
}

// The settings read in a pass are read once; a write of the settings through the program
// (the pass's own connection) or the end of the pass reads them afresh.
TEST_F(ExisteArticuloTest, UnaCorridaLeeLaConfiguracionUnaVez) {
  const QString clave = QStringLiteral("PRUEBAMEMORIA");
  ASSERT_TRUE(GrabaDfg(clave, QStringLiteral("uno")));
  auto cambiaPorFuera = [&](const char* valor) {
    EjecutaEnArchivo(
        dir_.filePath(QStringLiteral("demo.db")),
        QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = '%1' WHERE CLAVE = '%2' COLLATE BINARY")
            .arg(QLatin1String(valor), clave)
            .toUtf8()
            .constData());
  };
  {
    const MemoriaArticulos memoria;
    EXPECT_EQ(Cfg(clave), QStringLiteral("uno"));
    cambiaPorFuera("dos");
    EXPECT_EQ(Cfg(clave), QStringLiteral("uno"));
    ASSERT_TRUE(GrabaDfg(clave, QStringLiteral("tres")));
    EXPECT_EQ(Cfg(clave), QStringLiteral("tres"));
    ejecuta(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = 'cinco' WHERE CLAVE = '") + clave +
            QLatin1Char('\''));
    EXPECT_EQ(Cfg(clave), QStringLiteral("cinco"));
    cambiaPorFuera("cuatro");
    EXPECT_EQ(Cfg(clave), QStringLiteral("cinco"));
  }
  EXPECT_EQ(Cfg(clave), QStringLiteral("cuatro"));
}

// Articles read ahead for the lines to come answer each code as its own query would: found by
// code, case or barcode, the barcode's unit, the first of two articles sharing a barcode, and
// the codes that no article has. They stand without asking again until the program writes the
// articles.
TEST_F(ExisteArticuloTest, LoLeidoDeAntemanoRespondeComoSuConsulta) {
  articulo(QStringLiteral("                      902"), QStringLiteral("Primero de la barra"),
           QStringLiteral("   1"), QStringLiteral("CODIGOBARRA2 = 'X-DOBLE'"));
  articulo(QStringLiteral("                      903"), QStringLiteral("Segundo de la barra"),
           QStringLiteral("   3"), QStringLiteral("CODIGOBARRA2 = 'X-DOBLE', UMCB2 = '   3'"));
  const QStringList codigos = {
      QStringLiteral("101"),           QStringLiteral("abcdef123456"),
      QStringLiteral("7790001000101"), QStringLiteral("17790009010012"),
      QStringLiteral("4000000000004"), QStringLiteral("x-doble"),
      QStringLiteral("999"),           QStringLiteral("101' OR '1'='1"),
      QStringLiteral("3*101"),
  };
  auto responde = [](const QString& texto) {
    QString codigo = texto, lote;
    ado::RecordsetPtr rs;
    vb::Currency cantidad, importe;
    QStringList r = {ExisteArticulo(codigo, rs, false, cantidad, importe, lote) ? "si" : "no",
                     codigo, cantidad.toString()};
    if (rs && rs->State() == ado::adStateOpen) {
      r << QString::number(rs->RecordCount()) << QString::number(rs->Fields().Count());
      for (int i = 0; !rs->EOF() && i < rs->Fields().Count(); ++i)
        r << rs->Fields(i).Name() + QLatin1Char('=') + rs->Fields(i).Value().toString();
      if (!rs->EOF()) r << rs->Fields(QStringLiteral("IdUnidad")).Value().toString();
    }
    return r.join(QLatin1Char('|'));
  };
  QStringList unaPorUna;
  for (const QString& c : codigos) unaPorUna << responde(c);
  {
    const MemoriaArticulos memoria;
    AnticipaArticulos(codigos + QStringList{QStringLiteral("901")});
    // another station's change is not seen: nothing is asked again
    EjecutaEnArchivo(dir_.filePath(QStringLiteral("demo.db")),
                     "UPDATE V_MA_ARTICULOS SET Costo = 77");
    for (int i = 0; i < codigos.size(); ++i)
      EXPECT_EQ(responde(codigos[i]), unaPorUna[i]) << codigos[i].toStdString();
    // the program's own write of the articles drops what was read ahead
    ejecuta(QStringLiteral("UPDATE V_MA_ARTICULOS SET COSTO = 1 WHERE 1 = 0"));
    EXPECT_TRUE(
        responde(QStringLiteral("901")).contains(QLatin1String("|Costo=77|"), Qt::CaseInsensitive));
  }
  // without a pass nothing is read ahead
  AnticipaArticulos({QStringLiteral("904")});
  articulo(QStringLiteral("                      904"), QStringLiteral("Nuevo"),
           QStringLiteral("   1"));
  EXPECT_TRUE(responde(QStringLiteral("904")).startsWith(QLatin1String("si|")));
}
