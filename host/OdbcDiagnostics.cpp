#include "OdbcDiagnostics.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>

#include "OdbcConnectionString.h"

namespace host {

namespace {

//! Severities the server gives its messages, for drivers that pass on the number but not the severity.
//! Everything else a statement fails with is 16 (or the severity a RAISERROR names, which such drivers
//! cannot tell either).
const std::map<std::int32_t, int>& knownSeverities() {
  static const std::map<std::int32_t, int> m{
      {1205, 13},                                        // chosen as deadlock victim
      {4060, 11},                                        // cannot open the database the login asks for
      {18456, 14}, {18452, 14},                          // login failed
      {229, 14},   {230, 14},   {262, 14},               // permission denied
      {701, 17},   {1101, 17},  {1105, 17}, {9002, 17},  // no memory, no room in a file group or the log
      {605, 21},   {823, 24},   {824, 24},               // damaged pages
      {5701, 10},  {5703, 10},                           // changed database context or language
  };
  return m;
}

bool startsWith(const std::string& s, const char* prefix) {
  return s.rfind(prefix, 0) == 0;
}

bool isConnectionState(const std::string& state) {
  return startsWith(state, "08");
}

bool driverMissing(const OdbcDiagnostic& d) {
  return d.sqlState == "IM002" || d.sqlState == "IM003" || d.text.find("Can't open lib") != std::string::npos;
}

bool loginRefused(const OdbcDiagnostic& d) {
  return d.sqlState == "28000" || d.native == 18456 || d.native == 18452 || d.native == 18488 ||
         d.native == 4060;
}

//! The driver's own sentences that only say that it could not connect, which add nothing to ours.
bool genericConnectText(const std::string& plain) {
  return startsWith(plain, "Unable to connect") || plain == "connect failed";
}

}  // namespace

std::string plainMessage(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == '[') {
    std::size_t close = text.find(']', i);
    if (close == std::string::npos) break;
    i = close + 1;
  }
  std::size_t e = text.find_last_not_of(" \r\n\t");
  if (e == std::string::npos || e < i) return std::string();
  return text.substr(i, e - i + 1);
}

bool isError(const OdbcDiagnostic& d) {
  if (startsWith(d.sqlState, "01")) return false;
  return severityOf(d) > 10;
}

int severityOf(const OdbcDiagnostic& d) {
  if (d.severity) return *d.severity;
  if (auto it = knownSeverities().find(d.native); it != knownSeverities().end()) return it->second;
  if (startsWith(d.sqlState, "01")) return 10;
  // A lost connection ends the batch and the session, as the server's fatal severities do.
  if (isConnectionState(d.sqlState)) return 20;
  return 16;
}

std::optional<SqlError> firstError(const std::vector<OdbcDiagnostic>& records) {
  for (const auto& d : records)
    if (isError(d)) return SqlError(d.native, severityOf(d), plainMessage(d.text), d.line);
  return std::nullopt;
}

std::string connectFailureText(const std::vector<OdbcDiagnostic>& records, const std::string& connection) {
  const std::string where = connection.empty() ? std::string() : " (" + connection + ")";
  for (const auto& d : records) {
    if (!driverMissing(d)) continue;
    std::optional<std::string> driver, dsn;
    try {
      OdbcConnectionString cs = OdbcConnectionString::parse(connection);
      driver = cs.find({"Driver"});
      dsn = cs.find({"DSN"});
    } catch (const std::invalid_argument&) {
    }
    if (driver)
      return "the ODBC driver '" + *driver +
             "' is not installed (odbcinst -q -d lists the installed drivers)";
    if (dsn)
      return "the ODBC data source '" + *dsn + "' is not defined (odbcinst -q -s lists the data sources)";
    return "the connection" + where + " names no ODBC driver or data source that is installed";
  }
  for (const auto& d : records)
    if (loginRefused(d)) return "the server refused the login" + where + ": " + plainMessage(d.text);
  bool timeout = false, unreachable = false;
  std::string details;
  for (const auto& d : records) {
    std::string plain = plainMessage(d.text);
    timeout = timeout || d.sqlState == "HYT00" || d.sqlState == "HYT01";
    unreachable = unreachable || isConnectionState(d.sqlState) || genericConnectText(plain);
    if (plain.empty() || genericConnectText(plain) || details.find(plain) != std::string::npos) continue;
    details += (details.empty() ? ": " : " ") + plain;
  }
  if (timeout) return "the database server did not answer in time" + where + details;
  if (unreachable) return "the database server cannot be reached" + where + details;
  if (details.empty()) return "cannot connect to the database" + where;
  return "cannot connect to the database" + where + details;
}

std::int32_t serverVersionNumber(const std::string& productVersion) {
  long parts[3] = {0, 0, 0};
  const char* p = productVersion.data();
  const char* end = p + productVersion.size();
  for (int i = 0; i < 3; ++i) {
    auto [next, ec] = std::from_chars(p, end, parts[i]);
    if (ec != std::errc() || next == p)
      throw std::invalid_argument("'" + productVersion + "' is no server version");
    p = next;
    if (i < 2) {
      if (p == end || *p != '.') throw std::invalid_argument("'" + productVersion + "' is no server version");
      ++p;
    }
  }
  // The fourth part (the revision) is not part of the host's number.
  if (p != end && *p != '.') throw std::invalid_argument("'" + productVersion + "' is no server version");
  if (parts[0] > 127 || parts[1] > 255 || parts[2] > 65535)
    throw std::invalid_argument("'" + productVersion + "' is no server version");
  return static_cast<std::int32_t>(parts[0] * 0x1000000 + parts[1] * 0x10000 + parts[2]);
}

com::Variant decimalValue(const std::string& text) {
  double d = 0;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
  if (text.empty() || ec != std::errc() || p != text.data() + text.size())
    throw std::invalid_argument("'" + text + "' is not a number");
  // The digits as the shortest text of the double writes them, against the server's, both without the
  // zeros that only fill the scale.
  auto canonical = [](std::string s) {
    bool negative = !s.empty() && s[0] == '-';
    if (negative || (!s.empty() && s[0] == '+')) s.erase(0, 1);
    if (s.find('.') != std::string::npos) {
      while (!s.empty() && s.back() == '0') s.pop_back();
      if (!s.empty() && s.back() == '.') s.pop_back();
    }
    std::size_t nz = s.find_first_not_of('0');
    s = nz == std::string::npos ? "0" : s.substr(nz);
    if (s.empty() || s[0] == '.') s = "0" + s;
    return s == "0" ? s : (negative ? "-" : "") + s;
  };
  char buf[64];
  auto [q, ec2] = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed);
  if (ec2 == std::errc() && canonical(std::string(buf, q)) == canonical(text)) return com::Variant(d);
  return com::Variant::fromUtf8(text);
}

}  // namespace host
