#include "plgUProc.h"

#include "plgFatal.h"
#include "plgFormat.h"
#include "plgFunkce.h"
#include "plgKatalogText.h"

using namespace plg_katalog;

namespace {

struct TDruhObjektu {
  const char* ChybiPrefix;
  const char* Vlastnik;
  // A format with one '%s' for the plug-in identifier; the other two texts are appended to the
  // name as they are.
  const char* ChybiIdentifikator;
};

constexpr TDruhObjektu kProcedura{" - chybí prefix v názvu uložené procedury!",
                                  " - uložená procedura musí mít vlastníka 'dbo.'!",
                                  " - chybí identifikátor '%s' v názvu uložené procedury!"};
constexpr TDruhObjektu kFunkce{" - chybí prefix v názvu uživatelské funkce!",
                               " - uživatelská funkce musí mít vlastníka 'dbo.'!",
                               " - chybí identifikátor '%s' v názvu uživatelské funkce!"};

bool Zacina(const std::string& s, const std::string& z) {
  return s.compare(0, z.size(), z) == 0;
}

// The prefix runs through the first underscore of the normalised name. With identifier "Abc",
// "usp_AbcTisk" becomes "DBO.USP_ABCTISK"; the prefix is "DBO.USP_" and the rest starts with
// "ABC", so the name passes. "sales.usp_AbcTisk" fails the owner rule.
std::string ChybaJmena(const std::string& puvodni, const std::string& identifikator, const TDruhObjektu& druh,
                       bool funkce) {
  const std::string jmeno = NormalizovaneJmenoObjektu(puvodni);
  const std::size_t podtrzitko = jmeno.find('_');
  if (podtrzitko == std::string::npos) return jmeno + druh.ChybiPrefix;
  const std::string prefix = jmeno.substr(0, podtrzitko + 1);
  if (!Zacina(prefix, "DBO.")) return jmeno + druh.Vlastnik;
  if (funkce && prefix == "DBO.HF_") return jmeno + " - uživatelská funkce nesmí začínat prefixem 'hf_'!";
  if (!identifikator.empty()) {
    // Procedures with these two prefixes need no identifier; functions get no such exemption.
    const bool hostitelsky = !funkce && (prefix == "DBO.HP_" || prefix == "DBO.EP_");
    if (!hostitelsky && !Zacina(jmeno.substr(prefix.size()), Velka(identifikator)))
      return jmeno + Format(druh.ChybiIdentifikator, {identifikator});
  }
  return {};
}

}  // namespace

std::string NormalizovaneJmenoObjektu(const std::string& jmeno) {
  std::string s;
  for (char c : Orizni(jmeno))
    if (c != '[' && c != ']') s += c;
  // "[dbo].[ep_Tisk]" and "ep_Tisk" both end as "DBO.EP_TISK".
  s = Velka(s);
  if (s.find('.') == std::string::npos) s = "DBO." + s;
  return s;
}

std::string ChybaJmenaUlozeneProcedury(const std::string& jmeno, const std::string& identifikator) {
  return ChybaJmena(jmeno, identifikator, kProcedura, false);
}

void KontrolaJmenaUlozeneProcedury(const std::string& jmeno, const std::string& identifikator) {
  if (std::string c = ChybaJmenaUlozeneProcedury(jmeno, identifikator); !c.empty()) ChybaBuildu(c);
}

std::string ChybaJmenaUzivatelskeFunkce(const std::string& jmeno, const std::string& identifikator) {
  return ChybaJmena(jmeno, identifikator, kFunkce, true);
}

void KontrolaJmenaUzivatelskeFunkce(const std::string& jmeno, const std::string& identifikator) {
  if (std::string c = ChybaJmenaUzivatelskeFunkce(jmeno, identifikator); !c.empty()) ChybaBuildu(c);
}

void SelfCheckUProc(const std::vector<TplgUlozenaProcedura>& procedury) {
  if (procedury.empty() || !procedury[0].Text.empty())
    ChybaKatalogu("První uložená procedura (s indexem 0) musí zůstat nedefinována - unita plgUProc !", {});
  for (int i = 1; i < int(procedury.size()); ++i) {
    const std::string& t = procedury[i].Text;
    if (Prazdny(t)) ChybaKatalogu("Uložená procedura %d není definována - unita plgUProc!", {i});
    if (!StejneBezVelikosti(t.substr(0, 11), "CREATE PROC"))
      ChybaKatalogu("Uložená procedura %d nezačíná CREATE PROC - unita plgUProc!", {i});
  }
}
