// The working day's articles, at the real window offscreen: a receipt whose first line comes
// from the article query (a category chosen, its list exported to a workbook read back by a
// real reader, an article searched and put in the cart, the cart saved as a draft) and whose
// second line is an unknown barcode created on the spot from the local product service (an
// HTTP peer on 127.0.0.1) with its picture, replicated to two group databases; then an issue
// that loads the draft back. Balances, drafts, audit rows and the error log after each step.

#include "voucher/window/tests/JornadaPrueba.h"

#include "articles/create/AltaRapida.h"
#include "articles/create/InformacionProductoWeb.h"
#include "articles/create/ServiciosAlta.h"
#include "articles/create/tests/FormularioAbierto.h"
#include "articles/query/ConsultaArticulosVentana.h"
#include "articles/query/ExportaListaExcel.h"
#include "articles/query/FrmConsArticulos.h"
#include "exchange/ReplicacionGrupo.h"
#include "exchange/tests/BasesPrueba.h"
#include "platform/forms/StaticControls.h"
#include "platform/forms/TextBox.h"
#include "platform/grid/KeyCodes.h"
#include "platform/workbook/testing/LecturaLibro.h"
#include "services/tests/ServicioPeer.h"
#include "session/ModSesion.h"

#include <QApplication>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMouseEvent>
#include <QProcess>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

using namespace jornada;

const char* const kBarra = "7791234567890";
const char* const kProducto = R"({"data":{"description":"Yerba Mate 1kg",
"imageLinkToDownload":"x","imageName":"yerba.png","descriptionBrand":"Rosamonte",
"descriptionUnitOfMeasurement":"Paquete","prices":[]}})";

QTreeWidgetItem* Nodo(QTreeWidget* t, const QString& texto) {
  const auto hallados = t->findItems(texto, Qt::MatchExactly | Qt::MatchRecursive);
  return hallados.isEmpty() ? nullptr : hallados.front();
}

// A mouse click (or double click) on an item, as the user gives it.
void ClicEn(QTreeWidget* t, QTreeWidgetItem* item, bool doble = false) {
  ASSERT_NE(item, nullptr);
  t->scrollToItem(item);
  const QPoint p = t->visualItemRect(item).center();
  QWidget* vista = t->viewport();
  QList<QEvent::Type> tipos{QEvent::MouseButtonPress, QEvent::MouseButtonRelease};
  if (doble) tipos << QEvent::MouseButtonDblClick << QEvent::MouseButtonRelease;
  for (QEvent::Type tipo : tipos) {
    QMouseEvent e(tipo, p, vista->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(vista, &e);
  }
}

// Typed into a box of the window, which must take the focus.
void Escribe(FormDriver& d, const char* caja, const QString& texto) {
  // The export opened its workbook with the desktop's program: the query is active again.
  QApplication::setActiveWindow(d.form()->window());
  ASSERT_TRUE(d.Focus(QLatin1String(caja))) << caja << " did not take the focus";
  d.Type(texto);
}

// A click on a tab of the strip.
void ClicPestana(QTabWidget* t, int pestana) {
  QTabBar* barra = t->tabBar();
  const QPoint p = barra->tabRect(pestana).center();
  for (QEvent::Type tipo : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent e(tipo, p, barra->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(barra, &e);
  }
  EXPECT_EQ(t->currentIndex(), pestana);
}

// The codes the list shows, in order, separated by blanks.
QString Codigos(QTreeWidget* lista) {
  QStringList r;
  for (int i = 0; i < lista->topLevelItemCount(); ++i) r << lista->topLevelItem(i)->text(0);
  return r.join(QLatin1Char(' '));
}

class JornadaArticulos : public JornadaTrabajo {
 protected:
  void SetUp() override {
    JornadaTrabajo::SetUp();
    ASSERT_TRUE(peer_.ready());
    gCantidadDecimales = QStringLiteral("2");
    InstalaConsultaArticulos();
    consulta::InstalaAbridorArchivo([this](const QString& ruta) {
      planillas_ << ruta;
      return true;
    });
    // Quick creation, filled from the product service on 127.0.0.1.
    peer_.configuraAlta([this](const QString& k, const QString& v) { fijaCfg(k, v); });
    QDir(dir_.path()).mkpath(QStringLiteral("imagenes"));
    servicio_.opciones = peer_.servicio().opciones;
    InstalaInformacionProducto(&servicio_);
    peer_.pon(QStringLiteral("ProductInfo"), QString::fromLatin1(kBarra), kProducto);
    peer_.pon(QStringLiteral("ProductImage"), QString::fromLatin1(kBarra),
              ServicioPeer::imagen("PNG", Qt::darkGreen));
    peer_.pon(QStringLiteral("maestro"), QString::fromLatin1(kBarra), R"({"descripcion":"  "})");
    // The group: a point of sale and the group server, each an embedded file of its own.
    pos_ = creaBase(QStringLiteral("sucursal.db"), true);
    grupo_ = creaBase(QStringLiteral("grupo.db"), true);
    ejecuta(QStringLiteral("INSERT INTO V_TA_TPV (CODIGO, Descripcion, Server, Dbname, Usuario, "
                           "INTERNET, BAJA) VALUES ('   1', 'Sucursal Norte', 'tcp/sqlite', "
                           "'%1', 'pos', 0, 0)")
                .arg(pos_));
    fijaCfg(QStringLiteral("GRP_Deshabilitado"), QStringLiteral("0"));
    fijaCfg(QStringLiteral("GRP_Tablas"), QString());
    ejecuta(
        QStringLiteral("UPDATE TA_CONFIGURACION SET VALORAUX = '|V_MA_ARTICULOS|' WHERE "
                       "CLAVE = 'GRP_Tablas'"));
    fijaCfg(QStringLiteral("GRP_Tipos"), QStringLiteral("111"));
    fijaCfg(QStringLiteral("GRP_Server"), QStringLiteral("sqlite:1433"));
    fijaCfg(QStringLiteral("GRP_Base"), grupo_);
    fijaCfg(QStringLiteral("GRP_User"), QStringLiteral("grupo"));
    for (const char* v : kClaves) qputenv(v, "clave de la instalación");
    exchange::InstalaReplicacionGrupo();
  }
  void TearDown() override {
    delete ConsultaArticulosAbierta();
    InstalaConsultaArticulosBorrador(nullptr);
    consulta::InstalaAbridorArchivo(nullptr);
    InstalaReplicacionArticulos(nullptr);
    InstalaInformacionProducto(nullptr);
    LiberaAltaArticuloRapida();
    for (const char* v : kClaves) qunsetenv(v);
    qunsetenv("ORVOLAN_WS_PRODUCTINFO_API_KEY");
    qunsetenv("ORVOLAN_URL_IMAGENES_UPC");
    gDBGrupo().gOpenFlag = false;
    JornadaTrabajo::TearDown();
  }

  // Ctrl+B at the window: the article query, open beside it and active, as on a desktop.
  FrmConsArticulos* AbreConsulta() {
    d_->Press('B', 2);
    FrmConsArticulos* q = ConsultaArticulosAbierta();
    EXPECT_NE(q, nullptr) << "Ctrl+B did not open the article query";
    if (q) Activa(q);
    return q;
  }
  static void Activa(QWidget* ventana) {
    ventana->activateWindow();
    QApplication::setActiveWindow(ventana);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), ventana) << "the window is not the active one";
  }
  QString Descripcion(const QString& base, const QString& codigo) {
    return ValorEn(base, QStringLiteral("SELECT DESCRIPCION FROM V_MA_ARTICULOS WHERE "
                                        "LTRIM(IDARTICULO) = '%1'")
                             .arg(codigo))
        .toString();
  }

  static constexpr const char* kClaves[] = {"ORVOLAN_CLAVE_TPV_1", "ORVOLAN_CLAVE_GRUPO"};
  ServicioPeer peer_;
  InformacionProductoWeb servicio_;
  QStringList planillas_;
  QString pos_, grupo_;
};

TEST_F(JornadaArticulos, TheQueryTheQuickCreationAndTheDraftFeedTheDaysVouchers) {
  const QString borrador = QStringLiteral("Reposición tuercas");
  QString nuevo;  // the code the quick creation gives the barcode
  {               // The receipt: nuts chosen in the query, screws typed.
    FrmZxAlmacen& v = Ventana(QString());
    Nuevo(v, QStringLiteral("IR"), QStringLiteral("1"));
    FrmConsArticulos* q = AbreConsulta();
    ASSERT_NE(q, nullptr);
    {
      FormDriver consulta(q);
      ClicEn(q->TreeView1, Nodo(q->TreeView1, QStringLiteral("1-Ferretería")));
      EXPECT_EQ(Codigos(q->ListView1).toStdString(), "101 102 107 108");
      consulta.Click(QStringLiteral("CmdExpExcel"));
      ASSERT_EQ(planillas_.size(), 1) << "the export opens the workbook it wrote";
      const QStringList filas = workbook_testing::FilasLibro(planillas_[0], 2);
      // The list as shown: code and description of each row under the header row.
      QStringList mostradas;
      for (int i = 0; i < q->ListView1->topLevelItemCount(); ++i)
        mostradas << q->ListView1->topLevelItem(i)->text(0) + QLatin1Char('|') +
                         q->ListView1->topLevelItem(i)->text(1);
      ASSERT_EQ(filas.size(), 5) << filas.join('\n').toStdString();
      EXPECT_EQ(filas.mid(1).join(QLatin1Char('\n')).toStdString(),
                mostradas.join(QLatin1Char('\n')).toStdString());
      EXPECT_TRUE(filas[4].startsWith(QStringLiteral("108|Tuerca hexagonal 8 mm")))
          << filas[4].toStdString();
      Escribe(consulta, "txtFields(0)", QStringLiteral("TUERCA"));
      consulta.Click(QStringLiteral("CmdBuscar"));
      ASSERT_EQ(Codigos(q->ListView1).toStdString(), "108");
      ClicEn(q->ListView1, q->ListView1->topLevelItem(0), /*doble=*/true);
      ASSERT_TRUE(q->FrmCantidad->isVisible()) << "the quantity panel";
      Escribe(consulta, "TxtCantidad", QStringLiteral("12"));
      consulta.Click(QStringLiteral("CmdAceptarCantidad"));
      ClicPestana(q->SSTab2, 1);
      Escribe(consulta, "txtFields(9)", borrador);
      Escribe(consulta, "txtFields(10)", QStringLiteral("Para el depósito sur"));
      consulta.Click(QStringLiteral("CmdGuardaBorrador"));
      EXPECT_FALSE(q->HayError);
      consulta.Screenshot(QStringLiteral("jornada-10-consulta-articulos"));
      consulta.Press(grid::vbKeyF2);
    }
    EXPECT_EQ(ConsultaArticulosAbierta(), nullptr) << "F2 closes the query";
    Activa(&v);
    EXPECT_EQ(valor(QStringLiteral("SELECT nombre FROM V_CPTES_MODELO_CAB")).toString(), borrador);
    EXPECT_EQ(valor(QStringLiteral("SELECT LTRIM(IdArticulo) || '=' || Cantidad FROM "
                                   "V_CPTES_MODELO_DET"))
                  .toString(),
              QStringLiteral("108=12"));
    ASSERT_EQ(v.Grilla().TextMatrix(1, c::Articulo).trimmed(), QStringLiteral("108"));
    EXPECT_EQ(v.Grilla().TextMatrix(1, c::Cantidad).trimmed(), QStringLiteral("12"));
    Teclea(v, QStringLiteral("101"), QStringLiteral("100"));
    Graba(v, "10-ingreso-consulta", true);
    Comprueba("receipt from the query", {{"108|1||", 12}, {"101|1||", 100}});
    CompruebaRegistro("receipt", {QStringLiteral("IR|") + numero_ + QStringLiteral("|A")});
  }
  {  // The count: a yerba nobody had seen before, read by its barcode, created on the spot
     // (only a counted-stock voucher offers it).
    FrmZxAlmacen& v = Ventana(QString());
    Nuevo(v, QStringLiteral("SI"), QStringLiteral("1"));
    // The barcode: the quick creation opens, the service fills it, F2 saves it.
    QString descripcion;
    bool abierto = false, conFoto = false;
    EnElFormulario(
        [&](FormDriver& alta, FrmArtAlta& f) {
          alta.Type(QStringLiteral("txtFields(8)"), QStringLiteral("\r"));
          descripcion = f.Box(QStringLiteral("Descripcion"))->Text();
          conFoto = !f.PicLogo->Picture().isNull();
          alta.Type(QStringLiteral("txtFields(7)"), QStringLiteral("100\r"));
          alta.Type(QStringLiteral("txtFields(10)"), QStringLiteral("30\r"));
          alta.Screenshot(QStringLiteral("jornada-11-alta-rapida"));
          alta.Press(grid::vbKeyF2);
        },
        abierto);
    const long fila = Fila(v);
    d_->ClickCell(QStringLiteral("MSFlexGrid2"), fila, c::Articulo);
    d_->Type(QString::fromLatin1(kBarra) + '\r');
    Activa(&v);  // the form closed: the voucher window is the active one again
    ASSERT_TRUE(abierto);
    EXPECT_EQ(descripcion, QStringLiteral("YERBA MATE 1KG"));
    EXPECT_TRUE(conFoto) << "the service's picture";
    nuevo = valor(QStringLiteral("SELECT LTRIM(IDARTICULO) FROM V_MA_ARTICULOS WHERE "
                                 "DESCRIPCION = 'YERBA MATE 1KG'"))
                .toString();
    ASSERT_FALSE(nuevo.isEmpty());
    ASSERT_EQ(v.Grilla().TextMatrix(fila, c::Articulo).trimmed(), nuevo);
    d_->ClickCell(QStringLiteral("MSFlexGrid2"), fila, c::Cantidad);
    d_->Type(QStringLiteral("6\r"));
    // Saved, with its picture and thumbnails, and on both group databases.
    EXPECT_TRUE(QFileInfo::exists(dir_.filePath("imagenes/" + nuevo + ".jpg")));
    for (int i = 0; i < 5; ++i)
      EXPECT_TRUE(QFileInfo::exists(dir_.filePath(QStringLiteral("imagenes/thumbs%1/").arg(i) +
                                                  nuevo + QStringLiteral(".bmp"))))
          << i;
    EXPECT_EQ(Descripcion(pos_, nuevo), QStringLiteral("YERBA MATE 1KG"));
    EXPECT_EQ(Descripcion(grupo_, nuevo), QStringLiteral("YERBA MATE 1KG"));

    Graba(v, "12-conteo-alta");
    Comprueba("count with the quick creation", {{nuevo + "|1||", 6}});
    CompruebaRegistro("count", {QStringLiteral("SI|") + numero_ + QStringLiteral("|A")});
  }
  {  // The draft brought back into an issue from the transit warehouse's view: 12 nuts out.
    FrmZxAlmacen& v = Ventana(QString());
    Nuevo(v, QStringLiteral("VS"), QStringLiteral("1"));
    FrmConsArticulos* q = AbreConsulta();
    ASSERT_NE(q, nullptr);
    {
      FormDriver consulta(q);
      ClicPestana(q->SSTab2, 1);
      Escribe(consulta, "txtFields(9)", borrador + QLatin1Char('\r'));
      EXPECT_EQ(q->txtFields(10)->Text(), QStringLiteral("Para el depósito sur"));
      consulta.Screenshot(QStringLiteral("jornada-13-borrador"));
      consulta.Press(grid::vbKeyF2);
    }
    Activa(&v);
    ASSERT_EQ(v.Grilla().TextMatrix(1, c::Articulo).trimmed(), QStringLiteral("108"));
    EXPECT_EQ(v.Grilla().TextMatrix(1, c::Cantidad).trimmed(), QStringLiteral("12"));
    Graba(v, "14-salida-borrador", true);
    Comprueba("issue from the draft", {{"108|1||", -12}});
    CompruebaRegistro("issue", {QStringLiteral("VS|") + numero_ + QStringLiteral("|A")});
  }
}

}  // namespace
