// The warehouse procedures cannot run here, so their texts are checked as texts: form and name, a walk over
// every control path for the transaction count, error severities, the objects and columns they name, and a
// small sanity pass (brackets, blocks, variables). The checker itself is tested on broken texts first.
#include "catalog/plgUProcVorkan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string Join(const std::vector<std::string>& v) {
  std::string out;
  for (const auto& s : v) out += (out.empty() ? "" : "; ") + s;
  return out;
}

// ---------------------------------------------------------------------------------------------------------
// Lexer: comments dropped, strings kept as one token, dotted names kept together ("pr.ID", "dbo.hp_x").

enum class Kind { Word, Var, Temp, Number, String, Punct };

struct Token {
  Kind kind;
  std::string text;   // as written, brackets removed
  std::string upper;  // upper case of text
};

bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$'; }

std::vector<Token> Lex(const std::string& s) {
  std::vector<Token> out;
  size_t i = 0;
  auto push = [&](Kind k, std::string t) { out.push_back({k, t, Upper(t)}); };
  auto readWordPart = [&](std::string& into) {
    if (s[i] == '[') {
      size_t e = s.find(']', i);
      if (e == std::string::npos) throw std::runtime_error("unclosed [");
      into += s.substr(i + 1, e - i - 1);
      i = e + 1;
    } else {
      while (i < s.size() && IsWordChar(s[i])) into += s[i++];
    }
  };
  while (i < s.size()) {
    char c = s[i];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      ++i;
    } else if (c == '-' && i + 1 < s.size() && s[i + 1] == '-') {
      while (i < s.size() && s[i] != '\r' && s[i] != '\n') ++i;
    } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
      size_t e = s.find("*/", i + 2);
      if (e == std::string::npos) throw std::runtime_error("unclosed comment");
      i = e + 2;
    } else if (c == '\'' || ((c == 'N' || c == 'n') && i + 1 < s.size() && s[i + 1] == '\'')) {
      std::string t;
      if (c != '\'') t += s[i++];
      t += s[i++];
      for (;;) {
        if (i >= s.size()) throw std::runtime_error("unclosed string");
        if (s[i] == '\'' && i + 1 < s.size() && s[i + 1] == '\'') {
          t += "''";
          i += 2;
        } else if (s[i] == '\'') {
          t += s[i++];
          break;
        } else {
          t += s[i++];
        }
      }
      push(Kind::String, t);
    } else if (c == '@') {
      std::string t(1, s[i++]);
      if (i < s.size() && s[i] == '@') t += s[i++];
      while (i < s.size() && IsWordChar(s[i])) t += s[i++];
      push(Kind::Var, t);
    } else if (c == '#') {
      std::string t(1, s[i++]);
      while (i < s.size() && IsWordChar(s[i])) t += s[i++];
      push(Kind::Temp, t);
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      std::string t;
      while (i < s.size() && (std::isdigit(static_cast<unsigned char>(s[i])) || s[i] == '.')) t += s[i++];
      push(Kind::Number, t);
    } else if (IsWordChar(c) || c == '[') {
      std::string t;
      readWordPart(t);
      while (i + 1 < s.size() && s[i] == '.' && (IsWordChar(s[i + 1]) || s[i + 1] == '[')) {
        t += s[i++];
        readWordPart(t);
      }
      push(Kind::Word, t);
    } else {
      push(Kind::Punct, std::string(1, c));
      ++i;
    }
  }
  return out;
}

bool Is(const std::vector<Token>& t, size_t i, const char* word) {
  return i < t.size() && t[i].kind == Kind::Word && t[i].upper == word;
}
bool IsPunct(const std::vector<Token>& t, size_t i, char p) {
  return i < t.size() && t[i].kind == Kind::Punct && t[i].text[0] == p;
}

const std::set<std::string> kStatementStart = {
    "SELECT", "INSERT", "UPDATE", "DELETE", "SET", "DECLARE", "EXEC", "EXECUTE", "IF", "WHILE", "BEGIN",
    "RETURN", "GOTO", "COMMIT", "ROLLBACK", "SAVE", "CREATE", "DROP", "RAISERROR", "BREAK", "CONTINUE",
    "TRUNCATE", "PRINT"};

bool IsStatementStart(const std::vector<Token>& t, size_t i) {
  if (i >= t.size() || t[i].kind != Kind::Word) return false;
  if (IsPunct(t, i + 1, ':')) return true;  // a label
  return kStatementStart.count(t[i].upper) > 0;
}

// ---------------------------------------------------------------------------------------------------------
// A procedure text split into its header (name, parameters) and body.

struct ProcText {
  std::vector<Token> tokens;
  std::string name;
  std::vector<std::string> parameters;  // upper case
  size_t bodyStart = 0;                  // first token after AS
};

ProcText SplitProcedure(const std::string& text) {
  ProcText p;
  p.tokens = Lex(text);
  const auto& t = p.tokens;
  if (!(Is(t, 0, "CREATE") && (Is(t, 1, "PROCEDURE") || Is(t, 1, "PROC")) && t.size() > 2))
    throw std::runtime_error("not a CREATE PROCEDURE text");
  p.name = t[2].text;
  size_t i = 3;
  int depth = 0;
  for (; i < t.size(); ++i) {
    if (IsPunct(t, i, '(')) ++depth;
    if (IsPunct(t, i, ')')) --depth;
    if (depth == 0 && Is(t, i, "AS")) break;
    if (depth == 0 && t[i].kind == Kind::Var && (i == 3 || IsPunct(t, i - 1, ','))) p.parameters.push_back(t[i].upper);
  }
  if (i >= t.size()) throw std::runtime_error("no AS after the parameters");
  p.bodyStart = i + 1;
  return p;
}

// ---------------------------------------------------------------------------------------------------------
// Statement structure of a body, enough to follow control flow: blocks, IF/ELSE, WHILE, TRY/CATCH, GOTO,
// labels, RETURN/BREAK/CONTINUE and the transaction statements; everything else is an opaque statement.

struct Stmt {
  enum Type { Simple, Block, If, While, Try, Goto, Label, Return, Break, Continue, BeginTran, Commit, Rollback,
              RollbackTo, SaveTran };
  Type type = Simple;
  std::string text;  // condition (IF, WHILE) or name (GOTO, label, save point)
  std::vector<Stmt> body, other;  // other: ELSE branch or CATCH block
};

class StructureParser {
 public:
  StructureParser(const std::vector<Token>& t, size_t start) : t_(t), i_(start) {}

  std::vector<Stmt> ParseAll() {
    auto list = ParseList("");
    if (i_ < t_.size()) throw std::runtime_error("unexpected " + t_[i_].text);
    return list;
  }

 private:
  const std::vector<Token>& t_;
  size_t i_;

  bool AtEnd(const char* closer) const {
    if (!Is(t_, i_, "END")) return false;
    bool tagged = Is(t_, i_ + 1, "TRY") || Is(t_, i_ + 1, "CATCH");
    return *closer ? Is(t_, i_ + 1, closer) : !tagged;
  }

  std::vector<Stmt> ParseList(const char* closer) {
    std::vector<Stmt> list;
    while (i_ < t_.size()) {
      if (Is(t_, i_, "END")) {
        if (AtEnd(closer)) return list;
        throw std::runtime_error("END does not close the open block");
      }
      if (Is(t_, i_, "ELSE")) throw std::runtime_error("ELSE without IF");
      list.push_back(ParseStmt());
    }
    if (*closer || depthOpen_) throw std::runtime_error("block not closed");
    return list;
  }

  void Expect(const char* word) {
    if (!Is(t_, i_, word)) throw std::runtime_error(std::string("expected ") + word);
    ++i_;
  }

  std::string ParseCondition() {
    std::string cond;
    int depth = 0;
    while (i_ < t_.size()) {
      if (IsPunct(t_, i_, '(')) ++depth;
      if (IsPunct(t_, i_, ')')) --depth;
      if (depth == 0 && IsStatementStart(t_, i_)) break;
      cond += t_[i_].upper;
      ++i_;
    }
    return cond;
  }

  Stmt ParseStmt() {
    Stmt s;
    if (t_[i_].kind == Kind::Word && IsPunct(t_, i_ + 1, ':')) {
      s.type = Stmt::Label;
      s.text = t_[i_].upper;
      i_ += 2;
      return s;
    }
    const std::string w = t_[i_].kind == Kind::Word ? t_[i_].upper : "";
    auto tranWord = [&] { return Is(t_, i_, "TRAN") || Is(t_, i_, "TRANSACTION") || Is(t_, i_, "WORK"); };
    if (w == "BEGIN") {
      ++i_;
      if (tranWord()) {
        ++i_;
        s.type = Stmt::BeginTran;
      } else if (Is(t_, i_, "TRY")) {
        ++i_;
        s.type = Stmt::Try;
        ++depthOpen_;
        s.body = ParseList("TRY");
        i_ += 2;
        Expect("BEGIN");
        Expect("CATCH");
        s.other = ParseList("CATCH");
        i_ += 2;
        --depthOpen_;
      } else {
        s.type = Stmt::Block;
        ++depthOpen_;
        s.body = ParseList("");
        ++i_;
        --depthOpen_;
      }
    } else if (w == "COMMIT") {
      ++i_;
      if (tranWord()) ++i_;
      s.type = Stmt::Commit;
    } else if (w == "ROLLBACK") {
      ++i_;
      if (tranWord()) ++i_;
      s.type = Stmt::Rollback;
      if (i_ < t_.size() && t_[i_].kind == Kind::Word && !IsStatementStart(t_, i_) && !Is(t_, i_, "END") &&
          !Is(t_, i_, "ELSE")) {
        s.type = Stmt::RollbackTo;
        s.text = t_[i_++].upper;
      }
    } else if (w == "SAVE") {
      ++i_;
      if (tranWord()) ++i_;
      s.type = Stmt::SaveTran;
      s.text = t_[i_++].upper;
    } else if (w == "IF" || w == "WHILE") {
      ++i_;
      s.type = w == "IF" ? Stmt::If : Stmt::While;
      s.text = ParseCondition();
      if (i_ >= t_.size()) throw std::runtime_error(w + " without a statement");
      s.body.push_back(ParseStmt());
      if (s.type == Stmt::If && Is(t_, i_, "ELSE")) {
        ++i_;
        s.other.push_back(ParseStmt());
      }
    } else if (w == "GOTO") {
      ++i_;
      s.type = Stmt::Goto;
      s.text = t_[i_++].upper;
    } else if (w == "RETURN") {
      ++i_;
      s.type = Stmt::Return;
      if (IsPunct(t_, i_, '-')) ++i_;
      if (i_ < t_.size() && (t_[i_].kind == Kind::Number || t_[i_].kind == Kind::Var)) ++i_;
    } else if (w == "BREAK" || w == "CONTINUE") {
      ++i_;
      s.type = w == "BREAK" ? Stmt::Break : Stmt::Continue;
    } else {
      ParseSimple();
    }
    return s;
  }

  // An opaque statement runs to the next statement start outside brackets and CASE; INSERT may continue with
  // one SELECT, VALUES or EXEC, UPDATE with its SET.
  void ParseSimple() {
    const std::string first = t_[i_].upper;
    bool continued = false;
    int depth = 0, caseDepth = 0;
    ++i_;
    while (i_ < t_.size()) {
      if (IsPunct(t_, i_, '(')) ++depth;
      if (IsPunct(t_, i_, ')')) --depth;
      if (Is(t_, i_, "CASE")) ++caseDepth;
      if (Is(t_, i_, "END") && caseDepth > 0) {
        --caseDepth;
        ++i_;
        continue;
      }
      if (depth == 0 && caseDepth == 0) {
        if (Is(t_, i_, "END") || Is(t_, i_, "ELSE")) return;
        if (IsStatementStart(t_, i_)) {
          bool cont = !continued && ((first == "INSERT" && (Is(t_, i_, "SELECT") || Is(t_, i_, "EXEC"))) ||
                                     (first == "UPDATE" && Is(t_, i_, "SET")));
          if (!cont) return;
          continued = true;
        }
      }
      ++i_;
    }
  }

  int depthOpen_ = 0;
};

// ---------------------------------------------------------------------------------------------------------
// Walk over every path of the structure, following the transaction count and the save points. Conditions on
// @@TRANCOUNT and XACT_STATE() are decided from the count; other conditions take both branches. A CATCH block
// is entered with every count seen inside its TRY block.

struct TranState {
  int count = 0;
  std::set<std::string> savePoints;
  bool operator<(const TranState& o) const {
    return count != o.count ? count < o.count : savePoints < o.savePoints;
  }
  bool operator==(const TranState& o) const { return count == o.count && savePoints == o.savePoints; }
};

struct Outcome {
  enum Kind { Normal, Return, Break, Continue, Goto };
  Kind kind;
  TranState state;
  std::string label;
  bool operator<(const Outcome& o) const {
    if (kind != o.kind) return kind < o.kind;
    if (label != o.label) return label < o.label;
    return state < o.state;
  }
};

class TranWalker {
 public:
  std::vector<std::string> Walk(const std::vector<Stmt>& top) {
    std::set<Outcome> pending = RunList(top, 0, TranState{});
    std::set<std::pair<std::string, TranState>> jumped;
    while (!pending.empty()) {
      Outcome o = *pending.begin();
      pending.erase(pending.begin());
      if (o.kind == Outcome::Goto) {
        if (!jumped.insert({o.label, o.state}).second) continue;
        auto at = std::find_if(top.begin(), top.end(),
                               [&](const Stmt& s) { return s.type == Stmt::Label && s.text == o.label; });
        if (at == top.end()) {
          Fail("GOTO " + o.label + " has no label at the top level");
          continue;
        }
        for (const auto& n : RunList(top, size_t(at - top.begin()) + 1, o.state)) pending.insert(n);
      } else if (o.kind == Outcome::Break || o.kind == Outcome::Continue) {
        Fail("BREAK or CONTINUE outside a loop");
      } else if (o.state.count != 0) {
        Fail("a path ends with " + std::to_string(o.state.count) + " open transaction(s)");
      }
    }
    return violations_;
  }

 private:
  std::vector<std::string> violations_;
  std::vector<std::set<TranState>*> tryStates_;

  void Fail(const std::string& v) {
    if (std::find(violations_.begin(), violations_.end(), v) == violations_.end()) violations_.push_back(v);
  }

  void Seen(const TranState& s) {
    for (auto* states : tryStates_) states->insert(s);
  }

  static std::optional<bool> Decide(const std::string& cond, const TranState& s) {
    if (cond == "@@TRANCOUNT>0" || cond == "XACT_STATE()=1" || cond == "XACT_STATE()<>0") return s.count > 0;
    if (cond == "XACT_STATE()=-1") return false;
    if (cond == "1=1") return true;
    return std::nullopt;
  }

  std::set<Outcome> RunList(const std::vector<Stmt>& list, size_t from, const TranState& start) {
    std::set<Outcome> done;
    std::set<TranState> current = {start};
    for (size_t i = from; i < list.size() && !current.empty(); ++i) {
      std::set<TranState> next;
      for (const auto& s : current) {
        Seen(s);
        for (const auto& o : Run(list[i], s)) {
          if (o.kind == Outcome::Normal)
            next.insert(o.state);
          else
            done.insert(o);
        }
      }
      current = std::move(next);
    }
    for (const auto& s : current) {
      Seen(s);
      done.insert({Outcome::Normal, s, ""});
    }
    return done;
  }

  std::set<Outcome> Run(const Stmt& st, TranState s) {
    switch (st.type) {
      case Stmt::Simple:
      case Stmt::Label:
        return {{Outcome::Normal, s, ""}};
      case Stmt::BeginTran:
        ++s.count;
        return {{Outcome::Normal, s, ""}};
      case Stmt::Commit:
        if (s.count == 0) Fail("COMMIT without an open transaction");
        if (s.count > 0 && --s.count == 0) s.savePoints.clear();
        return {{Outcome::Normal, s, ""}};
      case Stmt::Rollback:
        if (s.count == 0) Fail("ROLLBACK without an open transaction");
        s.count = 0;
        s.savePoints.clear();
        return {{Outcome::Normal, s, ""}};
      case Stmt::RollbackTo:
        if (s.count == 0 || !s.savePoints.count(st.text)) Fail("ROLLBACK TRAN " + st.text + " without its save point");
        return {{Outcome::Normal, s, ""}};
      case Stmt::SaveTran:
        if (s.count == 0) Fail("SAVE TRAN outside a transaction");
        s.savePoints.insert(st.text);
        return {{Outcome::Normal, s, ""}};
      case Stmt::Block:
        return RunList(st.body, 0, s);
      case Stmt::If: {
        auto d = Decide(st.text, s);
        std::set<Outcome> out;
        if (!d || *d) out = RunList(st.body, 0, s);
        if (!d || !*d)
          for (const auto& o : RunList(st.other, 0, s)) out.insert(o);
        return out;
      }
      case Stmt::While: {
        auto d = Decide(st.text, s);
        std::set<Outcome> out;
        if (!(d && *d)) out.insert({Outcome::Normal, s, ""});
        for (const auto& o : RunList(st.body, 0, s)) {
          if (o.kind == Outcome::Normal || o.kind == Outcome::Continue) {
            if (!(o.state == s)) Fail("a loop iteration changes the transaction count (WHILE " + st.text + ")");
          } else if (o.kind == Outcome::Break) {
            out.insert({Outcome::Normal, o.state, ""});
          } else {
            out.insert(o);
          }
        }
        return out;
      }
      case Stmt::Try: {
        std::set<TranState> inside;
        tryStates_.push_back(&inside);
        std::set<Outcome> out = RunList(st.body, 0, s);
        tryStates_.pop_back();
        for (const auto& c : inside)
          for (const auto& o : RunList(st.other, 0, c)) out.insert(o);
        return out;
      }
      case Stmt::Goto:
        return {{Outcome::Goto, s, st.text}};
      case Stmt::Return:
        return {{Outcome::Return, s, ""}};
      case Stmt::Break:
        return {{Outcome::Break, s, ""}};
      case Stmt::Continue:
        return {{Outcome::Continue, s, ""}};
    }
    return {};
  }
};

std::vector<std::string> CheckTransactions(const std::string& text) {
  try {
    ProcText p = SplitProcedure(text);
    StructureParser parser(p.tokens, p.bodyStart);
    return TranWalker().Walk(parser.ParseAll());
  } catch (const std::exception& e) {
    return {std::string("structure: ") + e.what()};
  }
}

// ---------------------------------------------------------------------------------------------------------
// Sanity pass: brackets, BEGIN/END (with TRY, CATCH and CASE), variables declared before use and used.

std::vector<std::string> CheckSanity(const std::string& text) {
  std::vector<std::string> v;
  ProcText p;
  try {
    p = SplitProcedure(text);
  } catch (const std::exception& e) {
    return {e.what()};
  }
  const auto& t = p.tokens;
  int depth = 0;
  std::vector<std::string> blocks;
  for (size_t i = 0; i < t.size(); ++i) {
    if (IsPunct(t, i, '(')) ++depth;
    if (IsPunct(t, i, ')') && --depth < 0) {
      v.push_back("')' without '('");
      depth = 0;
    }
    if (Is(t, i, "CASE")) blocks.push_back("CASE");
    if (Is(t, i, "BEGIN")) {
      if (Is(t, i + 1, "TRAN") || Is(t, i + 1, "TRANSACTION")) continue;
      blocks.push_back(Is(t, i + 1, "TRY") ? "TRY" : Is(t, i + 1, "CATCH") ? "CATCH" : "BEGIN");
    }
    if (Is(t, i, "END")) {
      std::string want = Is(t, i + 1, "TRY") ? "TRY" : Is(t, i + 1, "CATCH") ? "CATCH" : "";
      if (blocks.empty()) {
        v.push_back("END without BEGIN");
        continue;
      }
      const std::string open = blocks.back();
      blocks.pop_back();
      if (want.empty() ? (open != "BEGIN" && open != "CASE") : open != want)
        v.push_back("END " + want + " closes " + open);
    }
  }
  if (depth != 0) v.push_back("unbalanced parentheses");
  if (!blocks.empty()) v.push_back("unclosed " + blocks.back());

  // Declarations: parameters, then every DECLARE @x ..., @y ... up to the next statement.
  std::map<std::string, size_t> declaredAt;
  for (const auto& prm : p.parameters) declaredAt[prm] = 0;
  for (size_t i = p.bodyStart; i < t.size(); ++i) {
    if (!Is(t, i, "DECLARE")) continue;
    int d = 0;
    for (size_t j = i + 1; j < t.size(); ++j) {
      if (IsPunct(t, j, '(')) ++d;
      if (IsPunct(t, j, ')')) --d;
      if (d == 0 && j > i + 1 && IsStatementStart(t, j)) break;
      if (d == 0 && t[j].kind == Kind::Var && (j == i + 1 || IsPunct(t, j - 1, ','))) {
        if (declaredAt.count(t[j].upper)) v.push_back(t[j].text + " declared twice");
        declaredAt[t[j].upper] = j;
      }
    }
  }
  // Named arguments of a call (EXEC x @parametr = ...) are the callee's parameters, not variables.
  std::set<size_t> namedArguments;
  for (size_t i = p.bodyStart; i < t.size(); ++i) {
    if (!Is(t, i, "EXEC") && !Is(t, i, "EXECUTE")) continue;
    size_t j = i + 1;
    if (j + 1 < t.size() && t[j].kind == Kind::Var && IsPunct(t, j + 1, '=')) j += 2;
    for (++j; j < t.size() && !IsStatementStart(t, j) && !Is(t, j, "END") && !Is(t, j, "ELSE"); ++j)
      if (t[j].kind == Kind::Var && IsPunct(t, j + 1, '=') && (IsPunct(t, j - 1, ',') || j == i + 2 || j == i + 4))
        namedArguments.insert(j);
  }
  std::map<std::string, int> uses;
  for (size_t i = p.bodyStart; i < t.size(); ++i) {
    if (t[i].kind != Kind::Var || t[i].upper.rfind("@@", 0) == 0 || namedArguments.count(i)) continue;
    auto d = declaredAt.find(t[i].upper);
    if (d == declaredAt.end())
      v.push_back(t[i].text + " is not declared");
    else if (d->second > i)
      v.push_back(t[i].text + " is used before its declaration");
    else if (d->second != i)
      ++uses[t[i].upper];
  }
  for (const auto& [name, at] : declaredAt)
    if (at != 0 && !uses.count(name)) v.push_back(name + " is declared but never used");
  return v;
}

// ---------------------------------------------------------------------------------------------------------
// RAISERROR: the second argument is the severity.

std::vector<std::string> CheckRaiseErrors(const std::string& text, int* count = nullptr) {
  std::vector<std::string> v;
  auto t = Lex(text);
  int n = 0;
  for (size_t i = 0; i < t.size(); ++i) {
    if (!Is(t, i, "RAISERROR")) continue;
    ++n;
    if (!IsPunct(t, i + 1, '(')) {
      v.push_back("RAISERROR without an argument list");
      continue;
    }
    std::vector<std::string> args(1);
    int depth = 0;
    for (size_t j = i + 2; j < t.size(); ++j) {
      if (IsPunct(t, j, '(')) ++depth;
      if (IsPunct(t, j, ')') && depth-- == 0) break;
      if (depth == 0 && IsPunct(t, j, ','))
        args.emplace_back();
      else
        args.back() += t[j].text;
    }
    if (args.size() < 3 || args[1] != "16") v.push_back("RAISERROR with severity " + (args.size() > 1 ? args[1] : "?"));
  }
  if (count) *count = n;
  return v;
}

// ---------------------------------------------------------------------------------------------------------
// Objects and columns. Written by hand from the plug-in's tables and views, the handling-unit module's objects
// and the host tables and procedures that the warehouse logic names. Columns of host tables are those the
// warehouse logic names; where it only describes a column, the host's usual name is marked "assumed".

using Columns = std::map<std::string, std::set<std::string>>;  // object (upper) -> columns (upper)

Columns KnownColumns() {
  std::map<std::string, std::vector<std::string>> c = {
      // Plug-in tables.
      {"GTabKonfiguraceUniKaprolint", {"ID", "Kategorie1Rad", "Kategorie2Rad", "TiskFormManJed", "TiskFormBal", "SkladyVC"}},
      {"GTabOpozdenaRealizace", {"ID", "IDDokZbo", "IDPohybManJedPrevod", "RealizovatNavazDoklad", "StavRealizace",
                                 "DatumRealizace", "PocetPokusu", "DatPorizeni", "Autor"}},
      {"GTabVazbaManJedDoklad", {"ID", "Blokovano", "IDDoklad", "IDPrikaz", "IDVydejky", "IDBP", "NeuplneBP",
                                 "CisloBaleni", "SkladVzniku"}},
      {"GTabPozadNaPreskladDoVyroby", {"ID", "IDPrikaz", "Doklad", "nizsi", "SkladZdroj", "SkladCil", "Mnozstvi",
                                       "MnozstviPreskl", "MnozstviNepreskl", "Stav", "DatumPreskl", "AutorPreskl",
                                       "DatPorizeni", "Autor"}},
      {"GTabPreskladneniAZajisteni", {"ID", "IDPrikaz", "IDStroje", "nizsi", "PozadDatVyskl", "MnozstviDokVP",
                                      "PozadMnozstvi", "ZajisteneMnozstvi", "Rezervovano", "VirtSSVyroba",
                                      "ZbyvaKPreskladneni", "SpotrebovanyMat", "Sklad", "Stav", "Autor"}},
      {"GTabLogNamatkoveKontroly", {"ID", "IDManJed", "SSCC", "IDKmenZbozi", "VyrCislo", "Mnozstvi", "IDUmisteni",
                                    "Stav", "DatPorizeni", "Autor"}},
      {"GTabLogWMS", {"ID", "TypAkce", "IDManJed", "IDManJedCil", "IDUmisteni", "IDUmisteniCil", "DatPorizeni", "Autor"}},
      {"GTabPozadNaVychystani", {"ID", "Sklad", "IDDokZbo", "IDPohZbo", "IDKmenZbozi", "Mnozstvi", "IDNadManJed",
                                 "IDManJed", "IDManJedPol", "IDMainManJed", "DatPorizeni", "Autor"}},
      {"GTabPlanVyrComes", {"ID", "IDPrikaz", "IDStroje", "OdhadZac", "OdhadKon", "MnozstviPlan", "ZbyvaVyrobit",
                            "MnozstviNeodvedene", "Stav", "Autor"}},
      // Handling-unit module.
      {"Vorkan_ManJed", {"ID", "SSCC", "Kategorie", "RadMJ", "IDNadrizeneManJed", "Aktivni", "Sklad", "IDUmisteni"}},
      {"Vorkan_ManJedPol", {"ID", "IDManJed", "IDKmenZbozi", "VyrCislo", "Mnozstvi", "Sklad", "IDUmisteni", "Aktivni"}},
      {"Vorkan_PohybManJed", {"ID", "IDManJed", "IDKmenZbozi", "VyrCislo", "Mnozstvi", "IDUmisteni", "DruhPohybu",
                              "SkladCil", "IDUmisteniCil", "IDManJedCil", "IDDokZbo"}},
      {"Vorkan_PohybManJedStruk", {"IDPohybManJed", "TypRadku", "Mnozstvi", "IDNadManJed", "IDManJed", "IDManJedPol",
                                   "IDKmenZbozi", "Sklad", "VyrCislo"}},
      {"Vorkan_PohybManJedPolOZ", {"IDPohybManJed", "IDNadManJed", "IDManJed", "IDManJedPol", "IDStavSkladu",
                                   "IDKmenZbozi", "IDVyrCis", "Mnozstvi", "IDPohZbo"}},
      {"hvw_Vorkan_StrukManJed", {"IDHledaneManJed", "TypRadku", "Mnozstvi", "Aktivni", "IDKmenZbozi", "Sklad",
                                  "IDNadManJed", "IDManJed", "IDManJedPol"}},
      // Extension rows of host tables (the plug-in's external attributes).
      {"TabKmenZbozi_EXT", {"ID", "_DobaSuseni", "_noveWMS", "_KontrolaKvality"}},
      {"TabUmisteni_EXT", {"ID", "_VyjmoutZMapySkladu", "_ExpedicniRampa", "_KodUlickyRetrak", "_PocetPalet"}},
      {"TabRadyPrikazu_EXT", {"ID", "_vyrobniStredisko"}},
      {"TabStrom_EXT", {"ID", "_SkladVyroba", "_IzolacniSklad", "_IDUmisteniNaCeste", "_IDUmisteniKorekce",
                        "_prijmovaZonaMaterialu", "_SkladMaterialuVyroba", "_IDUmisteniKvalita", "_IDUmisteniNadrazi",
                        "_SkladExpedice", "_IDUmisteniRetrakOUT", "_IDUmisteniExpedice"}},
      {"TabDokladyZbozi_EXT", {"ID", "_KVychystani", "_DatumACasExpedice", "_IDUmisteniExpRampy", "_Vychystano"}},
      {"TabPohybyZbozi_EXT", {"ID", "_ObIQ_RB__barvaPaletizace"}},
      {"TabPrKVazby_EXT", {"ID", "_Zajisteno"}},
      {"TabVyrCS_EXT", {"ID", "_Blokovano"}},
      {"TabPrikaz_EXT", {"ID", "_IDBaleni", "_KodBaleni"}},
      // Host tables.
      {"TabPrikaz", {"ID", "Rada", "KmenoveStredisko", "StavPrikazu", "IDTabKmen", "IDZakazka"}},
      {"TabRadyPrikazu", {"ID", "Rada"}},
      {"TabPrKVazby", {"ID", "IDPrikaz", "Doklad", "nizsi", "Sklad", "VychoziSklad", "IDOdchylkyDo", "Prednastaveno",
                       "IDPracoviste", "mnozstvi" /* assumed: the line quantity */}},
      {"TabKvazby", {"nizsi", "ZmenaDo", "vyssi" /* assumed: the product */, "mnozstvi" /* assumed: BOM quantity */}},
      {"TabKmenZbozi", {"ID", "SkupZbo", "RegCis", "Nazev1"}},
      {"TabDVV1DE0D7D933CB4D4CBFE8121287F4D7CF", {"L_Rada", "P_Cislo"}},
      {"TabDVV307E582B46044A9EAEDA761C8FC10088", {"L_Cislo", "P_SkupZbo"}},
      {"TabPohybyZbozi", {"ID", "IDDoklad", "IDZboSklad", "Mnozstvi", "PrepMnozstvi", "SkutecneDatReal", "DruhPohybuZbo"}},
      {"TabVyrCP", {"ID" /* assumed */, "IDPolozkaDokladu", "IDVyrCis", "Nazev", "Mnozstvi"}},
      {"TabVyrCS", {"ID", "IDStavSkladu", "Nazev1", "DatVstup", "DatPorizeni", "Mnozstvi" /* assumed */,
                    "DatExpirace" /* assumed */}},
      {"TabStavSkladu", {"ID", "IDSklad", "IDKmenZbozi", "MnozSPrijBezVyd"}},
      {"TabInvHead", {"ID"}},
      {"TabInvItem", {"ID", "IDDoklad", "IDSklad", "MnozstviSklad", "MnozstviInv"}},
      {"TabStrom", {"ID", "Cislo"}},
      {"TabDokladyZbozi", {"ID", "DruhPohybuZbo", "Realizovano", "IDSklad", "IDSkladPrevodu", "TypPrevodky", "PoradoveCislo"}},
      {"TabUmisteni", {"ID", "Kod", "IDSklad"}},
      // Temporary tables that callers provide or the procedures create.
      {"#TabParEP2_ZadaniPrikazuDoVyroby1", {"IDPrikaz"}},
      {"#TabParEP2_ZadaniPrikazuDoVyroby", {"IDPrikaz"}},
      {"#Oznacene", {"ID"}},
      {"#TabTempUziv", {"Tabulka", "SCOPE_IDENTITY", "Datum"}},
      {"#VyrizeneZaznamy", {"ID"}},
  };
  Columns out;
  for (const auto& [obj, cols] : c)
    for (const auto& col : cols) out[Upper(obj)].insert(Upper(col));
  return out;
}

// Objects a procedure may name: the tables above, the plug-in's views, the module's views and procedures, the
// host procedures and the plug-in's own procedures.
std::set<std::string> AllowedObjects() {
  std::set<std::string> out;
  for (const auto& [obj, cols] : KnownColumns())
    if (obj[0] != '#') out.insert(obj);
  for (const char* o : {"hvw_GTabKonfiguraceUniKaprolint", "hvw_GTabOpozdenaRealizace", "hvw_GTabPreskladneniAZajisteni",
                        "hvw_GTabPozadNaPreskladDoVyroby", "hvw_GTabLogNamatkoveKontroly", "hvw_GTabLogWMS",
                        "hvw_Vorkan_ManJed_NeaktivniPalety", "hvw_GTabVazbaManJedDoklad", "hvw_Vorkan_ManJed",
                        "hvw_Vorkan_ManJedPol", "Vorkan_KategorieManJed", "hvw_Vorkan_KategorieManJed", "hvw_EDI_obaly",
                        "ASV_BAR_EDI_obaly", "DUV_Vorkan_ManJed_GetNewManJed", "DUV_Vorkan_ManJed_GetManJedPol",
                        "DUV_Vorkan_ManJed_SmazaniManJed", "hp_realizuj_prijem", "hp_realizuj_vydej",
                        "hp_generuj_storno_doklad", "EP2_ZadaniPrikazuDoVyroby1", "EP2_ZadaniPrikazuDoVyroby",
                        "duv_doplnVyrCisNadPol", "duv_doplnitVirtStavSkladu", "duv_napocetPozadPreskl",
                        "duv_aktualizacePreskladneniAZajisteni", "duv_opozdenaRealizacePrijemVydej",
                        "duv_opozdenaRealizacePrijemVydejHromadne", "DUV_VypocetPozadNaVychystani",
                        "DUV_VlozManJedDoPozadNaVychystani"})
    out.insert(Upper(o));
  return out;
}

std::string WithoutOwner(const std::string& upperName) {
  return upperName.rfind("DBO.", 0) == 0 ? upperName.substr(4) : upperName;
}

// Every object after FROM, JOIN, APPLY, INTO, UPDATE, DELETE, EXEC, CREATE/DROP TABLE is allowed, an alias of
// the statement, a table variable or a temporary table that the caller provides or the text creates; every
// qualified column and every column of an INSERT list or UPDATE ... SET is a column of its object. Aliases are
// kept unique within a text so that the qualifier says which object is meant.
std::vector<std::string> CheckObjects(const std::string& text, const std::set<std::string>& callerTemps) {
  std::vector<std::string> v;
  const auto allowed = AllowedObjects();
  const auto columns = KnownColumns();
  auto t = Lex(text);
  auto fail = [&](const std::string& s) {
    if (std::find(v.begin(), v.end(), s) == v.end()) v.push_back(s);
  };
  auto reserved = [&](size_t i) {
    static const std::set<std::string> words = {"ON", "WHERE", "INNER", "LEFT", "RIGHT", "FULL", "OUTER", "CROSS",
                                                "JOIN", "GROUP", "ORDER", "WITH", "AND", "OR", "UNION", "HAVING",
                                                "ELSE", "END", "AS", "VALUES", "OUTPUT", "APPLY"};
    return t[i].kind != Kind::Word || words.count(t[i].upper) || IsStatementStart(t, i);
  };

  std::set<std::string> temps = callerTemps;
  for (size_t i = 0; i + 2 < t.size(); ++i)
    if (Is(t, i, "CREATE") && Is(t, i + 1, "TABLE") && t[i + 2].kind == Kind::Temp) temps.insert(t[i + 2].upper);

  // Aliases: name after an object, a table variable, a temporary table or a derived table in FROM/JOIN/APPLY.
  std::map<std::string, std::string> alias;  // alias -> object (upper; empty for table variables, derived tables)
  for (size_t i = 0; i + 1 < t.size(); ++i) {
    if (!(Is(t, i, "FROM") || Is(t, i, "JOIN") || Is(t, i, "APPLY"))) continue;
    size_t j = i + 1;
    std::string object;
    if (IsPunct(t, j, '(')) {
      int depth = 0;
      for (; j < t.size(); ++j) {
        if (IsPunct(t, j, '(')) ++depth;
        if (IsPunct(t, j, ')') && --depth == 0) break;
      }
    } else if (t[j].kind == Kind::Word || t[j].kind == Kind::Temp) {
      object = WithoutOwner(t[j].upper);
    } else if (t[j].kind != Kind::Var) {
      continue;
    }
    ++j;
    if (Is(t, j, "AS")) ++j;
    if (j >= t.size() || reserved(j)) continue;
    const std::string a = t[j].upper;
    auto [it, added] = alias.emplace(a, object);
    if (!added && it->second != object) fail("alias " + t[j].text + " names two objects");
  }

  auto objectOf = [&](const std::string& upperName) -> std::string {
    auto a = alias.find(upperName);
    if (a != alias.end()) return a->second;
    return WithoutOwner(upperName);
  };
  auto checkObject = [&](size_t j, const char* after) {
    if (j >= t.size()) return;
    if (t[j].kind == Kind::Temp) {
      if (!temps.count(t[j].upper)) fail("temporary table " + t[j].text + " is neither provided nor created");
    } else if (t[j].kind == Kind::Word) {
      std::string u = t[j].upper;
      bool isAlias = alias.count(u) && (std::string(after) == "UPDATE" || std::string(after) == "DELETE");
      if (!isAlias && !allowed.count(WithoutOwner(u))) fail(std::string("unknown object after ") + after + ": " + t[j].text);
    }
  };
  auto checkColumn = [&](const std::string& object, const Token& col) {
    auto c = columns.find(object);
    if (c != columns.end() && !c->second.count(col.upper)) fail("no column " + col.text + " in " + object);
  };

  for (size_t i = 0; i < t.size(); ++i) {
    const std::string& w = t[i].kind == Kind::Word ? t[i].upper : std::string();
    if (w == "FROM" || w == "JOIN" || w == "INTO") {
      checkObject(i + 1, w.c_str());
    } else if (w == "DELETE" && !Is(t, i + 1, "FROM")) {
      checkObject(i + 1, "DELETE");
    } else if (w == "EXEC" || w == "EXECUTE") {
      size_t j = i + 1;
      if (j + 1 < t.size() && t[j].kind == Kind::Var && IsPunct(t, j + 1, '=')) j += 2;
      checkObject(j, "EXEC");
    } else if (w == "TABLE" && i > 0 && (Is(t, i - 1, "CREATE") || Is(t, i - 1, "DROP"))) {
      checkObject(i + 1, "TABLE");
    } else if (w == "UPDATE") {
      checkObject(i + 1, "UPDATE");
      // SET list: the first name of each comma-separated assignment.
      const std::string target = i + 1 < t.size() ? objectOf(t[i + 1].upper) : "";
      size_t j = i + 2;
      if (!Is(t, j, "SET")) continue;
      int depth = 0;
      bool first = true;
      for (++j; j < t.size(); ++j) {
        if (IsPunct(t, j, '(')) ++depth;
        if (IsPunct(t, j, ')')) --depth;
        if (depth == 0 && (Is(t, j, "FROM") || Is(t, j, "WHERE") || Is(t, j, "END") || Is(t, j, "ELSE") ||
                           IsStatementStart(t, j)))
          break;
        if (depth == 0 && IsPunct(t, j, ',')) {
          first = true;
          continue;
        }
        if (first && t[j].kind == Kind::Word) checkColumn(target, t[j]);
        first = false;
      }
    }
    if (w == "INTO" && i + 2 < t.size() && IsPunct(t, i + 2, '(')) {
      const std::string target = t[i + 1].kind == Kind::Var ? "" : WithoutOwner(t[i + 1].upper);
      for (size_t j = i + 3; j < t.size() && !IsPunct(t, j, ')'); ++j)
        if (t[j].kind == Kind::Word) checkColumn(target, t[j]);
    }
    // Qualified columns: alias.column or table.column.
    if (t[i].kind == Kind::Word && t[i].text.find('.') != std::string::npos) {
      const std::string& u = t[i].upper;
      if (u.rfind("DBO.", 0) == 0) continue;
      size_t dot = u.rfind('.');
      std::string qualifier = u.substr(0, dot);
      Token col{Kind::Word, t[i].text.substr(dot + 1), u.substr(dot + 1)};
      auto a = alias.find(qualifier);
      if (a != alias.end())
        checkColumn(a->second, col);
      else if (columns.count(qualifier))
        checkColumn(qualifier, col);
      else
        fail("unknown qualifier " + t[i].text.substr(0, dot));
    }
  }
  return v;
}

// INSERT INTO x (columns) VALUES (...) or SELECT ...: as many values as columns.
std::vector<std::string> CheckInsertArity(const std::string& text) {
  std::vector<std::string> v;
  auto t = Lex(text);
  for (size_t i = 0; i + 2 < t.size(); ++i) {
    if (!(Is(t, i, "INSERT") && Is(t, i + 1, "INTO") && IsPunct(t, i + 3, '('))) continue;
    size_t j = i + 4;
    int columns = 1;
    for (; j < t.size() && !IsPunct(t, j, ')'); ++j)
      if (IsPunct(t, j, ',')) ++columns;
    ++j;
    int values = 1, depth = 0;
    if (Is(t, j, "VALUES") && IsPunct(t, j + 1, '(')) {
      for (j += 2; j < t.size(); ++j) {
        if (IsPunct(t, j, '(')) ++depth;
        if (IsPunct(t, j, ')') && depth-- == 0) break;
        if (depth == 0 && IsPunct(t, j, ',')) ++values;
      }
    } else if (Is(t, j, "SELECT")) {
      int caseDepth = 0;
      for (++j; j < t.size(); ++j) {
        if (IsPunct(t, j, '(')) ++depth;
        if (IsPunct(t, j, ')')) --depth;
        if (Is(t, j, "CASE")) ++caseDepth;
        if (Is(t, j, "END") && caseDepth > 0) {
          --caseDepth;
          continue;
        }
        if (depth == 0 && caseDepth == 0 &&
            (Is(t, j, "FROM") || Is(t, j, "END") || Is(t, j, "ELSE") || (IsStatementStart(t, j) && !Is(t, j, "SELECT"))))
          break;
        if (depth == 0 && IsPunct(t, j, ',')) ++values;
      }
    } else {
      continue;
    }
    if (values != columns)
      v.push_back("INSERT INTO " + t[i + 2].text + ": " + std::to_string(columns) + " columns, " +
                  std::to_string(values) + " values");
  }
  return v;
}

// ---------------------------------------------------------------------------------------------------------
// The installer's reading of a procedure's name, and the catalog's name rules for procedures (the plug-in
// identifier being empty in this build).

std::string ExtractProcedureName(const std::string& text) {
  std::string joined = " ";
  for (char c : text) joined += (c == '\r' || c == '\n') ? ' ' : c;
  joined = Upper(joined);
  size_t p = joined.find("PROC");
  if (p == std::string::npos) return "";
  size_t blank = joined.find(' ', p);
  if (blank == std::string::npos) return "";
  size_t start = joined.find_first_not_of(' ', blank);
  if (start == std::string::npos) return "";
  size_t end = joined.find(' ', start);
  std::string name = joined.substr(start, end == std::string::npos ? std::string::npos : end - start);
  name.erase(std::remove_if(name.begin(), name.end(), [](char c) { return c == '[' || c == ']'; }), name.end());
  if (name.rfind("DBO.", 0) != 0) name = "DBO." + name;
  return name;
}

std::string NameRuleViolation(const std::string& name) {
  size_t underscore = name.find('_');
  if (underscore == std::string::npos) return name + " - chybí prefix v názvu uložené procedury!";
  if (Upper(name.substr(0, 4)) != "DBO.") return name + " - uložená procedura musí mít vlastníka 'dbo.'!";
  return "";
}

// ---------------------------------------------------------------------------------------------------------

struct Expected {
  const char* jmeno;
  std::set<std::string> callerTemps;
};

// Written from the list of procedures: names in catalog order, and the temporary tables their callers fill.
const std::vector<Expected>& ExpectedProcedures() {
  static const std::vector<Expected> e = {
      {"dbo.EP2_ZadaniPrikazuDoVyroby1", {"#TABPAREP2_ZADANIPRIKAZUDOVYROBY1"}},
      {"dbo.EP2_ZadaniPrikazuDoVyroby", {"#TABPAREP2_ZADANIPRIKAZUDOVYROBY"}},
      {"dbo.duv_doplnVyrCisNadPol", {}},
      {"dbo.duv_doplnitVirtStavSkladu", {"#OZNACENE"}},
      {"dbo.duv_napocetPozadPreskl", {}},
      {"dbo.duv_aktualizacePreskladneniAZajisteni", {}},
      {"dbo.duv_opozdenaRealizacePrijemVydej", {}},
      {"dbo.duv_opozdenaRealizacePrijemVydejHromadne", {}},
      {"dbo.DUV_VypocetPozadNaVychystani", {}},
      {"dbo.DUV_VlozManJedDoPozadNaVychystani", {}},
  };
  return e;
}

const TVorkanUProc& Procedure(const std::string& jmeno) {
  for (const auto& p : VorkanUlozeneProcedury())
    if (p.Jmeno == jmeno) return p;
  throw std::runtime_error("no procedure " + jmeno);
}

// The positional arguments of the first EXEC of a procedure in a text, each joined without blanks.
std::vector<std::string> ExecArguments(const std::string& text, const std::string& procedure) {
  auto t = Lex(text);
  for (size_t i = 0; i + 1 < t.size(); ++i) {
    if (!Is(t, i, "EXEC")) continue;
    size_t j = i + 1;
    if (t[j].kind == Kind::Var && IsPunct(t, j + 1, '=')) j += 2;
    if (j >= t.size() || WithoutOwner(t[j].upper) != Upper(procedure)) continue;
    std::vector<std::string> args(1);
    for (++j; j < t.size() && !IsStatementStart(t, j); ++j) {
      if (IsPunct(t, j, ','))
        args.emplace_back();
      else
        args.back() += (args.back().empty() ? "" : " ") + t[j].upper;
    }
    return args;
  }
  return {};
}

// ---------------------------------------------------------------------------------------------------------
// The checker on texts that each carry one fault.

struct BrokenCase {
  const char* name;
  const char* text;
  const char* expected;  // part of the violation the checker must report
};

TEST(TsqlTextChecks, ReportEachFaultOfABrokenText) {
  const std::vector<BrokenCase> cases = {
      {"return_inside_transaction",
       "CREATE PROCEDURE dbo.duv_x\r@a int\rAS\rBEGIN TRAN\rIF @a = 1\r  RETURN 1\rCOMMIT TRAN\rRETURN 0",
       "open transaction"},
      {"rollback_without_guard_in_catch",
       "CREATE PROCEDURE dbo.duv_x\rAS\rBEGIN TRY\r  SELECT 1\rEND TRY\rBEGIN CATCH\r  ROLLBACK TRAN\rEND CATCH",
       "ROLLBACK without an open transaction"},
      {"goto_past_the_commit",
       "CREATE PROCEDURE dbo.duv_x\r@a int\rAS\rBEGIN TRAN\rIF @a = 1 GOTO Konec\rCOMMIT TRAN\rKonec:\rRETURN 0",
       "open transaction"},
      {"loop_opens_a_transaction_per_turn",
       "CREATE PROCEDURE dbo.duv_x\r@a int\rAS\rWHILE @a > 0\rBEGIN\r  BEGIN TRAN\r  SET @a = @a - 1\rEND\rCOMMIT TRAN",
       "loop iteration"},
      {"rollback_to_unknown_save_point",
       "CREATE PROCEDURE dbo.duv_x\rAS\rBEGIN TRAN\rROLLBACK TRAN Bod\rCOMMIT TRAN", "without its save point"},
  };
  for (const auto& c : cases) {
    auto v = CheckTransactions(c.text);
    EXPECT_NE(Join(v).find(c.expected), std::string::npos) << c.name << ": " << Join(v);
  }
  EXPECT_TRUE(CheckTransactions("CREATE PROCEDURE dbo.duv_x\r@a int\rAS\rBEGIN TRAN\rIF @a = 1\rBEGIN\r"
                                "  ROLLBACK TRAN\r  RETURN 1\rEND\rCOMMIT TRAN\rRETURN 0")
                  .empty());

  const std::vector<BrokenCase> sanity = {
      {"undeclared_variable", "CREATE PROCEDURE dbo.duv_x\rAS\rSET @b = 1", "@b is not declared"},
      {"used_before_declared", "CREATE PROCEDURE dbo.duv_x\rAS\rSET @b = 1\rDECLARE @b int", "before its declaration"},
      {"declared_unused", "CREATE PROCEDURE dbo.duv_x\rAS\rDECLARE @a int, @b numeric(19,6)\rSET @a = 1",
       "@B is declared but never used"},
      {"open_parenthesis", "CREATE PROCEDURE dbo.duv_x\rAS\rSELECT (1", "unbalanced parentheses"},
      {"missing_end", "CREATE PROCEDURE dbo.duv_x\r@a int\rAS\rIF @a = 1\rBEGIN\r  SELECT CASE WHEN @a = 1 THEN 1 END",
       "unclosed BEGIN"},
      {"undeclared_named_argument_value", "CREATE PROCEDURE dbo.duv_x\rAS\rEXEC dbo.duv_y @p = @hodnota",
       "@hodnota is not declared"},
      {"end_try_closes_begin", "CREATE PROCEDURE dbo.duv_x\rAS\rBEGIN TRY\rBEGIN\rSELECT 1\rEND TRY", "closes BEGIN"},
  };
  for (const auto& c : sanity) {
    auto v = CheckSanity(c.text);
    EXPECT_NE(Join(v).find(c.expected), std::string::npos) << c.name << ": " << Join(v);
  }

  EXPECT_NE(Join(CheckRaiseErrors("RAISERROR(N'x', 11, 1)")).find("severity 11"), std::string::npos);
  EXPECT_TRUE(CheckRaiseErrors("RAISERROR(N'%s', 16, 1, @Zprava)").empty());
  EXPECT_EQ(Join(CheckInsertArity("INSERT INTO GTabLogWMS (TypAkce, IDManJed) VALUES (1, ISNULL(@a, 2), 3)")),
            "INSERT INTO GTabLogWMS: 2 columns, 3 values");
  EXPECT_EQ(Join(CheckInsertArity("INSERT INTO @t (ID, X) SELECT CASE WHEN a.ID > 0 THEN 1 ELSE 0 END FROM T a")),
            "INSERT INTO @t: 2 columns, 1 values");
  EXPECT_TRUE(CheckInsertArity("INSERT INTO @t (ID, X) SELECT TOP 1 a.ID, MAX(a.X) FROM T a").empty());
  EXPECT_TRUE(CheckRaiseErrors("RAISERROR(N'%s', 16, 1, @Zprava)").empty());

  const std::vector<BrokenCase> objects = {
      {"unknown_table", "SELECT x.ID FROM TabNeznama x", "unknown object after FROM: TabNeznama"},
      {"unknown_procedure", "EXEC @r = dbo.hp_neznama 1", "unknown object after EXEC: dbo.hp_neznama"},
      {"wrong_column", "SELECT paz.MnozstviDokVp2 FROM GTabPreskladneniAZajisteni paz", "no column MnozstviDokVp2"},
      {"wrong_insert_column", "INSERT INTO GTabPozadNaVychystani (Sklad, IDPolozka) VALUES (1, 2)", "no column IDPolozka"},
      {"wrong_set_column", "UPDATE GTabOpozdenaRealizace SET Stav = 1 WHERE ID = 1", "no column Stav"},
      {"mistyped_alias", "SELECT pz.ID FROM TabPohybyZbozi pzz", "unknown qualifier pz"},
      {"alias_reused", "SELECT a.ID FROM TabPrikaz a\rSELECT a.ID FROM TabStrom a", "names two objects"},
      {"temp_not_created", "INSERT INTO #Cizi (ID) VALUES (1)", "#Cizi is neither provided nor created"},
  };
  for (const auto& c : objects) {
    auto v = CheckObjects(c.text, {});
    EXPECT_NE(Join(v).find(c.expected), std::string::npos) << c.name << ": " << Join(v);
  }
}

TEST(TsqlTextChecks, ReadTheProcedureNameAsTheInstallerDoesAndApplyTheNameRules) {
  struct Case {
    const char* text;
    const char* name;
    bool valid;
  };
  const std::vector<Case> cases = {
      {"create procedure duv_x\r@a int", "DBO.DUV_X", true},
      {"CREATE PROC [dbo].[DUV_Y]\rAS", "DBO.DUV_Y", true},
      {"CREATE PROCEDURE dbo.Bezprefixu\rAS", "DBO.BEZPREFIXU", false},
      {"CREATE PROCEDURE jiny.duv_z\rAS", "DBO.JINY.DUV_Z", true},  // owner added, as the installer does
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ExtractProcedureName(c.text), c.name) << c.text;
    EXPECT_EQ(NameRuleViolation(ExtractProcedureName(c.text)).empty(), c.valid) << c.text;
  }
  EXPECT_EQ(NameRuleViolation("X.DUV_A"), "X.DUV_A - uložená procedura musí mít vlastníka 'dbo.'!");
  EXPECT_EQ(NameRuleViolation("DBO.BEZPREFIXU"), "DBO.BEZPREFIXU - chybí prefix v názvu uložené procedury!");
}

// ---------------------------------------------------------------------------------------------------------
// The procedures.

TEST(VorkanUlozeneProcedury, AreTheTenProceduresInCatalogOrder) {
  const auto& procs = VorkanUlozeneProcedury();
  ASSERT_EQ(procs.size(), ExpectedProcedures().size());
  for (size_t i = 0; i < procs.size(); ++i) EXPECT_EQ(procs[i].Jmeno, ExpectedProcedures()[i].jmeno) << i;
}

TEST(VorkanUlozeneProcedury, BeginWithCreateProcedureAndSeparateLinesByCarriageReturnOnly) {
  for (const auto& p : VorkanUlozeneProcedury()) {
    SCOPED_TRACE(p.Jmeno);
    EXPECT_EQ(Upper(p.Text.substr(0, 11)), "CREATE PROC");
    EXPECT_EQ(p.Text.substr(0, 7), "CREATE ");  // the installer alters from the eighth character
    EXPECT_EQ(p.Text.find('\n'), std::string::npos);
    EXPECT_NE(p.Text.find('\r'), std::string::npos);
    EXPECT_EQ(p.Text.find("\r\r"), std::string::npos);
    EXPECT_EQ(p.Text.find('\t'), std::string::npos);
    EXPECT_EQ(Upper(p.Text).find("\rGO\r"), std::string::npos);
  }
}

TEST(VorkanUlozeneProcedury, NameTheirCatalogNameAndPassTheNameRules) {
  for (const auto& p : VorkanUlozeneProcedury()) {
    SCOPED_TRACE(p.Jmeno);
    const std::string name = ExtractProcedureName(p.Text);
    EXPECT_EQ(name, Upper(p.Jmeno));
    EXPECT_EQ(NameRuleViolation(name), "");
    EXPECT_EQ(SplitProcedure(p.Text).name, p.Jmeno);  // the same case as the catalog's name
  }
}

TEST(VorkanUlozeneProcedury, DescribeThemselvesInACommentRightAfterTheParameters) {
  for (const auto& p : VorkanUlozeneProcedury()) {
    SCOPED_TRACE(p.Jmeno);
    size_t line = p.Text.find('\r');
    // Parameter lines are indented and begin with "@".
    while (line != std::string::npos && p.Text.compare(line + 1, 3, "  @") == 0) line = p.Text.find('\r', line + 1);
    ASSERT_NE(line, std::string::npos);
    EXPECT_EQ(p.Text.compare(line + 1, 3, "-- "), 0) << p.Text.substr(line + 1, 40);
    EXPECT_NE(Upper(p.Text).find("RETURN"), std::string::npos);  // each says what it returns
  }
}

TEST(VorkanUlozeneProcedury, KeepTheTransactionCountBalancedOnEveryPath) {
  for (const auto& p : VorkanUlozeneProcedury()) {
    EXPECT_EQ(Join(CheckTransactions(p.Text)), "") << p.Jmeno;
  }
}

TEST(VorkanUlozeneProcedury, PassTheSanityPass) {
  for (const auto& p : VorkanUlozeneProcedury()) {
    EXPECT_EQ(Join(CheckSanity(p.Text)), "") << p.Jmeno;
  }
}

TEST(VorkanUlozeneProcedury, RaiseErrorsOnlyWithSeverity16) {
  int total = 0;
  for (const auto& p : VorkanUlozeneProcedury()) {
    int n = 0;
    EXPECT_EQ(Join(CheckRaiseErrors(p.Text, &n)), "") << p.Jmeno;
    total += n;
  }
  // The two procedures that run in one transaction report their error after the rollback.
  for (const char* jmeno : {"dbo.DUV_VypocetPozadNaVychystani", "dbo.DUV_VlozManJedDoPozadNaVychystani"}) {
    int n = 0;
    CheckRaiseErrors(Procedure(jmeno).Text, &n);
    EXPECT_EQ(n, 1) << jmeno;
  }
  EXPECT_EQ(total, 2);
}

TEST(VorkanUlozeneProcedury, NameOnlyKnownObjectsAndColumns) {
  for (const auto& e : ExpectedProcedures()) {
    EXPECT_EQ(Join(CheckObjects(Procedure(e.jmeno).Text, e.callerTemps)), "") << e.jmeno;
  }
}

TEST(VorkanUlozeneProcedury, InsertAsManyValuesAsTheyNameColumns) {
  for (const auto& p : VorkanUlozeneProcedury()) {
    EXPECT_EQ(Join(CheckInsertArity(p.Text)), "") << p.Jmeno;
  }
}

TEST(VorkanUlozeneProcedury, CallTheHostProceduresWithTheArgumentsTheyTake) {
  const std::string& realizace = Procedure("dbo.duv_opozdenaRealizacePrijemVydej").Text;
  EXPECT_EQ(Join(ExecArguments(realizace, "hp_realizuj_prijem")), "@IDDOKZBO; NULL; 0; @CHYBA OUTPUT");
  EXPECT_EQ(Join(ExecArguments(realizace, "hp_realizuj_vydej")), "@IDDOKZBO; NULL; 0; 0; @CHYBA OUTPUT");
  EXPECT_EQ(Join(ExecArguments(realizace, "hp_generuj_storno_doklad")),
            "@IDDOKZBO; 0; @TYPPREVODKY; @IDSKLADPREVODU; NULL; NULL; @IDPRIJEMKY OUTPUT; @CHYBA OUTPUT; 1; 1; 0; 1; NULL");
  EXPECT_EQ(Join(ExecArguments(Procedure("dbo.duv_doplnitVirtStavSkladu").Text, "duv_napocetPozadPreskl")),
            "@CISLOSKLAD = @SKLAD");
  EXPECT_EQ(Join(ExecArguments(Procedure("dbo.duv_opozdenaRealizacePrijemVydejHromadne").Text,
                               "duv_opozdenaRealizacePrijemVydej")),
            "@IDDOKZBO = @IDDOKZBO; @IDPOHYBMANJEDPREVOD = @IDPOHYBMANJEDPREVOD; "
            "@REALIZOVATNAVAZDOKLAD = @REALIZOVATNAVAZDOKLAD");
}

TEST(VorkanUlozeneProcedury, QueueProcessorCommitsItsClaimUnderTableLockBeforeRealizing) {
  const std::string text = Upper(Procedure("dbo.duv_opozdenaRealizacePrijemVydejHromadne").Text);
  const size_t begin = text.find("BEGIN TRAN");
  const size_t lock = text.find("WITH (TABLOCKX)");
  const size_t claim = text.find("SET STAVREALIZACE = 2");
  const size_t commit = text.find("COMMIT TRAN");
  const size_t realize = text.find("EXEC @VYSLEDEK = DBO.DUV_OPOZDENAREALIZACEPRIJEMVYDEJ");
  ASSERT_NE(realize, std::string::npos);
  EXPECT_LT(begin, lock);
  EXPECT_LT(lock, claim);
  EXPECT_LT(claim, commit);
  EXPECT_LT(commit, realize);
  // Waiting: new, or failed with fewer than three counted attempts (none counts as 0).
  EXPECT_NE(text.find("(ORZ.STAVREALIZACE IS NULL OR (ORZ.STAVREALIZACE = 1 AND ISNULL(ORZ.POCETPOKUSU, 0) < 3))"),
            std::string::npos);
}

TEST(VorkanUlozeneProcedury, RetiredWorksheetUpdateChangesNothingAndAnswersOne) {
  const std::string& text = Procedure("dbo.duv_aktualizacePreskladneniAZajisteni").Text;
  auto t = Lex(text);
  for (size_t i = 0; i < t.size(); ++i)
    for (const char* w : {"INSERT", "UPDATE", "DELETE", "EXEC", "TRUNCATE"}) EXPECT_FALSE(Is(t, i, w)) << w;
  ASSERT_GE(t.size(), 2u);
  EXPECT_TRUE(Is(t, t.size() - 2, "SELECT"));
  EXPECT_EQ(t.back().text, "1");
}

}  // namespace
