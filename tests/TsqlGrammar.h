// Test helpers for T-SQL texts: the grammar check (an ANTLR T-SQL grammar run by node from tools/tsql), the
// control flow the grammar reads out of a text, and a small tokenizer for checks on names and variables.
#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace tsql {

//! Where a check goes: to the grammar check server at `socket` when one of this build's checker answers there
//! (the test run starts one, see tools/tsql/check.js --start), else to a node of its own, as a test run alone
//! does. A server that does not answer in full is not believed: the check then runs its own node.
struct CheckRoute {
  std::string socket;      //!< the server's socket; empty: ask no server
  int timeoutMs = 120000;  //!< how long the server may take to answer one check
  //! Whether a check that no server answers runs a node of its own; when not, the check fails and says so.
  bool ownNode = true;
};
//! The route of this process's checks; tests of the route itself change it.
CheckRoute& Route();
//! How many checks of this process a server answered.
std::size_t ServerAnswers();
//! What the server answers with as "checker": FNV-1a (64 bits, 16 hexadecimal digits) of check.js followed
//! by the grammar's package-lock.json.
std::string CheckerId();

//! The first syntax error of every batch the grammar rejects, one text each ("batch 3 (item 3) at 2:14 near
//! 'FROM': ..."); empty when every batch parses. When node or the grammar is not installed, or the check
//! cannot run, the one text says so: a test that expects no failures then fails with it.
std::vector<std::string> GrammarFailures(const std::vector<std::string>& batches);
//! The same for every batch an orbeno-host transcript (JSON Lines) records as sent.
std::vector<std::string> GrammarFailuresOfTranscript(const std::string& path);
//! The batches sent through SpustSQL and OtevriSQL, in order, from transcript entries.
std::vector<std::string> SentBatches(const std::vector<nlohmann::json>& entries);

//! One statement of a text's control flow, as the grammar reads it; plain statements are left out.
struct Stmt {
  std::string kind;  //!< block if while try goto label return break continue begin commit rollback save
  std::string cond;  //!< IF and WHILE: the condition, upper case without blanks ("@@TRANCOUNT>0")
  std::string name;  //!< GOTO and label: the label; rollback and save: the save point (may be empty)
  std::vector<Stmt> body, other;  //!< block, WHILE, IF then, TRY; IF else, CATCH
};

//! What the grammar reads out of one text: a procedure's or trigger's body, or a batch's statements.
struct Structure {
  std::string error;  //!< a syntax error, or why the check could not run; the rest is empty then
  std::vector<Stmt> statements;
  //! Parameters and DECLAREd variables, each with the byte offset of its declaration.
  struct Variable {
    std::string name;  //!< upper case
    std::size_t at;
    bool parameter;
  };
  std::vector<Variable> declared;
};
std::vector<Structure> ControlFlow(const std::vector<std::string>& texts);

//! A token of a T-SQL text; comments and blanks are dropped.
struct Token {
  enum Kind { Word, Var, Temp, Number, String, Punct } kind;
  std::string text;   //!< as written; a bracketed name without its brackets, a dotted name in one piece
  std::string upper;  //!< text in upper case
  std::size_t at;     //!< byte offset in the text
};
std::vector<Token> Tokens(const std::string& text);

}  // namespace tsql
