#include "plgSoapPrenos.h"

#include <curl/curl.h>

#include <algorithm>
#include <memory>
#include <mutex>

#include "plgChyba.h"
#include "plgTextPortalu.h"

namespace {

struct TPrijem {
  std::string telo;
  std::size_t max;
  bool prilisVelka = false;
};

std::size_t Zapis(char* data, std::size_t velikost, std::size_t pocet, void* u) {
  auto* p = static_cast<TPrijem*>(u);
  const std::size_t n = velikost * pocet;
  // An answer of exactly max bytes is still accepted. With max 10 and 8 bytes held, a block of 2
  // is appended, while a block of 3 sets the flag and stops the transfer.
  if (p->telo.size() + n > p->max) {
    p->prilisVelka = true;
    return 0;  // ends the transfer
  }
  p->telo.append(data, n);
  return n;
}

CURL* Handle(void* p) {
  return static_cast<CURL*>(p);
}

}  // namespace

TplgCurlPrenos::TplgCurlPrenos(const TplgNastaveniPortalu& nastaveni, const std::string& userAgent,
                               std::size_t maxOdpoved)
    : FCurl(nullptr), FNastaveni(nastaveni), FUserAgent(userAgent), FMaxOdpoved(maxOdpoved) {
  static std::once_flag inicializace;
  // libcurl's global set-up belongs before the first handle and runs once per process, however
  // many objects are created and on whatever threads.
  std::call_once(inicializace, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  FCurl = curl_easy_init();
  if (!FCurl) throw EPlgChyba("Spojení s portálem překladů nelze připravit.");
}

TplgCurlPrenos::~TplgCurlPrenos() {
  curl_easy_cleanup(Handle(FCurl));
}

bool TplgCurlPrenos::MaRelaci() const {
  curl_slist* cookies = nullptr;
  if (curl_easy_getinfo(Handle(FCurl), CURLINFO_COOKIELIST, &cookies) != CURLE_OK) return false;
  const bool ma = cookies != nullptr;
  curl_slist_free_all(cookies);
  return ma;
}

TplgHttpOdpoved TplgCurlPrenos::Posli(const std::string& akce, const std::string& obalka) {
  // Nothing, the password least of all, goes out in clear text unless the setting asked for it.
  if (FNastaveni.BezTls() && !FNastaveni.PovolitNesifrovane)
    throw EPlgChyba(TextNesifrovanehoEndpointu(FNastaveni));
  CURL* c = Handle(FCurl);
  const std::string url = FNastaveni.Url();
  const char* protokol = FNastaveni.BezTls() ? "http" : "https";
  curl_slist* hlavicky = nullptr;
  hlavicky = curl_slist_append(
      hlavicky, ("Content-Type: application/soap+xml; charset=utf-8; action=\"" + akce + "\"").c_str());
  hlavicky = curl_slist_append(hlavicky, "Expect:");
  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> drzHlavicky(hlavicky, &curl_slist_free_all);

  TPrijem prijem{{}, FMaxOdpoved};
  char chyba[CURL_ERROR_SIZE] = {0};
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  // Only the endpoint's own protocol, also for a redirect (which is not followed anyway).
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, protokol);
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, protokol);
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!FNastaveni.CA.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, FNastaveni.CA.c_str());
  curl_easy_setopt(c, CURLOPT_USERAGENT, FUserAgent.c_str());
  curl_easy_setopt(c, CURLOPT_COOKIEFILE, "");  // the session's cookies, in memory only
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_TIMEOUT, static_cast<long>(FNastaveni.Timeout));
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, static_cast<long>(std::min(FNastaveni.Timeout, 30)));
  curl_easy_setopt(c, CURLOPT_POST, 1L);
  curl_easy_setopt(c, CURLOPT_POSTFIELDS, obalka.data());
  curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(obalka.size()));
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, hlavicky);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &Zapis);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &prijem);
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, chyba);

  const CURLcode r = curl_easy_perform(c);
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, nullptr);
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, nullptr);
  curl_easy_setopt(c, CURLOPT_POSTFIELDS, nullptr);
  const std::string duvod = BezRidicichZnaku(chyba[0] ? chyba : curl_easy_strerror(r));
  switch (r) {
    case CURLE_OK:
      break;
    case CURLE_PEER_FAILED_VERIFICATION:
      throw EPlgChyba("Certifikát portálu překladů " + FNastaveni.Endpoint +
                      " nelze ověřit, spojení bylo odmítnuto: " + duvod);
    case CURLE_SSL_CACERT_BADFILE:
      throw EPlgChyba("Certifikační autority portálu překladů (" + FNastaveni.CA +
                      ") nelze načíst: " + duvod);
    case CURLE_OPERATION_TIMEDOUT:
      throw EPlgChyba("Portál překladů " + FNastaveni.Endpoint + " neodpověděl do " +
                      std::to_string(FNastaveni.Timeout) + " s.");
    case CURLE_WRITE_ERROR:
      if (prijem.prilisVelka)
        throw EPlgChyba("Odpověď portálu překladů je větší než " + std::to_string(FMaxOdpoved) + " bajtů.");
      [[fallthrough]];
    default:
      throw EPlgChyba("Spojení s portálem překladů " + FNastaveni.Endpoint + " selhalo: " + duvod);
  }
  TplgHttpOdpoved o;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &o.Stav);
  char* typ = nullptr;
  if (curl_easy_getinfo(c, CURLINFO_CONTENT_TYPE, &typ) == CURLE_OK && typ) o.TypObsahu = typ;
  o.Telo = std::move(prijem.telo);
  return o;
}
