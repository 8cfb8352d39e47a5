#pragma once
#include <QComboBox>

#include "platform/forms/Buttons.h"

namespace forms {

enum ComboStyle : int { vbComboDropdown = 0, vbComboSimple = 1, vbComboDropdownList = 2 };

// The combo list: ListIndex -1 is no item; Click when the chosen item changes (by the
// user or by code); Change when the text of an editable one changes (typed or set). Items
// carry ItemData. Faults raise the original's errors (380 for a bad ListIndex, 5 for a
// bad item index).
class ComboBox : public QComboBox {
  Q_OBJECT
  ORV_CONTROL_PROPERTIES
  Q_PROPERTY(int ListIndex READ ListIndex WRITE SetListIndex)
  Q_PROPERTY(QString Text READ Text WRITE SetText)

 public:
  explicit ComboBox(QWidget* parent = nullptr, const QString& name = QString(),
                    int style = vbComboDropdownList);

  int Style() const { return isEditable() ? vbComboDropdown : vbComboDropdownList; }
  QString Text() const { return currentText(); }
  // A list-only box takes a text that is one of its items (error 383 otherwise).
  void SetText(const QString& text);
  int ListIndex() const { return currentIndex(); }
  void SetListIndex(int index);
  int ListCount() const { return count(); }
  QString List(int index) const;
  long ItemData(int index) const;
  void SetItemData(int index, long data);
  void AddItem(const QString& item, int index = -1);
  void RemoveItem(int index);
  void Clear() { clear(); }
  int NewIndex() const { return newIndex_; }

 signals:
  void Click();
  void Change();

 private:
  void CheckItem(int index) const;
  int newIndex_ = -1;
};

}  // namespace forms
