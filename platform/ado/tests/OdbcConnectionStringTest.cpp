/*
 * Checks how an ADO connection string becomes one that an ODBC driver accepts, and how such
 * strings are split and masked. Most cases are rows of one table that a parameterised test sends
 * through mapToOdbc with fixed settings, comparing the whole output text, so key order and the
 * closing semicolon count too. The other tests change those settings, read them from the
 * environment, or call the splitter and the password masker directly. Nothing here opens a
 * connection.
 */
#include "platform/ado/OdbcConnectionString.h"

#include <gtest/gtest.h>

namespace ado {
namespace {

// Fixed values, so the expected strings don't depend on the ORVOLAN_ODBC_ variables of the
// machine. Returned by value: a test may alter its copy before mapping without touching the
// others.
OdbcSettings testSettings() {
  OdbcSettings settings;
  settings.sqlServerDriver = QStringLiteral("FreeTDS");
  settings.tdsVersion = QStringLiteral("7.4");
  settings.oracleDriver = QStringLiteral("Oracle 19 ODBC driver");
  return settings;
}

// One row of the table. The text in what is for the reader only, as the test body doesn't use it.
// A timeout of -1 stands for an input without a timeout key.
struct MappingCase {
  const char* what;
  const char* input;
  const char* expected;  // nullptr: the mapping must fail
  OdbcTarget target;
  int timeout;
};

class OdbcMapping : public ::testing::TestWithParam<MappingCase> {};

TEST_P(OdbcMapping, GivesTheDriverString) {
  const MappingCase& c = GetParam();
  const OdbcConnectionMapping mapping = mapToOdbc(QString::fromUtf8(c.input), testSettings());
  // A refused string must come with a message. The early return leaves target and timeout
  // unchecked, so in a row with a null expected they are only there to fill the struct.
  if (c.expected == nullptr) {
    EXPECT_FALSE(mapping.ok) << mapping.connectionString.toStdString();
    EXPECT_FALSE(mapping.error.isEmpty());
    return;
  }
  // Stops the case here with the mapper's own message; the comparisons below would only add noise
  // after a failed mapping.
  ASSERT_TRUE(mapping.ok) << mapping.error.toStdString();
  EXPECT_EQ(mapping.connectionString.toStdString(), c.expected);
  EXPECT_EQ(mapping.target, c.target);
  EXPECT_EQ(mapping.timeoutSeconds, c.timeout);
}

// Examples of the rules the rows fix: srv\ORVOLAN alone stays in Server, but srv\ORVOLAN,1500
// gives Server=srv;Port=1500, the instance being dropped. The value a;b}c is braced with its }
// doubled, {a;b}}c}, since a bare semicolon would end it. A timeout key leaves the string and
// comes back in timeoutSeconds, also on the ODBC pass-through.
INSTANTIATE_TEST_SUITE_P(
    Cases, OdbcMapping,
    ::testing::Values(
        MappingCase{
            "as the program builds it",
            "PROVIDER=SQLOLEDB;Server=srv01;Database =ORVOLAN;UId=sa;Pwd=secreto;Connect "
            "Timeout=5;",
            "Driver={FreeTDS};Server=srv01;Database=ORVOLAN;UID=sa;PWD=secreto;TDS_Version=7.4;",
            OdbcTarget::SqlServer, 5},
        MappingCase{
            "host,port", "Provider=SQLOLEDB;Server=10.0.0.5,1450;Database=DB;UId=u;Pwd=p;",
            "Driver={FreeTDS};Server=10.0.0.5;Port=1450;Database=DB;UID=u;PWD=p;TDS_Version=7.4;",
            OdbcTarget::SqlServer, -1},
        MappingCase{
            "host:port", "Provider=SQLOLEDB;Server=srv:1433;Database=DB;UId=u;Pwd=p;",
            "Driver={FreeTDS};Server=srv;Port=1433;Database=DB;UID=u;PWD=p;TDS_Version=7.4;",
            OdbcTarget::SqlServer, -1},
        MappingCase{"named instance",
                    "Provider=SQLOLEDB;Server=srv\\ORVOLAN;Database=DB;UId=u;Pwd=p;",
                    "Driver={FreeTDS};Server=srv\\ORVOLAN;Database=DB;UID=u;PWD=p;TDS_Version=7.4;",
                    OdbcTarget::SqlServer, -1},
        MappingCase{
            "instance and port: the port wins",
            "Provider=SQLOLEDB;Server=srv\\ORVOLAN,1500;Database=DB;UId=u;Pwd=p;",
            "Driver={FreeTDS};Server=srv;Port=1500;Database=DB;UID=u;PWD=p;TDS_Version=7.4;",
            OdbcTarget::SqlServer, -1},
        MappingCase{"(local)", "Provider=SQLOLEDB;Server=(local);Database=DB;UId=u;Pwd=p;",
                    "Driver={FreeTDS};Server=localhost;Database=DB;UID=u;PWD=p;TDS_Version=7.4;",
                    OdbcTarget::SqlServer, -1},
        MappingCase{
            "ADO's other key names, any case, blanks around keys",
            "provider = SQLOLEDB.1 ; data source = srv ; initial catalog = DB ; user id = u ; "
            "password = p ; connection timeout = 30",
            "Driver={FreeTDS};Server=srv;Database=DB;UID=u;PWD=p;TDS_Version=7.4;",
            OdbcTarget::SqlServer, 30},
        MappingCase{"the appended reconnect timeout after a trailing ;",
                    "PROVIDER=SQLOLEDB;Server=s;Database =D;UId=u;Pwd=p;;Connect Timeout=5",
                    "Driver={FreeTDS};Server=s;Database=D;UID=u;PWD=p;TDS_Version=7.4;",
                    OdbcTarget::SqlServer, 5},
        MappingCase{"values with ; { } are braced",
                    "Provider=SQLOLEDB;Server=s;Database=D;UId=u;Pwd=\"a;b}c\";",
                    "Driver={FreeTDS};Server=s;Database=D;UID=u;PWD={a;b}}c};TDS_Version=7.4;",
                    OdbcTarget::SqlServer, -1},
        MappingCase{
            "Windows login and application name",
            "Provider=SQLOLEDB;Server=s;Database=D;Integrated Security=SSPI;Application Name=Stock",
            "Driver={FreeTDS};Server=s;Database=D;Trusted_Connection=Yes;APP=Stock;TDS_Version=7."
            "4;",
            OdbcTarget::SqlServer, -1},
        MappingCase{
            "Oracle", "Provider=OraOLEDB.Oracle.1;Data Source=ORCL;User Id=scott;Password=tiger;",
            "Driver={Oracle 19 ODBC driver};DBQ=ORCL;UID=scott;PWD=tiger;", OdbcTarget::Oracle, -1},
        MappingCase{"ODBC passes through, timeout taken out",
                    "Driver=SQLite3;Database=/tmp/a b.db;Connect Timeout=5",
                    "Driver={SQLite3};Database=/tmp/a b.db;", OdbcTarget::Other, 5},
        MappingCase{"MSDASQL loses its Provider key",
                    "Provider=MSDASQL.1;DSN=ventas;UID=u;PWD={x;y}", "DSN=ventas;UID=u;PWD={x;y};",
                    OdbcTarget::Other, -1},
        MappingCase{"ADO's user and password arguments become UID and PWD",
                    "Provider=MSDASQL;Data Source=ventas;Initial Catalog=DB;User ID=u;Password=p",
                    "DSN=ventas;DATABASE=DB;UID=u;PWD=p;", OdbcTarget::Other, -1},
        MappingCase{"a DSN on the SQL Server driver is known as SQL Server",
                    "Driver={FreeTDS};Server=s;Database=D", "Driver={FreeTDS};Server=s;Database=D;",
                    OdbcTarget::SqlServer, -1},
        MappingCase{"a port that is not a number", "Provider=SQLOLEDB;Server=srv,abc;Database=DB;",
                    nullptr, OdbcTarget::SqlServer, -1},
        MappingCase{"a provider we have no driver for",
                    "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=c:\\x.mdb;", nullptr,
                    OdbcTarget::Other, -1}));

TEST(OdbcMappingSettings, OracleWithoutDriverSettingFailsClearlyWithoutPassword) {
  OdbcSettings settings = testSettings();
  // The rest of the settings stays valid, so the missing driver name is the one reason to fail.
  settings.oracleDriver.clear();
  const auto mapping = mapToOdbc(
      QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=ORCL;User Id=scott;Password=tiger;"),
      settings);
  EXPECT_FALSE(mapping.ok);
  // The message has to name the variable to set, or whoever reads it can't tell what is missing.
  EXPECT_TRUE(mapping.error.contains(QLatin1String("ORVOLAN_ODBC_ORACLE_DRIVER")));
  // The input carries the password, so an error that quoted the whole connection string would fail
  // here.
  EXPECT_FALSE(mapping.error.contains(QLatin1String("tiger")));
}

TEST(OdbcMappingSettings, DriverTdsVersionAndExtraComeFromSettings) {
  OdbcSettings settings = testSettings();
  settings.sqlServerDriver = QStringLiteral("ODBC Driver 18 for SQL Server");
  // An empty version drops the TDS_Version key altogether instead of writing it with no value.
  settings.tdsVersion.clear();
  // Goes last and exactly as written, which is why the result below has no closing semicolon while
  // the ones in the table do.
  settings.extra = QStringLiteral("ClientCharset=UTF-8;Encrypt=no");
  const auto mapping =
      mapToOdbc(QStringLiteral("PROVIDER=SQLOLEDB;Server=s;Database =D;UId=u;Pwd=p;"), settings);
  EXPECT_EQ(mapping.connectionString.toStdString(),
            "Driver={ODBC Driver 18 for SQL "
            "Server};Server=s;Database=D;UID=u;PWD=p;ClientCharset=UTF-8;Encrypt=no");
}

TEST(OdbcMappingSettings, EnvironmentDefaultsAndOverrides) {
  // Cleared first, or a value set in the shell that runs the tests would be taken for a default.
  qunsetenv("ORVOLAN_ODBC_SQLSERVER_DRIVER");
  qunsetenv("ORVOLAN_ODBC_TDS_VERSION");
  qunsetenv("ORVOLAN_ODBC_ORACLE_DRIVER");
  OdbcSettings defaults = OdbcSettings::fromEnvironment();
  EXPECT_EQ(defaults.sqlServerDriver, QLatin1String("FreeTDS"));
  EXPECT_EQ(defaults.tdsVersion, QLatin1String("7.4"));
  EXPECT_TRUE(defaults.oracleDriver.isEmpty());

  qputenv("ORVOLAN_ODBC_ORACLE_DRIVER", "OracleODBC");
  qputenv("ORVOLAN_ODBC_TDS_VERSION", "7.3");
  const OdbcSettings set = OdbcSettings::fromEnvironment();
  // Cleared before the checks: the environment belongs to the whole process, and a later
  // fromEnvironment would pick these values up. They have already been read into set.
  qunsetenv("ORVOLAN_ODBC_ORACLE_DRIVER");
  qunsetenv("ORVOLAN_ODBC_TDS_VERSION");
  EXPECT_EQ(set.oracleDriver, QLatin1String("OracleODBC"));
  EXPECT_EQ(set.tdsVersion, QLatin1String("7.3"));
}

// Blanks around keys and plain values go. Inside quotes a semicolon is text and a doubled quote is
// one quote, so 'x;''y' gives x;'y; braces work alike, {p;}}q} giving p;}q. The empty piece
// between the two semicolons and the D without an equals sign yield no pair, which leaves three.
TEST(OdbcConnectionText, SplitsQuotedAndBracedValues) {
  const auto pairs = splitConnectionString(QStringLiteral(" A = 1 ;B='x;''y';C={p;}}q};;D"));
  ASSERT_EQ(pairs.size(), 3u);
  EXPECT_EQ(pairs[0], std::make_pair(QStringLiteral("A"), QStringLiteral("1")));
  EXPECT_EQ(pairs[1], std::make_pair(QStringLiteral("B"), QStringLiteral("x;'y")));
  EXPECT_EQ(pairs[2], std::make_pair(QStringLiteral("C"), QStringLiteral("p;}q")));
}

// The mask has to cover the value to its real end: with {a;b}}c}, stopping at the first semicolon
// would leave b}}c} readable. Everything else, blanks included, stays as it was, and an empty
// password gets the same four asterisks.
TEST(OdbcConnectionText, MasksEveryPasswordForm) {
  struct {
    const char* input;
    const char* expected;
  } cases[] = {
      {"PROVIDER=SQLOLEDB;Server=s;UId=sa;Pwd=secreto;Connect Timeout=5;",
       "PROVIDER=SQLOLEDB;Server=s;UId=sa;Pwd=****;Connect Timeout=5;"},
      {"Data Source=ORCL;User Id=scott;Password=tiger;",
       "Data Source=ORCL;User Id=scott;Password=****;"},
      {"DSN=x; PWD={a;b}}c};UID=u", "DSN=x; PWD=****;UID=u"},
      {"DSN=x; UID=u; PWD=", "DSN=x; UID=u; PWD=****"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(maskConnectionPasswords(QString::fromUtf8(c.input)).toStdString(), c.expected)
        << c.input;
  }
}

}  // namespace
}  // namespace ado
