// A small ODBC driver for the tests, loaded by unixODBC through "Driver=<path>": it says it is a SQL Server
// and answers a few scripted batches the way a SQL Server driver does (several results in one batch,
// errors between them with their severity, informational messages), so that what the backend does only
// for SQL Server runs through the real driver manager. It understands nothing else.
#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

// C linkage and default visibility let the driver manager find each entry point by its plain name.
#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using Wide = std::u16string;

Wide widen(const char* s) {
  Wide w;
  // Each byte becomes one character. The step through unsigned char keeps bytes above 127 from
  // turning into negative values and so into wrong characters.
  for (; *s; ++s) w += static_cast<char16_t>(static_cast<unsigned char>(*s));
  return w;
}

std::string narrow(const SQLWCHAR* s, SQLINTEGER n) {
  std::string out;
  // n counts characters, not bytes; SQL_NTS means the text runs up to its zero. Characters outside
  // ASCII become a question mark, which is enough for the scripted batches.
  for (SQLINTEGER i = 0; n == SQL_NTS ? s[i] != 0 : i < n; ++i)
    out += static_cast<char>(s[i] < 128 ? s[i] : '?');
  return out;
}

struct Diag {
  std::string state;
  SQLINTEGER native;
  std::string text;
  // Not part of a standard diagnostic record; SQLGetDiagFieldW hands it out through a field of its
  // own.
  int severity;
};

struct Column {
  std::string name;
  SQLSMALLINT type;
};

//! One result of a batch: a result set, or a statement's error or message.
struct Result {
  std::vector<Column> columns;
  // Values are kept as text whatever the column type, and nullopt is NULL. SQLGetData converts
  // them to the type asked for.
  std::vector<std::vector<std::optional<Wide>>> rows;
  // A result with a diag has no columns; present() turns it into the return code.
  std::optional<Diag> diag;
};

// The common part of all handles, so diagnostics can be read without knowing the kind. It has no
// virtual destructor, so SQLFreeHandle must delete through the exact type.
struct Handle {
  std::vector<Diag> diags;
};
struct Env : Handle {};
struct Dbc : Handle {
  std::string database = "OrbenoKopie";
  //! The connection string as the driver got it, password and all.
  std::string connection;
  //! How many results of its batch the last statement freed had been read, of how many.
  std::size_t lastRead = 0, lastTotal = 0;
};
struct Stmt : Handle {
  Dbc* dbc = nullptr;
  SQLULEN timeout = 0;  // SQL_ATTR_QUERY_TIMEOUT
  std::vector<Result> results;
  // Index of the current result. It equals results.size() once the batch has been read to its end.
  std::size_t at = 0;
  // Stands before the first row until SQLFetch moves it.
  long row = -1;
  std::size_t offset = 0;  // of the value SQLGetData is reading in pieces
  SQLUSMALLINT column = 0;
};

Diag serverError(SQLINTEGER number, int severity, const std::string& state, const std::string& text) {
  return Diag{state, number, "[FakeTDS][SQL Server]" + text, severity};
}

// Turns a batch into its list of results, matched by exact text or by its beginning. Anything not
// scripted comes back as syntax error 102, so an unexpected statement shows up as a failure and
// not as an empty answer.
std::vector<Result> answer(Dbc& dbc, const std::string& sql) {
  std::vector<Result> out;
  auto set = [](std::vector<Column> columns, std::vector<std::vector<std::optional<Wide>>> rows) {
    Result r;
    r.columns = std::move(columns);
    r.rows = std::move(rows);
    return r;
  };
  auto diag = [](Diag d) {
    Result r;
    r.diag = std::move(d);
    return r;
  };
  // Neither columns nor a diagnostic: plain success, as for a statement that returns no rows.
  if (sql.rfind("SET NOCOUNT ON", 0) == 0) return {Result{}};
  if (sql.rfind("SELECT CONVERT(nvarchar(128), SERVERPROPERTY('ProductVersion'))", 0) == 0)
    return {
        set({{"ProductVersion", SQL_WVARCHAR}, {"LoginName", SQL_WVARCHAR}, {"DatabaseName", SQL_WVARCHAR}},
            {{widen("15.0.2000.5"), widen("kopie"), widen(dbc.database.c_str())}})};
  if (sql.rfind("USE ", 0) == 0) {
    // Everything after the four characters of "USE " becomes the name, which SQL_DATABASE_NAME and
    // the current catalog then report. The reply is a message of state 01000, so the call ends in
    // SQL_SUCCESS_WITH_INFO and not in an error.
    dbc.database = sql.substr(4);
    return {diag(serverError(5701, 0, "01000", "Changed database context to '" + dbc.database + "'."))};
  }
  // The plug-in's start-up queries, for a login with the first language and no second.
  if (sql == "SELECT Jazyk, Jazyk2 FROM TabUziv WHERE LoginName = SUSER_SNAME()")
    return {set({{"Jazyk", SQL_INTEGER}, {"Jazyk2", SQL_INTEGER}}, {{widen("1"), std::nullopt}})};
  if (sql == "SELECT Legislativa FROM TabHGlob") return {set({{"Legislativa", SQL_INTEGER}}, {{widen("0")}})};
  // Not SQL: a test sends this text to see what reached the driver. "results read of the last
  // batch" below works the same way.
  if (sql == "the connection string the driver got")
    return {set({{"Connection", SQL_WVARCHAR}}, {{widen(dbc.connection.c_str())}})};
  if (sql == "SELECT DB_NAME()") return {set({{"", SQL_WVARCHAR}}, {{widen(dbc.database.c_str())}})};
  if (sql == "results read of the last batch")
    return {
        set({{"Read", SQL_INTEGER}, {"Total", SQL_INTEGER}},
            {{widen(std::to_string(dbc.lastRead).c_str()), widen(std::to_string(dbc.lastTotal).c_str())}})};
  // The errors stand between and after the result sets and do not end the batch. A reader that
  // stopped at the first SQL_ERROR would miss column B and the second error.
  if (sql == "PRINT + two result sets + two errors") {
    out.push_back(diag(serverError(0, 0, "01000", "Krok 1")));
    out.push_back(set({{"A", SQL_INTEGER}}, {{widen("1")}, {widen("2")}}));
    out.push_back(diag(serverError(2627, 14, "23000", "Violation of PRIMARY KEY constraint 'PK_GTabA'.")));
    out.push_back(set({{"B", SQL_WVARCHAR}}, {{std::nullopt}}));
    out.push_back(diag(serverError(208, 16, "42S02", "Invalid object name 'dbo.GTabChybi'.")));
    return out;
  }
  if (sql == "two result sets") {
    out.push_back(set({{"A", SQL_INTEGER}}, {{widen("7")}}));
    // This number is 2^53 + 1, which a double cannot hold, so a detour through floating point
    // would change it.
    out.push_back(set({{"B", SQL_WVARCHAR}, {"C", SQL_BIGINT}}, {{widen("x"), widen("9007199254740993")}}));
    return out;
  }
  return {diag(serverError(102, 15, "42000", "The fake server understands no '" + sql.substr(0, 20) + "'."))};
}

//! The return code of the current result, its diagnostics put on the statement.
SQLRETURN present(Stmt& s) {
  // Diagnostics belong to one result only, so those of the previous result go before the current
  // ones are added.
  s.diags.clear();
  s.row = -1;
  if (s.at >= s.results.size()) return SQL_NO_DATA;
  const Result& r = s.results[s.at];
  if (!r.diag) return SQL_SUCCESS;
  s.diags.push_back(*r.diag);
  // States of class 01 are warnings: 01000 gives SQL_SUCCESS_WITH_INFO, while 23000 gives
  // SQL_ERROR.
  return r.diag->state.rfind("01", 0) == 0 ? SQL_SUCCESS_WITH_INFO : SQL_ERROR;
}

Handle* handleOf(SQLSMALLINT, SQLHANDLE h) {
  // The kind is not needed, but the cast relies on the Handle part sitting at the start of every
  // handle struct.
  return static_cast<Handle*>(h);
}

SQLRETURN copyWide(const Wide& text, SQLWCHAR* out, SQLLEN bytes, SQLLEN* length) {
  // The length is that of the full text in bytes, even when it does not fit. Ten characters into
  // an 8-byte buffer store three and a zero, report 20 and return SQL_SUCCESS_WITH_INFO.
  if (length) *length = static_cast<SQLLEN>(text.size() * 2);
  if (!out || bytes < 2) return SQL_SUCCESS_WITH_INFO;
  std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(bytes) / 2 - 1);
  for (std::size_t i = 0; i < n; ++i) out[i] = text[i];
  out[n] = 0;
  return n < text.size() ? SQL_SUCCESS_WITH_INFO : SQL_SUCCESS;
}

}  // namespace

EXPORT SQLRETURN SQLAllocHandle(SQLSMALLINT type, SQLHANDLE input, SQLHANDLE* output) {
  switch (type) {
    case SQL_HANDLE_ENV:
      *output = new Env;
      return SQL_SUCCESS;
    case SQL_HANDLE_DBC:
      *output = new Dbc;
      return SQL_SUCCESS;
    case SQL_HANDLE_STMT: {
      auto* s = new Stmt;
      // For a statement the input handle is its connection, which must outlive it: the counters
      // are written there when the statement is freed.
      s->dbc = static_cast<Dbc*>(input);
      *output = s;
      return SQL_SUCCESS;
    }
  }
  return SQL_ERROR;
}

EXPORT SQLRETURN SQLFreeHandle(SQLSMALLINT type, SQLHANDLE h) {
  if (type == SQL_HANDLE_ENV) delete static_cast<Env*>(h);
  if (type == SQL_HANDLE_DBC) delete static_cast<Dbc*>(h);
  if (type == SQL_HANDLE_STMT) {
    auto* s = static_cast<Stmt*>(h);
    // SQLFreeStmt may already have stored the counters and emptied the results; without this test
    // they would be overwritten with zeros.
    if (!s->results.empty()) {
      s->dbc->lastRead = s->at;
      s->dbc->lastTotal = s->results.size();
    }
    delete s;
  }
  return SQL_SUCCESS;
}

EXPORT SQLRETURN SQLFreeStmt(SQLHSTMT h, SQLUSMALLINT) {
  auto* s = static_cast<Stmt*>(h);
  if (!s->results.empty()) {
    // Counts the results that were left behind. A batch of five abandoned on its third result
    // gives 2 of 5, and one read to the end gives 5 of 5.
    s->dbc->lastRead = s->at;
    s->dbc->lastTotal = s->results.size();
  }
  s->results.clear();
  s->at = 0;
  return SQL_SUCCESS;
}

EXPORT SQLRETURN SQLSetEnvAttr(SQLHENV, SQLINTEGER, SQLPOINTER, SQLINTEGER) {
  return SQL_SUCCESS;
}
EXPORT SQLRETURN SQLSetConnectAttr(SQLHDBC, SQLINTEGER, SQLPOINTER, SQLINTEGER) {
  return SQL_SUCCESS;
}
EXPORT SQLRETURN SQLSetConnectAttrW(SQLHDBC, SQLINTEGER, SQLPOINTER, SQLINTEGER) {
  return SQL_SUCCESS;
}
namespace {
SQLRETURN setStmtAttr(SQLHSTMT h, SQLINTEGER attr, SQLPOINTER value) {
  // ODBC passes an integer attribute in the pointer itself, so the value is the pointer's bits and
  // nothing is dereferenced. Other attributes are accepted and ignored.
  if (attr == SQL_ATTR_QUERY_TIMEOUT) static_cast<Stmt*>(h)->timeout = reinterpret_cast<SQLULEN>(value);
  return SQL_SUCCESS;
}
}  // namespace

// Calls inside the driver go to its own functions, never to the driver manager's of the same name.
EXPORT SQLRETURN SQLSetStmtAttr(SQLHSTMT h, SQLINTEGER attr, SQLPOINTER value, SQLINTEGER) {
  return setStmtAttr(h, attr, value);
}
EXPORT SQLRETURN SQLSetStmtAttrW(SQLHSTMT h, SQLINTEGER attr, SQLPOINTER value, SQLINTEGER) {
  return setStmtAttr(h, attr, value);
}
// The driver manager asks which ODBC version the driver speaks through the narrow entry.
EXPORT SQLRETURN SQLGetInfo(SQLHDBC, SQLUSMALLINT what, SQLPOINTER out, SQLSMALLINT bytes,
                            SQLSMALLINT* length) {
  const char* text = what == SQL_DRIVER_ODBC_VER ? "03.50"
                     : what == SQL_DBMS_NAME     ? "Microsoft SQL Server"
                                                 : "";
  if (out && bytes > 0) {
    std::strncpy(static_cast<char*>(out), text, static_cast<std::size_t>(bytes) - 1);
    // strncpy leaves out the zero when the text fills the buffer, so it is set by hand.
    static_cast<char*>(out)[bytes - 1] = 0;
  }
  if (length) *length = static_cast<SQLSMALLINT>(std::strlen(text));
  return SQL_SUCCESS;
}
EXPORT SQLRETURN SQLCancel(SQLHSTMT) {
  return SQL_SUCCESS;
}
EXPORT SQLRETURN SQLDisconnect(SQLHDBC) {
  return SQL_SUCCESS;
}

EXPORT SQLRETURN SQLDriverConnectW(SQLHDBC h, SQLHWND, SQLWCHAR* in, SQLSMALLINT inLength, SQLWCHAR* out,
                                   SQLSMALLINT outMax, SQLSMALLINT* outLength, SQLUSMALLINT) {
  // Any string connects. It is kept whole so that a test can ask for it later, and the completed
  // string returned to the caller is empty.
  static_cast<Dbc*>(h)->connection = narrow(in, inLength);
  if (out && outMax > 0) out[0] = 0;
  if (outLength) *outLength = 0;
  return SQL_SUCCESS;
}

EXPORT SQLRETURN SQLGetInfoW(SQLHDBC h, SQLUSMALLINT what, SQLPOINTER out, SQLSMALLINT bytes,
                             SQLSMALLINT* length) {
  auto* dbc = static_cast<Dbc*>(h);
  Wide text;
  switch (what) {
    case SQL_DBMS_NAME:
      text = u"Microsoft SQL Server";
      break;
    case SQL_DBMS_VER:
      text = u"15.00.2000";
      break;
    case SQL_DRIVER_ODBC_VER:
      text = u"03.50";
      break;
    case SQL_DATABASE_NAME:
      text = widen(dbc->database.c_str());
      break;
    default:
      text = u"";
  }
  SQLLEN full = 0;
  SQLRETURN rc = copyWide(text, static_cast<SQLWCHAR*>(out), bytes, &full);
  // Unlike the column names and diagnostic texts below, this length is in bytes.
  if (length) *length = static_cast<SQLSMALLINT>(full);
  return rc;
}

EXPORT SQLRETURN SQLGetConnectAttrW(SQLHDBC h, SQLINTEGER attr, SQLPOINTER out, SQLINTEGER bytes,
                                    SQLINTEGER* length) {
  if (attr != SQL_ATTR_CURRENT_CATALOG) return SQL_ERROR;
  SQLLEN full = 0;
  SQLRETURN rc =
      copyWide(widen(static_cast<Dbc*>(h)->database.c_str()), static_cast<SQLWCHAR*>(out), bytes, &full);
  if (length) *length = static_cast<SQLINTEGER>(full);
  return rc;
}

EXPORT SQLRETURN SQLExecDirectW(SQLHSTMT h, SQLWCHAR* sql, SQLINTEGER length) {
  auto* s = static_cast<Stmt*>(h);
  // A batch that takes a minute, which a time-out below that cuts short (without any waiting here).
  if (narrow(sql, length) == "WAITFOR DELAY '00:01:00'") {
    s->results.clear();
    s->diags.clear();
    // Zero means no limit, as ODBC defines it. A time-out of 30 gives HYT00 at once, while 60 or
    // more lets the batch succeed.
    if (s->timeout > 0 && s->timeout < 60) {
      s->diags.push_back(Diag{"HYT00", 0, "[FakeTDS]Query timeout expired", 0});
      return SQL_ERROR;
    }
    return SQL_SUCCESS;
  }
  s->results = answer(*s->dbc, narrow(sql, length));
  s->at = 0;
  // The first result is presented by the execution itself, so a batch that begins with an error
  // fails here and SQLMoreResults goes on from the second result.
  return present(*s);
}

EXPORT SQLRETURN SQLMoreResults(SQLHSTMT h) {
  auto* s = static_cast<Stmt*>(h);
  // Keeps the index from running past the size when a caller asks again after the end, so the
  // count of results read never exceeds the total.
  if (s->at >= s->results.size()) return SQL_NO_DATA;
  ++s->at;
  return present(*s);
}

// Zero columns tell the caller that there are no rows to fetch: for a message, an error, a
// statement without a result set, or a finished batch.
EXPORT SQLRETURN SQLNumResultCols(SQLHSTMT h, SQLSMALLINT* count) {
  auto* s = static_cast<Stmt*>(h);
  *count = s->at < s->results.size() ? static_cast<SQLSMALLINT>(s->results[s->at].columns.size()) : 0;
  return SQL_SUCCESS;
}

EXPORT SQLRETURN SQLDescribeColW(SQLHSTMT h, SQLUSMALLINT c, SQLWCHAR* name, SQLSMALLINT max,
                                 SQLSMALLINT* nameLength, SQLSMALLINT* type, SQLULEN* size,
                                 SQLSMALLINT* digits, SQLSMALLINT* nullable) {
  auto* s = static_cast<Stmt*>(h);
  // ODBC numbers columns from 1.
  const Column& col = s->results[s->at].columns.at(c - 1);
  SQLLEN full = 0;
  // The buffer size arrives in characters while copyWide works in bytes, hence the doubling here
  // and the halving of the length below.
  copyWide(widen(col.name.c_str()), name, max * 2, &full);
  if (nameLength) *nameLength = static_cast<SQLSMALLINT>(full / 2);
  *type = col.type;
  if (size) *size = 4000;
  if (digits) *digits = 0;
  if (nullable) *nullable = SQL_NULLABLE;
  return SQL_SUCCESS;
}

EXPORT SQLRETURN SQLFetch(SQLHSTMT h) {
  auto* s = static_cast<Stmt*>(h);
  const Result& r = s->results[s->at];
  // At the end the row index stays on the last row, so further calls keep returning SQL_NO_DATA.
  if (static_cast<std::size_t>(s->row + 1) >= r.rows.size()) return SQL_NO_DATA;
  ++s->row;
  // A new row starts with no column in progress; otherwise the same column would continue at the
  // offset reached in the previous row.
  s->column = 0;
  s->offset = 0;
  return SQL_SUCCESS;
}

EXPORT SQLRETURN SQLGetData(SQLHSTMT h, SQLUSMALLINT c, SQLSMALLINT cType, SQLPOINTER out, SQLLEN bytes,
                            SQLLEN* indicator) {
  auto* s = static_cast<Stmt*>(h);
  const auto& value = s->results[s->at].rows[static_cast<std::size_t>(s->row)].at(c - 1);
  // Asking for another column starts at its beginning, while asking for the same one again
  // continues where the last piece ended.
  if (c != s->column) {
    s->column = c;
    s->offset = 0;
  }
  if (!value) {
    *indicator = SQL_NULL_DATA;
    return SQL_SUCCESS;
  }
  std::string digits;
  for (char16_t ch : *value) digits += static_cast<char>(ch);
  switch (cType) {
    case SQL_C_SLONG:
      *static_cast<SQLINTEGER*>(out) = std::stoi(digits);
      *indicator = 4;
      return SQL_SUCCESS;
    case SQL_C_SBIGINT:
      *static_cast<SQLBIGINT*>(out) = std::stoll(digits);
      *indicator = 8;
      return SQL_SUCCESS;
    case SQL_C_WCHAR: {
      // The offset test lets an empty text be returned once as an empty string; without it the
      // first read would already say that there is no data.
      if (s->offset > 0 && s->offset >= value->size()) return SQL_NO_DATA;
      Wide rest = value->substr(s->offset);
      SQLRETURN rc = copyWide(rest, static_cast<SQLWCHAR*>(out), bytes, indicator);
      // Moves on by the characters stored, leaving out the terminating zero. With a 10-byte
      // buffer, a text of six characters comes as four with state 01004 and indicator 12, then two
      // with indicator 4, then SQL_NO_DATA.
      s->offset += std::min<std::size_t>(rest.size(), static_cast<std::size_t>(bytes) / 2 - 1);
      if (rc == SQL_SUCCESS_WITH_INFO)
        s->diags = {Diag{"01004", 0, "[FakeTDS]String data, right truncated", 0}};
      return rc;
    }
  }
  return SQL_ERROR;
}

EXPORT SQLRETURN SQLGetDiagRecW(SQLSMALLINT type, SQLHANDLE h, SQLSMALLINT record, SQLWCHAR* state,
                                SQLINTEGER* native, SQLWCHAR* text, SQLSMALLINT max, SQLSMALLINT* length) {
  Handle* handle = handleOf(type, h);
  // Records are numbered from 1, and SQL_NO_DATA tells a caller that walks through them where to
  // stop.
  if (record < 1 || static_cast<std::size_t>(record) > handle->diags.size()) return SQL_NO_DATA;
  const Diag& d = handle->diags[static_cast<std::size_t>(record - 1)];
  if (state) {
    // A SQLSTATE has exactly five characters, so the caller's buffer needs room for six with the
    // zero.
    for (int i = 0; i < 5; ++i) state[i] = static_cast<SQLWCHAR>(d.state[i]);
    state[5] = 0;
  }
  if (native) *native = d.native;
  SQLLEN full = 0;
  SQLRETURN rc = copyWide(widen(d.text.c_str()), text, max * 2, &full);
  if (length) *length = static_cast<SQLSMALLINT>(full / 2);
  return rc;
}

EXPORT SQLRETURN SQLGetDiagFieldW(SQLSMALLINT type, SQLHANDLE h, SQLSMALLINT record, SQLSMALLINT field,
                                  SQLPOINTER out, SQLSMALLINT, SQLSMALLINT*) {
  Handle* handle = handleOf(type, h);
  // Record 0 is the header, which holds the number of records and no message of its own.
  if (field == SQL_DIAG_NUMBER && record == 0) {
    *static_cast<SQLINTEGER*>(out) = static_cast<SQLINTEGER>(handle->diags.size());
    return SQL_SUCCESS;
  }
  if (record < 1 || static_cast<std::size_t>(record) > handle->diags.size()) return SQL_NO_DATA;
  if (field == -1151) {  // the server's severity
    *static_cast<SQLINTEGER*>(out) = handle->diags[static_cast<std::size_t>(record - 1)].severity;
    return SQL_SUCCESS;
  }
  return SQL_ERROR;
}
