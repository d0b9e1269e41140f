#include "TwsSoap12.h"

#include <QByteArray>
#include <cctype>
#include <charconv>
#include <functional>
#include <pugixml.hpp>

#include "plgKonfig.h"
#include "plgTextPortalu.h"

namespace {

// The name without its prefix: "soap:Body" and "Body" both give "Body", so the portal may choose
// its prefixes freely. The view points into the document's own memory.
std::string_view MistniJmeno(const pugi::xml_node& n) {
  std::string_view jmeno = n.name();
  const std::size_t d = jmeno.find(':');
  return d == std::string_view::npos ? jmeno : jmeno.substr(d + 1);
}

// The namespace of an element: its prefix (or the default namespace) declared on it or an ancestor.
std::string NamespaceUzlu(const pugi::xml_node& n) {
  std::string_view jmeno = n.name();
  const std::size_t d = jmeno.find(':');
  const std::string atribut =
      d == std::string_view::npos ? "xmlns" : "xmlns:" + std::string(jmeno.substr(0, d));
  // The walk goes outwards, so the nearest declaration wins, as XML scoping demands. For
  // "soap:Body" it looks for "xmlns:soap"; with no declaration found the result is empty.
  for (pugi::xml_node p = n; p; p = p.parent())
    if (pugi::xml_attribute a = p.attribute(atribut.c_str())) return a.value();
  return {};
}

// Looks at direct children and returns the first match. A null node has no children and gives a
// null node back, which lets calls be nested without a check in between.
pugi::xml_node Dite(const pugi::xml_node& n, std::string_view jmeno) {
  for (pugi::xml_node d = n.first_child(); d; d = d.next_sibling())
    if (d.type() == pugi::node_element && MistniJmeno(d) == jmeno) return d;
  return {};
}

bool JeNil(const pugi::xml_node& n) {
  for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
    std::string_view jmeno = a.name();
    // The prefix is accepted whatever it is bound to. Both spellings of an XML Schema true count,
    // so nil="0" or nil="false" leaves the element a value.
    if ((jmeno == "nil" || jmeno.ends_with(":nil")) &&
        (std::string_view(a.value()) == "true" || std::string_view(a.value()) == "1"))
      return true;
  }
  return false;
}

[[noreturn]] void ChybnaOdpoved(const char* op, const std::string& co) {
  throw EPlgChyba(std::string("Odpověď portálu překladů na ") + op + " není platná: " + co);
}

// Fields of the records, written and read by name; an absent or nil element is an absent value.
void PisText(pugi::xml_node& n, const char* jmeno, const std::optional<std::string>& v) {
  // An empty string still writes its element; the absent value writes none, and CtiText keeps the
  // same distinction when reading.
  if (v) n.append_child(jmeno).text().set(v->c_str());
}
void PisBajty(pugi::xml_node& n, const char* jmeno, const std::optional<TplgBajty>& v) {
  // fromRawData wraps the bytes without copying them; v owns them and outlives the expression, and
  // toBase64 makes the copy that is written.
  if (v)
    n.append_child(jmeno).text().set(
        QByteArray::fromRawData(v->data(), static_cast<qsizetype>(v->size())).toBase64().constData());
}

std::optional<std::string> CtiText(const pugi::xml_node& n, const char* jmeno) {
  pugi::xml_node d = Dite(n, jmeno);
  // A missing or nil element is absent, while an empty element gives an empty string.
  if (!d || JeNil(d)) return std::nullopt;
  return std::string(d.text().get());
}

std::optional<int> CtiCislo(const pugi::xml_node& n, const char* jmeno, const char* op) {
  std::optional<std::string> t = CtiText(n, jmeno);
  if (!t) return std::nullopt;
  std::string_view s = *t;
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  int v = 0;
  auto [konec, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || konec != s.data() + s.size())
    ChybnaOdpoved(op, std::string(jmeno) + " \"" + BezRidicichZnaku(*t) + "\" není celé číslo");
  return v;
}

std::optional<TplgBajty> CtiBajty(const pugi::xml_node& n, const char* jmeno, const char* op) {
  std::optional<std::string> t = CtiText(n, jmeno);
  if (!t) return std::nullopt;
  // xs:base64Binary may be broken into lines.
  QByteArray b64;
  b64.reserve(static_cast<qsizetype>(t->size()));
  for (char c : *t)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') b64.append(c);
  // With this option a foreign character makes decoding fail instead of being skipped, which is
  // why the white space had to go first: "QU", a line break and "I=" become "QUI=" and decode to
  // "AB".
  auto r = QByteArray::fromBase64Encoding(
      b64, QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
  if (!r) ChybnaOdpoved(op, std::string(jmeno) + " není v kódování base64");
  return TplgBajty(r.decoded.constData(), static_cast<std::size_t>(r.decoded.size()));
}

template <class T, class F>
std::vector<T> CtiPole(const pugi::xml_node& n, const char* prvek, F cti) {
  std::vector<T> v;
  // A null node, such as a result element that isn't there, reads as an empty list.
  if (!n) return v;
  for (pugi::xml_node d = n.first_child(); d; d = d.next_sibling())
    if (d.type() == pugi::node_element && MistniJmeno(d) == prvek) v.push_back(cti(d));
  return v;
}

void PisPoleTextu(pugi::xml_node& n, const char* jmeno, const std::vector<std::string>& texty) {
  // The array element is written even for an empty list; it then has no children.
  pugi::xml_node pole = n.append_child(jmeno);
  for (const std::string& t : texty) pole.append_child("string").text().set(t.c_str());
}

// Sends one operation and returns its response element (op + "Response"); `odpoved` keeps it alive.
pugi::xml_node Volej(TplgSoapPrenos& prenos, const std::string& ns, const char* op,
                     const std::function<void(pugi::xml_node&)>& parametry, pugi::xml_document& odpoved) {
  pugi::xml_document dotaz;
  pugi::xml_node deklarace = dotaz.append_child(pugi::node_declaration);
  deklarace.append_attribute("version") = "1.0";
  deklarace.append_attribute("encoding") = "utf-8";
  pugi::xml_node obalka = dotaz.append_child("soap12:Envelope");
  obalka.append_attribute("xmlns:soap12") = TwsSoap12::kSoap12;
  pugi::xml_node operace = obalka.append_child("soap12:Body").append_child(op);
  operace.append_attribute("xmlns") = ns.c_str();
  if (parametry) parametry(operace);
  struct : pugi::xml_writer {
    std::string text;
    void write(const void* data, std::size_t size) override {
      text.append(static_cast<const char*>(data), size);
    }
  } zapis;
  dotaz.save(zapis, "", pugi::format_raw, pugi::encoding_utf8);

  const TplgHttpOdpoved http = prenos.Posli(ns + op, zapis.text);
  const auto http_chyba = [&] {
    return EPlgChyba(std::string("Portál překladů odpověděl na ") + op + " stavem HTTP " +
                     std::to_string(http.Stav) + ".");
  };
  if (!odpoved.load_buffer(http.Telo.data(), http.Telo.size())) {
    if (http.Stav != 200) throw http_chyba();
    ChybnaOdpoved(op, "není to dokument XML");
  }
  pugi::xml_node env = odpoved.document_element();
  pugi::xml_node telo = Dite(env, "Body");
  if (MistniJmeno(env) != "Envelope" || NamespaceUzlu(env) != TwsSoap12::kSoap12 || !telo) {
    if (http.Stav != 200) throw http_chyba();
    ChybnaOdpoved(op, "není to obálka SOAP 1.2");
  }
  pugi::xml_node prvni =
      telo.find_child([](const pugi::xml_node& d) { return d.type() == pugi::node_element; });
  if (MistniJmeno(prvni) == "Fault" && NamespaceUzlu(prvni) == TwsSoap12::kSoap12) {
    // The portal's words are shown as text: nothing in them may steer a terminal or start a line.
    const std::string kod = BezRidicichZnaku(Dite(Dite(prvni, "Code"), "Value").text().get());
    std::string text = BezRidicichZnaku(Dite(Dite(prvni, "Reason"), "Text").text().get());
    if (text.empty()) text = std::string("Portál překladů ohlásil chybu SOAP ") + kod + " bez popisu.";
    throw ESoapFault(text, kod);
  }
  if (http.Stav != 200) throw http_chyba();
  if (MistniJmeno(prvni) != std::string(op) + "Response" || NamespaceUzlu(prvni) != ns)
    ChybnaOdpoved(op, std::string("chybí prvek ") + op + "Response");
  return prvni;
}

pugi::xml_node Vysledek(const pugi::xml_node& odpoved, const char* op) {
  // Null when the response has no such element; CtiPole then gives an empty list and CtiCislo
  // absent values.
  return Dite(odpoved, std::string(op) + "Result");
}

}  // namespace

TwsSoap12::TwsSoap12(std::unique_ptr<TplgSoapPrenos> prenos, std::string ns,
                     std::array<std::string, plgPocetDruhuSouboru> druhySouboru)
    : FPrenos(std::move(prenos)), FNamespace(std::move(ns)), FDruhySouboru(std::move(druhySouboru)) {}

void TwsSoap12::Login(const std::string& LoginName, const std::string& Password, int ApiVer) {
  pugi::xml_document o;
  // The response element must arrive, but nothing inside it is read.
  Volej(
      *FPrenos, FNamespace, "Login",
      [&](pugi::xml_node& n) {
        n.append_child("LoginName").text().set(LoginName.c_str());
        n.append_child("Password").text().set(Password.c_str());
        n.append_child("ApiVer").text().set(std::to_string(ApiVer).c_str());
      },
      o);
}

void TwsSoap12::Logoff() {
  pugi::xml_document o;
  Volej(*FPrenos, FNamespace, "Logoff", {}, o);
}

std::vector<Language> TwsSoap12::GetLanguages() {
  pugi::xml_document o;
  pugi::xml_node r = Vysledek(Volej(*FPrenos, FNamespace, "GetLanguages", {}, o), "GetLanguages");
  return CtiPole<Language>(r, "Language", [](const pugi::xml_node& n) {
    // Each field may be absent by itself; an ID that is present but not a number throws for the
    // whole list.
    return Language{CtiCislo(n, "ID", "GetLanguages"), CtiText(n, "SysName"), CtiText(n, "PubName")};
  });
}

TplgBajty TwsSoap12::GetLanguageFile(int Language, int Typ) {
  // Typ is an index into FDruhySouboru, whose size is plgPocetDruhuSouboru; a value outside it is
  // refused before anything is sent.
  if (Typ < 0 || Typ >= plgPocetDruhuSouboru)
    throw EPlgChyba("Neznámý druh souboru portálu překladů: " + std::to_string(Typ));
  pugi::xml_document o;
  pugi::xml_node r = Volej(
      *FPrenos, FNamespace, "GetLanguageFile",
      [&](pugi::xml_node& n) {
        n.append_child("Language").text().set(std::to_string(Language).c_str());
        // The portal gets the configured string for this kind, not the index.
        n.append_child("Typ").text().set(FDruhySouboru[Typ].c_str());
      },
      o);
  // The bytes are the text of the result element itself, so it is read directly from the response
  // rather than through Vysledek. A missing or nil result gives empty bytes, the same as an empty
  // file.
  return CtiBajty(r, "GetLanguageFileResult", "GetLanguageFile").value_or(TplgBajty());
}

void TwsSoap12::PutTexts(const std::vector<Text>& Texts) {
  pugi::xml_document o;
  Volej(
      *FPrenos, FNamespace, "PutTexts",
      [&](pugi::xml_node& n) {
        pugi::xml_node pole = n.append_child("Texts");
        for (const Text& t : Texts) {
          pugi::xml_node p = pole.append_child("Text");
          // ID goes out as plain text, the remaining fields as base64; absent ones leave no
          // element behind.
          PisText(p, "ID", t.ID);
          PisBajty(p, "CZ", t.CZ);
          PisBajty(p, "I", t.I);
          PisBajty(p, "EN", t.EN);
          PisBajty(p, "DE", t.DE);
          PisBajty(p, "SK", t.SK);
          PisBajty(p, "PL", t.PL);
          PisBajty(p, "RO", t.RO);
          PisBajty(p, "A", t.A);
          PisBajty(p, "C", t.C);
        }
      },
      o);
}

std::vector<OldText> TwsSoap12::CheckTexts() {
  pugi::xml_document o;
  pugi::xml_node r = Vysledek(Volej(*FPrenos, FNamespace, "CheckTexts", {}, o), "CheckTexts");
  return CtiPole<OldText>(r, "OldText", [](const pugi::xml_node& n) {
    const char* op = "CheckTexts";
    // Values are given by position, so their order must follow OldText: two swapped entries would
    // compile and put one language's text under another.
    return OldText{CtiText(n, "ID"),      CtiBajty(n, "CZ", op), CtiBajty(n, "SK", op),
                   CtiBajty(n, "EN", op), CtiBajty(n, "DE", op), CtiBajty(n, "PL", op),
                   CtiBajty(n, "RO", op), CtiBajty(n, "RU", op)};
  });
}

CommitResult TwsSoap12::Commit(const std::vector<std::string>& ResolveByDeleting,
                               const std::vector<std::string>& ResolveByPreserving) {
  pugi::xml_document o;
  pugi::xml_node r = Vysledek(Volej(
                                  *FPrenos, FNamespace, "Commit",
                                  [&](pugi::xml_node& n) {
                                    // The two lists differ in nothing but their element name, so
                                    // the names must stay with their vectors.
                                    PisPoleTextu(n, "ResolveByDeleting", ResolveByDeleting);
                                    PisPoleTextu(n, "ResolveByPreserving", ResolveByPreserving);
                                  },
                                  o),
                              "Commit");
  const char* op = "Commit";
  // Counts are matched by position here too. One missing from the answer stays absent instead of
  // turning into 0.
  return CommitResult{CtiCislo(r, "New", op),
                      CtiCislo(r, "Changed", op),
                      CtiCislo(r, "Activated", op),
                      CtiCislo(r, "Deactivated", op),
                      CtiCislo(r, "InfosChanged", op),
                      CtiCislo(r, "AuthorsChanged", op),
                      CtiCislo(r, "CategoriesChanged", op)};
}

std::vector<TrText> TwsSoap12::GetTexts(int Language) {
  pugi::xml_document o;
  pugi::xml_node r = Vysledek(
      Volej(
          *FPrenos, FNamespace, "GetTexts",
          [&](pugi::xml_node& n) { n.append_child("Language").text().set(std::to_string(Language).c_str()); },
          o),
      "GetTexts");
  return CtiPole<TrText>(r, "TrText", [](const pugi::xml_node& n) {
    return TrText{CtiText(n, "I"), CtiBajty(n, "T", "GetTexts")};
  });
}

std::unique_ptr<TwsSoap12> VytvorKlientaPortalu(const TplgNastaveniPortalu& nastaveni,
                                                std::size_t maxOdpoved) {
  // The client takes ownership of the transport, so both end together; the size limit goes to the
  // transport, which is handed it before any request is made.
  return std::make_unique<TwsSoap12>(
      std::make_unique<TplgCurlPrenos>(nastaveni, Konfigurace().FPluginSystemoveJmeno, maxOdpoved),
      nastaveni.Namespace, nastaveni.DruhySouboru);
}
