// The host substitute's IOrbeno: browse state from options, SQL through a database backend, the host's
// own dialogs answered from the answers file, and every call written to the transcript.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Answers.h"
#include "Database.h"
#include "HostWindows.h"
#include "Transcript.h"
#include "com/Unknown.h"
#include "orbeno/IOrbeno.h"

namespace host {

//! Something the plug-in reported as gone wrong while the run went on: an error message it had the host show,
//! or a statement the database refused.
struct RunTrouble {
  //! AnswerNotTaken: an answer's button left its dialog open (the dialog's own checks refused what was
  //! typed), so the host closed it with cancel and what the answer asked for was not done.
  enum Kind { ErrorShown, StatementFailed, AnswerNotTaken } kind;
  std::string text;  //!< the message, the database's error text, or what the answer did not do
  std::string sql;   //!< the refused batch (StatementFailed)
};

//! A run that cannot be what the caller asked for, found by the host before the plug-in is called (exit 1).
class RunRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

//! Refuses a browse command that the host's registrations put on another browse: the host offers a command
//! only on the browse whose number its TabExtKom row names. A database that cannot say is not refused.
void checkCommandBrowse(Database& db, std::int32_t browse, std::int32_t command);

//! What the host knows about the browse a call comes from, and about itself.
struct HostState {
  std::int32_t browse = 0;   //!< CisloPrehledu; 871 is the plug-in menu
  std::string view;          //!< JmenoPrehledu, the browse's system name
  std::int32_t command = 0;  //!< KodPrikazu
  com::Variant currentId = com::Variant::null();
  std::vector<std::int64_t> marked;
  //! The browse's rows in order, for moving to the previous or next row; empty: the marked rows, else the
  //! current row.
  std::vector<std::int64_t> rows;
  std::string warehouse = "001";
  std::int32_t period = 0;
  std::string fontName = "MS Sans Serif";
  std::int32_t fontHeight = -11;
  std::int32_t charset = 238;
  std::int64_t windowHandle = 0;
  std::int64_t iconHandle = 0;
  //! Host 2.0, build date 2017-09-14.
  std::uint64_t hostVersion = (std::uint64_t(2) << 40) | 0x20170914u;
  //! SQL Server 2012 SP1 (11.0.3000).
  std::int32_t serverVersion = 0x0B000BB8;
  std::int16_t lockValue = 1;
  std::int32_t identity = 1;
};

class HostSession final : public com::RefCounted<orbeno::IOrbeno> {
 public:
  //! The session keeps references to the database, transcript and answers; they must outlive it.
  static com::ComPtr<HostSession> create(HostState state, Database& db, Transcript& transcript,
                                         Answers& answers, HostSession* owner = nullptr);

  HostState& state() { return state_; }
  //! Echo the host's messages and questions to stdout (orbeno-host does; tests do not).
  void setEcho(bool echo) { echo_ = echo; }
  //! Told of every batch the plug-in runs with SpustSQL, before it runs (orbeno-host prints an installation).
  void setStatementObserver(std::function<void(const std::string&)> observer) {
    statementObserver_ = std::move(observer);
  }

  //! The windows that ask the user what no answer of the answers file settles (orbeno-host on a display);
  //! none: the host's defaults. The windows must outlive the session.
  void setWindows(HostWindows* windows) { windows_ = windows; }

  //! Told of every SpustSQL batch once it has run; `ran` is false when the database refused it.
  void setStatementRunObserver(std::function<void(const std::string&, bool ran)> observer) {
    statementRunObserver_ = std::move(observer);
  }
  //! The errors the plug-in had the host show and the statements the database refused, in order.
  const std::vector<RunTrouble>& troubles() const { return troubles_; }
  //! The troubles as the run's failure text, one per line (the messages as a person reads them); empty when
  //! there were none.
  std::string troubleText() const;
  //! A trouble the host found outside the session's own calls (an answer a dialog did not take).
  void noteTrouble(RunTrouble trouble) { troubles_.push_back(std::move(trouble)); }
  //! The title of the installation step announced last (its "/* title */" batch); empty before the first.
  const std::string& lastStep() const { return lastStep_; }
  //! The files the plug-in had the host import (ImportSouboru calls that succeeded), in order.
  const std::vector<std::string>& imported() const { return imported_; }

  com::HRESULT QueryInterface(const com::Guid& iid, void** out) override;
  com::HRESULT AktualniID(com::Variant* id) override;
  com::HRESULT OznaceneID(com::WideString* ids) override;
  com::HRESULT CisloPrehledu(std::int32_t* number) override;
  com::HRESULT AktualniSklad(com::WideString* warehouse) override;
  com::HRESULT AktualniObdobi(std::int32_t* period) override;
  com::HRESULT PismoJmeno(com::WideString* name) override;
  com::HRESULT PismoVyska(std::int32_t* height) override;
  com::HRESULT PismoZnakovaSada(std::int32_t* charset) override;
  com::HRESULT SpustSQL(const com::WideString& sql) override;
  com::HRESULT OtevriSQL(const com::WideString& sql, orbeno::IObQuery** result) override;
  com::HRESULT Obnov(std::int32_t mode) override;
  com::HRESULT NajdiRadek(const com::WideString& column, const com::Variant& value) override;
  com::HRESULT VyberZaznam(std::int32_t browse, const com::WideString& keyColumn, com::Variant* value,
                           const com::WideString& condition, const com::WideString& title,
                           const com::WideString& searchColumn, const com::WideString& searchText,
                           bool* changed) override;
  com::HRESULT HandleAplikace(std::int64_t* handle) override;
  com::HRESULT IkonaAplikace(std::int64_t* handle) override;
  com::HRESULT Informace(const com::WideString& text) override;
  com::HRESULT Chyba(const com::WideString& text) override;
  com::HRESULT Dotaz(const com::WideString& text, std::int32_t buttons, std::int32_t* answer) override;
  com::HRESULT OtevriPrehled(std::int32_t number, const com::WideString& text) override;
  com::HRESULT OtevriPrehledCislo(std::int32_t number, bool flag) override;
  com::HRESULT HodnotaZamku(std::int16_t* value) override;
  com::HRESULT NazevAtributu(const com::WideString& tableAndAttribute, com::WideString* name) override;
  com::HRESULT KonverzeAtributu(const com::WideString& tableAndAttribute, com::WideString* values) override;
  com::HRESULT VerzeOrbenou(std::uint64_t* version) override;
  com::HRESULT VerzeServeru(std::int32_t* version) override;
  com::HRESULT KodPrikazu(std::int32_t* code) override;
  com::HRESULT DotazTriVolby(const com::WideString& text, std::int32_t flags, std::int32_t* answer) override;
  com::HRESULT Posun(orbeno::IObQuery** cursor) override;
  com::HRESULT JmenoPrehledu(com::WideString* name) override;
  com::HRESULT OznaceneDoTabulky(const com::WideString& table, bool flag) override;
  com::HRESULT Vlastnik(orbeno::IOrbeno** owner) override;
  com::HRESULT Identita(std::int32_t* identity) override;
  com::HRESULT VyberZaznamy(std::int32_t browse, const com::WideString& keyColumns,
                            const com::WideString& condition, const com::WideString& title,
                            com::WideString* selected) override;
  com::HRESULT ImportSouboru(std::int32_t kind, const com::WideString& file, bool* ok) override;
  com::HRESULT Tisk(std::int32_t browse, std::int32_t formId, const com::WideString& condition,
                    std::int32_t* status) override;
  com::HRESULT PrevodNaUnicode(const com::WideString& tables) override;
  com::HRESULT TextOrbenou(std::int32_t number, com::WideString* text) override;

 private:
  HostSession(HostState state, Database& db, Transcript& transcript, Answers& answers, HostSession* owner);
  //! Runs a batch, recording it; on an SQL error sets the error info and returns a failure.
  com::HRESULT run(const char* op, const std::string& sql, BatchResult* out);
  void echo(const std::string& kind, const std::string& text) const;
  std::string markedText() const;
  //! The rows a pick window over host browse `browse` shows: its table's or view's rows that meet
  //! `condition`; nothing when the substitute does not know the browse's source or the query fails.
  std::optional<ResultSet> browseRows(std::int32_t browse, const std::string& condition);

  HostState state_;
  Database& db_;
  Transcript& transcript_;
  Answers& answers_;
  com::ComPtr<HostSession> owner_;
  bool echo_ = false;
  HostWindows* windows_ = nullptr;
  std::function<void(const std::string&)> statementObserver_;
  std::function<void(const std::string&, bool)> statementRunObserver_;
  std::vector<std::string> imported_;
  std::vector<RunTrouble> troubles_;
  std::string lastStep_;
};

//! orbeno-host's closing lines, in English, of an installation that did not complete: where it stopped
//! (the step announced last and the statement that failed, `statementNumber` as printed when it ran, 0
//! when unknown) and what to do.
std::string installationFailureLines(const HostSession& session, int statementNumber);

//! A host text as a person reads it: emphasis marks (code 1) dropped, CR line breaks as new lines.
std::string readableText(const std::string& text);

}  // namespace host
