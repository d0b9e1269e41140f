// The standard actions of a plug-in browse: New, Edit and Delete of its record with the lock of the row.
#include <cmath>

#include "TSpravceOrbenou.h"
#include "plgAkce.h"
#include "plgEditOtevreni.h"
#include "plgFormat.h"
#include "plgHlasky.h"
#include "plgKatalogText.h"
#include "plgPrehledyPluginu.h"
#include "plgSqlLiteraly.h"
#include "plgSqlPrikazy.h"

namespace {

// A new record with the table's after-insert script: both in one transaction, the new ID selected last.
const char* const kVlozeniSeSkriptem =
    // clang-format off
    "BEGIN TRANSACTION\r"
    "DECLARE @ID %s\r"
    "%s\r"
    "IF @@ERROR<>0 GOTO CHYBAROLLBACK\r"
    "SET @ID=SCOPE_IDENTITY()\r"
    "%s\r"
    "IF @@ERROR<>0 GOTO CHYBAROLLBACK\r"
    "COMMIT\r"
    "SELECT @ID\r"
    "GOTO KONEC\r"
    "CHYBAROLLBACK:\r"
    "ROLLBACK\r"
    "KONEC:";
// clang-format on

// A changed record with the table's after-update script: both in one transaction, the ID selected last.
const char* const kUlozeniSeSkriptem =
    // clang-format off
    "BEGIN TRANSACTION\r"
    "DECLARE @ID %s\r"
    "%s\r"
    "IF @@ERROR<>0 GOTO CHYBAROLLBACK\r"
    "SET @ID=%s\r"
    "%s\r"
    "IF @@ERROR<>0 GOTO CHYBAROLLBACK\r"
    "COMMIT\r"
    "SELECT @ID\r"
    "GOTO KONEC\r"
    "CHYBAROLLBACK:\r"
    "ROLLBACK\r"
    "KONEC:";
// clang-format on

}  // namespace
#include "plgText.h"

using plg_katalog::StejneBezVelikosti;

namespace {

bool JeIdentita(const TplgAtributTabulky& a) {
  return a.Typ == taIdentity || a.Typ == taIdentity64;
}

}  // namespace

TplgAkcePrehledu::TplgAkcePrehledu(const TplgVytvoreniAkci& v)
    : FOrbeno(v.Orbeno),
      FKatalog(v.Katalog ? *v.Katalog : Katalog()),
      FBrowse(v.ExtAkce ? bZadny : v.Browse),
      FExtAkce(v.ExtAkce),
      FPlgEditorClass(v.EditorClass),
      FOtevriEditor([this](const TplgTabulkaDef& t, TplgQuery& z, bool, bool& zmena) {
        return OtevriEditorPrehledu(*this, t, z, zmena);
      }) {
  FJmenoTridy = v.JmenoTridy;
  SpravceOrbenou().NastavAkce(FOrbeno, this);
  const TplgVychoziNastaveniBrowse* b = FKatalog.DefiniceBrowse(FBrowse);
  if (FBrowse != bZadny && b) {
    FTabulka = b->HlavniTabulka;
    FSetrideneAtributy = FKatalog.SeznamAtributu(FTabulka);
    if (!Orizni(b->GUID_ActionNew).empty())
      PridejAkciTxt("ActionNew", 11, true, 0, false, "", kzpNikdy, 113, 10, b->GUID_ActionNew,
                    [this] { ActionNew(); });
    if (!Orizni(b->GUID_ActionEdit).empty())
      PridejAkciTxt("ActionEdit", 12, true, 0, false, "", kzpNikdy, 13, 10, b->GUID_ActionEdit,
                    [this] { ActionEdit(); });
    if (!Orizni(b->GUID_ActionDelete).empty())
      PridejAkciTxt("ActionDelete", 13, true, 0, false, "", kzpNikdy, 46, 10, b->GUID_ActionDelete,
                    [this] { ActionDelete(); });
  }
}

TplgAkcePrehledu::~TplgAkcePrehledu() {
  if (SpravceOrbenou().VratAkcePrehledu(FOrbeno) == this) SpravceOrbenou().NastavAkce(FOrbeno, nullptr);
}

void TplgAkcePrehledu::OnNovaVeta(std::vector<TplgPole>&, bool&, bool) {}
std::string TplgAkcePrehledu::AfterInsertSkript() {
  return "";
}
std::string TplgAkcePrehledu::AfterUpdateSkript() {
  return "";
}

bool TplgAkcePrehledu::MuzeStandardniAkci() const {
  const TplgTabulkaDef* t = Tabulka();
  if (!t || (t->DalsiVlastnosti & plgTabNeniVDB)) return false;
  return JePohledPluginu(FOrbeno.JmenoPrehledu());
}

bool TplgAkcePrehledu::MaBlokovani() const {
  return FKatalog.NajdiAtribut(FTabulka, "BlokovaniEditoru") != nullptr;
}

bool TplgAkcePrehledu::MaIdentitu64() const {
  const TplgTabulkaDef* t = Tabulka();
  if (t)
    for (const TplgAtributTabulky& a : t->Atributy)
      if (a.Typ == taIdentity64) return true;
  return false;
}

std::optional<long long> TplgAkcePrehledu::AktualniID() const {
  const Variant id = FOrbeno.AktualniID();
  if (id.isNullOrEmpty()) return std::nullopt;
  const std::vector<long long> ids = RozeberSeznamID(id.toUtf8());
  if (ids.size() != 1) throw EPlgChyba("Chybné ID řádku: " + id.toUtf8());
  return ids.front();
}

std::string TplgAkcePrehledu::SkriptSmazani(bool sTestemZamku) const {
  const TplgTabulkaDef& t = *Tabulka();
  std::string test;
  if (sTestemZamku && MaBlokovani())
    test = Format(
        // clang-format off
        "IF EXISTS(SELECT*FROM %s WHERE ID=@ID AND BlokovaniEditoru IS NOT NULL)\r"
        "BEGIN\r"
        "RAISERROR(%s, 16, 1)\r"
        "RETURN\r"
        "END\r",
        // clang-format on
        {t.JmenoSys, SqlNStr(Hlaska(121))});
  // A 64-bit identity needs a variable as wide as its IDs.
  std::string skript = Format("DECLARE @ID %s\rSET @ID = %%s\r%s", {MaIdentitu64() ? "BIGINT" : "INT", test});
  if (!Orizni(t.TriggerBeforeDelete).empty())
    return Format(
        // clang-format off
        "%s\r"
        "DECLARE @Mazat BIT\r"
        "SET @Mazat = 1\r"
        "BEGIN TRANSACTION\r"
        "%s\r"
        "IF @@ERROR <> 0 GOTO CHYBAROLLBACK\r"
        "IF @Mazat = 1\r"
        "BEGIN\r"
        "DELETE %s WHERE ID=@ID\r"
        "IF @@ERROR <> 0 GOTO CHYBAROLLBACK\r"
        "END\r"
        "IF @@TRANCOUNT <> 0 COMMIT\r"
        "RETURN\r"
        "CHYBAROLLBACK:\r"
        "IF @@TRANCOUNT <> 0 ROLLBACK",
        // clang-format on
        {skript, t.TriggerBeforeDelete, t.JmenoSys});
  return Format("%s\rDELETE %s WHERE ID=@ID", {skript, t.JmenoSys});
}

namespace {
// The delete script with the ID in its one placeholder; the rest of the script is left as it is, so that
// percent signs of a before-delete text stay untouched.
std::string SkriptProID(const std::string& skript, long long id) {
  const std::size_t i = skript.find("%s");
  return skript.substr(0, i) + std::to_string(id) + skript.substr(i + 2);
}

std::optional<long long> PrvniHodnota(const TObQuery& q) {
  if (!q || q.Konec()) return std::nullopt;
  const Variant v = q.Hodnota(0);
  if (v.isNullOrEmpty()) return std::nullopt;
  if (v.kind() == Variant::Kind::Text) {
    const std::vector<long long> id = RozeberSeznamID(v.toUtf8());
    if (id.size() != 1) throw EPlgChyba("Server nevrátil ID záznamu, ale " + v.toUtf8() + "!");
    return id.front();
  }
  const double d = v.toDouble();
  return v.kind() == Variant::Kind::Double ? static_cast<long long>(std::llround(d)) : v.toInt64();
}
}  // namespace

long long TplgAkcePrehledu::VlozZaznam() {
  const TplgTabulkaDef& t = *Tabulka();
  std::string jmena, hodnoty;
  for (const TplgPole& p : FMemDataSet.Pole()) {
    if (p.Hodnota.isNullOrEmpty() || (p.Atribut && JeIdentita(*p.Atribut))) continue;
    jmena += (jmena.empty() ? "" : ",") + p.Jmeno;
    hodnoty += (hodnoty.empty() ? "" : ",") + SqlLiteralPole(p);
  }
  // A record whose every field is Null takes the table's defaults.
  const std::string insert = jmena.empty() ? Format("INSERT %s DEFAULT VALUES", {t.JmenoSys})
                                           : Format("INSERT %s(%s)VALUES(%s)", {t.JmenoSys, jmena, hodnoty});
  const std::string po = AfterInsertSkript();
  const std::string sql = po.empty()
                              ? Format("%s\rSELECT SCOPE_IDENTITY()", {insert})
                              : Format(kVlozeniSeSkriptem, {MaIdentitu64() ? "BIGINT" : "INT", insert, po});
  const auto id = PrvniHodnota(FOrbeno.OtevriSQL(sql));
  FMemDataSet.VynulujZmeny();
  if (!id) throw EPlgChyba("Nový záznam tabulky " + t.JmenoSys + " nevrátil své ID!");
  return *id;
}

std::optional<long long> TplgAkcePrehledu::UlozZmeny(long long id, bool zmenaEditoru) {
  const TplgTabulkaDef& t = *Tabulka();
  std::string seznam;
  for (const TplgPole& p : FMemDataSet.Pole()) {
    if (!p.Atribut || JeIdentita(*p.Atribut)) continue;
    std::string hodnota;
    if (zmenaEditoru && StejneBezVelikosti(p.Jmeno, "Zmenil"))
      hodnota = "SUSER_SNAME()";
    else if (zmenaEditoru && StejneBezVelikosti(p.Jmeno, "DatZmeny"))
      hodnota = "GETDATE()";
    else if (StejneBezVelikosti(p.Jmeno, "BlokovaniEditoru") || FieldWasChanged(p))
      hodnota = SqlLiteralPole(p);
    else
      continue;
    seznam = Format("%s,\r%s=%s", {seznam, p.Jmeno, hodnota});
  }
  if (seznam.empty()) {
    FMemDataSet.VynulujZmeny();
    return std::nullopt;
  }
  seznam.erase(0, 1);
  const std::string idText = std::to_string(id);
  const std::string update = Format("UPDATE %s SET %s\rWHERE %s=%s", {t.JmenoSys, seznam, "ID", idText});
  const std::string po = AfterUpdateSkript();
  const std::string sql =
      po.empty() ? Format("%s\rSELECT %s", {update, idText})
                 : Format(kUlozeniSeSkriptem, {MaIdentitu64() ? "BIGINT" : "INT", update, idText, po});
  // The changes count as written only once the server took them; a failed write keeps them to retry.
  const std::optional<long long> vysledek = PrvniHodnota(FOrbeno.OtevriSQL(sql));
  FMemDataSet.VynulujZmeny();
  return vysledek;
}

void TplgAkcePrehledu::ActionNew() {
  if (!MuzeStandardniAkci()) return;
  const TplgTabulkaDef& t = *Tabulka();
  FLastID.reset();
  FMemDataSet.VytvorPole(t);
  FMemDataSet.VlozRadek(TRezimZaznamu::rzNovy);
  for (TplgPole& p : FMemDataSet.Pole()) {
    const TplgAtributTabulky& a = *p.Atribut;
    if (!p.Hodnota.isNullOrEmpty() || a.NULL_ == nNULL || !Orizni(a.ServerDEFAULT).empty() || JeIdentita(a))
      continue;
    switch (p.Druh) {
      case TDruhPole::dpText8:
      case TDruhPole::dpMemo8:
      case TDruhPole::dpTextW:
      case TDruhPole::dpMemoW:
        FMemDataSet.NastavHodnotu(p, Variant::fromUtf8(""));
        break;
      case TDruhPole::dpBinary:
      case TDruhPole::dpDateTime:
        break;
      default:
        FMemDataSet.NastavHodnotu(p, Variant(std::int32_t(0)));
    }
  }
  bool prerusit = false;
  OnNovaVeta(FMemDataSet.Pole(), prerusit, true);
  if (prerusit) return;

  FPredvlozene.reset();
  FNovyUlozen = false;
  if (MaBlokovani() && !(t.DalsiVlastnosti & plgTabZapisAzPoPotvrzeni)) {
    FMemDataSet.NastavHodnotu(FMemDataSet.PoleJmenem("BlokovaniEditoru"),
                              Variant(std::int32_t(FOrbeno.HodnotaZamku())));
    FPredvlozene = VlozZaznam();
    if (TplgPole* id = FMemDataSet.NajdiPole("ID"))
      TplgQuery::NactiHodnotu(*id, Variant(std::int64_t(*FPredvlozene)));
    // The final save releases the lock.
    TplgQuery::NactiHodnotu(FMemDataSet.PoleJmenem("BlokovaniEditoru"), Variant::null());
    FMemDataSet.VynulujZmeny();
  }
  // A pre-inserted row that is not saved in the end is deleted again, also when the editor fails.
  const auto smazPredvlozene = [this] {
    if (FPredvlozene && !FNovyUlozen) FOrbeno.SpustSQL(SkriptProID(SkriptSmazani(false), *FPredvlozene));
    FPredvlozene.reset();
  };
  bool zmena = false;
  FEditorOtevren = true;
  bool ok = false;
  try {
    ok = FOtevriEditor(t, FMemDataSet, false, zmena);
    // The editor form writes the record before it closes; an editor that does not is written for here.
    if (ok && !FNovyUlozen) UlozZaznamEditoru(FMemDataSet, zmena);
  } catch (...) {
    FEditorOtevren = false;
    try {
      smazPredvlozene();
    } catch (...) {
    }
    throw;
  }
  FEditorOtevren = false;
  if (!ok) smazPredvlozene();
  FPredvlozene.reset();
  FOrbeno.Obnov(-1);
  if (FLastID) FOrbeno.NajdiRadek("ID", Variant(std::int64_t(*FLastID)));
}

void TplgAkcePrehledu::UlozZaznamEditoru(const TplgQuery& zaznam, bool zmena) {
  if (!FEditorOtevren || &zaznam != &FMemDataSet) return;
  if (FMemDataSet.Rezim() == TRezimZaznamu::rzNovy) {
    if (FNovyUlozen) return;
    if (FPredvlozene) {
      const std::optional<long long> id = UlozZmeny(*FPredvlozene, zmena);
      FLastID = id ? id : FPredvlozene;
    } else {
      FLastID = VlozZaznam();
    }
    FNovyUlozen = true;
  } else {
    UkonciZaznam(true, zmena);
  }
}

bool TplgAkcePrehledu::NactiZaznamRadku() {
  FIDZaznamu.reset();
  FZamekAkce = false;
  const auto id = AktualniID();
  if (!id) return false;
  const TplgTabulkaDef& t = *Tabulka();
  if (FMemDataSet.Pole().empty()) FMemDataSet.VytvorPole(t);
  std::string jmena;
  for (const TplgPole& p : FMemDataSet.Pole()) jmena += (jmena.empty() ? "" : ",") + p.Jmeno;
  TObQuery q = FOrbeno.OtevriSQL(
      Format("SELECT %s FROM %s WHERE %s=%s", {jmena, t.JmenoSys, "ID", std::to_string(*id)}));
  if (!q || q.Konec()) return false;
  FMemDataSet.VlozRadek(TRezimZaznamu::rzExistujici);
  for (std::size_t i = 0; i < FMemDataSet.Pole().size(); ++i)
    TplgQuery::NactiHodnotu(FMemDataSet.Pole()[i], q.Hodnota(static_cast<int>(i)));

  if (MaBlokovani()) {
    TplgPole& zamek = FMemDataSet.PoleJmenem("BlokovaniEditoru");
    if (zamek.Hodnota.isNullOrEmpty()) {
      FMemDataSet.NastavHodnotu(zamek, Variant(std::int32_t(FOrbeno.HodnotaZamku())));
      UlozZmeny(*id, false);
      FZamekAkce = true;
      TplgQuery::NactiHodnotu(zamek, Variant::null());
    } else {
      FMemDataSet.NastavRezim(TRezimZaznamu::rzBlokovanyJinym);
    }
  }
  FMemDataSet.VynulujZmeny();
  FIDZaznamu = *id;
  return true;
}

void TplgAkcePrehledu::UkonciZaznam(bool ulozit, bool zmena) {
  if (!FIDZaznamu) return;
  const long long id = *FIDZaznamu;
  if (ulozit && FMemDataSet.Rezim() != TRezimZaznamu::rzBlokovanyJinym) {
    FLastID = UlozZmeny(id, zmena);
  } else if (FZamekAkce) {
    // Only the lock this action took is released; another user's lock stays.
    FOrbeno.SpustSQL(Format("UPDATE %s SET BlokovaniEditoru=NULL WHERE %s=%s",
                            {Tabulka()->JmenoSys, "ID", std::to_string(id)}));
  }
  // A write that failed leaves the record as it was, to be saved or released again.
  FIDZaznamu.reset();
  FZamekAkce = false;
}

void TplgAkcePrehledu::ActionEdit() {
  if (!MuzeStandardniAkci()) return;
  const TplgTabulkaDef& t = *Tabulka();
  FLastID.reset();
  FMemDataSet.VytvorPole(t);
  if (!NactiZaznamRadku()) return;
  const bool jenCteni = FMemDataSet.Rezim() == TRezimZaznamu::rzBlokovanyJinym;
  bool zmena = false;
  FEditorOtevren = true;
  bool ok = false;
  try {
    ok = FOtevriEditor(t, FMemDataSet, jenCteni, zmena);
  } catch (...) {
    FEditorOtevren = false;
    // A failure inside the editor leaves no lock of this action behind.
    try {
      UkonciZaznam(false, false);
    } catch (...) {
    }
    throw;
  }
  FEditorOtevren = false;
  // The editor may have moved to other rows: what it ends with is the record loaded last.
  UkonciZaznam(ok, zmena);
  FOrbeno.Obnov(0);
}

void TplgAkcePrehledu::ActionDelete() {
  if (!MuzeStandardniAkci()) return;
  const auto aktualni = AktualniID();
  if (!aktualni) return;
  const std::vector<long long> ids = OznaceneRadky(FOrbeno);
  if (ids.empty()) return;
  const std::string otazka = ids.size() == 1 ? Hlaska(5) : Format("%s (%d) ?", {Hlaska(6), int(ids.size())});
  if (FOrbeno.Dotaz(otazka, orbeno::dtAnoNe) != orbeno::doAno) return;
  const std::string skript = SkriptSmazani(true);
  try {
    for (long long id : ids) FOrbeno.SpustSQL(SkriptProID(skript, id));
  } catch (...) {
    FOrbeno.Obnov(-1);
    throw;
  }
  FOrbeno.Obnov(-1);
}

long long TplgAkcePrehledu::NajdiPrvniVolny(const std::string& ATabulka, const std::string& AAtribut,
                                            const std::string& AWHERE, int AMin, int AMax,
                                            bool APlnitMezery) {
  if (AMax < AMin || Orizni(ATabulka).empty()) return -1;
  TObQuery q = FOrbeno.OtevriSQL(
      Format("EXEC dbo.hp_NajdiPrvniVolny %s,%s,%d,%d,%s,0,%d",
             {SqlNStr(ATabulka), SqlNStr(AAtribut), AMin, AMax, SqlNStr(AWHERE), APlnitMezery ? 1 : 0}));
  const auto v = PrvniHodnota(q);
  if (!v || *v < AMin || *v > AMax) return -1;
  return *v;
}

bool TplgAkcePrehledu::GetIDHlavicky(Variant& IDHlavicky) {
  const TOrbeno vlastnik = SpravceOrbenou().VratVlastnika(FOrbeno);
  if (!vlastnik) {
    FOrbeno.Chyba("NastavIDHlavickyDoRadku: Není přiřazen OrbenoVlastnik!");
    return false;
  }
  TplgAkcePrehledu* akce = SpravceOrbenou().VratAkcePrehledu(vlastnik);
  if (akce && akce->ZaznamEditoru()) {
    const TplgPole* id = akce->ZaznamEditoru()->NajdiPole("ID");
    IDHlavicky = id ? id->Hodnota : Variant::null();
  } else {
    IDHlavicky = vlastnik.AktualniID();
  }
  return true;
}

bool TplgAkcePrehledu::NastavIDHlavickyDoRadku(TplgPole& FieldNaRadku) {
  Variant id;
  if (!GetIDHlavicky(id)) return false;
  FMemDataSet.NastavHodnotu(FieldNaRadku, id);
  return true;
}
