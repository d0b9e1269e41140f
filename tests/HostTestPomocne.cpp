// The host connection of tests and this plug-in's prepared catalog.
#include "HostTestPomocne.h"

#include <gtest/gtest.h>

#include "TsqlGrammar.h"
#include "plgChyba.h"

namespace host_test {

// The transcript and the answers are declared before the session, so they exist when it is created
// and outlive it. The test's name is taken now, because the connection may end on another thread
// or after the test.
TSpojeni::TSpojeni(host::Database& db, host::HostState stav, host::Answers odpovedi)
    : answers(std::move(odpovedi)),
      session(host::HostSession::create(std::move(stav), db, transcript, answers)),
      FTest(BeziciTest()) {}

TSpojeni::~TSpojeni() {
  if (FBezKontroly) return;
  std::vector<std::string> davky;
  for (auto& d : Davky())
    if (!FVynechane.count(d)) davky.push_back(std::move(d));
  KeKontroleGramatiky(davky, FTest);
}

std::vector<std::string> TSpojeni::Davky() const {
  return tsql::SentBatches(transcript.entries());
}

std::vector<std::string> TSpojeni::Zmeny() const {
  std::vector<std::string> v;
  for (const auto& e : transcript.ofOp("SpustSQL")) {
    const std::string s = e["args"][0].get<std::string>();
    // Only the beginning of the text counts for the first three patterns, while #RestartPlease
    // excludes a statement wherever it stands. A plain "ALTER TABLE ..." is kept.
    if (s.rfind("/* ", 0) == 0 || s.rfind("DECLARE @VerzePluginu", 0) == 0 ||
        s.rfind("EXEC dbo.hp_ZapisDoZurnalu", 0) == 0 || s.find("#RestartPlease") != std::string::npos)
      continue;
    v.push_back(s);
  }
  return v;
}

std::vector<std::string> TSpojeni::Nepochopene() const {
  std::vector<std::string> v;
  // A result without the "understood" field counts as understood.
  for (const auto& e : transcript.entries())
    if (e.contains("result") && e["result"].is_object() && !e["result"].value("understood", true))
      v.push_back(e["args"][0].get<std::string>());
  return v;
}

TChybyBuilduVyjimkou::TChybyBuilduVyjimkou()
    : FPredchozi(NastavChybaBuilduHandler([](const std::string& text) { throw EPlgChyba(text); })) {}

TChybyBuilduVyjimkou::~TChybyBuilduVyjimkou() {
  // Puts back the handler that was replaced, so nested objects must end in the reverse order of
  // their creation.
  NastavChybaBuilduHandler(std::move(FPredchozi));
}

TKatalogVorkan::TKatalogVorkan(host::Database& db) {
  Priprav(db);
}

TKatalogVorkan::TKatalogVorkan() {
  host::ScriptedDatabase db;
  db.setEnvironment({.hasLanguages = true, .language = 1, .language2 = -1, .hasLegislation = true});
  Priprav(db);
}

// FChyby is already constructed when a constructor's body calls this, so build errors throw here
// too. The connection ends with the method, and its batches then go to the grammar check.
void TKatalogVorkan::Priprav(host::Database& db) {
  NaplnKatalogVorkan(kat);
  TSpojeni spojeni(db);
  kat.PripravDefinice(spojeni.H());
}

}  // namespace host_test
