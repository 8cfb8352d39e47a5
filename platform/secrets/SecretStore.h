#pragma once
// The user's own secret storage: a secret kept by service and account, readable only by that
// user's session (on the Linux desktop, its Secret Service keyring).

#include <QString>

#include <memory>

namespace secrets {

enum class Answer {
  Done,
  NotFound,     // the store answered and holds no such secret
  Unavailable,  // no store answers: nothing is kept, nothing read
};

struct Reading {
  Answer answer = Answer::Unavailable;
  QString secret;  // with Done only
};

class SecretStore {
 public:
  virtual ~SecretStore() = default;
  // label: what the user's keyring shows for the secret.
  virtual Answer store(const QString& service, const QString& account, const QString& label,
                       const QString& secret) = 0;
  virtual Reading read(const QString& service, const QString& account) = 0;
  // Done also when there was none to remove.
  virtual Answer remove(const QString& service, const QString& account) = 0;
};

// The store of the program: the desktop's Secret Service unless another was installed.
SecretStore& Store();
// An empty one restores the desktop's.
void InstallStore(std::unique_ptr<SecretStore> store);
std::unique_ptr<SecretStore> DesktopSecretStore();

}  // namespace secrets
