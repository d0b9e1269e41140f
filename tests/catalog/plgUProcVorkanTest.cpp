// The warehouse procedures cannot run here, so their texts are checked as texts. The T-SQL grammar judges the
// syntax (plgTextyTsqlTest); these tests check what it cannot: form and name, the transaction count on every
// control path (the paths as the grammar reads them), variables declared before use and used, error
// severities, and the objects and columns the procedures name. Each check is first shown a broken text.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "TsqlGrammar.h"
#include "plgUProcVorkan.h"

namespace {

using tsql::Stmt;
using tsql::Token;

// Token texts are compared in upper case throughout these checks, so hand-written names and whole
// procedure texts pass through here before they are compared with a token's upper form.
std::string Upper(std::string s) {
  // toupper is defined for unsigned char values and EOF. A negative char, such as a byte of a
  // Czech letter in UTF-8, must go through unsigned char first or the call is undefined.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// An empty list gives an empty string, so the tests can compare the result with "" to say that
// nothing was violated, and a failing comparison prints the violations themselves.
std::string Join(const std::vector<std::string>& v) {
  std::string out;
  for (const auto& s : v) out += (out.empty() ? "" : "; ") + s;
  return out;
}

// The range test comes first, so callers may look ahead past the end of the tokens and simply get
// false. A string literal or a variable spelled like the keyword does not match, because its kind
// is not Word. The word must be given in upper case.
bool Is(const std::vector<Token>& t, size_t i, const char* word) {
  return i < t.size() && t[i].kind == Token::Word && t[i].upper == word;
}
// Past the end this is false, as in Is. Subtracting two results, as in IsPunct(t, j, '(') -
// IsPunct(t, j, ')'), gives +1, -1 or 0, and the scanning loops below use that to track the
// parenthesis depth.
bool IsPunct(const std::vector<Token>& t, size_t i, char p) {
  return i < t.size() && t[i].kind == Token::Punct && t[i].text[0] == p;
}

// ---------------------------------------------------------------------------------------------------------
// Every path through the control flow, following the transaction count and the save points. Conditions on
// @@TRANCOUNT and XACT_STATE() are decided from the count; other conditions take both branches. A CATCH block
// is entered with every count seen inside its TRY block. GOTO jumps to a label of the top level.

struct TranState {
  // Stands for @@TRANCOUNT along one path. Nested BEGIN TRANs raise it further, so it can exceed
  // 1.
  int count = 0;
  std::set<std::string> savePoints;
  // The ordering lets states live in a std::set. Paths that reach a statement with the same count
  // and the same save points merge into one, which keeps the walk small although undecided
  // conditions split it in two.
  auto operator<=>(const TranState&) const = default;
};

// How one path leaves a statement or a list, with the transaction state at that moment. The label
// is filled for Goto and stays empty for the other kinds. The ordering removes equal outcomes, as
// it does for TranState.
struct Outcome {
  enum Kind { Normal, Return, Break, Continue, Goto } kind;
  TranState state;
  std::string label;
  auto operator<=>(const Outcome&) const = default;
};

// RunList and Run call each other down the statement tree and return the outcomes of the paths
// through it. Walk starts them at the top level and follows the jumps they hand back. Violations
// are collected on the way and do not stop the walk, so one text can report several.
class TranWalker {
 public:
  // A worklist of outcomes: a Goto is resumed behind its label and its new outcomes join the list,
  // while Normal and Return are ends of the procedure and must have count 0. With BEGIN TRAN, IF
  // @a = 1 RETURN 1, COMMIT TRAN, RETURN 0 the two ends are Return with count 1, which is
  // reported, and Return with count 0.
  std::vector<std::string> Walk(const std::vector<Stmt>& top) {
    std::set<Outcome> pending = RunList(top, 0, {});
    // A backward GOTO can come back to its label with a state that was already followed from
    // there. Remembering the pairs of label and state keeps such a jump from being walked again
    // without end.
    std::set<std::pair<std::string, TranState>> jumped;
    while (!pending.empty()) {
      const Outcome o = *pending.begin();
      pending.erase(pending.begin());
      if (o.kind == Outcome::Goto) {
        if (!jumped.insert({o.label, o.state}).second) continue;
        // The search covers the top-level list and does not descend into blocks, so a label inside
        // a block, branch or loop counts as missing.
        auto at = std::find_if(top.begin(), top.end(),
                               [&](const Stmt& s) { return s.kind == "label" && s.name == o.label; });
        // Without this test the index computed from top.end() would lie one past the list's size.
        // When the label is found, the walk resumes at the statement after it, with the state the
        // jump carried.
        if (at == top.end())
          Fail("GOTO " + o.label + " has no label at the top level");
        else
          pending.merge(RunList(top, size_t(at - top.begin()) + 1, o.state));
      } else if (o.kind == Outcome::Break || o.kind == Outcome::Continue) {
        // A WHILE turns the BREAK and CONTINUE of its own body into something else, so one that
        // arrives here had no loop around it.
        Fail("BREAK or CONTINUE outside a loop");
      } else if (o.state.count != 0) {
        Fail("a path ends with " + std::to_string(o.state.count) + " open transaction(s)");
      }
    }
    return violations_;
  }

 private:
  std::vector<std::string> violations_;
  // One entry for each TRY block whose body is being walked, the innermost last. The pointers
  // refer to local sets in Run, so each must be popped before that call returns.
  std::vector<std::set<TranState>*> tryStates_;

  void Fail(const std::string& v) {
    // The same statement is reached with several states, and the fault would otherwise be listed
    // once for each of them.
    if (std::find(violations_.begin(), violations_.end(), v) == violations_.end()) violations_.push_back(v);
  }

  // The conditions are compared as the grammar hands them over, in upper case and without blanks,
  // for example "@@TRANCOUNT>0" for IF @@TRANCOUNT > 0. A condition written another way, such as
  // "0<@@TRANCOUNT", yields nullopt, and then both branches are walked.
  static std::optional<bool> Decide(const std::string& cond, const TranState& s) {
    // The walk models no transaction that can merely be rolled back (XACT_STATE() = -1).
    // XACT_STATE() is therefore 1 with an open transaction and 0 without one, and the three
    // conditions mean the same.
    if (cond == "@@TRANCOUNT>0" || cond == "XACT_STATE()=1" || cond == "XACT_STATE()<>0") return s.count > 0;
    if (cond == "XACT_STATE()=-1") return false;
    // Makes WHILE 1=1 a loop that is left through BREAK, RETURN or GOTO, with no path that skips
    // it.
    if (cond == "1=1") return true;
    return std::nullopt;
  }

  // Carries a set of states through the list, one statement at a time. Normal outcomes feed the
  // next statement, the others leave the list at once and are kept in done. When no state is left,
  // the remaining statements cannot be reached from this start and the loop ends early. The
  // parameter from lets Walk enter the list behind a label.
  std::set<Outcome> RunList(const std::vector<Stmt>& list, size_t from, const TranState& start) {
    std::set<Outcome> done;
    std::set<TranState> current = {start};
    for (size_t i = from; i < list.size() && !current.empty(); ++i) {
      std::set<TranState> next;
      for (const auto& s : current) {
        // The state is recorded before the statement runs, because an error in it would enter
        // CATCH with the transaction as it was then. It goes to every enclosing TRY, not just the
        // innermost, since an error inside an inner CATCH reaches the outer one.
        for (auto* states : tryStates_) states->insert(s);
        for (const auto& o : Run(list[i], s))
          (o.kind == Outcome::Normal ? (void)next.insert(o.state) : (void)done.insert(o));
      }
      current = std::move(next);
    }
    // States that fall off the end of the list become Normal outcomes. They are also recorded for
    // the enclosing TRY blocks, since the loop above records what holds before a statement and
    // would miss the state after the last one.
    for (const auto& s : current) {
      for (auto* states : tryStates_) states->insert(s);
      done.insert({Outcome::Normal, s, ""});
    }
    return done;
  }

  // The state is taken by value, so the steps below may change it without touching the caller's
  // set. The transaction statements alter s and go on to the Normal outcome at the end, while the
  // control statements return from their own branch.
  std::set<Outcome> Run(const Stmt& st, TranState s) {
    const std::string& k = st.kind;
    if (k == "begin") ++s.count;
    if (k == "commit") {
      // After the report the count stays at 0 instead of going negative, so the rest of the path
      // is still judged from a possible state.
      if (s.count == 0) Fail("COMMIT without an open transaction");
      // An inner COMMIT lowers the count by one and keeps the save points. When the count comes
      // from 1 to 0 the transaction is over and its save points go with it.
      if (s.count > 0 && --s.count == 0) s.savePoints.clear();
    }
    if (k == "rollback" && st.name.empty()) {
      if (s.count == 0) Fail("ROLLBACK without an open transaction");
      // A plain ROLLBACK undoes all nesting levels at once, so the count goes from 2 to 0 just as
      // from 1 to 0, and the save points are lost.
      s = {};
    }
    // Rolling back to a save point leaves the transaction open, so neither the count nor the set
    // of save points changes here. A path that does this still needs its COMMIT or full ROLLBACK
    // later.
    if (k == "rollback" && !st.name.empty() && (s.count == 0 || !s.savePoints.count(st.name)))
      Fail("ROLLBACK TRAN " + st.name + " without its save point");
    if (k == "save") {
      if (s.count == 0) Fail("SAVE TRAN outside a transaction");
      s.savePoints.insert(st.name);
    }
    if (k == "block") return RunList(st.body, 0, s);
    if (k == "goto") return {{Outcome::Goto, s, st.name}};
    if (k == "return") return {{Outcome::Return, s, ""}};
    if (k == "break") return {{Outcome::Break, s, ""}};
    if (k == "continue") return {{Outcome::Continue, s, ""}};
    // An undecided condition walks both lists, a decided one just its own. An IF without ELSE has
    // an empty other list, which RunList turns into one Normal outcome with the state unchanged.
    // So IF @@TRANCOUNT > 0 ROLLBACK TRAN leaves count 0 from count 1 as well as from count 0.
    if (k == "if") {
      const auto d = Decide(st.cond, s);
      std::set<Outcome> out;
      if (!d || *d) out = RunList(st.body, 0, s);
      if (!d || !*d) out.merge(RunList(st.other, 0, s));
      return out;
    }
    // The body is walked once for a given state. That is enough because an iteration must end with
    // the state it began with, so a second turn would repeat the first. The rule is checked below
    // and a breach is reported, not followed into further turns.
    if (k == "while") {
      const auto d = Decide(st.cond, s);
      std::set<Outcome> out;
      // The path on which the loop ends by its condition, possibly before the first turn. It is
      // left out when the condition is decided as true.
      if (!(d && *d)) out.insert({Outcome::Normal, s, ""});
      for (const auto& o : RunList(st.body, 0, s)) {
        if (o.kind == Outcome::Normal || o.kind == Outcome::Continue) {
          // The comparison covers the whole state, so a save point that is set first inside the
          // body shows up here as well as a changed count.
          if (o.state != s) Fail("a loop iteration changes the transaction count (WHILE " + st.cond + ")");
        } else {
          // BREAK continues normally behind the loop with the state it had. RETURN and GOTO are
          // handed on, because they leave the surrounding lists too.
          out.insert(o.kind == Outcome::Break ? Outcome{Outcome::Normal, o.state, ""} : o);
        }
      }
      return out;
    }
    // The outcomes are those of the TRY body together with those of the CATCH body, walked once
    // for each different state recorded inside. For BEGIN TRAN, SELECT 1, COMMIT TRAN the recorded
    // counts are 0 and 1, so a ROLLBACK in the CATCH needs a guard against 0.
    if (k == "try") {
      std::set<TranState> inside;
      tryStates_.push_back(&inside);
      std::set<Outcome> out = RunList(st.body, 0, s);
      // Popped before the CATCH is walked: an error in a CATCH does not enter the same CATCH
      // again, and the loop below iterates over the very set that RunList would otherwise be
      // filling. The sets of outer TRY blocks stay on the stack and go on recording.
      tryStates_.pop_back();
      for (const auto& c : inside) out.merge(RunList(st.other, 0, c));
      return out;
    }
    // Reached by statements that do not touch the control flow, among them labels, and by the
    // transaction statements after they changed s.
    return {{Outcome::Normal, s, ""}};
  }
};

// ---------------------------------------------------------------------------------------------------------
// Variables: each one used is declared before (a parameter or DECLARE, as the grammar reads them), none is
// declared twice, each DECLAREd one is used. Named arguments of a call (EXEC x @parametr = ...) are the
// callee's parameters, not variables.

std::vector<std::string> CheckVariables(const std::string& text, const tsql::Structure& s) {
  std::vector<std::string> v;
  // Variable name in upper case to the position of its declaration in the text. Positions are
  // compared with those of the tokens, so "before" means earlier in the text, not earlier on a
  // control path.
  std::map<std::string, size_t> declaredAt;
  std::set<std::string> used;  // parameters need not be: a procedure may keep one for its callers
  for (const auto& d : s.declared) {
    // emplace keeps the first declaration, so later uses are measured against that one even when
    // the variable is declared twice.
    if (!declaredAt.emplace(d.name, d.at).second) v.push_back(d.name + " declared twice");
    if (d.parameter) used.insert(d.name);
  }
  const auto t = tsql::Tokens(text);
  // Token indexes of argument names in EXEC calls. They belong to the callee, so the second pass
  // must not look them up among this text's variables.
  std::set<size_t> named;
  for (size_t i = 0; i < t.size(); ++i) {
    if (!Is(t, i, "EXEC") && !Is(t, i, "EXECUTE")) continue;
    size_t j = i + 1;
    if (j < t.size() && t[j].kind == Token::Var && IsPunct(t, j + 1, '=')) j += 2;  // EXEC @result = ...
    // The leading ++j steps over the procedure's name, which is one token even with its owner.
    // Counting from EXEC as 0, EXEC @a = dbo.duv_y @p = @a, @q = 1, @r = @b OUTPUT has the name at
    // 3 and marks 4, 8 and 12. The values @a at 6 and @b at 14 stay unmarked and are checked as
    // variables. A positional argument ends the loop at once, because no "=" follows it.
    for (++j; j + 1 < t.size() && t[j].kind == Token::Var && IsPunct(t, j + 1, '=');) {
      named.insert(j);
      j += 3;  // the value: a variable or a constant
      if (Is(t, j, "OUTPUT")) ++j;
      if (!IsPunct(t, j, ',')) break;
      ++j;
    }
  }
  for (size_t i = 0; i < t.size(); ++i) {
    // Names that start with @@ are the server's own, such as @@TRANCOUNT, and need no declaration.
    if (t[i].kind != Token::Var || t[i].upper.rfind("@@", 0) == 0 || named.count(i)) continue;
    auto d = declaredAt.find(t[i].upper);
    // Three positions are told apart: a token before the declaration is an early use, a later one
    // is a proper use, and one at the same position is the declaration itself and must not count
    // as a use. An early use is not entered in used, so the name may also be listed as never used.
    if (d == declaredAt.end())
      v.push_back(t[i].text + " is not declared");
    else if (d->second > t[i].at)
      v.push_back(t[i].text + " is used before its declaration");
    else if (d->second != t[i].at)
      used.insert(t[i].upper);
  }
  for (const auto& [name, at] : declaredAt)
    if (!used.count(name)) v.push_back(name + " is declared but never used");
  return v;
}

// What the grammar reads out of each text; a text it cannot read is a failure of the check.
std::vector<tsql::Structure> Read(const std::vector<std::string>& texts) {
  // Callers pair entry i of the result with text i. ADD_FAILURE marks the test as failed without
  // leaving the function, so the remaining texts are still read and an unreadable one cannot pass
  // unnoticed with an empty structure.
  auto s = tsql::ControlFlow(texts);
  for (size_t i = 0; i < s.size(); ++i)
    if (!s[i].error.empty()) ADD_FAILURE() << "the grammar cannot read text " << i + 1 << ": " << s[i].error;
  return s;
}

// A new walker for each text, because violations collect in the walker and would otherwise carry
// over to the next procedure.
std::vector<std::string> CheckTransactions(const tsql::Structure& s) {
  return TranWalker().Walk(s.statements);
}

// ---------------------------------------------------------------------------------------------------------
// RAISERROR: the second argument is the severity.

std::vector<std::string> CheckRaiseErrors(const std::string& text, int* count = nullptr) {
  std::vector<std::string> v;
  const auto t = tsql::Tokens(text);
  int n = 0;
  for (size_t i = 0; i < t.size(); ++i) {
    if (!Is(t, i, "RAISERROR")) continue;
    ++n;
    // RAISERROR ( message , severity ...
    size_t j = i + 2;
    // Commas inside nested parentheses of the message belong to the message, so the search stops
    // at the first comma of depth 0. In RAISERROR(N'x', 11, 1) that is the comma after the string,
    // and the token behind it, 11, is the severity. Parentheses inside a string literal do not
    // count, since they are not punctuation tokens.
    int depth = 0;
    for (; j < t.size() && !(depth == 0 && IsPunct(t, j, ',')); ++j)
      depth += IsPunct(t, j, '(') - IsPunct(t, j, ')');
    // The severity must be the literal 16. A variable is reported even if it would hold 16, and a
    // call without a second argument is reported with "?".
    if (!IsPunct(t, i + 1, '(') || j + 1 >= t.size() || t[j + 1].text != "16")
      v.push_back("RAISERROR with severity " + (j + 1 < t.size() ? t[j + 1].text : "?"));
  }
  // The count covers correct calls as well, so a test can tell a text with good RAISERRORs from
  // one with none.
  if (count) *count = n;
  return v;
}

// Objects and columns. Written by hand from the plug-in's tables and views, the handling-unit module's
// objects and the host tables and procedures that the warehouse logic names. Columns of host tables are those
// the warehouse logic names; where it only describes a column, the host's usual name is marked "assumed".

using Columns = std::map<std::string, std::set<std::string>>;  // object (upper) -> columns (upper)

// The lists are typed in mixed case for reading and returned in upper case for the lookups. They
// are the sole source for the column checks: a procedure that starts to use a further column fails
// until the column is entered here, so enter it after checking that the table has it.
Columns KnownColumns() {
  std::map<std::string, std::vector<std::string>> c = {
      // Plug-in tables.
      {"GTabKonfiguraceUniKaprolint",
       {"ID", "Kategorie1Rad", "Kategorie2Rad", "TiskFormManJed", "TiskFormBal", "SkladyVC"}},
      {"GTabOpozdenaRealizace",
       {"ID", "IDDokZbo", "IDPohybManJedPrevod", "RealizovatNavazDoklad", "StavRealizace", "DatumRealizace",
        "PocetPokusu", "DatPorizeni", "Autor"}},
      {"GTabVazbaManJedDoklad",
       {"ID", "Blokovano", "IDDoklad", "IDPrikaz", "IDVydejky", "IDBP", "NeuplneBP", "CisloBaleni",
        "SkladVzniku"}},
      {"GTabPozadNaPreskladDoVyroby",
       {"ID", "IDPrikaz", "Doklad", "nizsi", "SkladZdroj", "SkladCil", "Mnozstvi", "MnozstviPreskl",
        "MnozstviNepreskl", "Stav", "DatumPreskl", "AutorPreskl", "DatPorizeni", "Autor"}},
      {"GTabPreskladneniAZajisteni",
       {"ID", "IDPrikaz", "IDStroje", "nizsi", "PozadDatVyskl", "MnozstviDokVP", "PozadMnozstvi",
        "ZajisteneMnozstvi", "Rezervovano", "VirtSSVyroba", "ZbyvaKPreskladneni", "SpotrebovanyMat", "Sklad",
        "Stav", "Autor"}},
      {"GTabLogNamatkoveKontroly",
       {"ID", "IDManJed", "SSCC", "IDKmenZbozi", "VyrCislo", "Mnozstvi", "IDUmisteni", "Stav", "DatPorizeni",
        "Autor"}},
      {"GTabLogWMS",
       {"ID", "TypAkce", "IDManJed", "IDManJedCil", "IDUmisteni", "IDUmisteniCil", "DatPorizeni", "Autor"}},
      {"GTabPozadNaVychystani",
       {"ID", "Sklad", "IDDokZbo", "IDPohZbo", "IDKmenZbozi", "Mnozstvi", "IDNadManJed", "IDManJed",
        "IDManJedPol", "IDMainManJed", "DatPorizeni", "Autor"}},
      {"GTabPlanVyrComes",
       {"ID", "IDPrikaz", "IDStroje", "OdhadZac", "OdhadKon", "MnozstviPlan", "ZbyvaVyrobit",
        "MnozstviNeodvedene", "Stav", "Autor"}},
      // Handling-unit module.
      {"Vorkan_ManJed",
       {"ID", "SSCC", "Kategorie", "RadMJ", "IDNadrizeneManJed", "Aktivni", "Sklad", "IDUmisteni"}},
      {"Vorkan_ManJedPol",
       {"ID", "IDManJed", "IDKmenZbozi", "VyrCislo", "Mnozstvi", "Sklad", "IDUmisteni", "Aktivni"}},
      {"Vorkan_PohybManJed",
       {"ID", "IDManJed", "IDKmenZbozi", "VyrCislo", "Mnozstvi", "IDUmisteni", "DruhPohybu", "SkladCil",
        "IDUmisteniCil", "IDManJedCil", "IDDokZbo"}},
      {"Vorkan_PohybManJedStruk",
       {"IDPohybManJed", "TypRadku", "Mnozstvi", "IDNadManJed", "IDManJed", "IDManJedPol", "IDKmenZbozi",
        "Sklad", "VyrCislo"}},
      {"Vorkan_PohybManJedPolOZ",
       {"IDPohybManJed", "IDNadManJed", "IDManJed", "IDManJedPol", "IDStavSkladu", "IDKmenZbozi", "IDVyrCis",
        "Mnozstvi", "IDPohZbo"}},
      {"hvw_Vorkan_StrukManJed",
       {"IDHledaneManJed", "TypRadku", "Mnozstvi", "Aktivni", "IDKmenZbozi", "Sklad", "IDNadManJed",
        "IDManJed", "IDManJedPol"}},
      // Extension rows of host tables (the plug-in's external attributes).
      {"TabKmenZbozi_EXT", {"ID", "_DobaSuseni", "_noveWMS", "_KontrolaKvality"}},
      {"TabUmisteni_EXT",
       {"ID", "_VyjmoutZMapySkladu", "_ExpedicniRampa", "_KodUlickyRetrak", "_PocetPalet"}},
      {"TabRadyPrikazu_EXT", {"ID", "_vyrobniStredisko"}},
      {"TabStrom_EXT",
       {"ID", "_SkladVyroba", "_IzolacniSklad", "_IDUmisteniNaCeste", "_IDUmisteniKorekce",
        "_prijmovaZonaMaterialu", "_SkladMaterialuVyroba", "_IDUmisteniKvalita", "_IDUmisteniNadrazi",
        "_SkladExpedice", "_IDUmisteniRetrakOUT", "_IDUmisteniExpedice"}},
      {"TabDokladyZbozi_EXT",
       {"ID", "_KVychystani", "_DatumACasExpedice", "_IDUmisteniExpRampy", "_Vychystano"}},
      {"TabPohybyZbozi_EXT", {"ID", "_ObIQ_RB__barvaPaletizace"}},
      {"TabPrKVazby_EXT", {"ID", "_Zajisteno"}},
      {"TabVyrCS_EXT", {"ID", "_Blokovano"}},
      {"TabPrikaz_EXT", {"ID", "_IDBaleni", "_KodBaleni"}},
      // Host tables.
      {"TabPrikaz", {"ID", "Rada", "KmenoveStredisko", "StavPrikazu", "IDTabKmen", "IDZakazka"}},
      {"TabRadyPrikazu", {"ID", "Rada"}},
      {"TabPrKVazby",
       {"ID", "IDPrikaz", "Doklad", "nizsi", "Sklad", "VychoziSklad", "IDOdchylkyDo", "Prednastaveno",
        "IDPracoviste", "mnozstvi" /* assumed: the line quantity */}},
      {"TabKvazby",
       {"nizsi", "ZmenaDo", "vyssi" /* assumed: the product */, "mnozstvi" /* assumed: BOM quantity */}},
      {"TabKmenZbozi", {"ID", "SkupZbo", "RegCis", "Nazev1"}},
      {"TabDVV1DE0D7D933CB4D4CBFE8121287F4D7CF", {"L_Rada", "P_Cislo"}},
      {"TabDVV307E582B46044A9EAEDA761C8FC10088", {"L_Cislo", "P_SkupZbo"}},
      {"TabPohybyZbozi",
       {"ID", "IDDoklad", "IDZboSklad", "Mnozstvi", "PrepMnozstvi", "SkutecneDatReal", "DruhPohybuZbo"}},
      {"TabVyrCP", {"ID" /* assumed */, "IDPolozkaDokladu", "IDVyrCis", "Nazev", "Mnozstvi"}},
      {"TabVyrCS",
       {"ID", "IDStavSkladu", "Nazev1", "DatVstup", "DatPorizeni", "Mnozstvi" /* assumed */,
        "DatExpirace" /* assumed */}},
      {"TabStavSkladu", {"ID", "IDSklad", "IDKmenZbozi", "MnozSPrijBezVyd"}},
      {"TabInvHead", {"ID"}},
      {"TabInvItem", {"ID", "IDDoklad", "IDSklad", "MnozstviSklad", "MnozstviInv"}},
      {"TabStrom", {"ID", "Cislo"}},
      {"TabDokladyZbozi",
       {"ID", "DruhPohybuZbo", "Realizovano", "IDSklad", "IDSkladPrevodu", "TypPrevodky", "PoradoveCislo"}},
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
  // Starts from the objects with column lists and adds names that have none. An alias of such a
  // view is accepted and its columns go unchecked, while a column qualified by the view's own name
  // is reported as an unknown qualifier.
  std::set<std::string> out;
  // Temporary tables are left out on purpose. Whether one may be named depends on the text and its
  // callers, which CheckObjects decides from callerTemps and CREATE TABLE.
  for (const auto& [obj, cols] : KnownColumns())
    if (obj[0] != '#') out.insert(obj);
  for (const char* o : {"hvw_GTabKonfiguraceUniKaprolint",
                        "hvw_GTabOpozdenaRealizace",
                        "hvw_GTabPreskladneniAZajisteni",
                        "hvw_GTabPozadNaPreskladDoVyroby",
                        "hvw_GTabLogNamatkoveKontroly",
                        "hvw_GTabLogWMS",
                        "hvw_Vorkan_ManJed_NeaktivniPalety",
                        "hvw_GTabVazbaManJedDoklad",
                        "hvw_Vorkan_ManJed",
                        "hvw_Vorkan_ManJedPol",
                        "Vorkan_KategorieManJed",
                        "hvw_Vorkan_KategorieManJed",
                        "hvw_EDI_obaly",
                        "ASV_BAR_EDI_obaly",
                        "DUV_Vorkan_ManJed_GetNewManJed",
                        "DUV_Vorkan_ManJed_GetManJedPol",
                        "DUV_Vorkan_ManJed_SmazaniManJed",
                        "hp_realizuj_prijem",
                        "hp_realizuj_vydej",
                        "hp_generuj_storno_doklad",
                        "EP2_ZadaniPrikazuDoVyroby1",
                        "EP2_ZadaniPrikazuDoVyroby",
                        "duv_doplnVyrCisNadPol",
                        "duv_doplnitVirtStavSkladu",
                        "duv_napocetPozadPreskl",
                        "duv_aktualizacePreskladneniAZajisteni",
                        "duv_opozdenaRealizacePrijemVydej",
                        "duv_opozdenaRealizacePrijemVydejHromadne",
                        "DUV_VypocetPozadNaVychystani",
                        "DUV_VlozManJedDoPozadNaVychystani"})
    out.insert(Upper(o));
  return out;
}

// Expects upper case. Another owner is kept, so a name such as JINY.X does not match the allowed
// X.
std::string WithoutOwner(const std::string& upperName) {
  return upperName.rfind("DBO.", 0) == 0 ? upperName.substr(4) : upperName;
}

// Every object after FROM, JOIN, INTO, UPDATE, DELETE, EXEC and CREATE/DROP TABLE is allowed, an alias, a
// table variable, or a temporary table that the caller provides or the text creates. Every qualified column,
// every column of an INSERT list and every column assigned by UPDATE ... SET is a column of its object.
// Aliases are kept unique within a text so that the qualifier says which object is meant.
std::vector<std::string> CheckObjects(const std::string& text, const std::set<std::string>& callerTemps) {
  // Built once, as the check runs for each procedure and each broken text.
  static const auto allowed = AllowedObjects();
  static const auto columns = KnownColumns();
  // Words that may follow a table where an alias could stand. Without them FROM TabPrikaz WHERE
  // would register WHERE as an alias of TabPrikaz, and the next table followed by WHERE would then
  // look like a reused alias. A further keyword used in that place must be added.
  static const std::set<std::string> notAlias = {
      "ON",     "WHERE",  "INNER", "LEFT",   "RIGHT",  "FULL",   "OUTER",  "CROSS",
      "JOIN",   "GROUP",  "ORDER", "WITH",   "AND",    "OR",     "UNION",  "HAVING",
      "ELSE",   "END",    "AS",    "VALUES", "OUTPUT", "SET",    "SELECT", "INSERT",
      "UPDATE", "DELETE", "IF",    "WHILE",  "BEGIN",  "RETURN", "EXEC"};
  std::vector<std::string> v;
  auto fail = [&](const std::string& s) {
    if (std::find(v.begin(), v.end(), s) == v.end()) v.push_back(s);
  };
  const auto t = tsql::Tokens(text);
  std::set<std::string> temps = callerTemps;
  std::map<std::string, std::string> alias;  // alias -> object (empty for table variables, derived tables)
  // The first pass collects temporary tables and aliases from the whole text before anything is
  // checked, because T-SQL may use an alias ahead of its definition: UPDATE pr SET ... FROM
  // TabPrikaz pr. The loop bound keeps t[i + 1] and t[i + 2] in range.
  for (size_t i = 0; i + 2 < t.size(); ++i) {
    if (Is(t, i, "CREATE") && Is(t, i + 1, "TABLE") && t[i + 2].kind == Token::Temp)
      temps.insert(t[i + 2].upper);
    if (!(Is(t, i, "FROM") || Is(t, i, "JOIN") || Is(t, i, "APPLY"))) continue;
    size_t j = i + 1;
    // Stays empty for a table variable or an opening parenthesis. An empty object has no column
    // list, so columns read through its alias are accepted without a check.
    const std::string object =
        t[j].kind == Token::Word || t[j].kind == Token::Temp ? WithoutOwner(t[j].upper) : "";
    // With a plain name the depth is 0 at once and j stays on it. With a derived table j runs to
    // the matching parenthesis, so in JOIN (SELECT r.ID FROM TabRadyPrikazu r) rp the next word is
    // rp. The inner FROM is met on its own by the outer loop.
    for (int depth = 0; j < t.size(); ++j) {  // past a derived table
      depth += IsPunct(t, j, '(') - IsPunct(t, j, ')');
      if (depth == 0) break;
    }
    j += Is(t, j + 1, "AS") ? 2 : 1;
    if (j >= t.size() || t[j].kind != Token::Word || notAlias.count(t[j].upper) || IsPunct(t, j + 1, '.'))
      continue;
    // The first meaning of an alias is kept. Using it again for the same object is fine, and for a
    // different one is reported, because the second pass could not tell which columns to look in.
    auto [it, added] = alias.emplace(t[j].upper, object);
    if (!added && it->second != object) fail("alias " + t[j].text + " names two objects");
  }
  auto checkObject = [&](size_t j, const std::string& after) {
    if (j >= t.size()) return;
    // Temporary tables are judged by the collected names alone, so the place of CREATE TABLE
    // relative to the use is not considered.
    if (t[j].kind == Token::Temp && !temps.count(t[j].upper))
      fail("temporary table " + t[j].text + " is neither provided nor created");
    // An alias may stand as the target of UPDATE or DELETE. After FROM, JOIN, INTO or EXEC a real
    // object is required, so an alias there is still reported. Variables and parentheses pass,
    // since just words and temporary tables are looked at.
    const bool aliased = alias.count(t[j].upper) && (after == "UPDATE" || after == "DELETE");
    if (t[j].kind == Token::Word && !aliased && !allowed.count(WithoutOwner(t[j].upper)))
      fail("unknown object after " + after + ": " + t[j].text);
  };
  auto checkColumn = [&](const std::string& object, const std::string& col, const std::string& written) {
    auto c = columns.find(object);
    if (c != columns.end() && !c->second.count(col)) fail("no column " + written + " in " + object);
  };
  // Finds the object behind the target of an INSERT or UPDATE: nothing for a table variable, the
  // aliased object for an alias, otherwise the name without its owner.
  auto objectOf = [&](const Token& name) {
    auto a = alias.find(name.upper);
    return name.kind == Token::Var ? std::string() : a != alias.end() ? a->second : WithoutOwner(name.upper);
  };
  for (size_t i = 0; i < t.size(); ++i) {
    // Empty for other kinds of tokens, so a string or variable that happens to read like a keyword
    // starts no check.
    const std::string w = t[i].kind == Token::Word ? t[i].upper : "";
    if (w == "FROM" || w == "JOIN" || w == "INTO" || w == "UPDATE") checkObject(i + 1, w);
    // DELETE FROM x is covered by the line above through its FROM. Without the exception the word
    // FROM itself would be reported as an unknown object.
    if (w == "DELETE" && !Is(t, i + 1, "FROM")) checkObject(i + 1, w);
    // TABLE also occurs in DECLARE @t TABLE (...), where no object name follows.
    if (w == "TABLE" && i > 0 && (Is(t, i - 1, "CREATE") || Is(t, i - 1, "DROP"))) checkObject(i + 1, w);
    // In EXEC @r = dbo.x the procedure stands three tokens after EXEC, otherwise directly behind
    // it.
    if (w == "EXEC")
      checkObject(t.size() > i + 2 && t[i + 1].kind == Token::Var && IsPunct(t, i + 2, '=') ? i + 3 : i + 1,
                  w);
    // INSERT INTO x (columns): each a column of x.
    if (w == "INTO" && IsPunct(t, i + 2, '('))
      for (size_t j = i + 3; j < t.size() && !IsPunct(t, j, ')'); ++j)
        if (t[j].kind == Token::Word) checkColumn(objectOf(t[i + 1]), t[j].upper, t[j].text);
    // UPDATE x SET a = ..., b = ...: each name after SET or a comma of the list and before "=".
    if (w == "UPDATE" && Is(t, i + 2, "SET")) {
      // Words that end the SET list when they stand outside parentheses. Inside parentheses they
      // belong to a subquery, whose own FROM or WHERE must not cut the list short.
      static const std::set<std::string> stop = {"FROM",   "WHERE",  "END",    "ELSE",   "IF",
                                                 "WHILE",  "SET",    "SELECT", "INSERT", "UPDATE",
                                                 "DELETE", "RETURN", "EXEC",   "BEGIN"};
      int depth = 0;
      for (size_t j = i + 3;
           j + 1 < t.size() && !(depth == 0 && t[j].kind == Token::Word && stop.count(t[j].upper)); ++j) {
        depth += IsPunct(t, j, '(') - IsPunct(t, j, ')');
        // An assigned column opens the list or follows one of its commas, and "=" comes next. Both
        // conditions are needed to keep names on the right-hand side apart from targets. In SET
        // StavRealizace = 1, Stav = 1 WHERE ID = 1 the first two names are checked and the scan
        // stops at WHERE.
        if (depth == 0 && t[j].kind == Token::Word && IsPunct(t, j + 1, '=') &&
            (j == i + 3 || IsPunct(t, j - 1, ',')))
          checkColumn(objectOf(t[i + 1]), t[j].upper, t[j].text);
      }
    }
    // alias.column or table.column
    const size_t dot = t[i].upper.rfind('.');
    // A qualified name is a single token, split here at its last dot. Names that begin with the
    // owner dbo are objects, not columns, and were handled by checkObject.
    if (t[i].kind == Token::Word && dot != std::string::npos && t[i].upper.rfind("DBO.", 0) != 0) {
      const std::string qualifier = t[i].upper.substr(0, dot), col = t[i].upper.substr(dot + 1);
      // Aliases take precedence over table names. A qualifier that is neither, often a mistyped
      // alias such as pz for pzz, is reported itself because there is no object to look the column
      // up in.
      if (alias.count(qualifier))
        checkColumn(alias[qualifier], col, t[i].text.substr(dot + 1));
      else if (columns.count(qualifier))
        checkColumn(qualifier, col, t[i].text.substr(dot + 1));
      else
        fail("unknown qualifier " + t[i].text.substr(0, dot));
    }
  }
  return v;
}

// ---------------------------------------------------------------------------------------------------------
// The installer's reading of a procedure's name, and the catalog's name rules for procedures (the plug-in
// identifier being empty in this build).

std::string ExtractProcedureName(const std::string& text) {
  // Turning line ends into blanks makes a blank the one separator to search for. "CREATE PROC
  // [dbo].[DUV_Y]\rAS" becomes " CREATE PROC [DBO].[DUV_Y] AS", the part after PROC is cut at the
  // next blank, and the result is DBO.DUV_Y. An empty result means that no name was found.
  std::string joined = " ";
  for (char c : text) joined += (c == '\r' || c == '\n') ? ' ' : c;
  joined = Upper(joined);
  // Searching for PROC and then for the next blank accepts both PROC and PROCEDURE. The first
  // occurrence counts, so these letters must not appear in the text ahead of the keyword.
  size_t p = joined.find("PROC");
  if (p == std::string::npos) return "";
  size_t blank = joined.find(' ', p);
  if (blank == std::string::npos) return "";
  size_t start = joined.find_first_not_of(' ', blank);
  if (start == std::string::npos) return "";
  size_t end = joined.find(' ', start);
  std::string name = joined.substr(start, end == std::string::npos ? std::string::npos : end - start);
  // The brackets have to go before the owner is tested, or [DBO].[DUV_Y] would not be recognised
  // as having one and would get a second.
  name.erase(std::remove_if(name.begin(), name.end(), [](char c) { return c == '[' || c == ']'; }),
             name.end());
  if (name.rfind("DBO.", 0) != 0) name = "DBO." + name;
  return name;
}

// Returns the first rule broken, or an empty string. The underscore is tested first, so a name
// that lacks both underscore and owner gets the message about the prefix. Where the underscore
// stands is not examined. The owner test ignores case.
std::string NameRuleViolation(const std::string& name) {
  size_t underscore = name.find('_');
  if (underscore == std::string::npos) return name + " - chybí prefix v názvu uložené procedury!";
  if (Upper(name.substr(0, 4)) != "DBO.") return name + " - uložená procedura musí mít vlastníka 'dbo.'!";
  return "";
}

// ---------------------------------------------------------------------------------------------------------

struct Expected {
  // Compared with the catalog in its exact case, whereas callerTemps must be in upper case because
  // it is matched against Token::upper.
  const char* jmeno;
  std::set<std::string> callerTemps;
};

// Written from the list of procedures: names in catalog order, and the temporary tables their callers fill.
const std::vector<Expected>& ExpectedProcedures() {
  // The order is part of the expectation: one test compares by index, and another takes the
  // procedure at index 7 as the queue processor. Inserting an entry ahead of it shifts that index.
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

// The name must match in exact case. An unknown name throws and so fails the calling test, instead
// of letting it examine an empty text. The reference points into the list that
// VorkanUlozeneProcedury() returns, so that list has to outlive its use.
const TVorkanUProc& Procedure(const std::string& jmeno) {
  for (const auto& p : VorkanUlozeneProcedury())
    if (p.Jmeno == jmeno) return p;
  throw std::runtime_error("no procedure " + jmeno);
}

// The positional arguments of the first EXEC of a procedure in a text, each joined without blanks.
std::vector<std::string> ExecArguments(const std::string& text, const std::string& procedure) {
  const auto t = tsql::Tokens(text);
  // The arguments carry no closing mark, so they end at the next word that starts a statement, or
  // at the end of the text.
  static const std::set<std::string> statementStart = {"SELECT",  "INSERT", "UPDATE", "DELETE", "SET",
                                                       "DECLARE", "EXEC",   "IF",     "WHILE",  "BEGIN",
                                                       "END",     "ELSE",   "RETURN"};
  for (size_t i = 0; i + 1 < t.size(); ++i) {
    if (!Is(t, i, "EXEC")) continue;
    size_t j = i + 1;
    // Steps over "@result =" so that j stands on the procedure's name in both forms of EXEC.
    if (t[j].kind == Token::Var && IsPunct(t, j + 1, '=')) j += 2;
    if (j >= t.size() || WithoutOwner(t[j].upper) != Upper(procedure)) continue;
    // One empty argument is there from the start and a comma opens the next. A call without
    // arguments therefore gives one empty string, while a text without the call gives an empty
    // list. Join turns both into "", so the tests expect non-empty text.
    std::vector<std::string> args(1);
    // Tokens of one argument are set apart by a single blank, giving "@CHYBA OUTPUT", and named
    // arguments keep their name, giving "@CISLOSKLAD = @SKLAD". The expected strings must be
    // written in this form and in upper case.
    for (++j; j < t.size() && !(t[j].kind == Token::Word && statementStart.count(t[j].upper)); ++j) {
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
// The checks on texts that each carry one fault.

struct BrokenCase {
  // The expectation is a part of the report because one fault can cause a second violation, as in
  // the loop that opens a transaction per turn, whose final COMMIT then also finds none open.
  const char* name;
  const char* text;
  const char* expected;  // part of the violation the check must report; empty: none
};

// The last two cases are correct texts and guard against false alarms: a rollback before an early
// RETURN, and a CATCH that tests @@TRANCOUNT and is entered with count 0 as well as 1. Names
// appear in upper case in the expected reports, as the grammar delivers them.
TEST(TsqlTextChecks, FollowTheTransactionCountOnEveryPath) {
  const std::vector<BrokenCase> cases = {
      {"return_inside_transaction",
       "CREATE PROCEDURE dbo.duv_x\r@a int\rAS\rBEGIN TRAN\rIF @a = 1\r  RETURN 1\rCOMMIT TRAN\rRETURN 0",
       "a path ends with 1 open transaction(s)"},
      {"rollback_without_guard_in_catch",
       "CREATE PROCEDURE dbo.duv_x\rAS\rBEGIN TRY\r  SELECT 1\rEND TRY\r"
       "BEGIN CATCH\r  ROLLBACK TRAN\rEND CATCH",
       "ROLLBACK without an open transaction"},
      {"goto_past_the_commit",
       "CREATE PROCEDURE dbo.duv_x\r@a int\rAS\rBEGIN TRAN\rIF @a = 1 GOTO Konec\r"
       "COMMIT TRAN\rKonec:\rRETURN 0",
       "a path ends with 1 open transaction(s)"},
      {"loop_opens_a_transaction_per_turn",
       "CREATE PROCEDURE dbo.duv_x\r@a int\rAS\rWHILE @a > 0\rBEGIN\r  BEGIN TRAN\r"
       "  SET @a = @a - 1\rEND\rCOMMIT TRAN",
       "a loop iteration changes the transaction count (WHILE @A>0)"},
      {"rollback_to_unknown_save_point",
       "CREATE PROCEDURE dbo.duv_x\rAS\rBEGIN TRAN\rROLLBACK TRAN Bod\rCOMMIT TRAN",
       "ROLLBACK TRAN BOD without its save point"},
      {"goto_to_a_missing_label", "CREATE PROCEDURE dbo.duv_x\rAS\rGOTO Nikam",
       "GOTO NIKAM has no label at the top level"},
      {"rollback_on_every_path",
       "CREATE PROCEDURE dbo.duv_x\r@a int\rAS\rBEGIN TRAN\rIF @a = 1\rBEGIN\r"
       "  ROLLBACK TRAN\r  RETURN 1\rEND\rCOMMIT TRAN\rRETURN 0",
       ""},
      {"catch_guards_its_rollback",
       "CREATE PROCEDURE dbo.duv_x\rAS\rBEGIN TRY\r  BEGIN TRAN\r  SELECT 1\r"
       "  COMMIT TRAN\rEND TRY\rBEGIN CATCH\r  IF @@TRANCOUNT > 0\r    ROLLBACK TRAN\rEND CATCH",
       ""},
  };
  std::vector<std::string> texts;
  for (const auto& c : cases) texts.push_back(c.text);
  const auto read = Read(texts);
  for (size_t i = 0; i < cases.size(); ++i) {
    const std::string v = Join(CheckTransactions(read[i]));
    // A correct text must give no violation at all, so it is compared as a whole and not searched.
    if (*cases[i].expected)
      EXPECT_NE(v.find(cases[i].expected), std::string::npos) << cases[i].name << ": " << v;
    else
      EXPECT_EQ(v, "") << cases[i].name;
  }
}

// The case of a name in the expected text shows which check reports it: an undeclared or early
// variable is quoted as written, @b, and a duplicate or unused one from the declarations in upper
// case, @B.
TEST(TsqlTextChecks, FindVariablesUndeclaredUsedTooEarlyOrNeverUsed) {
  const std::vector<BrokenCase> cases = {
      {"undeclared_variable", "CREATE PROCEDURE dbo.duv_x\rAS\rSET @b = 1", "@b is not declared"},
      {"used_before_declared", "CREATE PROCEDURE dbo.duv_x\rAS\rSET @b = 1\rDECLARE @b int",
       "@b is used before its declaration"},
      {"declared_unused", "CREATE PROCEDURE dbo.duv_x\rAS\rDECLARE @a int, @b numeric(19,6)\rSET @a = 1",
       "@B is declared but never used"},
      {"table_variable_unused", "CREATE PROCEDURE dbo.duv_x\rAS\rDECLARE @t TABLE (ID int)",
       "@T is declared but never used"},
      {"undeclared_named_argument_value", "CREATE PROCEDURE dbo.duv_x\rAS\rEXEC dbo.duv_y @p = @hodnota",
       "@hodnota is not declared"},
      {"declared_twice", "CREATE PROCEDURE dbo.duv_x\rAS\rDECLARE @a int\rDECLARE @a int\rSET @a = 1",
       "@A declared twice"},
      {"unused_parameter_kept_for_callers", "CREATE PROCEDURE dbo.duv_x\r  @a int = NULL\rAS\rSELECT 1", ""},
      {"parameters_and_named_arguments",
       "CREATE PROCEDURE dbo.duv_x\r  @a int,\r  @b bit = 0\rAS\r"
       "EXEC @a = dbo.duv_y @p = @a, @q = 1, @r = @b OUTPUT",
       ""},
  };
  std::vector<std::string> texts;
  for (const auto& c : cases) texts.push_back(c.text);
  const auto read = Read(texts);
  for (size_t i = 0; i < cases.size(); ++i) {
    const std::string v = Join(CheckVariables(cases[i].text, read[i]));
    if (*cases[i].expected)
      EXPECT_NE(v.find(cases[i].expected), std::string::npos) << cases[i].name << ": " << v;
    else
      EXPECT_EQ(v, "") << cases[i].name;
  }
}

// These texts are bare statements, since CheckObjects works on tokens and needs no complete
// procedure. The last case has to stay silent: it updates through an alias, and reads through a
// derived table whose inner alias differs from the outer one.
TEST(TsqlTextChecks, FindUnknownObjectsAndColumnsAndWrongSeverities) {
  const std::vector<BrokenCase> objects = {
      {"unknown_table", "SELECT x.ID FROM TabNeznama x", "unknown object after FROM: TabNeznama"},
      {"unknown_procedure", "EXEC @r = dbo.hp_neznama 1", "unknown object after EXEC: dbo.hp_neznama"},
      {"wrong_column", "SELECT paz.MnozstviDokVp2 FROM GTabPreskladneniAZajisteni paz",
       "no column MnozstviDokVp2"},
      {"wrong_insert_column", "INSERT INTO GTabPozadNaVychystani (Sklad, IDPolozka) VALUES (1, 2)",
       "no column IDPolozka"},
      {"wrong_set_column", "UPDATE GTabOpozdenaRealizace SET StavRealizace = 1, Stav = 1 WHERE ID = 1",
       "no column Stav"},
      {"wrong_set_column_through_alias", "UPDATE pr SET Stredisko = 1 FROM TabPrikaz pr",
       "no column Stredisko"},
      {"mistyped_alias", "SELECT pz.ID FROM TabPohybyZbozi pzz", "unknown qualifier pz"},
      {"alias_reused", "SELECT a.ID FROM TabPrikaz a\rSELECT a.ID FROM TabStrom a", "names two objects"},
      {"temp_not_created", "INSERT INTO #Cizi (ID) VALUES (1)", "#Cizi is neither provided nor created"},
      {"known_names",
       "UPDATE pr SET KmenoveStredisko = rp.Rada FROM TabPrikaz pr\r"
       "  INNER JOIN (SELECT r.ID, r.Rada FROM TabRadyPrikazu r) rp ON rp.ID = pr.ID",
       ""},
  };
  for (const auto& c : objects) {
    // No temporary table is provided by a caller here, which is why #Cizi must be reported.
    const std::string v = Join(CheckObjects(c.text, {}));
    if (*c.expected)
      EXPECT_NE(v.find(c.expected), std::string::npos) << c.name << ": " << v;
    else
      EXPECT_EQ(v, "") << c.name;
  }
  EXPECT_EQ(Join(CheckRaiseErrors("RAISERROR(N'x', 11, 1)")), "RAISERROR with severity 11");
  // The parenthesis and the percent signs in the message must not disturb the search for the
  // second argument.
  EXPECT_EQ(Join(CheckRaiseErrors("RAISERROR(N'%s (%d)', 10, 1, @Zprava, 5)")), "RAISERROR with severity 10");
  EXPECT_EQ(Join(CheckRaiseErrors("RAISERROR(N'%s', 16, 1, @Zprava)")), "");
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
  // Tested with a name given directly, because ExtractProcedureName adds DBO. where it is absent
  // and so cannot produce a name that breaks this rule.
  EXPECT_EQ(NameRuleViolation("X.DUV_A"), "X.DUV_A - uložená procedura musí mít vlastníka 'dbo.'!");
  EXPECT_EQ(NameRuleViolation("DBO.BEZPREFIXU"), "DBO.BEZPREFIXU - chybí prefix v názvu uložené procedury!");
}

// ---------------------------------------------------------------------------------------------------------
// The procedures.

std::vector<std::string> ProcedureTexts() {
  // Keeps the catalog's order, so that index i of the texts, of the structures read from them and
  // of VorkanUlozeneProcedury() means the same procedure.
  std::vector<std::string> v;
  for (const auto& p : VorkanUlozeneProcedury()) v.push_back(p.Text);
  return v;
}

TEST(VorkanUlozeneProcedury, AreTheTenProceduresInCatalogOrder) {
  const auto& procs = VorkanUlozeneProcedury();
  // ASSERT and not EXPECT: the loop below indexes both lists with the same i and must not run when
  // their lengths differ.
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
    // Two carriage returns in a row would be an empty line.
    EXPECT_EQ(p.Text.find("\r\r"), std::string::npos);
    EXPECT_EQ(p.Text.find('\t'), std::string::npos);
    // GO separates batches for client tools and is not a T-SQL statement, so it must not stand on
    // a line of its own in a text sent to the server.
    EXPECT_EQ(Upper(p.Text).find("\rGO\r"), std::string::npos);
  }
}

TEST(VorkanUlozeneProcedury, NameTheirCatalogNameAndPassTheNameRules) {
  for (const auto& p : VorkanUlozeneProcedury()) {
    SCOPED_TRACE(p.Jmeno);
    const std::string name = ExtractProcedureName(p.Text);
    // The extracted name is in upper case, so the catalog's name is raised as well. The comparison
    // further down checks the exact case on the token itself.
    EXPECT_EQ(name, Upper(p.Jmeno));
    EXPECT_EQ(NameRuleViolation(name), "");
    const auto t = tsql::Tokens(p.Text);
    // The third token, after CREATE and PROCEDURE, is read next and has to exist.
    ASSERT_GE(t.size(), 3u);
    EXPECT_EQ(t[2].text, p.Jmeno);  // the same case as the catalog's name
  }
}

// A line comment would run to the end of the text for a reader that does not take a bare CR for a line end.
TEST(VorkanUlozeneProcedury, DescribeThemselvesInABlockCommentAndHaveNoLineComments) {
  for (const auto& p : VorkanUlozeneProcedury()) {
    SCOPED_TRACE(p.Jmeno);
    // The first line holds the name. The loop then moves line to the CR that ends the last
    // parameter line, so the text after it must open the block comment, ahead of AS.
    size_t line = p.Text.find('\r');
    // Parameter lines are indented and begin with "@".
    while (line != std::string::npos && p.Text.compare(line + 1, 3, "  @") == 0)
      line = p.Text.find('\r', line + 1);
    ASSERT_NE(line, std::string::npos);
    EXPECT_EQ(p.Text.compare(line + 1, 3, "/* "), 0) << p.Text.substr(line + 1, 40);
    const size_t end = p.Text.find("*/", line);
    ASSERT_NE(end, std::string::npos);
    EXPECT_NE(Upper(p.Text.substr(line, end - line)).find("RETURN"),
              std::string::npos);  // each says what it returns
    // The search covers the whole text, so two adjacent minus signs in an expression or a string
    // would fail too.
    EXPECT_EQ(p.Text.find("--"), std::string::npos);
  }
}

TEST(VorkanUlozeneProcedury, KeepTheTransactionCountBalancedOnEveryPathAndDeclareEveryVariable) {
  const auto texts = ProcedureTexts();
  const auto read = Read(texts);
  for (size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(Join(CheckTransactions(read[i])), "") << VorkanUlozeneProcedury()[i].Jmeno;
    EXPECT_EQ(Join(CheckVariables(texts[i], read[i])), "") << VorkanUlozeneProcedury()[i].Jmeno;
  }
  // The grammar reads the structure: the queue processor's loop and its TRY block are seen.
  const auto& hromadne = read.at(7).statements;
  // Looks at the top-level statements alone, so the loop has to stand directly in the procedure's
  // body and not inside a block or branch.
  EXPECT_TRUE(std::any_of(hromadne.begin(), hromadne.end(), [](const Stmt& s) { return s.kind == "while"; }));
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
    // Together with the total of 2 below, one call in each of these two procedures means that the
    // other eight contain no RAISERROR.
    int n = 0;
    CheckRaiseErrors(Procedure(jmeno).Text, &n);
    EXPECT_EQ(n, 1) << jmeno;
  }
  EXPECT_EQ(total, 2);
}

TEST(VorkanUlozeneProcedury, NameOnlyKnownObjectsAndColumns) {
  for (const auto& e : ExpectedProcedures()) {
    // The temporary tables a caller fills are passed along, so another that the text neither
    // receives nor creates is reported.
    EXPECT_EQ(Join(CheckObjects(Procedure(e.jmeno).Text, e.callerTemps)), "") << e.jmeno;
  }
}

TEST(VorkanUlozeneProcedury, CallTheHostProceduresWithTheArgumentsTheyTake) {
  const std::string& realizace = Procedure("dbo.duv_opozdenaRealizacePrijemVydej").Text;
  // The arguments are positional, so their number and order decide which parameter receives which
  // value. The two procedures differ by one argument, and a swap between them would not show up as
  // a syntax error.
  EXPECT_EQ(Join(ExecArguments(realizace, "hp_realizuj_prijem")), "@IDDOKZBO; NULL; 0; @CHYBA OUTPUT");
  EXPECT_EQ(Join(ExecArguments(realizace, "hp_realizuj_vydej")), "@IDDOKZBO; NULL; 0; 0; @CHYBA OUTPUT");
  EXPECT_EQ(Join(ExecArguments(realizace, "hp_generuj_storno_doklad")),
            "@IDDOKZBO; 0; @TYPPREVODKY; @IDSKLADPREVODU; NULL; NULL; @IDPRIJEMKY OUTPUT; @CHYBA OUTPUT; 1; "
            "1; 0; 1; NULL");
  EXPECT_EQ(Join(ExecArguments(Procedure("dbo.duv_doplnitVirtStavSkladu").Text, "duv_napocetPozadPreskl")),
            "@CISLOSKLAD = @SKLAD");
  EXPECT_EQ(Join(ExecArguments(Procedure("dbo.duv_opozdenaRealizacePrijemVydejHromadne").Text,
                               "duv_opozdenaRealizacePrijemVydej")),
            "@IDDOKZBO = @IDDOKZBO; @IDPOHYBMANJEDPREVOD = @IDPOHYBMANJEDPREVOD; "
            "@REALIZOVATNAVAZDOKLAD = @REALIZOVATNAVAZDOKLAD");
}

TEST(VorkanUlozeneProcedury, QueueProcessorCommitsItsClaimUnderTableLockBeforeRealizing) {
  const std::string text = Upper(Procedure("dbo.duv_opozdenaRealizacePrijemVydejHromadne").Text);
  // find gives the first occurrence of each phrase. The comparisons below form one chain up to
  // realize, which is asserted to be found, so a missing phrase, being npos and larger than it,
  // breaks the chain as well.
  const size_t begin = text.find("BEGIN TRAN");
  const size_t lock = text.find("WITH (TABLOCKX)");
  const size_t claim = text.find("SET STAVREALIZACE = 2");
  const size_t commit = text.find("COMMIT TRAN");
  const size_t realize = text.find("EXEC @VYSLEDEK = DBO.DUV_OPOZDENAREALIZACEPRIJEMVYDEJ");
  ASSERT_NE(realize, std::string::npos);
  EXPECT_LT(begin, lock);
  EXPECT_LT(lock, claim);
  EXPECT_LT(claim, commit);
  // The exclusive table lock is held until the transaction ends. Committing the claim first frees
  // the queue table for other sessions before the longer work starts, and a rollback during that
  // work does not undo the claim.
  EXPECT_LT(commit, realize);
  // Waiting: new, or failed with fewer than three counted attempts (none counts as 0).
  EXPECT_NE(
      text.find("(ORZ.STAVREALIZACE IS NULL OR (ORZ.STAVREALIZACE = 1 AND ISNULL(ORZ.POCETPOKUSU, 0) < 3))"),
      std::string::npos);
}

// A row answered NOK without an error counts its attempt as a row that raised one does, so that it is taken
// again only until it has three: both are remembered in #VyrizeneZaznamy, whose rows get one attempt more.
TEST(VorkanUlozeneProcedury, QueueProcessorCountsTheAttemptOfEveryFailedRow) {
  // These searches fix the exact wording, indentation and line breaks of the procedure.
  // Reformatting it fails the test even when the logic is the same, and the strings here must then
  // follow.
  const std::string& text = Procedure("dbo.duv_opozdenaRealizacePrijemVydejHromadne").Text;
  const size_t realize = text.find("EXEC @Vysledek = dbo.duv_opozdenaRealizacePrijemVydej");
  const size_t nok = text.find(
      "\r      IF @Vysledek <> 0\r        INSERT INTO #VyrizeneZaznamy (ID) VALUES (@ID)\r    END TRY");
  const size_t raised = text.find(
      "\r    BEGIN CATCH\r      IF @@TRANCOUNT > 0\r        ROLLBACK TRAN\r"
      "      UPDATE GTabOpozdenaRealizace SET StavRealizace = 1 WHERE ID = @ID\r"
      "      INSERT INTO #VyrizeneZaznamy (ID) VALUES (@ID)\r    END CATCH");
  const size_t counted = text.find(
      "\rUPDATE GTabOpozdenaRealizace SET PocetPokusu = ISNULL(PocetPokusu, 0) + 1\r"
      "WHERE ID IN (SELECT vzp.ID FROM #VyrizeneZaznamy vzp)\rRETURN 0");
  ASSERT_NE(realize, std::string::npos);
  ASSERT_NE(nok, std::string::npos);
  ASSERT_NE(raised, std::string::npos);
  EXPECT_LT(realize, nok);
  EXPECT_LT(nok, raised);
  EXPECT_LT(raised, counted);
  // Needed besides the comparison above, which would also hold for npos because it is the largest
  // value.
  EXPECT_NE(counted, std::string::npos);
  // Failed rows are remembered in no other list that would escape the count.
  const auto t = tsql::Tokens(text);
  // Gathers the target of each INSERT INTO. A set, so repeated inserts into the one table count
  // once and a second table makes the comparison fail.
  std::set<std::string> remembered;
  for (size_t i = 0; i + 2 < t.size(); ++i)
    if (Is(t, i, "INSERT") && Is(t, i + 1, "INTO")) remembered.insert(t[i + 2].upper);
  EXPECT_EQ(remembered, std::set<std::string>{"#VYRIZENEZAZNAMY"});
}

TEST(VorkanUlozeneProcedury, RetiredWorksheetUpdateChangesNothingAndAnswersOne) {
  const auto t = tsql::Tokens(Procedure("dbo.duv_aktualizacePreskladneniAZajisteni").Text);
  for (size_t i = 0; i < t.size(); ++i)
    for (const char* w : {"INSERT", "UPDATE", "DELETE", "EXEC", "TRUNCATE"}) EXPECT_FALSE(Is(t, i, w)) << w;
  // Without two tokens the subtraction in t.size() - 2 would wrap around, and back() on an empty
  // list is undefined. The last two tokens must be SELECT 1, the answer the callers read.
  ASSERT_GE(t.size(), 2u);
  EXPECT_TRUE(Is(t, t.size() - 2, "SELECT"));
  EXPECT_EQ(t.back().text, "1");
}

}  // namespace
