#include "Paletizace.h"

#include "PolozkyPrijemkySql.h"
#include "manjed/plgManJed.h"
#include "plgChyba.h"
#include "plgSqlPrikazy.h"
#include "spolecne/SkladPomocne.h"

namespace prijem {

namespace {

// SSCC (goods number, goods name, batch name); missing values leave their parts empty.
std::vector<TPolozkaPalet> Krabice(TObQuery q) {
  std::vector<TPolozkaPalet> r;
  for (; q && !q.Konec(); q.Dalsi())
    r.push_back({q.Hodnota(1).toUtf8() + " (" + q.Hodnota(2).toUtf8() + " " + q.Hodnota(3).toUtf8() + " " +
                     q.Hodnota(4).toUtf8() + ")",
                 spolecne::Cislo(q.Hodnota(0))});
  return r;
}

}  // namespace

TPaletizace::TPaletizace(TOrbeno H, long long idPolozky, bool realizovano)
    : FOrbeno(std::move(H)), FIDPolozky(idPolozky), FJenCteni(realizovano) {
  if (TObQuery q = FOrbeno.OtevriSQL(SqlDokladPolozky(FIDPolozky)); q && !q.Konec())
    FIDDokladu = spolecne::Cislo(q.Hodnota(0));
  NactiPalety();
}

TPovoleniPaletizace TPaletizace::Povoleni() const {
  if (!FJenCteni) return {};
  return {.Seznamy = false, .Novy = false, .Zrusit = false, .Pridat = false, .Odebrat = false, .Tisk = true};
}

void TPaletizace::NactiPalety() {
  FPalety = {{kNepriazenaBaleni, std::nullopt}};
  for (TObQuery q = FOrbeno.OtevriSQL(SqlPaletyDokladu(FIDDokladu)); q && !q.Konec(); q.Dalsi())
    FPalety.push_back({q.Hodnota(1).toUtf8(), spolecne::Cislo(q.Hodnota(0))});
  FObsah.clear();
}

void TPaletizace::NactiObsah(const std::vector<int>& vybranePalety) {
  FObsah.clear();
  if (vybranePalety.size() != 1 || vybranePalety.front() < 0 ||
      vybranePalety.front() >= static_cast<int>(FPalety.size()))
    return;
  const TPolozkaPalet& p = FPalety[vybranePalety.front()];
  FObsah = Krabice(FOrbeno.OtevriSQL(p.ID ? SqlObsahPalety(*p.ID) : SqlNepriazenaBaleni(FIDDokladu)));
}

std::optional<long long> TPaletizace::JedinaPaleta(const std::vector<int>& vybranePalety) const {
  if (vybranePalety.size() != 1 || vybranePalety.front() < 0 ||
      vybranePalety.front() >= static_cast<int>(FPalety.size()))
    return std::nullopt;
  return FPalety[vybranePalety.front()].ID;
}

int TPaletizace::PrehledManJed() const {
  const int cislo = manjed::CisloPrehledu(FOrbeno, manjed::vwManJed);
  if (cislo == 0)
    throw EPlgChyba(std::string("Přehled manipulačních jednotek (") + manjed::vwManJed +
                    ") není v Orbenu registrován.");
  return cislo;
}

void TPaletizace::Novy() {
  if (FJenCteni) return;
  TObQuery q = FOrbeno.OtevriSQL(SqlNovaPaleta(FIDPolozky));
  if (!q || q.Konec() || spolecne::Cislo(q.Hodnota(0)) == 0) return;
  FPalety.push_back({q.Hodnota(1).toUtf8(), spolecne::Cislo(q.Hodnota(0))});
}

void TPaletizace::Pridat(const std::vector<int>& vybranePalety) {
  if (FJenCteni) return;
  const auto paleta = JedinaPaleta(vybranePalety);
  if (!paleta) return;
  const std::string vybrane = FOrbeno.VyberZaznamy(
      PrehledManJed(), "ID", PodminkaNepriazenychKrabic(manjed::vwManJed, FIDDokladu), kTitulekVyberu);
  if (!RozeberSeznamID(vybrane).empty()) {
    FillIdTempTable(FOrbeno, vybrane, "#Oznacene");
    FOrbeno.SpustSQL(SqlNaPaletu(*paleta));
  }
  NactiObsah(vybranePalety);
}

void TPaletizace::Odebrat(const std::vector<int>& vybranePalety, const std::vector<int>& vybraneKrabice) {
  if (FJenCteni) return;
  std::string davka;
  for (int i : vybraneKrabice)
    if (i >= 0 && i < static_cast<int>(FObsah.size()) && FObsah[i].ID)
      davka += (davka.empty() ? "" : "\r") + SqlZPalety(*FObsah[i].ID);
  if (!davka.empty()) FOrbeno.SpustSQL(davka);
  NactiObsah(vybranePalety);
}

void TPaletizace::Zrusit(const std::vector<int>& vybranePalety) {
  if (FJenCteni) return;
  for (int i : vybranePalety) {
    if (i < 0 || i >= static_cast<int>(FPalety.size()) || !FPalety[i].ID) continue;
    TObQuery q = FOrbeno.OtevriSQL(SqlPaletaNese(*FPalety[i].ID));
    if (q && !q.Konec() && spolecne::Cislo(q.Hodnota(0)) == 1) {
      FOrbeno.Informace("Položku " + FPalety[i].Text +
                        " nelze odstranit, protože má na sobě navázané krabice.");
      continue;
    }
    FOrbeno.SpustSQL(SqlSmazaniPalety(*FPalety[i].ID));
  }
  NactiPalety();
}

void TPaletizace::Tisk(const std::vector<int>& vybranePalety) {
  std::vector<TPolozkaPalet> vybrane;
  for (int i : vybranePalety)
    if (i >= 0 && i < static_cast<int>(FPalety.size())) vybrane.push_back(FPalety[i]);
  if (vybrane.empty()) return;
  TObQuery q = FOrbeno.OtevriSQL(SqlTiskovyFormular());
  if (!q || q.Konec() || q.Hodnota(0).isNullOrEmpty()) {
    FOrbeno.Informace("Nelze provést tisk. V konfiguraci pluginu není specifikován tiskový formulář.");
    return;
  }
  const int formular = static_cast<int>(q.Hodnota(0).toInt64());
  const int prehled = PrehledManJed();
  for (const TPolozkaPalet& p : vybrane) {
    if (p.ID)
      FOrbeno.Tisk(prehled, formular, PodminkaTiskuJednotky(*p.ID));
    else
      FOrbeno.OtevriPrehled(prehled, PodminkaNepriazenychKrabic(manjed::vwManJed, FIDDokladu));
  }
}

}  // namespace prijem
