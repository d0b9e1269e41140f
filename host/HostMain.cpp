#include "HostMain.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QIcon>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QPixmap>
#include <QProgressBar>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "Answers.h"
#include "DatabaseFactory.h"
#include "DialogAnswers.h"
#include "FileLock.h"
#include "HostOptions.h"
#include "HostSession.h"
#include "HostWindows.h"
#include "InstallPlan.h"
#include "JsonValues.h"
#include "PluginModule.h"
#include "QtPlatform.h"
#include "Secret.h"
#include "SimDatabase.h"
#include "SqlScript.h"
#include "Transcript.h"
#include "com/ErrorInfo.h"
#include "com/FileReplace.h"
#include "com/Registry.h"
#include "ui/ObEditor.h"
#include "ui/ObModal.h"

namespace host {

namespace fs = std::filesystem;

namespace {

//! The caller started the run with its standard input closed (it now reads /dev/null).
bool standardInputClosed = false;

fs::path besideExecutable(const std::string& name) {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return name;
  return exe.parent_path() / name;
}

//! A folder of our own in the temporary folder, made by mkdtemp (mode 0700, a name nobody could have
//! planted), removed with everything in it at the end.
class PrivateFolder {
 public:
  explicit PrivateFolder(const std::string& prefix) {
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string name = (base / (prefix + "XXXXXX")).string();
    if (mkdtemp(name.data()))
      path_ = name;
    else
      error_ = base.string() + ": " + std::strerror(errno);
  }
  ~PrivateFolder() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;

  const fs::path& path() const { return path_; }
  //! Why the folder could not be made; empty when it was.
  const std::string& error() const { return error_; }

 private:
  fs::path path_;
  std::string error_;
};

//! True when both paths name one file: the same device and inode where both exist, else the same
//! normalised path (relative or absolute, through links, existing or not yet).
bool sameFile(const std::string& a, const std::string& b) {
  struct stat sa = {}, sb = {};
  const bool ea = ::stat(a.c_str(), &sa) == 0, eb = ::stat(b.c_str(), &sb) == 0;
  if (ea && eb) return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  if (ea != eb) return false;
  std::error_code ca, cb;
  const fs::path pa = fs::weakly_canonical(fs::absolute(a, ca), ca);
  const fs::path pb = fs::weakly_canonical(fs::absolute(b, cb), cb);
  return !ca && !cb && pa == pb;
}

//! The files a run writes never name one it reads, and their folders exist: checked before anything is
//! opened, truncated or run. Throws UsageError.
void checkOutputs(const HostOptions& o) {
  struct Named {
    std::string role, path;
  };
  std::vector<Named> inputs;
  if (o.database.rfind("sim:", 0) == 0 && o.database.size() > 4)
    inputs.push_back({"the database's state file", o.database.substr(4)});
  if (o.database.rfind("scripted:", 0) == 0 && o.database.size() > 9)
    inputs.push_back({"the database's rules file", o.database.substr(9)});
  if (!o.answers.empty()) inputs.push_back({"the answers file", o.answers});
  if (o.command == "sql" && o.script != "-") inputs.push_back({"the script", o.script});
  if (o.command != "sql") {
    std::string module = besideExecutable("PlugVorkan62UniKaprolint.so").string();
    if (!o.plugin.empty()) {
      module = o.plugin;
      if (!fs::exists(o.plugin)) try {
          if (auto reg = com::Registry().findByProgId(o.plugin)) module = reg->modulePath;
        } catch (const std::exception&) {
          // An unreadable store is the module's own error, reported when it is loaded.
        }
    }
    inputs.push_back({"the plug-in module", module});
  }
  inputs.push_back({"the registration store", com::Registry::defaultPath().string()});

  std::vector<Named> outputs;
  if (!o.transcript.empty()) outputs.push_back({"--transcript", o.transcript});
  if (!o.plan.empty()) outputs.push_back({"--plan", o.plan});
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    const Named& out = outputs[i];
    for (const Named& in : inputs) {
      if (!sameFile(out.path, in.path)) continue;
      if (out.role == "--plan" && in.role == "the database's state file")
        throw UsageError("--plan " + out.path +
                         " is the database's state file, which a dry run never writes");
      throw UsageError(out.role + " " + out.path + " is " + in.role + " (" + in.path +
                       "), which the run reads: an output never overwrites an input");
    }
    for (std::size_t k = 0; k < i; ++k)
      if (sameFile(out.path, outputs[k].path))
        throw UsageError(outputs[k].role + " and " + out.role + " name the same file " + out.path);
    const fs::path folder = fs::absolute(out.path).parent_path();
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
      throw UsageError(out.role + " " + out.path + ": the folder " + folder.string() + " does not exist");
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
      throw UsageError(out.role + " " + out.path + ": the folder " + folder.string() +
                       " cannot be written: " + std::strerror(errno));
  }
}

//! The class ID of the module's class: from the registration store when the module is registered there,
//! else by letting the module register itself into a scratch store.
com::Guid classIdOf(const PluginModule& module) {
  const std::string progId = module.sysAndClassName();
  std::error_code ec;
  if (auto reg = com::Registry().findByProgId(progId);
      reg && fs::equivalent(reg->modulePath, module.path(), ec))
    return reg->classId;
  // Nobody else can plant or read a file in the scratch store's folder while the module registers.
  PrivateFolder folder("orbeno-host-");
  if (!folder.error().empty())
    throw ModuleError("cannot create a scratch registration store: " + folder.error());
  const std::string store = (folder.path() / "registry.json").string();
  const char* old = std::getenv("ORBENO_REGISTRY");
  std::string saved = old ? old : "";
  setenv("ORBENO_REGISTRY", store.c_str(), 1);
  com::HRESULT hr = module.registerServer();
  std::optional<com::ClassRegistration> reg;
  std::string readError;
  if (com::Succeeded(hr)) {
    try {
      reg = com::Registry(store).findByProgId(progId);
    } catch (const com::RegistryError& e) {
      readError = e.what();
    }
  }
  if (old)
    setenv("ORBENO_REGISTRY", saved.c_str(), 1);
  else
    unsetenv("ORBENO_REGISTRY");
  if (!readError.empty()) throw ModuleError(readError);
  if (com::Failed(hr)) throw ModuleError("the module cannot register: " + com::FailureText(hr));
  if (!reg) throw ModuleError("the module registered no class under its ProgID " + progId);
  return reg->classId;
}

//! The system name of the plug-in browse `browse` (a number above 99999): the view of the TabObecnyPrehled
//! row whose Cislo is the number less 100000, as the host finds the browse it opens.
std::string viewOfBrowse(Database& db, std::int32_t browse) {
  const std::int32_t cislo = browse - 100000;
  const std::string option = "--browse " + std::to_string(browse);
  BatchResult r;
  try {
    r = db.execute("SELECT NazevSys FROM TabObecnyPrehled WHERE Cislo=" + std::to_string(cislo));
  } catch (const SqlError& e) {
    throw UsageError(option + ": its view cannot be read from TabObecnyPrehled: " + e.what());
  }
  if (r.resultSets.empty() || r.resultSets[0].rows.empty() || r.resultSets[0].rows[0].empty() ||
      r.resultSets[0].rows[0][0].isNullOrEmpty())
    throw UsageError(option + ": TabObecnyPrehled has no browse with Cislo " + std::to_string(cislo) +
                     " (is the plug-in installed?); give its view with --view");
  return r.resultSets[0].rows[0][0].toUtf8();
}

//! How orbeno-host shows an installation on the terminal: each step title and group title (the comments
//! the installer runs), each statement's first line as it runs, each review as its form opens, and the
//! texts a dialog showed anew by the time it closed (the installation's end and summary).
class InstallPrinter : public QObject {
 public:
  //! The labels of a dialog, in order.
  static std::vector<std::string> labels(const QDialog& d) {
    std::vector<std::string> v;
    for (auto* l : d.findChildren<QLabel*>())
      if (!l->text().trimmed().isEmpty()) v.push_back(l->text().toStdString());
    return v;
  }
  //! Prints the labels that `after` has and `before` did not.
  static void printNew(const QDialog& d, const std::vector<std::string>& before) {
    for (const std::string& l : labels(d))
      if (std::find(before.begin(), before.end(), l) == before.end())
        std::printf("  %s: %s\n", d.objectName().toStdString().c_str(), readableText(l).c_str());
    std::fflush(stdout);
  }
  //! " i/N" of the script review whose statements run, so that a long review shows how far it is.
  static std::string reviewProgress() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->objectName() != "TsqAlterForm") continue;
      auto* bar = w->findChild<QProgressBar*>("pbPrubeh");
      if (bar && bar->value() > 0 && bar->isVisibleTo(w))
        return " (" + std::to_string(bar->value()) + "/" + std::to_string(bar->maximum()) + ")";
    }
    return "";
  }
  //! Prints a batch the plug-in is about to run and adds it to the plan, from the review it runs in.
  void statement(const std::string& sql) {
    const InstallPlan::Batch& b = plan_.add(sql, source());
    changed_ = nullptr;
    if (watch_ && b.source == PlanSource::Registrations && !b.comment) changed_ = watch_();
    if (b.number == 0) {
      const std::string title = headOf(sql).first;
      std::printf("== %s\n", title.substr(3, title.size() - 6).c_str());
    } else
      std::printf("%s\n", line(b, reviewProgress()).c_str());
    std::fflush(stdout);
  }
  //! The batch told of last has run: a registration that changed what the database holds is a change.
  void ran() {
    if (changed_ && changed_()) plan_.lastChangedDatabase();
    changed_ = nullptr;
  }
  //! A dry run tells a registration that changes the database from one that only writes it again by what
  //! the database holds before and after it.
  //! `watch` is called before such a registration runs; what it gives tells afterwards whether it changed
  //! the database.
  void watch(std::function<std::function<bool()>()> watch) { watch_ = std::move(watch); }
  //! "   [n] first line (k lines)" of a numbered batch, with the review's progress after the number.
  static std::string line(const InstallPlan::Batch& b, const std::string& progress = "") {
    BatchHead head = headOf(b.text);
    if (head.first.size() > 150) head.first = head.first.substr(0, 147) + "...";
    return "   [" + std::to_string(b.number) + "]" + progress + " " + head.first +
           (head.lines > 1 ? " (" + std::to_string(head.lines) + " lines)" : "");
  }
  const InstallPlan& plan() const { return plan_; }
  InstallPlan& plan() { return plan_; }

 protected:
  //! Dialogs that run by themselves (silent mode) are shown without the host's answers: they are printed
  //! as they open, and what they showed anew as they close.
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Close && qobject_cast<QMainWindow*>(o)) {
      std::printf("orbeno-host: the plug-in ended the application (its main window was closed)\n");
      std::fflush(stdout);
      return false;
    }
    auto* d = qobject_cast<QDialog*>(o);
    if (!d || !d->isWindow()) return false;
    if (e->type() == QEvent::Show) {
      std::fputs(obui::describeDialog(*d).c_str(), stdout);
      std::fflush(stdout);
      shown_[d] = labels(*d);
      open_.push_back(d);
    } else if (e->type() == QEvent::Hide && shown_.count(d)) {
      printNew(*d, shown_[d]);
      shown_.erase(d);
      open_.erase(std::remove(open_.begin(), open_.end(), d), open_.end());
    }
    return false;
  }

 private:
  //! The review the batches run in: the script review shown last, which says whether it holds the
  //! registrations that every installation writes again; none: the installation's own batch.
  PlanSource source() const {
    for (auto it = open_.rbegin(); it != open_.rend(); ++it)
      if ((*it)->objectName() == "TsqAlterForm")
        return (*it)->property("alwaysRewritten").toBool() ? PlanSource::Registrations : PlanSource::Changes;
    return PlanSource::Installation;
  }

  InstallPlan plan_;
  std::function<std::function<bool()>()> watch_;
  //! Whether the running registration changed the database; none when none runs or nobody watches.
  std::function<bool()> changed_;
  std::map<const QObject*, std::vector<std::string>> shown_;
  //! The dialogs shown and not yet hidden, in the order they were shown.
  std::vector<const QDialog*> open_;
};

//! The host's server version number as "0B000BB8 (11.0.3000)".
std::string serverVersionText(std::int32_t v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%08X (%d.%d.%d)", static_cast<unsigned>(v), (v >> 24) & 0xFF,
                (v >> 16) & 0xFF, v & 0xFFFF);
  return buf;
}

//! The version the installation records for the plug-in ("2.0.2017.0914"), from its last record of it.
std::string pluginVersion(const InstallPlan& plan) {
  const std::string mark = "SET @VerzePluginu = N'";
  std::string digits;
  for (const InstallPlan::Batch& b : plan.batches()) {
    const std::size_t at = b.text.find(mark);
    if (at == std::string::npos) continue;
    const std::string v = b.text.substr(at + mark.size(), 12);
    if (v.size() == 12 && v.find_first_not_of("0123456789") == std::string::npos && v != "000000000000")
      digits = v;
  }
  if (digits.empty()) return "unknown";
  return std::to_string(std::stoi(digits.substr(0, 2))) + "." +
         std::to_string(std::stoi(digits.substr(2, 2))) + "." + digits.substr(4, 4) + "." +
         digits.substr(8, 4);
}

//! A transcript that lost lines makes the run a failure (1), said on stderr; a run that failed keeps its
//! status.
int withTranscript(const Transcript& transcript, int status) {
  if (transcript.writeError().empty()) return status;
  std::fflush(stdout);
  std::cerr << "orbeno-host: --transcript " << transcript.path()
            << " could not be written in full: " << transcript.writeError() << "\n";
  return status == 0 || status == 3 ? 1 : status;
}

//! The end of a dry run: the plan's summary and verdict, and its script when asked for. 0 when only the
//! registrations that every installation writes again would run, 3 when the database differs, 1 when the
//! installation failed on the copy, 2 when the script cannot be written.
int finishDryRun(const HostOptions& o, const PluginModule& module, InstallPlan& plan,
                 const std::vector<std::string>& imported, bool succeeded, const std::string& failure) {
  for (const std::string& f : imported) plan.addImport(f);
  auto statements = [](int n) { return std::to_string(n) + (n == 1 ? " statement" : " statements"); };
  const std::string database = o.database == "sim" ? "the database" : o.database.substr(4);
  std::printf("== plan of a dry run: nothing was written to %s\n", database.c_str());
  if (!succeeded) {
    // What stops the installation on the copy stops it on the database: a change that would lose values,
    // a statement the server refuses.
    std::printf("   the installation stops: %s\n", readableText(failure).c_str());
    std::printf("the installation failed on the copy of the database; the plan above is cut short%s\n",
                o.plan.empty() ? "" : (" and " + o.plan + " was not written").c_str());
    std::fflush(stdout);
    return 1;
  }
  const std::vector<const InstallPlan::Batch*> changes = plan.changes();
  std::printf("   changes: %s\n", statements(static_cast<int>(changes.size())).c_str());
  for (const InstallPlan::Batch* b : changes) std::printf("%s\n", InstallPrinter::line(*b).c_str());
  const int changed = plan.changedRegistrations();
  std::printf(
      "   registrations that every installation writes again: %s%s\n",
      statements(plan.count(PlanSource::Registrations)).c_str(),
      changed ? (", " + std::to_string(changed) + " of which would change the database (among the changes)")
                    .c_str()
              : "");
  std::printf("   the installation's own records: %s\n",
              statements(plan.count(PlanSource::Installation)).c_str());
  std::printf("   files the host would import: %zu\n", plan.imports().size());
  for (const std::string& f : plan.imports()) std::printf("   import %s\n", f.c_str());
  if (!o.plan.empty()) {
    try {
      const std::string script = plan.script(
          {"The plan of the installation of " + module.sysAndClassName() + " into " + o.database +
               ", made by orbeno-host install --dry-run.",
           "Database: " + database + "; server version " + serverVersionText(o.state.serverVersion) +
               "; plug-in version " + pluginVersion(plan) + ".",
           "Its batches in the order the installation runs them, each ended by GO; " +
               std::to_string(changes.size()) + " of them change the database."});
      com::replaceFile(o.plan, script, com::Links::Follow);
    } catch (const std::invalid_argument& e) {
      std::fflush(stdout);
      std::cerr << "orbeno-host: --plan " << o.plan << ": " << e.what() << "\n";
      return 2;
    } catch (const std::system_error& e) {
      std::fflush(stdout);
      std::cerr << "orbeno-host: --plan " << o.plan << ": " << e.code().message() << "\n";
      return 2;
    }
    std::printf("   plan script: %s (%zu batches)\n", o.plan.c_str(), plan.batches().size());
  }
  if (plan.differs())
    std::printf("the database differs from this build of the plug-in\n");
  else
    std::printf(
        "the database is in step with this build of the plug-in: only the registrations would be "
        "written again\n");
  std::fflush(stdout);
  return plan.differs() ? 3 : 0;
}

//! The transcript's first line and the line on stderr that say which server a run is connected to.
void announce(OdbcDatabase& server, Transcript& transcript) {
  nlohmann::json said{{"dbms", server.dbmsName()},
                      {"version", server.productVersion()},
                      {"login", server.login()},
                      {"database", server.currentDatabase()}};
  transcript.record("connect", nlohmann::json::array({server.connection()}), said);
  std::cerr << "orbeno-host: connected to " << said["database"].get<std::string>()
            << (server.login().empty() ? "" : " as " + server.login()) << " (" << server.dbmsName() << " "
            << server.productVersion() << ")\n";
}

//! orbeno-host sql: the script's batches on the database, through the same backends as the plug-in's.
int runSql(const HostOptions& o, Secret* password) {
  std::string bytes;
  {
    std::ifstream file;
    std::istream* in = &std::cin;
    if (o.script == "-" && standardInputClosed)
      throw FileError("cannot read the script from the standard input: it is closed");
    if (o.script != "-") {
      file.open(o.script, std::ios::binary);
      if (!file) throw FileError("cannot read the script " + o.script + ": " + std::strerror(errno));
      in = &file;
    }
    std::ostringstream text;
    text << in->rdbuf();
    if (in->bad()) throw FileError("cannot read the script " + o.script);
    bytes = text.str();
  }
  std::vector<ScriptBatch> batches;
  try {
    batches = splitScript(decodeScript(bytes));
  } catch (const ScriptError& e) {
    throw UsageError((o.script == "-" ? std::string("standard input") : o.script) + ": " + e.what());
  }
  std::unique_ptr<Transcript> transcript =
      o.transcript.empty() ? std::make_unique<Transcript>() : std::make_unique<Transcript>(o.transcript);
  std::unique_ptr<Database> db;
  try {
    OdbcSettings odbc = o.odbc;
    if (o.loginGiven) odbc.login = o.env.login;
    db = openDatabase(o.database, o.faults, o.lockWait, odbc, password);
    db->setEnvironment(o.env);
  } catch (const std::exception& e) {
    transcript->finish(false, e.what());
    throw;
  }
  if (auto* server = dynamic_cast<OdbcDatabase*>(db.get())) announce(*server, *transcript);
  // A simulated database runs the script on a connection of its own, so that a transaction the script
  // leaves open is rolled back when the connection closes, as a server does.
  std::unique_ptr<Database> connection;
  if (auto* sim = dynamic_cast<SimDatabase*>(db.get())) connection = sim->connect();
  ScriptRun how;
  how.name = o.script;
  how.json = o.json;
  how.keepGoing = o.keepGoing;
  const int status =
      runScript(connection ? *connection : *db, batches, how, std::cout, std::cerr, *transcript);
  std::cout.flush();
  connection.reset();
  // What ran stays done, also before a batch that failed, as on a server.
  std::string saveError;
  try {
    db->flush();
  } catch (const std::exception& e) {
    saveError = e.what();
    std::cerr << "orbeno-host: " << saveError << "\n";
  }
  transcript->finish(status == 0 && saveError.empty(), !saveError.empty() ? saveError
                                                       : status           ? "a batch of the script failed"
                                                                          : "");
  if (!saveError.empty()) return withTranscript(*transcript, 2);
  return withTranscript(*transcript, status);
}

//! Runs the command; the transcript's last line, written once the state is saved, tells how it ended.
int runPlugin(const HostOptions& o, PluginModule& module, Secret* password) {
  std::unique_ptr<Transcript> transcript =
      o.transcript.empty() ? std::make_unique<Transcript>() : std::make_unique<Transcript>(o.transcript);
  std::unique_ptr<Database> db;
  std::string view = o.state.view;
  Answers answers;
  com::ComPtr<orbeno::IObPlugin3> plugin;
  try {
    plugin = module.createPlugin(classIdOf(module));
    if (!o.answers.empty()) answers = Answers::fromFile(o.answers);
    OdbcSettings odbc = o.odbc;
    if (o.loginGiven) odbc.login = o.env.login;
    // A dry run's installation runs on the state as read; the file stays as it is and free for other runs.
    if (o.dryRun)
      db = openSnapshot(o.database, o.faults, o.lockWait);
    else
      db = openDatabase(o.database, o.faults, o.lockWait, odbc, password);
    db->setEnvironment(o.env);
    if (o.dryRun) {
      if (o.database.rfind("sim:", 0) == 0 && !fs::exists(o.database.substr(4)))
        std::cerr << "orbeno-host: " << o.database.substr(4)
                  << " does not exist: the plan is that of an empty database\n";
    }
    // A plug-in browse opened by its number alone: the host knows its view from its registration.
    if (o.command == "run" && o.state.browse > 99999 && o.state.view.empty())
      view = viewOfBrowse(*db, o.state.browse);
    if (o.command == "run") checkCommandBrowse(*db, o.state.browse, o.state.command);
  } catch (const std::exception& e) {
    transcript->finish(false, e.what());
    throw;
  }

  QMainWindow window;
  window.setObjectName("Orbeno");
  window.setWindowTitle("Orbeno");
  QPixmap pix(16, 16);
  pix.fill(Qt::darkBlue);
  QIcon icon(pix);
  HostState state = o.state;
  state.view = view;
  if (auto* server = dynamic_cast<OdbcDatabase*>(db.get())) {
    // A server says who and what it is; --server-version still stands for a rehearsal of another one.
    if (server->serverVersion() && !o.serverVersionGiven) state.serverVersion = *server->serverVersion();
    announce(*server, *transcript);
  }
  state.windowHandle = static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(&window));
  state.iconHandle = static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(&icon));

  const bool install = o.command == "install";
  InstallPrinter printer;
  if (install) qApp->installEventFilter(&printer);
  obui::ScopedModalDriver driver([&](QDialog& d) {
    if (!install) return answerDialog(answers, d);
    const std::vector<std::string> before = InstallPrinter::labels(d);
    const int r = answerDialog(answers, d);
    InstallPrinter::printNew(d, before);
    return r;
  });
  obui::ScopedEditorDriver editor(
      [&](const obui::EditorRequest& r) { return holdEditorAnswer(answers, *transcript, r); });
  // On a display the host's own messages, questions and pick windows are windows, as the host shows them.
  std::unique_ptr<HostWindows> windows;
  if (QGuiApplication::platformName() != "offscreen" && QGuiApplication::platformName() != "minimal")
    windows = qtHostWindows();
  auto session = HostSession::create(state, *db, *transcript, answers);
  session->setEcho(true);
  session->setWindows(windows.get());
  if (install) session->setStatementObserver([&](const std::string& sql) { printer.statement(sql); });
  if (auto* sim = dynamic_cast<SimDatabase*>(db.get()); sim && o.dryRun) {
    // Every write renews the host's stamps of who changed a row and when; they say nothing of the data.
    printer.watch([sim]() -> std::function<bool()> {
      auto before = std::make_shared<const SimState>(sim->snapshot());
      return [sim, before] { return !sim->sameContents(*before, {"DatZmeny", "Zmenil"}); };
    });
    session->setStatementRunObserver([&](const std::string&, bool) { printer.ran(); });
  }
  com::ClearErrorInfo();
  com::HRESULT hr = plugin->Spust(session.get());
  std::string text = com::Succeeded(hr) ? std::string() : com::FailureText(hr);
  if (com::Failed(hr)) std::cerr << readableText(text) << "\n";
  if (o.dryRun) {
    transcript->finish(com::Succeeded(hr), text);
    return withTranscript(
        *transcript, finishDryRun(o, module, printer.plan(), session->imported(), com::Succeeded(hr), text));
  }
  // An installation the plug-in says did not complete gets the host's closing lines too.
  const bool installFailed = install && com::Failed(hr);
  for (std::string& t : takeAnswersNotTaken())
    session->noteTrouble({RunTrouble::AnswerNotTaken, std::move(t), {}});
  // A run the plug-in called a success but in which it showed an error, had a statement refused, or left an
  // answer undone, failed.
  if (com::Succeeded(hr) && !session->troubles().empty()) {
    hr = com::E_FAIL;
    text = session->troubleText();
    std::cerr << "orbeno-host: the plug-in reported a failure:\n" << text << "\n";
  }
  if (installFailed) {
    int number = 0;
    for (const RunTrouble& t : session->troubles())
      if (t.kind == RunTrouble::StatementFailed)
        for (const InstallPlan::Batch& b : printer.plan().batches())
          if (b.number && b.text == t.sql) number = b.number;
    std::cerr << installationFailureLines(*session, number);
  }
  // The state of a sim:FILE is saved also after a failure: what ran before it stays done, as on a server.
  std::string saveError;
  try {
    db->flush();
  } catch (const std::exception& e) {
    saveError = e.what();
    std::cerr << "orbeno-host: " << saveError << "\n";
  }
  if (!saveError.empty()) text = text.empty() ? saveError : text + "\r" + saveError;
  transcript->finish(com::Succeeded(hr) && saveError.empty(), text);
  if (!saveError.empty()) return withTranscript(*transcript, 2);
  return withTranscript(*transcript, com::Failed(hr) ? 1 : 0);
}

//! What ended a run before it finished, on stderr, and its exit status: 1 for a run that could not be what
//! was asked (a refused run, a state file in use, a server out of reach), 2 for a usage error or a file or
//! module that cannot be used.
int failureStatus(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const RunRefused& e) {
    std::cerr << "orbeno-host: " << e.what() << "\n";
    return 1;
  } catch (const LockTimeout& e) {
    std::cerr << "orbeno-host: " << e.what() << "\n";
    return 1;
  } catch (const OdbcConnectError& e) {
    std::cerr << "orbeno-host: " << e.what() << "\n";
    return 1;
  } catch (const std::exception& e) {
    // Usage errors, modules, files and the registration store alike.
    std::cerr << "orbeno-host: " << e.what() << "\n";
    return 2;
  }
}

}  // namespace

static int runHost(int argc, char** argv) {
  // Before anything else runs, and before any child could inherit it: the password leaves the environment.
  std::optional<Secret> password = takePasswordFromEnvironment();
  std::vector<std::string> args(argv + 1, argv + argc);
  for (const auto& a : args) {
    if (a == "--help" || a == "-h") {
      std::cout << kUsage;
      return 0;
    }
    if (a == "--version") {
      std::cout << "orbeno-host " << ORBENO_HOST_VERSION << " (host substitute; Qt " << qVersion() << ")\n";
      return 0;
    }
  }
  HostOptions o;
  try {
    o = parseOptions(args);
  } catch (const UsageError& e) {
    // One line that says what is wrong; the whole usage is one --help away.
    std::cerr << "orbeno-host: " << e.what() << "\nsee orbeno-host --help\n";
    return 2;
  }
  if (o.command == "sql") {
    try {
      checkOutputs(o);
      return runSql(o, password ? &*password : nullptr);
    } catch (...) {
      return failureStatus(std::current_exception());
    }
  }
  try {
    checkOutputs(o);
  } catch (...) {
    return failureStatus(std::current_exception());
  }
  // Without a display (or with one that does not answer) the host still creates its application and main
  // window, off screen.
  prepareQtPlatform(std::cerr);
  // Qt wants a private runtime folder; give it one of its own rather than a warning on every run.
  std::optional<PrivateFolder> runtime;
  if (!std::getenv("XDG_RUNTIME_DIR")) {
    runtime.emplace("orbeno-runtime-");
    if (runtime->error().empty()) setenv("XDG_RUNTIME_DIR", runtime->path().c_str(), 1);
  }
  int qargc = 1;
  char* qargv[] = {argv[0], nullptr};
  QApplication app(qargc, qargv);
  QApplication::setApplicationName("Orbeno");
  QApplication::setApplicationDisplayName("Orbeno");
  quietQtPlatformChatter();
  // Qt's own dialogs (saving a file, choosing a folder) speak the user's language; Czech without one.
  loadQtTranslations(o.env.hasLanguages ? o.env.language : 1);

  try {
    std::string pluginSpec =
        o.plugin.empty() ? besideExecutable("PlugVorkan62UniKaprolint.so").string() : o.plugin;
    PluginModule module(pluginSpec);
    if (o.command == "info") {
      int n = 0;
      std::string name = module.sysAndClassName(&n);
      std::cout << "name: " << name << "\nlength: " << n << "\nclass: " << classIdOf(module).toString()
                << "\nmodule: " << fs::absolute(module.path()).string() << "\nexports:";
      for (const auto& [exp, present] : module.exportsPresent())
        std::cout << " " << exp << (present ? "" : " (missing)");
      std::cout << "\n";
      return 0;
    }
    if (o.command == "register" || o.command == "unregister") {
      com::ClearErrorInfo();
      com::HRESULT hr = o.command == "register" ? module.registerServer() : module.unregisterServer();
      if (com::Failed(hr)) {
        std::cerr << "orbeno-host: " << o.command << " failed: " << com::FailureText(hr) << "\n";
        return 1;
      }
      std::cout << o.command << "ed " << module.sysAndClassName() << " in "
                << com::Registry::defaultPath().string() << "\n";
      return 0;
    }
    return runPlugin(o, module, password ? &*password : nullptr);
  } catch (...) {
    return failureStatus(std::current_exception());
  }
}

int hostMain(int argc, char** argv) {
  // A standard stream the caller closed gets /dev/null, so that no file the run opens takes its number; a
  // closed standard output is refused, since nothing the run says would arrive.
  bool outputClosed = false;
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    if (fd == 0) standardInputClosed = true;
    if (fd == 1) outputClosed = true;
    ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
  }
  if (outputClosed) {
    std::cerr << "orbeno-host: the standard output is closed; send it somewhere (>/dev/null to discard it)\n";
    return 1;
  }
  const int status = runHost(argc, argv);
  // What the run printed must have arrived in full: a full disk or a closed pipe makes it a failure.
  std::cout.flush();
  errno = 0;
  const bool flushed = std::fflush(stdout) == 0;
  const int error = errno;
  if (!flushed || std::ferror(stdout) || !std::cout) {
    std::cerr << "orbeno-host: the standard output could not be written in full"
              << (error ? std::string(": ") + std::strerror(error) : std::string()) << "\n";
    return status == 0 || status == 3 ? 1 : status;
  }
  return status;
}

}  // namespace host
