#include "plgNastaveniPortalu.h"

#include <curl/curl.h>

#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>

#include "plgChyba.h"

namespace {

using nlohmann::json;

std::string TextChyby(const std::string& co) {
  return std::string("Nastavení portálu překladů (") + plgPromennaPortalu + "): " + co;
}

[[noreturn]] void Chyba(const std::string& co) {
  throw EPlgChyba(TextChyby(co));
}

std::string Text(const json& j, const char* klic) {
  if (!j.is_string()) Chyba(std::string("\"") + klic + "\" musí být text");
  return j.get<std::string>();
}

// A text that goes into a header or an address must not carry a quote, a blank or a control character.
bool BezZvlastnichZnaku(const std::string& t) {
  // The bytes are compared as unsigned: where char is signed, UTF-8 bytes from 0x80 up would be
  // negative and fail the test against 0x20. An empty text passes, so callers that need a value
  // test for that themselves.
  for (unsigned char c : t)
    if (c <= 0x20 || c == 0x7F || c == '"' || c == '\\') return false;
  return true;
}

std::string CastUrl(CURLU* u, CURLUPart cast) {
  char* p = nullptr;
  // A part the address does not have gives an empty string, which OverEndpoint reads as "not
  // present".
  if (curl_url_get(u, cast, &p, 0) != CURLUE_OK || !p) return {};
  std::string t = p;
  curl_free(p);
  return t;
}

// "scheme://host[:port]" as the URL parser reads it; anything beyond scheme, host and port is refused.
std::string OverEndpoint(const std::string& e) {
  if (!BezZvlastnichZnaku(e)) Chyba("\"endpoint\" obsahuje nepovolené znaky");
  std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> u(curl_url(), &curl_url_cleanup);
  if (!u || curl_url_set(u.get(), CURLUPART_URL, e.c_str(), 0) != CURLUE_OK)
    Chyba("\"endpoint\" " + e + " není adresa ve tvaru https://server[:port]");
  const std::string schema = CastUrl(u.get(), CURLUPART_SCHEME);
  if (schema != "https" && schema != "http")
    Chyba("\"endpoint\" " + e + " musí začínat https:// nebo http://");
  const std::string cesta = CastUrl(u.get(), CURLUPART_PATH);
  if (!CastUrl(u.get(), CURLUPART_USER).empty() || !CastUrl(u.get(), CURLUPART_PASSWORD).empty() ||
      !CastUrl(u.get(), CURLUPART_QUERY).empty() || !CastUrl(u.get(), CURLUPART_FRAGMENT).empty() ||
      (!cesta.empty() && cesta != "/"))
    Chyba("\"endpoint\" " + e + " smí obsahovat jen schéma, server a port");
  const std::string server = CastUrl(u.get(), CURLUPART_HOST);
  if (server.empty()) Chyba("\"endpoint\" " + e + " neobsahuje server");
  const std::string port = CastUrl(u.get(), CURLUPART_PORT);
  return schema + "://" + server + (port.empty() ? "" : ":" + port);
}

}  // namespace

bool TplgNastaveniPortalu::BezTls() const {
  return Endpoint.rfind("http://", 0) == 0;
}

std::string TextNesifrovanehoEndpointu(const TplgNastaveniPortalu& n) {
  return TextChyby(
      "\"endpoint\" " + n.Endpoint +
      " je nešifrované spojení, heslo by šlo sítí čitelně; povolí je jen \"allowInsecure\": true");
}

std::string VarovaniNesifrovanehoEndpointu(const TplgNastaveniPortalu& n) {
  return "Upozornění: spojení s portálem překladů " + n.Endpoint +
         " není šifrované (\"allowInsecure\": true). Heslo i stažené knihovny jdou sítí čitelně; kdokoli "
         "na cestě je může přečíst nebo podvrhnout.";
}

TplgNastaveniPortalu NactiNastaveniPortalu(const std::string& prepis) {
  TplgNastaveniPortalu n;
  if (prepis.find_first_not_of(" \t\r\n") == std::string::npos) return n;
  json j = json::parse(prepis, nullptr, false);
  if (j.is_discarded() || !j.is_object()) Chyba("očekáván objekt JSON");
  for (const auto& [klic, hodnota] : j.items()) {
    if (klic == "endpoint") {
      n.Endpoint = OverEndpoint(Text(hodnota, "endpoint"));
    } else if (klic == "namespace") {
      n.Namespace = Text(hodnota, "namespace");
      if (n.Namespace.empty() || !BezZvlastnichZnaku(n.Namespace))
        Chyba("\"namespace\" musí být neprázdný text bez mezer, uvozovek a řídicích znaků");
    } else if (klic == "fileKinds") {
      if (!hodnota.is_array() || hodnota.size() != plgPocetDruhuSouboru)
        Chyba("\"fileKinds\" musí být pole osmi textů");
      for (int i = 0; i < plgPocetDruhuSouboru; ++i) {
        n.DruhySouboru[i] = Text(hodnota[i], "fileKinds");
        if (n.DruhySouboru[i].empty() || !BezZvlastnichZnaku(n.DruhySouboru[i]))
          Chyba("\"fileKinds\" musí být pole osmi neprázdných textů bez mezer");
      }
    } else if (klic == "timeout") {
      if (!hodnota.is_number_integer() || hodnota.get<long long>() < 1 || hodnota.get<long long>() > 3600)
        Chyba("\"timeout\" musí být celý počet sekund od 1 do 3600");
      n.Timeout = hodnota.get<int>();
    } else if (klic == "ca") {
      n.CA = Text(hodnota, "ca");
    } else if (klic == "allowInsecure") {
      if (!hodnota.is_boolean()) Chyba("\"allowInsecure\" musí být true nebo false");
      n.PovolitNesifrovane = hodnota.get<bool>();
    } else {
      Chyba("neznámá položka \"" + klic + "\"");
    }
  }
  if (n.BezTls() && !n.PovolitNesifrovane) throw EPlgChyba(TextNesifrovanehoEndpointu(n));
  return n;
}

TplgNastaveniPortalu NastaveniPortalu() {
  const char* p = std::getenv(plgPromennaPortalu);
  return NactiNastaveniPortalu(p ? p : "");
}
