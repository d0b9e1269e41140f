#include "OdbcDatabase.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>
#include <string.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

#include "JsonValues.h"
#include "com/WideString.h"

namespace host {

namespace {

// The casts in wide and utf8 reinterpret the character buffers without converting them, which
// works only while both types have the same size.
static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "unixODBC's wide characters are UTF-16 units");

// SQL Server's own column types and diagnostic field, as its drivers report them.
constexpr SQLSMALLINT kSsTime2 = -154;
constexpr SQLSMALLINT kSsTimestampOffset = -155;
constexpr SQLSMALLINT kDiagSsSeverity = -1151;
constexpr SQLSMALLINT kDiagSsLine = -1154;

//! The line of the batch a SQL Server driver gives a record, where it gives one.
int lineField(SQLSMALLINT type, SQLHANDLE handle, SQLSMALLINT record) {
  SQLUSMALLINT line = 0;
  if (SQL_SUCCEEDED(SQLGetDiagField(type, handle, record, kDiagSsLine, &line, SQL_IS_USMALLINT, nullptr)))
    return line;
  return 0;
}

const SQLWCHAR* wide(const std::u16string& s) {
  return reinterpret_cast<const SQLWCHAR*>(s.c_str());
}

std::string utf8(const SQLWCHAR* s, std::size_t n) {
  return com::toUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(s), n));
}

//! The severity a SQL Server driver gives a record, where it gives one.
std::optional<int> severityField(SQLSMALLINT type, SQLHANDLE handle, SQLSMALLINT record) {
  // Starts outside the accepted range, so a driver that reports success without writing the field
  // yields no severity instead of 0.
  SQLINTEGER severity = -1;
  if (SQL_SUCCEEDED(
          SQLGetDiagField(type, handle, record, kDiagSsSeverity, &severity, SQL_IS_INTEGER, nullptr)) &&
      severity >= 0 && severity <= 25)
    return static_cast<int>(severity);
  return std::nullopt;
}

//! Every diagnostic record the handle holds, oldest first, from a driver that speaks UTF-8 through the
//! narrow entry points.
std::vector<OdbcDiagnostic> narrowDiagnostics(SQLSMALLINT type, SQLHANDLE handle) {
  std::vector<OdbcDiagnostic> out;
  for (SQLSMALLINT i = 1;; ++i) {
    SQLCHAR state[6] = {};
    SQLINTEGER native = 0;
    std::vector<SQLCHAR> text(2048);
    SQLSMALLINT length = 0;
    SQLRETURN rc = SQLGetDiagRec(type, handle, i, state, &native, text.data(),
                                 static_cast<SQLSMALLINT>(text.size()), &length);
    if (!SQL_SUCCEEDED(rc)) break;
    OdbcDiagnostic d;
    d.sqlState.assign(reinterpret_cast<const char*>(state), 5);
    d.native = native;
    d.text.assign(
        reinterpret_cast<const char*>(text.data()),
        std::min<std::size_t>(static_cast<std::size_t>(std::max<SQLSMALLINT>(length, 0)), text.size() - 1));
    d.severity = severityField(type, handle, i);
    d.line = lineField(type, handle, i);
    out.push_back(std::move(d));
  }
  return out;
}

//! Every diagnostic record the handle holds, oldest first.
std::vector<OdbcDiagnostic> diagnostics(SQLSMALLINT type, SQLHANDLE handle, bool wideApi = true) {
  std::vector<OdbcDiagnostic> out;
  if (!handle) return out;
  if (!wideApi) return narrowDiagnostics(type, handle);
  for (SQLSMALLINT i = 1;; ++i) {
    SQLWCHAR state[6] = {};
    SQLINTEGER native = 0;
    std::vector<SQLWCHAR> text(1024);
    SQLSMALLINT length = 0;
    SQLRETURN rc = SQLGetDiagRecW(type, handle, i, state, &native, text.data(),
                                  static_cast<SQLSMALLINT>(text.size()), &length);
    if (rc == SQL_SUCCESS_WITH_INFO && length >= static_cast<SQLSMALLINT>(text.size())) {
      text.resize(static_cast<std::size_t>(length) + 1);
      rc = SQLGetDiagRecW(type, handle, i, state, &native, text.data(), static_cast<SQLSMALLINT>(text.size()),
                          &length);
    }
    if (!SQL_SUCCEEDED(rc)) break;
    OdbcDiagnostic d;
    d.sqlState = utf8(state, 5);
    d.native = native;
    d.text = utf8(
        text.data(),
        std::min<std::size_t>(static_cast<std::size_t>(std::max<SQLSMALLINT>(length, 0)), text.size() - 1));
    SQLINTEGER severity = -1;
    if (SQL_SUCCEEDED(
            SQLGetDiagField(type, handle, i, kDiagSsSeverity, &severity, SQL_IS_INTEGER, nullptr)) &&
        severity >= 0 && severity <= 25)
      d.severity = static_cast<int>(severity);
    d.line = lineField(type, handle, i);
    out.push_back(std::move(d));
  }
  return out;
}

std::string infoText(SQLHDBC dbc, SQLUSMALLINT what, bool wideApi = true) {
  if (!wideApi) {
    SQLCHAR buf[1024] = {};
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(SQLGetInfo(dbc, what, buf, sizeof buf, &length))) return std::string();
    return std::string(reinterpret_cast<const char*>(buf),
                       std::min<std::size_t>(std::max<SQLSMALLINT>(length, 0), sizeof buf - 1));
  }
  SQLWCHAR buf[512] = {};
  SQLSMALLINT length = 0;
  // The wide call takes the buffer size and returns the length in bytes, hence the division by two
  // below; 511 units leave room for the terminator. A failed call gives an empty text.
  if (!SQL_SUCCEEDED(SQLGetInfoW(dbc, what, buf, sizeof buf, &length))) return std::string();
  return utf8(buf,
              std::min<std::size_t>(static_cast<std::size_t>(std::max<SQLSMALLINT>(length, 0)) / 2, 511));
}

//! Removes every copy of the password from a text that is about to be shown, should a driver quote it.
std::string scrub(std::string text, const Secret* password) {
  if (!password || password->empty()) return text;
  const std::string_view p = password->view();
  for (std::size_t at; (at = text.find(p)) != std::string::npos;) text.replace(at, p.size(), "***");
  return text;
}

//! Appends UTF-8 `text` as UTF-16 to `out`, which has room for it: nothing is reallocated.
void appendUtf16(std::u16string& out, std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    char32_t cp = n == 1 ? c : n == 2 ? c & 0x1F : n == 3 ? c & 0x0F : c & 0x07;
    for (int k = 1; k < n && i + k < text.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    i += n;
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
}

//! "hh:mm:ss[.fffffff]" as the fraction of a day.
std::optional<double> timeOfDay(const std::string& s) {
  int h = 0, m = 0;
  double sec = 0;
  // All three parts must be read, otherwise the caller keeps the text as it is. "18:00:00" gives
  // 0.75.
  if (std::sscanf(s.c_str(), "%d:%d:%lf", &h, &m, &sec) != 3) return std::nullopt;
  return (h * 3600.0 + m * 60.0 + sec) / 86400.0;
}

}  // namespace

// Sent by connect as one batch. The options belong to the session, not to the batch, so they hold
// for every later execute until a batch changes them.
const char* const OdbcDatabase::kSessionSettings =
    // The options a SQL Server session has under its ODBC and OLE DB clients, which the host is one of;
    // the text size lifts the driver's own limit on long values.
    "SET NOCOUNT ON\r\n"
    "SET ANSI_NULLS ON\r\n"
    "SET ANSI_PADDING ON\r\n"
    "SET ANSI_WARNINGS ON\r\n"
    "SET ANSI_NULL_DFLT_ON ON\r\n"
    "SET CONCAT_NULL_YIELDS_NULL ON\r\n"
    "SET QUOTED_IDENTIFIER ON\r\n"
    "SET XACT_ABORT OFF\r\n"
    "SET TEXTSIZE 2147483647";

// Read by position in connect: the version first, then the login. The database name counts only
// towards the check of three columns, since currentDatabase asks the connection itself.
const char* const OdbcDatabase::kServerInfo =
    "SELECT CONVERT(nvarchar(128), SERVERPROPERTY('ProductVersion')) AS ProductVersion, SUSER_SNAME() AS "
    "LoginName, DB_NAME() AS DatabaseName";

struct OdbcDatabase::Handles {
  SQLHENV env = SQL_NULL_HENV;
  SQLHDBC dbc = SQL_NULL_HDBC;
  bool connected = false;
  // ODBC requires this order: disconnect, free the connection, then free the environment. Since a
  // unique_ptr owns the handles, an exception at any point in connect releases just what had been
  // set up by then.
  ~Handles() {
    if (connected) SQLDisconnect(dbc);
    if (dbc) SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    if (env) SQLFreeHandle(SQL_HANDLE_ENV, env);
  }
};

OdbcDatabase::OdbcDatabase(OdbcSettings settings)
    : settings_(std::move(settings)), h_(std::make_unique<Handles>()) {}

OdbcDatabase::~OdbcDatabase() = default;

std::unique_ptr<OdbcDatabase> OdbcDatabase::connect(const std::string& connection, OdbcSettings settings,
                                                    const Secret* secret) {
  OdbcConnectionString cs = OdbcConnectionString::parse(connection);
  if (cs.hasPassword())
    throw std::invalid_argument(
        "a password does not belong in the connection string, where every user of the machine can read it; "
        "set ORBENO_DB_PASSWORD or let orbeno-host ask for it");
  if (settings.login) cs.set("UID", *settings.login);
  auto db = std::unique_ptr<OdbcDatabase>(new OdbcDatabase(std::move(settings)));
  db->connection_ = cs.withoutPassword();

  Handles& h = *db->h_;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &h.env)))
    throw OdbcConnectError("the ODBC driver manager cannot be started");
  SQLSetEnvAttr(h.env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, h.env, &h.dbc)))
    throw OdbcConnectError("the ODBC driver manager cannot make a connection");
  SQLSetConnectAttr(h.dbc, SQL_ATTR_LOGIN_TIMEOUT,
                    reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(db->settings_.loginTimeout.count())),
                    0);

  // The string the driver gets is the one place the password is written into: a buffer made large enough
  // at once (a UTF-16 unit per byte at most, doubled closing braces, the key), so that growing it leaves no
  // copy behind, and wiped as soon as the driver has it.
  const std::string shown = cs.text();
  std::u16string full;
  full.reserve(shown.size() + (secret ? 2 * secret->size() + 8 : 0) + 1);
  appendUtf16(full, shown);
  if (secret) {
    const std::string_view p = secret->view();
    const bool braced = p.find_first_of(";{}=") != std::string_view::npos ||
                        (!p.empty() && (p.front() == ' ' || p.back() == ' '));
    appendUtf16(full, full.empty() ? "PWD=" : ";PWD=");
    if (braced) full.push_back(u'{');
    for (std::size_t i = 0; i < p.size();) {
      const std::size_t end = std::min(p.find('}', i), p.size());
      appendUtf16(full, p.substr(i, end - i));
      if (end < p.size()) appendUtf16(full, "}}");
      i = end + 1;
    }
    if (braced) full.push_back(u'}');
  }
  SQLWCHAR out[1024];
  SQLSMALLINT outLength = 0;
  SQLRETURN rc =
      SQLDriverConnectW(h.dbc, nullptr, const_cast<SQLWCHAR*>(wide(full)),
                        static_cast<SQLSMALLINT>(full.size()), out, 1024, &outLength, SQL_DRIVER_NOPROMPT);
  explicit_bzero(full.data(), full.capacity() * sizeof(char16_t));
  explicit_bzero(out, sizeof out);
  if (!SQL_SUCCEEDED(rc)) {
    auto records = diagnostics(SQL_HANDLE_DBC, h.dbc);
    for (auto& r : records) r.text = scrub(r.text, secret);
    throw OdbcConnectError(connectFailureText(records, db->connection_));
  }
  h.connected = true;
  SQLSetConnectAttr(h.dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);

  db->dbmsName_ = infoText(h.dbc, SQL_DBMS_NAME);
  if (db->isSqlServer()) {
    try {
      db->execute(kSessionSettings);
      BatchResult info = db->execute(kServerInfo);
      if (info.resultSets.empty() || info.resultSets[0].rows.size() != 1 ||
          info.resultSets[0].columns.size() != 3)
        throw OdbcConnectError("the server did not say its version, login and database");
      const auto& row = info.resultSets[0].rows[0];
      db->productVersion_ = row[0].toUtf8();
      db->serverVersion_ = serverVersionNumber(db->productVersion_);
      db->login_ = row[1].toUtf8();
    } catch (const SqlError& e) {
      throw OdbcConnectError("the session on " + db->connection_ + " cannot be set up: " + e.what());
    } catch (const std::invalid_argument& e) {
      throw OdbcConnectError(std::string("the server reports a version the host cannot read: ") + e.what());
    }
  } else {
    db->productVersion_ = infoText(h.dbc, SQL_DBMS_VER, false);
    db->login_ = infoText(h.dbc, SQL_USER_NAME, false);
  }
  return db;
}

std::string OdbcDatabase::currentDatabase() const {
  if (!isSqlServer()) {
    SQLCHAR buf[1024] = {};
    SQLINTEGER length = 0;
    if (SQL_SUCCEEDED(SQLGetConnectAttr(h_->dbc, SQL_ATTR_CURRENT_CATALOG, buf, sizeof buf - 1, &length)) &&
        length > 0)
      return std::string(reinterpret_cast<const char*>(buf), std::min<std::size_t>(length, sizeof buf - 1));
    return infoText(h_->dbc, SQL_DATABASE_NAME, false);
  }
  SQLWCHAR buf[512] = {};
  SQLINTEGER length = 0;
  // Asked of the connection at each call, not remembered from the login. The length is in bytes,
  // so it is halved to count UTF-16 units. If the attribute fails or is empty, the driver's
  // database name is used.
  if (SQL_SUCCEEDED(SQLGetConnectAttrW(h_->dbc, SQL_ATTR_CURRENT_CATALOG, buf, sizeof buf - sizeof(SQLWCHAR),
                                       &length)) &&
      length > 0)
    return utf8(buf, std::min<std::size_t>(static_cast<std::size_t>(length) / 2, 511));
  return infoText(h_->dbc, SQL_DATABASE_NAME);
}

namespace {

//! Cancels a statement from a thread of its own when `limit` has passed (0: never), unless stopped first.
class Watchdog {
 public:
  Watchdog(SQLHSTMT stmt, std::chrono::seconds limit) {
    if (limit.count() <= 0) return;
    thread_ = std::thread([this, stmt, limit] {
      std::unique_lock<std::mutex> lock(mutex_);
      if (cv_.wait_for(lock, limit, [this] { return done_; })) return;
      fired_ = true;
      // The one ODBC call that may come from another thread while the statement runs.
      SQLCancel(stmt);
    });
  }
  ~Watchdog() { stop(); }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

  //! The limit passed and the statement was cancelled.
  bool fired() {
    std::lock_guard<std::mutex> lock(mutex_);
    return fired_;
  }
  //! Ends the watch (before the statement handle goes); returns whether it had cancelled the statement.
  bool stop() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    cv_.notify_all();
    if (thread_.joinable()) thread_.join();
    return fired_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  bool done_ = false;
  bool fired_ = false;
  std::thread thread_;
};

//! One statement handle for one batch, with the diagnostics it has collected.
class Batch {
 public:
  Batch(SQLHDBC dbc, const OdbcSettings& settings, bool wideApi) : settings_(settings), wide_(wideApi) {
    // When this fails there is no statement handle to ask, so the diagnostics come from the
    // connection. The destructor does not run after a throwing constructor, and nothing has been
    // allocated that it would have to free.
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt_))) {
      auto records = diagnostics(SQL_HANDLE_DBC, dbc, wideApi);
      throw firstError(records).value_or(SqlError(0, 20, "the connection cannot run a statement"));
    }
    // A timeout of zero leaves the driver's own setting alone.
    if (settings.statementTimeout.count() > 0)
      SQLSetStmtAttr(stmt_, SQL_ATTR_QUERY_TIMEOUT,
                     reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(settings.statementTimeout.count())),
                     0);
  }
  ~Batch() {
    // Closes the cursor first, which discards results left unread after an early stop.
    SQLFreeStmt(stmt_, SQL_CLOSE);
    SQLFreeHandle(SQL_HANDLE_STMT, stmt_);
  }
  Batch(const Batch&) = delete;
  Batch& operator=(const Batch&) = delete;

  BatchResult run(const std::string& sql) {
    BatchResult out;
    // orbeno-host's own limit: whatever the driver makes of its query time-out (some use it only for lock
    // waits, some not at all), the batch is cancelled from another thread when the limit passes.
    Watchdog watchdog(stmt_, settings_.statementTimeout);
    SQLRETURN rc;
    if (wide_) {
      std::u16string text = com::toWide(sql);
      rc = SQLExecDirectW(stmt_, const_cast<SQLWCHAR*>(wide(text)), static_cast<SQLINTEGER>(text.size()));
    } else {
      rc = SQLExecDirect(stmt_, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.data())),
                         static_cast<SQLINTEGER>(sql.size()));
    }
    // Each pass is one result of the batch: a result set, a count of rows, or an error of one statement.
    for (int silentErrors = 0;;) {
      if (rc == SQL_INVALID_HANDLE) break;
      std::size_t before = records_.size();
      if (rc == SQL_ERROR || rc == SQL_SUCCESS_WITH_INFO) collect();
      if (watchdog.fired()) break;
      if (timedOut()) {
        SQLCancel(stmt_);
        break;
      }
      if (rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO) {
        SQLSMALLINT columns = 0;
        if (SQL_SUCCEEDED(SQLNumResultCols(stmt_, &columns)) && columns > 0) {
          out.resultSets.push_back(readResultSet(columns));
          ++resultSets_;
        }
        if (watchdog.fired()) break;
        if (timedOut()) {
          SQLCancel(stmt_);
          break;
        }
      }
      // A driver that reports an error again and again without a new record would never end the batch, nor
      // would one whose connection is gone.
      if (rc == SQL_ERROR && records_.size() == before && ++silentErrors > 2) break;
      if (rc == SQL_ERROR &&
          std::any_of(records_.begin() + static_cast<std::ptrdiff_t>(before), records_.end(),
                      [](const OdbcDiagnostic& d) { return d.sqlState.rfind("08", 0) == 0; }))
        break;
      rc = SQLMoreResults(stmt_);
      if (rc == SQL_NO_DATA) break;
    }
    const std::string limit = std::to_string(settings_.statementTimeout.count());
    if (watchdog.stop())
      throw SqlError(0, 16,
                     "The batch was cancelled by orbeno-host when it had run for " + limit +
                         " s, the limit --statement-timeout sets.");
    if (timedOut())
      throw SqlError(0, 16,
                     "The batch did not finish within " + limit +
                         " s, the limit --statement-timeout sets: the driver's query time-out cancelled it.");
    if (auto e = firstError(records_)) throw *e;
    out.messages = std::move(messages_);
    return out;
  }

 private:
  void collect() {
    auto more = diagnostics(SQL_HANDLE_STMT, stmt_, wide_);
    // What is no error is a message of the batch (PRINT, RAISERROR up to severity 10, notes), except the
    // truncation notes of long values read in pieces.
    for (const OdbcDiagnostic& d : more)
      if (!isError(d) && d.sqlState != "01004")
        messages_.push_back(
            DatabaseMessage{d.native, severityOf(d), plainMessage(d.text), d.line, resultSets_});
    records_.insert(records_.end(), more.begin(), more.end());
  }
  bool timedOut() const {
    return std::any_of(records_.begin(), records_.end(), [](const OdbcDiagnostic& d) {
      return d.sqlState == "HYT00" || d.sqlState == "HYT01";
    });
  }

  ResultSet readResultSet(SQLSMALLINT columns) {
    ResultSet rs;
    std::vector<SQLSMALLINT> types;
    // ODBC numbers columns from 1, while types is indexed from 0, hence the c - 1 when a value is
    // read.
    for (SQLUSMALLINT c = 1; c <= static_cast<SQLUSMALLINT>(columns); ++c) {
      SQLSMALLINT nameLength = 0, type = 0, digits = 0, nullable = 0;
      SQLULEN size = 0;
      if (wide_) {
        SQLWCHAR name[256] = {};
        SQLDescribeColW(stmt_, c, name, 256, &nameLength, &type, &size, &digits, &nullable);
        rs.columns.push_back(utf8(name, std::min<std::size_t>(std::max<SQLSMALLINT>(nameLength, 0), 255)));
      } else {
        SQLCHAR name[1024] = {};
        SQLDescribeCol(stmt_, c, name, 1024, &nameLength, &type, &size, &digits, &nullable);
        rs.columns.emplace_back(reinterpret_cast<const char*>(name),
                                std::min<std::size_t>(std::max<SQLSMALLINT>(nameLength, 0), 1023));
      }
      types.push_back(type);
    }
    for (;;) {
      SQLRETURN rc = SQLFetch(stmt_);
      if (rc == SQL_NO_DATA) break;
      // A row fetched with a warning is still used; after an error the loop ends and run finds the
      // collected record.
      if (rc == SQL_SUCCESS_WITH_INFO || rc == SQL_ERROR) collect();
      if (!SQL_SUCCEEDED(rc)) break;
      std::vector<com::Variant> row;
      bool ok = true;
      // Columns are read from left to right and once each, the order that SQLGetData can rely on
      // in every driver.
      for (SQLUSMALLINT c = 1; ok && c <= static_cast<SQLUSMALLINT>(columns); ++c) {
        auto v = value(c, types[c - 1]);
        if (!v)
          ok = false;
        else
          row.push_back(std::move(*v));
      }
      // A row with an unreadable value is dropped whole, so stored rows have as many values as
      // there are columns.
      if (!ok) break;
      rs.rows.push_back(std::move(row));
    }
    return rs;
  }

  //! A fixed-size value; nullopt (its diagnostics collected) when the driver cannot give it.
  template <typename T>
  std::optional<std::optional<T>> fixed(SQLUSMALLINT c, SQLSMALLINT cType) {
    T v{};
    SQLLEN indicator = 0;
    SQLRETURN rc = SQLGetData(stmt_, c, cType, &v, sizeof v, &indicator);
    if (rc == SQL_SUCCESS_WITH_INFO || rc == SQL_ERROR) collect();
    if (!SQL_SUCCEEDED(rc)) return std::nullopt;
    // The outer optional is set and the inner one empty: the read succeeded and the value is NULL.
    // Returning nullopt here would count as a failure and end the result set.
    if (indicator == SQL_NULL_DATA) return std::optional<T>();
    return std::optional<T>(v);
  }

  //! A text or binary value read in chunks; the outer nullopt when the driver fails, the inner for NULL.
  template <typename Unit>
  std::optional<std::optional<std::basic_string<Unit>>> chunked(SQLUSMALLINT c, SQLSMALLINT cType) {
    // The driver ends each piece of text with a terminator, which takes one unit of the buffer;
    // binary pieces have none. The buffer is larger by that unit, so a full piece carries exactly
    // the configured number of units.
    const std::size_t terminator = cType == SQL_C_BINARY ? 0 : 1;
    std::vector<Unit> buffer(settings_.chunk + terminator);
    const SQLLEN bytes = static_cast<SQLLEN>(buffer.size() * sizeof(Unit));
    std::basic_string<Unit> out;
    for (bool first = true;; first = false) {
      SQLLEN indicator = 0;
      SQLRETURN rc = SQLGetData(stmt_, c, cType, buffer.data(), bytes, &indicator);
      // The earlier calls have already delivered the whole value.
      if (rc == SQL_NO_DATA) break;
      if (rc == SQL_SUCCESS_WITH_INFO || rc == SQL_ERROR) collect();
      if (!SQL_SUCCEEDED(rc)) return std::nullopt;
      if (indicator == SQL_NULL_DATA) {
        if (first) return std::optional<std::basic_string<Unit>>();
        break;
      }
      // The indicator gives the bytes that were left before this call. With a chunk of 4, a wide
      // text of 10 characters reports 20, then 12, then 4 bytes against a limit of 8, so pieces of
      // 4, 4 and 2 units are joined. SQL_NO_TOTAL means the driver does not know the length, so
      // the piece counts as full.
      const bool more =
          rc == SQL_SUCCESS_WITH_INFO &&
          (indicator == SQL_NO_TOTAL || indicator > bytes - static_cast<SQLLEN>(terminator * sizeof(Unit)));
      std::size_t units =
          more ? buffer.size() - terminator : static_cast<std::size_t>(indicator) / sizeof(Unit);
      out.append(buffer.data(), std::min(units, buffer.size() - terminator));
      if (!more) break;
      // The truncation notes of a long value are no messages of the batch.
      records_.erase(std::remove_if(records_.begin(), records_.end(),
                                    [](const OdbcDiagnostic& d) { return d.sqlState == "01004"; }),
                     records_.end());
    }
    return std::optional<std::basic_string<Unit>>(std::move(out));
  }

  std::optional<com::Variant> value(SQLUSMALLINT c, SQLSMALLINT type) {
    using com::Variant;
    switch (type) {
      case SQL_BIT: {
        auto v = fixed<unsigned char>(c, SQL_C_BIT);
        if (!v) return std::nullopt;
        return *v ? Variant(**v != 0) : Variant::null();
      }
      case SQL_TINYINT:
      case SQL_SMALLINT:
      case SQL_INTEGER: {
        // The three smaller integer types fit in 32 bits, so one conversion serves them all.
        auto v = fixed<SQLINTEGER>(c, SQL_C_SLONG);
        if (!v) return std::nullopt;
        return *v ? Variant(static_cast<std::int32_t>(**v)) : Variant::null();
      }
      case SQL_BIGINT: {
        auto v = fixed<SQLBIGINT>(c, SQL_C_SBIGINT);
        if (!v) return std::nullopt;
        return *v ? Variant(static_cast<std::int64_t>(**v)) : Variant::null();
      }
      case SQL_REAL:
      case SQL_FLOAT:
      case SQL_DOUBLE: {
        auto v = fixed<double>(c, SQL_C_DOUBLE);
        if (!v) return std::nullopt;
        return *v ? Variant(**v) : Variant::null();
      }
      case SQL_NUMERIC:
      case SQL_DECIMAL: {
        // As text, so that no digit goes through a binary fraction on the way.
        auto v = chunked<char>(c, SQL_C_CHAR);
        if (!v) return std::nullopt;
        if (!*v) return Variant::null();
        // A number that decimalValue refuses is passed on as its text instead of failing the
        // batch.
        try {
          return decimalValue(**v);
        } catch (const std::invalid_argument&) {
          return Variant::fromUtf8(**v);
        }
      }
      case SQL_TYPE_DATE:
      case SQL_TYPE_TIMESTAMP:
      case SQL_DATE:
      case SQL_TIMESTAMP: {
        // A date without a time converts to midnight, so dates and timestamps share this path;
        // SQL_DATE and SQL_TIMESTAMP are the ODBC 2 codes for the same types.
        auto v = fixed<SQL_TIMESTAMP_STRUCT>(c, SQL_C_TYPE_TIMESTAMP);
        if (!v) return std::nullopt;
        if (!*v) return Variant::null();
        const SQL_TIMESTAMP_STRUCT& t = **v;
        double days = encodeDateTime(t.year, t.month, t.day, t.hour, t.minute, t.second);
        // The fraction is in billionths of a second: 500000000 adds half a second. Adding it here
        // and not through the millisecond argument keeps finer parts, as far as a double can hold
        // them.
        return Variant(com::DateTime{days + static_cast<double>(t.fraction) / 1e9 / 86400.0});
      }
      case SQL_TYPE_TIME:
      case SQL_TIME:
      case kSsTime2: {
        // Read as text because ODBC's time structure has no fraction of a second. The result has
        // no whole days, so it lies on 1899-12-30; a text that timeOfDay cannot read stays text.
        auto v = chunked<char>(c, SQL_C_CHAR);
        if (!v) return std::nullopt;
        if (!*v) return Variant::null();
        if (auto f = timeOfDay(**v)) return Variant(com::DateTime{*f});
        return Variant::fromUtf8(**v);
      }
      case SQL_BINARY:
      case SQL_VARBINARY:
      case SQL_LONGVARBINARY: {
        auto v = chunked<unsigned char>(c, SQL_C_BINARY);
        if (!v) return std::nullopt;
        if (!*v) return Variant::null();
        // A value of zero length gives an empty Binary, distinct from Null.
        return Variant(com::Binary((*v)->begin(), (*v)->end()));
      }
      case SQL_GUID: {
        auto v = chunked<char16_t>(c, SQL_C_WCHAR);
        if (!v) return std::nullopt;
        if (!*v) return Variant::null();
        // The server's own text of a uniqueidentifier is in capitals.
        for (char16_t& ch : **v)
          if (ch >= u'a' && ch <= u'f') ch = static_cast<char16_t>(ch - u'a' + u'A');
        return Variant(std::move(**v));
      }
      case kSsTimestampOffset:
      default: {
        // Texts of every width, and whatever else the plug-in only reads as text.
        auto v = chunked<char16_t>(c, SQL_C_WCHAR);
        if (!v) return std::nullopt;
        if (!*v) return Variant::null();
        return Variant(std::move(**v));
      }
    }
  }

  SQLHSTMT stmt_ = SQL_NULL_HSTMT;
  const OdbcSettings& settings_;
  //! The driver takes UTF-16 through the wide entry points; else UTF-8 through the narrow ones, which the
  //! driver manager would otherwise cut to single bytes.
  bool wide_;
  std::vector<OdbcDiagnostic> records_;
  std::vector<DatabaseMessage> messages_;
  //! The result sets read so far, which the messages come after.
  std::size_t resultSets_ = 0;
};

}  // namespace

BatchResult OdbcDatabase::execute(const std::string& sql) {
  // A new handle for each call keeps diagnostics and unread results of one batch out of the next.
  // Errors and timeouts leave as SqlError, and the destructor frees the handle in that case too.
  Batch batch(h_->dbc, settings_, isSqlServer());
  return batch.run(sql);
}

}  // namespace host
