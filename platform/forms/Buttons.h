#pragma once
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

namespace forms {

// The common members of the original's controls, kept as properties so that the
// suite's helpers (Dll_Controles, the form memory) find them on any widget.
#define ORV_CONTROL_PROPERTIES                                                               \
 public:                                                                                     \
  QString Tag() const { return property("Tag").toString(); }                                 \
  void SetTag(const QString& tag) { setProperty("Tag", tag); }                               \
  int Index() const { return property("Index").toInt(); }                                    \
  void SetIndex(int index) { setProperty("Index", index); }                                  \
  bool CausesValidation() const {                                                            \
    return !property("CausesValidation").isValid() || property("CausesValidation").toBool(); \
  }                                                                                          \
  void SetCausesValidation(bool on) { setProperty("CausesValidation", on); }

// The command button: Click also from Enter and Space while it has the focus.
class CommandButton : public QPushButton {
  Q_OBJECT
  ORV_CONTROL_PROPERTIES

 public:
  explicit CommandButton(const QString& caption = QString(), QWidget* parent = nullptr,
                         const QString& name = QString());
  QString Caption() const { return text(); }
  void SetCaption(const QString& caption) { setText(caption); }
  // The form's Default (Enter) and Cancel (Escape) button.
  void SetDefault(bool on);
  void SetCancel(bool on);

 signals:
  void Click();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  // A caption wider than the button breaks between its words, as the original's buttons do.
  void paintEvent(QPaintEvent* event) override;
};

// Any check box's value as the original numbers it: 0 unchecked, 1 checked, 2 grayed. The
// setter takes any other number as unchecked.
int CheckValue(const QCheckBox& box);
void SetCheckValue(QCheckBox& box, int value);

// The check box: Value 0 unchecked, 1 checked, 2 grayed; Click whenever Value changes.
class CheckBox : public QCheckBox {
  Q_OBJECT
  ORV_CONTROL_PROPERTIES
  Q_PROPERTY(int Value READ Value WRITE SetValue)

 public:
  explicit CheckBox(const QString& caption = QString(), QWidget* parent = nullptr,
                    const QString& name = QString());
  int Value() const;
  void SetValue(int value);
  QString Caption() const { return text(); }

 signals:
  void Click();

 protected:
  void nextCheckState() override;
};

// The option button: Value True for the chosen one of its container; Click when chosen.
class OptionButton : public QRadioButton {
  Q_OBJECT
  ORV_CONTROL_PROPERTIES
  Q_PROPERTY(bool Value READ Value WRITE SetValue)

 public:
  explicit OptionButton(const QString& caption = QString(), QWidget* parent = nullptr,
                        const QString& name = QString());
  bool Value() const { return isChecked(); }
  void SetValue(bool on);
  QString Caption() const { return text(); }

 signals:
  void Click();
};

}  // namespace forms
