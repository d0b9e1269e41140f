// The translation portal's SOAP 1.2 service ("ws", port "wsSoap12"): its records and its operations in
// the order of the service interface.
#pragma once
#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "plgChyba.h"
#include "plgNastaveniPortalu.h"
#include "plgSoapPrenos.h"

//! Raw bytes (a byte array of the service, base64 on the wire).
using TplgBajty = std::string;

// The records of the service. Every field is optional on the wire; an absent field is std::nullopt.
struct Language {
  std::optional<int> ID;
  std::optional<std::string> SysName, PubName;
};
struct Text {
  std::optional<std::string> ID;
  std::optional<TplgBajty> CZ, I, EN, DE, SK, PL, RO, A, C;
};
struct TrText {
  std::optional<std::string> I;
  std::optional<TplgBajty> T;
};
struct OldText {
  std::optional<std::string> ID;
  std::optional<TplgBajty> CZ, SK, EN, DE, PL, RO, RU;
};
struct CommitResult {
  std::optional<int> New, Changed, Activated, Deactivated, InfosChanged, AuthorsChanged, CategoriesChanged;
};

//! A SOAP fault of the portal; its text is the fault's reason, its control characters replaced.
class ESoapFault : public EPlgChyba {
 public:
  ESoapFault(const std::string& text, std::string kod) : EPlgChyba(text), FKod(std::move(kod)) {}
  //! The fault's code value, such as "soap:Receiver".
  const std::string& Kod() const { return FKod; }

 private:
  std::string FKod;
};

//! The client of the service. Each operation sends one envelope and reads the answer; a fault becomes
//! ESoapFault, anything else that is not the expected answer EPlgChyba.
class TwsSoap12 {
 public:
  //! `druhySouboru`: the names of the file-kind enumeration's members, in order.
  TwsSoap12(std::unique_ptr<TplgSoapPrenos> prenos, std::string ns,
            std::array<std::string, plgPocetDruhuSouboru> druhySouboru);

  void Login(const std::string& LoginName, const std::string& Password, int ApiVer);
  void Logoff();
  std::vector<Language> GetLanguages();
  //! `Typ`: the member of the file-kind enumeration, 0 to 7.
  TplgBajty GetLanguageFile(int Language, int Typ);
  void PutTexts(const std::vector<Text>& Texts);
  std::vector<OldText> CheckTexts();
  CommitResult Commit(const std::vector<std::string>& ResolveByDeleting,
                      const std::vector<std::string>& ResolveByPreserving);
  std::vector<TrText> GetTexts(int Language);

  //! True when the portal gave the client a session (a cookie), also for a call it refused.
  bool MaRelaci() const { return FPrenos->MaRelaci(); }

  //! The namespace of SOAP 1.2 envelopes.
  static constexpr const char* kSoap12 = "http://www.w3.org/2003/05/soap-envelope";

 private:
  std::unique_ptr<TplgSoapPrenos> FPrenos;
  std::string FNamespace;
  std::array<std::string, plgPocetDruhuSouboru> FDruhySouboru;
};

//! A client of the portal of the setting over HTTPS; `maxOdpoved` bounds the size of one answer.
std::unique_ptr<TwsSoap12> VytvorKlientaPortalu(const TplgNastaveniPortalu& nastaveni,
                                                std::size_t maxOdpoved);
