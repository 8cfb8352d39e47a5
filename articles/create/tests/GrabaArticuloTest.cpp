// Saving the quick creation form on a fresh database: a new article with its rows, a save
// over an article found by barcode, and every refusal leaving the database as it was.

#include "articles/create/GrabaArticulo.h"
#include "articles/create/ServiciosAlta.h"
#include "articles/create/tests/BaseAlta.h"
#include "data/DB_Dll.h"
#include "platform/dialogs/MsgBox.h"

namespace {

QString P(const QString& codigo) { return codigo.rightJustified(25); }

struct Replicas : ReplicacionArticulos {
  QStringList llamadas;
  void ActualizaGEmpresas(const QString& tabla, int accion, const QStringList& claves,
                          bool) override {
    EXPECT_EQ(claves.size(), 8);
    QStringList dadas = claves;
    while (!dadas.isEmpty() && dadas.back().isEmpty()) dadas.removeLast();
    llamadas << tabla + QLatin1Char(' ') + QString::number(accion) + QLatin1Char(' ') +
                    dadas.join(QLatin1Char(','));
  }
};

class GrabaArticuloBase : public BaseAlta {
 protected:
  void SetUp() override {
    BaseAlta::SetUp();
    ejecuta("INSERT INTO V_MA_PRECIOSCAB (IDLISTA, NOMBRE) VALUES ('   1', 'Minorista')");
    fijaCfg(QStringLiteral("Sabo_ListaPR"), QStringLiteral("1"));
    InstalaReplicacionArticulos(&replicas_);
    d_.codigoBarra = QStringLiteral("7790001112223");
    d_.descripcion = QStringLiteral("Yerba 1 kg");
    d_.costo = QStringLiteral("100");
    d_.margen = QStringLiteral("30");
    d_.precio = QStringLiteral("130,5");
    d_.tasaIVA = QStringLiteral("21");
    d_.descRubro = QStringLiteral("Almacen");
    d_.descTipo = QStringLiteral("Marca X");
  }
  void TearDown() override {
    InstalaReplicacionArticulos(nullptr);
    gAntesDeInsertarArticulo = nullptr;
    BaseAlta::TearDown();
  }
  int articulos() { return cuenta("SELECT COUNT(*) FROM V_MA_ARTICULOS"); }
  int filas() {
    return cuenta(
        "SELECT (SELECT COUNT(*) FROM V_MA_ARTICULOS) + (SELECT COUNT(*) FROM V_MA_PRECIOS) + "
        "(SELECT COUNT(*) FROM V_TA_RUBROS) + (SELECT COUNT(*) FROM V_TA_TIPOARTICULO) + "
        "(SELECT COUNT(*) FROM V_TA_UNIDAD) + (SELECT COUNT(*) FROM S_TA_EQUIV)");
  }

  DatosArticulo d_;
  AjustesAlta a_;
  Replicas replicas_;
};

TEST_F(GrabaArticuloBase, ArticuloNuevoConPrecioReferenciasYEquivalencias) {
  articulo(P("41"), QStringLiteral("Otro"));
  ejecuta(
      "INSERT INTO S_TA_EQUIV (IdArticulo, IDUNIDAD, IDUNIDAD_EQUIV, Coeficiente, PARATODOS) "
      "VALUES ('" +
      P("41") + "', 'UD', 'CJ', 12, 1)");
  const ResultadoGrabacion r = AltaArticulos(d_, a_);
  ASSERT_TRUE(r.grabado);
  EXPECT_FALSE(r.existente);
  EXPECT_EQ(r.codigo, P("42"));
  EXPECT_EQ(d_.idArticulo, QStringLiteral("42"));
  EXPECT_EQ(d_.idRubro, QStringLiteral("1000"));
  EXPECT_EQ(d_.idUnidad, QStringLiteral("UD"));
  const QString a = "SELECT %1 FROM V_MA_ARTICULOS WHERE IDARTICULO = '" + P("42") + "'";
  EXPECT_EQ(texto(a.arg("DESCRIPCION")), QStringLiteral("Yerba 1 kg"));
  EXPECT_EQ(texto(a.arg("CODIGOBARRA")), P("7790001112223"));
  EXPECT_EQ(valor(a.arg("Precio1")).toDouble(), 130.5);
  EXPECT_EQ(valor(a.arg("TasaIVA")).toDouble(), 21.0);
  EXPECT_EQ(texto(a.arg("IdRubro")), QStringLiteral("1000"));
  EXPECT_FALSE(valor(a.arg("fhalta")).isNull());
  const QString p =
      "SELECT %1 FROM V_MA_PRECIOS WHERE IDLISTA = '   1' AND IDARTICULO = '" + P("42") + "'";
  EXPECT_EQ(valor(p.arg("PRECIO1")).toDouble(), 130.5);
  EXPECT_EQ(texto(p.arg("NOMBRE")), QStringLiteral("Minorista"));
  EXPECT_EQ(texto(p.arg("TIPOLISTA")), QStringLiteral("V"));
  EXPECT_EQ(texto("SELECT DESCRIPCION FROM V_TA_UNIDAD WHERE IDUNIDAD = 'UD'"),
            QStringLiteral("UNIDAD"));
  EXPECT_EQ(cuenta("SELECT COUNT(*) FROM S_TA_EQUIV WHERE IdArticulo = '" + P("42") + "'"), 1);
  // Every row written goes to the group, the rows the article refers to first.
  const QString a42 = "'" + P("42") + "'";
  EXPECT_EQ(replicas_.llamadas,
            (QStringList{"v_ta_rubros 2 '1000'", "v_ta_TipoArticulo 2 '1000'", "v_ta_unidad 2 'UD'",
                         "V_MA_ARTICULOS 2 " + a42, "V_MA_PRECIOS 2 '   1',," + a42,
                         "S_TA_EQUIV 2 " + a42 + ",'UD','CJ'"}));
  EXPECT_EQ(gDB().gCnn->tranCount(), 0);
}

// A trigger refuses the article row: nothing of the save stays, the user is told, and the
// form's values are those typed.
TEST_F(GrabaArticuloBase, UnInsertRechazadoNoDejaNadaYAvisa) {
  EjecutaEnArchivo(ruta_,
                   "CREATE TRIGGER rechaza BEFORE INSERT ON V_MA_ARTICULOS BEGIN "
                   "SELECT RAISE(ABORT, 'articulo rechazado'); END");
  const int antes = filas();
  const DatosArticulo tipeado = d_;
  cajas_->expectMsgBox(dialogs::vbOK, QStringLiteral("articulo rechazado"),
                       QStringLiteral("Aviso al Operador!"));
  const ResultadoGrabacion r = AltaArticulos(d_, a_);
  EXPECT_FALSE(r.grabado);
  EXPECT_TRUE(r.codigo.isEmpty());
  EXPECT_EQ(filas(), antes);
  EXPECT_EQ(d_.idRubro, tipeado.idRubro);
  EXPECT_EQ(d_.idArticulo, tipeado.idArticulo);
  EXPECT_EQ(cuenta("SELECT COUNT(*) FROM AUX_ERR"), 1);
  EXPECT_TRUE(replicas_.llamadas.isEmpty());
  EXPECT_EQ(gDB().gCnn->tranCount(), 0);
}

TEST_F(GrabaArticuloBase, SobreElArticuloDelCodigoDeBarrasConPermiso) {
  articulo(P("7"), QStringLiteral("Yerba vieja"), P("7790001112223"));
  ejecuta("INSERT INTO V_MA_PRECIOS (IdLista, IdArticulo, PRECIO1) VALUES ('   1', '" + P("7") +
          "', 99)");
  const ResultadoGrabacion r = AltaArticulos(d_, a_);
  ASSERT_TRUE(r.grabado);
  EXPECT_TRUE(r.existente);
  EXPECT_EQ(r.codigo, P("7"));
  EXPECT_EQ(articulos(), 1);
  EXPECT_EQ(texto("SELECT DESCRIPCION FROM V_MA_ARTICULOS"), QStringLiteral("Yerba 1 kg"));
  EXPECT_EQ(valor("SELECT PRECIO1 FROM V_MA_PRECIOS").toDouble(), 130.5);
  EXPECT_EQ(texto("SELECT NOMBRE FROM V_MA_PRECIOS"), QStringLiteral("Minorista"));
  EXPECT_TRUE(replicas_.llamadas.contains("V_MA_ARTICULOS 2 '" + P("7") + "'"));
  EXPECT_TRUE(replicas_.llamadas.contains("V_MA_PRECIOS 2 '   1',,'" + P("7") + "'"))
      << replicas_.llamadas.join(QLatin1Char('|')).toStdString();
}

TEST_F(GrabaArticuloBase, SinPermisoNoSeModificaElArticulo) {
  articulo(P("7"), QStringLiteral("Yerba vieja"), P("7790001112223"));
  gDB().gEsAdmin = false;
  cajas_->expectMsgBox(dialogs::vbOK, QStringLiteral("No tiene permiso"));
  EXPECT_FALSE(AltaArticulos(d_, a_).grabado);
  EXPECT_EQ(texto("SELECT DESCRIPCION FROM V_MA_ARTICULOS"), QStringLiteral("Yerba vieja"));
  EXPECT_EQ(cuenta("SELECT COUNT(*) FROM V_MA_PRECIOS"), 0);
}

// The save over a known article: no code is searched, the article keeps its code and goes out
// to the group; without the right to change articles nothing is written.
TEST_F(GrabaArticuloBase, ActualizarDatosGrabaSobreElArticuloDado) {
  articulo(P("7"), QStringLiteral("Yerba vieja"));
  articulo(P("8"), QStringLiteral("Otro"));
  d_.codigoBarra.clear();
  const ResultadoGrabacion r = ActualizarDatos(d_, a_, P("7"));
  ASSERT_TRUE(r.grabado);
  EXPECT_TRUE(r.existente);
  EXPECT_EQ(r.codigo, P("7"));
  EXPECT_EQ(d_.idArticulo, QStringLiteral("7"));
  EXPECT_EQ(articulos(), 2);
  EXPECT_EQ(texto("SELECT DESCRIPCION FROM V_MA_ARTICULOS WHERE IDARTICULO = '" + P("7") + "'"),
            QStringLiteral("Yerba 1 kg"));
  EXPECT_TRUE(replicas_.llamadas.contains("V_MA_ARTICULOS 2 '" + P("7") + "'"));
  EXPECT_TRUE(replicas_.llamadas.contains("V_MA_PRECIOS 2 '   1',,'" + P("7") + "'"))
      << replicas_.llamadas.join(QLatin1Char('|')).toStdString();
  gDB().gEsAdmin = false;
  cajas_->expectMsgBox(dialogs::vbOK, QStringLiteral("No tiene permiso"));
  EXPECT_FALSE(ActualizarDatos(d_, a_, P("8")).grabado);
  EXPECT_EQ(texto("SELECT DESCRIPCION FROM V_MA_ARTICULOS WHERE IDARTICULO = '" + P("8") + "'"),
            QStringLiteral("Otro"));
}

// The article shown (7) with a barcode typed over its own that no article has: a new article
// is created, and 7 keeps its barcode; with the barcode box blank the article shown is saved.
TEST_F(GrabaArticuloBase, OtroCodigoDeBarrasSobreElArticuloMostradoEsUnArticuloNuevo) {
  articulo(P("7"), QStringLiteral("Yerba vieja"), P("111"));
  d_.articuloExistente = true;
  d_.idArticulo = QStringLiteral("7");
  d_.codigoBarra = QStringLiteral("222");
  const ResultadoGrabacion nuevo = AltaArticulos(d_, a_);
  ASSERT_TRUE(nuevo.grabado);
  EXPECT_FALSE(nuevo.existente);
  EXPECT_EQ(articulos(), 2);
  EXPECT_EQ(texto("SELECT CODIGOBARRA FROM V_MA_ARTICULOS WHERE IDARTICULO = '" + P("7") + "'"),
            P("111"));
  d_.idArticulo = QStringLiteral("7");
  d_.codigoBarra.clear();
  const ResultadoGrabacion mostrado = AltaArticulos(d_, a_);
  ASSERT_TRUE(mostrado.grabado);
  EXPECT_EQ(mostrado.codigo, P("7"));
}

// Without a barcode, a description that an article has does not make the save overwrite it.
TEST_F(GrabaArticuloBase, LaDescripcionSolaNoPisaOtroArticulo) {
  articulo(P("7"), QStringLiteral("Yerba 1 kg"));
  ejecuta("UPDATE V_MA_ARTICULOS SET COSTO = 5");
  d_.codigoBarra.clear();
  cajas_->expectMsgBox(dialogs::vbOK, QStringLiteral("Ya existe el artículo 7"));
  EXPECT_FALSE(AltaArticulos(d_, a_).grabado);
  EXPECT_EQ(valor("SELECT COSTO FROM V_MA_ARTICULOS").toDouble(), 5.0);
  EXPECT_EQ(articulos(), 1);
}

// Blank codes make no reference rows, an empty description keeps the stored one (a unit its
// own, not "UNIDAD"), the text "NULL" and apostrophes are stored as typed.
TEST_F(GrabaArticuloBase, ReferenciasSinCodigoVacioYTextosTalCual) {
  ejecuta("INSERT INTO V_TA_RUBROS (idrubro, DESCRIPCION) VALUES ('  12', 'Bebidas')");
  ejecuta("INSERT INTO V_TA_UNIDAD (IdUnidad, DESCRIPCION) VALUES ('UN', 'Unidades')");
  d_.idRubro = QStringLiteral("12");
  d_.descRubro.clear();
  d_.descTipo.clear();
  d_.idUnidad = QStringLiteral("UN");
  d_.descUnidad.clear();
  d_.descripcion = QStringLiteral("NULL");
  d_.cuentaProveedor = QStringLiteral("O'Hara");
  ASSERT_TRUE(AltaArticulos(d_, a_).grabado);
  EXPECT_EQ(texto("SELECT DESCRIPCION FROM V_TA_RUBROS WHERE idrubro = '  12'"),
            QStringLiteral("Bebidas"));
  EXPECT_EQ(texto("SELECT DESCRIPCION FROM V_TA_UNIDAD WHERE IdUnidad = 'UN'"),
            QStringLiteral("Unidades"));
  EXPECT_EQ(cuenta("SELECT COUNT(*) FROM V_TA_TIPOARTICULO"), 0);
  EXPECT_EQ(texto("SELECT DESCRIPCION FROM V_MA_ARTICULOS"), QStringLiteral("NULL"));
  EXPECT_EQ(texto("SELECT CUENTAPROVEEDOR FROM V_MA_ARTICULOS"), QStringLiteral("O'Hara"));
  EXPECT_EQ(texto("SELECT IdTipo FROM V_MA_ARTICULOS").trimmed(), QString());
}

TEST_F(GrabaArticuloBase, BarrasDePesableYAutomaticaSinPisarLaLeida) {
  fijaCfg(QStringLiteral("CodigoBarraAutomatico"), QStringLiteral("SI"));
  articulo(P("123"), QStringLiteral("Otro"));
  d_.codigoBarra.clear();
  d_.pesable = true;
  ASSERT_TRUE(AltaArticulos(d_, a_).grabado);
  EXPECT_EQ(d_.codigoBarra, QStringLiteral("00124"));
  EXPECT_EQ(texto("SELECT CODIGOBARRA FROM V_MA_ARTICULOS WHERE IDARTICULO = '" + P("124") + "'"),
            P("00124"));
  // a scanned barcode survives the automatic one; an article without one gets its id
  DatosArticulo leido;
  leido.codigoBarra = QStringLiteral("555");
  leido.descripcion = QStringLiteral("Leido");
  ASSERT_TRUE(AltaArticulos(leido, a_).grabado);
  EXPECT_EQ(texto("SELECT CODIGOBARRA FROM V_MA_ARTICULOS WHERE DESCRIPCION = 'Leido'"), P("555"));
  DatosArticulo sin;
  sin.descripcion = QStringLiteral("Sin barras");
  ASSERT_TRUE(AltaArticulos(sin, a_).grabado);
  const QString id = texto("SELECT id FROM V_MA_ARTICULOS WHERE DESCRIPCION = 'Sin barras'");
  EXPECT_EQ(texto("SELECT CODIGOBARRA FROM V_MA_ARTICULOS WHERE DESCRIPCION = 'Sin barras'"),
            P(id));
}

TEST_F(GrabaArticuloBase, ClasesDePrecioFijasYMinorista) {
  fijaCfg(QStringLiteral("ClasePrecioVenta"), QStringLiteral("1; DROP TABLE V_MA_ARTICULOS"));
  cajas_->expectMsgBox(dialogs::vbOK, QStringLiteral("del 1 al 8"));
  EXPECT_FALSE(AltaArticulos(d_, a_).grabado);
  fijaCfg(QStringLiteral("ClasePrecioVenta"), QStringLiteral("3"));
  fijaCfg(QStringLiteral("ClasePrecioListaProv"), QStringLiteral("2"));
  a_.esRetail = true;
  ASSERT_TRUE(AltaArticulos(d_, a_).grabado);
  EXPECT_EQ(valor("SELECT Precio3 FROM V_MA_ARTICULOS").toDouble(), 130.5);
  EXPECT_EQ(valor("SELECT Precio2 FROM V_MA_ARTICULOS").toDouble(), 100.0);
  EXPECT_EQ(valor("SELECT PRECIO3 FROM V_MA_PRECIOS").toDouble(), 130.5);
  // the same class for both: the column is written once, with the sale price
  fijaCfg(QStringLiteral("ClasePrecioListaProv"), QStringLiteral("3"));
  DatosArticulo otro = d_;
  otro.codigoBarra = QStringLiteral("999");
  otro.descripcion = QStringLiteral("Otro");
  ASSERT_TRUE(AltaArticulos(otro, a_).grabado);
}

// A category that the database refuses (its description is too long for the column) stops
// the save: nothing is written, and the user is told once, not shown a saved article without
// its category.
TEST_F(GrabaArticuloBase, UnaReferenciaRechazadaDetieneLaGrabacion) {
  d_.descRubro = QString(101, QLatin1Char('R'));
  const int antes = filas();
  cajas_->expectMsgBox(dialogs::vbOK, QStringLiteral("No se grabó el artículo."),
                       QStringLiteral("Aviso al Operador!"));
  EXPECT_FALSE(AltaArticulos(d_, a_).grabado);
  EXPECT_EQ(filas(), antes);
  EXPECT_TRUE(d_.idRubro.isEmpty());
  EXPECT_EQ(gDB().gCnn->tranCount(), 0);
}

// The price row of a new article carries the cost as its supplier-list price (the class-less
// column outside retail mode) and the description trimmed; the row added for an existing
// article has no supplier-list price and the description as typed.
TEST_F(GrabaArticuloBase, LaFilaDePrecioDelArticuloNuevoYDelExistente) {
  d_.descripcion = QStringLiteral("  Yerba 1 kg ");
  ASSERT_TRUE(AltaArticulos(d_, a_).grabado);  // the new article 1
  fijaCfg(QStringLiteral("ClasePrecioListaProv"), QStringLiteral("2"));
  a_.esRetail = true;
  articulo(P("7"), QStringLiteral("Mate"), P("555"));
  DatosArticulo existente = d_;
  existente.codigoBarra = QStringLiteral("555");
  existente.descripcion = QStringLiteral(" Mate");
  ASSERT_TRUE(AltaArticulos(existente, a_).grabado);  // article 7, without a row in the list
  const struct {
    const char *articulo, *columna;
    QVariant valor;
  } casos[] = {
      {"1", "PRECIO", 100.0},  {"1", "PRECIO1", 130.5}, {"1", "DESCRIPCIONARTICULO", "Yerba 1 kg"},
      {"7", "PRECIO1", 130.5}, {"7", "Precio2", 0.0},   {"7", "DESCRIPCIONARTICULO", " Mate"},
  };
  for (const auto& c : casos) {
    const QVariant v = valor(QStringLiteral("SELECT %1 FROM V_MA_PRECIOS WHERE IDARTICULO = '%2'")
                                 .arg(QLatin1String(c.columna), P(QLatin1String(c.articulo))));
    if (c.valor.typeId() == QMetaType::Double)
      EXPECT_EQ(v.toDouble(), c.valor.toDouble()) << c.articulo << " " << c.columna;
    else
      EXPECT_EQ(v.toString(), c.valor.toString()) << c.articulo << " " << c.columna;
  }
}

// Two workstations: the second waits for the first one's save and then takes the next code.
TEST_F(GrabaArticuloBase, DosPuestosALaVezObtienenCodigosDistintos) {
  ado::ConnectionPtr otro = otraConexion(1);
  ado::ConnectionPtr propia = gDB().gCnn;
  DatosArticulo segundo = d_;
  segundo.codigoBarra = QStringLiteral("111");
  segundo.descripcion = QStringLiteral("Del otro puesto");
  gAntesDeInsertarArticulo = [&] {
    gAntesDeInsertarArticulo = nullptr;
    gDB().gCnn = otro;
    cajas_->expectMsgBox(dialogs::vbOK, QString(), QStringLiteral("Aviso al Operador!"));
    const ResultadoGrabacion r = AltaArticulos(segundo, a_);
    gDB().gCnn = propia;
    EXPECT_FALSE(r.grabado);
  };
  const ResultadoGrabacion primero = AltaArticulos(d_, a_);
  ASSERT_TRUE(primero.grabado);
  gDB().gCnn = otro;
  const ResultadoGrabacion luego = AltaArticulos(segundo, a_);
  gDB().gCnn = propia;
  ASSERT_TRUE(luego.grabado);
  EXPECT_EQ(primero.codigo, P("1"));
  EXPECT_EQ(luego.codigo, P("2"));
  EXPECT_EQ(articulos(), 2);
}

}  // namespace
