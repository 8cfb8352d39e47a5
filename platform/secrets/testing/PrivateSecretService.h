#pragma once
// A real Secret Service for the tests: a private D-Bus session bus, made once per test
// process (GLib keeps its first session bus for the life of the process), on which
// gnome-keyring-daemon is started and stopped. Its keyring lives in a temporary folder with
// its own password: the user's own keyring is never touched.

#include <QString>

namespace secrets_testing {

class PrivateSecretService {
 public:
  // The process's one bus; DBUS_SESSION_BUS_ADDRESS points at it from the first call on.
  static PrivateSecretService& instance();
  bool ready() const { return error_.isEmpty(); }
  QString error() const { return error_; }

  // The keyring daemon, unlocked and owning the secrets name on return; false with error().
  bool startKeyring();
  // No Secret Service on the bus: nothing is started by activation either.
  void stopKeyring();
  ~PrivateSecretService();

 private:
  PrivateSecretService();
  bool secretsOwned() const;
  struct Private;
  Private* d_;
  QString error_;
};

}  // namespace secrets_testing
