#include "HostSession.h"

#include <QApplication>
#include <QWidget>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>
#include <sstream>

#include "HostQuery.h"
#include "InstallPlan.h"
#include "JsonValues.h"
#include "com/ErrorInfo.h"

namespace host {
namespace {

// The place of `name` among the result's columns, compared as the server compares names; -1 when absent.
int columnOf(const ResultSet& rows, const std::string& name) {
  auto lower = [](std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  for (std::size_t i = 0; i < rows.columns.size(); ++i)
    if (lower(rows.columns[i]) == lower(name)) return static_cast<int>(i);
  return -1;
}

}  // namespace

using com::toUtf8;
using com::toWide;
using nlohmann::json;

// Prepares text for the console: the character with code 1 is dropped, and both CR LF and a lone
// CR become one line feed. For example, "a\r\nb\rc" comes out as three lines.
std::string readableText(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\001') continue;
    if (c == '\r') {
      out += '\n';
      // Skips the LF of a CR LF pair; otherwise it would be copied on the next pass and give an
      // empty line.
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      continue;
    }
    out += c;
  }
  return out;
}

namespace {

//! True while a script review of the installation exists (shown, or answered without being shown).
bool reviewOpen() {
  if (!qApp) return false;
  const QWidgetList windows = QApplication::topLevelWidgets();
  return std::any_of(windows.begin(), windows.end(),
                     [](const QWidget* w) { return w->objectName() == QLatin1String("TsqAlterForm"); });
}

}  // namespace

com::ComPtr<HostSession> HostSession::create(HostState state, Database& db, Transcript& transcript,
                                             Answers& answers, HostSession* owner) {
  return com::ComPtr<HostSession>::adopt(new HostSession(std::move(state), db, transcript, answers, owner));
}

HostSession::HostSession(HostState state, Database& db, Transcript& transcript, Answers& answers,
                         HostSession* owner)
    : state_(std::move(state)), db_(db), transcript_(transcript), answers_(answers), owner_(owner) {}

// A successful query adds a reference that the caller must release. An unknown interface clears
// the output pointer, as COM requires.
com::HRESULT HostSession::QueryInterface(const com::Guid& iid, void** out) {
  if (!out) return com::E_POINTER;
  if (iid == com::IID_IUnknown || iid == orbeno::IID_IOrbeno) {
    *out = static_cast<orbeno::IOrbeno*>(this);
    AddRef();
    return com::S_OK;
  }
  *out = nullptr;
  return com::E_NOINTERFACE;
}

// The text is made readable only here; the callers give the transcript the unchanged text.
void HostSession::echo(const std::string& kind, const std::string& text) const {
  if (!echo_) return;
  std::printf("[%s] %s\n", kind.c_str(), readableText(text).c_str());
  // Redirected output is buffered, so without the flush a line could appear late or be lost if the
  // process ends abruptly.
  std::fflush(stdout);
}

// Joins the marked IDs with commas and no spaces: 3 and 5 give "3,5", and no marked rows give an
// empty text.
std::string HostSession::markedText() const {
  std::string s;
  for (std::size_t i = 0; i < state_.marked.size(); ++i) {
    if (i) s += ',';
    s += std::to_string(state_.marked[i]);
  }
  return s;
}

com::HRESULT HostSession::run(const char* op, const std::string& sql, BatchResult* out) {
  try {
    BatchResult r = db_.execute(sql);
    json result = json::object();
    if (!r.understood) result["understood"] = false;
    if (std::string(op) == "OtevriSQL") {
      result["resultSet"] =
          r.resultSets.empty() ? resultSetToJson(ResultSet{}) : resultSetToJson(r.resultSets.front());
    }
    transcript_.record(op, json::array({sql}), result);
    if (out) *out = std::move(r);
    return com::S_OK;
  } catch (const SqlError& e) {
    troubles_.push_back({RunTrouble::StatementFailed, e.what(), sql});
    transcript_.record(
        op, json::array({sql}),
        json{{"error", {{"number", e.number()}, {"severity", e.severity()}, {"text", e.what()}}}});
    return com::Fail(e.what());
  } catch (const std::exception& e) {
    troubles_.push_back({RunTrouble::StatementFailed, e.what(), sql});
    transcript_.record(op, json::array({sql}), json{{"error", {{"text", e.what()}}}});
    return com::Fail(e.what());
  }
}

com::HRESULT HostSession::AktualniID(com::Variant* id) {
  if (!id) return com::E_POINTER;
  *id = state_.currentId;
  transcript_.record("AktualniID", json::array(), variantToJson(*id));
  return com::S_OK;
}

// The transcript gets the same comma-separated text as the caller, not a JSON array of numbers.
com::HRESULT HostSession::OznaceneID(com::WideString* ids) {
  if (!ids) return com::E_POINTER;
  std::string s = markedText();
  *ids = toWide(s);
  transcript_.record("OznaceneID", json::array(), s);
  return com::S_OK;
}

com::HRESULT HostSession::CisloPrehledu(std::int32_t* number) {
  if (!number) return com::E_POINTER;
  *number = state_.browse;
  transcript_.record("CisloPrehledu", json::array(), *number);
  return com::S_OK;
}

com::HRESULT HostSession::AktualniSklad(com::WideString* warehouse) {
  if (!warehouse) return com::E_POINTER;
  *warehouse = toWide(state_.warehouse);
  transcript_.record("AktualniSklad", json::array(), state_.warehouse);
  return com::S_OK;
}

com::HRESULT HostSession::AktualniObdobi(std::int32_t* period) {
  if (!period) return com::E_POINTER;
  *period = state_.period;
  transcript_.record("AktualniObdobi", json::array(), *period);
  return com::S_OK;
}

com::HRESULT HostSession::PismoJmeno(com::WideString* name) {
  if (!name) return com::E_POINTER;
  *name = toWide(state_.fontName);
  transcript_.record("PismoJmeno", json::array(), state_.fontName);
  return com::S_OK;
}

com::HRESULT HostSession::PismoVyska(std::int32_t* height) {
  if (!height) return com::E_POINTER;
  *height = state_.fontHeight;
  transcript_.record("PismoVyska", json::array(), *height);
  return com::S_OK;
}

com::HRESULT HostSession::PismoZnakovaSada(std::int32_t* charset) {
  if (!charset) return com::E_POINTER;
  *charset = state_.charset;
  transcript_.record("PismoZnakovaSada", json::array(), *charset);
  return com::S_OK;
}

com::HRESULT HostSession::SpustSQL(const com::WideString& sql) {
  const std::string text = toUtf8(sql);
  // The installer announces each step with a batch of its title alone, outside the script reviews (whose
  // registrations announce their groups the same way).
  if (text.size() > 6 && text.compare(0, 3, "/* ") == 0 && text.compare(text.size() - 3, 3, " */") == 0 &&
      text.find_first_of("\r\n") == std::string::npos && !reviewOpen())
    lastStep_ = text.substr(3, text.size() - 6);
  if (statementObserver_) statementObserver_(text);
  const com::HRESULT hr = run("SpustSQL", text, nullptr);
  if (statementRunObserver_) statementRunObserver_(text, com::Succeeded(hr));
  return hr;
}

// Only the first result set is handed out. A batch that yields none still succeeds and gives an
// empty query that is at its end from the start. If the batch fails, the result stays null.
com::HRESULT HostSession::OtevriSQL(const com::WideString& sql, orbeno::IObQuery** result) {
  if (!result) return com::E_POINTER;
  *result = nullptr;
  BatchResult r;
  com::HRESULT hr = run("OtevriSQL", toUtf8(sql), &r);
  if (com::Failed(hr)) return hr;
  *result = HostQuery::create(r.resultSets.empty() ? ResultSet{} : std::move(r.resultSets.front())).detach();
  return com::S_OK;
}

// Only recorded: no state changes and nothing is read again.
com::HRESULT HostSession::Obnov(std::int32_t mode) {
  transcript_.record("Obnov", json::array({mode}));
  return com::S_OK;
}

// Only recorded; the current row stays where it is, even if the value belongs to another row.
com::HRESULT HostSession::NajdiRadek(const com::WideString& column, const com::Variant& value) {
  transcript_.record("NajdiRadek", json::array({toUtf8(column), variantToJson(value)}));
  return com::S_OK;
}

com::HRESULT HostSession::VyberZaznam(std::int32_t browse, const com::WideString& keyColumn,
                                      com::Variant* value, const com::WideString& condition,
                                      const com::WideString& title, const com::WideString& searchColumn,
                                      const com::WideString& searchText, bool* changed) {
  if (!value || !changed) return com::E_POINTER;
  json args = json::array({browse, toUtf8(keyColumn), variantToJson(*value), toUtf8(condition), toUtf8(title),
                           toUtf8(searchColumn), toUtf8(searchText)});
  // Default: the user closes the selection without choosing; {"value": v} chooses v.
  *changed = false;
  if (auto a = answers_.next("VyberZaznam"); a && a->is_object() && a->contains("value")) {
    *value = variantFromJson((*a)["value"]);
    *changed = true;
  } else if (windows_) {
    if (auto rows = browseRows(browse, toUtf8(condition))) {
      const int key = columnOf(*rows, toUtf8(keyColumn));
      std::optional<std::size_t> current;
      for (std::size_t r = 0; key >= 0 && r < rows->rows.size() && !current; ++r)
        if (rows->rows[r][static_cast<std::size_t>(key)].toUtf8() == value->toUtf8() &&
            !value->isNullOrEmpty())
          current = r;
      // The window searches the column the plug-in names for the text the user typed, as the host's does.
      const auto chosen =
          windows_->pick(toUtf8(title), *rows, false, toUtf8(searchColumn), toUtf8(searchText), current);
      if (!chosen.empty() && key >= 0) {
        *value = rows->rows[chosen.front()][static_cast<std::size_t>(key)];
        *changed = true;
      }
    }
  }
  transcript_.record("VyberZaznam", args, json{{"changed", *changed}, {"value", variantToJson(*value)}});
  return com::S_OK;
}

// The transcript notes only whether the handle is non-zero, so runs with different window handles
// still give the same entry. IkonaAplikace does likewise.
com::HRESULT HostSession::HandleAplikace(std::int64_t* handle) {
  if (!handle) return com::E_POINTER;
  *handle = state_.windowHandle;
  transcript_.record("HandleAplikace", json::array(), *handle != 0);
  return com::S_OK;
}

com::HRESULT HostSession::IkonaAplikace(std::int64_t* handle) {
  if (!handle) return com::E_POINTER;
  *handle = state_.iconHandle;
  transcript_.record("IkonaAplikace", json::array(), *handle != 0);
  return com::S_OK;
}

com::HRESULT HostSession::Informace(const com::WideString& text) {
  transcript_.record("Informace", json::array({toUtf8(text)}));
  echo("Informace", toUtf8(text));
  if (windows_) windows_->information(toUtf8(text));
  return com::S_OK;
}

com::HRESULT HostSession::Chyba(const com::WideString& text) {
  troubles_.push_back({RunTrouble::ErrorShown, toUtf8(text), {}});
  transcript_.record("Chyba", json::array({toUtf8(text)}));
  echo("Chyba", toUtf8(text));
  if (windows_) windows_->error(toUtf8(text));
  return com::S_OK;
}

com::HRESULT HostSession::Dotaz(const com::WideString& text, std::int32_t buttons, std::int32_t* answer) {
  if (!answer) return com::E_POINTER;
  // Default: "no" to a yes/no question, "cancel" when the question offers it.
  *answer = buttons == orbeno::dtAnoNeStorno ? orbeno::doStorno : orbeno::doNe;
  if (auto a = answers_.next("Dotaz"); a && a->is_number_integer())
    *answer = a->get<std::int32_t>();
  else if (windows_)
    *answer = windows_->question(toUtf8(text), buttons);
  transcript_.record("Dotaz", json::array({toUtf8(text), buttons}), *answer);
  echo("Dotaz", toUtf8(text) + " -> " + std::to_string(*answer));
  return com::S_OK;
}

com::HRESULT HostSession::OtevriPrehled(std::int32_t number, const com::WideString& text) {
  transcript_.record("OtevriPrehled", json::array({number, toUtf8(text)}));
  // Function 138 is the host's backup of a database, which the substitute does not have: it says so.
  if (number == 138 && windows_)
    windows_->notice("Zálohování",
                     "Zde by hostitel otevřel zálohování databáze (" + toUtf8(text) +
                         ").\nNáhradní hostitel zálohovat neumí: zálohu pořiďte nástroji serveru.");
  return com::S_OK;
}

com::HRESULT HostSession::OtevriPrehledCislo(std::int32_t number, bool flag) {
  transcript_.record("OtevriPrehledCislo", json::array({number, flag}));
  return com::S_OK;
}

com::HRESULT HostSession::HodnotaZamku(std::int16_t* value) {
  if (!value) return com::E_POINTER;
  *value = state_.lockValue;
  transcript_.record("HodnotaZamku", json::array(), *value);
  return com::S_OK;
}

// The default cuts after the first dot: "Tab.Nazev" gives "Nazev", "a.b.c" gives "b.c", and a name
// without a dot stays whole. Scripted names are looked up by the full key, table part included, so
// equal attributes of two tables can have different names.
com::HRESULT HostSession::NazevAtributu(const com::WideString& tableAndAttribute, com::WideString* name) {
  if (!name) return com::E_POINTER;
  std::string key = toUtf8(tableAndAttribute);
  // Default: the attribute's own name, as a host without a public name shows it.
  std::string v = key.substr(key.find('.') == std::string::npos ? 0 : key.find('.') + 1);
  if (auto a = answers_.lookup("NazevAtributu", key)) v = *a;
  *name = toWide(v);
  transcript_.record("NazevAtributu", json::array({key}), v);
  return com::S_OK;
}

// Unlike NazevAtributu, there is no default derived from the key: without a scripted entry the
// caller gets an empty text and S_OK.
com::HRESULT HostSession::KonverzeAtributu(const com::WideString& tableAndAttribute,
                                           com::WideString* values) {
  if (!values) return com::E_POINTER;
  std::string key = toUtf8(tableAndAttribute);
  std::string v;
  if (auto a = answers_.lookup("KonverzeAtributu", key)) v = *a;
  *values = toWide(v);
  transcript_.record("KonverzeAtributu", json::array({key}), v);
  return com::S_OK;
}

com::HRESULT HostSession::VerzeOrbenou(std::uint64_t* version) {
  if (!version) return com::E_POINTER;
  *version = state_.hostVersion;
  transcript_.record("VerzeOrbenou", json::array(), *version);
  return com::S_OK;
}

com::HRESULT HostSession::VerzeServeru(std::int32_t* version) {
  if (!version) return com::E_POINTER;
  *version = state_.serverVersion;
  transcript_.record("VerzeServeru", json::array(), *version);
  return com::S_OK;
}

com::HRESULT HostSession::KodPrikazu(std::int32_t* code) {
  if (!code) return com::E_POINTER;
  *code = state_.command;
  transcript_.record("KodPrikazu", json::array(), *code);
  return com::S_OK;
}

com::HRESULT HostSession::DotazTriVolby(const com::WideString& text, std::int32_t flags,
                                        std::int32_t* answer) {
  if (!answer) return com::E_POINTER;
  *answer = 0;  // default: cancel
  if (auto a = answers_.next("DotazTriVolby"); a && a->is_number_integer())
    *answer = a->get<std::int32_t>();
  else if (windows_)
    *answer = windows_->threeWay(toUtf8(text));
  transcript_.record("DotazTriVolby", json::array({toUtf8(text), flags}), *answer);
  echo("DotazTriVolby", toUtf8(text) + " -> " + std::to_string(*answer));
  return com::S_OK;
}

namespace {

//! The browse's cursor: a result set of the browse's row IDs standing on the current row. Moving it moves
//! the browse's current row, as the host's own browse does when its cursor moves.
class BrowseCursor final : public com::RefCounted<orbeno::IObQuery> {
 public:
  using Moved = std::function<void(const char* how, long position)>;
  // The position and count must describe where rows already stands, since the cursor cannot ask
  // for it: IObQuery tells the row count but not the current index.
  BrowseCursor(com::ComPtr<orbeno::IObQuery> rows, long position, long count, com::ComPtr<HostSession> owner,
               Moved moved)
      : rows_(std::move(rows)),
        position_(position),
        count_(count),
        owner_(std::move(owner)),
        moved_(std::move(moved)) {}

  com::HRESULT QueryInterface(const com::Guid& iid, void** out) override {
    if (!out) return com::E_POINTER;
    if (iid == com::IID_IUnknown || iid == orbeno::IID_IObQuery) {
      *out = static_cast<orbeno::IObQuery*>(this);
      AddRef();
      return com::S_OK;
    }
    *out = nullptr;
    return com::E_NOINTERFACE;
  }
  // Reads and end tests go straight to the rows and leave no transcript entry; only moves are
  // reported.
  com::HRESULT Hodnota(std::int32_t column, com::Variant* value) override {
    return rows_->Hodnota(column, value);
  }
  com::HRESULT HodnotaJmenem(const com::WideString& name, com::Variant* value) override {
    return rows_->HodnotaJmenem(name, value);
  }
  com::HRESULT Konec(bool* atEnd) override { return rows_->Konec(atEnd); }
  // The position is limited in the same way as in HostQuery, so the two stay in step. The move is
  // reported even when the cursor already stood past the last row and nothing changed.
  com::HRESULT Dalsi() override {
    com::HRESULT hr = rows_->Dalsi();
    if (com::Succeeded(hr) && position_ < count_) ++position_;
    if (com::Succeeded(hr)) moved_("Dalsi", position_);
    return hr;
  }
  com::HRESULT PocetRadku(std::int32_t* count) override { return rows_->PocetRadku(count); }
  // Mirrors Dalsi at the other end: from row 0 the position becomes -1 and stays there on further
  // calls.
  com::HRESULT Predchozi() override {
    com::HRESULT hr = rows_->Predchozi();
    if (com::Succeeded(hr) && position_ >= 0) --position_;
    if (com::Succeeded(hr)) moved_("Predchozi", position_);
    return hr;
  }
  com::HRESULT NajdiSloupec(const com::WideString& name, std::int32_t* column) override {
    return rows_->NajdiSloupec(name, column);
  }
  com::HRESULT Zacatek(bool* atStart) override { return rows_->Zacatek(atStart); }

 private:
  com::ComPtr<orbeno::IObQuery> rows_;
  //! -1 before the first row, count_ after the last, as the rows' own cursor.
  long position_;
  long count_;
  //! The browse whose current row the cursor moves; kept alive while the cursor lives.
  com::ComPtr<HostSession> owner_;
  // The callback that Posun supplies uses the session through a plain pointer, so it relies on
  // owner_ to keep that session alive.
  Moved moved_;
};

}  // namespace

// Builds a list of row IDs, places a cursor on the current one and wraps it so that moves reach
// the session. With rows 10, 20, 30 and current ID 20, the cursor starts at position 1; Dalsi
// makes 30 current, and another Dalsi goes to position 3, where 30 stays current and null is
// recorded.
com::HRESULT HostSession::Posun(orbeno::IObQuery** cursor) {
  if (!cursor) return com::E_POINTER;
  // The browse's rows as the host substitute knows them: the given rows, else the marked rows, else the
  // current row.
  std::vector<std::int64_t> ids = state_.rows;
  if (ids.empty()) ids = state_.marked;
  if (ids.empty() && !state_.currentId.isNullOrEmpty()) ids.push_back(state_.currentId.toInt64());
  ResultSet rs;
  rs.columns = {"ID"};
  // If the current ID is not in the list, the cursor starts on the first row, but the current ID
  // changes only when the cursor moves. If the ID occurs twice, the last occurrence wins.
  long position = 0;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    rs.rows.push_back({com::Variant(ids[i])});
    if (!state_.currentId.isNullOrEmpty() && ids[i] == state_.currentId.toInt64())
      position = static_cast<long>(i);
  }
  transcript_.record("Posun", json::array(), static_cast<int>(rs.rows.size()));
  auto q = HostQuery::create(std::move(rs));
  // The cursor stands on the current row.
  for (long i = 0; i < position; ++i) q->Dalsi();
  // The cursor may outlive the caller's own reference to the session, so it receives one of its
  // own.
  com::ComPtr<HostSession> self(this);
  // On a row the cursor makes it the browse's current row; beyond either end the current row stays.
  auto moved = [this, ids](const char* how, long at) {
    // The callback keeps its own copy of the IDs, so later changes to the session's rows do not
    // shift what a position means.
    const bool onRow = at >= 0 && at < static_cast<long>(ids.size());
    if (onRow) state_.currentId = com::Variant(ids[static_cast<std::size_t>(at)]);
    transcript_.record("PosunKurzoru", json::array({how}),
                       onRow ? json(ids[static_cast<std::size_t>(at)]) : json(nullptr));
  };
  *cursor = new BrowseCursor(std::move(q), ids.empty() ? 0 : position, static_cast<long>(ids.size()),
                             std::move(self), std::move(moved));
  return com::S_OK;
}

com::HRESULT HostSession::JmenoPrehledu(com::WideString* name) {
  if (!name) return com::E_POINTER;
  *name = toWide(state_.view);
  transcript_.record("JmenoPrehledu", json::array(), state_.view);
  return com::S_OK;
}

// Creates the table or empties an existing one, then inserts one row per marked ID, all in a
// single batch. ELSE governs just the TRUNCATE, so the inserts run in both cases. With nothing
// marked, the table ends up empty. The flag is only recorded.
com::HRESULT HostSession::OznaceneDoTabulky(const com::WideString& table, bool flag) {
  const std::string name = toUtf8(table);
  transcript_.record("OznaceneDoTabulky", json::array({name, flag}));
  // The host fills the table itself; its statements go to the same database.
  std::string sql = "IF OBJECT_ID('tempdb.." + name + "')IS NULL CREATE TABLE " + name +
                    " (ID INT NOT NULL) ELSE TRUNCATE TABLE " + name;
  for (auto id : state_.marked) sql += "\rINSERT " + name + "(ID) VALUES(" + std::to_string(id) + ")";
  try {
    // Called directly rather than through run, so the transcript holds the host call but not these
    // statements. The entry is already written by then and remains if the batch fails.
    db_.execute(sql);
  } catch (const std::exception& e) {
    return com::Fail(e.what());
  }
  return com::S_OK;
}

// The caller receives a counted reference and must release it. A session without an owner is no
// error: the result is null with S_OK, and null is recorded instead of the owner's identity.
com::HRESULT HostSession::Vlastnik(orbeno::IOrbeno** owner) {
  if (!owner) return com::E_POINTER;
  *owner = nullptr;
  if (owner_) {
    owner_->AddRef();
    *owner = owner_.get();
  }
  transcript_.record("Vlastnik", json::array(), owner_ ? json(owner_->state_.identity) : json(nullptr));
  return com::S_OK;
}

com::HRESULT HostSession::Identita(std::int32_t* identity) {
  if (!identity) return com::E_POINTER;
  *identity = state_.identity;
  transcript_.record("Identita", json::array(), *identity);
  return com::S_OK;
}

com::HRESULT HostSession::VyberZaznamy(std::int32_t browse, const com::WideString& keyColumns,
                                       const com::WideString& condition, const com::WideString& title,
                                       com::WideString* selected) {
  if (!selected) return com::E_POINTER;
  std::string v;  // default: nothing selected
  if (auto a = answers_.next("VyberZaznamy"); a && a->is_string()) {
    v = a->get<std::string>();
  } else if (windows_) {
    // The chosen rows' keys, separated by commas, as the host answers a multi-selection.
    if (auto rows = browseRows(browse, toUtf8(condition))) {
      const int key = columnOf(*rows, toUtf8(keyColumns));
      if (key >= 0)
        for (std::size_t r : windows_->pick(toUtf8(title), *rows, true, "", "", std::nullopt))
          v += (v.empty() ? "" : ",") + rows->rows[r][static_cast<std::size_t>(key)].toUtf8();
    }
  }
  *selected = toWide(v);
  transcript_.record("VyberZaznamy",
                     json::array({browse, toUtf8(keyColumns), toUtf8(condition), toUtf8(title)}), v);
  return com::S_OK;
}

// A failed import is reported through ok while the HRESULT stays S_OK, so callers must check both.
com::HRESULT HostSession::ImportSouboru(std::int32_t kind, const com::WideString& file, bool* ok) {
  if (!ok) return com::E_POINTER;
  *ok = true;  // default: the import succeeds
  if (auto a = answers_.next("ImportSouboru"); a && a->is_boolean()) *ok = a->get<bool>();
  transcript_.record("ImportSouboru", json::array({kind, toUtf8(file)}), *ok);
  // Only successful imports are remembered, in call order, and a file imported twice appears
  // twice.
  if (*ok) imported_.push_back(toUtf8(file));
  echo("ImportSouboru", std::to_string(kind) + " " + toUtf8(file) + " -> " + (*ok ? "OK" : "failed"));
  return com::S_OK;
}

// Nothing is printed. A scripted integer becomes the status, and the HRESULT stays S_OK whatever
// that status is.
com::HRESULT HostSession::Tisk(std::int32_t browse, std::int32_t formId, const com::WideString& condition,
                               std::int32_t* status) {
  if (!status) return com::E_POINTER;
  *status = 0;  // default: printed
  if (auto a = answers_.next("Tisk"); a && a->is_number_integer()) *status = a->get<std::int32_t>();
  transcript_.record("Tisk", json::array({browse, formId, toUtf8(condition)}), *status);
  return com::S_OK;
}

// Only recorded; no statement is sent to the database.
com::HRESULT HostSession::PrevodNaUnicode(const com::WideString& tables) {
  transcript_.record("PrevodNaUnicode", json::array({toUtf8(tables)}));
  return com::S_OK;
}

std::optional<ResultSet> HostSession::browseRows(std::int32_t browse, const std::string& condition) {
  // The host browses the plug-in picks from, by the table they show.
  static const std::pair<std::int32_t, const char*> kHostBrowses[] = {
      {2, "TabKmenZbozi"},    {4, "TabStrom"},     {8, "TabStavSkladu"}, {18, "TabDokladyZbozi"},
      {45, "TabPohybyZbozi"}, {75, "TabVyrCS"},    {453, "TabInvHead"},  {454, "TabInvItem"},
      {542, "TabUmisteni"},   {11011, "TabPrikaz"}};
  std::string source;
  for (const auto& [n, table] : kHostBrowses)
    if (n == browse) source = table;
  try {
    if (source.empty() && browse > 99999) {
      // A browse of the plug-in or of a module: its view, by the number the registration gave it. The name
      // comes from the database, so it goes into the query bracketed.
      const BatchResult r =
          db_.execute("SELECT NazevSys FROM TabObecnyPrehled WHERE Cislo=" + std::to_string(browse - 100000));
      if (!r.resultSets.empty() && !r.resultSets[0].rows.empty()) {
        std::string name = r.resultSets[0].rows[0][0].toUtf8();
        source = "[";
        for (char c : name) source += c == ']' ? std::string("]]") : std::string(1, c);
        source += "]";
      }
    }
    if (source.empty()) return std::nullopt;
    // The condition is the plug-in's own SQL, which the host adds to its browse's query as it is.
    const std::string sql = "SELECT * FROM " + source + (condition.empty() ? "" : " WHERE " + condition);
    BatchResult r = db_.execute(sql);
    if (r.resultSets.empty()) return std::nullopt;
    return std::move(r.resultSets.front());
  } catch (const SqlError& e) {
    echo("Chyba", e.what());
    return std::nullopt;
  }
}

com::HRESULT HostSession::TextOrbenou(std::int32_t number, com::WideString* text) {
  if (!text) return com::E_POINTER;
  // The host texts the plug-in asks for, by what they caption; any other is named by its number.
  std::string v = number == 11820  ? "Původní velikost"
                  : number == 8921 ? "Akce"
                                   : "Orbeno " + std::to_string(number);
  if (auto a = answers_.lookup("TextOrbenou", std::to_string(number))) v = *a;
  *text = toWide(v);
  transcript_.record("TextOrbenou", json::array({number}), v);
  return com::S_OK;
}

std::string HostSession::troubleText() const {
  std::string out;
  for (const RunTrouble& t : troubles_) {
    // A refused statement that the plug-in then showed is one trouble, not two.
    if (t.kind == RunTrouble::StatementFailed &&
        std::any_of(troubles_.begin(), troubles_.end(), [&](const RunTrouble& o) {
          return o.kind == RunTrouble::ErrorShown && o.text.find(t.text) != std::string::npos;
        }))
      continue;
    const std::string line = t.kind == RunTrouble::ErrorShown ? readableText(t.text)
                             : t.kind == RunTrouble::AnswerNotTaken
                                 ? t.text
                                 : "a statement failed: " + readableText(t.text);
    out += (out.empty() ? "" : "\n") + line;
  }
  return out;
}

std::string installationFailureLines(const HostSession& session, int statementNumber) {
  const RunTrouble* failed = nullptr;
  for (const RunTrouble& t : session.troubles())
    if (t.kind == RunTrouble::StatementFailed) failed = &t;
  if (session.lastStep().empty())
    return "orbeno-host: the installation did not start: nothing was installed\n"
           "orbeno-host: start it again and let it run (\"Spustit\")\n";
  std::string out =
      "orbeno-host: the installation failed: it stopped after the step \"" + session.lastStep() + "\"";
  if (failed) {
    std::string first = headOf(failed->sql).first;
    if (first.size() > 100) first = first.substr(0, 97) + "...";
    out += ", at statement " + (statementNumber > 0 ? "[" + std::to_string(statementNumber) + "] " : "") +
           first + ": " + readableText(failed->text) + "\n";
  } else {
    out += ": its changes were not confirmed (a review closed without \"Provést\")\n";
  }
  return out + "orbeno-host: run it again; it continues where it stopped\n";
}

void checkCommandBrowse(Database& db, std::int32_t browse, std::int32_t command) {
  BatchResult r;
  try {
    r = db.execute("SELECT IdBrowse FROM TabExtKom WHERE ID=" + std::to_string(command));
  } catch (const std::exception&) {
    return;  // a database without the host's registrations: the plug-in finds out for itself
  }
  if (r.resultSets.empty() || r.resultSets[0].rows.empty() || r.resultSets[0].rows[0].empty() ||
      r.resultSets[0].rows[0][0].isNullOrEmpty())
    return;  // no such command: the plug-in says so ("Neznámá akce!")
  const std::int64_t registered = r.resultSets[0].rows[0][0].toInt64();
  if (registered != browse)
    throw RunRefused("--command " + std::to_string(command) + " is registered on browse " +
                     std::to_string(registered) + ", not on browse " + std::to_string(browse) +
                     " (--browse): the host offers it only there");
}

}  // namespace host
