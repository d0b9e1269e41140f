#include "SqlScript.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cstdio>

#include "JsonValues.h"
#include "com/WideString.h"

namespace host {

namespace {

using nlohmann::json;

//! The line without its line end, and where the next one begins.
struct Line {
  std::size_t begin = 0, end = 0, next = 0;
};

std::vector<Line> linesOf(const std::string& s) {
  std::vector<Line> out;
  std::size_t i = 0;
  while (i < s.size()) {
    Line l;
    l.begin = i;
    while (i < s.size() && s[i] != '\r' && s[i] != '\n') ++i;
    l.end = i;
    if (i < s.size() && s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n')
      i += 2;
    else if (i < s.size())
      ++i;
    l.next = i;
    out.push_back(l);
  }
  return out;
}

bool blank(char c) {
  return c == ' ' || c == '\t';
}

//! -1 when the line is no GO line, else its count (1 without one); throws for a count that is no number
//! from 1.
long goCount(const std::string& line, int number) {
  std::size_t i = 0;
  while (i < line.size() && blank(line[i])) ++i;
  if (line.size() - i < 2 || std::toupper(static_cast<unsigned char>(line[i])) != 'G' ||
      std::toupper(static_cast<unsigned char>(line[i + 1])) != 'O')
    return -1;
  i += 2;
  std::size_t digits = i;
  while (digits < line.size() && blank(line[digits])) ++digits;
  std::size_t end = line.size();
  while (end > digits && blank(line[end - 1])) --end;
  if (digits == end) return 1;
  if (digits == i) return -1;  // a word that begins with GO
  long count = 0;
  auto [p, ec] = std::from_chars(line.data() + digits, line.data() + end, count);
  if (ec != std::errc() || p != line.data() + end || count < 1)
    throw ScriptError("line " + std::to_string(number) + ": \"" + line +
                      "\": the count after GO must be a whole number from 1 to " + std::to_string(LONG_MAX));
  return count;
}

//! How many characters a UTF-8 text shows.
std::size_t width(const std::string& s) {
  std::size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

std::string shown(const com::Variant& v) {
  using K = com::Variant::Kind;
  switch (v.kind()) {
    case K::Empty:
      return "";
    case K::Null:
      return "NULL";
    case K::Int32:
    case K::Int64:
      return std::to_string(v.toInt64());
    case K::Double: {
      char buf[64];
      auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v.toDouble());
      return std::string(buf, p);
    }
    case K::Bool:
      return v.toBool() ? "1" : "0";
    case K::DateTime:
      return formatDateTime(v.dateTime().value);
    case K::Binary:
      return "0x" + v.toUtf8();
    case K::Text:
      break;
  }
  // Control characters would break the table or reach the terminal: they are shown, not written.
  std::string out;
  for (unsigned char c : v.toUtf8()) {
    if (c == '\\')
      out += "\\\\";
    else if (c == '\r')
      out += "\\r";
    else if (c == '\n')
      out += "\\n";
    else if (c == '\t')
      out += "\\t";
    else if (c < 0x20 || c == 0x7F) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    } else
      out += static_cast<char>(c);
  }
  return out;
}

bool isNumber(const com::Variant& v) {
  using K = com::Variant::Kind;
  return v.kind() == K::Int32 || v.kind() == K::Int64 || v.kind() == K::Double || v.kind() == K::Bool;
}

std::string pad(const std::string& s, std::size_t to, bool right) {
  const std::size_t w = width(s);
  if (w >= to) return s;
  return right ? std::string(to - w, ' ') + s : s + std::string(to - w, ' ');
}

}  // namespace

std::string decodeScript(const std::string& bytes) {
  if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) return bytes.substr(3);
  const bool le = bytes.rfind("\xFF\xFE", 0) == 0, be = bytes.rfind("\xFE\xFF", 0) == 0;
  if (!le && !be) return bytes;
  if (bytes.size() % 2) throw ScriptError("the script is UTF-16 with an odd number of bytes");
  std::u16string units;
  units.reserve(bytes.size() / 2);
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
    const auto lo = static_cast<unsigned char>(bytes[le ? i : i + 1]);
    const auto hi = static_cast<unsigned char>(bytes[le ? i + 1 : i]);
    units += static_cast<char16_t>(hi << 8 | lo);
  }
  return com::toUtf8(units);
}

std::vector<ScriptBatch> splitScript(const std::string& script) {
  std::vector<ScriptBatch> out;
  const std::vector<Line> lines = linesOf(script);
  std::size_t start = 0;
  int startLine = 1;
  auto close = [&](std::size_t end, long count) {
    ScriptBatch b;
    b.text = script.substr(start, end - start);
    // The line end before GO belongs to the GO line, not to the batch.
    if (!b.text.empty() && b.text.back() == '\n') b.text.pop_back();
    if (!b.text.empty() && b.text.back() == '\r') b.text.pop_back();
    b.line = startLine;
    b.count = count;
    if (b.text.find_first_not_of(" \t\r\n") != std::string::npos) out.push_back(std::move(b));
  };
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const Line& l = lines[n];
    const long count = goCount(script.substr(l.begin, l.end - l.begin), static_cast<int>(n + 1));
    if (count < 0) continue;
    close(l.begin, count);
    start = l.next;
    startLine = static_cast<int>(n + 2);
  }
  close(script.size(), 1);
  return out;
}

std::string formatResultSet(const ResultSet& rs) {
  std::vector<std::size_t> widths;
  std::vector<bool> right(rs.columns.size(), false);
  for (const std::string& c : rs.columns) widths.push_back(width(c));
  std::vector<std::vector<std::string>> cells;
  for (const auto& row : rs.rows) {
    std::vector<std::string> line;
    for (std::size_t c = 0; c < row.size() && c < widths.size(); ++c) {
      line.push_back(shown(row[c]));
      widths[c] = std::max(widths[c], width(line.back()));
      if (isNumber(row[c])) right[c] = true;
    }
    cells.push_back(std::move(line));
  }
  auto join = [&](const std::vector<std::string>& values) {
    std::string s;
    for (std::size_t c = 0; c < values.size(); ++c) {
      if (c) s += "  ";
      // The last column is not padded: no blanks at the end of a line.
      s += c + 1 == values.size() && !right[c] ? values[c] : pad(values[c], widths[c], right[c]);
    }
    return s + "\n";
  };
  std::string out = join(rs.columns);
  std::vector<std::string> rule;
  for (std::size_t w : widths) rule.push_back(std::string(w, '-'));
  out += join(rule);
  for (const auto& line : cells) out += join(line);
  out += "(" + std::to_string(rs.rows.size()) + (rs.rows.size() == 1 ? " row)\n" : " rows)\n");
  return out;
}

int runScript(Database& db, const std::vector<ScriptBatch>& batches, const ScriptRun& how, std::ostream& out,
              std::ostream& err, Transcript& transcript) {
  bool failed = false;
  int number = 0;
  for (const ScriptBatch& b : batches) {
    ++number;
    // The line of the script that a line of the batch is.
    auto scriptLine = [&](int batchLine) { return batchLine > 0 ? b.line + batchLine - 1 : b.line; };
    for (long run = 1; run <= b.count; ++run) {
      json where{{"batch", number}, {"line", b.line}};
      if (b.count > 1) where["run"] = run;
      try {
        const BatchResult r = db.execute(b.text);
        json result = json::object();
        result["resultSets"] = json::array();
        for (const ResultSet& rs : r.resultSets) result["resultSets"].push_back(resultSetToJson(rs));
        result["messages"] = json::array();
        std::size_t message = 0;
        auto messagesUpTo = [&](std::size_t resultSets) {
          for (; message < r.messages.size() && r.messages[message].afterResultSets <= resultSets;
               ++message) {
            const DatabaseMessage& m = r.messages[message];
            json j{{"number", m.number}, {"severity", m.severity}, {"text", m.text}};
            if (m.line) j["line"] = scriptLine(m.line);
            result["messages"].push_back(j);
            if (how.json) {
              json line = where;
              line["message"] = j;
              out << line.dump() << "\n";
            } else if (m.number == 0) {
              out << m.text << "\n";  // PRINT
            } else {
              out << "Msg " << m.number << ", Level " << m.severity << ", line " << scriptLine(m.line) << ": "
                  << m.text << "\n";
            }
          }
        };
        for (std::size_t i = 0; i < r.resultSets.size(); ++i) {
          messagesUpTo(i);
          if (how.json) {
            json line = where;
            line["resultSet"] = resultSetToJson(r.resultSets[i]);
            out << line.dump() << "\n";
          } else {
            out << formatResultSet(r.resultSets[i]) << "\n";
          }
        }
        messagesUpTo(r.resultSets.size());
        transcript.record("sql", json::array({b.text, b.line}), result);
      } catch (const SqlError& e) {
        json j{{"number", e.number()},
               {"severity", e.severity()},
               {"text", e.what()},
               {"line", scriptLine(e.line())}};
        transcript.record("sql", json::array({b.text, b.line}), json{{"error", j}});
        const std::string at = how.name + ":" + std::to_string(scriptLine(e.line())) + ": ";
        std::string text = "Msg " + std::to_string(e.number()) + ", Level " + std::to_string(e.severity()) +
                           ", batch " + std::to_string(number) +
                           (e.line() ? " line " + std::to_string(e.line()) : std::string()) + ": " + e.what();
        for (char& c : text)
          if (c == '\r' || c == '\n') c = ' ';
        if (how.json) {
          json line = where;
          line["error"] = j;
          out << line.dump() << "\n";
        }
        out.flush();
        err << "orbeno-host: " << at << text << "\n";
        failed = true;
        if (!how.keepGoing) return 1;
        break;  // a failed batch is not repeated
      }
      out.flush();
    }
  }
  return failed ? 1 : 0;
}

}  // namespace host
