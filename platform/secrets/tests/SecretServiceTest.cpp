// The desktop's secret store against a real Secret Service: gnome-keyring-daemon on a
// private session bus, started and stopped by the test.

#include "platform/secrets/SecretStore.h"
#include "platform/secrets/testing/PrivateSecretService.h"

#include <gtest/gtest.h>

namespace {

using secrets::Answer;
using secrets_testing::PrivateSecretService;

// Starts the daemon before each test and stops it afterwards. The bus and its folder belong to the
// process-wide instance, so secrets left by one test are still there for the next in the same run;
// the tests therefore use different accounts.
class SecretServiceStore : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& service = PrivateSecretService::instance();
    ASSERT_TRUE(service.startKeyring()) << service.error().toStdString();
  }
  void TearDown() override { PrivateSecretService::instance().stopKeyring(); }
  // Member initializers run before SetUp(), so the store object is made before the daemon runs
  // and, in the first test, before the private bus address is set.
  std::unique_ptr<secrets::SecretStore> store_ = secrets::DesktopSecretStore();
};

TEST_F(SecretServiceStore, KeepsReplacesAndRemovesByServiceAndAccount) {
  // Accents, both kinds of quote, a space and a semicolon show that the text comes back unchanged.
  const QString clave = QStringLiteral("contraseña-ñ 'x\" ;");
  ASSERT_EQ(store_->store("prueba", "uno", "etiqueta", clave), Answer::Done);
  ASSERT_EQ(store_->store("prueba", "dos", "etiqueta", "otra"), Answer::Done);
  // Shares the account "uno" with the first secret, so a lookup that ignored the service would mix
  // them up.
  ASSERT_EQ(store_->store("otro", "uno", "etiqueta", "ajena"), Answer::Done);
  auto r = store_->read("prueba", "uno");
  EXPECT_EQ(r.answer, Answer::Done);
  EXPECT_EQ(r.secret, clave);
  EXPECT_EQ(store_->read("otro", "uno").secret, QStringLiteral("ajena"));

  // Storing again under the same service and account must overwrite, not add a second entry.
  ASSERT_EQ(store_->store("prueba", "uno", "etiqueta", "nueva"), Answer::Done);
  EXPECT_EQ(store_->read("prueba", "uno").secret, QStringLiteral("nueva"));

  EXPECT_EQ(store_->remove("prueba", "uno"), Answer::Done);
  EXPECT_EQ(store_->read("prueba", "uno").answer, Answer::NotFound);
  EXPECT_EQ(store_->read("prueba", "dos").secret, QStringLiteral("otra"));
  EXPECT_EQ(store_->remove("prueba", "uno"), Answer::Done);  // none left: still done
  EXPECT_EQ(store_->read("nadie", "nada").answer, Answer::NotFound);
}

// Without a Secret Service every call says so, nothing is kept; one started again is found.
TEST_F(SecretServiceStore, WithoutServiceNothingIsKeptUntilOneRunsAgain) {
  ASSERT_EQ(store_->store("prueba", "tres", "etiqueta", "guardada"), Answer::Done);
  PrivateSecretService::instance().stopKeyring();
  // The same store_ object is used across the stop and the restart, so it has to notice both
  // changes by itself.
  EXPECT_EQ(store_->read("prueba", "tres").answer, Answer::Unavailable);
  EXPECT_EQ(store_->store("prueba", "cuatro", "etiqueta", "perdida"), Answer::Unavailable);
  EXPECT_EQ(store_->remove("prueba", "tres"), Answer::Unavailable);

  ASSERT_TRUE(PrivateSecretService::instance().startKeyring());
  // The restarted daemon reads this back from the folder it used before. "cuatro" must be
  // NotFound: the refused call was not queued for later.
  EXPECT_EQ(store_->read("prueba", "tres").secret, QStringLiteral("guardada"));
  EXPECT_EQ(store_->read("prueba", "cuatro").answer, Answer::NotFound);
}

}  // namespace
