#include "HostOptions.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <limits>

#include "com/WideString.h"

namespace host {

const char* const kUsage =
    "usage: orbeno-host [options] COMMAND\n"
    "       orbeno-host --help | --version\n"
    "  info                       system-and-class name and its length, class ID, exports present\n"
    "  register | unregister      DllRegisterServer / DllUnregisterServer\n"
    "  install [--silent]         plug-in menu (browse 871), command -1 (-3 with --silent)\n"
    "  install --dry-run [--plan FILE]   the silent installation against a copy of a sim database in\n"
    "                             memory: prints the plan, writes nothing to the database; --plan\n"
    "                             writes the plan's batches as one T-SQL script, each ended by GO\n"
    "  sql [--json] [--continue] FILE|-   runs a T-SQL script (standard input for -) on the database:\n"
    "                             batches split at lines of GO (GO N repeats one N times), each one\n"
    "                             host batch; result sets as tables (--json: JSON Lines), messages,\n"
    "                             errors with number and line; stops at the first failing batch\n"
    "                             (--continue: goes on, exit status 1 at the end)\n"
    "  about                      plug-in menu, command -2\n"
    "  configuration              plug-in menu, command -4\n"
    "  translations --to-web|--to-libraries   plug-in menu, commands -5 / -6\n"
    "  run --browse N --command ID [--view NAME] [--row ID] [--marked ID,ID,...] [--rows ID,ID,...]\n"
    "                             a command started on browse N (view NAME; a plug-in browse, above\n"
    "                             99999, without --view: the view TabObecnyPrehled registers under\n"
    "                             N - 100000); ID is its TabExtKom ID;\n"
    "                             --rows: the browse's rows in order (their count; --row among them is\n"
    "                             the position for previous/next)\n"
    "options:\n"
    "  --plugin PATH|PROGID       the module (default: the one beside orbeno-host)\n"
    "  --database sim|sim:FILE|scripted:FILE|odbc:CONNECTION   (default sim: an empty simulated database\n"
    "                             in memory; odbc: a server through ODBC, the password from\n"
    "                             ORBENO_DB_PASSWORD or asked on the terminal)\n"
    "  --statement-timeout SECONDS   how long one batch may run on an odbc: server (default 600, 0 none)\n"
    "  --login NAME  --language P[,S]  --legislation N  --warehouse W  --period N\n"
    "  --server-version HEX  --host-version HEX\n"
    "  --answers FILE             answers for host questions and plug-in dialogs\n"
    "  --fail-at N                the Nth statement that reaches a sim database (from 1, whole run) fails\n"
    "  --fail-matching PATTERN    every statement in which PATTERN (RE2) is found fails\n"
    "  --fail-error NUMBER[,SEVERITY][:TEXT]   the error they fail with\n"
    "                             (default 1205,13:Transaction was deadlocked.)\n"
    "  --lock-wait SECONDS        how long to wait for another run on the same sim:FILE (default 120)\n"
    "  --transcript FILE          JSON Lines of every host operation, then the run's status (never a\n"
    "                             file the run reads: state, rules, answers, script, module, store)\n"
    "exit status: 0 run succeeded, 1 the plug-in reported a failure, a batch of a sql script failed,\n"
    "             the state file stayed in use, the server could not be reached, or the transcript or\n"
    "             the standard output could not be written in full (a full disk, a closed output),\n"
    "             2 usage error (an output naming an input among them) or a file that cannot be used,\n"
    "             3 install --dry-run: the database differs from this build of the plug-in (0: only\n"
    "             the registrations that every installation writes again would run)\n";

namespace {

// The 32-bit limits are held as 64-bit values, so that parseInt compares before anything is
// narrowed to 32 bits.
constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();
//! Row IDs: a table's identity is INT or BIGINT.
constexpr std::int64_t kIdMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kIdMax = std::numeric_limits<std::int64_t>::max();

//! A decimal integer (optionally negative) within [min, max].
std::int64_t parseInt(const std::string& opt, const std::string& v, std::int64_t min = kInt32Min,
                      std::int64_t max = kInt32Max) {
  std::int64_t out = 0;
  // from_chars skips no spaces, takes no plus sign and ignores the locale, so " 5" and "+5" are
  // refused as not being numbers.
  auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
  // The whole text must be consumed, so "12x" fails here. A number too long for 64 bits is let
  // through, because from_chars still moves past its digits, and it gets the range message below
  // instead.
  if (v.empty() || p != v.data() + v.size() || (ec != std::errc() && ec != std::errc::result_out_of_range))
    throw UsageError(opt + ": '" + v + "' is not a number");
  // On overflow from_chars leaves `out` at 0, which may lie within the range, so the error code
  // has to be tested as well as the bounds.
  if (ec == std::errc::result_out_of_range || out < min || out > max)
    throw UsageError(opt + ": " + v + " is out of range (" + std::to_string(min) + " to " +
                     std::to_string(max) + ")");
  return out;
}

std::string hex(std::uint64_t v) {
  // 64 bits need at most 16 hexadecimal digits. to_chars writes no terminating zero, so the string
  // is built from the two pointers.
  char buf[17];
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v, 16);
  std::string s(buf, p);
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

//! A hexadecimal number, with or without 0x, at most `max`.
std::uint64_t parseHex(const std::string& opt, const std::string& v, std::uint64_t max) {
  // from_chars does not know the 0x prefix and would stop at the x, so the prefix is cut off
  // first. A bare "0x" leaves an empty text, which is refused below.
  std::string s = v.rfind("0x", 0) == 0 || v.rfind("0X", 0) == 0 ? v.substr(2) : v;
  std::uint64_t out = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out, 16);
  if (s.empty() || p != s.data() + s.size() || (ec != std::errc() && ec != std::errc::result_out_of_range))
    throw UsageError(opt + ": '" + v + "' is not a hexadecimal number");
  // `max` lets the caller narrow the result without loss: with 7FFFFFFF as the limit, 80000000 is
  // refused rather than turning negative in a 32-bit field.
  if (ec == std::errc::result_out_of_range || out > max)
    throw UsageError(opt + ": " + v + " is out of range (0 to " + hex(max) + ")");
  return out;
}

// Order and duplicates are kept as typed. An empty item makes parseInt throw, so "", "1,,2" and
// "1," are refused, while "5, 7" gives 5 and 7.
std::vector<std::int64_t> parseIdList(const std::string& opt, const std::string& v) {
  std::vector<std::int64_t> out;
  std::size_t start = 0;
  // The test is <= so that a trailing comma still yields its empty last item: after "1," the start
  // is 2, equal to the size, and substr returns an empty text there instead of throwing.
  while (start <= v.size()) {
    std::size_t comma = v.find(',', start);
    std::string item = v.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    std::size_t b = item.find_first_not_of(' '), e = item.find_last_not_of(' ');
    item = b == std::string::npos ? std::string() : item.substr(b, e - b + 1);
    out.push_back(parseInt(opt, item, kIdMin, kIdMax));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return out;
}

//! NUMBER[,SEVERITY][:TEXT]; without a text only the deadlock (1205) has one of its own.
SqlError parseError(const std::string& opt, const std::string& v) {
  // The first colon ends the numbers, and the comma is looked for only before it, so the text may
  // hold both: "50000,16:a,b: c" gives 50000, 16 and "a,b: c".
  std::size_t colon = v.find(':');
  std::string head = v.substr(0, colon);
  std::size_t comma = head.find(',');
  int number = static_cast<int>(parseInt(opt, head.substr(0, comma), 1, kInt32Max));
  int severity = number == 1205 ? 13 : 16;
  // A given severity replaces the default and must lie from 11 to 25. A comma with nothing after
  // it is refused, as parseInt takes no empty text.
  if (comma != std::string::npos) severity = static_cast<int>(parseInt(opt, head.substr(comma + 1), 11, 25));
  std::string text;
  if (colon != std::string::npos)
    text = v.substr(colon + 1);
  else if (number == 1205)
    text = "Transaction was deadlocked.";
  // This also catches a colon with nothing after it, so "1205:" is refused although plain "1205"
  // has a text.
  if (text.empty())
    throw UsageError(opt + ": error " + std::to_string(number) + " needs a text (NUMBER[,SEVERITY]:TEXT)");
  return SqlError(number, severity, text);
}

// The arguments of the command line, read one after another.
struct ArgReader {
  const std::vector<std::string>& args;
  std::size_t i = 0;

  const std::string& current() const { return args[i]; }
  //! The value that follows the current option.
  const std::string& value() {
    if (i + 1 >= args.size()) throw UsageError(args[i] + " needs a value");
    return args[++i];
  }
};

// The plug-in, the database, the files of the run and what the host says of its session; false for any other
// argument.
bool readSessionOption(ArgReader& r, HostOptions& o) {
  const std::string& a = r.current();
  if (a == "--plugin")
    o.plugin = r.value();
  else if (a == "--database")
    o.database = r.value();
  else if (a == "--answers")
    o.answers = r.value();
  else if (a == "--transcript")
    o.transcript = r.value();
  else if (a == "--login") {
    o.env.login = r.value();
    o.loginGiven = true;
    // A login is a sysname: at most 128 UTF-16 characters, as the server counts them.
    if (std::size_t n = com::toWide(o.env.login).size(); n > 128)
      throw UsageError("--login: a login has at most 128 characters, this one has " + std::to_string(n));
  } else if (a == "--language") {
    const std::string& v = r.value();
    std::size_t comma = v.find(',');
    o.env.hasLanguages = true;
    o.env.language = static_cast<int>(parseInt(a, v.substr(0, comma)));
    o.env.language2 = comma == std::string::npos ? -1 : static_cast<int>(parseInt(a, v.substr(comma + 1)));
  } else if (a == "--legislation") {
    o.env.hasLegislation = true;
    o.env.legislation = static_cast<int>(parseInt(a, r.value()));
  } else if (a == "--warehouse")
    o.state.warehouse = r.value();
  else if (a == "--period")
    o.state.period = static_cast<std::int32_t>(parseInt(a, r.value()));
  else if (a == "--server-version") {
    o.state.serverVersion =
        static_cast<std::int32_t>(parseHex(a, r.value(), static_cast<std::uint64_t>(kInt32Max)));
    o.serverVersionGiven = true;
  } else if (a == "--statement-timeout")
    o.odbc.statementTimeout = std::chrono::seconds(parseInt(a, r.value(), 0, 86400));
  else if (a == "--host-version")
    o.state.hostVersion = parseHex(a, r.value(), std::numeric_limits<std::uint64_t>::max());
  else if (a == "--lock-wait")
    o.lockWait = std::chrono::seconds(parseInt(a, r.value(), 0, 86400));
  else
    return false;
  return true;
}

// The statements made to fail and the error they fail with; false for any other argument.
bool readFaultOption(ArgReader& r, HostOptions& o, bool& errorGiven) {
  const std::string& a = r.current();
  if (a == "--fail-at")
    o.faults.failAt.push_back(static_cast<int>(parseInt(a, r.value(), 1, kInt32Max)));
  else if (a == "--fail-matching")
    o.faults.failMatching.push_back(r.value());
  else if (a == "--fail-error") {
    o.faults.error = parseError(a, r.value());
    errorGiven = true;
  } else
    return false;
  return true;
}

// What the command works on: the installation's and the sql script's switches, the translations' direction,
// the browse, command and rows of a run; false for any other argument.
bool readCommandOption(ArgReader& r, HostOptions& o) {
  const std::string& a = r.current();
  if (a == "--silent")
    o.silent = true;
  else if (a == "--dry-run")
    o.dryRun = true;
  else if (a == "--plan") {
    o.plan = r.value();
    if (o.plan.empty()) throw UsageError("--plan needs a file");
  } else if (a == "--json")
    o.json = true;
  else if (a == "--continue")
    o.keepGoing = true;
  else if (a == "--to-web")
    o.toWeb = true;
  else if (a == "--to-libraries")
    o.toWeb = false;
  else if (a == "--browse") {
    o.state.browse = static_cast<std::int32_t>(parseInt(a, r.value()));
    o.browseGiven = true;
  } else if (a == "--command") {
    o.state.command = static_cast<std::int32_t>(parseInt(a, r.value()));
    o.commandGiven = true;
  } else if (a == "--view")
    o.state.view = r.value();
  else if (a == "--row") {
    const std::int64_t id = parseInt(a, r.value(), kIdMin, kIdMax);
    o.state.currentId =
        id >= kInt32Min && id <= kInt32Max ? com::Variant(static_cast<std::int32_t>(id)) : com::Variant(id);
  } else if (a == "--marked")
    o.state.marked = parseIdList(a, r.value());
  else if (a == "--rows")
    o.state.rows = parseIdList(a, r.value());
  else
    return false;
  return true;
}

// The command and the sql command's script; anything else is a usage error.
void readPositional(const std::string& a, HostOptions& o) {
  if (a.rfind("--", 0) == 0)
    throw UsageError("unknown option " + a);
  else if (o.command.empty())
    o.command = a;
  else if (o.command == "sql" && o.script.empty() && !a.empty())
    o.script = a;
  else
    throw UsageError("unexpected argument " + a);
}

// The command is known and the options given belong to it and to each other.
void checkCombination(const HostOptions& o, bool errorGiven) {
  static const char* const commands[] = {"info",          "register",     "unregister", "install", "about",
                                         "configuration", "translations", "run",        "sql"};
  bool known = false;
  for (const char* c : commands) known = known || o.command == c;
  if (o.command.empty()) throw UsageError("no command given");
  if (!known) throw UsageError("unknown command " + o.command);
  if (o.command == "sql" && o.script.empty())
    throw UsageError("sql needs a script: FILE, or - for standard input");
  if (o.command != "sql" && (o.json || o.keepGoing))
    throw UsageError("--json and --continue belong to the sql command");
  if (o.command == "translations" && !o.toWeb)
    throw UsageError("translations needs --to-web or --to-libraries");
  if (o.command == "run" && (!o.browseGiven || !o.commandGiven))
    throw UsageError("run needs --browse N and --command ID");
  if (o.command != "run" && (o.browseGiven || o.commandGiven))
    throw UsageError("--browse and --command belong to the run command");
  if (o.command != "install" && (o.dryRun || !o.plan.empty()))
    throw UsageError("--dry-run and --plan belong to the install command");
  if (!o.plan.empty() && !o.dryRun) throw UsageError("--plan needs --dry-run");
  // A dry run works on a copy of the database's state, which only a simulated database can give.
  if (o.dryRun && o.database.rfind("scripted:", 0) == 0)
    throw UsageError(
        "install --dry-run needs a simulated database (sim or sim:FILE): a scripted database "
        "answers from rules and has no state to copy");
  if (o.dryRun && o.database.rfind("odbc:", 0) == 0)
    throw UsageError(
        "install --dry-run needs a simulated database (sim or sim:FILE): a server's database "
        "cannot be copied for a dry run, so it would be changed");
  if (!o.state.rows.empty() && !o.state.currentId.isNullOrEmpty() &&
      std::find(o.state.rows.begin(), o.state.rows.end(), o.state.currentId.toInt64()) == o.state.rows.end())
    throw UsageError("--row " + std::to_string(o.state.currentId.toInt64()) + " is not among --rows");
  if (errorGiven && !o.faults.any()) throw UsageError("--fail-error needs --fail-at or --fail-matching");
}

// The commands of the plug-in menu start on its browse with the menu's command numbers.
void setMenuCommand(HostOptions& o) {
  const int menu = orbeno::CisloPrehleduMenuPluginu;
  if (o.command == "install") {
    o.state.browse = menu;
    // A dry run is the silent installation: nobody is asked, the copy shows what it would do.
    o.state.command = o.silent || o.dryRun ? -3 : -1;
  } else if (o.command == "about") {
    o.state.browse = menu;
    o.state.command = -2;
  } else if (o.command == "configuration") {
    o.state.browse = menu;
    o.state.command = -4;
  } else if (o.command == "translations") {
    o.state.browse = menu;
    o.state.command = *o.toWeb ? -5 : -6;
  }
}

}  // namespace

HostOptions parseOptions(const std::vector<std::string>& args) {
  HostOptions o;
  bool errorGiven = false;
  for (ArgReader r{args}; r.i < args.size(); ++r.i)
    if (!readSessionOption(r, o) && !readFaultOption(r, o, errorGiven) && !readCommandOption(r, o))
      readPositional(r.current(), o);
  checkCombination(o, errorGiven);
  setMenuCommand(o);
  return o;
}

}  // namespace host
