// The desktop's Secret Service through libsecret, opened the first time a secret is asked
// for: the program starts without it and the GLib I/O libraries it brings.

#include "platform/secrets/SecretStore.h"
#include "platform/vb/LazyLibrary.h"

// GIO names a member "signals", which Qt defines as a keyword.
#undef signals
#include <libsecret/secret.h>

#include <mutex>

namespace secrets {

namespace {

vb::LazyLibrary lazySecret("libsecret-1.so.0");

const SecretSchema kEsquema = {"org.orvolan.Secreto",
                               SECRET_SCHEMA_NONE,
                               {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                               0,
                               nullptr,
                               nullptr,
                               nullptr,
                               nullptr,
                               nullptr,
                               nullptr,
                               nullptr};

struct Funciones {
  decltype(&secret_password_store_sync) store = nullptr;
  decltype(&secret_password_lookup_sync) lookup = nullptr;
  decltype(&secret_password_clear_sync) clear = nullptr;
  decltype(&secret_password_free) free = nullptr;
  decltype(&secret_service_disconnect) disconnect = nullptr;
  decltype(&g_error_free) errorFree = nullptr;
  bool ok = false;
};

// Resolved once; the session bus is told not to end the program when it closes (GLib's
// default): a desktop whose bus goes away leaves the store unavailable, not the program dead.
const Funciones& Libsecret() {
  static const Funciones f = [] {
    Funciones r;
    r.store = lazySecret.function<decltype(r.store)>("secret_password_store_sync");
    r.lookup = lazySecret.function<decltype(r.lookup)>("secret_password_lookup_sync");
    r.clear = lazySecret.function<decltype(r.clear)>("secret_password_clear_sync");
    r.free = lazySecret.function<decltype(r.free)>("secret_password_free");
    r.disconnect = lazySecret.function<decltype(r.disconnect)>("secret_service_disconnect");
    r.errorFree = lazySecret.function<decltype(r.errorFree)>("g_error_free");
    r.ok = r.store && r.lookup && r.clear && r.free && r.disconnect && r.errorFree;
    return r;
  }();
  return f;
}

// Asked again after a failure: a session bus that comes later is found.
bool BusDeSesion() {
  static std::mutex mutex;
  static bool hay = false;
  const std::lock_guard<std::mutex> lock(mutex);
  if (hay) return true;
  const auto busGet = lazySecret.function<decltype(&g_bus_get_sync)>("g_bus_get_sync");
  const auto sinSalida = lazySecret.function<decltype(&g_dbus_connection_set_exit_on_close)>(
      "g_dbus_connection_set_exit_on_close");
  const auto unref = lazySecret.function<decltype(&g_object_unref)>("g_object_unref");
  const auto errorFree = lazySecret.function<decltype(&g_error_free)>("g_error_free");
  if (!busGet || !sinSalida || !unref || !errorFree) return false;
  GError* error = nullptr;
  GDBusConnection* bus = busGet(G_BUS_TYPE_SESSION, nullptr, &error);
  if (error) errorFree(error);
  if (!bus) return false;
  sinSalida(bus, FALSE);
  unref(bus);
  hay = true;
  return true;
}

// One call; after a failure once more on a fresh connection to the service (libsecret keeps
// the service it first found: a keyring started again since is found that way).
template <class Call>
bool Intenta(Call call) {
  const Funciones& f = Libsecret();
  for (int vez = 0; vez < 2; ++vez) {
    GError* error = nullptr;
    call(&error);
    if (!error) return true;
    f.errorFree(error);
    f.disconnect();
  }
  return false;
}

class SecretService : public SecretStore {
 public:
  Answer store(const QString& service, const QString& account, const QString& label,
               const QString& secret) override {
    if (!Libsecret().ok || !BusDeSesion()) return Answer::Unavailable;
    gboolean bien = FALSE;
    const bool respondio = Intenta([&](GError** error) {
      bien = Libsecret().store(&kEsquema, SECRET_COLLECTION_DEFAULT, label.toUtf8().constData(),
                               secret.toUtf8().constData(), nullptr, error, "service",
                               service.toUtf8().constData(), "account",
                               account.toUtf8().constData(), nullptr);
    });
    return respondio && bien ? Answer::Done : Answer::Unavailable;
  }

  Reading read(const QString& service, const QString& account) override {
    if (!Libsecret().ok || !BusDeSesion()) return {};
    gchar* hallado = nullptr;
    const bool respondio = Intenta([&](GError** error) {
      hallado =
          Libsecret().lookup(&kEsquema, nullptr, error, "service", service.toUtf8().constData(),
                             "account", account.toUtf8().constData(), nullptr);
    });
    if (!respondio) return {};
    if (!hallado) return {Answer::NotFound, QString()};
    Reading r{Answer::Done, QString::fromUtf8(hallado)};
    Libsecret().free(hallado);
    return r;
  }

  Answer remove(const QString& service, const QString& account) override {
    if (!Libsecret().ok || !BusDeSesion()) return Answer::Unavailable;
    const bool respondio = Intenta([&](GError** error) {
      Libsecret().clear(&kEsquema, nullptr, error, "service", service.toUtf8().constData(),
                        "account", account.toUtf8().constData(), nullptr);
    });
    return respondio ? Answer::Done : Answer::Unavailable;
  }
};

}  // namespace

std::unique_ptr<SecretStore> DesktopSecretStore() { return std::make_unique<SecretService>(); }

}  // namespace secrets
