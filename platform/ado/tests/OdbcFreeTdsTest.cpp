// The ODBC engine against SQL Server's wire protocol through the real FreeTDS driver: a
// small scripted server on a local port answers the login and each batch as SQL Server
// would, so errors, batches, @@TRANCOUNT and a server that goes away are seen as in use.

#include "platform/ado/Connection.h"
#include "platform/ado/OdbcEngine.h"

#include <QString>

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <clocale>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ado {
namespace {

using Bytes = std::vector<unsigned char>;

// Low byte first whatever the host's own order, so 0x0102 goes out as 02 01. Bits above the
// sixteenth are dropped by the masks.
void put16(Bytes& out, unsigned value) {
  out.push_back(value & 0xff);
  out.push_back((value >> 8) & 0xff);
}

// The low half goes first through put16, so 0x01020304 goes out as 04 03 02 01.
void put32(Bytes& out, unsigned value) {
  put16(out, value & 0xffff);
  put16(out, value >> 16);
}

// The length in front counts UTF-16 units, not bytes: "sa" with a wide length is 02 00 73 00 61
// 00. With the one-byte length a text must stay within 255 units, or the count no longer matches
// what follows. An empty text is just its zero length.
void putText(Bytes& out, const QString& text, bool wideLength) {
  if (wideLength) {
    put16(out, unsigned(text.size()));
  } else {
    out.push_back((unsigned char)text.size());
  }
  for (QChar c : text) put16(out, c.unicode());
}

// Tokens of a tabular response.
constexpr unsigned kDoneMore = 0x01, kDoneError = 0x02, kDoneCount = 0x10;

// Closes one statement's answer in 13 bytes. The 64-bit count goes as two halves, low one first,
// and kDoneCount must be in the status for the client to heed it. kDoneMore says another answer
// follows in the same reply; without it the client stops reading there.
Bytes done(unsigned status, unsigned long long count = 0) {
  Bytes out = {0xFD};
  put16(out, status);
  put16(out, 0);
  put32(out, unsigned(count));
  put32(out, unsigned(count >> 32));
  return out;
}

// The body is built first because its byte length goes in front of it; that length leaves out the
// token byte and the length itself. An error and an information message differ just in the token
// and the severity the caller gives.
Bytes message(bool error, unsigned number, unsigned severity, const QString& text) {
  Bytes body;
  put32(body, number);
  body.push_back(1);  // state
  body.push_back((unsigned char)severity);
  putText(body, text, true);
  putText(body, QStringLiteral("FAKESQL"), false);
  putText(body, QString(), false);
  put32(body, 1);  // line
  Bytes out = {(unsigned char)(error ? 0xAA : 0xAB)};
  put16(out, unsigned(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

// The new name goes before the old one. From ORVOLAN to OTRA the body is 1 + (1 + 8) + (1 + 14) =
// 25 bytes, so the length goes out as 19 00.
Bytes databaseChange(const QString& now, const QString& before) {
  Bytes body = {0x01};
  putText(body, now, false);
  putText(body, before, false);
  Bytes out = {0xE3};
  put16(out, unsigned(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

// One row of an int column and an nvarchar column.
Bytes intAndTextRow(const QString& intName, int value, const QString& textName,
                    const QString& text) {
  // The columns are described first, then the row's values follow in the same order. No done token
  // is added here: the caller joins one after it, with the row count.
  Bytes out = {0x81};
  put16(out, 2);
  put32(out, 0);        // user type
  put16(out, 0);        // flags
  out.push_back(0x38);  // INT4
  putText(out, intName, false);
  put32(out, 0);
  put16(out, 0x01);     // nullable
  out.push_back(0xE7);  // NVARCHAR
  // The width is in bytes: 100 of them hold 50 UTF-16 characters, which is the definedSize the
  // batch test expects.
  put16(out, 100);
  out.insert(out.end(), {0x09, 0x04, 0xD0, 0x00, 0x34});  // collation
  putText(out, textName, false);
  out.push_back(0xD1);
  // An int has a fixed size, so its value goes with no length before it, unlike the text that
  // follows.
  put32(out, unsigned(value));
  // A value's length is in bytes while a name's is in characters: the 14 characters of "Depósito
  // Ñuñoa" give 28 here. An empty text gives 0, which is an empty string and not NULL.
  put16(out, unsigned(text.size() * 2));
  for (QChar c : text) put16(out, c.unicode());
  return out;
}

// One row of a varchar column of the server's code page 1252 and an nvarchar column.
Bytes varcharAndTextRow(const QString& name, const QByteArray& cp1252, const QString& textName,
                        const QString& text) {
  Bytes out = {0x81};
  put16(out, 2);
  put32(out, 0);
  put16(out, 0x01);
  out.push_back(0xA7);  // BIGVARCHAR
  put16(out, 100);
  out.insert(out.end(), {0x09, 0x04, 0xD0, 0x00, 0x34});  // Latin1_General, code page 1252
  putText(out, name, false);
  put32(out, 0);
  put16(out, 0x01);
  out.push_back(0xE7);  // NVARCHAR
  put16(out, 100);
  out.insert(out.end(), {0x09, 0x04, 0xD0, 0x00, 0x34});
  putText(out, textName, false);
  out.push_back(0xD1);
  // One byte per character in this code page, so the length is not doubled. The bytes go out
  // untouched and the client must convert them: 0xF1 has to come back as ñ and 0x80 as €.
  put16(out, unsigned(cp1252.size()));
  out.insert(out.end(), cp1252.begin(), cp1252.end());
  put16(out, unsigned(text.size() * 2));
  for (QChar c : text) put16(out, c.unicode());
  return out;
}

// Puts the tokens one after another in the order given, which is the order the client reads them
// in. The result is the body of a single reply.
Bytes join(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// A reply that never comes: the client's timeout must cancel the batch.
const Bytes kSilence = {0x00};

// One server serves one client: its thread accepts a single connection and answers until the
// client leaves, a scripted empty reply comes up, a wait runs out or the destructor stops it. The
// test's thread and the server's thread share batches_, under the mutex, and the stop flag; the
// port and the replies are set before the thread starts and do not change afterwards.
class FakeSqlServer {
 public:
  // Replies by batch text; an empty reply closes the connection, as a server that dies.
  explicit FakeSqlServer(std::map<QString, Bytes> replies, bool refuseLogin = false)
      : replies_(std::move(replies)), refuseLogin_(refuseLogin) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    // The port is left at zero, so the system picks a free one and getsockname reads it back.
    // Tests running at the same time therefore do not fight over a number.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    // When the socket cannot be set up the port stays 0 and no thread starts, so the test sees it
    // as a failed open.
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        listen(listener_, 1) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      return;
    }
    port_ = ntohs(address.sin_port);
    // Started last, when the socket listens and the port is known. A client that connects before
    // accept runs waits in the listen queue.
    thread_ = std::thread([this] { serve(); });
  }

  ~FakeSqlServer() {
    stop_ = true;
    // The thread polls the listener and reads the members, so it must be over before the socket is
    // closed and they are destroyed. An idle wait notices the stop flag within about 100 ms.
    if (thread_.joinable()) thread_.join();
    ::close(listener_);
  }

  int port() const { return port_; }
  // The batch texts received so far, in order.
  std::vector<QString> batches() const {
    // A copy is returned under the lock, so a test can walk the list while the thread records more
    // batches.
    std::lock_guard<std::mutex> lock(mutex_);
    return batches_;
  }
  // The port goes after the host and a comma. The refused login test looks for this same password
  // in the error texts, so changing it here alone would leave that check looking for nothing.
  QString connectionString() const {
    return QStringLiteral(
               "PROVIDER=SQLOLEDB;Server=127.0.0.1,%1;Database =ORVOLAN;UId=sa;Pwd=clave123;"
               "Connect Timeout=3;")
        .arg(port_);
  }

 private:
  // Waits up to 100 turns of 100 ms, about 10 seconds, in short turns so that the stop flag is
  // seen soon. A closed connection also counts as ready, and recv then reports it.
  bool wait(int fd) {
    for (int i = 0; i < 100 && !stop_; ++i) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 100) > 0) return true;
    }
    return false;
  }

  // TCP may hand over fewer bytes than asked, so it reads until the block is full, and the waiting
  // time starts anew for each piece. A size of 0 succeeds at once, as for a packet that is a
  // header and nothing else.
  bool readAll(int fd, unsigned char* out, size_t size) {
    size_t got = 0;
    while (got < size) {
      if (!wait(fd)) return false;
      const ssize_t n = recv(fd, out + got, size - got, 0);
      if (n <= 0) return false;
      got += size_t(n);
    }
    return true;
  }

  // Gathers the packets of one message into a single body, so a long batch split by the driver is
  // seen whole. On false the body may hold part of a message and must not be used.
  bool readMessage(int fd, int& type, Bytes& body) {
    body.clear();
    for (;;) {
      unsigned char header[8];
      if (!readAll(fd, header, 8)) return false;
      type = header[0];
      // High byte first, unlike the numbers put16 writes, and the header counts too: 00 2A is 42,
      // so 34 bytes of body follow.
      const size_t length = size_t((header[2] << 8) | header[3]);
      // A smaller length would wrap round in the unsigned subtraction below and ask for a huge
      // buffer.
      if (length < 8) return false;
      Bytes part(length - 8);
      if (!readAll(fd, part.data(), part.size())) return false;
      body.insert(body.end(), part.begin(), part.end());
      // This bit marks the last packet of the message; until it comes the loop keeps adding.
      if (header[1] & 0x01) return true;
    }
  }

  // Sends the whole body as one packet marked as the last. The length goes high byte first and
  // includes the 8 bytes of the header: a lone done token of 13 bytes gives 21, or 00 15.
  static void reply(int fd, const Bytes& body) {
    Bytes packet = {0x04,
                    0x01,
                    (unsigned char)((body.size() + 8) >> 8),
                    (unsigned char)((body.size() + 8) & 0xff),
                    0,
                    0,
                    1,
                    0};
    packet.insert(packet.end(), body.begin(), body.end());
    // Without MSG_NOSIGNAL, writing to a client that has already gone would raise SIGPIPE and end
    // the test process.
    send(fd, packet.data(), packet.size(), MSG_NOSIGNAL);
  }

  void serve() {
    // Waiting before accept lets the destructor stop a server nobody connected to; accept alone
    // would block and the join with it.
    if (!wait(listener_)) return;
    const int client = accept(listener_, nullptr, nullptr);
    if (client < 0) return;
    int type = 0;
    Bytes body;
    // Each message is answered by its type alone, with no memory of the login. A type not listed
    // below gets no answer.
    while (readMessage(client, type, body)) {
      if (type == 0x12) {  // pre-login: version 16, no encryption
        reply(client, {0x00, 0, 11, 0, 6, 0x01, 0, 17, 0, 1, 0xFF, 16, 0, 0x07, 0xD0, 0, 0, 0x02});
      } else if (type == 0x10 && refuseLogin_) {
        // The connection is not closed after the refusal; the loop reads on until the client hangs
        // up.
        reply(client, join({message(true, 18456, 14, QStringLiteral("Login failed for user 'sa'.")),
                            done(kDoneError)}));
      } else if (type == 0x10) {  // login: accepted as TDS 7.4, in database ORVOLAN
        Bytes ack = {0x01, 0x74, 0x00, 0x00, 0x04};
        putText(ack, QStringLiteral("Microsoft SQL Server"), false);
        ack.insert(ack.end(), {16, 0, 0x07, 0xD0});
        Bytes token = {0xAD};
        put16(token, unsigned(ack.size()));
        token.insert(token.end(), ack.begin(), ack.end());
        // The login announces ORVOLAN, the database the default database test expects before any
        // USE is sent.
        reply(client, join({databaseChange(QStringLiteral("ORVOLAN"), QStringLiteral("master")),
                            token, done(0)}));
      } else if (type == 0x06) {  // attention: acknowledged
        // The client that cancels a batch has to read this acknowledgement before it can use the
        // connection again.
        reply(client, done(0x20));
      } else if (type == 0x01 && body.size() >= 4) {  // a batch after its headers
        // The headers begin with their own total length, low byte first and these four bytes
        // included, so it is also where the text starts: with 22, the text begins at body[22]. The
        // last byte is widened before its shift so that it cannot overflow an int.
        const size_t headers = body[0] | (body[1] << 8) | (body[2] << 16) | (size_t(body[3]) << 24);
        QString text;
        // Two bytes make one UTF-16 unit. The bound leaves out an odd byte at the end, and a
        // header length past the body gives an empty text.
        for (size_t i = headers; i + 1 < body.size(); i += 2)
          text += QChar(body[i] | (body[i + 1] << 8));
        {
          // Recorded before the reply goes out, so a test that has its answer already finds the
          // batch in the list. The lock is released before sending.
          std::lock_guard<std::mutex> lock(mutex_);
          batches_.push_back(text);
        }
        // The whole text must match exactly. A batch that arrives with one letter changed gets the
        // plain success below, with no rows, and the test that expected them fails.
        const auto found = replies_.find(text);
        if (found != replies_.end() && found->second.empty()) break;
        // Going on with the loop, rather than sleeping, is what lets the server read the client's
        // attention message and acknowledge it.
        if (found != replies_.end() && found->second == kSilence) continue;  // until cancelled
        // A batch without a script, such as one the driver sends by itself, succeeds with no rows.
        reply(client, found != replies_.end() ? found->second : done(0));
      }
    }
    ::close(client);
  }

  std::map<QString, Bytes> replies_;
  mutable std::mutex mutex_;
  std::vector<QString> batches_;
  bool refuseLogin_ = false;
  int listener_ = -1;
  int port_ = 0;
  // Atomic because the destructor sets it on the test's thread while the server's thread reads it
  // between polls.
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// Uses EXPECT because an ASSERT cannot be used in a function that returns a value. The engine is
// returned even when the open fails, so a test that depends on it checks isOpen.
std::unique_ptr<Engine> openOn(const FakeSqlServer& server) {
  auto engine = createOdbcEngine();
  std::vector<EngineError> errors;
  EXPECT_TRUE(engine->open(server.connectionString(), 3, errors))
      << (errors.empty() ? std::string() : errors[0].description.toStdString());
  return engine;
}

TEST(OdbcFreeTds, DuplicateKeyComesBackAsSqlServerGivesItThroughSqloledb) {
  const QString insert = QStringLiteral("INSERT INTO ZX_ALMACEN VALUES (1)");
  FakeSqlServer server(
      {{insert,
        join({message(true, 2627, 14,
                      QStringLiteral("Violation of PRIMARY KEY constraint 'PK_ZX'. Cannot insert "
                                     "duplicate key in object 'dbo.ZX_ALMACEN'.")),
              message(false, 3621, 0, QStringLiteral("The statement has been terminated.")),
              done(kDoneError)})}});
  auto engine = openOn(server);
  ASSERT_TRUE(engine->isOpen());

  const EngineOutcome outcome = engine->execute(insert, 10);
  // Two messages came before a single done token, and each one must become an error of its own,
  // the information message of severity 0 included.
  ASSERT_EQ(outcome.errors.size(), 2u);
  EXPECT_EQ(outcome.errors[0].nativeError, 2627);
  EXPECT_EQ(outcome.errors[0].sqlState, QLatin1String("23000"));
  // The same number is expected for the foreign key failure 547 in the next test: both are broken
  // constraints.
  EXPECT_EQ(outcome.errors[0].number, -2147217873);
  EXPECT_EQ(outcome.errors[0].description.toStdString(),
            "Violation of PRIMARY KEY constraint 'PK_ZX'. Cannot insert duplicate key in object "
            "'dbo.ZX_ALMACEN'.");
  EXPECT_EQ(outcome.errors[0].source, QLatin1String("Microsoft OLE DB Provider for SQL Server"));
  EXPECT_EQ(outcome.errors[1].nativeError, 3621);
  EXPECT_EQ(outcome.errors[1].description, QLatin1String("The statement has been terminated."));
  EXPECT_TRUE(engine->isOpen());
}

TEST(OdbcFreeTds, ABatchIsReadToItsEndWithRowsCountsAndErrorsInOrder) {
  // The text goes as it is, accents included: the server only answers it when it arrives intact.
  const QString batch =
      QStringLiteral("UPDATE A SET N = N'Ñandú'; SELECT ...; INSERT B ...; UPDATE C ...");
  FakeSqlServer server(
      {{batch, join({done(kDoneCount | kDoneMore, 2),
                     intAndTextRow(QStringLiteral("ID"), 7, QStringLiteral("NOMBRE"),
                                   QStringLiteral("Depósito Ñuñoa")),
                     done(kDoneCount | kDoneMore, 1),
                     message(true, 547, 16,
                             QStringLiteral("The INSERT statement conflicted "
                                            "with the FOREIGN KEY constraint.")),
                     done(kDoneError | kDoneMore), done(kDoneCount, 4)})}});
  auto engine = openOn(server);
  const EngineOutcome outcome = engine->execute(batch, 10);
  // Only the SELECT brings a result; the statements that just report a count or an error add none.
  ASSERT_EQ(outcome.results.size(), 1u);
  ASSERT_EQ(outcome.results[0].columns.size(), 2u);
  EXPECT_EQ(outcome.results[0].columns[0].type, adInteger);
  EXPECT_EQ(outcome.results[0].columns[1].type, adVarWChar);
  EXPECT_EQ(outcome.results[0].columns[1].definedSize, 50);
  ASSERT_EQ(outcome.results[0].rows.size(), 1u);
  EXPECT_EQ(outcome.results[0].rows[0][0], QVariant(7));
  EXPECT_EQ(outcome.results[0].rows[0][1].toString(), QStringLiteral("Depósito Ñuñoa"));
  // The script holds three counts: 2 for the UPDATE, 1 for the SELECT and 4 after the failed
  // INSERT. The outcome must keep the 2, neither the last count nor their sum of 7.
  EXPECT_EQ(outcome.recordsAffected, 2);  // what ran before the failure
  ASSERT_EQ(outcome.errors.size(), 1u);
  EXPECT_EQ(outcome.errors[0].nativeError, 547);
  EXPECT_EQ(outcome.errors[0].number, -2147217873);
  EXPECT_TRUE(engine->isOpen());
}

// Without a UTF-8 locale the batch still reaches the server intact, and both kinds of text
// column come back whole.
TEST(OdbcFreeTds, TextCrossesWholeWhateverTheProcessLocale) {
  // Copied into a string because a later setlocale call may overwrite the text the pointer refers
  // to.
  const std::string before = std::setlocale(LC_ALL, nullptr);
  const QString texto = QStringLiteral("Añejo Ñandú ¿qué? €");
  const QString batch = QStringLiteral("SELECT NOMBRE, OTRO FROM A WHERE N = N'") + texto + "'";
  int probados = 0;
  for (const char* locale : {"C", "POSIX"}) {
    // A null answer means the system lacks that locale and nothing was changed, so it is skipped
    // without being counted.
    if (!std::setlocale(LC_ALL, locale)) continue;
    ++probados;
    // The literal is cut after some escapes because a hex escape takes in every hex digit that
    // follows: "\xF1ejo" would read the e as part of the number.
    FakeSqlServer server({{batch, join({varcharAndTextRow(QStringLiteral("NOMBRE"),
                                                          QByteArray("A\xF1"
                                                                     "ejo \xD1"
                                                                     "and\xFA \xBFqu\xE9? \x80"),
                                                          QStringLiteral("OTRO"), texto),
                                        done(kDoneCount, 1)})}});
    auto engine = openOn(server);
    const EngineOutcome outcome = engine->execute(batch, 10);
    EXPECT_TRUE(outcome.errors.empty()) << locale;
    ASSERT_EQ(outcome.results.size(), 1u)
        << locale << " sent: " << server.batches().back().toStdString();
    ASSERT_EQ(outcome.results[0].rows.size(), 1u) << locale;
    EXPECT_EQ(outcome.results[0].rows[0][0].toString(), texto) << locale;
    EXPECT_EQ(outcome.results[0].rows[0][1].toString(), texto) << locale;
  }
  std::setlocale(LC_ALL, before.c_str());
  // Keeps the test from passing when no locale could be set and the loop checked nothing.
  EXPECT_GT(probados, 0);
}

TEST(OdbcFreeTds, TranCountIsAskedOfTheServer) {
  FakeSqlServer server(
      {{QStringLiteral("SELECT @@TRANCOUNT"),
        join({intAndTextRow(QString(), 2, QStringLiteral("X"), QString()), done(kDoneCount, 1)})}});
  auto engine = openOn(server);
  EXPECT_EQ(engine->tranCount(), 2);  // no BEGIN was sent: the number is the server's
}

TEST(OdbcFreeTds, DefaultDatabaseIsTheServersAndFollowsUse) {
  // The scripts fix the exact text the engine must send, brackets included. Any other spelling
  // would get a plain success with no database change, and the checks on the name or on the
  // refusal would fail.
  FakeSqlServer server(
      {{QStringLiteral("USE [OTRA]"),
        join({databaseChange(QStringLiteral("OTRA"), QStringLiteral("ORVOLAN")), done(0)})},
       {QStringLiteral("USE [NOHAY]"),
        join({message(true, 911, 16,
                      QStringLiteral("Database 'NOHAY' does not exist. Make sure that the name is "
                                     "entered correctly.")),
              done(kDoneError)})}});
  auto engine = openOn(server);
  EXPECT_EQ(engine->defaultDatabase(), QLatin1String("ORVOLAN"));
  std::vector<EngineError> errors;
  EXPECT_TRUE(engine->setDefaultDatabase(QStringLiteral("OTRA"), errors));
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(engine->defaultDatabase(), QLatin1String("OTRA"));

  // The errors vector is reused; it was checked to be empty above, so errors[0] comes from this
  // refusal.
  EXPECT_FALSE(engine->setDefaultDatabase(QStringLiteral("NOHAY"), errors));
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors[0].nativeError, 911);
  EXPECT_EQ(errors[0].number, -2147217900);
  EXPECT_EQ(engine->defaultDatabase(), QLatin1String("OTRA"));
  EXPECT_TRUE(engine->isOpen());
}

TEST(OdbcFreeTds, ARefusedLoginIsAnAuthenticationFailureWithoutThePassword) {
  FakeSqlServer server({}, true);
  // The engine is made by hand because openOn expects the open to succeed.
  auto engine = createOdbcEngine();
  std::vector<EngineError> errors;
  EXPECT_FALSE(engine->open(server.connectionString(), 3, errors));
  EXPECT_FALSE(engine->isOpen());
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors[0].nativeError, 18456);
  EXPECT_EQ(errors[0].number, -2147217843);
  EXPECT_EQ(errors[0].description, QLatin1String("Login failed for user 'sa'."));
  // Goes through all the errors and not just the first, since the password could turn up in one
  // added after the server's own.
  for (const auto& error : errors)
    EXPECT_FALSE(error.description.contains(QLatin1String("clave123")));
}

TEST(OdbcFreeTds, ABatchOverItsCommandTimeoutIsCancelledAndTheConnectionStays) {
  const QString slow = QStringLiteral("WAITFOR DELAY '00:01:00'");
  FakeSqlServer server({{slow, kSilence}});
  auto engine = openOn(server);
  // The 1 is the command timeout. The server stays silent, so the call can end just by the client
  // cancelling.
  const EngineOutcome outcome = engine->execute(slow, 1);
  ASSERT_FALSE(outcome.errors.empty());
  EXPECT_EQ(outcome.errors[0].sqlState, QLatin1String("HYT00"));
  EXPECT_EQ(outcome.errors[0].number, -2147217871);
  EXPECT_TRUE(engine->isOpen());
  // A batch after the timeout shows that the acknowledgement was read and nothing of the cancelled
  // batch was left over to be taken for this answer.
  EXPECT_TRUE(engine->execute(QStringLiteral("SELECT 1"), 10).errors.empty());
}

TEST(OdbcFreeTds, AServerThatGoesAwayIsALostConnectionAndTheEngineIsClosed) {
  const QString fatal = QStringLiteral("UPDATE ZX_ALMACEN SET CANTIDAD = 0");
  FakeSqlServer server({{fatal, Bytes()}});
  auto engine = openOn(server);
  ASSERT_TRUE(engine->isOpen());
  // A batch that works first shows that the loss below comes from the fatal batch and not from a
  // bad open.
  EXPECT_TRUE(engine->execute(QStringLiteral("SELECT 1"), 10).errors.empty());

  const EngineOutcome lost = engine->execute(fatal, 10);
  ASSERT_FALSE(lost.errors.empty());
  EXPECT_EQ(lost.errors[0].number, -2147467259);
  EXPECT_FALSE(engine->isOpen());

  // The server has hung up and accepts no one else, so this error comes from the closed engine
  // itself.
  const EngineOutcome after = engine->execute(QStringLiteral("SELECT 1"), 10);
  ASSERT_EQ(after.errors.size(), 1u);
  EXPECT_EQ(after.errors[0].number, 3709);
}

// The connection's isolation level reaches the driver, which asks the server for it: before
// the first batch when set before Open, at once when set on the open connection.
TEST(OdbcFreeTds, TheIsolationLevelReachesTheServer) {
  const QString nivel = QStringLiteral("SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED");
  // A text that was never sent gives the size of the list, one past the last position. So a
  // position below the size means sent, and one equal to it means not sent.
  auto posicion = [](const std::vector<QString>& lotes, const QString& texto) {
    return std::find(lotes.begin(), lotes.end(), texto) - lotes.begin();
  };
  {
    FakeSqlServer server({});
    Connection c;
    c.setIsolationLevel(adXactReadUncommitted);
    ASSERT_TRUE(c.Open(server.connectionString()));
    c.Execute(QStringLiteral("SELECT 1"));
    const auto lotes = server.batches();
    EXPECT_LT(posicion(lotes, nivel), posicion(lotes, QStringLiteral("SELECT 1")));
    // Needed beside the check above, which would also hold if the SELECT had never arrived and its
    // position were the size.
    EXPECT_LT(posicion(lotes, QStringLiteral("SELECT 1")), long(lotes.size()));
    c.Close();
  }
  FakeSqlServer server({});
  Connection c;
  ASSERT_TRUE(c.Open(server.connectionString()));
  c.Execute(QStringLiteral("SELECT 1"));
  EXPECT_EQ(posicion(server.batches(), nivel), long(server.batches().size()));  // not asked
  c.setIsolationLevel(adXactReadUncommitted);
  EXPECT_EQ(c.IsolationLevel(), adXactReadUncommitted);
  c.Execute(QStringLiteral("SELECT 2"));
  const auto lotes = server.batches();
  EXPECT_LT(posicion(lotes, QStringLiteral("SELECT 1")), posicion(lotes, nivel));
  // With SELECT 1, the level and SELECT 2 the positions are 0, 1 and 2. A level never sent would
  // be at the size of the list, and this check would fail.
  EXPECT_LT(posicion(lotes, nivel), posicion(lotes, QStringLiteral("SELECT 2")));
  c.Close();
}

}  // namespace
}  // namespace ado
