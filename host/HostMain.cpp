#include "HostMain.h"

#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QIcon>
#include <QMainWindow>
#include <QMessageBox>
#include <QPixmap>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "Answers.h"
#include "DatabaseFactory.h"
#include "FileLock.h"
#include "HostOptions.h"
#include "HostSession.h"
#include "JsonValues.h"
#include "PluginModule.h"
#include "Transcript.h"
#include "com/ErrorInfo.h"
#include "com/Registry.h"
#include "ui/ObModal.h"

namespace host {

namespace fs = std::filesystem;

namespace {

fs::path besideExecutable(const std::string& name) {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return name;
  return exe.parent_path() / name;
}

//! The class ID of the module's class: from the registration store when the module is registered there,
//! else by letting the module register itself into a scratch store.
com::Guid classIdOf(const PluginModule& module) {
  const std::string progId = module.sysAndClassName();
  std::error_code ec;
  if (auto reg = com::Registry().findByProgId(progId);
      reg && fs::equivalent(reg->modulePath, module.path(), ec))
    return reg->classId;
  // A private folder of our own: nobody else can plant or read a file in it while the module registers.
  std::string folder = (fs::temp_directory_path() / "orbeno-host-XXXXXX").string();
  if (!mkdtemp(folder.data()))
    throw ModuleError("cannot create a scratch registration store: " +
                      fs::path(folder).parent_path().string() + ": " + std::strerror(errno));
  const std::string store = (fs::path(folder) / "registry.json").string();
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
  fs::remove_all(folder, ec);
  if (!readError.empty()) throw ModuleError(readError);
  if (com::Failed(hr)) throw ModuleError("the module cannot register: " + com::FailureText(hr));
  if (!reg) throw ModuleError("the module registered no class under its ProgID " + progId);
  return reg->classId;
}

//! Plug-in dialogs answered from the answers file; unanswered ones take the default (headless: cancel).
int answerDialog(Answers& answers, QDialog& dialog) {
  auto a = answers.nextDialog(dialog.objectName().toStdString(), dialog.windowTitle().toStdString());
  if (!a) return obui::defaultModalDriver(dialog);
  std::fprintf(stderr, "%s  answered: %s\n", obui::describeDialog(dialog).c_str(), a->c_str());
  if (*a == "accept") return QDialog::Accepted;
  if (*a == "reject") return QDialog::Rejected;
  for (auto* b : dialog.findChildren<QAbstractButton*>()) {
    if (b->text().toStdString() != *a) continue;
    if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
      QMessageBox::StandardButton sb = box->standardButton(b);
      return sb != QMessageBox::NoButton ? static_cast<int>(sb) : static_cast<int>(QDialog::Accepted);
    }
    dialog.setResult(QDialog::Rejected);
    b->click();
    return dialog.result();
  }
  std::fprintf(stderr, "orbeno-host: the answer '%s' matches no button of dialog %s; cancelled\n", a->c_str(),
               dialog.objectName().toStdString().c_str());
  return QDialog::Rejected;
}

//! Runs the command; the transcript's last line, written once the state is saved, tells how it ended.
int runPlugin(const HostOptions& o, PluginModule& module) {
  std::unique_ptr<Transcript> transcript =
      o.transcript.empty() ? std::make_unique<Transcript>() : std::make_unique<Transcript>(o.transcript);
  std::unique_ptr<Database> db;
  Answers answers;
  com::ComPtr<orbeno::IObPlugin3> plugin;
  try {
    plugin = module.createPlugin(classIdOf(module));
    if (!o.answers.empty()) answers = Answers::fromFile(o.answers);
    db = openDatabase(o.database, o.faults, o.lockWait);
    db->setEnvironment(o.env);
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
  state.windowHandle = static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(&window));
  state.iconHandle = static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(&icon));

  obui::ScopedModalDriver driver([&](QDialog& d) { return answerDialog(answers, d); });
  auto session = HostSession::create(state, *db, *transcript, answers);
  session->setEcho(true);
  com::ClearErrorInfo();
  com::HRESULT hr = plugin->Spust(session.get());
  std::string text = com::Succeeded(hr) ? std::string() : com::FailureText(hr);
  if (com::Failed(hr)) std::cerr << readableText(text) << "\n";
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
  if (!saveError.empty()) return 2;
  return com::Failed(hr) ? 1 : 0;
}

}  // namespace

int hostMain(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  for (const auto& a : args)
    if (a == "--help" || a == "-h") {
      std::cout << kUsage;
      return 0;
    }
  HostOptions o;
  try {
    o = parseOptions(args);
  } catch (const UsageError& e) {
    std::cerr << "orbeno-host: " << e.what() << "\n" << kUsage;
    return 2;
  }
  // Without a display the host still creates its application and main window, off screen.
  if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  if (!std::getenv("XDG_RUNTIME_DIR")) {
    // Qt wants a private runtime folder; give it one rather than a warning on every run.
    fs::path rt = fs::temp_directory_path() / ("orbeno-runtime-" + std::to_string(getuid()));
    std::error_code ec;
    fs::create_directories(rt, ec);
    fs::permissions(rt, fs::perms::owner_all, fs::perm_options::replace, ec);
    setenv("XDG_RUNTIME_DIR", rt.c_str(), 1);
  }
  int qargc = 1;
  char* qargv[] = {argv[0], nullptr};
  QApplication app(qargc, qargv);
  QApplication::setApplicationName("Orbeno");
  QApplication::setApplicationDisplayName("Orbeno");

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
    return runPlugin(o, module);
  } catch (const UsageError& e) {
    std::cerr << "orbeno-host: " << e.what() << "\n";
    return 2;
  } catch (const LockTimeout& e) {
    std::cerr << "orbeno-host: " << e.what() << "\n";
    return 1;
  } catch (const ModuleError& e) {
    std::cerr << "orbeno-host: " << e.what() << "\n";
    return 2;
  } catch (const FileError& e) {
    std::cerr << "orbeno-host: " << e.what() << "\n";
    return 2;
  } catch (const com::RegistryError& e) {
    std::cerr << "orbeno-host: " << e.what() << "\n";
    return 2;
  } catch (const std::exception& e) {
    std::cerr << "orbeno-host: " << e.what() << "\n";
    return 2;
  }
}

}  // namespace host
