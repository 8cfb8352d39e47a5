#pragma once
#include <QMap>
#include <QObject>
#include <QString>
#include <QWidget>

#include "platform/vb/RuntimeError.h"

namespace forms {

// A control array: the controls of one name told apart by Index (txtFields(0..12)).
// The events of every member reach one handler with the member's index first.
template <class T>
class ControlArray {
 public:
  explicit ControlArray(const QString& name = QString()) : name_(name) {}

  // Adds control at index (its name and Index property are set). Error 360 when taken.
  T* Load(int index, T* control) {
    if (members_.contains(index)) vb::Raise(360, QStringLiteral("El objeto ya está cargado"));
    control->setObjectName(name_);
    control->setProperty("Index", index);
    control->setProperty("orvArrayMember", true);
    members_.insert(index, control);
    return control;
  }
  void Unload(int index) { delete members_.take(index); }

  // A missing member is error 340, as on the original.
  T* operator()(int index) const {
    T* control = members_.value(index);
    if (!control)
      vb::Raise(340,
                QStringLiteral("El elemento %1 de la matriz de controles no existe").arg(index));
    return control;
  }
  bool Exists(int index) const { return members_.contains(index); }
  int Count() const { return int(members_.size()); }
  int LBound() const { return members_.isEmpty() ? 0 : members_.firstKey(); }
  int UBound() const { return members_.isEmpty() ? -1 : members_.lastKey(); }
  QList<T*> Members() const { return members_.values(); }
  QString Name() const { return name_; }

  // The member whose DataField is field, without regard to case; nullptr when none.
  T* ByDataField(const QString& field) const {
    for (T* c : members_) {
      const QString f = DataFieldOf(*c);
      // names equal without regard to case are of one length: most differ there already
      if (f.size() == field.size() && f.compare(field, Qt::CaseInsensitive) == 0) return c;
    }
    return nullptr;
  }
  // Index of that member; -1 when none.
  int IndexOfDataField(const QString& field) const {
    T* c = ByDataField(field);
    return c ? c->property("Index").toInt() : -1;
  }

  // connect(signal of every member) -> handler(index, arguments...).
  // The same for a signal of an object that goes with each member (Events(member)).
  template <class EmitterOf, class Signal, class Handler>
  void OnEach(EmitterOf emitterOf, Signal signal, Handler handler) const {
    for (auto it = members_.cbegin(); it != members_.cend(); ++it) {
      const int index = it.key();
      QObject::connect(emitterOf(it.value()), signal, it.value(),
                       [handler, index](auto&&... args) { handler(index, args...); });
    }
  }
  template <class Signal, class Handler>
  void OnEach(Signal signal, Handler handler) const {
    for (auto it = members_.cbegin(); it != members_.cend(); ++it) {
      const int index = it.key();
      QObject::connect(it.value(), signal, it.value(),
                       [handler, index](auto&&... args) { handler(index, args...); });
    }
  }

 private:
  // A control with its own accessor is read directly: a header box is looked up per line.
  static QString DataFieldOf(const T& c) {
    if constexpr (requires { c.DataField(); })
      return c.DataField();
    else
      return c.property("DataField").toString();
  }

  QString name_;
  QMap<int, T*> members_;
};

}  // namespace forms
