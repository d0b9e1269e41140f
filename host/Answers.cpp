#include "Answers.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <utility>

#include "JsonValues.h"

namespace host {

using nlohmann::json;

namespace {

const char* const kQueued[] = {"Dotaz",         "DotazTriVolby", "VyberZaznam", "VyberZaznamy",
                               "ImportSouboru", "Tisk",          "Editor"};
const char* const kMapped[] = {"NazevAtributu", "KonverzeAtributu", "TextOrbenou"};

// The JSON library keeps a parsed non-negative integer as unsigned and reports it as an integer
// too, so the unsigned case must come first: read as a signed 64-bit number, 18446744073709551615
// would become -1 and pass. 2147483647 passes, 2147483648 does not, and 1.0 is refused because it
// is held as a floating-point number.
bool isInt32(const json& v) {
  if (v.is_number_unsigned()) return v.get<std::uint64_t>() <= std::numeric_limits<std::int32_t>::max();
  if (!v.is_number_integer()) return false;
  auto n = v.get<std::int64_t>();
  return n >= std::numeric_limits<std::int32_t>::min() && n <= std::numeric_limits<std::int32_t>::max();
}

//! What is wrong with `v` as an answer of `op`; empty when the host could give that answer.
std::string refusal(const std::string& op, const json& v) {
  // The type test must stay in front of the range test: get throws for a text or an array, while
  // the && stops there and the reason is returned.
  if (op == "Dotaz")
    return isInt32(v) && v.get<std::int64_t>() >= 0 && v.get<std::int64_t>() <= 2
               ? ""
               : "must be 0 (cancel), 1 (yes) or 2 (no)";
  if (op == "DotazTriVolby") return isInt32(v) ? "" : "must be a whole number (0 cancel, 1 yes, another no)";
  if (op == "Tisk") return isInt32(v) ? "" : "must be a whole number (the print status)";
  if (op == "VyberZaznamy") return v.is_string() ? "" : "must be a text (the chosen keys)";
  if (op == "ImportSouboru") return v.is_boolean() ? "" : "must be true or false";
  if (op == "VyberZaznam") {
    if (!v.is_object()) return "must be {\"value\": v} or {} (no choice)";
    // Any other key is refused, so that a misspelt "value" is not taken for the empty object,
    // which means no choice.
    for (const auto& [k, x] : v.items())
      if (k != "value")
        return "has an unknown key \"" + k + "\"; it must be {\"value\": v} or {} (no choice)";
    if (v.contains("value")) {
      try {
        // Only a trial conversion: its result is dropped, and the caller queues the JSON itself.
        variantFromJson(v["value"]);
      } catch (const std::exception&) {
        return "has a value that is none of null, a number, a boolean, a text, {\"datetime\": ...}, "
               "{\"binary\": ...} or {\"empty\": true}";
      }
    }
    return "";
  }
  if (op == "Editor") {
    const char* const form =
        "must be {\"ok\": true, \"fields\": {\"Name\": \"text\", ...}} or {\"ok\": false}";
    // "ok" is required and "fields" is optional; "fields" is checked in the same way whether "ok"
    // is true or false.
    if (!v.is_object() || !v.contains("ok") || !v["ok"].is_boolean()) return form;
    for (const auto& [k, x] : v.items())
      if (k != "ok" && k != "fields") return "has an unknown key \"" + k + "\"; it " + form;
    if (v.contains("fields")) {
      if (!v["fields"].is_object()) return form;
      for (const auto& [k, x] : v["fields"].items())
        if (!x.is_string()) return "types into field \"" + k + "\" something that is not a text";
    }
    return "";
  }
  // Reached only through push, since fromJson passes just the names in kQueued, which all have a
  // branch above.
  return "is not a host question";
}

//! What is wrong with `key` as the argument of `op`; empty when the plug-in can ask for it.
std::string keyRefusal(const std::string& op, const std::string& key) {
  if (op == "TextOrbenou") {
    std::int32_t n = 0;
    auto [p, ec] = std::from_chars(key.data(), key.data() + key.size(), n);
    // Keys are later found by exact text, so just one spelling of a number is let in. "12abc"
    // fails because parsing stops at the third character, and "007" fails because 7 is written
    // back as "7".
    bool ok = !key.empty() && ec == std::errc() && p == key.data() + key.size() && std::to_string(n) == key;
    return ok ? "" : "is not a host text number";
  }
  std::size_t dot = key.find('.');
  // Only the first full stop counts, and it needs text on both sides: "A.B" and "A.B.C" pass, ".B"
  // and "A." do not.
  bool ok = dot != std::string::npos && dot > 0 && dot + 1 < key.size();
  return ok ? "" : "is not a table and an attribute joined by a full stop";
}

}  // namespace

Answers Answers::fromFile(const std::string& path) {
  // The path doubles as the source name that starts each error message.
  return fromJson(readJsonFile(path), path);
}

Answers Answers::fromJson(const json& j, const std::string& source) {
  if (!j.is_object()) throw FileError(source + ": expected a JSON object");
  Answers a;
  for (const auto& [key, value] : j.items()) {
    bool known = false;
    for (const char* q : kQueued)
      if (key == q) {
        known = true;
        if (!value.is_array()) throw FileError(source + ": \"" + key + "\" must be an array of answers");
        int n = 0;
        for (const auto& v : value) {
          ++n;
          if (std::string why = refusal(key, v); !why.empty())
            throw FileError(source + ": \"" + key + "\" answer " + std::to_string(n) + " (" + v.dump() +
                            ") " + why);
          a.queues_[key].push_back(v);
        }
      }
    for (const char* m : kMapped)
      if (key == m) {
        known = true;
        if (!value.is_object()) throw FileError(source + ": \"" + key + "\" must be an object of texts");
        for (const auto& [k, v] : value.items()) {
          if (std::string why = keyRefusal(key, k); !why.empty())
            throw FileError(source + ": \"" + key + "\": \"" + k + "\" " + why);
          if (!v.is_string()) throw FileError(source + ": \"" + key + "\"." + k + " must be a text");
          a.maps_[key][k] = v.get<std::string>();
        }
      }
    if (key == "dialogs") {
      known = true;
      if (!value.is_object()) throw FileError(source + ": \"dialogs\" must be an object");
      for (const auto& [k, v] : value.items()) {
        if (!v.is_array()) throw FileError(source + ": \"dialogs\"." + k + " must be an array of answers");
        for (const auto& x : v) {
          if (x.is_string()) {
            a.dialogs_[k].push_back({json::object(), x.get<std::string>()});
            continue;
          }
          const std::string where = source + ": \"dialogs\"." + k;
          if (!x.is_object())
            throw FileError(where + " holds an answer that is neither a text nor an object");
          DialogAnswer d;
          for (const auto& [part, pv] : x.items()) {
            if (part == "button" && pv.is_string()) {
              d.button = pv.get<std::string>();
            } else if (part == "fields" && pv.is_object()) {
              for (const auto& [name, fv] : pv.items()) {
                bool texty = fv.is_array();
                for (const auto& t : fv.is_array() ? fv : json::array()) texty = texty && t.is_string();
                if (!fv.is_string() && !fv.is_number() && !fv.is_boolean() && !texty)
                  throw FileError(where + ": the field " + name +
                                  " must be a text, a number, true/false or a list of texts");
              }
              d.fields = pv;
            } else if (part == "uncheck" && pv.is_array()) {
              for (const auto& u : pv) {
                if (!u.is_string() || u.get<std::string>().empty())
                  throw FileError(where + ": \"uncheck\" must list the lines by their captions (texts)");
                d.uncheck.push_back(u.get<std::string>());
              }
            } else {
              throw FileError(where + ": \"" + part +
                              "\" is not part of an answer (\"fields\": an object, \"uncheck\": a list of "
                              "texts, \"button\": a text)");
            }
          }
          // Without a button the answer only fills the fields; the dialog stays open for the next one.
          if (d.button.empty() && d.fields.empty())
            throw FileError(where + " holds an answer without a \"button\" and without \"fields\"");
          a.dialogs_[k].push_back(std::move(d));
        }
      }
    }
    if (!known) throw FileError(source + ": unknown key \"" + key + "\"");
  }
  return a;
}

void Answers::push(const std::string& op, json answer) {
  // Checked before queues_ is touched, so a refused answer leaves the queues as they were.
  if (std::string why = refusal(op, answer); !why.empty())
    throw std::invalid_argument("\"" + op + "\" answer " + answer.dump() + " " + why);
  queues_[op].push_back(std::move(answer));
}

std::optional<json> Answers::next(const std::string& op) {
  auto it = queues_.find(op);
  if (it == queues_.end() || it->second.empty()) return std::nullopt;
  // Copied out first, because pop_front destroys the element that front refers to.
  json v = it->second.front();
  it->second.pop_front();
  return v;
}

std::optional<std::string> Answers::lookup(const std::string& op, const std::string& key) const {
  auto it = maps_.find(op);
  if (it == maps_.end()) return std::nullopt;
  auto k = it->second.find(key);
  if (k == it->second.end()) return std::nullopt;
  return k->second;
}

std::optional<std::string> Answers::nextDialog(const std::string& objectName, const std::string& caption) {
  // Uses up the whole answer: its field values are dropped, not kept for a later call.
  auto a = nextDialogAnswer(objectName, caption);
  if (!a) return std::nullopt;
  return a->button;
}

std::optional<DialogAnswer> Answers::nextDialogAnswer(const std::string& objectName,
                                                      const std::string& caption) {
  // The queue under the object name is drained before the caption's. With one answer under the
  // name and two under the caption, the first call takes the former, the next two take the latter,
  // and the fourth returns nothing. An empty name or caption is skipped.
  for (const std::string& key : {objectName, caption}) {
    auto it = dialogs_.find(key);
    if (key.empty() || it == dialogs_.end() || it->second.empty()) continue;
    DialogAnswer v = std::move(it->second.front());
    it->second.pop_front();
    return v;
  }
  return std::nullopt;
}

void Answers::holdEditorAnswer(DialogAnswer answer) {
  heldEditor_ = std::move(answer);
}

std::optional<DialogAnswer> Answers::takeEditorAnswer() {
  return std::exchange(heldEditor_, std::nullopt);
}

}  // namespace host
