#include "plgAutoImport.h"

#include <chrono>
#include <cmath>
#include <filesystem>

#include "os/File.h"
#include "plgCestaPluginu.h"
#include "plgFormat.h"
#include "plgSqlLiteraly.h"
#include "plgVerzeVDB.h"

namespace {

//! The Czech name and the language pattern of a kind.
std::pair<const std::string&, const std::string&> jmenaDruhu(const TPluginKonfigBase& k, TplgDruhImportu d) {
  // `diOpisyN` leaves the switch and takes the return below it, so that the function ends in a
  // return for any value. The pair holds references into `k`, which must outlive it.
  switch (d) {
    case diFormulare:
      return {k.FAutoImp_Formulare_Cesky, k.FAutoImp_Formulare_Jazyk};
    case diFiltry:
      return {k.FAutoImp_Filtry_Cesky, k.FAutoImp_Filtry_Jazyk};
    case diFiltryN:
      return {k.FAutoImp_FiltryN_Cesky, k.FAutoImp_FiltryN_Jazyk};
    case diOpisy:
      return {k.FAutoImp_Opisy_Cesky, k.FAutoImp_Opisy_Jazyk};
    case diOpisyN:
      break;
  }
  return {k.FAutoImp_OpisyN_Cesky, k.FAutoImp_OpisyN_Jazyk};
}

bool jeSoubor(const std::filesystem::path& p) {
  std::error_code chyba;
  // The `error_code` overload turns a missing or unreadable path into false instead of an
  // exception.
  return std::filesystem::is_regular_file(p, chyba);
}

//! The day (days since 1899-12-30) of a date-time as the host hands it.
int denHodnoty(const Variant& v) {
  // The time of day is cut off: 45000.75 gives 45000. NULL or another kind gives 0, which makes a
  // file of any later day count as new.
  switch (v.kind()) {
    case Variant::Kind::DateTime:
      return static_cast<int>(std::floor(v.dateTime().value));
    case Variant::Kind::Double:
      return static_cast<int>(std::floor(v.toDouble()));
    default:
      return 0;
  }
}

}  // namespace

const std::array<TplgSkupinaImportu, 3>& SkupinyImportu() {
  static const std::array<TplgSkupinaImportu, 3> s{{
      {diFormulare, diFormulare, "DatumDistribTiskForm", 45, 1},
      {diFiltry, diFiltryN, "DatumDistribFiltru", 46, 2},
      {diOpisy, diOpisyN, "DatumDistribOpisu", 47, 2},
  }};
  return s;
}

std::string SouborDruhu(const TPluginKonfigBase& k, const std::string& slozkaPluginu, int legislativa,
                        TplgDruhImportu druh) {
  const auto [cesky, jazyk] = jmenaDruhu(k, druh);
  // Without a Czech name the kind is off, even when a language pattern is set.
  if (cesky.empty()) return {};
  const std::filesystem::path system = std::filesystem::path(slozkaPluginu) / "SYSTEM";
  std::filesystem::path kandidat = system / cesky;
  if ((legislativa == 1 || legislativa == 2) && !jazyk.empty()) {
    // Legislation 1 puts 4 into the pattern and 2 puts 7; a variant that is not on disk leaves the
    // Czech file as the candidate.
    const std::filesystem::path varianta = system / Format(jazyk, {legislativa == 1 ? 4 : 7});
    if (jeSoubor(varianta)) kandidat = varianta;
  }
  return jeSoubor(kandidat) ? kandidat.string() : std::string();
}

int DenZmenySouboru(const std::string& soubor) {
  using namespace std::chrono;
  const std::optional<year_month_day> zmena = os::localModificationDate(soubor);
  if (!zmena) return 0;
  return static_cast<int>((sys_days(*zmena) - sys_days(year{1899} / December / 30)).count());
}

TplgAutoImport::TplgAutoImport(const TOrbeno& H, int legislativa, std::string slozkaPluginu,
                               const TPluginKonfigBase& konfigurace)
    : FOrbeno(H), FLegislativa(legislativa), FSlozka(std::move(slozkaPluginu)), FKonfigurace(konfigurace) {}

int TplgAutoImport::UlozenyDen(const TplgSkupinaImportu& s) const {
  TObQuery q = FOrbeno.OtevriSQL(Format("SELECT %s FROM TabPluginInfo WHERE NazevSys=%s",
                                        {s.SloupecData, SqlNStr(FKonfigurace.FPluginSystemoveJmeno)}));
  return q.Konec() ? 0 : denHodnoty(q.Hodnota(0));
}

void TplgAutoImport::Najdi() {
  const auto& skupiny = SkupinyImportu();
  for (std::size_t i = 0; i < skupiny.size(); ++i) {
    FNove[i].reset();
    const TplgSkupinaImportu& s = skupiny[i];
    const std::string a = SouborDruhu(FKonfigurace, FSlozka, FLegislativa, s.DruhA);
    // For forms both kinds are the same, so `b` repeats `a` and changes nothing.
    const std::string b = SouborDruhu(FKonfigurace, FSlozka, FLegislativa, s.DruhB);
    if (a.empty() && b.empty()) continue;
    const int ulozeny = UlozenyDen(s);
    // One file per group and run: the second file waits for the next installation when the first is new.
    for (const std::string& soubor : {a, b}) {
      if (soubor.empty()) continue;
      // The stored day must be exceeded: with 45000 stored, a file of day 45000 is passed over and
      // one of 45001 is taken.
      if (const int den = DenZmenySouboru(soubor); den > ulozeny) {
        FNove[i] = TplgNovySoubor{soubor, den};
        break;
      }
    }
  }
}

bool TplgAutoImport::NecoNoveho() const {
  for (const auto& n : FNove)
    if (n) return true;
  return false;
}

void TplgAutoImport::Zpracuj(const std::array<bool, 3>& zaskrtnuto) {
  const auto& skupiny = SkupinyImportu();
  for (std::size_t i = 0; i < skupiny.size(); ++i) {
    if (!FNove[i]) continue;
    const TplgSkupinaImportu& s = skupiny[i];
    if (zaskrtnuto[i]) {
      // A failed import keeps the old date, so the file is offered again after the next installation.
      if (!FOrbeno.ImportSouboru(s.DruhHostitele, FNove[i]->Soubor)) continue;
    } else {
      ZapisDoZurnalu(FOrbeno, 1, 55, Hlaska(s.Popisek));
    }
    // Reached after an import and after a refusal alike, so a declined file is not offered again
    // until its day moves past the stored one.
    FOrbeno.SpustSQL(Format("UPDATE TabPluginInfo SET %s=%s WHERE NazevSys=%s",
                            {s.SloupecData, SqlDatum(com::DateTime{double(FNove[i]->Den)}),
                             SqlNStr(FKonfigurace.FPluginSystemoveJmeno)}));
  }
}
