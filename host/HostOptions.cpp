#include "HostOptions.h"

#include <charconv>

namespace host {

const char* const kUsage =
    "usage: orbeno-host [options] COMMAND\n"
    "  info                       system-and-class name and its length, class ID, exports present\n"
    "  register | unregister      DllRegisterServer / DllUnregisterServer\n"
    "  install [--silent]         plug-in menu (browse 871), command -1 (-3 with --silent)\n"
    "  about                      plug-in menu, command -2\n"
    "  configuration              plug-in menu, command -4\n"
    "  translations --to-web|--to-libraries   plug-in menu, commands -5 / -6\n"
    "  run --browse N --command ID [--view NAME] [--row ID] [--marked ID,ID,...]\n"
    "options:\n"
    "  --plugin PATH|PROGID       the module (default: the one beside orbeno-host)\n"
    "  --database sim|sim:FILE|scripted:FILE   (default sim: an empty simulated database in memory)\n"
    "  --login NAME  --language P[,S]  --legislation N  --warehouse W  --period N\n"
    "  --server-version HEX  --host-version HEX\n"
    "  --answers FILE             answers for host questions and plug-in dialogs\n"
    "  --transcript FILE          JSON Lines of every host operation, then the run's status\n"
    "exit status: 0 run succeeded, 1 the plug-in reported a failure, 2 usage error\n";

namespace {

long long parseInt(const std::string& opt, const std::string& v, int base = 10) {
  std::string s = v;
  int b = base;
  if (base == 16 && (s.rfind("0x", 0) == 0 || s.rfind("0X", 0) == 0)) s = s.substr(2);
  long long out = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out, b);
  if (s.empty() || ec != std::errc() || p != s.data() + s.size())
    throw UsageError(opt + ": '" + v + "' is not a" + (base == 16 ? " hexadecimal" : "") + " number");
  return out;
}

std::vector<std::int64_t> parseIdList(const std::string& opt, const std::string& v) {
  std::vector<std::int64_t> out;
  std::size_t start = 0;
  while (start <= v.size()) {
    std::size_t comma = v.find(',', start);
    std::string item = v.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    std::size_t b = item.find_first_not_of(' '), e = item.find_last_not_of(' ');
    out.push_back(parseInt(opt, b == std::string::npos ? item : item.substr(b, e - b + 1)));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return out;
}

}  // namespace

HostOptions parseOptions(const std::vector<std::string>& args) {
  HostOptions o;
  auto value = [&](std::size_t& i) -> const std::string& {
    if (i + 1 >= args.size()) throw UsageError(args[i] + " needs a value");
    return args[++i];
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--plugin") o.plugin = value(i);
    else if (a == "--database") o.database = value(i);
    else if (a == "--answers") o.answers = value(i);
    else if (a == "--transcript") o.transcript = value(i);
    else if (a == "--login") o.env.login = value(i);
    else if (a == "--language") {
      const std::string& v = value(i);
      std::size_t comma = v.find(',');
      o.env.hasLanguages = true;
      o.env.language = static_cast<int>(parseInt(a, v.substr(0, comma)));
      o.env.language2 = comma == std::string::npos ? -1 : static_cast<int>(parseInt(a, v.substr(comma + 1)));
    } else if (a == "--legislation") {
      o.env.hasLegislation = true;
      o.env.legislation = static_cast<int>(parseInt(a, value(i)));
    } else if (a == "--warehouse") o.state.warehouse = value(i);
    else if (a == "--period") o.state.period = static_cast<int>(parseInt(a, value(i)));
    else if (a == "--server-version") o.state.serverVersion = static_cast<std::int32_t>(parseInt(a, value(i), 16));
    else if (a == "--host-version") o.state.hostVersion = static_cast<std::uint64_t>(parseInt(a, value(i), 16));
    else if (a == "--silent") o.silent = true;
    else if (a == "--to-web") o.toWeb = true;
    else if (a == "--to-libraries") o.toWeb = false;
    else if (a == "--browse") {
      o.state.browse = static_cast<int>(parseInt(a, value(i)));
      o.browseGiven = true;
    } else if (a == "--command") {
      o.state.command = static_cast<int>(parseInt(a, value(i)));
      o.commandGiven = true;
    } else if (a == "--view") o.state.view = value(i);
    else if (a == "--row") o.state.currentId = com::Variant(static_cast<std::int32_t>(parseInt(a, value(i))));
    else if (a == "--marked") o.state.marked = parseIdList(a, value(i));
    else if (a.rfind("--", 0) == 0) throw UsageError("unknown option " + a);
    else if (o.command.empty()) o.command = a;
    else throw UsageError("unexpected argument " + a);
  }
  static const char* const commands[] = {"info", "register", "unregister", "install", "about",
                                         "configuration", "translations", "run"};
  bool known = false;
  for (const char* c : commands) known = known || o.command == c;
  if (o.command.empty()) throw UsageError("no command given");
  if (!known) throw UsageError("unknown command " + o.command);
  if (o.command == "translations" && !o.toWeb) throw UsageError("translations needs --to-web or --to-libraries");
  if (o.command == "run" && (!o.browseGiven || !o.commandGiven)) throw UsageError("run needs --browse N and --command ID");
  if (o.command != "run" && (o.browseGiven || o.commandGiven))
    throw UsageError("--browse and --command belong to the run command");

  const int menu = orbeno::CisloPrehleduMenuPluginu;
  if (o.command == "install") {
    o.state.browse = menu;
    o.state.command = o.silent ? -3 : -1;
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
  return o;
}

}  // namespace host
