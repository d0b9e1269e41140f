#include "SimDatabase.h"

#include <re2/re2.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "SimCatalog.h"
#include "SimHostModel.h"
#include "com/FileReplace.h"

namespace host {

namespace {

// The host tables the plug-in reads or writes, and those its tables refer to by foreign keys.
const char* const kHostTables =
    "CREATE TABLE dbo.TabPluginInfo(NazevSys NVARCHAR(255) NOT NULL PRIMARY KEY, VerzePluginu NVARCHAR(12) "
    "NULL,\n"
    " NazevObjektu NVARCHAR(255) NULL, NazevVerejny NVARCHAR(255) NULL, ZmenyOK BIT NOT NULL DEFAULT 0,\n"
    " DatumDistribTiskForm DATETIME NULL, DatumDistribFiltru DATETIME NULL, DatumDistribOpisu DATETIME "
    "NULL)\n"
    "CREATE TABLE dbo.TabUziv(ID INT IDENTITY NOT NULL PRIMARY KEY, LoginName NVARCHAR(128) NOT NULL "
    "UNIQUE,\n"
    " Jazyk INT NULL, Jazyk2 INT NULL)\n"
    // The editor windows' remembered sizes, one row per login and form; the login is the writer's own.
    "CREATE TABLE dbo.TabVelikostEditOkna(ID INT IDENTITY NOT NULL PRIMARY KEY,\n"
    " LoginName NVARCHAR(128) NOT NULL DEFAULT SUSER_SNAME(), FormIdent NVARCHAR(255) NOT NULL,\n"
    " FormLeft INT NULL, FormTop INT NULL, FormWidth INT NULL, FormHeight INT NULL,\n"
    " Maximized BIT NOT NULL DEFAULT 0, UNIQUE(LoginName, FormIdent))\n"
    "CREATE TABLE dbo.TabHGlob(ID INT IDENTITY NOT NULL PRIMARY KEY, Legislativa INT NOT NULL DEFAULT 0,\n"
    " DelkaPoziceKV INT NOT NULL DEFAULT 0, ZarovnaniPoziceKV INT NOT NULL DEFAULT 0,\n"
    " DelkaRegCislaZbozi INT NOT NULL DEFAULT 0, ZarovnaniRegCislaZbozi INT NOT NULL DEFAULT 0,\n"
    " ZarovnaniOperaceTechPos INT NOT NULL DEFAULT 0)\n"
    "INSERT TabHGlob DEFAULT VALUES\n"
    "CREATE TABLE dbo.TabExtKom(ID INT IDENTITY NOT NULL PRIMARY KEY, Typ INT NULL, IdBrowse INT NULL,\n"
    " GUID BINARY(16) NULL, Popis NVARCHAR(255) NULL, UP NVARCHAR(255) NULL, ParamOb INT NULL, HotKey INT "
    "NULL,\n"
    " Skupina NVARCHAR(255) NULL, NazevPodmenu NVARCHAR(255) NULL, PoradiVPodmenu INT NULL, DatPorizeni "
    "DATETIME NULL,\n"
    " Autor NVARCHAR(128) NULL, DatZmeny DATETIME NULL, Zmenil NVARCHAR(128) NULL, Napoveda NVARCHAR(255) "
    "NULL,\n"
    " VerejnaAkce BIT NULL, Parametry NVARCHAR(255) NULL)\n"
    "CREATE TABLE dbo.TabStrom(ID INT IDENTITY NOT NULL PRIMARY KEY, Cislo NVARCHAR(30) NOT NULL UNIQUE,\n"
    " Nazev NVARCHAR(40) NULL)\n"
    "CREATE TABLE dbo.TabDPH(Sazba NUMERIC(5,2) NOT NULL PRIMARY KEY)\n"
    "CREATE TABLE dbo.TabKodMen(Kod NVARCHAR(3) NOT NULL PRIMARY KEY, Nazev NVARCHAR(40) NULL)\n"
    "CREATE TABLE dbo.TabUmisteni(ID INT IDENTITY NOT NULL PRIMARY KEY, Kod NVARCHAR(30) NULL)\n"
    // Browses: a plug-in's browse has the host number Cislo + 100000.
    "CREATE TABLE dbo.TabObecnyPrehled(Cislo INT NOT NULL PRIMARY KEY, Skupina NVARCHAR(30) NOT NULL,\n"
    " Nazev NVARCHAR(50) NOT NULL, NazevSys NVARCHAR(128) NOT NULL UNIQUE, Pomocnicek NVARCHAR(255) NULL,\n"
    " BlobTableName NVARCHAR(128) NULL, DefView NVARCHAR(MAX) NULL, DefAttrs NVARCHAR(MAX) NULL,\n"
    " Systemovy BIT NOT NULL DEFAULT 0, JeToDBView BIT NOT NULL DEFAULT 0,\n"
    " DatPorizeni DATETIME NOT NULL DEFAULT GETDATE(), Autor NVARCHAR(128) NOT NULL DEFAULT SUSER_SNAME(),\n"
    " DatZmeny DATETIME NULL, Zmenil NVARCHAR(128) NULL)\n"
    // Folders of browses, the users' rights on them, and the order of the folders.
    "CREATE TABLE dbo.TabSoudky(ID INT IDENTITY NOT NULL PRIMARY KEY, Skupina NVARCHAR(30) NULL,\n"
    " Soudek NVARCHAR(255) NOT NULL, BrowseID NVARCHAR(128) NOT NULL, Poradi INT NULL, IDPredek INT NULL,\n"
    " Systemovy BIT NOT NULL DEFAULT 0, DatPorizeni DATETIME NOT NULL DEFAULT GETDATE(),\n"
    " Autor NVARCHAR(128) NOT NULL DEFAULT SUSER_SNAME())\n"
    "CREATE TABLE dbo.TabPravaSoudky(ID INT IDENTITY NOT NULL PRIMARY KEY, IDSoudek INT NOT NULL,\n"
    " LoginName NVARCHAR(128) NOT NULL)\n"
    "CREATE TABLE dbo.TabSoudkyPoradi(Soudek NVARCHAR(255) NOT NULL PRIMARY KEY, Poradi INT NOT NULL)\n"
    // External attributes; an external one lives in the column "_" + name of the table's _EXT table.
    "CREATE TABLE dbo.TabUzivAtr(ID INT IDENTITY NOT NULL PRIMARY KEY, Externi BIT NOT NULL DEFAULT 0,\n"
    " NazevTabulkySys NVARCHAR(128) NOT NULL, NazevAtrSys NVARCHAR(128) NOT NULL,\n"
    " NazevAtrVer NVARCHAR(255) NULL, NazevAtrVerZkr NVARCHAR(255) NULL, TypAtr NVARCHAR(30) NULL,\n"
    " MaskaAtr NVARCHAR(255) NULL, VerejnyAtr NCHAR(1) NULL, SirkaSloupceAtr INT NULL, SumovatAtr NCHAR(1) "
    "NULL,\n"
    " PoznamkaAtr NVARCHAR(255) NULL, DefiniceAtr NVARCHAR(MAX) NULL, ExtEd_BrowseID INT NULL,\n"
    " ExtEd_Atr NVARCHAR(255) NULL, ExtEd_PrimaEditace INT NULL, ExtEd_Zalozka NVARCHAR(255) NULL,\n"
    " ExtEd_Poradi INT NULL, Skupina NVARCHAR(30) NULL, ExtEd_Podminka NVARCHAR(MAX) NULL, ProcPruhAtr INT "
    "NULL,\n"
    " BarvaAtr INT NULL, KonverzeAtr NVARCHAR(MAX) NULL, TiskAtr NCHAR(1) NULL, BublinaAtr NVARCHAR(255) "
    "NULL,\n"
    " StavAtr INT NULL, Kopirovat INT NULL, UNIQUE(NazevTabulkySys, NazevAtrSys))\n"
    // Relations between tables.
    "CREATE TABLE dbo.TabObecnaVazba(ID INT IDENTITY NOT NULL PRIMARY KEY, GUIDVazby BINARY(16) NOT NULL "
    "UNIQUE,\n"
    " Systemovy BIT NOT NULL DEFAULT 0, Popis NVARCHAR(255) NULL, Skupina NVARCHAR(30) NULL,\n"
    " TabL NVARCHAR(128) NULL, NazevLP NVARCHAR(100) NULL, NazevLPSys NVARCHAR(128) NULL, TypLP INT NULL,\n"
    " TabP NVARCHAR(128) NULL, NazevPL NVARCHAR(100) NULL, NazevPLSys NVARCHAR(128) NULL, TypPL INT NULL,\n"
    " Podminka NVARCHAR(MAX) NULL, DatPorizeni DATETIME NOT NULL DEFAULT GETDATE(),\n"
    " Autor NVARCHAR(128) NOT NULL DEFAULT SUSER_SNAME(), DatZmeny DATETIME NULL, Zmenil NVARCHAR(128) "
    "NULL)\n"
    // Message texts of external modules by GUID and language, and the customisation tool groups.
    "CREATE TABLE dbo.TabExtHlasky(ID INT IDENTITY NOT NULL PRIMARY KEY, GUID BINARY(16) NOT NULL,\n"
    " Jazyk INT NOT NULL, Hlaska NVARCHAR(MAX) NULL, Skupina NVARCHAR(30) NULL, UNIQUE(GUID, Jazyk))\n"
    "CREATE TABLE dbo.TabSkupinaExt(ID INT IDENTITY NOT NULL PRIMARY KEY, Skupina NVARCHAR(30) NOT NULL "
    "UNIQUE)\n";

// The handling-unit module, installed before the plug-in: units (boxes and pallets with their SSCC), their
// goods, categories, movement requests with their structure and stock lines, packaging definitions, the
// module's views and its three browses. Its procedures are run by the simulated server itself.
const char* const kManJed =
    "CREATE TABLE dbo.Vorkan_KategorieManJed(Kategorie NVARCHAR(2) NOT NULL PRIMARY KEY,\n"
    " Nazev NVARCHAR(40) NULL, RadMJ INT NOT NULL CHECK (RadMJ IN (1,2)))\n"
    "CREATE TABLE dbo.Vorkan_ManJed(ID INT IDENTITY NOT NULL PRIMARY KEY, SSCC NVARCHAR(18) NOT NULL "
    "UNIQUE,\n"
    " Kategorie NVARCHAR(2) NOT NULL, RadMJ INT NOT NULL, IDNadrizeneManJed INT NULL,\n"
    " Aktivni BIT NOT NULL DEFAULT 0, Sklad NVARCHAR(30) NULL, IDUmisteni INT NULL)\n"
    "CREATE TABLE dbo.Vorkan_ManJedPol(ID INT IDENTITY NOT NULL PRIMARY KEY, IDManJed INT NOT NULL,\n"
    " IDKmenZbozi INT NOT NULL, VyrCislo NVARCHAR(100) NULL, Mnozstvi NUMERIC(19,6) NOT NULL DEFAULT 0,\n"
    " Sklad NVARCHAR(30) NULL, IDUmisteni INT NULL, Aktivni BIT NOT NULL DEFAULT 0)\n"
    "CREATE TABLE dbo.Vorkan_PohybManJed(ID INT IDENTITY NOT NULL PRIMARY KEY, IDManJed INT NULL,\n"
    " IDKmenZbozi INT NULL, VyrCislo NVARCHAR(100) NULL, Mnozstvi NUMERIC(19,6) NULL, IDUmisteni INT NULL,\n"
    " DruhPohybu INT NOT NULL, SkladCil NVARCHAR(30) NULL, IDUmisteniCil INT NULL, IDManJedCil INT NULL,\n"
    " IDDokZbo INT NULL, DatPorizeni DATETIME NOT NULL DEFAULT GETDATE())\n"
    "CREATE TABLE dbo.Vorkan_PohybManJedStruk(ID INT IDENTITY NOT NULL PRIMARY KEY, IDPohybManJed INT NOT "
    "NULL,\n"
    " TypRadku INT NOT NULL, Mnozstvi NUMERIC(19,6) NULL, IDNadManJed INT NULL, IDManJed INT NULL,\n"
    " IDManJedPol INT NULL, IDKmenZbozi INT NULL, Sklad NVARCHAR(30) NULL, VyrCislo NVARCHAR(100) NULL)\n"
    "CREATE TABLE dbo.Vorkan_PohybManJedPolOZ(ID INT IDENTITY NOT NULL PRIMARY KEY, IDPohybManJed INT NOT "
    "NULL,\n"
    " IDNadManJed INT NULL, IDManJed INT NULL, IDManJedPol INT NULL, IDStavSkladu INT NULL,\n"
    " IDKmenZbozi INT NULL, IDVyrCis INT NULL, Mnozstvi NUMERIC(19,6) NULL, IDPohZbo INT NULL)\n"
    "CREATE TABLE dbo.ASV_BAR_EDI_obaly(ID INT IDENTITY NOT NULL PRIMARY KEY, IDNadrazene INT NULL,\n"
    " KodBaleni NVARCHAR(30) NULL)\n"
    "INSERT TabObecnyPrehled(Cislo,Skupina,Nazev,NazevSys,Systemovy,JeToDBView,Autor)\n"
    " VALUES(1,N'Manipulační jednotky',N'Manipulační jednotky',N'hvw_Vorkan_ManJed',1,1,N'Vorkan')\n"
    "INSERT TabObecnyPrehled(Cislo,Skupina,Nazev,NazevSys,Systemovy,JeToDBView,Autor)\n"
    " VALUES(2,N'Manipulační jednotky',N'Kategorie manipulačních jednotek',N'hvw_Vorkan_KategorieManJed',1,"
    "1,N'Vorkan')\n"
    "INSERT TabObecnyPrehled(Cislo,Skupina,Nazev,NazevSys,Systemovy,JeToDBView,Autor)\n"
    " VALUES(3,N'Manipulační jednotky',N'Obaly EDI',N'hvw_EDI_obaly',1,1,N'Vorkan')\n";

// The module's views, each a batch of its own.
const char* const kManJedViews[] = {
    "CREATE VIEW dbo.hvw_Vorkan_ManJed AS SELECT * FROM Vorkan_ManJed",
    "CREATE VIEW dbo.hvw_Vorkan_ManJedPol AS SELECT * FROM Vorkan_ManJedPol",
    "CREATE VIEW dbo.hvw_Vorkan_KategorieManJed AS SELECT * FROM Vorkan_KategorieManJed",
    "CREATE VIEW dbo.hvw_EDI_obaly AS SELECT ID, IDNadrazene, KodBaleni FROM ASV_BAR_EDI_obaly",
    // The goods of a unit looked for (IDHledaneManJed): its own and those of the units on it, as item lines
    // (TypRadku 1) beside one line per unit (TypRadku 2).
    "CREATE VIEW dbo.hvw_Vorkan_StrukManJed AS\n"
    "SELECT mj.ID AS IDHledaneManJed, 1 AS TypRadku, p.Mnozstvi, p.Aktivni, p.IDKmenZbozi, p.Sklad,\n"
    " mj.IDNadrizeneManJed AS IDNadManJed, mj.ID AS IDManJed, p.ID AS IDManJedPol\n"
    "FROM Vorkan_ManJed mj JOIN Vorkan_ManJedPol p ON p.IDManJed = mj.ID\n"
    "UNION ALL\n"
    "SELECT n.ID, 1, p.Mnozstvi, p.Aktivni, p.IDKmenZbozi, p.Sklad, mj.IDNadrizeneManJed, mj.ID, p.ID\n"
    "FROM Vorkan_ManJed n JOIN Vorkan_ManJed mj ON mj.IDNadrizeneManJed = n.ID\n"
    " JOIN Vorkan_ManJedPol p ON p.IDManJed = mj.ID\n"
    "UNION ALL\n"
    "SELECT mj.ID, 2, NULL, mj.Aktivni, NULL, mj.Sklad, mj.IDNadrizeneManJed, mj.ID, NULL FROM Vorkan_ManJed "
    "mj\n"
    "UNION ALL\n"
    "SELECT n.ID, 2, NULL, mj.Aktivni, NULL, mj.Sklad, mj.IDNadrizeneManJed, mj.ID, NULL\n"
    "FROM Vorkan_ManJed n JOIN Vorkan_ManJed mj ON mj.IDNadrizeneManJed = n.ID",
};

// An N'...' literal with each apostrophe doubled, so that it's becomes N'it''s' and the apostrophe
// does not end the string early.
std::string literal(const std::string& s) {
  std::string out = "N'";
  for (char c : s) out += c == '\'' ? std::string("''") : std::string(1, c);
  return out + "'";
}

}  // namespace

// The order matters: set-up SQL runs against the current database, so the schema and its name come
// first; the second script inserts into TabObecnyPrehled, which the first creates; and the views
// select from tables of the second.
SimDatabase::SimDatabase(const std::string& name) {
  state_.databases.push_back(SimSchema{name});
  state_.current = name;
  setup(kHostTables);
  setup(kManJed);
  // One batch per view, since SQL Server wants CREATE VIEW to stand alone in its batch.
  for (const char* view : kManJedViews) setup(view);
}

void SimDatabase::addHostModel() {
  for (const std::string& batch : simHostModelBatches()) setup(batch);
}

// "sim" lives in memory only and has no path, so flush does nothing; "sim:data.json" is loaded
// from data.json. A bare "sim:" names no file and is refused like an unknown option.
std::unique_ptr<SimDatabase> SimDatabase::open(const std::string& option,
                                               std::chrono::milliseconds lockWait) {
  if (option == "sim") return std::make_unique<SimDatabase>();
  if (option.rfind("sim:", 0) == 0 && option.size() > 4) return load(option.substr(4), lockWait);
  throw std::invalid_argument("not a simulated database option: " + option);
}

std::string SimDatabase::lockPath(const std::string& path) {
  return com::replacedPath(path).string() + ".lock";
}

namespace {

// A save writes the state to "NAME.PID.XXXXXXXX" beside it and renames that onto NAME; one killed between
// the two leaves its temporary. Called with the state file's lock held, when no live run is saving it.
void removeStaleTemporaries(const std::filesystem::path& state) {
  const std::string prefix = state.filename().string() + ".";
  std::error_code ec;
  const std::filesystem::path folder = state.has_parent_path() ? state.parent_path() : ".";
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    // The process number, a dot, and eight hexadecimal digits of chance.
    const std::string rest = name.substr(prefix.size());
    const std::size_t dot = rest.find('.');
    if (dot == 0 || dot == std::string::npos || rest.size() - dot - 1 != 8) continue;
    if (rest.find_first_not_of("0123456789") != dot) continue;
    if (rest.find_first_not_of("0123456789abcdef", dot + 1) != std::string::npos) continue;
    std::error_code fileError;
    if (!std::filesystem::is_regular_file(it->symlink_status(fileError)) || fileError) continue;
    std::filesystem::remove(it->path(), fileError);
  }
}

}  // namespace

std::unique_ptr<SimDatabase> SimDatabase::load(const std::string& path, std::chrono::milliseconds lockWait) {
  auto db = std::make_unique<SimDatabase>();
  db->path_ = path;
  // Held until the database ends, so that no other run reads the state before this one has saved it.
  try {
    db->lock_ = FileLock::acquire(lockPath(path), lockWait);
  } catch (const LockTimeout&) {
    const auto waited = std::chrono::duration_cast<std::chrono::seconds>(lockWait).count();
    throw LockTimeout("the simulated database " + path + " is in use by another run (waited " +
                      std::to_string(waited) + " s)");
  } catch (const std::system_error& e) {
    throw std::runtime_error("the simulated database " + path + " cannot be locked: " + lockPath(path) +
                             ": " + e.code().message());
  }
  removeStaleTemporaries(com::replacedPath(path));
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (std::filesystem::exists(path)) throw std::runtime_error("cannot read the simulated database " + path);
    return db;
  }
  nlohmann::json j;
  try {
    in >> j;
  } catch (const nlohmann::json::exception& e) {
    throw std::runtime_error("the simulated database " + path + " is not JSON: " + e.what());
  }
  try {
    db->state_ = simStateFromJson(j);
  } catch (const std::runtime_error& e) {
    throw std::runtime_error("the simulated database " + path + ": " + e.what());
  }
  return db;
}

void SimDatabase::save(const std::string& path) const {
  try {
    com::replaceFile(path, simStateToJson(state_).dump(1) + "\n", com::Links::Follow);
  } catch (const std::system_error& e) {
    throw std::runtime_error("cannot write the simulated database " + path + ": " + e.code().message());
  }
}

void SimDatabase::flush() {
  if (!path_.empty()) save(path_);
}

namespace {

// What contents() holds of a database's modules and of one table.
void moduleContents(nlohmann::json& modules) {
  // An object made again as it was is the same object, whatever number the server gave it.
  for (nlohmann::json& m : modules) m.erase("id");
  std::sort(modules.begin(), modules.end(),
            [](const nlohmann::json& a, const nlohmann::json& b) { return a["name"] < b["name"]; });
}

void tableContents(nlohmann::json& t, const std::set<std::string>& leftOut) {
  t.erase("id");
  t.erase("lastIdentity");
  for (nlohmann::json& c : t["constraints"]) c.erase("id");
  const nlohmann::json& columns = t["columns"];
  for (std::size_t c = 0; c < columns.size(); ++c) {
    if (!leftOut.count(columns[c]["name"].get<std::string>())) continue;
    for (nlohmann::json& row : t["rows"]) row[c] = nullptr;
  }
}

std::string tableContents(const SimTable& t, const std::set<std::string>& leftOut) {
  nlohmann::json j = simTableToJson(t);
  tableContents(j, leftOut);
  return j.dump();
}

std::string moduleContents(const SimObjectList<SimModule>& list) {
  nlohmann::json j = nlohmann::json::array();
  for (const SimModule& m : list) j.push_back(simModuleToJson(m));
  moduleContents(j);
  return j.dump();
}

}  // namespace

std::string SimDatabase::contents(const std::set<std::string>& leftOut) const {
  nlohmann::json j = simStateToJson(state_);
  j.erase("journal");
  for (nlohmann::json& d : j["databases"]) {
    d.erase("nextId");
    moduleContents(d["modules"]);
    for (nlohmann::json& t : d["tables"]) tableContents(t, leftOut);
  }
  return j.dump();
}

SimState SimDatabase::snapshot() const {
  SimState s;
  s.databases = state_.databases;
  s.current = state_.current;
  return s;
}

bool SimDatabase::sameContents(const SimState& before, const std::set<std::string>& leftOut) const {
  // The parts of contents() one by one: the current database, and each database's name, tables in their
  // order and modules by name. An object still shared with `before` was not written.
  if (before.current != state_.current || before.databases.size() != state_.databases.size()) return false;
  for (std::size_t i = 0; i < before.databases.size(); ++i) {
    const SimSchema& was = before.databases[i];
    const SimSchema& is = state_.databases[i];
    if (was.name != is.name || was.tables.size() != is.tables.size()) return false;
    for (std::size_t t = 0; t < was.tables.size(); ++t)
      if (!was.tables.shares(t, is.tables, t) &&
          tableContents(was.tables[t], leftOut) != tableContents(is.tables[t], leftOut))
        return false;
    bool shared = was.modules.size() == is.modules.size();
    for (std::size_t m = 0; shared && m < was.modules.size(); ++m)
      shared = was.modules.shares(m, is.modules, m);
    if (!shared && moduleContents(was.modules) != moduleContents(is.modules)) return false;
  }
  return true;
}

// Cuts the database off from its file: it goes on in memory, flush writes nothing more, and the
// lock is replaced by an empty one.
void SimDatabase::detach() {
  path_.clear();
  lock_ = FileLock();
}

// A further connection: its own engine (the session's transaction and options) over the shared state.
class SimConnection : public Database {
 public:
  // session_ is built from engine_, so engine_ must be declared before it. The session starts with
  // an empty tempdb of its own. Strictness is copied once: a later setStrict on the database does
  // not reach this connection.
  SimConnection(SimDatabase& db, const std::string& database)
      : db_(db), engine_(db.state_, db), session_{engine_, database, SimSchema{"tempdb"}} {
    engine_.setStrict(db.engine_.strict());
  }
  // Runs while session_ and engine_ still exist, so the database can roll back with them and drop
  // its pointers to the session. The database must therefore outlive its connections.
  ~SimConnection() override { db_.close(session_); }
  void setEnvironment(const DatabaseEnvironment& env) override { db_.setEnvironment(env); }
  BatchResult execute(const std::string& sql) override { return db_.run(session_, sql, false); }
  void flush() override { db_.flush(); }

 private:
  SimDatabase& db_;
  SimEngine engine_;
  SimDatabase::Session session_;
};

BatchResult SimDatabase::execute(const std::string& sql) {
  return run(main_, sql, false);
}

std::unique_ptr<Database> SimDatabase::connect() {
  std::lock_guard<std::mutex> lock(mutex_);
  // While the main session is installed its current database is in state_; otherwise install has
  // parked it in main_.current, and state_.current belongs to another connection.
  std::string database = installed_ == &main_ ? state_.current : main_.current;
  return std::make_unique<SimConnection>(*this, database);
}

SimState& SimDatabase::state() {
  std::lock_guard<std::mutex> lock(mutex_);
  // Brings the main session's current database and temporary tables back first, so the caller does
  // not see those of the connection that ran last.
  install(main_);
  return state_;
}

void SimDatabase::setStrict(bool strict) {
  std::lock_guard<std::mutex> lock(mutex_);
  engine_.setStrict(strict);
}

// Swaps the per-session part of the state: the previous session gets its current database and
// temporary tables back before the new one's are moved in. Callers hold mutex_. While a session is
// installed, these values must be read from state_, not from its Session.
void SimDatabase::install(Session& session) {
  if (installed_ == &session) return;
  installed_->current = state_.current;
  installed_->temp = std::move(state_.temp);
  state_.current = session.current;
  state_.temp = std::move(session.temp);
  installed_ = &session;
}

// One batch at a time; a session whose transaction stays open after its batch keeps the database until it
// commits or rolls back, so no other session sees its changes half done (the others wait).
BatchResult SimDatabase::run(Session& session, const std::string& sql, bool setup) {
  std::unique_lock<std::mutex> lock(mutex_);
  // A session that waits as long as this for another's transaction is stuck (most likely on the thread that
  // holds the other session); it fails as a lock time-out would on the server rather than hang.
  if (!freed_.wait_for(lock, std::chrono::seconds(30),
                       [&] { return owner_ == nullptr || owner_ == &session; }))
    throw SqlError(1222, 16, "Lock request time out period exceeded.");
  if (session.closed)
    throw SqlError(0, 20, "The connection was ended by an earlier fatal error; it runs no further batch.");
  owner_ = &session;
  install(session);
  auto release = [&] {
    if (session.engine.transactionCount() > 0) return;
    owner_ = nullptr;
    freed_.notify_all();
  };
  try {
    BatchResult r;
    if (setup) {
      inSetup_ = true;
      bool strict = session.engine.strict();
      session.engine.setStrict(false);
      try {
        r = session.engine.execute(sql);
      } catch (...) {
        inSetup_ = false;
        session.engine.setStrict(strict);
        throw;
      }
      inSetup_ = false;
      session.engine.setStrict(strict);
    } else if (auto answer = answerCatalogQuery(sql, state_.currentDatabase())) {
      beforeStatement(sql, true);
      r = *answer;
    } else {
      r = session.engine.execute(sql);
    }
    release();
    return r;
  } catch (const SqlError& e) {
    if (e.severity() >= 20) endConnection(session);
    release();
    throw;
  } catch (...) {
    release();
    throw;
  }
}

void SimDatabase::endConnection(Session& session) {
  session.engine.endSession();
  state_.temp = SimSchema{"tempdb"};
  session.closed = &session != &main_;
}

// Ends a session that is about to be destroyed. Rolling back its open transaction needs its own
// part of the state installed; afterwards the main session takes its place, so installed_ does not
// point at a dead object, and waiting sessions are woken.
void SimDatabase::close(Session& session) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (session.engine.transactionCount() > 0) {
    install(session);
    session.engine.rollbackOpenTransaction();
  }
  if (installed_ == &session) install(main_);
  if (owner_ == &session) {
    owner_ = nullptr;
    freed_.notify_all();
  }
}

void SimDatabase::addDatabase(const std::string& name) {
  if (state_.database(name)) throw std::logic_error("the database " + name + " exists already");
  state_.databases.push_back(SimSchema{name});
}

// SQL that the engine does not understand here is a mistake in the program, hence std::logic_error
// rather than SqlError.
void SimDatabase::setup(const std::string& sql) {
  BatchResult r = run(main_, sql, true);
  if (!r.understood)
    throw std::logic_error("the simulated database does not understand the set-up SQL: " + sql);
}

// Deletes before it inserts, so a second call for the same NazevSys replaces the row instead of
// breaking the primary key. Both statements go in one batch.
void SimDatabase::setPluginInfo(const std::string& systemName, const std::string& version, bool changesOk) {
  std::string n = literal(systemName);
  setup("DELETE TabPluginInfo WHERE NazevSys=" + n +
        "\nINSERT TabPluginInfo(NazevSys,VerzePluginu,ZmenyOK) VALUES(" + n + "," + literal(version) + "," +
        (changesOk ? "1" : "0") + ")");
}

void SimDatabase::setUserLanguages(const std::string& login, int language, int secondLanguage) {
  std::string n = literal(login);
  setup("DELETE TabUziv WHERE LoginName=" + n + "\nINSERT TabUziv(LoginName,Jazyk,Jazyk2) VALUES(" + n + "," +
        std::to_string(language) + "," + std::to_string(secondLanguage) + ")");
}

void SimDatabase::setLegislation(int code) {
  setup("UPDATE TabHGlob SET Legislativa=" + std::to_string(code));
}

// ordinal counts on from the top-level statements already seen: with count_ at 5, ordinal 1 fails
// the sixth, which is the next. The entry has no pattern, and beforeStatement removes it once it
// has fired.
void SimDatabase::failAt(int ordinal, const SqlError& error) {
  std::lock_guard<std::mutex> lock(mutex_);
  failures_.push_back(Failure{count_ + ordinal, nullptr, 1, error});
}

// Fails statements in which the pattern occurs anywhere; a times of 0 or less is never used up. A
// pattern that RE2 refuses throws before the list is touched.
void SimDatabase::failMatching(const std::string& pattern, const SqlError& error, int times) {
  RE2::Options options;
  options.set_dot_nl(true);
  options.set_log_errors(false);
  auto re = std::make_shared<const RE2>(pattern, options);
  if (!re->ok()) throw std::invalid_argument("the pattern '" + pattern + "' cannot be used: " + re->error());
  std::lock_guard<std::mutex> lock(mutex_);
  failures_.push_back(Failure{0, std::move(re), times, error});
}

// Top-level statements move the counter on; others can be hit only by a pattern, since an ordinal
// counts top-level ones. The first entry that hits wins, and the later ones are left as they are.
void SimDatabase::beforeStatement(const std::string& text, bool topLevel) {
  if (inSetup_) return;
  if (topLevel) ++count_;
  for (auto it = failures_.begin(); it != failures_.end(); ++it) {
    bool hit = it->pattern ? RE2::PartialMatch(text, *it->pattern) : topLevel && it->ordinal == count_;
    if (!hit) continue;
    // Copied first, because erase destroys the entry it comes from.
    SqlError error = it->error;
    // times goes down only for patterns: with times 2 the first hit leaves 1 and keeps the entry,
    // the second leaves 0 and removes it. The throw ends the loop, so the erased iterator is not
    // used again.
    if (!it->pattern || --it->times == 0) failures_.erase(it);
    throw error;
  }
}

// Writes the given values into the tables, so queries for them find ordinary rows. Being set-up
// SQL, this moves no statement count. Languages or legislation that are not given leave their
// tables alone.
void SimDatabase::setEnvironment(const DatabaseEnvironment& env) {
  setLogin(env.login);
  if (env.hasLanguages) setUserLanguages(env.login, env.language, env.language2);
  if (env.hasLegislation) setLegislation(env.legislation);
}

}  // namespace host
