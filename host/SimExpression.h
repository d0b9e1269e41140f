// Expressions of the simulated database: the parser, and the normalised text the server stores for
// defaults, checks and computed columns (outer parentheses, bracketed names, parenthesised constants,
// IN lists as OR-joined equalities, BETWEEN as two comparisons, CONVERT with its style argument).
#pragma once
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "SimTokenizer.h"
#include "SimType.h"

namespace host {

//! The batch uses a form the simulated database does not understand.
class SimNotUnderstood : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

//! A read position in a token list with the small helpers every parser of the batch needs.
class SimCursor {
 public:
  SimCursor(const std::vector<SimToken>& tokens, std::size_t pos = 0) : tokens_(&tokens), pos_(pos) {}
  const SimToken& peek(std::size_t ahead = 0) const;
  const SimToken& next();
  bool atEnd() const { return peek().kind == SimToken::Kind::End; }
  //! Consumes the keyword when it is next.
  bool accept(const char* keyword);
  bool acceptSym(const char* symbol);
  void expect(const char* keyword);
  void expectSym(const char* symbol);
  //! A name part: a word that is not a reserved word, or a bracketed name.
  std::string name();
  //! A name of one to four parts separated by dots ("db..t" gives an empty schema).
  std::vector<std::string> multipartName();
  //! A whole number, optionally negative.
  int integer();
  [[noreturn]] void fail(const std::string& what) const;
  std::size_t pos() const { return pos_; }
  void setPos(std::size_t pos) { pos_ = pos; }
  const std::vector<SimToken>& tokens() const { return *tokens_; }

 private:
  const std::vector<SimToken>* tokens_;
  std::size_t pos_;
};

//! True for the words that end an expression or start a clause and so never name a column.
bool isReservedWord(const std::string& word);

//! True for the names of the server's built-in functions (the simulated database evaluates only some of
//! them).
bool isBuiltinSimFunction(const std::string& name);

struct SimQuery;  // a SELECT, defined by the statement parser

struct SimExpr {
  enum class Kind {
    Number,
    String,
    Null,
    Column,
    Variable,
    Star,
    Function,
    Convert,
    Cast,
    Case,
    Negate,
    Arith,
    Compare,
    And,
    Or,
    Not,
    IsNull,
    In,
    Between,
    Like,
    Exists,
    Subquery
  };
  Kind kind = Kind::Null;
  //! Number as written, string value, column or function name (last part), operator.
  std::string text;
  //! Qualifiers in front of a column or function name ("dbo" of dbo.f).
  std::vector<std::string> qualifiers;
  bool national = false;
  //! NOT IN, NOT BETWEEN, NOT LIKE, IS NOT NULL.
  bool negated = false;
  //! Operands; for Case: [input or null], when, then, ..., [else or null] in pairs.
  std::vector<std::shared_ptr<SimExpr>> args;
  //! Target type of Convert and Cast.
  SimType type;
  //! A style given to CONVERT.
  bool hasStyle = false;
  //! An aggregate over the distinct values of its argument (COUNT(DISTINCT x)).
  bool distinct = false;
  std::shared_ptr<const SimQuery> query;
};
using SimExprPtr = std::shared_ptr<SimExpr>;

//! Parses a SELECT inside an expression (EXISTS, a scalar subquery); the cursor stands on SELECT.
using SimSubqueryParser = std::function<std::shared_ptr<const SimQuery>(SimCursor&)>;

//! Parses one expression at the cursor; stops before the first token that cannot continue it.
SimExprPtr parseSimExpression(SimCursor& cursor, const SimSubqueryParser& subquery = {});
//! Parses a type: a name with its length or precision ("NVARCHAR(30)", "numeric(19, 6)").
SimType parseSimType(SimCursor& cursor);

//! The text the server stores for an expression written as `written` (a default, a check, a computed column).
//! Throws SimNotUnderstood for an expression outside the forms the simulated database knows.
std::string normaliseSimExpression(const std::string& written);
//! The stored text of a parsed expression.
std::string storedSimExpression(const SimExpr& expr);
//! Column names an expression uses (without regard to case, each once).
std::vector<std::string> simExpressionColumns(const SimExpr& expr);

}  // namespace host
