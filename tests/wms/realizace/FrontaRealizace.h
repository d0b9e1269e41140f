// A small server for the realization queue: the rows of GTabOpozdenaRealizace shared by every connection,
// each connection with its own "#OznId", transaction and exclusive table lock, and the realization
// procedures answering per document. It understands exactly the statements the realization actions send;
// everything else goes to a scripted database behind it.
#pragma once
#include <gtest/gtest.h>
#include <re2/re2.h>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "ScriptedDatabase.h"

namespace vyroba_test {

struct TZaznamFronty {
  long long IDDokZbo = 0;
  std::optional<long long> IDPohybManJedPrevod;
  bool RealizovatNavazDoklad = false;
  std::optional<int> StavRealizace;
  std::optional<int> PocetPokusu;
  bool Realizovano = false;  //!< DatumRealizace was set
};

//! What the server holds for all connections.
struct TFronta {
  std::map<long long, TZaznamFronty> Zaznamy;
  std::map<long long, int> PoradovaCisla;  //!< document → its number
  //! What realizing a document does: the procedure's return value, or an error it raises.
  std::map<long long, std::variant<int, std::string>> Vysledek;
  //! The documents in the order the realization procedure ran for them.
  std::vector<long long> Realizovane;
  //! The connection holding the exclusive table lock, 0 for none.
  int Zamek = 0;
  //! Statements run while another connection held the lock (each would have waited on SQL Server).
  std::vector<std::string> Blokovane;

  //! One run of the realization procedure for the document; its return value, or its error.
  std::variant<int, std::string> Realizuj(long long dok) {
    Realizovane.push_back(dok);
    auto it = Vysledek.find(dok);
    return it == Vysledek.end() ? std::variant<int, std::string>(0) : it->second;
  }
};

class TSpojeniFronty : public host::Database {
 public:
  TSpojeniFronty(TFronta& f, int cislo) : F(f), FCislo(cislo) {
    zbytek.setEnvironment({.hasLanguages = true, .language = 1, .language2 = -1, .hasLegislation = true});
  }

  //! Called after every batch this connection ran (the test interleaves other connections there).
  std::function<void(const std::string& sql)> poDavce;
  //! The statements not about the queue.
  host::ScriptedDatabase zbytek;
  std::set<long long> OznId;
  int Trancount = 0;

  host::BatchResult execute(const std::string& sql) override {
    host::BatchResult r = Proved(sql);
    if (poDavce) poDavce(sql);
    return r;
  }

 private:
  static constexpr const char* kCekajici =
      "(StavRealizace is null or (StavRealizace=1 /*and isnull(PocetPokusu, 0)<3*/)) and ID in (select ID "
      "from "
      "#OznId)";

  bool Ceka(long long id) const {
    const TZaznamFronty& z = F.Zaznamy.at(id);
    return OznId.count(id) && (!z.StavRealizace || *z.StavRealizace == 1);
  }
  static host::BatchResult Hodnota(com::Variant v) {
    return host::BatchResult{{host::ResultSet{{""}, {{std::move(v)}}}}, true};
  }
  void Zamkni(const std::string& sql) {
    if (F.Zamek != 0 && F.Zamek != FCislo) F.Blokovane.push_back(sql);
    F.Zamek = FCislo;
  }
  void Konec(bool zpet) {
    if (zpet && FZaloha) {
      F.Zaznamy = FZaloha->first;
      OznId = FZaloha->second;
    }
    FZaloha.reset();
    Trancount = 0;
    if (F.Zamek == FCislo) F.Zamek = 0;
  }
  void ZmenaMimoZamek(const std::string& sql) {
    // A change of the queue inside this connection's transaction must hold the table lock.
    if (Trancount > 0 && F.Zamek != FCislo) ADD_FAILURE() << "queue changed without the table lock: " << sql;
  }

  host::BatchResult Proved(const std::string& sql) {
    long long a = 0, b = 0;
    int c = 0;
    std::string pohyb;
    if (sql.rfind("if object_id('tempdb..#tabtempuziv')", 0) == 0) {
      if (sql.find("drop table #OznId") != std::string::npos) OznId.clear();
      return {};
    }
    if (sql.rfind("IF OBJECT_ID('tempdb..#OznId')", 0) == 0) {
      OznId.clear();
      re2::StringPiece vstup(sql);
      while (RE2::FindAndConsume(&vstup, R"(VALUES\((\d+)\))", &a)) OznId.insert(a);
      return {};
    }
    if (sql == std::string("select count(*) from GTabOpozdenaRealizace where ") + kCekajici) {
      int pocet = 0;
      for (const auto& [id, z] : F.Zaznamy) pocet += Ceka(id) ? 1 : 0;
      return Hodnota(com::Variant(std::int32_t(pocet)));
    }
    if (sql == "begin tran") {
      if (Trancount++ == 0) FZaloha = std::make_pair(F.Zaznamy, OznId);
      return {};
    }
    if (sql == std::string("select top 1 ID from GTabOpozdenaRealizace with (tablockx) where ") + kCekajici) {
      Zamkni(sql);
      for (const auto& [id, z] : F.Zaznamy)
        if (Ceka(id)) return Hodnota(com::Variant(std::int64_t(id)));
      return host::BatchResult{{host::ResultSet{{""}, {}}}, true};
    }
    if (RE2::FullMatch(sql, R"(update GTabOpozdenaRealizace set StavRealizace=2 where ID=(\d+))", &a)) {
      ZmenaMimoZamek(sql);
      F.Zaznamy.at(a).StavRealizace = 2;
      return {};
    }
    if (RE2::FullMatch(
            sql,
            R"(select IDDokZbo, isnull\(IDPohybManJedPrevod, -1\), convert\(int, RealizovatNavazDoklad\) from GTabOpozdenaRealizace where ID=(\d+))",
            &a)) {
      const TZaznamFronty& z = F.Zaznamy.at(a);
      return host::BatchResult{
          {host::ResultSet{{"", "", ""},
                           {{com::Variant(std::int64_t(z.IDDokZbo)),
                             com::Variant(std::int64_t(z.IDPohybManJedPrevod.value_or(-1))),
                             com::Variant(std::int32_t(z.RealizovatNavazDoklad ? 1 : 0))}}}},
          true};
    }
    if (RE2::FullMatch(
            sql,
            R"(select right\(N'000000'\+convert\(nvarchar\(max\), PoradoveCislo\), 6\) from TabDokladyZbozi where ID=(\d+))",
            &a)) {
      std::string cislo = "000000" + std::to_string(F.PoradovaCisla[a]);
      return Hodnota(com::Variant::fromUtf8(cislo.substr(cislo.size() - 6)));
    }
    if (RE2::PartialMatch(
            sql,
            R"(^declare @ret int, @chyba nvarchar\(max\)\rbegin try\rexec @ret=dbo\.duv_opozdenaRealizacePrijemVydej @IDDokZbo=(\d+), @IDPohybManJedPrevod=(null|\d+), @RealizovatNavazDoklad=(\d)\r.* where ID=(\d+)\rend try)",
            &a, &pohyb, &c, &b)) {
      TZaznamFronty& z = F.Zaznamy.at(b);
      EXPECT_EQ(a, z.IDDokZbo);
      EXPECT_EQ(pohyb, z.IDPohybManJedPrevod ? std::to_string(*z.IDPohybManJedPrevod) : "null");
      EXPECT_EQ(c, z.RealizovatNavazDoklad ? 1 : 0);
      const auto v = F.Realizuj(a);
      com::Variant chyba = com::Variant::null();
      if (const int* ret = std::get_if<int>(&v)) {
        ZmenaMimoZamek(sql);
        F.Zaznamy.at(b).StavRealizace = *ret;
        F.Zaznamy.at(b).Realizovano = true;
      } else {
        chyba = com::Variant::fromUtf8(std::get<std::string>(v));
        Konec(true);
        TZaznamFronty& n = F.Zaznamy.at(b);
        n.StavRealizace = 1;
        n.PocetPokusu = n.PocetPokusu.value_or(0) + 1;
      }
      OznId.erase(b);
      return Hodnota(chyba);
    }
    if (RE2::FullMatch(sql, R"(select isnull\(StavRealizace, -1\) from GTabOpozdenaRealizace where ID=(\d+))",
                       &a)) {
      const auto z = F.Zaznamy.find(a);
      const int stav = z == F.Zaznamy.end() ? -1 : z->second.StavRealizace.value_or(-1);
      return Hodnota(com::Variant(std::int32_t(stav)));
    }
    if (sql == "if @@TRANCOUNT>0 commit") {
      if (Trancount > 0) Konec(false);
      return {};
    }
    if (sql == "if @@TRANCOUNT>0 rollback") {
      if (Trancount > 0) Konec(true);
      return {};
    }
    if (sql == "exec dbo.duv_opozdenaRealizacePrijemVydejHromadne") {
      Hromadne(sql);
      return {};
    }
    return zbytek.execute(sql);
  }

  // The queue processor on the server: each waiting row (fewer than three attempts, not taken in this run)
  // claimed under the table lock in a short transaction of its own, then realized; rows that failed count
  // one more attempt at the end.
  void Hromadne(const std::string& sql) {
    std::set<long long> vzate, chybne;
    for (;;) {
      std::optional<long long> dalsi;
      Zamkni(sql);
      for (auto& [id, z] : F.Zaznamy)
        if (!vzate.count(id) &&
            (!z.StavRealizace || (*z.StavRealizace == 1 && z.PocetPokusu.value_or(0) < 3))) {
          dalsi = id;
          break;
        }
      if (dalsi) F.Zaznamy[*dalsi].StavRealizace = 2;
      F.Zamek = 0;
      if (!dalsi) break;
      vzate.insert(*dalsi);
      const auto v = F.Realizuj(F.Zaznamy[*dalsi].IDDokZbo);
      TZaznamFronty& z = F.Zaznamy[*dalsi];
      if (const int* ret = std::get_if<int>(&v)) {
        z.StavRealizace = *ret;
        z.Realizovano = true;
        if (*ret == 1) chybne.insert(*dalsi);
      } else {
        z.StavRealizace = 1;
        chybne.insert(*dalsi);
      }
    }
    for (long long id : chybne) F.Zaznamy[id].PocetPokusu = F.Zaznamy[id].PocetPokusu.value_or(0) + 1;
  }

  TFronta& F;
  int FCislo;
  std::optional<std::pair<std::map<long long, TZaznamFronty>, std::set<long long>>> FZaloha;
};

}  // namespace vyroba_test
