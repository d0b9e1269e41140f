// The local translation portal of the tests: test certificates made with the openssl tool once per test
// program, and a portal (tests/preklady/portal.js under node) started on a free loopback port per test.
#pragma once
#include <QProcess>
#include <QTemporaryDir>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace portal {

//! Which certificate the portal presents.
enum class TCertifikat {
  Platny,        //!< issued by the test CA for 127.0.0.1
  CiziAutorita,  //!< for 127.0.0.1, but issued by another CA
  JinyServer,    //!< issued by the test CA, but for another host name
  Zadny,         //!< plain HTTP
};

//! The PEM file of the test CA that the client is told to trust.
std::string TestovaciCA();
//! The fixture's password, with characters that XML must escape.
inline constexpr const char* kHeslo = "tajné&<heslo>\"1";
//! The service namespace and the file-kind names the tests configure (not the defaults).
inline constexpr const char* kNamespace = "urn:test:preklady/ws/";
nlohmann::json DruhySouboru();
//! The packed test library of language 12 or 13, built with the tests.
std::string SouborJazyka(int id);

//! A portal answering from a fixture; the defaults: two languages, 12 "Deutsch" and 13 "English", and
//! the login of the plug-in's system name with kHeslo.
class TPortal {
 public:
  //! `zmeny` is merged into the default fixture (see portal.js).
  explicit TPortal(const nlohmann::json& zmeny = nlohmann::json::object(),
                   TCertifikat certifikat = TCertifikat::Platny);
  ~TPortal();
  TPortal(const TPortal&) = delete;
  TPortal& operator=(const TPortal&) = delete;

  std::string Endpoint() const;
  //! The setting that points the plug-in at this portal (JSON text); `zmeny` is merged into it.
  std::string Nastaveni(const nlohmann::json& zmeny = nlohmann::json::object()) const;
  //! The requests the portal received, in order.
  std::vector<nlohmann::json> Pozadavky() const;
  //! The operation of each request, in order.
  std::vector<std::string> Operace() const;

 private:
  QTemporaryDir FSlozka;
  QProcess FNode;
  int FPort = 0;
  bool FTls = true;
  std::string FLog;
};

//! Sets the portal setting's environment variable for the lifetime of the object.
class TNastaveni {
 public:
  explicit TNastaveni(const std::string& hodnota);
  ~TNastaveni();
  TNastaveni(const TNastaveni&) = delete;
  TNastaveni& operator=(const TNastaveni&) = delete;

 private:
  std::unique_ptr<std::string> FPredchozi;
};

//! The names of the files in the folder, sorted.
std::vector<std::string> Soubory(const std::string& slozka);
//! The content of a file.
std::string Obsah(const std::string& soubor);

}  // namespace portal
