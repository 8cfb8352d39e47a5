// The header's controls at the program's font: none over another, no caption cut, all inside
// the header frame, in the plain mode and in the transfer mode (which shows the destination).
#include "voucher/window/tests/FrmZxAlmacenPrueba.h"

#include <QLabel>

namespace {

void CompruebaCabecera(vwin::FrmZxAlmacen& v) {
  QWidget* enc = v.FrmEnc(0);
  QList<QWidget*> visibles;
  for (QWidget* w : enc->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (w->isVisibleTo(enc)) visibles << w;
  ASSERT_GT(visibles.size(), 10);
  const auto nombre = [&](QWidget* w) {
    auto* l = qobject_cast<QLabel*>(w);
    return w->objectName() + QLatin1Char(' ') + (l ? l->text() : QString());
  };
  for (int i = 0; i < visibles.size(); ++i) {
    QWidget* a = visibles[i];
    EXPECT_TRUE(enc->rect().contains(a->geometry())) << nombre(a).toStdString();
    if (auto* l = qobject_cast<QLabel*>(a); l && a != v.lblDescMotivo && a != v.LblDescDeposito) {
      EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->contentsRect().width())
          << "cut: " << nombre(a).toStdString();
    }
    for (int j = i + 1; j < visibles.size(); ++j)
      EXPECT_FALSE(a->geometry().intersects(visibles[j]->geometry()))
          << nombre(a).toStdString() << " over " << nombre(visibles[j]).toStdString();
  }
}

TEST_F(VentanaAlmacenPrueba, HeaderControlsNeitherOverlapNorCutTheirCaptions) {
  for (const char* modo : {"", "1"}) {
    SCOPED_TRACE(modo);
    vwin::FrmZxAlmacen& v = Abre(QLatin1String(modo));
    v.LblES->SetCaption(QStringLiteral("[E]"));
    v.resize(v.width() * 3 / 2, v.height() * 3 / 2);
    CompruebaCabecera(v);
  }
}

}  // namespace
