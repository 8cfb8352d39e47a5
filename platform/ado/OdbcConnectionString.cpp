/*
 * Turns OLE DB or ODBC connection text into the string handed to the ODBC driver, and hides
 * passwords in text meant for display. mapToOdbc splits the text into pairs, takes the timeout and
 * the route from them, and passes the same pairs to one of three mapping functions. Those fill one
 * result struct: ok is set only once the string is complete, otherwise an error message is left. A
 * value braced by odbcValue can be read back by readEnclosed, so a semicolon inside it survives
 * both directions.
 */
#include "platform/ado/OdbcConnectionString.h"

#include <QRegularExpression>

namespace ado {

namespace {

QString environmentOr(const char* name, const QString& fallback) {
  const QString value = qEnvironmentVariable(name).trimmed();
  return value.isEmpty() ? fallback : value;
}

bool keyIs(const QString& key, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    if (key.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

// mapToOdbc reads the number under these keys and mapPassthrough drops the same keys, so both must
// go by one list.
bool isTimeoutKey(const QString& key) {
  return keyIs(key, {"Connect Timeout", "Connection Timeout"});
}

// A value that ends a quoted or braced run: the closing character doubled stands for itself.
QString readEnclosed(const QString& text, qsizetype& i, QChar close) {
  // On entry i stands on the opening character, on return just past the closing one, or at the end
  // of the text if the run is never closed. With {a}}b} the doubled brace gives one, so the value
  // is a}b.
  QString value;
  ++i;  // the opening character
  while (i < text.size()) {
    const QChar c = text.at(i);
    if (c == close) {
      if (i + 1 < text.size() && text.at(i + 1) == close) {
        value += close;
        i += 2;
        continue;
      }
      ++i;
      break;
    }
    value += c;
    ++i;
  }
  return value;
}

struct ServerParts {
  QString host;
  QString instance;
  QString port;
  // Turns false only for a port that is given but unusable; a server without a port stays ok.
  bool ok = true;
};

// "host", "host,port", "host:port", "host\instance", "host\instance,port", "tcp:host,port".
ServerParts parseServer(QString server) {
  ServerParts parts;
  server = server.trimmed();
  // The prefix must go before the colon test below: in "tcp:db1" its colon would otherwise pass
  // for the port separator.
  if (server.startsWith(QLatin1String("tcp:"), Qt::CaseInsensitive)) server = server.mid(4);
  qsizetype portAt = server.lastIndexOf(QLatin1Char(','));
  // A colon counts as the separator only when it is the sole one, so an IPv6 address such as ::1
  // stays whole.
  if (portAt < 0 && server.count(QLatin1Char(':')) == 1) portAt = server.indexOf(QLatin1Char(':'));
  if (portAt >= 0) {
    parts.port = server.mid(portAt + 1).trimmed();
    server = server.left(portAt).trimmed();
    bool numeric = false;
    const int port = parts.port.toInt(&numeric);
    // Empty text fails toInt, so "db1," is refused just like 0 or 65536.
    parts.ok = numeric && port > 0 && port < 65536;
  }
  // The port is already cut off here: "db1\SALES,1433" has left "db1\SALES", which splits into
  // host db1 and instance SALES.
  const qsizetype slash = server.indexOf(QLatin1Char('\\'));
  if (slash >= 0) {
    parts.instance = server.mid(slash + 1).trimmed();
    server = server.left(slash).trimmed();
  }
  // The names SQL Server clients accept for this machine.
  if (server.isEmpty() || server == QLatin1String(".") ||
      server.compare(QLatin1String("(local)"), Qt::CaseInsensitive) == 0) {
    server = QStringLiteral("localhost");
  }
  parts.host = server;
  return parts;
}

void append(QString& out, const QString& key, const QString& value) {
  out += key + QLatin1Char('=') + odbcValue(value) + QLatin1Char(';');
}

QString withExtra(QString text, const QString& extra) {
  const QString trimmed = extra.trimmed();
  if (trimmed.isEmpty()) return text;
  if (!text.isEmpty() && !text.endsWith(QLatin1Char(';'))) text += QLatin1Char(';');
  return text + trimmed;
}

// Gives -1 for negative or unreadable text, the same as no timeout key at all; 0 is kept as a
// value.
int parseTimeout(const QString& value) {
  bool ok = false;
  const int seconds = value.trimmed().toInt(&ok);
  return ok && seconds >= 0 ? seconds : -1;
}

}  // namespace

// Only the Oracle driver and the extra text can come out empty; mapOracle refuses to go on without
// the former and withExtra skips the latter.
OdbcSettings OdbcSettings::fromEnvironment() {
  OdbcSettings settings;
  settings.sqlServerDriver =
      environmentOr("ORVOLAN_ODBC_SQLSERVER_DRIVER", QStringLiteral("FreeTDS"));
  settings.tdsVersion = environmentOr("ORVOLAN_ODBC_TDS_VERSION", QStringLiteral("7.4"));
  settings.oracleDriver = environmentOr("ORVOLAN_ODBC_ORACLE_DRIVER", QString());
  settings.extra = qEnvironmentVariable("ORVOLAN_ODBC_EXTRA").trimmed();
  return settings;
}

// One forward pass: a round consumes a key, its value and the semicolon after it.
// Server=db1;Pwd="a;b" gives (Server, db1) and (Pwd, a;b). Repeated keys stay as separate pairs,
// and the reader of the list decides which one counts.
std::vector<std::pair<QString, QString>> splitConnectionString(const QString& text) {
  std::vector<std::pair<QString, QString>> pairs;
  qsizetype i = 0;
  while (i < text.size()) {
    const qsizetype equals = text.indexOf(QLatin1Char('='), i);
    const qsizetype semicolon = text.indexOf(QLatin1Char(';'), i);
    if (equals < 0 || (semicolon >= 0 && semicolon < equals)) {
      // A piece without "=" carries nothing.
      if (semicolon < 0) break;
      i = semicolon + 1;
      continue;
    }
    const QString key = text.mid(i, equals - i).trimmed();
    i = equals + 1;
    while (i < text.size() && text.at(i).isSpace()) ++i;
    QString value;
    // A text that ends right after "=" gives a null character here, which matches no opener, so
    // the key gets an empty value.
    const QChar first = i < text.size() ? text.at(i) : QChar();
    if (first == QLatin1Char('{')) {
      value = readEnclosed(text, i, QLatin1Char('}'));
    } else if (first == QLatin1Char('"') || first == QLatin1Char('\'')) {
      value = readEnclosed(text, i, first);
    } else {
      const qsizetype end = text.indexOf(QLatin1Char(';'), i);
      value = text.mid(i, end < 0 ? -1 : end - i).trimmed();
      i = end < 0 ? text.size() : end;
    }
    // Whatever stands between a closing quote and the next ";" is dropped.
    const qsizetype end = text.indexOf(QLatin1Char(';'), i);
    // A plain value leaves i on its semicolon and an enclosed one at or before it; searching again
    // from i serves both.
    i = end < 0 ? text.size() : end + 1;
    if (!key.isEmpty()) pairs.emplace_back(key, value);
  }
  return pairs;
}

QString odbcValue(const QString& value) {
  // a;b} is written as {a;b}}}, which readEnclosed turns back into a;b}. The emptiness test has to
  // precede front() and back(), which need at least one character.
  const bool needsBraces =
      value.contains(QLatin1Char(';')) || value.contains(QLatin1Char('{')) ||
      value.contains(QLatin1Char('}')) ||
      (!value.isEmpty() && (value.front().isSpace() || value.back().isSpace()));
  if (!needsBraces) return value;
  QString escaped = value;
  escaped.replace(QLatin1String("}"), QLatin1String("}}"));
  return QLatin1Char('{') + escaped + QLatin1Char('}');
}

QString maskConnectionPasswords(const QString& text) {
  // The enclosed forms are tried before the plain one, so a semicolon inside braces or quotes does
  // not end the password early: UID=sa;PWD={a;b}; becomes UID=sa;PWD=****;. Groups 1 and 2 put the
  // separator and the key back as they were.
  static const QRegularExpression password(
      QStringLiteral(
          R"((^|;)(\s*(?:pwd|password)\s*=\s*)(\{(?:[^}]|\}\})*\}?|"(?:[^"]|"")*"?|'(?:[^']|'')*'?|[^;]*))"),
      QRegularExpression::CaseInsensitiveOption);
  QString masked = text;
  masked.replace(password, QStringLiteral("\\1\\2****"));
  return masked;
}

namespace {

using Pairs = std::vector<std::pair<QString, QString>>;

// An OLE DB text for SQL Server as the driver's keys: server (with its port or instance),
// database, the login or the trusted one, application and workstation names.
void mapSqlServer(const Pairs& pairs, const OdbcSettings& settings,
                  OdbcConnectionMapping& mapping) {
  // Set before anything can fail, since the engine picks the error source from the target even
  // when the mapping is refused.
  mapping.target = OdbcTarget::SqlServer;
  QString server, database, user, password, app, workstation;
  bool trusted = false;
  // A later pair overwrites an earlier one under any of its aliases: Server=a;Data Source=b
  // connects to b.
  for (const auto& [key, value] : pairs) {
    if (keyIs(key, {"Server", "Data Source", "Address", "Addr", "Network Address"})) {
      server = value;
    } else if (keyIs(key, {"Database", "Initial Catalog"})) {
      database = value;
    } else if (keyIs(key, {"UId", "User ID", "User"})) {
      user = value;
    } else if (keyIs(key, {"Pwd", "Password"})) {
      password = value;
    } else if (keyIs(key, {"Application Name", "App"})) {
      app = value;
    } else if (keyIs(key, {"Workstation ID", "WSID"})) {
      workstation = value;
    } else if (keyIs(key, {"Integrated Security", "Trusted_Connection"})) {
      trusted = value.compare(QLatin1String("SSPI"), Qt::CaseInsensitive) == 0 ||
                value.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0 ||
                value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    }
  }
  const ServerParts parts = parseServer(server);
  if (!parts.ok) {
    mapping.error = QStringLiteral("El puerto indicado en el servidor \"%1\" no es válido.")
                        .arg(server.trimmed());
    return;
  }
  QString out;
  out += QLatin1String("Driver={") + settings.sqlServerDriver + QLatin1String("};");
  // FreeTDS takes a named instance inside Server; a given port makes the instance moot,
  // as it does for SQL Server's own clients.
  if (!parts.port.isEmpty()) {
    append(out, QStringLiteral("Server"), parts.host);
    append(out, QStringLiteral("Port"), parts.port);
  } else if (!parts.instance.isEmpty()) {
    append(out, QStringLiteral("Server"), parts.host + QLatin1Char('\\') + parts.instance);
  } else {
    append(out, QStringLiteral("Server"), parts.host);
  }
  if (!database.trimmed().isEmpty()) append(out, QStringLiteral("Database"), database.trimmed());
  // A trusted login leaves out UID and PWD even when the text gives them.
  if (trusted) {
    append(out, QStringLiteral("Trusted_Connection"), QStringLiteral("Yes"));
  } else {
    append(out, QStringLiteral("UID"), user);
    append(out, QStringLiteral("PWD"), password);
  }
  if (!app.isEmpty()) append(out, QStringLiteral("APP"), app);
  if (!workstation.isEmpty()) append(out, QStringLiteral("WSID"), workstation);
  if (!settings.tdsVersion.isEmpty())
    append(out, QStringLiteral("TDS_Version"), settings.tdsVersion);
  mapping.connectionString = withExtra(out, settings.extra);
  mapping.ok = true;
}

// An Oracle text through the installed Oracle driver, which must be named.
void mapOracle(const Pairs& pairs, const OdbcSettings& settings, OdbcConnectionMapping& mapping) {
  mapping.target = OdbcTarget::Oracle;
  if (settings.oracleDriver.isEmpty()) {
    mapping.error = QStringLiteral(
        "No está configurado el controlador ODBC de Oracle: indique su nombre en la variable de "
        "entorno ORVOLAN_ODBC_ORACLE_DRIVER.");
    return;
  }
  QString dataSource, user, password;
  for (const auto& [key, value] : pairs) {
    if (keyIs(key, {"Data Source", "DBQ", "Server"})) {
      dataSource = value;
    } else if (keyIs(key, {"User Id", "UId", "User"})) {
      user = value;
    } else if (keyIs(key, {"Password", "Pwd"})) {
      password = value;
    }
  }
  QString out = QLatin1String("Driver={") + settings.oracleDriver + QLatin1String("};");
  append(out, QStringLiteral("DBQ"), dataSource.trimmed());
  append(out, QStringLiteral("UID"), user);
  append(out, QStringLiteral("PWD"), password);
  mapping.connectionString = withExtra(out, settings.extra);
  mapping.ok = true;
}

// An ODBC text goes to the driver as it is, but for ADO's own names and keys.
void mapPassthrough(const Pairs& pairs, const OdbcSettings& settings,
                    OdbcConnectionMapping& mapping) {
  QString out;
  // Pairs are rewritten in their order rather than copied as text, so values quoted in the OLE DB
  // way come out in ODBC form; keys not named below keep their spelling.
  for (const auto& [key, value] : pairs) {
    // Provider and the timeout belong to ADO, not to the driver.
    if (keyIs(key, {"Provider"}) || isTimeoutKey(key)) continue;
    // ADO's own names for what ODBC calls UID, PWD, DSN and DATABASE.
    if (keyIs(key, {"User ID"})) {
      append(out, QStringLiteral("UID"), value);
    } else if (keyIs(key, {"Password"})) {
      append(out, QStringLiteral("PWD"), value);
    } else if (keyIs(key, {"Data Source"})) {
      append(out, QStringLiteral("DSN"), value);
    } else if (keyIs(key, {"Initial Catalog"})) {
      append(out, QStringLiteral("DATABASE"), value);
    } else if (keyIs(key, {"Driver"})) {
      out += key + QLatin1String("={") +
             QString(value).replace(QLatin1String("}"), QLatin1String("}}")) + QLatin1String("};");
    } else {
      append(out, key, value);
    }
    // For a DSN the target stays Other, and OdbcEngine::open goes by the name the connected server
    // reports instead.
    if (keyIs(key, {"Driver"}) &&
        value.compare(settings.sqlServerDriver, Qt::CaseInsensitive) == 0) {
      mapping.target = OdbcTarget::SqlServer;
    }
  }
  mapping.connectionString = out;
  mapping.ok = true;
}

}  // namespace

// The whole list is read before a route is chosen, because Provider may stand after Driver or DSN.
// A named provider outweighs a named driver: only without a provider does Driver or DSN lead to
// the passthrough. When no route fits, ok stays false.
OdbcConnectionMapping mapToOdbc(const QString& connectionString, const OdbcSettings& settings) {
  OdbcConnectionMapping mapping;
  const auto pairs = splitConnectionString(connectionString);

  QString provider;
  bool namesDriver = false;
  for (const auto& [key, value] : pairs) {
    if (keyIs(key, {"Provider"})) provider = value.trimmed();
    if (keyIs(key, {"Driver", "DSN", "FileDSN"})) namesDriver = true;
    if (isTimeoutKey(key)) mapping.timeoutSeconds = parseTimeout(value);
  }

  const QString upper = provider.toUpper();
  const bool sqlServer = upper.startsWith(QLatin1String("SQLOLEDB")) ||
                         upper.startsWith(QLatin1String("SQLNCLI")) ||
                         upper.startsWith(QLatin1String("MSOLEDBSQL"));
  const bool oracle =
      upper.contains(QLatin1String("ORAOLEDB")) || upper.startsWith(QLatin1String("MSDAORA"));
  // Without a provider ADO itself goes through ODBC, so such a text is taken as ODBC.
  const bool passthrough =
      upper.startsWith(QLatin1String("MSDASQL")) || (provider.isEmpty() && namesDriver);

  if (sqlServer) {
    mapSqlServer(pairs, settings, mapping);
  } else if (oracle) {
    mapOracle(pairs, settings, mapping);
  } else if (passthrough) {
    mapPassthrough(pairs, settings, mapping);
  } else {
    mapping.error =
        provider.isEmpty()
            ? QStringLiteral("La cadena de conexión no indica proveedor ni controlador ODBC.")
            : QStringLiteral("El proveedor \"%1\" no está disponible en esta instalación.")
                  .arg(provider);
  }
  return mapping;
}

}  // namespace ado
