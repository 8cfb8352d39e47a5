/*
 * Keeps one owning slot for the process: Store() fills it when empty, and InstallStore() destroys
 * its old occupant, ending references handed out earlier.
 */
#include "platform/secrets/SecretStore.h"

namespace secrets {

namespace {
std::unique_ptr<SecretStore>& Installed() {
  static std::unique_ptr<SecretStore> store;
  return store;
}
}  // namespace

SecretStore& Store() {
  auto& store = Installed();
  if (!store) store = DesktopSecretStore();
  return *store;
}

void InstallStore(std::unique_ptr<SecretStore> store) { Installed() = std::move(store); }

}  // namespace secrets
