#include <gtest/gtest.h>

#include "OdbcDatabase.h"
#include "OdbcDiagnostics.h"
#include "TsqlGrammar.h"

using host::OdbcDiagnostic;

// Diagnostic records in the form the drivers give them: the FreeTDS and driver manager texts of a failed
// connection as they came on this machine, and SQL Server's messages as FreeTDS passes them on (SQLSTATE,
// the message number as the native error, the severity where the driver reports it).

TEST(OdbcDiagnostics, FirstErrorTakesNumberSeverityAndTextOfTheFirstErrorRecord) {
  struct Case {
    const char* name;
    std::vector<OdbcDiagnostic> records;
    int number, severity;  // 0, 0: no error
    const char* text;
  } cases[] = {
      {"missing_object_with_severity",
       {{"42S02", 208, "[unixODBC][FreeTDS][SQL Server]Invalid object name 'dbo.GTabChybi'.", 16}},
       208,
       16,
       "Invalid object name 'dbo.GTabChybi'."},
      {"deadlock_without_severity_field",
       {{"40001", 1205,
         "[FreeTDS][SQL Server]Transaction (Process ID 53) was deadlocked on lock resources with another "
         "process "
         "and has been chosen as the deadlock victim. Rerun the transaction.",
         std::nullopt}},
       1205,
       13,
       "Transaction (Process ID 53) was deadlocked on lock resources with another process and has been "
       "chosen "
       "as the deadlock victim. Rerun the transaction."},
      {"raiserror_severity_from_field",
       {{"42000", 50000, "[FreeTDS][SQL Server]Paleta je plná.", 11}},
       50000,
       11,
       "Paleta je plná."},
      {"duplicate_key_defaults_to_16",
       {{"23000", 2627,
         "[FreeTDS][SQL Server]Violation of PRIMARY KEY constraint 'PK__GTabA'. Cannot insert duplicate key "
         "in "
         "object 'dbo.GTabA'. The duplicate key value is (1).",
         std::nullopt}},
       2627,
       16,
       "Violation of PRIMARY KEY constraint 'PK__GTabA'. Cannot insert duplicate key in object 'dbo.GTabA'. "
       "The "
       "duplicate key value is (1)."},
      {"messages_before_the_error_are_skipped",
       {{"01000", 0, "[FreeTDS][SQL Server]Krok 1 hotov", 0},
        {"01000", 5701, "[FreeTDS][SQL Server]Changed database context to 'Orbeno'.", std::nullopt},
        {"42000", 2714, "[FreeTDS][SQL Server]There is already an object named 'GTabA' in the database.", 16},
        {"42S02", 208, "[FreeTDS][SQL Server]Invalid object name 'X'.", 16}},
       2714,
       16,
       "There is already an object named 'GTabA' in the database."},
      {"drop_of_a_missing_object_is_16",
       {{"42S02", 3701,
         "[FreeTDS][SQL Server]Cannot drop the table 'dbo.GTabX', because it does not exist or you do not "
         "have permission.",
         std::nullopt}},
       3701,
       16,
       "Cannot drop the table 'dbo.GTabX', because it does not exist or you do not have permission."},
      {"raiserror_severity_10_is_a_message",
       {{"01000", 50000, "[FreeTDS][SQL Server]Jen zpráva", 10}},
       0,
       0,
       ""},
      // A driver that reports severity 10 under another SQLSTATE class: the severity alone makes it a
      // message.
      {"severity_10_under_another_state_is_a_message",
       {{"42000", 50000, "[FreeTDS][SQL Server]Jen zpráva", 10}},
       0,
       0,
       ""},
      {"print_without_severity_is_a_message",
       {{"01000", 0, "[FreeTDS][SQL Server]hotovo", std::nullopt}},
       0,
       0,
       ""},
      {"lost_connection_is_fatal",
       {{"08S01", 20004, "[FreeTDS][SQL Server]Read from the server failed", std::nullopt}},
       20004,
       20,
       "Read from the server failed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto e = host::firstError(c.records);
    if (c.number == 0) {
      EXPECT_FALSE(e.has_value());
      continue;
    }
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->number(), c.number);
    EXPECT_EQ(e->severity(), c.severity);
    EXPECT_STREQ(e->what(), c.text);
  }
}

TEST(OdbcDiagnostics, PlainMessageDropsOnlyTheLeadingBracketedPrefixes) {
  // The line end that closes a server message goes together with the prefixes.
  EXPECT_EQ(host::plainMessage("[unixODBC][FreeTDS][SQL Server]Invalid column name 'X'.\r\n"),
            "Invalid column name 'X'.");
  EXPECT_EQ(host::plainMessage("no such table: TabUziv (1)"), "no such table: TabUziv (1)");
  // Stripping stops at the first character that is not part of a leading bracket, so [1] inside
  // the text stays.
  EXPECT_EQ(host::plainMessage("[SQLite]bad value [1] in column"), "bad value [1] in column");
  // A record made of prefixes alone leaves an empty text, which callers have to be ready for.
  EXPECT_EQ(host::plainMessage("[unixODBC][Driver Manager]"), "");
}

TEST(OdbcDiagnostics, ConnectFailuresSayInOneSentenceWhatWentWrong) {
  const std::string conn = "Driver=FreeTDS;Server=db1;Port=1433;UID=sa";
  // The sentence depends on all the records, not just the first. A refused login is recognised
  // although a general connection failure follows it, and the unknown host is found in the third
  // record. A reason is added after the colon only where it tells more: the Unable to connect
  // texts merely repeat the sentence and are left out. For a missing driver or data source, the
  // name comes from the connection string, so those cases bring their own.
  struct Case {
    const char* name;
    std::vector<OdbcDiagnostic> records;
    std::string connection;
    const char* text;
  } cases[] = {
      {"driver_not_registered",
       {{"01000", 0, "[unixODBC][Driver Manager]Can't open lib 'FreeTDX' : file not found", std::nullopt}},
       "Driver=FreeTDX;Server=db1",
       "the ODBC driver 'FreeTDX' is not installed (odbcinst -q -d lists the installed drivers)"},
      {"data_source_not_defined",
       {{"IM002", 0, "[unixODBC][Driver Manager]Data source name not found and no default driver specified",
         std::nullopt}},
       "DSN=OrbenoKopie",
       "the ODBC data source 'OrbenoKopie' is not defined (odbcinst -q -s lists the data sources)"},
      {"refused_or_no_server",
       {{"HY000", 0, "[FreeTDS][SQL Server]Unable to connect to data source", std::nullopt},
        {"08S01", 20009,
         "[FreeTDS][SQL Server]Unable to connect: Adaptive Server is unavailable or does not exist",
         std::nullopt},
        {"08S01", 20009,
         "[FreeTDS][SQL Server]Unable to connect: Adaptive Server is unavailable or does not exist",
         std::nullopt}},
       conn,
       "the database server cannot be reached (Driver=FreeTDS;Server=db1;Port=1433;UID=sa)"},
      {"unknown_host_keeps_the_reason",
       {{"HY000", 0, "[FreeTDS][SQL Server]Unable to connect to data source", std::nullopt},
        {"08S01", 20009,
         "[FreeTDS][SQL Server]Unable to connect: Adaptive Server is unavailable or does not exist",
         std::nullopt},
        {"01000", 20013, "[FreeTDS][SQL Server]Unknown host machine name.", std::nullopt}},
       conn,
       "the database server cannot be reached (Driver=FreeTDS;Server=db1;Port=1433;UID=sa): Unknown host "
       "machine "
       "name."},
      {"login_failed",
       {{"28000", 18456, "[FreeTDS][SQL Server]Login failed for user 'sa'.", std::nullopt},
        {"HY000", 0, "[FreeTDS][SQL Server]Unable to connect to data source", std::nullopt}},
       conn,
       "the server refused the login (Driver=FreeTDS;Server=db1;Port=1433;UID=sa): Login failed for user "
       "'sa'."},
      {"database_not_open_to_the_login",
       {{"42000", 4060,
         "[FreeTDS][SQL Server]Cannot open database \"Kopie\" requested by the login. The login failed.",
         std::nullopt}},
       conn,
       "the server refused the login (Driver=FreeTDS;Server=db1;Port=1433;UID=sa): Cannot open database "
       "\"Kopie\" requested by the login. The login failed."},
      {"login_timeout",
       {{"HYT00", 0, "[FreeTDS][SQL Server]Login timeout expired", std::nullopt}},
       conn,
       "the database server did not answer in time (Driver=FreeTDS;Server=db1;Port=1433;UID=sa): Login "
       "timeout expired"},
      {"other_driver",
       {{"HY000", 0, "[SQLite]connect failed", std::nullopt}},
       "Driver=SQLite3;Database=/nie/x.db",
       "the database server cannot be reached (Driver=SQLite3;Database=/nie/x.db)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The connection string is copied into the sentence as it is given, so a caller has to pass
    // one that holds no password.
    EXPECT_EQ(host::connectFailureText(c.records, c.connection), c.text);
  }
}

TEST(OdbcDiagnostics, ServerVersionNumberTakesMajorMinorAndBuild) {
  // The number packs major into the top 8 bits, minor into the next 8 and build into the low 16.
  // For 10.50.6000.34 that is 0A, 32 and 1770 in hex, so 0x0A321770. A fourth part is ignored, and
  // newer versions compare as greater numbers.
  struct Case {
    const char* text;
    std::int32_t number;
  } cases[] = {
      {"11.0.3000.0", 0x0B000BB8},                               // 2012 SP1
      {"15.0.2000.5", 0x0F0007D0},                               // 2019 RTM
      {"16.0.4135.4", 0x10001027},                               // 2022 CU
      {"10.50.6000.34", 0x0A321770}, {"8.00.2039", 0x080007F7},  // three parts, as 2000 reports it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(host::serverVersionNumber(c.text), c.number);
  }
  // Fewer than three parts, a part that is not a number, or anything after the last digit is
  // refused. In 15.0.70000.1 the build exceeds 65535 and would spill into the bits of the minor
  // version.
  for (const char* bad :
       {"", "15", "15.0", "15.0.x", "15.0.70000.1", "Microsoft SQL Server 2019", "15.0.2000 "}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(host::serverVersionNumber(bad), std::invalid_argument);
  }
}

TEST(OdbcDiagnostics, DecimalValuesLoseNoDigit) {
  using com::Variant;
  // A decimal becomes a double when the double gives back the same digits, and stays text
  // otherwise. Zeros at the end of the scale do not count, so 12.500000 is 12.5.
  // 1234567890123.456789 has 19 significant digits, more than the 15 to 17 a double keeps, so it
  // stays text. 0.001 has no exact binary form either, yet its digits survive, so it is a number.
  struct Case {
    const char* name;
    const char* text;
    Variant value;
  } cases[] = {
      {"scale_zeros_dropped", "12.500000", Variant(12.5)},
      {"whole", "42", Variant(42.0)},
      {"negative", "-0.250", Variant(-0.25)},
      {"zero", "0.000000", Variant(0.0)},
      {"leading_point", ".5", Variant(0.5)},
      {"more_digits_than_a_double_keeps", "1234567890123.456789", Variant::fromUtf8("1234567890123.456789")},
      {"numeric_38", "99999999999999999999999999999999999999",
       Variant::fromUtf8("99999999999999999999999999999999999999")},
      {"tenth_of_a_cent", "0.001", Variant(0.001)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(host::decimalValue(c.text), c.value);
  }
  // Only a point separates the fraction; a comma throws instead of being read as 12 or 125.
  EXPECT_THROW(host::decimalValue("12,5"), std::invalid_argument);
}

TEST(OdbcDiagnostics, TheSessionBatchesAreTsql) {
  // The SQLite tests cannot show that these two batches are valid for SQL Server, so they are run
  // through the grammar here. An empty list means that both parsed; a failure would be listed in
  // the test's output.
  EXPECT_EQ(tsql::GrammarFailures({host::OdbcDatabase::kSessionSettings, host::OdbcDatabase::kServerInfo}),
            std::vector<std::string>{});
}
