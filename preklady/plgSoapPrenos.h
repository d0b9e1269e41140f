// The HTTP transport of the portal's SOAP 1.2 messages: one POST per call, through libcurl.
#pragma once
#include <cstddef>
#include <string>

#include "plgNastaveniPortalu.h"

//! What the portal answered to one message.
struct TplgHttpOdpoved {
  long Stav = 0;          //!< HTTP status
  std::string TypObsahu;  //!< Content-Type of the answer
  std::string Telo;       //!< the answer's body
};

//! Carries one SOAP message to the service and brings back the answer.
class TplgSoapPrenos {
 public:
  virtual ~TplgSoapPrenos() = default;
  //! Posts the envelope with the SOAP action; EPlgChyba for a failure of the connection.
  virtual TplgHttpOdpoved Posli(const std::string& akce, const std::string& obalka) = 0;
  //! True when the portal has given this transport a session (a cookie it keeps).
  virtual bool MaRelaci() const { return false; }
};

//! HTTPS (or plain HTTP where the endpoint says so and the setting allows clear text) to the service of
//! the setting. The certificate of the portal is verified against the setting's CA file or the system's;
//! cookies of the portal's session are kept for the life of the object; no redirect is followed.
class TplgCurlPrenos : public TplgSoapPrenos {
 public:
  //! `maxOdpoved`: the longest answer accepted, in bytes.
  TplgCurlPrenos(const TplgNastaveniPortalu& nastaveni, const std::string& userAgent, std::size_t maxOdpoved);
  ~TplgCurlPrenos() override;
  TplgCurlPrenos(const TplgCurlPrenos&) = delete;
  TplgCurlPrenos& operator=(const TplgCurlPrenos&) = delete;

  TplgHttpOdpoved Posli(const std::string& akce, const std::string& obalka) override;
  bool MaRelaci() const override;

 private:
  void* FCurl;
  TplgNastaveniPortalu FNastaveni;
  std::string FUserAgent;
  std::size_t FMaxOdpoved;
};
