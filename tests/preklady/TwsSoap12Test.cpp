// The portal's SOAP client against the local test portal: the envelopes it sends, the session it keeps,
// faults, certificates, plain HTTP, time limits; and the reading of answers from a transport that replays
// written answers.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "TestovaciPortal.h"
#include "TwsSoap12.h"
#include "plgNastaveniPortalu.h"

namespace {

using nlohmann::json;

// The setting goes in as text and not through the environment, so these tests need no TNastaveni.
// The limit on an answer is 1u << 20, that is 1,048,576 bytes, well beyond what these tests expect
// to receive.
std::unique_ptr<TwsSoap12> Klient(const portal::TPortal& p, const json& zmeny = json::object()) {
  return VytvorKlientaPortalu(NactiNastaveniPortalu(p.Nastaveni(zmeny)), 1u << 20);
}

std::string TextChyby(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  // Returned when the call succeeds, so that a comparison with an expected message fails with a
  // readable text.
  return "(no failure)";
}

// The element's text under Envelope/Body/<operation>, checking the names and namespaces on the way.
std::string Pole(const json& pozadavek, const char* op, const char* pole) {
  pugi::xml_document d;
  const std::string body = pozadavek["body"].get<std::string>();
  // EXPECT is used throughout, because ASSERT returns without a value and does not compile in a
  // function that returns one.
  EXPECT_TRUE(d.load_buffer(body.data(), body.size())) << body;
  pugi::xml_node env = d.document_element();
  EXPECT_EQ(std::string(env.name()), "soap12:Envelope");
  EXPECT_EQ(std::string(env.attribute("xmlns:soap12").value()), "http://www.w3.org/2003/05/soap-envelope");
  // pugixml does not resolve namespaces: the prefix is part of the name. A missing child gives an
  // empty node whose own children and text are empty too, so the chain needs no checks in between.
  pugi::xml_node o = env.child("soap12:Body").child(op);
  EXPECT_TRUE(o) << body;
  EXPECT_EQ(std::string(o.attribute("xmlns").value()), portal::kNamespace);
  return o.child(pole).text().get();
}

TEST(TwsSoap12, LogsInListsLanguagesDownloadsAFileAndLogsOffInOneSession) {
  portal::TPortal p;
  auto ws = Klient(p);
  // The password holds characters that XML reserves, so it goes through escaping here and is
  // compared again below.
  ws->Login("PlugVorkan62UniKaprolint", portal::kHeslo, 2);
  const std::vector<Language> jazyky = ws->GetLanguages();
  ASSERT_EQ(jazyky.size(), 2u);
  EXPECT_EQ(jazyky[0].ID, 12);
  EXPECT_EQ(jazyky[0].SysName, "de");
  EXPECT_EQ(jazyky[0].PubName, "Deutsch");
  EXPECT_EQ(jazyky[1].ID, 13);
  // The whole file is compared byte for byte, which covers the decoding of the answer as well.
  EXPECT_EQ(ws->GetLanguageFile(13, 2), portal::Obsah(portal::SouborJazyka(13)));
  ws->Logoff();

  const auto r = p.Pozadavky();
  // Stops here unless there are exactly these four requests, because r[0] and r[2] are read by
  // index below.
  ASSERT_EQ(p.Operace(), (std::vector<std::string>{"Login", "GetLanguages", "GetLanguageFile", "Logoff"}));
  for (const auto& q : r) {
    EXPECT_EQ(q["method"], "POST");
    EXPECT_EQ(q["path"], "/preklady/wsTranslationPortal.asmx");
    EXPECT_EQ(q["userAgent"], "PlugVorkan62UniKaprolint");
    // SOAP 1.2 carries the action as a parameter of the content type: the namespace followed by
    // the operation's name.
    EXPECT_EQ(q["contentType"], "application/soap+xml; charset=utf-8; action=\"urn:test:preklady/ws/" +
                                    q["op"].get<std::string>() + "\"");
  }
  EXPECT_EQ(Pole(r[0], "Login", "LoginName"), "PlugVorkan62UniKaprolint");
  EXPECT_EQ(Pole(r[0], "Login", "Password"), portal::kHeslo) << "escaped on the wire, the same when read";
  EXPECT_EQ(Pole(r[0], "Login", "ApiVer"), "2");
  EXPECT_EQ(Pole(r[2], "GetLanguageFile", "Language"), "13");
  // The number 2 given to GetLanguageFile is a position in the setting's list of kinds, counted
  // from zero: Nic, Jadro, BalicekJazykaPluginu.
  EXPECT_EQ(Pole(r[2], "GetLanguageFile", "Typ"), "BalicekJazykaPluginu") << "member 2 by the setting's name";
  EXPECT_EQ(r[0]["cookie"], "");
  // Starts at 1, because the login itself has no session yet; the three later requests must carry
  // the cookie it brought.
  for (std::size_t i = 1; i < r.size(); ++i)
    EXPECT_EQ(r[i]["cookie"].get<std::string>().rfind("PortalSession=", 0), 0u) << "the login's session";
}

TEST(TwsSoap12, AFaultBecomesAFailureWithTheFaultsText) {
  portal::TPortal p(json{{"fault", {{"op", "GetLanguages"}, {"text", "Služba je dočasně mimo provoz."}}}});
  auto ws = Klient(p);
  ws->Login("PlugVorkan62UniKaprolint", portal::kHeslo, 2);
  // Caught by hand and not through TextChyby, because the type of the failure and its code are
  // checked too. Any other exception leaves the block and fails the test.
  try {
    ws->GetLanguages();
    ADD_FAILURE() << "no fault";
  } catch (const ESoapFault& e) {
    EXPECT_STREQ(e.what(), "Služba je dočasně mimo provoz.");
    EXPECT_EQ(e.Kod(), "soap:Receiver");
  }
  // The same client is used again after the fault, here with a wrong password, and reports the new
  // fault's text.
  EXPECT_EQ(TextChyby([&] { ws->Login("PlugVorkan62UniKaprolint", "jiné", 2); }),
            "Neplatné přihlašovací údaje.");
}

TEST(TwsSoap12, ACertificateThatDoesNotVerifyIsRefusedBeforeAnythingIsSent) {
  struct {
    const char* nazev;
    portal::TCertifikat certifikat;
    // A patch for the setting; a null value in it removes the key, which is how the last case
    // drops the test authority.
    json nastaveni;
  } pripady[] = {
      {"issued_by_another_authority", portal::TCertifikat::CiziAutorita, json::object()},
      {"issued_for_another_host", portal::TCertifikat::JinyServer, json::object()},
      {"test_authority_not_trusted", portal::TCertifikat::Platny, {{"ca", nullptr}}},
  };
  for (const auto& c : pripady) {
    // The braces give a null patch, so the portal keeps its default fixture and only the
    // certificate changes.
    portal::TPortal p({}, c.certifikat);
    json n = json::parse(p.Nastaveni());
    n.merge_patch(c.nastaveni);
    auto ws = VytvorKlientaPortalu(NactiNastaveniPortalu(n.dump()), 1u << 20);
    const std::string text = TextChyby([&] { ws->Login("PlugVorkan62UniKaprolint", portal::kHeslo, 2); });
    // Checks the fixed beginning only; the reason after the colon differs from case to case and is
    // left open.
    EXPECT_EQ(
        text.rfind("Certifikát portálu překladů " + p.Endpoint() + " nelze ověřit, spojení bylo odmítnuto: ",
                   0),
        0u)
        << c.nazev << ": " << text;
    // The failure text must not repeat the password it was about to send.
    EXPECT_EQ(text.find(portal::kHeslo), std::string::npos) << c.nazev;
    EXPECT_TRUE(p.Pozadavky().empty()) << c.nazev << ": the password went to a peer that was not verified";
  }
}

TEST(TwsSoap12, PlainHttpOnlyWhenTheEndpointSaysSoAndTheSettingAllowsIt) {
  portal::TPortal bezTls({}, portal::TCertifikat::Zadny);
  // A setting made without the loader's check does not get the password out in clear text either.
  TplgNastaveniPortalu n = NactiNastaveniPortalu(bezTls.Nastaveni({{"allowInsecure", true}}));
  n.PovolitNesifrovane = false;
  auto bezPovoleni = VytvorKlientaPortalu(n, 1u << 20);
  EXPECT_EQ(TextChyby([&] { bezPovoleni->Login("PlugVorkan62UniKaprolint", portal::kHeslo, 2); }),
            TextNesifrovanehoEndpointu(n));
  EXPECT_TRUE(bezTls.Pozadavky().empty());

  auto ws = Klient(bezTls, {{"allowInsecure", true}});
  ws->Login("PlugVorkan62UniKaprolint", portal::kHeslo, 2);
  EXPECT_EQ(ws->GetLanguages().size(), 2u);

  // An https endpoint on a port that speaks plain HTTP does not fall back to it.
  std::string endpoint = bezTls.Endpoint();
  endpoint.replace(0, 4, "https");
  auto tls = Klient(bezTls, {{"endpoint", endpoint}, {"allowInsecure", true}});
  const std::string text = TextChyby([&] { tls->Login("PlugVorkan62UniKaprolint", portal::kHeslo, 2); });
  EXPECT_EQ(text.rfind("Spojení s portálem překladů " + endpoint + " selhalo: ", 0), 0u) << text;
  EXPECT_EQ(bezTls.Operace(), (std::vector<std::string>{"Login", "GetLanguages"}));
}

TEST(TwsSoap12, ACallLongerThanTheSettingsTimeFailsSayingSo) {
  // Only GetLanguages is slow, so the login passes under the same limit of one second.
  portal::TPortal p(json{{"slow", {{"op", "GetLanguages"}, {"ms", 20000}}}});
  auto ws = Klient(p, {{"timeout", 1}});
  ws->Login("PlugVorkan62UniKaprolint", portal::kHeslo, 2);
  EXPECT_EQ(TextChyby([&] { ws->GetLanguages(); }),
            "Portál překladů " + p.Endpoint() + " neodpověděl do 1 s.");
}

TEST(TwsSoap12, AnAnswerLongerThanTheLimitIsRefused) {
  portal::TPortal p;
  // With a limit of 100 bytes even the short answer to a login is too long, so the very first call
  // fails, and the message names the limit.
  auto ws = VytvorKlientaPortalu(NactiNastaveniPortalu(p.Nastaveni()), 100);
  EXPECT_EQ(TextChyby([&] { ws->Login("PlugVorkan62UniKaprolint", portal::kHeslo, 2); }),
            "Odpověď portálu překladů je větší než 100 bajtů.");
}

// A transport that answers with a written text and keeps what it was sent.
struct TZaznamPrenosu : TplgSoapPrenos {
  long stav = 200;
  std::string odpoved;
  // Points to a list owned by the test, so what was sent can be read although the transport
  // belongs to the client.
  std::vector<std::pair<std::string, std::string>>* poslano;
  TplgHttpOdpoved Posli(const std::string& akce, const std::string& obalka) override {
    poslano->emplace_back(akce, obalka);
    return {stav, "application/soap+xml", odpoved};
  }
};

// The envelope uses the prefix `e`, where the client itself writes `soap12`: answers have to be
// recognised by namespace and not by prefix.
const std::string kObalka1 =
    R"(<?xml version="1.0"?><e:Envelope xmlns:e="http://www.w3.org/2003/05/soap-envelope"
  xmlns:i="http://www.w3.org/2001/XMLSchema-instance"><e:Body>)";
const std::string kObalka2 = "</e:Body></e:Envelope>";

TEST(TwsSoap12, AnswersAreReadFieldByFieldAndWhatIsNotAnAnswerIsAClearFailure) {
  std::vector<std::pair<std::string, std::string>> poslano;
  auto prenos = std::make_unique<TZaznamPrenosu>();
  // Taken before the pointer is moved into the client. Moving hands over ownership and leaves the
  // object where it is, so `t` can set the next answer as long as the client keeps its transport.
  TZaznamPrenosu& t = *prenos;
  t.poslano = &poslano;
  // Eight kinds with one-letter names, so that a position is easy to recognise in a request: 2 is
  // "c".
  TwsSoap12 ws(std::move(prenos), "urn:p/", {"a", "b", "c", "d", "e", "f", "g", "h"});

  // The first language has blanks around its number and no SysName; the second has a number marked
  // nil. The blanks must be trimmed, and both absent and nil fields must come out as nullopt, not
  // as an empty text or zero.
  t.odpoved = kObalka1 + R"(<GetLanguagesResponse xmlns="urn:p/"><GetLanguagesResult>
    <Language><ID> 7 </ID><PubName>Polski</PubName></Language>
    <Language><ID i:nil="true"/><SysName>ro</SysName></Language></GetLanguagesResult></GetLanguagesResponse>)" +
              kObalka2;
  const auto jazyky = ws.GetLanguages();
  ASSERT_EQ(jazyky.size(), 2u);
  EXPECT_EQ(jazyky[0].ID, 7);
  EXPECT_EQ(jazyky[0].SysName, std::nullopt);
  EXPECT_EQ(jazyky[0].PubName, "Polski");
  EXPECT_EQ(jazyky[1].ID, std::nullopt) << "nil is absent";
  EXPECT_EQ(poslano.back().first, "urn:p/GetLanguages");
  // The envelope is compared as a whole, so any change in its writing shows here. An operation
  // without parameters becomes an empty element.
  EXPECT_EQ(poslano.back().second,
            "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap12:Envelope "
            "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"><soap12:Body><GetLanguages "
            "xmlns=\"urn:p/\"/></soap12:Body></soap12:Envelope>");

  // The value is split over lines with blanks between the parts. QWhv decodes to "Aho" and aiE= to
  // "j!", which gives "Ahoj!" only if the white space is skipped.
  t.odpoved = kObalka1 + R"(<GetTextsResponse xmlns="urn:p/"><GetTextsResult><TrText><I>A1</I><T>
    QWhv
    aiE=</T></TrText></GetTextsResult></GetTextsResponse>)" +
              kObalka2;
  const auto texty = ws.GetTexts(3);
  ASSERT_EQ(texty.size(), 1u);
  EXPECT_EQ(texty[0].I, "A1");
  EXPECT_EQ(texty[0].T, "Ahoj!") << "base64 broken into lines";

  // Each case gives the status, the answer and the exact message expected. Some differ from a good
  // answer in one thing only: the envelope's namespace, the operation's name or the operation's
  // namespace.
  struct {
    const char* nazev;
    long stav;
    std::string odpoved;
    std::string text;
  } pripady[] = {
      {"not_xml", 200, "<html>",
       "Odpověď portálu překladů na GetLanguages není platná: není to dokument XML"},
      {"soap_1_1_envelope", 200,
       R"(<s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/"><s:Body/></s:Envelope>)",
       "Odpověď portálu překladů na GetLanguages není platná: není to obálka SOAP 1.2"},
      {"another_operations_answer", 200, kObalka1 + R"(<LogoffResponse xmlns="urn:p/"/>)" + kObalka2,
       "Odpověď portálu překladů na GetLanguages není platná: chybí prvek GetLanguagesResponse"},
      {"another_namespace", 200, kObalka1 + R"(<GetLanguagesResponse xmlns="urn:jiny/"/>)" + kObalka2,
       "Odpověď portálu překladů na GetLanguages není platná: chybí prvek GetLanguagesResponse"},
      {"id_not_a_number", 200,
       kObalka1 +
           R"(<GetLanguagesResponse xmlns="urn:p/"><GetLanguagesResult><Language><ID>../1</ID></Language>)"
           R"(</GetLanguagesResult></GetLanguagesResponse>)" +
           kObalka2,
       "Odpověď portálu překladů na GetLanguages není platná: ID \"../1\" není celé číslo"},
      {"http_error_without_fault", 503, "<html>busy</html>",
       "Portál překladů odpověděl na GetLanguages stavem HTTP 503."},
      {"fault_without_text", 500,
       kObalka1 + "<e:Fault><e:Code><e:Value>e:Sender</e:Value></e:Code></e:Fault>" + kObalka2,
       "Portál překladů ohlásil chybu SOAP e:Sender bez popisu."},
  };
  // One client goes through all the cases, so a bad answer must not affect how the next one is
  // read.
  for (const auto& p : pripady) {
    t.stav = p.stav;
    t.odpoved = p.odpoved;
    EXPECT_EQ(TextChyby([&] { ws.GetLanguages(); }), p.text) << p.nazev;
  }

  // The last case above left the status at 500, which would hide the check of the content that
  // follows.
  t.stav = 200;
  // The asterisk is not in the base64 alphabet, so the content must be refused and not decoded in
  // part.
  t.odpoved = kObalka1 +
              R"(<GetLanguageFileResponse xmlns="urn:p/"><GetLanguageFileResult>QW*=</GetLanguageFileResult>)"
              R"(</GetLanguageFileResponse>)" +
              kObalka2;
  EXPECT_EQ(TextChyby([&] { ws.GetLanguageFile(1, 2); }),
            "Odpověď portálu překladů na GetLanguageFile není platná: GetLanguageFileResult není v kódování "
            "base64");
  // The request was recorded although its answer failed. It carries the language first and then
  // the kind, with 2 sent as "c".
  EXPECT_NE(poslano.back().second.find("<Language>1</Language><Typ>c</Typ>"), std::string::npos)
      << poslano.back().second;
}

}  // namespace
