// Runs tools/tsql/check.js on batches, or asks its server, and reads its answer; tokenizes T-SQL for the text
// checks.
#include "TsqlGrammar.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

namespace fs = std::filesystem;
using nlohmann::json;

namespace tsql {
namespace {

const fs::path kTools = fs::path(TSQL_PROJECT_DIR) / "tools" / "tsql";

// A file that cannot be opened gives an empty string, not an error.
std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Makes one shell word of any text. A quote inside closes the word, adds an escaped quote and
// opens it again: a'b becomes 'a'\''b'.
std::string Quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

std::atomic<std::size_t> gServerAnswers{0};

std::string Hex(std::uint64_t v);
std::uint64_t Fnv1a(std::string_view s);

// The batches as the checker reads them: a JSON array, with any byte that is not UTF-8 replaced.
std::string BatchesJson(const std::vector<std::string>& batches) {
  return json(batches).dump(-1, ' ', false, json::error_handler_t::replace);
}

// Closes a descriptor when it goes.
struct TFd {
  int fd;
  ~TFd() {
    if (fd >= 0) ::close(fd);
  }
};

// Asks the server at the route's socket to check the batches (`mode` "json" or "structure"); what the
// command line would print for them, or null when no server of this checker answered in full. A missing or
// stale socket, a server that ends or stalls mid-answer, an answer for another checker or for another number
// of batches: each leaves the check to a node of its own.
json AskServer(const std::vector<std::string>& batches, const char* mode) {
  const CheckRoute route = Route();
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (route.socket.empty() || route.socket.size() >= sizeof(address.sun_path)) return nullptr;
  std::memcpy(address.sun_path, route.socket.data(), route.socket.size());
  TFd s{::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)};
  if (s.fd < 0) return nullptr;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(route.timeoutMs);
  // Each send and receive waits at most a tenth of a second, so the deadline holds to within that.
  const timeval step{0, 100000};
  ::setsockopt(s.fd, SOL_SOCKET, SO_SNDTIMEO, &step, sizeof step);
  ::setsockopt(s.fd, SOL_SOCKET, SO_RCVTIMEO, &step, sizeof step);
  if (::connect(s.fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return nullptr;
  const std::string request =
      R"({"mode":")" + std::string(mode) + R"(","batches":)" + BatchesJson(batches) + "}\n";
  for (std::size_t sent = 0; sent < request.size();) {
    const ssize_t n = ::send(s.fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
    if (n > 0) {
      sent += static_cast<std::size_t>(n);
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) &&
               std::chrono::steady_clock::now() < deadline) {
      continue;
    } else {
      return nullptr;
    }
  }
  std::string reply;
  char buffer[65536];
  while (reply.find('\n') == std::string::npos) {
    const ssize_t n = ::recv(s.fd, buffer, sizeof buffer, 0);
    if (n > 0) {
      reply.append(buffer, static_cast<std::size_t>(n));
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) &&
               std::chrono::steady_clock::now() < deadline) {
      continue;
    } else {
      return nullptr;  // the server ended the connection before the end of its answer, or stalled
    }
  }
  json answer = json::parse(reply.substr(0, reply.find('\n')), nullptr, false);
  if (!answer.is_object() || answer.value("checker", "") != CheckerId() || !answer.contains("count") ||
      answer["count"] != batches.size() || !answer.contains("result") || !answer["result"].is_array())
    return nullptr;
  json& result = answer["result"];
  if (std::string(mode) == "structure" && result.size() != batches.size()) return nullptr;
  if (std::string(mode) == "json")
    for (const auto& f : result)
      if (!f.is_object() || !f.contains("batch") || !f["batch"].is_number_unsigned() || f["batch"] == 0 ||
          f["batch"] > batches.size())
        return nullptr;
  ++gServerAnswers;
  return std::move(result);
}

// Runs check.js with the batches as a JSON array; the parsed JSON it printed, or the reason it could not run.
json RunCheck(const std::vector<std::string>& batches, const char* option, std::string& failure) {
  json fromServer = AskServer(batches, option + 2);
  if (!fromServer.is_null()) return fromServer;
  if (!Route().ownNode) {
    failure = "no grammar check server answered in full at " + Route().socket;
    return nullptr;
  }
  const fs::path node = TSQL_NODE;
  if (!fs::exists(node) || !fs::exists(kTools / "node_modules" / "antlr4ts-sql" / "package.json")) {
    failure = "the T-SQL grammar check is not installed (node: " + node.string() +
              ", grammar: " + (kTools / "node_modules").string() +
              "); run bash scripts/setup.sh and configure the build again";
    return nullptr;
  }
  char dir[] = "/tmp/tsql-check-XXXXXX";
  if (!::mkdtemp(dir)) {
    failure = "cannot create a temporary folder for the grammar check";
    return nullptr;
  }
  const fs::path in = fs::path(dir) / "batches.json", out = fs::path(dir) / "out.json",
                 err = fs::path(dir) / "err.txt";
  std::ofstream(in, std::ios::binary) << BatchesJson(batches);
  const std::string cmd = Quoted(node.string()) + " " + Quoted((kTools / "check.js").string()) + " " +
                          option + " " + Quoted(in.string()) + " >" + Quoted(out.string()) + " 2>" +
                          Quoted(err.string());
  const int raw = std::system(cmd.c_str());
  const int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  json answer = nullptr;
  if (status == 0 || status == 1) {
    try {
      answer = json::parse(Slurp(out));
    } catch (const std::exception& e) {
      failure = std::string("the grammar check printed no JSON: ") + e.what();
    }
  } else {
    failure = "the grammar check failed with status " + std::to_string(status) + ": " + Slurp(err);
  }
  fs::remove_all(dir);
  return answer;
}

// A batch that passed once passes again under the same checker, so every test program of the build asks node
// only about batches no test has had checked before (node takes a second or two to start the grammar). The
// passes are empty files named after the batch's hashes, in a folder named after the checker's own files, so
// a changed check.js or grammar starts afresh; rejected batches are not remembered and are checked every
// time.
std::string Hex(std::uint64_t v) {
  static const char* const kDigits = "0123456789abcdef";
  std::string s(16, '0');
  for (int i = 15; i >= 0; --i, v >>= 4) s[static_cast<std::size_t>(i)] = kDigits[v & 15];
  return s;
}

std::uint64_t Fnv1a(std::string_view s) {
  std::uint64_t h = 14695981039346656037ull;
  for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  return h;
}

std::string Key(std::string_view text) {
  return Hex(Fnv1a(text)) + Hex(std::hash<std::string_view>{}(text)) + "-" + std::to_string(text.size());
}

const fs::path& PassedDir() {
  static const fs::path dir = [] {
    const std::string checker = Slurp(kTools / "check.js") + Slurp(kTools / "package-lock.json");
    return fs::path(TSQL_CACHE_DIR) / Key(checker);
  }();
  return dir;
}

bool PassedBefore(const std::string& batch) {
  std::error_code ec;
  return fs::exists(PassedDir() / Key(batch), ec);
}

void RememberPassed(const std::string& batch) {
  std::error_code ec;
  fs::create_directories(PassedDir(), ec);
  std::ofstream(PassedDir() / Key(batch));
}

// Builds the statement tree recursively. Two pairs of branches share the same fields: "body" or
// "then" goes to body, "else" or "catch" to other, so an IF and a TRY can be walked alike. Missing
// keys leave the field empty.
std::vector<Stmt> ReadStatements(const json& list) {
  std::vector<Stmt> out;
  for (const auto& j : list) {
    Stmt s;
    s.kind = j.value("k", "");
    s.cond = j.value("cond", "");
    s.name = j.value("name", "");
    for (const char* key : {"body", "then"})
      if (j.contains(key)) s.body = ReadStatements(j[key]);
    for (const char* key : {"else", "catch"})
      if (j.contains(key)) s.other = ReadStatements(j[key]);
    out.push_back(std::move(s));
  }
  return out;
}

}  // namespace

CheckRoute& Route() {
  static CheckRoute route{TSQL_SERVER_SOCKET};
  return route;
}

std::size_t ServerAnswers() {
  return gServerAnswers;
}

std::string CheckerId() {
  static const std::string id = Hex(Fnv1a(Slurp(kTools / "check.js") + Slurp(kTools / "package-lock.json")));
  return id;
}

std::vector<std::string> GrammarFailures(const std::vector<std::string>& batches) {
  // Only the batches not known to pass go to node; `asked[i]` is the place in `batches` of the ith of them.
  std::vector<std::string> unknown;
  std::vector<std::size_t> asked;
  for (std::size_t i = 0; i < batches.size(); ++i) {
    if (PassedBefore(batches[i])) continue;
    unknown.push_back(batches[i]);
    asked.push_back(i);
  }
  if (unknown.empty()) return {};
  std::string failure;
  const json answer = RunCheck(unknown, "--json", failure);
  if (!failure.empty()) return {failure};
  std::vector<bool> rejected(unknown.size());
  std::vector<std::string> out;
  for (const auto& f : answer) {
    const std::size_t n = f.at("batch").get<std::size_t>();
    rejected.at(n - 1) = true;
    out.push_back("batch " + std::to_string(asked.at(n - 1) + 1) + " at " +
                  std::to_string(f.at("line").get<int>()) + ":" + std::to_string(f.at("column").get<int>()) +
                  " near '" + f.at("near").get<std::string>() + "': " + f.at("message").get<std::string>() +
                  "\n" + unknown.at(n - 1));
  }
  for (std::size_t i = 0; i < unknown.size(); ++i)
    if (!rejected[i]) RememberPassed(unknown[i]);
  return out;
}

// Keeps the order and the duplicates of the transcript. Entries of other operations, or without a
// text as first argument, are passed over.
std::vector<std::string> SentBatches(const std::vector<json>& entries) {
  std::vector<std::string> out;
  for (const auto& e : entries) {
    const std::string op = e.value("op", "");
    if ((op == "SpustSQL" || op == "OtevriSQL") && e.contains("args") && !e["args"].empty() &&
        e["args"][0].is_string())
      out.push_back(e["args"][0].get<std::string>());
  }
  return out;
}

std::vector<std::string> GrammarFailuresOfTranscript(const std::string& path) {
  std::ifstream in(path);
  if (!in) return {"cannot read the transcript " + path};
  std::vector<json> entries;
  for (std::string line; std::getline(in, line);) {
    if (line.empty()) continue;
    try {
      entries.push_back(json::parse(line));
    } catch (const std::exception& e) {
      return {"the transcript " + path + " holds a line that is not JSON: " + e.what()};
    }
  }
  const auto batches = SentBatches(entries);
  // A transcript without batches is reported, since checking nothing would look like success.
  if (batches.empty()) return {"the transcript " + path + " records no batch"};
  return GrammarFailures(batches);
}

// Returns one Structure per text, in the same order. If the check could not run, each of them
// carries the reason; an error in one text marks only its own entry and the others are still
// filled.
std::vector<Structure> ControlFlow(const std::vector<std::string>& texts) {
  std::string failure;
  const json answer = RunCheck(texts, "--structure", failure);
  std::vector<Structure> out(texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (!failure.empty()) {
      out[i].error = failure;
      continue;
    }
    const json& j = answer.at(i);
    if (j.contains("error")) {
      out[i].error = j["error"].get<std::string>();
      continue;
    }
    out[i].statements = ReadStatements(j.at("statements"));
    for (const auto& d : j.at("declared"))
      out[i].declared.push_back({d.at("name"), d.at("offset"), d.at("parameter")});
  }
  return out;
}

// Splits T-SQL in one pass, without checking it. Blanks and comments give no token, and each token
// keeps its offset in the source and an upper-case copy for comparisons regardless of case.
// Strings and comments left open run to the end of the text. The order of the branches matters:
// comments come before punctuation and N'...' before words, otherwise the N would become a word of
// its own.
std::vector<Token> Tokens(const std::string& s) {
  std::vector<Token> out;
  auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$'; };
  std::size_t i = 0;
  auto push = [&](Token::Kind k, std::size_t from, std::string text) {
    std::string upper = text;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    out.push_back({k, std::move(text), std::move(upper), from});
  };
  while (i < s.size()) {
    const std::size_t from = i;
    const char c = s[i];
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
    } else if (s.compare(i, 2, "--") == 0) {
      i = s.find_first_of("\r\n", i);
      if (i == std::string::npos) i = s.size();
    } else if (s.compare(i, 2, "/*") == 0) {
      i = s.find("*/", i + 2);
      i = i == std::string::npos ? s.size() : i + 2;
    } else if (c == '\'' || ((c == 'N' || c == 'n') && i + 1 < s.size() && s[i + 1] == '\'')) {
      // Finds the opening quote, which stands one character further on after an N. The loop then
      // steps over doubled quotes in pairs and stops at a single one: in 'a''b' it passes
      // positions 2 and 3 together and stops at 5. The token keeps its quotes and prefix.
      i = s.find('\'', i) + 1;
      while (i < s.size() && !(s[i] == '\'' && (i + 1 == s.size() || s[i + 1] != '\'')))
        i += s[i] == '\'' ? 2 : 1;
      i = std::min(i + 1, s.size());
      push(Token::String, from, s.substr(from, i - from));
    } else if (c == '@' || c == '#' || std::isdigit(static_cast<unsigned char>(c))) {
      // The first character is taken unconditionally. After it @ is allowed, so @@ROWCOUNT is one
      // variable, and a dot only after a leading digit, so 1.5 is one number while #t.x is split
      // at the dot.
      for (++i; i < s.size() &&
                (word(s[i]) || s[i] == '@' || (std::isdigit(static_cast<unsigned char>(c)) && s[i] == '.'));)
        ++i;
      push(c == '@' ? Token::Var : c == '#' ? Token::Temp : Token::Number, from, s.substr(from, i - from));
    } else if (word(c) || c == '[') {
      std::string text;  // parts of a dotted name, brackets removed
      for (;;) {
        if (s[i] == '[') {
          // Inside brackets everything up to the closing one belongs to the name, blanks included;
          // without a closing one the name runs to the end.
          const std::size_t e = std::min(s.find(']', i), s.size());
          text += s.substr(i + 1, e - i - 1);
          i = std::min(e + 1, s.size());
        } else {
          while (i < s.size() && word(s[i])) text += s[i++];
        }
        // The dot joins only if a name part follows. [dbo].[Tab x] becomes the single word
        // "dbo.Tab x", while a.* gives the word a and two punctuation tokens.
        if (i + 1 < s.size() && s[i] == '.' && (word(s[i + 1]) || s[i + 1] == '[')) {
          text += s[i++];
          continue;
        }
        break;
      }
      push(Token::Word, from, text);
    } else {
      // Punctuation comes one character at a time, so >= arrives as two tokens.
      push(Token::Punct, from, std::string(1, c));
      ++i;
    }
  }
  return out;
}

}  // namespace tsql
