// The shared set-up of tests that run the plug-in against the host substitute: a host connection to a
// database that records its transcript and hands every batch it sent to the program's one grammar check,
// and this plug-in's catalog prepared over such a connection.
#pragma once
#include <set>
#include <string>
#include <vector>

#include "Answers.h"
#include "HostSession.h"
#include "KontrolaGramatiky.h"
#include "ScriptedDatabase.h"
#include "SimDatabase.h"
#include "Transcript.h"
#include "plgFatal.h"
#include "plgKatalog.h"
#include "plgOrbeno.h"

namespace host_test {

//! One host session over a database with its own transcript and answers. When it ends, the batches it sent
//! (SpustSQL and OtevriSQL) go to the T-SQL grammar check that the program runs once after all its tests.
class TSpojeni {
 public:
  explicit TSpojeni(host::Database& db, host::HostState stav = {}, host::Answers odpovedi = {});
  ~TSpojeni();
  TSpojeni(const TSpojeni&) = delete;
  TSpojeni& operator=(const TSpojeni&) = delete;

  host::Transcript transcript;
  host::Answers answers;
  com::ComPtr<host::HostSession> session;

  TOrbeno H() const { return TOrbeno(session.get()); }
  //! The batches sent through SpustSQL and OtevriSQL, in order.
  std::vector<std::string> Davky() const;
  //! SpustSQL statements other than the step comments, the plug-in record and the journal: what changed
  //! the schema.
  std::vector<std::string> Zmeny() const;
  //! Batches the simulated server ran or answered without understanding them.
  std::vector<std::string> Nepochopene() const;

  //! Leaves every batch of this connection out of the grammar check; for tests that send what is not T-SQL
  //! on purpose. Say at the call why.
  void BezKontrolyGramatiky() { FBezKontroly = true; }
  //! Leaves this one batch text out of the grammar check; say at the call why.
  void BezKontrolyGramatiky(const std::string& davka) { FVynechane.insert(davka); }

 private:
  std::string FTest;  //!< the test that opened the connection
  bool FBezKontroly = false;
  std::set<std::string> FVynechane;
};

//! A database of the given kind and one connection to it, as members a test fixture derives from.
template <class TDatabaze>
struct TSpojeniNa {
  TDatabaze db;
  TSpojeni spojeni{db};
  host::Transcript& transcript = spojeni.transcript;
  host::Answers& answers = spojeni.answers;
  com::ComPtr<host::HostSession>& session = spojeni.session;
};

//! Makes build errors throw EPlgChyba with their text for the lifetime of the object.
class TChybyBuilduVyjimkou {
 public:
  TChybyBuilduVyjimkou();
  ~TChybyBuilduVyjimkou();
  TChybyBuilduVyjimkou(const TChybyBuilduVyjimkou&) = delete;
  TChybyBuilduVyjimkou& operator=(const TChybyBuilduVyjimkou&) = delete;

 private:
  TChybaBuilduHandler FPredchozi;
};

//! This plug-in's catalog, filled and prepared over a host connection; build errors throw EPlgChyba while
//! it lives, and the previous handler is back when it ends.
class TKatalogVorkan {
 public:
  //! Prepared over a connection to `db`.
  explicit TKatalogVorkan(host::Database& db);
  //! Prepared for a Czech user with a row in TabUziv and a legislation, over a scripted database.
  TKatalogVorkan();

  TplgKatalog kat;

 private:
  void Priprav(host::Database& db);
  TChybyBuilduVyjimkou FChyby;
};

}  // namespace host_test
