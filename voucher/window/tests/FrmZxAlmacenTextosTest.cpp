// The window's and the lookups' texts at the program's font: no caption, description, column
// header or type-ahead code cut, the type list in its fixed-pitch font, the supplier's label
// only where its box is, the dates shown in the regional form.
#include "voucher/window/tests/FrmZxAlmacenPrueba.h"

#include "lookup/Lib_FrmCons3.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/testing/FormDriver.h"
#include "platform/grid/FlexGridView.h"
#include "session/BarraEstado.h"
#include "ui/codelookup/BusquedaCodigo.h"
#include "ui/common/FuentesLinux.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QFontInfo>
#include <QLabel>
#include <QListWidget>
#include <QTimer>

namespace {

using forms::testing::FormDriver;
using vwin::FrmZxAlmacen;

QString Nombre(const QWidget* w, const QString& texto) {
  return w->objectName() + QStringLiteral(" \"") + texto + QLatin1Char('"');
}

// Every visible label, check box and button under raiz shows its whole caption.
QStringList Cortados(QWidget* raiz) {
  QStringList r;
  for (QWidget* w : raiz->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(raiz->window())) continue;
    if (auto* l = qobject_cast<QLabel*>(w); l && !l->wordWrap() && !l->text().isEmpty()) {
      if (l->fontMetrics().horizontalAdvance(l->text()) > l->contentsRect().width())
        r << Nombre(w, l->text());
    } else if (auto* c = qobject_cast<QCheckBox*>(w); c && !c->text().isEmpty()) {
      if (c->sizeHint().width() > c->width()) r << Nombre(w, c->text());
    } else if (auto* b = qobject_cast<QAbstractButton*>(w); b && !b->text().isEmpty()) {
      QString texto = b->text();
      texto.remove(QLatin1Char('&'));
      if (b->fontMetrics().horizontalAdvance(texto) + 8 > b->width()) r << Nombre(w, b->text());
    }
  }
  return r;
}

// The column headers of a grid wider than their columns.
QStringList EncabezadosCortados(const grid::FlexGridView& vista) {
  QStringList r;
  const grid::FlexGrid& g = vista.model();
  for (long c = 0; c < g.Cols(); ++c) {
    const QString texto = g.TextMatrix(0, c);
    if (texto.isEmpty() || g.ColWidth(c) <= 0) continue;
    if (vista.fontMetrics().horizontalAdvance(texto) + 5 > vista.CellRect(0, c).width()) r << texto;
  }
  return r;
}

class TextosVentana : public VentanaAlmacenPrueba {
 protected:
  void SetUp() override {
    VentanaAlmacenPrueba::SetUp();
    InstalaFuentesLinux();
  }
};

TEST_F(TextosVentana, NoCaptionOrDescriptionIsCutAtTheProgramsFont) {
  for (const char* modo : {"", "1"}) {
    SCOPED_TRACE(modo);
    FrmZxAlmacen& v = Abre(QLatin1String(modo));
    FormDriver d(&v);
    ASSERT_TRUE(v.EligeTipo(QLatin1String(*modo ? "TR" : "IR")));
    // The longest descriptions of the demo.
    d.Type(QStringLiteral("txtFields(4)"), QStringLiteral("1\r"));
    d.Type(QStringLiteral("txtFields(5)"), QStringLiteral("\b\b\b\b3\r"));
    EXPECT_EQ(v.lblDescMotivo->text(), QStringLiteral("Ajuste por inventario"));
    EXPECT_EQ(Cortados(&v).join(QStringLiteral(", ")).toStdString(), "");
    EXPECT_EQ(EncabezadosCortados(*v.MSFlexGrid2).join(QStringLiteral(", ")).toStdString(), "");
    // The type list lines its codes up in a fixed-pitch font.
    EXPECT_TRUE(QFontInfo(v.CmbLista->font()).fixedPitch())
        << QFontInfo(v.CmbLista->font()).family().toStdString();
    // ... and pads each description, so that the codes at the end line up too.
    for (int i = 0; i < v.CmbLista->ListCount(); ++i)
      EXPECT_EQ(v.CmbLista->List(i).size(), 91) << v.CmbLista->List(i).toStdString();
    // The supplier's label goes with its box (hidden in transfers).
    QLabel* proveedor = v.Label5(6);
    EXPECT_EQ(proveedor->isVisibleTo(&v),
              v.txtFields.ByDataField(QStringLiteral("CuentaProveedor"))->isVisibleTo(&v));
    // The deposit's name stands beside its box, not beside the supplier's; no label without
    // a box.
    const QWidget* deposito = v.txtFields.ByDataField(QStringLiteral("IdDeposito"));
    EXPECT_EQ(v.LblDescDeposito->y(), deposito->y());
    EXPECT_GE(v.LblDescDeposito->x(), deposito->geometry().right());
    EXPECT_FALSE(v.Label5(5)->isVisibleTo(&v));
  }
}

// The lookup dialog of a header box, checked once it is shown and then closed.
void EnConsulta(std::function<void(Lib_FrmCons3&)> pasos, bool& visto) {
  QTimer::singleShot(20, [pasos, &visto] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* f = qobject_cast<Lib_FrmCons3*>(w); f && f->isVisible()) {
        visto = true;
        pasos(*f);
        f->Cancelar();
        if (f->isVisible()) f->close();
        return;
      }
    if (QWidget* m = QApplication::activeModalWidget()) m->close();
  });
}

TEST_F(TextosVentana, LookupColumnHeadersAreNotCut) {
  FrmZxAlmacen& v = Abre(QString());
  FormDriver d(&v);
  ASSERT_TRUE(v.EligeTipo(QStringLiteral("IR")));
  for (const char* campo : {"txtFields(4)", "txtFields(5)", "txtFields(8)"}) {
    SCOPED_TRACE(campo);
    bool visto = false;
    QStringList cortados;
    EnConsulta(
        [&](Lib_FrmCons3& f) { cortados = EncabezadosCortados(*f.ListView1) + Cortados(&f); },
        visto);
    v.PonCampo(QStringLiteral("IdMotivoStock"), QStringLiteral("1"));
    v.activateWindow();  // again after the lookup before
    QApplication::processEvents();
    ASSERT_TRUE(d.Focus(QLatin1String(campo)));
    d.Press(116);
    ASSERT_TRUE(visto);
    EXPECT_EQ(cortados.join(QStringLiteral(", ")).toStdString(), "");
  }
}

TEST_F(TextosVentana, TheTypeAheadLineKeepsItsCodeInSight) {
  FrmZxAlmacen& v = Abre(QString());
  FormDriver d(&v);
  ASSERT_TRUE(v.EligeTipo(QStringLiteral("IR")));
  d.Type(QStringLiteral("txtFields(4)"), QStringLiteral("o"));
  QListWidget* lista = v.BusquedaCodigo1->LstBusqueda;
  ASSERT_TRUE(v.BusquedaCodigo1->isVisible());
  ASSERT_GT(lista->count(), 1);
  const int ancho = lista->viewport()->width() - 6;
  for (int i = 0; i < lista->count(); ++i) {
    const QString texto = lista->item(i)->text();
    const QString visto = lista->fontMetrics().elidedText(texto, lista->textElideMode(), ancho);
    EXPECT_TRUE(visto.endsWith(texto.section(QLatin1Char(' '), -1))) << visto.toStdString();
  }
  d.Screenshot(QStringLiteral("textos-busqueda"));
}

TEST_F(TextosVentana, TheStatusBarShowsTheDateAsTheDateBoxDoes) {
  FrmZxAlmacen& v = Abre(QString());
  const QString hoy = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
  EXPECT_EQ(v.Campo(QStringLiteral("FECHA")), hoy);
  ASSERT_NE(v.sbStatusBar->Panel(6), nullptr);
  EXPECT_EQ(v.sbStatusBar->Panel(6)->text(), hoy);
}

}  // namespace
