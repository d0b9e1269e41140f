#include "plgKonfig.h"

#include "com/WideString.h"
#include "plgFatal.h"
#include "plgFormat.h"

TPluginKonfigBase::TPluginKonfigBase() = default;

// These steps call virtual methods of the derived class, which the base constructor could not
// reach, so they run only after construction has finished.
void TPluginKonfigBase::Create() {
  NastavHodnoty();
  if (std::string chyby = ChybyKonfigurace(); !chyby.empty()) ChybaBuildu("Chyby konfigurace\r" + chyby);
  OdvodAutoImport();
}

std::string TPluginKonfigBase::ChybyKonfigurace() const {
  std::string s;
  // Each format starts with %s, which takes the text gathered so far, so a new line lands at the
  // end and one pass can report several errors together.
  auto add = [&](const char* fmt) { s = Format(fmt, {s}); };
  if (FPluginClass_ID.isNull()) add("%s\r- nevyplneno FPluginClass_ID (GUID pluginu)");
  // The limit is measured by utf8Length rather than size(), because a letter such as "á" takes two
  // bytes in UTF-8.
  if (FPluginSystemoveJmeno.empty())
    add("%s\r- nevyplneno FPluginSystemoveJmeno");
  else if (com::utf8Length(FPluginSystemoveJmeno) > 30)
    add("%s\r- delka FPluginSystemoveJmeno muze byt max. 30 znaku");
  if (FPluginClassName.empty())
    add("%s\r- nevyplneno FPluginClassName");
  else if (com::utf8Length(FPluginClassName) > 30)
    add("%s\r- delka FPluginClassName muze byt max. 30 znaku");
  const std::string verejne = GetPluginVerejneJmeno();
  if (verejne.empty()) add("%s\r- nevyplneno GetPluginVerejneJmeno");
  // The public name's length line is not worded in the base; it follows the other length lines.
  else if (com::utf8Length(verejne) > 100)
    add("%s\r- delka GetPluginVerejneJmeno muze byt max. 100 znaku");
  if (FPluginPrefixTabulek.empty())
    add("%s\r- nevyplneno FPluginPrefixTabulek");
  else if (FPluginPrefixTabulek[0] == 'V')
    add("%s\r- FPluginPrefixTabulek nesmi zacinat na 'V'");
  else if (FPluginPrefixTabulek.rfind("hvw_", 0) == 0)
    add("%s\r- FPluginPrefixTabulek nesmi zacinat na 'hvw_'");
  if (FPluginMinimalniPozadovanaVerzeOrbenou == 0)
    add("%s\r- nevyplneno FPluginMinimalniPozadovanaVerzeOrbenou");
  if (FPluginMinimalniPozadovanaVerzeSQLServeru == 0)
    add("%s\r- nevyplneno FPluginMinimalniPozadovanaVerzeSQLServeru");
  else if (FPluginMinimalniPozadovanaVerzeSQLServeru < 0x09000000)
    add("%s\r- FPluginMinimalniPozadovanaVerzeSQLServeru - MS SQL 2005 ci nizsi uz nelze");
  return s;
}

// An empty base name leaves its derived names empty. The %.2d is plain text here and stays in the
// stored name as a placeholder: base "X" gives "X%.2d.HFMX", which the number 5 would turn into
// "X05.HFMX".
void TPluginKonfigBase::OdvodAutoImport() {
  if (const auto& b = FPluginAutoImp_FileName_Formulare; !b.empty()) {
    FAutoImp_Formulare_Cesky = b + "." + "HFMX";
    FAutoImp_Formulare_Jazyk = b + "%.2d." + "HFMX";
  }
  if (const auto& b = FPluginAutoImp_FileName_Filtry; !b.empty()) {
    FAutoImp_Filtry_Cesky = b + "." + "HFLX";
    FAutoImp_FiltryN_Cesky = b + "N." + "HFLX";
    FAutoImp_Filtry_Jazyk = b + "%.2d." + "HFLX";
    FAutoImp_FiltryN_Jazyk = b + "N%.2d." + "HFLX";
  }
  if (const auto& b = FPluginAutoImp_FileName_Opisy; !b.empty()) {
    FAutoImp_Opisy_Cesky = b + "." + "HDOX";
    FAutoImp_OpisyN_Cesky = b + "N." + "HDOX";
    FAutoImp_Opisy_Jazyk = b + "%.2d." + "HDOX";
    FAutoImp_OpisyN_Jazyk = b + "N%.2d." + "HDOX";
  }
}

std::string TPluginKonfigBase::PluginJazykoveDLL_Ext(unsigned jazyk) const {
  std::string s = PluginJazykoveDLL(jazyk);
  if (!s.empty()) return s;
  // For this plug-in, language 2 gives "PlugVorkan62UniKaprolintLng2.DLL".
  return Format("%sLng%d.DLL", {FPluginSystemoveJmeno, jazyk});
}

// ---- this plug-in ----

std::string TPluginKonfig::GetPluginVerejneJmeno() const {
  return "Univerzální plugin pro Kaprolint";
}

void TPluginKonfig::NastavHodnoty() {
  FPluginClass_ID = com::Guid::fromString("{0B8E5C6B-9F76-4097-B60F-A27DEC531A33}");
  FPluginSystemoveJmeno = "PlugVorkan62UniKaprolint";
  FPluginClassName = "GO";
  FPluginPrefixTabulek = "GTab";
  // Packs to 0x020020150101: major 2, minor 0, then the date, whose hex digits read like the
  // decimal date.
  FPluginMinimalniPozadovanaVerzeOrbenou = plgVerze(2, 0, 0x20150101);
  FPluginMinimalniPozadovanaVerzeSQLServeru = 0x0A000000;
}

std::string TPluginKonfig::PartnerIdentification() const {
  return "Vorkan";
}

TPluginKonfigBase& Konfigurace() {
  // If the factory throws, the static stays uninitialised and the next call tries again.
  // NastavHodnoty and the other steps of Create must not call Konfigurace, since re-entering this
  // initialisation is undefined behaviour.
  static std::unique_ptr<TPluginKonfigBase> k = VytvorKonfiguraci<TPluginKonfig>();
  return *k;
}
