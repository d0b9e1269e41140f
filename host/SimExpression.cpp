#include "SimExpression.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "Database.h"

namespace host {

namespace {

// clang-format off
const std::set<std::string> kReserved = {
    "add", "all", "alter", "and", "any", "as", "asc", "begin", "between", "break", "by", "case", "check",
    "close", "clustered", "column", "commit", "constraint", "continue", "create", "cross", "cursor",
    "deallocate", "declare", "default", "delete", "desc", "distinct", "drop", "else", "end", "escape",
    "except", "exec", "execute", "exists", "fetch", "for", "foreign", "from", "full", "function", "goto",
    "grant", "group", "having", "identity", "if", "in", "index", "inner", "insert", "intersect", "into", "is",
    "join", "key", "left", "like", "merge", "nocheck", "nonclustered", "not", "null", "of", "on", "open",
    "or", "order", "outer", "primary", "print", "proc", "procedure", "raiserror", "references", "return",
    "revoke", "right", "rollback", "save", "select", "set", "table", "then", "top", "tran", "transaction",
    "trigger", "truncate", "union", "unique", "update", "use", "values", "view", "waitfor", "when", "where",
    "while", "with"};
// clang-format on

// The server's built-in functions by name: those the simulated database evaluates and those it only parses
// (a call of one of the latter in a running statement is not understood, a call of any other name is 195).
// clang-format off
const std::set<std::string> kBuiltinFunctions = {
    "abs", "acos", "app_name", "ascii", "asin", "atan", "atn2", "avg", "binary_checksum", "cast", "ceiling",
    "char", "charindex", "checksum", "choose", "coalesce", "col_length", "col_name", "columnproperty",
    "concat", "concat_ws", "convert", "cos", "cot", "count", "count_big", "current_timestamp", "current_user",
    "cursor_status", "databasepropertyex", "datalength", "dateadd", "datediff", "datediff_big",
    "datefromparts", "datename", "datepart", "day", "db_id", "db_name", "degrees", "difference", "eomonth",
    "error_line", "error_message", "error_number", "error_procedure", "error_severity", "error_state", "exp",
    "floor", "format", "formatmessage", "getdate", "getutcdate", "grouping", "has_perms_by_name", "host_name",
    "ident_current", "iif", "index_col", "indexproperty", "is_member", "is_srvrolemember", "isdate", "isnull",
    "isnumeric", "left", "len", "log", "log10", "lower", "ltrim", "max", "min", "month", "nchar", "newid",
    "nullif", "object_id", "object_name", "objectproperty", "objectpropertyex", "parsename", "patindex",
    "permissions", "pi", "power", "quotename", "radians", "rand", "replace", "replicate", "reverse", "right",
    "round", "row_number", "rtrim", "scope_identity", "serverproperty", "sign", "sin", "soundex", "space",
    "sqrt", "square", "stdev", "str", "string_agg", "stuff", "substring", "sum", "suser_id", "suser_name",
    "suser_sid", "suser_sname", "sysdatetime", "system_user", "tan", "trim", "try_cast", "try_convert",
    "type_id", "type_name", "unicode", "upper", "user_id", "user_name", "var", "xact_state", "year"};
// clang-format on

using Kind = SimExpr::Kind;

SimExprPtr node(Kind kind, std::string text = {}) {
  auto e = std::make_shared<SimExpr>();
  e->kind = kind;
  e->text = std::move(text);
  return e;
}

// How deep one expression may nest (parentheses, operands of NOT and of a sign, function arguments, CASE,
// subqueries in expressions): the parser recurses once per level, so a text nested without end would
// exhaust the stack (evaluating and printing recurse as deep again). SQL Server refuses such a text when it
// compiles the batch with error 191; it documents no number for the depth. This one is far beyond any
// expression written by hand or composed by the plug-in, and keeps the evaluation well inside a thread's
// stack also in a sanitizer build, whose frames are several times larger.
constexpr int kMaxExpressionDepth = 256;
thread_local int expressionDepth = 0;

class NestingLevel {
 public:
  NestingLevel() {
    if (expressionDepth >= kMaxExpressionDepth)
      throw SqlError(191, 15,
                     "Some part of your SQL statement is nested too deeply. Rewrite the query or break it up "
                     "into smaller queries.");
    ++expressionDepth;
  }
  ~NestingLevel() { --expressionDepth; }
  NestingLevel(const NestingLevel&) = delete;
  NestingLevel& operator=(const NestingLevel&) = delete;
};

class ExprParser {
 public:
  ExprParser(SimCursor& c, const SimSubqueryParser& sub) : c_(c), sub_(sub) {}

  SimExprPtr parseOr() {
    SimExprPtr left = parseAnd();
    while (c_.accept("OR")) {
      SimExprPtr e = node(Kind::Or);
      // The node built so far becomes the left operand, which makes chains lean left: a OR b OR c
      // is (a OR b) OR c. print() relies on this shape to leave out parentheses on the left side.
      e->args = {left, parseAnd()};
      left = e;
    }
    return left;
  }

 private:
  SimExprPtr parseAnd() {
    SimExprPtr left = parseNot();
    while (c_.accept("AND")) {
      SimExprPtr e = node(Kind::And);
      e->args = {left, parseNot()};
      left = e;
    }
    return left;
  }

  SimExprPtr parseNot() {
    if (c_.peek().is("NOT") && !c_.peek(1).is("IN") && !c_.peek(1).is("LIKE") && !c_.peek(1).is("BETWEEN")) {
      c_.next();
      NestingLevel level;
      SimExprPtr e = node(Kind::Not);
      e->args = {parseNot()};
      return e;
    }
    return parsePredicate();
  }

  // Expects the cursor on SELECT and leaves the surrounding parentheses to the caller. Without a
  // subquery parser, as when a stored expression is normalised, a SELECT is refused here.
  SimExprPtr subquery() {
    if (!sub_) c_.fail("a subquery");
    SimExprPtr e = node(Kind::Subquery);
    e->query = sub_(c_);
    return e;
  }

  // Handles at most one comparison or test after the left operand. In a = b = c the second = stays
  // at the cursor for the caller, which then finds an unexpected token.
  SimExprPtr parsePredicate() {
    if (c_.accept("EXISTS")) {
      c_.expectSym("(");
      SimExprPtr e = subquery();
      // subquery() tags its node as a scalar subquery; EXISTS shares the same query field and
      // differs just in the kind.
      e->kind = Kind::Exists;
      c_.expectSym(")");
      return e;
    }
    SimExprPtr left = parseAdditive();
    static const char* const kCompare[] = {"=", "<>", "!=", "<", ">", "<=", ">=", "!<", "!>"};
    for (const char* op : kCompare) {
      if (c_.peek().sym(op)) {
        c_.next();
        // != is stored as <>, so both spellings give the same tree and the same stored text.
        SimExprPtr e = node(Kind::Compare, std::string(op) == "!=" ? "<>" : op);
        e->args = {left, parseAdditive()};
        return e;
      }
    }
    if (c_.accept("IS")) {
      SimExprPtr e = node(Kind::IsNull);
      e->negated = c_.accept("NOT");
      c_.expect("NULL");
      e->args = {left};
      return e;
    }
    bool negated = false;
    // Looks two tokens ahead before consuming NOT, so that a NOT with another meaning stays at the
    // cursor.
    if (c_.peek().is("NOT") && (c_.peek(1).is("IN") || c_.peek(1).is("LIKE") || c_.peek(1).is("BETWEEN"))) {
      c_.next();
      negated = true;
    }
    if (c_.accept("IN")) {
      SimExprPtr e = node(Kind::In);
      e->negated = negated;
      // The tested value is args[0] and the list follows from args[1]; with a subquery, args[1] is
      // that single node. lower() depends on this layout.
      e->args = {left};
      c_.expectSym("(");
      if (c_.peek().is("SELECT")) {
        e->args.push_back(subquery());
      } else {
        do e->args.push_back(parseAdditive());
        while (c_.acceptSym(","));
      }
      c_.expectSym(")");
      return e;
    }
    if (c_.accept("BETWEEN")) {
      SimExprPtr e = node(Kind::Between);
      e->negated = negated;
      // The bounds are parsed below the AND level, so the first AND separates them and a later one
      // joins conditions: in a BETWEEN 1 AND 5 AND b = 2 the second AND is left for parseAnd().
      SimExprPtr low = parseAdditive();
      c_.expect("AND");
      e->args = {left, low, parseAdditive()};
      return e;
    }
    if (c_.accept("LIKE")) {
      SimExprPtr e = node(Kind::Like);
      e->negated = negated;
      e->args = {left, parseAdditive()};
      return e;
    }
    if (negated) c_.fail("IN, LIKE or BETWEEN");
    return left;
  }

  SimExprPtr parseAdditive() {
    SimExprPtr left = parseMultiplicative();
    // The bit operators &, | and ^ share one level with + and -, and precedence() gives them the
    // same rank when printing.
    while (c_.peek().sym("+") || c_.peek().sym("-") || c_.peek().sym("&") || c_.peek().sym("|") ||
           c_.peek().sym("^")) {
      SimExprPtr e = node(Kind::Arith, c_.next().text);
      e->args = {left, parseMultiplicative()};
      left = e;
    }
    return left;
  }

  SimExprPtr parseMultiplicative() {
    SimExprPtr left = parseUnary();
    while (c_.peek().sym("*") || c_.peek().sym("/") || c_.peek().sym("%")) {
      SimExprPtr e = node(Kind::Arith, c_.next().text);
      e->args = {left, parseUnary()};
      left = e;
    }
    return left;
  }

  SimExprPtr parseUnary() {
    if (c_.acceptSym("-")) {
      NestingLevel level;
      SimExprPtr e = node(Kind::Negate);
      e->args = {parseUnary()};
      return e;
    }
    if (c_.acceptSym("+")) {
      NestingLevel level;
      return parseUnary();
    }
    if (c_.peek().sym("~")) c_.fail("an operand");
    return parsePrimary();
  }

  SimExprPtr parsePrimary() {
    NestingLevel level;
    const SimToken& t = c_.peek();
    switch (t.kind) {
      case SimToken::Kind::Number:
        return node(Kind::Number, c_.next().text);
      case SimToken::Kind::String: {
        SimExprPtr e = node(Kind::String, t.text);
        e->national = t.national;
        c_.next();
        return e;
      }
      case SimToken::Kind::Variable:
        return node(Kind::Variable, c_.next().text);
      case SimToken::Kind::Symbol:
        if (c_.acceptSym("(")) {
          SimExprPtr e = c_.peek().is("SELECT") ? subquery() : parseOr();
          c_.expectSym(")");
          return e;
        }
        c_.fail("an operand");
      case SimToken::Kind::End:
        c_.fail("an operand");
      default:
        break;
    }
    if (t.is("NULL")) {
      c_.next();
      return node(Kind::Null);
    }
    if (t.is("CASE")) return parseCase();
    if (t.is("CONVERT") && c_.peek(1).sym("(")) {
      c_.next();
      c_.next();
      SimExprPtr e = node(Kind::Convert);
      e->type = parseSimType(c_);
      c_.expectSym(",");
      e->args = {parseOr()};
      if (c_.acceptSym(",")) {
        e->hasStyle = true;
        e->args.push_back(parseAdditive());
      }
      c_.expectSym(")");
      return e;
    }
    if (t.is("CAST") && c_.peek(1).sym("(")) {
      c_.next();
      c_.next();
      SimExprPtr e = node(Kind::Cast);
      e->args = {parseOr()};
      c_.expect("AS");
      e->type = parseSimType(c_);
      c_.expectSym(")");
      return e;
    }
    if (t.is("CURRENT_TIMESTAMP")) {
      c_.next();
      return node(Kind::Function, "getdate");
    }
    if (t.kind == SimToken::Kind::Word && isReservedWord(t.text) && !c_.peek(1).sym("("))
      c_.fail("an operand");
    std::vector<std::string> parts;
    if (t.kind == SimToken::Kind::Word && isReservedWord(t.text)) {
      parts.push_back(c_.next().text);  // LEFT(, RIGHT( and the like are functions
    } else {
      parts = c_.multipartName();
    }
    if (c_.peek().sym(".") && c_.peek(1).sym("*")) {
      c_.next();
      c_.next();
      SimExprPtr e = node(Kind::Star);
      e->qualifiers = parts;
      return e;
    }
    if (c_.acceptSym("(")) {
      // An unknown built-in fails when the batch is compiled, before anything of it runs.
      if (parts.size() == 1 && !isBuiltinSimFunction(parts.back()))
        throw SqlError(195, 15, "'" + parts.back() + "' is not a recognized built-in function name.");
      SimExprPtr e = node(Kind::Function, parts.back());
      parts.pop_back();
      e->qualifiers = parts;
      if (!c_.acceptSym(")")) {
        if (c_.peek().is("DISTINCT") || c_.peek().is("ALL")) e->distinct = c_.next().is("DISTINCT");
        if (c_.peek().sym("*")) {
          c_.next();
          e->args.push_back(node(Kind::Star));
        } else {
          do e->args.push_back(parseOr());
          while (c_.acceptSym(","));
        }
        c_.expectSym(")");
      }
      return e;
    }
    SimExprPtr e = node(Kind::Column, parts.back());
    parts.pop_back();
    e->qualifiers = parts;
    return e;
  }

  // Fills args as input, when/then pairs, else, with null for an absent input or else. CASE WHEN a
  // = 1 THEN 2 END gives four entries: null, a = 1, 2, null. Code that walks args must therefore
  // test for null.
  SimExprPtr parseCase() {
    c_.expect("CASE");
    SimExprPtr e = node(Kind::Case);
    e->args.push_back(c_.peek().is("WHEN") ? nullptr : parseAdditive());
    if (!c_.peek().is("WHEN")) c_.fail("WHEN");
    while (c_.accept("WHEN")) {
      e->args.push_back(parseOr());
      c_.expect("THEN");
      e->args.push_back(parseOr());
    }
    e->args.push_back(c_.accept("ELSE") ? parseOr() : nullptr);
    c_.expect("END");
    return e;
  }

  // Shared with the caller, who finds it behind the last token used once parsing is done.
  SimCursor& c_;
  const SimSubqueryParser& sub_;
};

// --- the stored form ---

SimExprPtr compare(const SimExprPtr& left, const char* op, const SimExprPtr& right) {
  SimExprPtr e = node(Kind::Compare, op);
  e->args = {left, right};
  return e;
}

// Chains the items leaning left, as the parser does, and returns a single item unchanged. The list
// must not be empty.
SimExprPtr join(Kind kind, std::vector<SimExprPtr> items) {
  SimExprPtr left = items.front();
  for (std::size_t i = 1; i < items.size(); ++i) {
    SimExprPtr e = node(kind);
    e->args = {left, items[i]};
    left = e;
  }
  return left;
}

// IN and BETWEEN become the comparisons the server keeps; the server lists IN values last to first.
SimExprPtr lower(const SimExprPtr& e) {
  if (!e) return e;
  // Works on a copy of each node, children first, so the caller's tree keeps its IN and BETWEEN
  // nodes.
  auto copy = std::make_shared<SimExpr>(*e);
  for (auto& a : copy->args) a = lower(a);
  if (copy->kind == Kind::In) {
    if (copy->args.size() < 2 || copy->args[1]->kind == Kind::Subquery)
      throw SimNotUnderstood("IN with a subquery in a stored expression");
    std::vector<SimExprPtr> items;
    // Runs from the last value down to args[1], as args[0] is the tested value: a IN (1, 2, 3)
    // becomes a = 3 OR a = 2 OR a = 1. With NOT the parts are <> joined by AND.
    for (std::size_t i = copy->args.size() - 1; i >= 1; --i)
      items.push_back(compare(copy->args[0], copy->negated ? "<>" : "=", copy->args[i]));
    return join(copy->negated ? Kind::And : Kind::Or, items);
  }
  if (copy->kind == Kind::Between) {
    // The negated form swaps both comparisons and the joining word: a NOT BETWEEN 1 AND 5 becomes
    // a < 1 OR a > 5.
    if (copy->negated)
      return join(Kind::Or,
                  {compare(copy->args[0], "<", copy->args[1]), compare(copy->args[0], ">", copy->args[2])});
    return join(Kind::And,
                {compare(copy->args[0], ">=", copy->args[1]), compare(copy->args[0], "<=", copy->args[2])});
  }
  return copy;
}

// Ranks a node by how tightly it binds, higher being tighter. The numbers matter only against the
// minimum that print() passes to child(); nothing has rank 7, which the operand of a minus sign
// uses as its threshold.
int precedence(const SimExpr& e) {
  switch (e.kind) {
    case Kind::Or:
      return 1;
    case Kind::And:
      return 2;
    case Kind::Not:
      return 3;
    case Kind::Compare:
    case Kind::IsNull:
    case Kind::Like:
    case Kind::In:
    case Kind::Between:
    case Kind::Exists:
      return 4;
    case Kind::Arith:
      return (e.text == "*" || e.text == "/" || e.text == "%") ? 6 : 5;
    default:
      return 8;
  }
}

std::string lowerAscii(std::string s) {
  // The cast to unsigned char is needed because tolower is undefined for negative values, which a
  // plain char can hold for bytes above 127.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Doubles a closing bracket so that it does not end the name: a]b becomes [a]]b].
std::string bracket(const std::string& name) {
  std::string out = "[";
  for (char c : name) out += c == ']' ? std::string("]]") : std::string(1, c);
  return out + "]";
}

// Doubles each quote, so it's is written 'it''s', and keeps the N prefix of a national string.
std::string quoted(const SimExpr& e) {
  std::string out = e.national ? "N'" : "'";
  for (char c : e.text) out += c == '\'' ? std::string("''") : std::string(1, c);
  return out + "'";
}

std::string print(const SimExpr& e);

// Prints an operand and adds parentheses when it binds looser than the place it stands in demands.
std::string child(const SimExpr& e, int minimum) {
  std::string s = print(e);
  return precedence(e) < minimum ? "(" + s + ")" : s;
}

std::string print(const SimExpr& e) {
  switch (e.kind) {
    case Kind::Number:
      return "(" + e.text + ")";
    case Kind::String:
      return quoted(e);
    case Kind::Null:
      return "NULL";
    case Kind::Variable:
      return e.text;
    case Kind::Star:
      return "*";
    case Kind::Column: {
      std::string s;
      for (const auto& q : e.qualifiers) s += bracket(q) + ".";
      return s + bracket(e.text);
    }
    case Kind::Function: {
      std::string s;
      if (e.qualifiers.empty()) {
        // A built-in is written in lower case without brackets, while a qualified function keeps
        // its case and gets brackets on every part.
        s = lowerAscii(e.text);
      } else {
        for (const auto& q : e.qualifiers) s += bracket(q) + ".";
        s += bracket(e.text);
      }
      s += "(";
      for (std::size_t i = 0; i < e.args.size(); ++i) s += (i ? "," : "") + print(*e.args[i]);
      return s + ")";
    }
    case Kind::Convert: {
      // The server adds the default style and, like every constant, keeps it in parentheses.
      std::string style = e.hasStyle ? print(*e.args[1]) : "(0)";
      return "CONVERT(" + e.type.bracketed() + "," + print(*e.args[0]) + "," + style + ")";
    }
    case Kind::Cast:
      return "CAST(" + print(*e.args[0]) + " AS " + e.type.bracketed() + ")";
    case Kind::Case: {
      std::string s = "case ";
      if (e.args.front()) s += print(*e.args.front()) + " ";
      // Steps through the when/then pairs between the input at the front and the else at the back;
      // the bound i + 1 keeps the else from being taken for a condition.
      for (std::size_t i = 1; i + 1 < e.args.size(); i += 2)
        s += "when " + print(*e.args[i]) + " then " + print(*e.args[i + 1]) + " ";
      if (e.args.back()) s += "else " + print(*e.args.back()) + " ";
      return s + "end";
    }
    case Kind::Negate:
      // The sign goes inside the parentheses of a constant, giving (-5) and not -(5).
      if (e.args[0]->kind == Kind::Number) return "(-" + e.args[0]->text + ")";
      return "-" + child(*e.args[0], 7);
    case Kind::Arith: {
      int p = precedence(e);
      // The right side needs a higher rank than the left, because operators of one level group to
      // the left: a - b - c stays bare, while a - (b - c) keeps its parentheses.
      return child(*e.args[0], p) + e.text + child(*e.args[1], p + 1);
    }
    case Kind::Compare:
      // The minimum of 6 puts sums in parentheses but not products: a + 1 > 5 prints as
      // ([a]+(1))>(5). IS NULL and LIKE ask for 5 and leave sums bare.
      return child(*e.args[0], 6) + e.text + child(*e.args[1], 6);
    case Kind::And:
      return child(*e.args[0], 2) + " AND " + child(*e.args[1], 3);
    case Kind::Or:
      return child(*e.args[0], 1) + " OR " + child(*e.args[1], 2);
    case Kind::Not:
      return "NOT " + child(*e.args[0], 4);
    case Kind::IsNull:
      return child(*e.args[0], 5) + (e.negated ? " IS NOT NULL" : " IS NULL");
    case Kind::Like:
      return child(*e.args[0], 5) + (e.negated ? " NOT LIKE " : " LIKE ") + child(*e.args[1], 5);
    case Kind::In:
    case Kind::Between:
    case Kind::Exists:
    case Kind::Subquery:
      // lower() has already replaced IN and BETWEEN when storedSimExpression() prints, so EXISTS
      // and scalar subqueries are what ends up here.
      throw SimNotUnderstood("a subquery in a stored expression");
  }
  return {};
}

// Keeps the first spelling of each name in order of appearance. Qualifiers are ignored, so t.a and
// u.a count as one column, and the inside of a subquery is not searched.
void collectColumns(const SimExpr& e, std::vector<std::string>& out) {
  if (e.kind == Kind::Column) {
    bool seen = false;
    for (const auto& c : out) seen = seen || equalsNoCase(c, e.text);
    if (!seen) out.push_back(e.text);
  }
  for (const auto& a : e.args)
    if (a) collectColumns(*a, out);
}

}  // namespace

const SimToken& SimCursor::peek(std::size_t ahead) const {
  // Looking past the end yields the last token, so callers need no bounds check. The list must
  // hold at least one token, since size() - 1 would wrap around on an empty one.
  std::size_t p = std::min(pos_ + ahead, tokens_->size() - 1);
  return (*tokens_)[p];
}

const SimToken& SimCursor::next() {
  const SimToken& t = peek();
  // Stays on the last token instead of running off the list, so repeated calls there return the
  // same token.
  if (pos_ + 1 < tokens_->size()) ++pos_;
  return t;
}

bool SimCursor::accept(const char* keyword) {
  if (!peek().is(keyword)) return false;
  next();
  return true;
}

bool SimCursor::acceptSym(const char* symbol) {
  if (!peek().sym(symbol)) return false;
  next();
  return true;
}

void SimCursor::expect(const char* keyword) {
  if (!accept(keyword)) fail(keyword);
}

void SimCursor::expectSym(const char* symbol) {
  if (!acceptSym(symbol)) fail(symbol);
}

std::string SimCursor::name() {
  const SimToken& t = peek();
  // A bracketed name passes even when it spells a reserved word; a bare one does not.
  if (t.kind == SimToken::Kind::Quoted || (t.kind == SimToken::Kind::Word && !isReservedWord(t.text)))
    return next().text;
  fail("a name");
}

std::vector<std::string> SimCursor::multipartName() {
  std::vector<std::string> parts{name()};
  while (peek().sym(".") && parts.size() < 4) {
    // Leaves .* unread for the caller, and stops after four parts with any further dot still at
    // the cursor.
    if (peek(1).sym("*")) break;
    next();
    if (peek().sym(".")) {
      // Two dots in a row mean an omitted part: db..t gives db, an empty string and t.
      parts.emplace_back();
      continue;
    }
    parts.push_back(name());
  }
  return parts;
}

int SimCursor::integer() {
  bool negative = acceptSym("-");
  const SimToken& t = peek();
  if (t.kind != SimToken::Kind::Number || t.text.find_first_not_of("0123456789") != std::string::npos)
    fail("a whole number");
  const std::string digits = t.text.substr(std::min(t.text.find_first_not_of('0'), t.text.size()));
  if (digits.size() > 10 || (digits.size() == 10 && digits > "2147483647")) fail("a whole number of an int");
  const int v = digits.empty() ? 0 : std::stoi(digits);
  next();
  return negative ? -v : v;
}

void SimCursor::fail(const std::string& what) const {
  // Names the token at the cursor, so a caller should fail before it consumes the offending token.
  const SimToken& t = peek();
  std::string near = t.kind == SimToken::Kind::End ? "the end of the batch" : "'" + t.text + "'";
  throw SimNotUnderstood("expected " + what + " near " + near);
}

bool isReservedWord(const std::string& word) {
  return kReserved.count(lowerAscii(word)) > 0;
}

bool isBuiltinSimFunction(const std::string& name) {
  return kBuiltinFunctions.count(lowerAscii(name)) > 0;
}

SimExprPtr parseSimExpression(SimCursor& cursor, const SimSubqueryParser& subquery) {
  // The parser stops at the first token it cannot use and does not complain about it; a caller
  // that expects nothing more must check atEnd() itself.
  return ExprParser(cursor, subquery).parseOr();
}

SimType parseSimType(SimCursor& cursor) {
  const SimToken& t = cursor.peek();
  if (!t.isName()) cursor.fail("a type");
  std::string name = cursor.next().text;
  if (equalsNoCase(name, "dbo") && cursor.acceptSym(".")) name = cursor.name();
  std::optional<int> first, second;
  if (cursor.acceptSym("(")) {
    if (cursor.accept("MAX")) {
      first = -1;
    } else {
      first = cursor.integer();
      if (cursor.acceptSym(",")) second = cursor.integer();
    }
    cursor.expectSym(")");
  }
  SimType type = SimType::make(name, first, second);
  if (!type.known()) throw SimNotUnderstood("the type " + name);
  // A length beyond the type's largest is the server's error 131, whatever the statement.
  if (type.hasLength() && type.length >= 0) {
    const int most = type.name == "nchar" || type.name == "nvarchar" ? 4000 : 8000;
    if (type.length > most)
      throw SqlError(131, 15,
                     "The size (" + std::to_string(type.length) + ") given to the type '" + type.name +
                         "' exceeds the maximum allowed for any data type (" + std::to_string(most) + ").");
  }
  return type;
}

std::string storedSimExpression(const SimExpr& expr) {
  // lower() takes a shared pointer, hence the copy of the root node. The outer parentheses come on
  // top of those around constants, so 0 is stored as ((0)) and a + 1 as ([a]+(1)).
  return "(" + print(*lower(std::make_shared<SimExpr>(expr))) + ")";
}

std::string normaliseSimExpression(const std::string& written) {
  // The cursor keeps a pointer to this list, so the list has to live as long as the cursor does.
  std::vector<SimToken> tokens = tokenizeSql(written);
  SimCursor cursor(tokens);
  SimExprPtr e = parseSimExpression(cursor);
  // Rejects leftovers such as the second number in 1 2, which would otherwise vanish from the
  // stored text.
  if (!cursor.atEnd()) cursor.fail("the end of the expression");
  return storedSimExpression(*e);
}

std::vector<std::string> simExpressionColumns(const SimExpr& expr) {
  std::vector<std::string> out;
  collectColumns(expr, out);
  return out;
}

}  // namespace host
