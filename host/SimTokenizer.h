// A small T-SQL tokenizer for the simulated database: names, bracketed names, strings, numbers, variables,
// symbols.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace host {

struct SimToken {
  enum class Kind { Word, Quoted, String, Number, Variable, Symbol, End };
  Kind kind = Kind::End;
  //! Words and symbols as written; bracketed names and strings without their quotes, inner quotes undoubled.
  std::string text;
  //! A string written with the N prefix.
  bool national = false;
  //! Byte offsets of the token in the batch, so that statements can be cut out as sent.
  std::size_t begin = 0, end = 0;

  //! A word equal to `keyword` without regard to case.
  bool is(const char* keyword) const;
  //! A symbol equal to `symbol`.
  bool sym(const char* symbol) const;
  //! A word or a bracketed name: something that names an object.
  bool isName() const { return kind == Kind::Word || kind == Kind::Quoted; }
};

//! Splits a batch into tokens, dropping blanks and comments; the list ends with an End token.
//! Throws SqlError 105 for an unclosed string and 113 for an unclosed comment, as the server does.
//! With a `limit` it stops after that many tokens (and raises only the errors met before them).
std::vector<SimToken> tokenizeSql(const std::string& sql, std::size_t limit = static_cast<std::size_t>(-1));

//! ASCII and Latin letters folded to lower case, for names and texts compared without regard to case.
std::string foldCase(const std::string& text);
//! True when both texts are equal without regard to case.
bool equalsNoCase(std::string_view a, std::string_view b);

}  // namespace host
