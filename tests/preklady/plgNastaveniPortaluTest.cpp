// The portal setting: its defaults, the environment's overrides, and the values refused with a clear text.
#include <gtest/gtest.h>

#include "TestovaciPortal.h"
#include "plgChyba.h"
#include "plgNastaveniPortalu.h"

namespace {

TEST(NastaveniPortalu, WithoutTheVariableTheDocumentedDefaultsHold) {
  unsetenv(plgPromennaPortalu);
  const TplgNastaveniPortalu n = NastaveniPortalu();
  EXPECT_EQ(n.Endpoint, "https://preklady.orbeno.cz");
  EXPECT_EQ(n.Url(), "https://preklady.orbeno.cz/preklady/wsTranslationPortal.asmx");
  EXPECT_EQ(n.Namespace, "http://preklady.orbeno.cz/ws/");
  EXPECT_EQ(n.DruhySouboru[2], "PluginZIP");
  EXPECT_EQ(n.Timeout, 120);
  EXPECT_EQ(n.CA, "");
  EXPECT_FALSE(n.BezTls());
  EXPECT_FALSE(n.PovolitNesifrovane);
}

TEST(NastaveniPortalu, TheVariableOverridesTheKeysItNamesAndKeepsTheOthers) {
  portal::TNastaveni env(
      R"({"endpoint": "http://127.0.0.1:8080/", "timeout": 5, "ca": "/etc/ca.pem", "allowInsecure": true})");
  const TplgNastaveniPortalu n = NastaveniPortalu();
  EXPECT_EQ(n.Url(), "http://127.0.0.1:8080/preklady/wsTranslationPortal.asmx") << "the trailing / dropped";
  EXPECT_TRUE(n.BezTls());
  EXPECT_TRUE(n.PovolitNesifrovane);
  EXPECT_EQ(n.Timeout, 5);
  EXPECT_EQ(n.CA, "/etc/ca.pem");
  EXPECT_EQ(n.Namespace, "http://preklady.orbeno.cz/ws/");

  const TplgNastaveniPortalu d = NactiNastaveniPortalu(
      R"({"namespace": "urn:x", "fileKinds": ["a","b","c","d","e","f","g","h"], "endpoint": "https://[::1]:9"})");
  EXPECT_EQ(d.Namespace, "urn:x");
  EXPECT_EQ(d.DruhySouboru[2], "c");
  EXPECT_EQ(d.Endpoint, "https://[::1]:9");
}

TEST(NastaveniPortalu, ValuesThatCannotBeUsedAreRefusedNamingTheKey) {
  struct {
    const char* nazev;
    const char* prepis;
    const char* cast;
  } pripady[] = {
      {"not_json", "endpoint=https://x", "očekáván objekt JSON"},
      {"array", "[1]", "očekáván objekt JSON"},
      {"unknown_key", R"({"endpiont": "https://x"})", "neznámá položka \"endpiont\""},
      {"ftp_scheme", R"({"endpoint": "ftp://x"})", "musí začínat https:// nebo http://"},
      {"no_scheme", R"({"endpoint": "preklady.example"})", "není adresa"},
      {"credentials_in_url", R"({"endpoint": "https://jan:heslo@x"})", "jen schéma, server a port"},
      {"path", R"({"endpoint": "https://x/jinam"})", "jen schéma, server a port"},
      {"query", R"({"endpoint": "https://x?a=1"})", "jen schéma, server a port"},
      {"blank_in_endpoint", R"({"endpoint": "https://x y"})", "nepovolené znaky"},
      {"quote_in_namespace", R"({"namespace": "urn:\"x"})", "\"namespace\""},
      {"seven_kinds", R"({"fileKinds": ["a","b","c","d","e","f","g"]})", "pole osmi textů"},
      {"empty_kind", R"({"fileKinds": ["a","b","","d","e","f","g","h"]})", "neprázdných"},
      {"zero_timeout", R"({"timeout": 0})", "od 1 do 3600"},
      {"text_timeout", R"({"timeout": "60"})", "od 1 do 3600"},
      {"number_ca", R"({"ca": 1})", "\"ca\" musí být text"},
      {"http_without_allowInsecure", R"({"endpoint": "http://x"})",
       "\"endpoint\" http://x je nešifrované spojení, heslo by šlo sítí čitelně; povolí je jen "
       "\"allowInsecure\": true"},
      {"http_with_allowInsecure_false", R"({"endpoint": "HTTP://x", "allowInsecure": false})",
       "\"endpoint\" http://x je nešifrované"},
      {"allowInsecure_as_text", R"({"endpoint": "http://x", "allowInsecure": "true"})",
       "\"allowInsecure\" musí být true nebo false"},
  };
  for (const auto& p : pripady) {
    std::string text;
    try {
      NactiNastaveniPortalu(p.prepis);
    } catch (const EPlgChyba& e) {
      text = e.what();
    }
    EXPECT_NE(text.find(p.cast), std::string::npos) << p.nazev << ": " << text;
    EXPECT_EQ(text.rfind("Nastavení portálu překladů (PLUGVORKAN62UNIKAPROLINT_PREKLADY): ", 0), 0u)
        << p.nazev;
  }
}

}  // namespace
