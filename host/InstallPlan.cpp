/*
 * Keeps the batches of an installation in the order they were added and reports on them. The add
 * method classifies each text once, through onlyComments and headOf, and stores the outcome with
 * the batch; the counts and the list of changes later go by those stored flags. The script method
 * goes back to the texts themselves and splits them into lines again to write them out.
 */
#include "InstallPlan.h"

#include <cctype>
#include <stdexcept>

namespace host {

namespace {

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
      // Stops at the line break and leaves it to the blank test above; the text after it is
      // examined again as code.
      const std::size_t e = sql.find_first_of("\r\n", i);
      i = e == std::string::npos ? sql.size() : e;
    } else if (sql.compare(i, 2, "/*") == 0) {
      // Block comments nest in T-SQL.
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
  std::string out;
  for (std::string h : heading) {
    // A line break would end the comment and put the rest of the heading into the script.
    for (char& c : h)
      if (c == '\r' || c == '\n') c = ' ';
    out += "-- " + h + "\r\n";
  }
  if (!heading.empty()) out += "\r\n";
  for (std::size_t i = 0; i < batches_.size(); ++i) {
    for (const std::string& line : linesOf(batches_[i].text)) {
      if (isSeparator(line))
        throw std::invalid_argument("batch " + std::to_string(i + 1) + " has the line \"" + line +
                                    "\", which a script would take for the end of a batch");
      out += line + "\r\n";
    }
    out += "GO\r\n";
  }
  return out;
}

}  // namespace host
