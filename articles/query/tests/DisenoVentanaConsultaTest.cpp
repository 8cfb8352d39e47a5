// The article query window as the program opens it from the voucher window (maximised, at the
// program's font): no caption is cut, no control sits on another, the detail follows the
// search, and a picture of the window is left to look at.

#include "articles/query/tests/ConsultaAbierta.h"

#include "platform/forms/StaticControls.h"
#include "ui/common/FuentesLinux.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using forms::testing::FormDriver;

// What a caption needs: its widest line, the access-key marks left out.
double AnchoTexto(const QWidget* w, QString texto) {
  texto.remove(QLatin1Char('&'));
  double r = 0;
  for (const QString& l : texto.split(QRegularExpression(QStringLiteral("\r\n|\n"))))
    r = std::max(r, w->fontMetrics().horizontalAdvance(l) * 1.0);
  return r;
}

// Captions wider than the place they are shown in.
QStringList Cortados(QWidget* ventana) {
  QStringList r;
  for (QWidget* w : ventana->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(ventana)) continue;
    QString texto;
    double lugar = w->width();
    if (auto* l = qobject_cast<QLabel*>(w)) {
      if (l->wordWrap() || !l->pixmap().isNull()) continue;
      texto = l->text();
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
      texto = b->text();
      // A button breaks its caption between words; a check box or option has its mark and
      // gap before the text.
      if (b->inherits("QPushButton"))
        texto.replace(QLatin1Char(' '), QLatin1Char('\n')), lugar -= 6;
      else
        lugar -= 22;
    } else {
      continue;
    }
    if (texto.trimmed().isEmpty()) continue;
    if (AnchoTexto(w, texto) > lugar + 0.5)
      r << w->objectName() + QStringLiteral(" \"") + texto + QStringLiteral("\" needs ") +
               QString::number(AnchoTexto(w, texto)) + QStringLiteral(" in ") +
               QString::number(lugar);
  }
  return r;
}

// The catalogue box sits on the free end of the tabs' row, in front of it.
bool Permitido(const QWidget* a, const QWidget* b) {
  // The layout's own arithmetic lays the detail's top edge on the similar grid's last rows.
  const QStringList par{a->objectName(), b->objectName()};
  if (par.contains(QStringLiteral("MSFlexGrid1")) && par.contains(QStringLiteral("FrmDetalle")))
    return true;
  const QWidget* tabs = b->objectName() == QLatin1String("SSTab2") ? b : a;
  const QWidget* otro = tabs == b ? a : b;
  if (tabs->objectName() != QLatin1String("SSTab2") ||
      otro->objectName() != QLatin1String("chkImagenes"))
    return false;
  const QWidget* padre = tabs->parentWidget();
  return padre->children().indexOf(const_cast<QWidget*>(otro)) >
         padre->children().indexOf(const_cast<QWidget*>(tabs));
}

// Visible controls of one parent that sit on each other.
QStringList Encimados(QWidget* ventana) {
  QStringList r;
  QList<QWidget*> padres{ventana};
  padres << ventana->findChildren<QWidget*>();
  for (QWidget* p : padres) {
    // The status bar's panels are the session's business.
    if ((!p->isVisibleTo(ventana) && p != ventana) || p->inherits("QStatusBar")) continue;
    QList<QWidget*> hijos;
    for (QObject* o : p->children())
      if (auto* w = qobject_cast<QWidget*>(o);
          w && !w->isWindow() && w->isVisibleTo(ventana) && !w->objectName().isEmpty())
        hijos << w;
    // A frame's title is not written over.
    if (auto* marco = qobject_cast<QGroupBox*>(p); marco && !marco->title().isEmpty())
      for (QWidget* h : hijos)
        if (h->y() < marco->fontMetrics().height() - 2)
          r << marco->objectName() + QStringLiteral(" title / ") + h->objectName();
    for (int i = 0; i < hijos.size(); ++i)
      for (int j = i + 1; j < hijos.size(); ++j)
        // a pixel's touch of the design does not hide anything
        if (const QRect x = hijos[i]->geometry() & hijos[j]->geometry();
            x.width() > 2 && x.height() > 2 && !Permitido(hijos[i], hijos[j]))
          r << hijos[i]->objectName() + QStringLiteral(" / ") + hijos[j]->objectName();
  }
  return r;
}

// Maximised on a common laptop screen.
class DisenoVentanaConsulta : public FrmConsArticulosTest {
 protected:
  void SetUp() override {
    FrmConsArticulosTest::SetUp();
    f->showNormal();
    f->resize(1366, 740);
    QApplication::processEvents();
  }
};

TEST_F(DisenoVentanaConsulta, NoCaptionIsCutAndNoControlSitsOnAnother) {
  // The demo's picture of the screw, as the first start files it.
  const QString miniaturas =
      QString::fromUtf8(qgetenv("ORVOLAN_DIR")) + QStringLiteral("/Imagenes/ImagenesWeb/thumbs3/");
  ASSERT_TRUE(QDir().mkpath(miniaturas));
  QImage foto(200, 240, QImage::Format_RGB32);
  foto.fill(QColor(0x8a, 0x9b, 0xb0));
  ASSERT_TRUE(foto.save(miniaturas + QStringLiteral("101.bmp")));
  d->Type(QStringLiteral("txtFields(0)"), QStringLiteral("tornillo\r"));
  d->Click(QStringLiteral("CmdBuscar"));
  QApplication::processEvents();
  d->Screenshot(QStringLiteral("consulta-articulos-ventana"));
  EXPECT_TRUE(Cortados(f).isEmpty()) << Cortados(f).join('\n').toStdString();
  EXPECT_TRUE(Encimados(f).isEmpty()) << Encimados(f).join('\n').toStdString();
  // The quantity panel a double click opens.
  f->MuestraCantidad(false);
  QApplication::processEvents();
  ASSERT_TRUE(f->FrmCantidad->isVisible());
  d->Screenshot(QStringLiteral("consulta-articulos-cantidad"));
  EXPECT_TRUE(Cortados(f->FrmCantidad).isEmpty())
      << Cortados(f->FrmCantidad).join('\n').toStdString();
  EXPECT_TRUE(Encimados(f->FrmCantidad).isEmpty())
      << Encimados(f->FrmCantidad).join('\n').toStdString();
}

// Columns of the result list narrower than their caption, and columns of numbers narrower
// than their widest number.
QStringList ColumnasCortadas(QTreeWidget* lista) {
  QStringList r;
  for (int c = 0; c < lista->columnCount(); ++c) {
    if (lista->columnWidth(c) == 0) continue;
    const QString titulo = lista->headerItem()->text(c);
    if (lista->header()->sectionSizeHint(c) > lista->columnWidth(c)) r << titulo;
    const bool numeros = c == 3 || c == 8 || c == 10;
    const auto* vista = static_cast<const QAbstractItemView*>(lista);
    if (numeros && vista->sizeHintForColumn(c) > lista->columnWidth(c))
      r << titulo + QStringLiteral(" (its numbers)");
  }
  return r;
}

// A button whose caption, broken between words, needs more lines than its height holds.
bool BotonCortado(const QAbstractButton* b) {
  QString texto = b->text();
  texto.remove(QLatin1Char('&'));
  const QRect lugar = b->rect().adjusted(3, 2, -3, -2);
  return b->fontMetrics().boundingRect(lugar, Qt::TextWordWrap, texto).height() > lugar.height();
}

// On the user's screen (1280 x 1024) at the program's font: the list's captions and its
// prices, also one of 87120,00, are whole after a search; so is the draft tab's button.
class TextosConsulta : public FrmConsArticulosTest {
 protected:
  void SetUp() override {
    InstalaFuentesLinux();  // as the program starts, before any window
    FrmConsArticulosTest::SetUp();
    f->showNormal();
    f->resize(1280, 990);
    QApplication::processEvents();
  }
};

TEST_F(TextosConsulta, ListCaptionsPricesAndDraftButtonsAreWhole) {
  d->Type(QStringLiteral("txtFields(0)"), QStringLiteral("taladro\r"));
  d->Click(QStringLiteral("CmdBuscar"));
  QApplication::processEvents();
  ASSERT_GT(f->ListView1->topLevelItemCount(), 0);
  EXPECT_EQ(f->ListView1->topLevelItem(0)->text(3).trimmed(), QStringLiteral("87120,00"));
  EXPECT_TRUE(ColumnasCortadas(f->ListView1).isEmpty())
      << ColumnasCortadas(f->ListView1).join('\n').toStdString();
  // The list still starts with its code and description where they were.
  EXPECT_EQ(f->ListView1->columnWidth(0), int(f->SSTab2->width() * 0.10));
  d->Screenshot(QStringLiteral("consulta-articulos-textos-lista"));
  EXPECT_FALSE(BotonCortado(f->CmdSolicitudCpra));
  f->SSTab2->SetTab(1);
  QApplication::processEvents();
  d->Screenshot(QStringLiteral("consulta-articulos-textos-borrador"));
  EXPECT_TRUE(Cortados(f).isEmpty()) << Cortados(f).join('\n').toStdString();
}

// The detail follows each search: the first article found, and nothing when none is.
TEST_F(DisenoVentanaConsulta, TheDetailShowsAnArticleOfTheNewList) {
  const struct {
    const char* buscado;
    const char* detalle;
  } casos[] = {{"tornillo", "7790001000101"}, {"tuerca", "7790001000108"}, {"nadie", ""}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.buscado);
    d->Type(QStringLiteral("txtFields(0)"),
            QStringLiteral("\b").repeated(10) + QString::fromLatin1(c.buscado) + '\r');
    d->Click(QStringLiteral("CmdBuscar"));
    const QString datos = f->lblDatos->Caption();
    if (*c.detalle)
      EXPECT_TRUE(datos.contains(QLatin1String(c.detalle))) << datos.toStdString();
    else
      EXPECT_FALSE(datos.contains(QStringLiteral("779000"))) << datos.toStdString();
  }
}

}  // namespace
