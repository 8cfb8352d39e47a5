#pragma once
#include <QPointer>

#include "platform/forms/Form.h"

namespace forms {

// A form loaded on first touch that keeps its state while hidden, and is created
// afresh after it was unloaded: the original's implicit form variable.
template <class F>
class FormHolder {
 public:
  F& operator*() { return *get(); }
  F* operator->() { return get(); }
  // An unloaded form is replaced on the next touch, not before: the caller of a modal
  // form closed by its window button still holds it while the dialog returns.
  F* get() {
    if (form_ && !form_->Loaded()) delete form_.data();
    if (!form_) form_ = new F();
    return form_;
  }
  bool Loaded() const { return !form_.isNull() && form_->Loaded(); }
  ~FormHolder() { delete form_.data(); }

 private:
  QPointer<F> form_;
};

}  // namespace forms
