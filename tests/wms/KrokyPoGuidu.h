// What the host saw of a warehouse command run through the entry: the operations after the entry read the
// command's GUID, one line each. Every batch is its text (the host-wide code formats that the base forms read
// once per process left out); each fixture writes the other operations its tests look at.
#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "Transcript.h"

namespace sklad_test {

//! The entry's look-up of a command's GUID in TabExtKom, up to the command's number.
inline const char* const kDotazGuid =
    "SELECT CAST(CAST(GUID AS UNIQUEIDENTIFIER) AS NVARCHAR(36))\rFROM TabExtKom WHERE ID=";

//! The entry's look-up of the GUID of command `kod`.
inline std::string DotazGuid(int kod) {
  return kDotazGuid + std::to_string(kod);
}

//! The line of one host operation (`op`, its arguments `a`); none to leave the operation out.
using TRadekOperace =
    std::function<std::optional<std::string>(const std::string& op, const nlohmann::json& a)>;

//! The batches and the operations `radek` writes, from the first operation after the GUID's look-up on.
inline std::vector<std::string> KrokyPoGuidu(const host::Transcript& t, const TRadekOperace& radek) {
  std::vector<std::string> out;
  bool po = false;
  for (const nlohmann::json& e : t.entries()) {
    const std::string op = e.value("op", "");
    const nlohmann::json& a = e["args"];
    if (op == "OtevriSQL" || op == "SpustSQL") {
      const std::string sql = a[0].get<std::string>();
      if (sql.rfind(kDotazGuid, 0) == 0) {
        po = true;
        continue;
      }
      if (po && sql != "SELECT * FROM TabHGlob") out.push_back(sql);
    } else if (po) {
      if (std::optional<std::string> r = radek(op, a)) out.push_back(std::move(*r));
    }
  }
  return out;
}

}  // namespace sklad_test
