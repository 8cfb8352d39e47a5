/*
 * Checks where the user's temporary and data folders are placed and that other users are kept out
 * of them. The environment variables that decide the place are pointed at subfolders of a
 * temporary directory, so the user's real folders are not touched. As those variables belong to
 * the whole process, the fixture saves them before each test and writes them back afterwards.
 */
#include "platform/vb/UserFolders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// Owner, group and others.
int mode(const QString& path) { return int(QFile::permissions(path)) & 0x7077; }

class UserFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    // If the directory could not be made, the assertion above returns first, saved_ stays empty
    // and TearDown writes nothing.
    for (const char* v : {"XDG_RUNTIME_DIR", "XDG_CACHE_HOME", "XDG_DATA_HOME", "HOME"})
      saved_[v] = qgetenv(v);
  }
  void TearDown() override {
    for (const auto& [v, value] : saved_) qputenv(v.c_str(), value);
  }
  QString made(const char* name) {
    const QString path = dir_.filePath(QString::fromLatin1(name));
    QDir().mkpath(path);
    // mkpath leaves the access to the process umask, so it is set explicitly to the owner alone.
    QFile::setPermissions(path,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
  }
  QTemporaryDir dir_;
  std::map<std::string, QByteArray> saved_;
};

TEST_F(UserFolders, TheTemporaryFolderIsTheUsersRuntimeOrCacheFolderAndPrivate) {
  qputenv("HOME", QFile::encodeName(made("casa")));
  qputenv("XDG_CACHE_HOME", QByteArray());
  // the runtime folder first
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(made("run")));
  EXPECT_EQ(vb::UserTempPath(), dir_.filePath("run/orvolan"));
  // Qt keeps the owner in the highest digit, so 0x7000 is full access for the owner and none for
  // group or others. The mask in mode drops the digit for the current user.
  EXPECT_EQ(mode(dir_.filePath("run/orvolan")), 0x7000);
  // without one (or with one that is not a folder), the cache folder of the home
  for (const QByteArray& runtime :
       {QByteArray(), QByteArray("relative"), QFile::encodeName(dir_.filePath("missing"))}) {
    qputenv("XDG_RUNTIME_DIR", runtime);
    EXPECT_EQ(vb::UserTempPath(), dir_.filePath("casa/.cache/orvolan")) << runtime.constData();
  }
  qputenv("XDG_CACHE_HOME", QFile::encodeName(made("cache")));
  EXPECT_EQ(vb::UserTempPath(), dir_.filePath("cache/orvolan"));
  // an existing folder left open is closed to others
  QFile::setPermissions(dir_.filePath("cache/orvolan"), QFileDevice::Permissions(0x7755));
  EXPECT_EQ(vb::UserTempPath(), dir_.filePath("cache/orvolan"));
  EXPECT_EQ(mode(dir_.filePath("cache/orvolan")), 0x7000);
  EXPECT_FALSE(vb::UserTempPath().startsWith(QDir::tempPath() + QStringLiteral("/orvolan")));
}

TEST_F(UserFolders, TheDataFolderAndAPrivateFile) {
  qputenv("HOME", QFile::encodeName(made("casa")));
  // An empty variable counts as unset, which leads to .local/share under the home.
  qputenv("XDG_DATA_HOME", QByteArray());
  EXPECT_EQ(vb::UserDataPath(), dir_.filePath("casa/.local/share/orvolan"));
  qputenv("XDG_DATA_HOME", QFile::encodeName(made("datos")));
  const QString data = vb::UserDataPath();
  EXPECT_EQ(data, dir_.filePath("datos/orvolan"));
  EXPECT_EQ(mode(data), 0x7000);
  const QString file = data + QStringLiteral("/KVERR.LOG");
  ASSERT_TRUE(vb::MakePrivateFile(file));
  EXPECT_EQ(mode(file), 0x6000);
  // an existing file keeps its text and loses the others' access
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::Append));
  f.write("linea\r\n");
  f.close();
  QFile::setPermissions(file, QFileDevice::Permissions(0x6644));
  ASSERT_TRUE(vb::MakePrivateFile(file));
  // 0x6000 is read and write for the owner; the 0x6644 set before also let group and others read.
  EXPECT_EQ(mode(file), 0x6000);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("linea\r\n"));
  // The parent folders are not created for a file, so a missing one makes the call fail.
  EXPECT_FALSE(vb::MakePrivateFile(dir_.filePath("no/existe/archivo")));
}

}  // namespace
