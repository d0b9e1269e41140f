// Where the translation portal is and how to talk to it: one setting with compiled-in defaults that the
// environment variable PLUGVORKAN62UNIKAPROLINT_PREKLADY overrides.
#pragma once
#include <array>
#include <string>

//! The environment variable that overrides the portal setting: a JSON object with any of the keys
//! "endpoint", "namespace", "fileKinds", "timeout", "ca" and "allowInsecure".
inline constexpr const char* plgPromennaPortalu = "PLUGVORKAN62UNIKAPROLINT_PREKLADY";
//! The path of the service on the portal's endpoint.
inline constexpr const char* plgCestaSluzbyPortalu = "/preklady/wsTranslationPortal.asmx";
//! The number of members of the portal's file-kind enumeration.
inline constexpr int plgPocetDruhuSouboru = 8;
//! The file kind of a plug-in's packed language library.
inline constexpr int plgDruhJazykovaKnihovnaPluginu = 2;

//! The portal setting.
struct TplgNastaveniPortalu {
  //! Scheme, host and optionally port: "https://host[:port]"; "http://" only with PovolitNesifrovane.
  std::string Endpoint = "https://preklady.orbeno.cz";
  //! The service namespace; the SOAP action of an operation is the namespace followed by its name.
  std::string Namespace = "http://preklady.orbeno.cz/ws/";
  //! The names of the members of the portal's file-kind enumeration, in order.
  std::array<std::string, plgPocetDruhuSouboru> DruhySouboru = {
      "Nic", "JadroDLL", "PluginZIP", "JadroZIP", "PluginDLL", "Formulare", "Napoveda", "Ostatni"};
  //! Longest time one call may take, in seconds (1 to 3600).
  int Timeout = 120;
  //! A PEM file of the certification authorities to trust instead of the system's; empty for the system's.
  std::string CA;
  //! "allowInsecure": true says plainly that an "http://" endpoint, with the password in clear text, is
  //! wanted; without it such an endpoint is refused.
  bool PovolitNesifrovane = false;

  //! The address of the service.
  std::string Url() const { return Endpoint + plgCestaSluzbyPortalu; }
  //! True when the endpoint asks for plain HTTP.
  bool BezTls() const;
};

//! The refusal of an "http://" endpoint that the setting does not allow.
std::string TextNesifrovanehoEndpointu(const TplgNastaveniPortalu& n);
//! The warning shown before the password goes to an "http://" endpoint that the setting allows.
std::string VarovaniNesifrovanehoEndpointu(const TplgNastaveniPortalu& n);

//! The defaults overridden by the JSON object `prepis` (empty: the defaults); EPlgChyba names a value
//! that cannot be used.
TplgNastaveniPortalu NactiNastaveniPortalu(const std::string& prepis);
//! The setting in force: the defaults overridden by the environment variable when it is set.
TplgNastaveniPortalu NastaveniPortalu();
