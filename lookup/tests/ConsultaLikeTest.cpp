/*
 * Drives SubConsultaLike with the list answered by a PresentadorPrueba, which records the
 * statements in sentencias and the row counts in filas, so tests can compare the exact SQL as well
 * as the code that comes back. The masks come from the default file written in SetUp, the search
 * mode from the UsaConsultaLIKE setting. Where a test sets p_->lista, that function acts as the
 * operator; otherwise the presenter makes the choice.
 */
#include "lookup/MascaraConsulta.h"
#include "lookup/ModConsultaLike.h"
#include "lookup/ModMascaras.h"
#include "lookup/tests/BaseConsultas.h"
#include "lookup/tests/PresentadorPrueba.h"
#include "session/ModSesion.h"

class ConsultaLike : public BaseConsultasSinVentanas {
 protected:
  void SetUp() override {
    BaseConsultasSinVentanas::SetUp();
    GeneraMascarasDefault(rutaMascaras());
  }
  void TearDown() override {
    // These are globals that outlive the fixture; left set, they would change the searches of
    // later tests in the same process.
    gTituloClientes.clear();
    gExigeClaveConsultaLike = false;
    BaseConsultasSinVentanas::TearDown();
  }
  // SubConsultaLike takes its arguments by reference, so copies are passed and the table name must
  // come back unchanged. The three extra results are dropped here; tests that need them call
  // SubConsultaLike themselves.
  QString busca(QString tabla, QString texto, bool porCodigo = false, QString filtro = QString()) {
    QString elegido, a1, a2, a3;
    const QString antes = tabla;
    SubConsultaLike(tabla, texto, elegido, porCodigo, filtro, a1, a2, a3);
    EXPECT_EQ(tabla, antes);
    return elegido;
  }
};

TEST_F(ConsultaLike, ArticleSearchesBuildTheirQueryAndReturnTheCode) {
  // Statements are compared to the last space; an empty esperado or codigo skips that check. SI
  // searches anywhere, torn giving '%torn%', while NO searches from the start, giving 'tuerca
  // hex%'. By code the search goes to IdArticulo, leaves out suspended articles and puts the
  // caller's filter in brackets of its own, so its OR cannot undo the other conditions.
  struct Caso {
    const char* like;
    const char* texto;
    bool porCodigo;
    const char* filtro;
    const char* esperado;
    const char* codigo;
  } casos[] = {
      {"SI", "torn", false, "",
       "SELECT top 1000 STK_MA_ARTICULOS.DESCRIPCION,STK_MA_ARTICULOS.IDARTICULO,Deposito FROM "
       "STK_MA_ARTICULOS with(nolock)   WHERE STK_MA_ARTICULOS.DESCRIPCION LIKE '%torn%'",
       "101"},
      {"NO", "tuerca hex", false, "",
       "SELECT top 1000 STK_MA_ARTICULOS.DESCRIPCION,STK_MA_ARTICULOS.IDARTICULO,Deposito FROM "
       "STK_MA_ARTICULOS  with(nolock)  WHERE STK_MA_ARTICULOS.DESCRIPCION LIKE 'tuerca hex%'",
       "108"},
      {"NO", "10", true, "(Deposito = '   1' OR Deposito IS NULL)",
       "SELECT top 1000 STK_MA_ARTICULOS.DESCRIPCION,STK_MA_ARTICULOS.IDARTICULO,Deposito FROM "
       "STK_MA_ARTICULOS  with(nolock)  WHERE IdArticulo LIKE '10%' AND SUSPENDIDO = 0 AND "
       "((Deposito = '   1' OR Deposito IS NULL))",
       ""},
      // Settings read without regard to case.
      {"si", "torn", false, "",
       "SELECT top 1000 STK_MA_ARTICULOS.DESCRIPCION,STK_MA_ARTICULOS.IDARTICULO,Deposito FROM "
       "STK_MA_ARTICULOS with(nolock)   WHERE STK_MA_ARTICULOS.DESCRIPCION LIKE '%torn%'",
       "101"},
      {"SI", "50%", false, "", "", ""},
  };
  for (const Caso& c : casos) {
    fijaCfg(QStringLiteral("UsaConsultaLIKE"), QLatin1String(c.like));
    // Cleared for each case, so a size of 1 proves that one search sends one statement.
    p_->sentencias.clear();
    const QString elegido = busca(QStringLiteral("STK_MA_ARTICULOS"), QLatin1String(c.texto),
                                  c.porCodigo, QLatin1String(c.filtro));
    ASSERT_EQ(p_->sentencias.size(), 1) << c.texto;
    if (*c.esperado) {
      EXPECT_EQ(p_->sentencias[0], QLatin1String(c.esperado)) << c.texto;
    }
    if (*c.codigo) {
      EXPECT_EQ(elegido, QLatin1String(c.codigo)) << c.texto;
    }
  }
  // A typed % is a percent sign, not a wildcard: no article holds one.
  EXPECT_EQ(p_->filas.last(), 0);
}

TEST_F(ConsultaLike, AnEmptyArticleSearchIsRefusedWhenTheInstallationAsksForAText) {
  gExigeClaveConsultaLike = true;
  // Two spaces count as no text, and the refusal comes before a statement is sent.
  cajas_->expectMsgBox(1, QStringLiteral("se debe ingresar al menos parte de la clave"));
  EXPECT_TRUE(busca(QStringLiteral("STK_MA_ARTICULOS"), QStringLiteral("  ")).isEmpty());
  EXPECT_TRUE(p_->sentencias.isEmpty());
}

TEST_F(ConsultaLike, TheCustomersTitleCountsAsNoTextAndACancelReturnsNothing) {
  consultas::AgregaMascara(rutaMascaras(), {});
  // The default masks already hold a VT_CLIENTES record, so the file goes and the record with its
  // own condition becomes the only one.
  QFile::remove(rutaMascaras());
  consultas::AgregaMascara(rutaMascaras(),
                           {QStringLiteral("C"), QStringLiteral("VT_CLIENTES"),
                            QStringLiteral("|RAZON_SOCIAL|CODIGO|"), QStringLiteral("SALDO >= 0")});
  gTituloClientes = QStringLiteral("Clientes");
  p_->lista = [](ListaConsulta& l) { l.Cancelar(); };
  // The title is taken for an empty text in either case of letters: the statement has no LIKE,
  // only the mask's condition and the one on Dada_De_Baja.
  for (const char* titulo : {"Clientes", "CLIENTES"}) {
    EXPECT_TRUE(busca(QStringLiteral("VT_CLIENTES"), QLatin1String(titulo)).isEmpty());
    EXPECT_EQ(p_->sentencias.last(),
              QStringLiteral("SELECT top 1000 RAZON_SOCIAL,CODIGO FROM "
                             "VT_CLIENTES with(nolock)   WHERE SALDO >= 0 and "
                             "Dada_De_Baja = 0"))
        << titulo;
  }
}

TEST_F(ConsultaLike, RecipientsAreCutAtTheirFixedPositionsBeforeTrimming) {
  p_->lista = [](ListaConsulta& l) {
    l.ValorDevuelto = QStringLiteral("   1REC-0001          0001");
    // Set again after Cancelar, since a cancelled list gives back nothing and the cutting needs
    // this text. Trimming it first would lose three leading spaces and move each cut by three.
    l.Cancelar();
    l.ValorDevuelto = QStringLiteral("   1REC-0001          0001");
  };
  QString tabla = QStringLiteral("MA_DESTINATARIOS"), texto, elegido, filtro, a1,
          a2 = QStringLiteral("x"), a3;
  SubConsultaLike(tabla, texto, elegido, false, filtro, a1, a2, a3);
  EXPECT_EQ(elegido, QStringLiteral("REC-0001"));
  EXPECT_EQ(a1, QStringLiteral("0001"));
  EXPECT_EQ(a3, QStringLiteral("1"));
  // a2 went in as "x", so this shows that a result without a value is emptied.
  EXPECT_TRUE(a2.isEmpty());
}

TEST_F(ConsultaLike, ATroopMaskIsWrittenOnceAndTheSearchGoesOnWithIt) {
  ejecuta(
      QStringLiteral("INSERT INTO V_MV_TROPA (DTE, FechaDte, IdTropa, Patente, Chofer) VALUES "
                     "('DTE-0001', '2026-05-04 00:00:00.000', 'T-17', 'AB123CD', 'Ruiz')"));
  const QString id = valor(QStringLiteral("SELECT id FROM V_MV_TROPA")).toString();
  struct Caso {
    const char* texto;
    const char* sentencia;
  } casos[] = {
      {"",
       "SELECT top 1000 FechaDte,Dte,IdTropa,Patente,Chofer,NroGuia,CuitVendedor,id FROM "
       "V_MV_TROPA  with(nolock)"},
      {"DTE-0",
       "SELECT top 1000 FechaDte,Dte,IdTropa,Patente,Chofer,NroGuia,CuitVendedor, id FROM "
       "V_MV_TROPA  with(nolock) WHERE DTe LIKE '%DTE-0%'"},
  };
  for (const Caso& c : casos) {
    p_->sentencias.clear();
    QString tabla = QStringLiteral("V_MV_TROPA"), texto = QLatin1String(c.texto), elegido, filtro,
            a1, a2, a3;
    SubConsultaLike(tabla, texto, elegido, false, filtro, a1, a2, a3);
    // Eleven default masks and the troop one make 12; the second round must find that mask and not
    // add another.
    EXPECT_EQ(consultas::CantidadMascaras(rutaMascaras()), 12);
    ASSERT_EQ(p_->sentencias.size(), 1) << c.texto;
    EXPECT_EQ(p_->sentencias[0], QLatin1String(c.sentencia));
    // the troop's code, and its id beside it
    EXPECT_EQ(elegido, QStringLiteral("DTE-0001"));
    EXPECT_EQ(a1, id);
  }
  cajas_->expectMsgBox(
      1, QStringLiteral("campos personalizados para la consulta de V_TA_NO_CONOCIDA"));
  EXPECT_TRUE(busca(QStringLiteral("V_TA_NO_CONOCIDA"), QString()).isEmpty());
  // For an unknown table no mask is written: the operator gets the message and the file keeps its
  // 12 records.
  EXPECT_EQ(consultas::CantidadMascaras(rutaMascaras()), 12);
}
