// Who the plug-in is: the configuration base with defaults and validation, and this plug-in's values.
#pragma once
#include <QImage>
#include <cstdint>
#include <memory>
#include <string>

#include "com/Guid.h"
#include "plgOrbeno.h"

//! A host or plug-in version: major in bits 40-47, minor in 32-39, build date yyyymmdd as hex digits below.
using TplgVerze = std::uint64_t;
constexpr TplgVerze plgVerze(unsigned major, unsigned minor, std::uint32_t datum) {
  return (TplgVerze(major & 0xFF) << 40) | (TplgVerze(minor & 0xFF) << 32) | datum;
}

class TPluginKonfigBase {
 public:
  TPluginKonfigBase();
  virtual ~TPluginKonfigBase() = default;

  std::string FAutoImp_Formulare_Cesky, FAutoImp_Formulare_Jazyk;
  std::string FAutoImp_Filtry_Cesky, FAutoImp_FiltryN_Cesky, FAutoImp_Filtry_Jazyk, FAutoImp_FiltryN_Jazyk;
  std::string FAutoImp_Opisy_Cesky, FAutoImp_OpisyN_Cesky, FAutoImp_Opisy_Jazyk, FAutoImp_OpisyN_Jazyk;
  com::Guid FPluginClass_ID;
  std::string FPluginSystemoveJmeno;
  std::string FPluginClassName;
  std::string FPluginPrefixTabulek = "Tab";
  std::string FPluginIdentifikator;
  TplgVerze FPluginMinimalniPozadovanaVerzeOrbenou = 0;
  std::uint32_t FPluginMinimalniPozadovanaVerzeSQLServeru = 0x0A0009E3;
  std::string FPluginCopyrightVyrobce;
  std::uint16_t FPluginRokZacatkuVyvoje = 0;
  bool FPluginJeVyzadovanRestartOrbenou = true;
  std::string FPluginAutoImp_FileName_Formulare, FPluginAutoImp_FileName_Filtry,
      FPluginAutoImp_FileName_Opisy;

  virtual std::string GetPluginVerejneJmeno() const { return ""; }
  virtual std::string TechnickyPopisPluginu() const { return ""; }
  virtual std::string HistorieVerziPluginu() const { return ""; }
  //! A null image means no logo.
  virtual QImage LogoPluginu() const { return {}; }
  //! 0xFFFFFF (white) keeps the progress bar's default colour.
  virtual std::uint32_t BarvaPrubehu() const { return 0xFFFFFF; }
  virtual void NastavHodnoty() = 0;
  //! Completes construction: values, validation, derived names. Called once by the factory.
  virtual void Create();
  virtual void VlastniInicializacePluginu(const TOrbeno& H) {}
  virtual void ExtKomIDJeRovnoNule(const TOrbeno& H) {}
  virtual void PluginConfiguration(const TOrbeno& H) {}
  virtual std::string VlastniInstalacniSkript() const { return ""; }
  virtual bool VlastniInstalacniProcedura(const TOrbeno& H) { return true; }
  virtual std::string PluginJazykoveDLL(unsigned jazyk) const { return ""; }
  virtual std::string PartnerIdentification() const = 0;

  //! `PluginJazykoveDLL`, or "%sLng%d.DLL" with the system name when that is empty.
  std::string PluginJazykoveDLL_Ext(unsigned jazyk) const;
  //! The validation's error lines, each "\r- ..."; empty when the values are sound.
  std::string ChybyKonfigurace() const;
  //! The system name, a full stop and the class name ("PlugVorkan62UniKaprolint.GO").
  std::string SystemoveJmenoATrida() const { return FPluginSystemoveJmeno + "." + FPluginClassName; }

 private:
  void OdvodAutoImport();
};

class TPluginKonfig : public TPluginKonfigBase {
 public:
  std::string GetPluginVerejneJmeno() const override;
  void NastavHodnoty() override;
  std::string PartnerIdentification() const override;
  //! The configuration command of the plug-in menu opens the configuration browse.
  void VlastniInicializacePluginu(const TOrbeno& H) override;
};

//! The view of the configuration table, whose browse the configuration command opens.
inline constexpr const char* PohledKonfigurace = "hvw_GTabKonfiguraceUniKaprolint";

//! The single configuration object, created (and validated) on first use.
TPluginKonfigBase& Konfigurace();
//! Creates a configuration of type T as the factory does: construct, then Create.
template <class T>
std::unique_ptr<T> VytvorKonfiguraci() {
  auto k = std::make_unique<T>();
  k->Create();
  return k;
}
