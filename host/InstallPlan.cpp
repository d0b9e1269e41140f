#include "InstallPlan.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace host {

namespace {

// The place after the block comment that starts at `i`; block comments nest in T-SQL.
std::size_t pastBlockComment(const std::string& sql, std::size_t i) {
  int depth = 0;
  do {
    if (sql.compare(i, 2, "/*") == 0) {
      ++depth;
      i += 2;
    } else if (sql.compare(i, 2, "*/") == 0) {
      --depth;
      i += 2;
    } else {
      ++i;
    }
  } while (depth > 0 && i < sql.size());
  return i;
}

bool startsWith(const std::string& s, const char* prefix) {
  return s.rfind(prefix, 0) == 0;
}

//! The lines of a text, whatever ends them (CR LF, CR or LF).
std::vector<std::string> linesOf(const std::string& text) {
  // The loop goes one step past the end so that the last line is stored too. "a\r\nb" gives "a"
  // and "b"; a text that ends in a line break gives an empty last line, and an empty text gives
  // one empty line.
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != '\r' && text[i] != '\n') continue;
    lines.push_back(text.substr(start, i - start));
    if (i < text.size() && text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  return lines;
}

//! A line that a script tool takes for the end of a batch: "GO", optionally with a count.
bool isSeparator(const std::string& line) {
  std::size_t i = line.find_first_not_of(" \t");
  if (i == std::string::npos || line.size() - i < 2) return false;
  if (std::toupper(static_cast<unsigned char>(line[i])) != 'G' ||
      std::toupper(static_cast<unsigned char>(line[i + 1])) != 'O')
    return false;
  i += 2;
  const std::size_t digits = line.find_first_not_of(" \t", i);
  if (digits == std::string::npos) return true;
  if (digits == i) return false;  // a word that begins with GO
  for (std::size_t k = digits; k < line.size(); ++k)
    if (!std::isdigit(static_cast<unsigned char>(line[k])) && line[k] != ' ' && line[k] != '\t') return false;
  return true;
}

//! A line that a script tool reads as its own: the batch separator, or a command (":r", ":setvar" ..., "!!").
bool isToolCommand(const std::string& line) {
  if (isSeparator(line)) return true;
  const std::size_t i = line.find_first_not_of(" \t");
  return i != std::string::npos && (line[i] == ':' || line.compare(i, 2, "!!") == 0);
}

//! A string literal of a batch: where it stands (with its N and quotes) and its value.
struct Literal {
  std::size_t begin = 0, end = 0;
  bool national = false;
  std::string value;
};

//! The string literals of a batch, outside comments and quoted names.
std::vector<Literal> literalsOf(const std::string& sql) {
  std::vector<Literal> out;
  std::size_t i = 0;
  auto skipQuoted = [&](char close) {
    for (++i; i < sql.size(); ++i)
      if (sql[i] == close) {
        if (i + 1 < sql.size() && sql[i + 1] == close) {
          ++i;
          continue;
        }
        ++i;
        return;
      }
  };
  while (i < sql.size()) {
    const char c = sql[i];
    if (sql.compare(i, 2, "--") == 0) {
      const std::size_t e = sql.find_first_of("\r\n", i);
      i = e == std::string::npos ? sql.size() : e;
    } else if (sql.compare(i, 2, "/*") == 0) {
      i = pastBlockComment(sql, i);
    } else if (c == '[') {
      skipQuoted(']');
    } else if (c == '"') {
      skipQuoted('"');
    } else if (c == '\'') {
      Literal l;
      l.national = i > 0 && (sql[i - 1] == 'N' || sql[i - 1] == 'n') &&
                   (i < 2 || !(std::isalnum(static_cast<unsigned char>(sql[i - 2])) || sql[i - 2] == '_' ||
                               sql[i - 2] == '@' || sql[i - 2] == '#'));
      l.begin = l.national ? i - 1 : i;
      for (++i; i < sql.size(); ++i) {
        if (sql[i] != '\'') {
          l.value += sql[i];
          continue;
        }
        if (i + 1 < sql.size() && sql[i + 1] == '\'') {
          l.value += '\'';
          ++i;
          continue;
        }
        ++i;
        break;
      }
      l.end = i;
      out.push_back(std::move(l));
    } else if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '@' || c == '#') {
      // A whole word, so that the N of a name such as "VALUEN'" is never taken for a prefix.
      while (i < sql.size() && (std::isalnum(static_cast<unsigned char>(sql[i])) || sql[i] == '_' ||
                                sql[i] == '@' || sql[i] == '#' || sql[i] == '$'))
        ++i;
      if (i < sql.size() && sql[i] == '\'' && (sql[i - 1] == 'N' || sql[i - 1] == 'n') &&
          (i < 2 || !(std::isalnum(static_cast<unsigned char>(sql[i - 2])) || sql[i - 2] == '_' ||
                      sql[i - 2] == '@' || sql[i - 2] == '#')))
        continue;  // the N prefix of the literal that follows
    } else {
      ++i;
    }
  }
  return out;
}

//! Characters of a UTF-8 text as the server counts them in an nvarchar: UTF-16 units.
std::size_t utf16Units(const std::string& s) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if ((c & 0xC0) == 0x80) continue;
    n += c >= 0xF0 ? 2 : 1;
  }
  return n;
}

//! True when the literal cannot stand in a script as it is: a line break in it would follow the file's
//! line ends, and "$(" is a variable that script tools replace.
bool needsVariable(const Literal& l) {
  return l.value.find_first_of("\r\n") != std::string::npos || l.value.find("$(") != std::string::npos;
}

//! True when the batch creates or alters a module (procedure, function, trigger, view): nothing may come
//! before its CREATE there, and its text is the module's.
bool createsModule(const std::string& sql) {
  std::size_t i = 0;
  while (i < sql.size()) {
    if (std::isspace(static_cast<unsigned char>(sql[i]))) {
      ++i;
    } else if (sql.compare(i, 2, "--") == 0) {
      const std::size_t e = sql.find_first_of("\r\n", i);
      i = e == std::string::npos ? sql.size() : e;
    } else if (sql.compare(i, 2, "/*") == 0) {
      const std::size_t e = sql.find("*/", i + 2);
      i = e == std::string::npos ? sql.size() : e + 2;
    } else {
      break;
    }
  }
  auto word = [&] {
    while (i < sql.size() && std::isspace(static_cast<unsigned char>(sql[i]))) ++i;
    std::string w;
    while (i < sql.size() && std::isalpha(static_cast<unsigned char>(sql[i])))
      w += static_cast<char>(std::toupper(static_cast<unsigned char>(sql[i++])));
    return w;
  };
  const std::string verb = word();
  if (verb != "CREATE" && verb != "ALTER") return false;
  const std::string what = word();
  return what == "PROCEDURE" || what == "PROC" || what == "FUNCTION" || what == "TRIGGER" || what == "VIEW";
}

//! "DECLARE name type / SET name = pieces" for a value: the type and length its literal has (nvarchar(n) of
//! its UTF-16 units, max beyond 4000; varchar(n), max beyond 8000), the pieces joined by NCHAR(13) and
//! NCHAR(10) (CHAR for a varchar) where it breaks lines, "$" and "(" in pieces of their own.
std::string assignment(const std::string& name, const std::string& value, bool national) {
  // A varchar counts the bytes of the server's code page: one per character in the single-byte ones the
  // host's databases use.
  const std::size_t length = utf16Units(value);
  const bool max = length > (national ? 4000u : 8000u);
  const std::string type = std::string(national ? "NVARCHAR" : "VARCHAR") + "(" +
                           (max ? std::string("MAX") : std::to_string(length)) + ")";
  std::vector<std::string> pieces;
  std::string piece;
  auto flush = [&] {
    if (piece.empty()) return;
    std::string quoted = national ? "N'" : "'";
    for (char c : piece) quoted += c == '\'' ? std::string("''") : std::string(1, c);
    pieces.push_back(quoted + "'");
    piece.clear();
  };
  const std::string fn = national ? "NCHAR" : "CHAR";
  for (std::size_t k = 0; k < value.size(); ++k) {
    const char c = value[k];
    if (c == '\r' || c == '\n') {
      flush();
      pieces.push_back(fn + (c == '\r' ? "(13)" : "(10)"));
    } else {
      piece += c;
      if (c == '$' && k + 1 < value.size() && value[k + 1] == '(') flush();
    }
  }
  flush();
  if (pieces.empty()) pieces.push_back(national ? "N''" : "''");
  // Beyond 4000 characters the concatenation must be of the long type, or the server cuts it there.
  if (max) pieces[0] = "CONVERT(" + type + ", " + pieces[0] + ")";
  std::string expression;
  for (const std::string& p : pieces) expression += (expression.empty() ? "" : "+") + p;
  return "DECLARE " + name + " " + type + "\r\nSET " + name + " = " + expression + "\r\n";
}

//! The batch as the plan writes it. A literal whose value holds a line break (or "$(") becomes a variable,
//! declared and set before the batch (see assignment), so that the stored value is the same whatever a tool
//! does with the script's line ends, and no line of a value becomes a line of the script. A variable stands
//! wherever the literal could, also where a concatenation cannot (EXEC(...), a procedure's argument). A batch
//! that creates a module keeps its text as the module's (its own line breaks included) by running it as
//! EXEC of a variable that holds it, as the installation runs the plug-in's own procedures.
std::string planText(const std::string& sql) {
  // A name of our own that the batch does not use.
  std::string prefix = "@OrbenoPlanText";
  auto upper = [](std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
  };
  while (upper(sql).find(upper(prefix)) != std::string::npos) prefix += "_";
  if (createsModule(sql)) {
    if (sql.find_first_of("\r\n") == std::string::npos && sql.find("$(") == std::string::npos) return sql;
    return assignment(prefix + "1", sql, true) + "EXEC(" + prefix + "1)";
  }
  std::vector<Literal> literals = literalsOf(sql);
  literals.erase(
      std::remove_if(literals.begin(), literals.end(), [](const Literal& l) { return !needsVariable(l); }),
      literals.end());
  std::string declarations, body;
  std::size_t at = 0;
  for (std::size_t n = 0; n < literals.size(); ++n) {
    const Literal& l = literals[n];
    // A default's definition takes no variable, and an expression in its place is stored as another text.
    std::size_t w = l.begin;
    while (w > 0 && (std::isspace(static_cast<unsigned char>(sql[w - 1])) || sql[w - 1] == '(')) --w;
    if (w >= 7 && upper(sql.substr(w - 7, 7)) == "DEFAULT" &&
        (w == 7 || !(std::isalnum(static_cast<unsigned char>(sql[w - 8])) || sql[w - 8] == '_')))
      throw std::invalid_argument(
          "a default whose text holds a line break cannot be written so that every script tool keeps it");
    const std::string name = prefix + std::to_string(n + 1);
    declarations += assignment(name, l.value, l.national);
    body += sql.substr(at, l.begin - at) + name;
    at = l.end;
  }
  body += sql.substr(at);
  return declarations + body;
}

}  // namespace

BatchHead headOf(const std::string& sql) {
  BatchHead head;
  const std::vector<std::string> lines = linesOf(sql);
  // Counts skipped and blank lines as well, so a comment followed by a line break has two lines
  // and add does not take it for a title.
  head.lines = lines.size();
  for (const std::string& line : lines) {
    // The transaction around a statement says nothing about it; the first line after it does.
    if (startsWith(line, "SET XACT_ABORT") || startsWith(line, "BEGIN TRAN")) continue;
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    head.first = line;
    break;
  }
  return head;
}

bool onlyComments(const std::string& sql) {
  std::size_t i = 0;
  while (i < sql.size()) {
    const unsigned char c = static_cast<unsigned char>(sql[i]);
    if (std::isspace(c)) {
      ++i;
    } else if (sql.compare(i, 2, "--") == 0) {
      const std::size_t e = sql.find_first_of("\r\n", i);
      i = e == std::string::npos ? sql.size() : e;
    } else if (sql.compare(i, 2, "/*") == 0) {
      i = pastBlockComment(sql, i);
    } else {
      return false;
    }
  }
  return true;
}

const InstallPlan::Batch& InstallPlan::add(const std::string& sql, PlanSource source) {
  Batch b;
  b.text = sql;
  b.source = source;
  b.comment = onlyComments(sql);
  const BatchHead head = headOf(sql);
  const bool title = b.comment && source != PlanSource::Changes && head.lines == 1 &&
                     startsWith(head.first, "/* ") && head.first.size() > 6 &&
                     head.first.compare(head.first.size() - 3, 3, " */") == 0;
  if (!title) b.number = ++numbered_;
  // The returned reference points into the vector, so the next add may invalidate it; the same
  // holds for the pointers that changes returns.
  batches_.push_back(std::move(b));
  return batches_.back();
}

std::vector<const InstallPlan::Batch*> InstallPlan::changes() const {
  std::vector<const Batch*> out;
  for (const Batch& b : batches_)
    if ((b.source == PlanSource::Changes && !b.comment) || b.changedDatabase) out.push_back(&b);
  return out;
}

int InstallPlan::count(PlanSource source) const {
  int n = 0;
  for (const Batch& b : batches_) n += b.source == source && !b.comment;
  return n;
}

int InstallPlan::changedRegistrations() const {
  int n = 0;
  for (const Batch& b : batches_) n += b.source == PlanSource::Registrations && b.changedDatabase;
  return n;
}

std::string InstallPlan::script(const std::vector<std::string>& heading) const {
  // UTF-8 with its mark, which the common script tools need to read the texts as UTF-8.
  std::string out = "\xEF\xBB\xBF";
  for (std::string h : heading) {
    // A line break would end the comment and put the rest of the heading into the script.
    for (char& c : h)
      if (c == '\r' || c == '\n') c = ' ';
    out += "-- " + h + "\r\n";
  }
  if (!heading.empty()) out += "\r\n";
  for (std::size_t i = 0; i < batches_.size(); ++i) {
    for (const std::string& line : linesOf(planText(batches_[i].text))) {
      if (isToolCommand(line))
        throw std::invalid_argument("batch " + std::to_string(i + 1) + " has the line \"" + line +
                                    "\", which a script tool would take for a command of its own");
      out += line + "\r\n";
    }
    out += "GO\r\n";
  }
  return out;
}

}  // namespace host
