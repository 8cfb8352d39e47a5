#pragma once
// The embedded engine, keeping the text of every batch it is sent.

#include "platform/ado/SqliteEngine.h"

#include <QStringList>

class MotorGrabador : public ado::SqliteEngine {
 public:
  explicit MotorGrabador(QStringList* enviados) : enviados_(enviados) {}
  ado::EngineOutcome execute(const QString& text, int timeout) override {
    enviados_->append(text);
    return ado::SqliteEngine::execute(text, timeout);
  }

 private:
  QStringList* enviados_;
};
