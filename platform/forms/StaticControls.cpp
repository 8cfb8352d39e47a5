/*
 * Captions, pictures, printed text and tabs for controls that take no typing. A caption set for
 * later waits in one list shared by the labels until a queued call, a paint or ShowPendingCaptions
 * writes it, whichever comes first; the others then find nothing to do. The picture box's setters
 * and Print only store state and ask for a repaint, which draws the picture and then the printed
 * lines over it. Positions are kept in twips and become pixels on drawing.
 */
#include "platform/forms/StaticControls.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <utility>

#include "platform/forms/ControlEvents.h"
#include "platform/grid/VbColor.h"
#include "platform/vb/RuntimeError.h"

namespace forms {

QString TextoCaption(const QString& caption) {
  if (!caption.contains(QLatin1Char('&'))) return caption;
  QString r;
  r.reserve(caption.size());
  for (qsizetype i = 0; i < caption.size(); ++i) {
    // The character after a marker is copied unchecked, so "A&&B" gives "A&B"; a "&" in last place
    // marks nothing and is kept.
    if (caption[i] == QLatin1Char('&') && i + 1 < caption.size()) ++i;
    r += caption[i];
  }
  return r;
}

Label::Label(const QString& caption, QWidget* parent, const QString& name) : QLabel(parent) {
  if (!name.isEmpty()) setObjectName(name);
  setTextFormat(Qt::PlainText);
  SetCaption(caption);
}

namespace {

QList<QPointer<Label>>& pendingLabels() {
  static QList<QPointer<Label>> labels;
  return labels;
}

}  // namespace

QString Label::Caption() const {
  if (pending_ && text() == shownBefore_) return caption_;
  // With "&Save" set and "Save" shown this returns "&Save"; after setText("Done") the texts differ
  // and "Done" is the caption.
  return text() == TextoCaption(caption_) ? caption_ : text();
}

void Label::SetCaption(const QString& caption) {
  caption_ = caption;
  pending_ = false;
  setText(TextoCaption(caption));
}

void Label::SetCaptionLater(const QString& caption) {
  caption_ = caption;
  // Later calls before the caption is shown only replace caption_: a thousand of them cost one
  // queued call and one setText.
  if (pending_) return;
  pending_ = true;
  shownBefore_ = text();
  pendingLabels().append(this);
  QMetaObject::invokeMethod(this, &Label::showPending, Qt::QueuedConnection);
}

void Label::showPending() {
  if (!pending_) return;
  pending_ = false;
  pendingLabels().removeAll(this);
  if (text() == shownBefore_) setText(TextoCaption(caption_));
  shownBefore_.clear();
}

void Label::ShowPendingCaptions() {
  // The list is emptied first because showPending removes labels from it, which would disturb a
  // loop over it. A label destroyed meanwhile is a null pointer here.
  const QList<QPointer<Label>> labels = std::exchange(pendingLabels(), {});
  for (const QPointer<Label>& l : labels)
    if (l) l->showPending();
}

void Label::paintEvent(QPaintEvent* event) {
  showPending();
  QLabel::paintEvent(event);
}

void Label::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
    emit Click();
}

void Label::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) emit DblClick();
}

Frame::Frame(const QString& caption, QWidget* parent, const QString& name)
    : QGroupBox(caption, parent) {
  if (!name.isEmpty()) setObjectName(name);
}

PictureBox::PictureBox(QWidget* parent, const QString& name) : QWidget(parent) {
  if (!name.isEmpty()) setObjectName(name);
  setProperty("TipoControl", QStringLiteral("PictureBox"));
  setAutoFillBackground(true);
}

void PictureBox::SetPicture(const QImage& picture) {
  picture_ = picture;
  update();
}

void PictureBox::SetStretch(bool on) {
  stretch_ = on;
  update();
}

int PictureBox::TextWidth(const QString& text) const {
  return grid::TwipsOf(fontMetrics().horizontalAdvance(text));
}

int PictureBox::TextHeight(const QString& text) const {
  // An empty text is measured as "X", so that it still has the height of a line.
  return grid::TwipsOf(
      fontMetrics().boundingRect(text.isEmpty() ? QStringLiteral("X") : text).height());
}

void PictureBox::Print(const QString& text) {
  printed_.append({currentX_, currentY_, text});
  currentY_ += grid::TwipsOf(fontMetrics().height());
  currentX_ = 0;
  update();
}

void PictureBox::Cls() {
  printed_.clear();
  currentX_ = currentY_ = 0;
  update();
}

void PictureBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (!picture_.isNull()) {
    if (stretch_)
      p.drawImage(rect(), picture_);
    else
      p.drawImage(QPoint(0, 0), picture_);
  }
  p.setPen(palette().color(QPalette::WindowText));
  // drawText takes the baseline, so the ascent is added to make CurrentY the top of the line.
  for (const Printed& line : printed_)
    p.drawText(QPoint(grid::PixelsOf(line.x), grid::PixelsOf(line.y) + fontMetrics().ascent()),
               line.text);
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) emit Click();
}

TabStrip::TabStrip(QWidget* parent, const QString& name) : QTabWidget(parent) {
  if (!name.isEmpty()) setObjectName(name);
  // The signal brings only the new tab, so previous_ remembers the one left: going from 0 to 2
  // emits Click(0). The first tab, coming from -1, emits nothing.
  connect(this, &QTabWidget::currentChanged, this, [this](int tab) {
    const int before = previous_;
    previous_ = tab;
    if (before >= 0 && tab >= 0) emit Click(before);
  });
}

void TabStrip::SetTab(int tab) {
  if (tab < 0 || tab >= count()) vb::Raise(380);
  setCurrentIndex(tab);
}

QWidget* TabStrip::AddTab(const QString& caption) {
  auto* page = new QWidget(this);
  addTab(page, caption);
  if (previous_ < 0) previous_ = currentIndex();
  return page;
}

}  // namespace forms
