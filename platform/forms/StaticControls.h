#pragma once
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QList>
#include <QTabWidget>

#include "platform/forms/Buttons.h"

namespace forms {

// A caption as shown: "&x" marks the access key (the marker is not shown), "&&" is one "&".
QString TextoCaption(const QString& caption);

// The label: Caption shown as plain text, its access key marker hidden; Click and DblClick.
class Label : public QLabel {
  Q_OBJECT
  ORV_CONTROL_PROPERTIES

 public:
  explicit Label(const QString& caption = QString(), QWidget* parent = nullptr,
                 const QString& name = QString());
  // The caption as set (a text put with setText, e.g. a description, is its own caption).
  QString Caption() const;
  void SetCaption(const QString& caption);
  // The caption now; the text shown follows when the window is next painted (at the next
  // DoEvents that yields, or the next pass of the event loop): a progress text set for every
  // line of a long pass, which is only seen when the pass yields.
  void SetCaptionLater(const QString& caption);
  // Shows the captions set later, before the event loop paints: for DoEvents.
  static void ShowPendingCaptions();

 signals:
  void Click();
  void DblClick();

 private:
  QString caption_;
  bool pending_ = false;  // caption_ is not shown yet
  QString shownBefore_;   // the text shown when it was set: a setText since then wins
  void showPending();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
};

// The frame: a captioned container.
class Frame : public QGroupBox {
  Q_OBJECT
  ORV_CONTROL_PROPERTIES

 public:
  explicit Frame(const QString& caption = QString(), QWidget* parent = nullptr,
                 const QString& name = QString());
  QString Caption() const { return title(); }
  void SetCaption(const QString& caption) { setTitle(caption); }
};

// The picture box: a picture (stretched or not) and text printed on it at CurrentX,
// CurrentY (twips); Cls wipes the printed text.
class PictureBox : public QWidget {
  Q_OBJECT
  ORV_CONTROL_PROPERTIES

 public:
  explicit PictureBox(QWidget* parent = nullptr, const QString& name = QString());
  QImage Picture() const { return picture_; }
  void SetPicture(const QImage& picture);
  bool Stretch() const { return stretch_; }
  void SetStretch(bool on);
  int CurrentX() const { return currentX_; }
  int CurrentY() const { return currentY_; }
  void SetCurrentX(int twips) { currentX_ = twips; }
  void SetCurrentY(int twips) { currentY_ = twips; }
  // Width and height of a text in the box's font, in twips.
  int TextWidth(const QString& text) const;
  int TextHeight(const QString& text) const;
  // Prints a line at CurrentX, CurrentY and moves CurrentY to the next line.
  void Print(const QString& text);
  void Cls();

 signals:
  void Click();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  struct Printed {
    int x, y;
    QString text;
  };
  QImage picture_;
  QList<Printed> printed_;
  bool stretch_ = false;
  int currentX_ = 0;
  int currentY_ = 0;
};

// The tabbed dialog control: Tab is the current tab from 0; Click(PreviousTab) when it
// changes.
class TabStrip : public QTabWidget {
  Q_OBJECT
  ORV_CONTROL_PROPERTIES

 public:
  explicit TabStrip(QWidget* parent = nullptr, const QString& name = QString());
  int Tab() const { return currentIndex(); }
  void SetTab(int tab);
  int Tabs() const { return count(); }
  QString TabCaption(int tab) const { return tabText(tab); }
  void SetTabCaption(int tab, const QString& caption) { setTabText(tab, caption); }
  bool TabVisible(int tab) const { return isTabVisible(tab); }
  void SetTabVisible(int tab, bool on) { setTabVisible(tab, on); }
  bool TabEnabled(int tab) const { return isTabEnabled(tab); }
  void SetTabEnabled(int tab, bool on) { setTabEnabled(tab, on); }
  // A new tab's page, for the controls that sit on it.
  QWidget* AddTab(const QString& caption);

 signals:
  void Click(int PreviousTab);

 private:
  int previous_ = -1;
};

}  // namespace forms
