// Another workstation for the lock tests, as a process of its own:
//   orv_ado_station save <file> <station> <saves> <holdMs>
//     waits for a line on stdin, then saves as the program does; exit code 0 when none
//     of its saves was refused.
//   orv_ado_station hold <file> <begin statement> <holdMs>
//     takes the lock, prints "ready", keeps it holdMs and commits.
//   orv_ado_station open <file> [drop]
//     opens the file as the program does and reads it, prints "ready" and keeps it open: each
//     line on stdin is run as a statement (answered "ok"), until the line "fin". With drop,
//     once open it loses its locks on the file, as a program of an earlier version did when it
//     closed a descriptor of its own on it.

#include <sqlite3.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QString>

#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/ado/Connection.h"

namespace {

using namespace ado;

int refused(const Connection& cnn, int station, const char* step) {
  const Error& e = cnn.Errors()(0);
  std::fprintf(stderr, "station %d, %s: %ld (%ld) %s\n", station, step, e.Number(), e.NativeError(),
               e.Description().toUtf8().constData());
  return 1;
}

// A read-before-write batch in a transaction kept open holdMs before its commit, then one
// that opens no transaction of its own.
int save(const QString& file, int station, int saves, int holdMs) {
  auto cnn = std::make_shared<Connection>();
  cnn->setCommandTimeout(30);
  if (!cnn->Open(QStringLiteral("Server=sqlite;Database=") + file + QLatin1Char(';')))
    return refused(*cnn, station, "open");
  char line[8];
  if (!std::fgets(line, sizeof line, stdin)) return 2;
  // Every station at once, with a read slow enough that all of them would find the key
  // missing if their reads and writes could interleave.
  cnn->Execute(QStringLiteral(
                   "IF NOT EXISTS (SELECT * FROM T_SALDO WHERE CLAVE = 'S' AND (SELECT COUNT(*) "
                   "FROM T_LENTO a, T_LENTO b) > 0) INSERT INTO T_SALDO (CLAVE, N) VALUES ('S', 1) "
                   "ELSE UPDATE T_SALDO SET N = N + 1 WHERE CLAVE = 'S'"),
               nullptr, adExecuteNoRecords);
  if (cnn->Errors().Count() > 0) return refused(*cnn, station, "slow save");
  for (int i = 0; i < saves; ++i) {
    cnn->Execute(QStringLiteral("BEGIN TRANSACTION \r\r\rIF NOT EXISTS (SELECT * FROM T_SALDO "
                                "WHERE CLAVE = 'K%1') INSERT INTO T_SALDO (CLAVE, N) VALUES "
                                "('K%1', 0)\rUPDATE T_SALDO SET N = N + 1 WHERE CLAVE = 'K%1'\r"
                                "INSERT INTO T_GRAB (PUESTO, NRO) VALUES (%2, %1)\r")
                     .arg(i)
                     .arg(station),
                 nullptr, adExecuteNoRecords);
    if (cnn->Errors().Count() > 0) return refused(*cnn, station, "save");
    usleep(useconds_t(holdMs) * 1000);
    cnn->Execute(QStringLiteral("COMMIT TRANSACTION"), nullptr, adExecuteNoRecords);
    if (cnn->Errors().Count() > 0) return refused(*cnn, station, "commit");
    cnn->Execute(QStringLiteral("IF NOT EXISTS (SELECT * FROM T_SALDO WHERE CLAVE = 'L%1') "
                                "INSERT INTO T_SALDO (CLAVE, N) VALUES ('L%1', 1) ELSE UPDATE "
                                "T_SALDO SET N = N + 1 WHERE CLAVE = 'L%1'")
                     .arg(i),
                 nullptr, adExecuteNoRecords);
    if (cnn->Errors().Count() > 0) return refused(*cnn, station, "save without transaction");
  }
  return 0;
}

int hold(const QString& file, const QString& begin, int holdMs) {
  sqlite3* db = nullptr;
  if (sqlite3_open(file.toUtf8().constData(), &db) != SQLITE_OK ||
      sqlite3_exec(db, begin.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK) {
    std::fprintf(stderr, "hold: %s\n", sqlite3_errmsg(db));
    return 1;
  }
  std::printf("ready\n");
  std::fflush(stdout);
  usleep(useconds_t(holdMs) * 1000);
  const int rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return rc == SQLITE_OK ? 0 : 1;
}

int keepOpen(const QString& file, bool drop) {
  auto cnn = std::make_shared<Connection>();
  cnn->setConnectionTimeout(5);
  if (!cnn->Open(QStringLiteral("Server=sqlite;Database=") + file + QLatin1Char(';')))
    return refused(*cnn, 0, "open");
  cnn->Execute(QStringLiteral("SELECT COUNT(*) FROM sqlite_master"));
  if (cnn->Errors().Count() > 0) return refused(*cnn, 0, "read");
  if (drop) {
    QFile f(file);
    if (f.open(QIODevice::ReadOnly)) f.read(100);
  }
  std::printf("ready\n");
  std::fflush(stdout);
  char line[512];
  while (std::fgets(line, sizeof line, stdin)) {
    const QString statement = QString::fromUtf8(line).trimmed();
    if (statement == QLatin1String("fin")) {
      cnn->Close();
      return 0;
    }
    cnn->Execute(statement, nullptr, adExecuteNoRecords);
    if (cnn->Errors().Count() > 0) return refused(*cnn, 0, "statement");
    std::printf("ok\n");
    std::fflush(stdout);
  }
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc == 6 && std::strcmp(argv[1], "save") == 0)
    return save(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]),
                std::atoi(argv[5]));
  if (argc == 5 && std::strcmp(argv[1], "hold") == 0)
    return hold(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                std::atoi(argv[4]));
  if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "open") == 0)
    return keepOpen(QString::fromLocal8Bit(argv[2]),
                    argc == 4 && std::strcmp(argv[3], "drop") == 0);
  std::fprintf(stderr, "usage: %s save|hold|open ...\n", argv[0]);
  return 2;
}
