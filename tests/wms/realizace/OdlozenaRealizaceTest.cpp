// The realization queue's actions through the entry: the bulk realization with its progress window, the
// manual realization with its claim, the result list and the transaction balance, and two users at once.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include "FrontaRealizace.h"
#include "TAkce.h"
#include "TAkceList.h"
#include "ui/ObModal.h"
#include "wms/VyrobaARealizaceTestPomocne.h"

namespace vyroba_test {
namespace {

const int kPrehled = 100005;
const char* const kView = "hvw_GTabOpozdenaRealizace";
const char* const kGuidHromadne = "{042302DD-AC33-4C36-B01E-A8B80FFF0505}";
const char* const kGuidRucne = "{A9D307D7-BED8-4D7B-B8E1-A009FF83BB19}";

const std::string kCekajici =
    "(StavRealizace is null or (StavRealizace=1 /*and isnull(PocetPokusu, 0)<3*/)) and ID in (select ID from "
    "#OznId)";
const std::string kPocet = "select count(*) from GTabOpozdenaRealizace where " + kCekajici;
const std::string kPrvni = "select top 1 ID from GTabOpozdenaRealizace with (tablockx) where " + kCekajici;
const char* const kCommit = "if @@TRANCOUNT>0 commit";

//! One row of the result list as the user read it: state and the texts of its first line.
struct TRadekSeznamu {
  int Stav;
  std::string Doklad, Chyba;
  bool operator==(const TRadekSeznamu&) const = default;
};
std::ostream& operator<<(std::ostream& o, const TRadekSeznamu& r) {
  return o << r.Stav << " " << r.Doklad << " / " << r.Chyba;
}

//! Reads every result list the action leaves for the user and closes it with OK, as the user would.
struct TCteniSeznamu {
  std::vector<std::vector<TRadekSeznamu>> seznamy;
  std::vector<std::string> titulky;
  //! Set while the list waited: the number of batches the connection had sent by then.
  std::function<void()> priCekani;
  obui::ScopedModalDriver ovladac{[this](QDialog& d) {
    auto* l = dynamic_cast<TAkceList*>(&d);
    if (!l) return int(QDialog::Rejected);
    EXPECT_TRUE(l->isVisible());
    EXPECT_EQ(l->ButtonOK->text().toStdString(), "OK");
    EXPECT_TRUE(l->ButtonOK->isEnabled());
    titulky.push_back(l->windowTitle().toStdString());
    std::vector<TRadekSeznamu> radky;
    for (std::size_t i = 0; i < l->Radky().PocetRadku(); ++i) {
      const TRadekMrizky& r = l->Radky().Radek(i);
      radky.push_back({r.Stav, r.Texty.at(0), r.Texty.at(1)});
    }
    seznamy.push_back(radky);
    if (priCekani) priCekani();
    l->ButtonOK->click();
    return int(QDialog::Accepted);
  }};
};

class OdlozenaRealizaceTest : public TAkceTest {};

TEST_F(OdlozenaRealizaceTest, ManualRealizationClaimsEachRecordInItsOwnTransactionAndListsTheResults) {
  db.answer(PripravaOznacenych("#OznId"), {});
  // Two waiting records of three marked; the third is already realized and never counts.
  for (int pocet : {2, 1, 0}) {
    host::ScriptedRule r;
    r.exact = kPocet;
    r.results = {Radek({Cislo(pocet)})};
    r.times = 1;
    db.add(std::move(r));
  }
  for (int id : {11, 12}) {
    host::ScriptedRule r;
    r.exact = kPrvni;
    r.results = {Radek({Cislo(id)})};
    r.times = 1;
    db.add(std::move(r));
  }
  db.answer(
      "select IDDokZbo, isnull(IDPohybManJedPrevod, -1), convert(int, RealizovatNavazDoklad) from "
      "GTabOpozdenaRealizace where ID=11",
      {Radek({Cislo(501), Cislo(-1), Cislo(0)})});
  db.answer(
      "select IDDokZbo, isnull(IDPohybManJedPrevod, -1), convert(int, RealizovatNavazDoklad) from "
      "GTabOpozdenaRealizace where ID=12",
      {Radek({Cislo(502), Cislo(77), Cislo(1)})});
  db.answer(
      "select right(N'000000'+convert(nvarchar(max), PoradoveCislo), 6) from TabDokladyZbozi where ID=501",
      {Radek({Text("000042")})});
  db.answer(
      "select right(N'000000'+convert(nvarchar(max), PoradoveCislo), 6) from TabDokladyZbozi where ID=502",
      {Radek({Text("001234")})});
  const std::string realizace11 =
      "declare @ret int, @chyba nvarchar(max)\rbegin try\rexec @ret=dbo.duv_opozdenaRealizacePrijemVydej "
      "@IDDokZbo=501, @IDPohybManJedPrevod=null, @RealizovatNavazDoklad=0\rupdate GTabOpozdenaRealizace set "
      "StavRealizace=convert(smallint, @ret), DatumRealizace=getdate() where ID=11\rend try\rbegin "
      "catch\rset "
      "@chyba=error_message()\rif @@TRANCOUNT>0 rollback\rupdate GTabOpozdenaRealizace set StavRealizace=1, "
      "PocetPokusu=isnull(PocetPokusu, 0)+1 where ID=11\rend catch\rdelete from #OznId where ID=11\rselect "
      "@chyba";
  const std::string realizace12 =
      "declare @ret int, @chyba nvarchar(max)\rbegin try\rexec @ret=dbo.duv_opozdenaRealizacePrijemVydej "
      "@IDDokZbo=502, @IDPohybManJedPrevod=77, @RealizovatNavazDoklad=1\rupdate GTabOpozdenaRealizace set "
      "StavRealizace=convert(smallint, @ret), DatumRealizace=getdate() where ID=12\rend try\rbegin "
      "catch\rset "
      "@chyba=error_message()\rif @@TRANCOUNT>0 rollback\rupdate GTabOpozdenaRealizace set StavRealizace=1, "
      "PocetPokusu=isnull(PocetPokusu, 0)+1 where ID=12\rend catch\rdelete from #OznId where ID=12\rselect "
      "@chyba";
  db.answer(realizace11, {Radek({Variant::null()})});
  // Without an error text the record's state tells whether the realization succeeded.
  db.answer("select isnull(StavRealizace, -1) from GTabOpozdenaRealizace where ID=11", {Radek({Cislo(0)})});
  db.answer(realizace12, {Radek({Text("Doklad nelze realizovat: chybí cena.")})});

  TCteniSeznamu cteni;
  EXPECT_EQ(beh.Spust(Stav(kPrehled, kView, Cislo(11), {11, 12, 13}), kGuidRucne), "");
  const std::vector<std::string> ocekavane = {
      PripravaOznacenych("#OznId"),
      "OznaceneDoTabulky #OznId",
      kPocet,
      "begin tran",
      kPrvni,
      "update GTabOpozdenaRealizace set StavRealizace=2 where ID=11",
      "select IDDokZbo, isnull(IDPohybManJedPrevod, -1), convert(int, RealizovatNavazDoklad) from "
      "GTabOpozdenaRealizace where ID=11",
      "select right(N'000000'+convert(nvarchar(max), PoradoveCislo), 6) from TabDokladyZbozi where ID=501",
      realizace11,
      "select isnull(StavRealizace, -1) from GTabOpozdenaRealizace where ID=11",
      kCommit,
      kPocet,
      "begin tran",
      kPrvni,
      "update GTabOpozdenaRealizace set StavRealizace=2 where ID=12",
      "select IDDokZbo, isnull(IDPohybManJedPrevod, -1), convert(int, RealizovatNavazDoklad) from "
      "GTabOpozdenaRealizace where ID=12",
      "select right(N'000000'+convert(nvarchar(max), PoradoveCislo), 6) from TabDokladyZbozi where ID=502",
      realizace12,
      kCommit,
      kPocet,
      kCommit,
      "Obnov -1",
  };
  EXPECT_EQ(beh.Kroky(), ocekavane);
  ASSERT_EQ(cteni.seznamy.size(), 1u);
  EXPECT_EQ(cteni.titulky[0], "Realizace dokladů");
  EXPECT_EQ(cteni.seznamy[0], (std::vector<TRadekSeznamu>{
                                  {FStOk, "000042", ""},
                                  {FStError, "001234", "Doklad nelze realizovat: chybí cena."},
                              }));
}

TEST_F(OdlozenaRealizaceTest, TheResultListHasTheDocumentAndErrorColumnsAndNoInterrupt) {
  db.answer(kPocet, {Radek({Cislo(0)})});
  bool zkontrolovano = false;
  obui::ScopedModalDriver ovladac([&](QDialog& d) {
    auto* l = dynamic_cast<TAkceList*>(&d);
    EXPECT_NE(l, nullptr);
    if (!l) return int(QDialog::Rejected);
    const auto& sloupce = l->Radky().Sloupce();
    EXPECT_EQ(sloupce.size(), 2u);
    if (sloupce.size() == 2) {
      EXPECT_EQ(sloupce[0].Caption, "Doklad");
      EXPECT_EQ(sloupce[0].Width, 120);
      EXPECT_EQ(sloupce[0].Tag, 0);
      EXPECT_EQ(sloupce[1].Caption, "Chyba");
      EXPECT_EQ(sloupce[1].Width, 200);
      EXPECT_EQ(sloupce[1].Tag, 0);
    }
    EXPECT_EQ(l->stop, nullptr);
    zkontrolovano = true;
    return int(QDialog::Accepted);
  });
  EXPECT_EQ(beh.Spust(Stav(kPrehled, kView, Cislo(5), {5}), kGuidRucne), "");
  EXPECT_TRUE(zkontrolovano);
}

TEST_F(OdlozenaRealizaceTest, ManualRealizationWithoutACurrentRowDoesNothing) {
  TCteniSeznamu cteni;
  EXPECT_EQ(beh.Spust(Stav(kPrehled, kView), kGuidRucne), "");
  EXPECT_TRUE(beh.Kroky().empty());
  EXPECT_TRUE(cteni.seznamy.empty());
}

TEST_F(OdlozenaRealizaceTest, AnSqlErrorOutsideTheRealizationEndsTheLoopRollsBackAndIsShown) {
  db.answer(kPocet, {Radek({Cislo(1)})});
  db.fail("select top 1 ID from GTabOpozdenaRealizace with \\(tablockx\\).*",
          host::SqlError(1222, 16, "Lock request time out period exceeded."));
  TCteniSeznamu cteni;
  EXPECT_EQ(beh.Spust(Stav(kPrehled, kView, Cislo(11), {11}), kGuidRucne), "");
  const std::vector<std::string> ocekavane = {
      PripravaOznacenych("#OznId"),
      "OznaceneDoTabulky #OznId",
      kPocet,
      "begin tran",
      kPrvni,
      "Chyba Lock request time out period exceeded.",
      "if @@TRANCOUNT>0 rollback",
      kCommit,
      "Obnov -1",
  };
  EXPECT_EQ(beh.Kroky(), ocekavane);
  ASSERT_EQ(cteni.seznamy.size(), 1u);
  EXPECT_TRUE(cteni.seznamy[0].empty());
}

TEST_F(OdlozenaRealizaceTest, BulkRealizationRunsTheProcedureBehindATextOnlyProgressWindow) {
  TFronta fronta;
  fronta.Zaznamy[1] = {.IDDokZbo = 501};
  fronta.Zaznamy[2] = {.IDDokZbo = 502, .StavRealizace = 0};
  TSpojeniFronty server(fronta, 1);
  NainstalovanaVerze(server.zbytek);
  std::string text;
  bool tlacitko = true;
  server.poDavce = [&](const std::string& sql) {
    if (sql != "exec dbo.duv_opozdenaRealizacePrijemVydejHromadne") return;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* a = dynamic_cast<TAkce*>(w); a && a->isVisible()) {
        text = a->Label1->text().toStdString();
        tlacitko = a->Button1->isVisible();
      }
  };
  TBeh b(server, server.zbytek);
  EXPECT_EQ(b.Spust(Stav(kPrehled, kView), kGuidHromadne), "");
  EXPECT_EQ(b.Kroky(), (std::vector<std::string>{"exec dbo.duv_opozdenaRealizacePrijemVydejHromadne",
                                                 "Informace Akce byla provedena.", "Obnov -1"}));
  EXPECT_EQ(text, "Probíhá realizace.");
  EXPECT_FALSE(tlacitko);
  EXPECT_EQ(fronta.Realizovane, std::vector<long long>{501});
  for (QWidget* w : QApplication::topLevelWidgets())
    EXPECT_FALSE(dynamic_cast<TAkce*>(w) && w->isVisible()) << "the progress window closes";
}

// The manual realization on the queue server: what happens to each record, and what the user reads.
class RucniRealizaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TestApp();
    ZapojPlugin();
    NainstalovanaVerze(server.zbytek);
  }
  std::string Spust(std::vector<std::int64_t> oznacene) {
    return beh.Spust(Stav(kPrehled, kView, Cislo(oznacene.front()), oznacene), kGuidRucne);
  }
  TFronta fronta;
  TSpojeniFronty server{fronta, 1};
  TBeh beh{server, server.zbytek};
};

TEST_F(RucniRealizaceTest, RecordsInStateZeroOrTwoAreSkippedAndTheEmptyListWaitsForTheUsersOk) {
  fronta.Zaznamy[1] = {.IDDokZbo = 501, .StavRealizace = 0};
  fronta.Zaznamy[2] = {.IDDokZbo = 502, .StavRealizace = 2};
  TCteniSeznamu cteni;
  std::size_t davekPriCekani = 0;
  cteni.priCekani = [&] { davekPriCekani = beh.Kroky().size(); };
  EXPECT_EQ(Spust({1, 2}), "");
  EXPECT_TRUE(fronta.Realizovane.empty());
  ASSERT_EQ(cteni.seznamy.size(), 1u);
  EXPECT_TRUE(cteni.seznamy[0].empty());
  // The list waited before the final commit and the refresh.
  const std::vector<std::string> kroky = beh.Kroky();
  ASSERT_EQ(kroky.size(), davekPriCekani + 2);
  EXPECT_EQ(kroky[davekPriCekani], kCommit);
  EXPECT_EQ(kroky[davekPriCekani + 1], "Obnov -1");
  EXPECT_EQ(std::count(kroky.begin(), kroky.end(), "begin tran"), 0);
  EXPECT_EQ(fronta.Zaznamy[1].StavRealizace, 0);
  EXPECT_EQ(fronta.Zaznamy[2].StavRealizace, 2);
}

TEST_F(RucniRealizaceTest, AFailureWithoutAnErrorTextIsListedAsAnErrorLeavesStateOneAndIsNotAttemptedAgain) {
  fronta.Zaznamy[1] = {.IDDokZbo = 501};
  fronta.Zaznamy[2] = {.IDDokZbo = 502, .StavRealizace = 1, .PocetPokusu = 1};
  fronta.Zaznamy[3] = {.IDDokZbo = 503};
  fronta.PoradovaCisla = {{501, 7}, {502, 8}, {503, 9}};
  fronta.Vysledek[501] = 1;
  fronta.Vysledek[502] = std::string("Sklad je uzavřen.");
  TCteniSeznamu cteni;
  EXPECT_EQ(Spust({1, 2, 3}), "");
  EXPECT_EQ(fronta.Realizovane, (std::vector<long long>{501, 502, 503}));
  ASSERT_EQ(cteni.seznamy.size(), 1u);
  EXPECT_EQ(cteni.seznamy[0], (std::vector<TRadekSeznamu>{
                                  {FStError, "000007", "Realizace dokladu se nezdařila."},
                                  {FStError, "000008", "Sklad je uzavřen."},
                                  {FStOk, "000009", ""},
                              }));
  EXPECT_EQ(fronta.Zaznamy[1].StavRealizace, 1);
  EXPECT_FALSE(fronta.Zaznamy[1].PocetPokusu) << "counted only when the realization raised an error";
  EXPECT_EQ(fronta.Zaznamy[2].StavRealizace, 1);
  EXPECT_EQ(fronta.Zaznamy[2].PocetPokusu, 2);
  EXPECT_EQ(fronta.Zaznamy[3].StavRealizace, 0);
  EXPECT_EQ(server.Trancount, 0) << "no transaction is left open";
  EXPECT_EQ(fronta.Zamek, 0);
  EXPECT_TRUE(fronta.Blokovane.empty());
}

TEST_F(RucniRealizaceTest, TwoUsersAndTheBulkProcedureInterleavedRealizeEachRecordOnce) {
  // The other user's run and the bulk procedure start at every point where this user's run holds no
  // lock: after a count, and after each commit. Where it holds the lock, SQL Server would make them wait.
  struct Pripad {
    const char* nazev;
    std::string po;  // the statement after which the other run starts
    int kolikaty;    // at its n-th occurrence
    bool hromadne;   // the bulk procedure instead of a second user
  } pripady[] = {
      {"second user after the first count", kPocet, 1, false},
      {"second user after the first commit", kCommit, 1, false},
      {"second user after the second count", kPocet, 2, false},
      {"bulk procedure after the first count", kPocet, 1, true},
      {"bulk procedure after the first commit", kCommit, 1, true},
  };
  for (const Pripad& p : pripady) {
    SCOPED_TRACE(p.nazev);
    fronta = {};
    for (long long id = 1; id <= 4; ++id) fronta.Zaznamy[id] = {.IDDokZbo = 500 + id};
    TSpojeniFronty druhy(fronta, 2);
    NainstalovanaVerze(druhy.zbytek);
    TBeh behDruheho(druhy, druhy.zbytek);
    int vyskyt = 0;
    bool spusteno = false;
    server.poDavce = [&](const std::string& sql) {
      if (spusteno || sql != p.po || ++vyskyt < p.kolikaty) return;
      spusteno = true;
      if (p.hromadne)
        EXPECT_EQ(behDruheho.Spust(Stav(kPrehled, kView), kGuidHromadne), "");
      else
        EXPECT_EQ(behDruheho.Spust(Stav(kPrehled, kView, Cislo(1), {1, 2, 3, 4}), kGuidRucne), "");
    };
    TCteniSeznamu cteni;
    EXPECT_EQ(Spust({1, 2, 3, 4}), "");
    server.poDavce = nullptr;
    EXPECT_TRUE(spusteno);
    std::vector<long long> realizovane = fronta.Realizovane;
    std::sort(realizovane.begin(), realizovane.end());
    EXPECT_EQ(realizovane, (std::vector<long long>{501, 502, 503, 504})) << "each record realized once";
    EXPECT_TRUE(fronta.Blokovane.empty());
    EXPECT_EQ(fronta.Zamek, 0);
    EXPECT_EQ(server.Trancount, 0);
    EXPECT_EQ(druhy.Trancount, 0);
    for (long long id = 1; id <= 4; ++id) EXPECT_EQ(fronta.Zaznamy[id].StavRealizace, 0) << id;
  }
}

}  // namespace
}  // namespace vyroba_test
