/*
 * Covers a library that is missing, which gives null symbols and a readable error, and one that is
 * present, where a name resolves to a callable function.
 */
#include "platform/vb/LazyLibrary.h"

#include <gtest/gtest.h>

namespace {

TEST(LazyLibrary, OpensOnFirstUseAndSaysWhyWhenItCannot) {
  vb::LazyLibrary falta("libno-existe-orvolan.so.9");
  EXPECT_EQ(falta.symbol("cualquiera"), nullptr);
  EXPECT_TRUE(
      falta.error().startsWith(QStringLiteral("No se pudo cargar libno-existe-orvolan.so.9: ")))
      << falta.error().toStdString();
  EXPECT_EQ(QString::fromUtf8(falta.errorText()), falta.error());

  vb::LazyLibrary z("libz.so.1");
  const auto version = z.function<const char* (*)()>("zlibVersion");
  ASSERT_NE(version, nullptr);
  EXPECT_STRNE(version(), "");
  EXPECT_TRUE(z.error().isEmpty());
  // A loaded library may still lack a name, and that lookup also gives null.
  EXPECT_EQ(z.symbol("no_hay_tal_funcion"), nullptr);
}

}  // namespace
