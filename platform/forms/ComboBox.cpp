/*
 * Puts checked indexes, numeric item data and Click and Change signals on top of QComboBox. Click
 * follows Qt's index change, except for the move to no item; AddItem and RemoveItem block signals
 * so that editing the list never looks like a choice. Change comes from typing, or from SetText on
 * an editable box.
 */
#include "platform/forms/ComboBox.h"

#include <QLineEdit>

#include "platform/forms/ControlEvents.h"
#include "platform/vb/RuntimeError.h"

namespace forms {

ComboBox::ComboBox(QWidget* parent, const QString& name, int style) : QComboBox(parent) {
  if (!name.isEmpty()) setObjectName(name);
  setEditable(style != vbComboDropdownList);
  setInsertPolicy(QComboBox::NoInsert);
  Events(this);
  connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (index >= 0) emit Click();
  });
  // textEdited fires for typing only, so SetText can emit Change itself without raising it twice.
  // The line edit exists only after setEditable(true).
  if (lineEdit()) connect(lineEdit(), &QLineEdit::textEdited, this, &ComboBox::Change);
}

void ComboBox::SetText(const QString& text) {
  if (isEditable()) {
    // Text set from code raises Change as the user's typing does.
    if (text == currentText()) return;
    setEditText(text);
    emit Change();
    return;
  }
  // MatchFixedString ignores case: "caja" selects "Caja".
  const int index = findText(text, Qt::MatchFixedString);
  if (index < 0) vb::Raise(383, QStringLiteral("La propiedad 'Text' es de sólo lectura"));
  setCurrentIndex(index);
}

void ComboBox::SetListIndex(int index) {
  // -1 is accepted and clears the choice without a Click.
  if (index < -1 || index >= count()) vb::Raise(380);
  setCurrentIndex(index);
}

void ComboBox::CheckItem(int index) const {
  if (index < 0 || index >= count()) vb::Raise(vb::vbErrInvalidCall);
}

QString ComboBox::List(int index) const {
  // Past the end the original reads an empty text.
  return index >= 0 && index < count() ? itemText(index) : QString();
}

long ComboBox::ItemData(int index) const {
  CheckItem(index);
  return long(itemData(index).toLongLong());
}

void ComboBox::SetItemData(int index, long data) {
  CheckItem(index);
  setItemData(index, qlonglong(data));
}

void ComboBox::AddItem(const QString& item, int index) {
  if (index > count() || index < -1) vb::Raise(vb::vbErrInvalidCall);
  const int at = index < 0 ? count() : index;
  const QSignalBlocker quiet(this);  // adding an item chooses nothing
  const int chosen = currentIndex();
  insertItem(at, item, qlonglong(0));
  // Keeps the same item chosen: with item 2 chosen, inserting at 1 makes it 3. With none chosen,
  // -1 is set again, since Qt may select the first item added to an empty list.
  setCurrentIndex(chosen >= at && chosen >= 0 ? chosen + 1 : chosen);
  newIndex_ = at;
}

void ComboBox::RemoveItem(int index) {
  CheckItem(index);
  const bool wasChosen = index == currentIndex();
  {
    const QSignalBlocker quiet(this);
    removeItem(index);
    // Qt would move the choice to a neighbouring item; here removing the chosen one leaves none.
    if (wasChosen) setCurrentIndex(-1);
  }
}

}  // namespace forms
