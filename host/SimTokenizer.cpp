#include "SimTokenizer.h"

#include <cctype>

#include "Database.h"
#include "com/WideString.h"

namespace host {

namespace {

// Bytes from 0x80 up are parts of UTF-8 sequences; accepting them keeps a name with accented
// letters in one token.
bool isWordStart(unsigned char c) {
  return std::isalpha(c) || c == '_' || c == '#' || c >= 0x80;
}
// Digits and '$' may continue a word but not start one.
bool isWordChar(unsigned char c) {
  return std::isalnum(c) || c == '_' || c == '#' || c == '$' || c >= 0x80;
}

char16_t foldChar(char16_t c) {
  if (c >= u'A' && c <= u'Z') return c + 32;
  // These capitals lie 32 below their small letters, e.g. 0xC9 becomes 0xE9. 0xD7 is the
  // multiplication sign and has no small form.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  if (c >= 0x100 && c <= 0x17F) {
    // Latin Extended-A pairs capital and small letters; most capitals are even, a run in the middle is odd.
    bool oddCapitals = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    // 0x10C is even and becomes 0x10D; 0x17D lies in an odd run and becomes 0x17E.
    if (oddCapitals ? (c % 2 == 1) : (c % 2 == 0)) return c + 1;
  }
  return c;
}

}  // namespace

// The kind is checked first, so a bracketed [select] is a name and does not match the keyword.
bool SimToken::is(const char* keyword) const {
  return kind == Kind::Word && equalsNoCase(text, keyword);
}

bool SimToken::sym(const char* symbol) const {
  return kind == Kind::Symbol && text == symbol;
}

std::string foldCase(const std::string& text) {
  bool ascii = true;
  for (unsigned char c : text) ascii = ascii && c < 0x80;
  if (ascii) {
    std::string out = text;
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
  }
  // Accented letters take several bytes in UTF-8, so they are folded as UTF-16 units and converted
  // back.
  com::WideString w = com::toWide(text);
  for (char16_t& c : w) c = foldChar(c);
  return com::toUtf8(w);
}

bool equalsNoCase(std::string_view a, std::string_view b) {
  bool ascii = true;
  for (unsigned char c : a) ascii = ascii && c < 0x80;
  for (unsigned char c : b) ascii = ascii && c < 0x80;
  if (a.size() == b.size()) {
    bool same = true;
    for (std::size_t i = 0; i < a.size() && same; ++i)
      same = std::tolower(static_cast<unsigned char>(a[i])) == std::tolower(static_cast<unsigned char>(b[i]));
    if (same) return true;
  }
  // Two ASCII texts fold letter by letter, which the comparison above did; only other letters need the
  // folded texts.
  if (ascii) return false;
  return foldCase(std::string(a)) == foldCase(std::string(b));
}

std::vector<SimToken> tokenizeSql(const std::string& sql, std::size_t limit) {
  std::vector<SimToken> out;
  std::size_t i = 0, n = sql.size();
  auto at = [&](std::size_t k) -> char { return k < n ? sql[k] : '\0'; };
  while (i < n && out.size() < limit) {
    unsigned char c = static_cast<unsigned char>(sql[i]);
    if (std::isspace(c)) {
      ++i;
      continue;
    }
    if (c == '-' && at(i + 1) == '-') {
      // The server ends a line comment at a line feed or a carriage return, also a bare one.
      while (i < n && sql[i] != '\n' && sql[i] != '\r') ++i;
      continue;
    }
    if (c == '/' && at(i + 1) == '*') {
      // Comments nest on the server.
      std::size_t start = i;
      int depth = 0;
      while (i < n) {
        if (sql[i] == '/' && at(i + 1) == '*') {
          ++depth;
          i += 2;
        } else if (sql[i] == '*' && at(i + 1) == '/') {
          i += 2;
          if (--depth == 0) break;
        } else {
          ++i;
        }
      }
      if (depth != 0) {
        (void)start;
        throw SqlError(113, 16, "Missing end comment mark '*/'.");
      }
      continue;
    }
    SimToken t;
    t.begin = i;
    if ((c == 'N' || c == 'n') && at(i + 1) == '\'') {
      t.national = true;
      ++i;
      c = '\'';
    }
    if (c == '\'') {
      t.kind = SimToken::Kind::String;
      std::size_t start = ++i;
      bool closed = false;
      while (i < n) {
        if (sql[i] == '\'') {
          if (at(i + 1) == '\'') {
            t.text += '\'';
            i += 2;
            continue;
          }
          ++i;
          closed = true;
          break;
        }
        t.text += sql[i++];
      }
      if (!closed)
        throw SqlError(105, 16,
                       "Unclosed quotation mark after the character string '" + sql.substr(start) + "'.");
    } else if (c == '[') {
      t.kind = SimToken::Kind::Quoted;
      ++i;
      bool closed = false;
      while (i < n) {
        if (sql[i] == ']') {
          if (at(i + 1) == ']') {
            t.text += ']';
            i += 2;
            continue;
          }
          ++i;
          closed = true;
          break;
        }
        t.text += sql[i++];
      }
      if (!closed)
        throw SqlError(105, 16, "Unclosed quotation mark after the character string '" + t.text + "'.");
    } else if (c == '"') {
      t.kind = SimToken::Kind::Quoted;
      ++i;
      while (i < n && sql[i] != '"') t.text += sql[i++];
      if (i >= n)
        throw SqlError(105, 16, "Unclosed quotation mark after the character string '" + t.text + "'.");
      ++i;
    } else if (std::isdigit(c) || (c == '.' && std::isdigit(static_cast<unsigned char>(at(i + 1))))) {
      t.kind = SimToken::Kind::Number;
      while (i < n && (std::isdigit(static_cast<unsigned char>(sql[i])) || sql[i] == '.')) t.text += sql[i++];
      if (i < n && (sql[i] == 'e' || sql[i] == 'E') &&
          (std::isdigit(static_cast<unsigned char>(at(i + 1))) ||
           ((at(i + 1) == '-' || at(i + 1) == '+') && std::isdigit(static_cast<unsigned char>(at(i + 2)))))) {
        t.text += sql[i++];
        t.text += sql[i++];
        while (i < n && std::isdigit(static_cast<unsigned char>(sql[i]))) t.text += sql[i++];
      }
    } else if (c == '@') {
      t.kind = SimToken::Kind::Variable;
      t.text += sql[i++];
      if (at(i) == '@') t.text += sql[i++];
      while (i < n && isWordChar(static_cast<unsigned char>(sql[i]))) t.text += sql[i++];
    } else if (isWordStart(c)) {
      t.kind = SimToken::Kind::Word;
      while (i < n && isWordChar(static_cast<unsigned char>(sql[i]))) t.text += sql[i++];
    } else {
      t.kind = SimToken::Kind::Symbol;
      static const char* const kTwo[] = {"<>", "!=", "<=", ">=", "!<", "!>", "::"};
      std::string two = sql.substr(i, 2);
      bool matched = false;
      for (const char* s : kTwo)
        if (two == s) matched = true;
      t.text = matched ? two : std::string(1, sql[i]);
      i += t.text.size();
    }
    t.end = i;
    out.push_back(std::move(t));
  }
  SimToken end;
  end.begin = end.end = n;
  out.push_back(end);
  return out;
}

}  // namespace host
