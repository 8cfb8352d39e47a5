#pragma once
#include <QLabel>
#include <QStatusBar>

namespace forms {

// A panel of the status bar, found by its key or by its number from 1.
class StatusPanel : public QLabel {
  Q_OBJECT

 public:
  StatusPanel(const QString& key, QWidget* parent);
  QString Key() const { return key_; }
  QString Text() const { return text(); }
  void SetText(const QString& text) { setText(text); }
  // Width in twips (0: the panel takes what is left).
  int Width() const { return width_; }
  void SetWidth(int twips);

 private:
  QString key_;
  int width_ = 0;
};

class StatusBar : public QStatusBar {
  Q_OBJECT

 public:
  explicit StatusBar(QWidget* parent = nullptr, const QString& name = QString());
  StatusPanel* AddPanel(const QString& key, const QString& text = QString(), int widthTwips = 0);
  // Error 35601 for a key or number that is not there.
  StatusPanel* Panels(const QString& key) const;
  StatusPanel* Panels(int number) const;
  int Count() const { return int(panels_.size()); }

 private:
  QList<StatusPanel*> panels_;
};

}  // namespace forms
