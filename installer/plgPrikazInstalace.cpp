#include "plgPrikazInstalace.h"

#include "TfrmInstalace.h"
#include "os/Process.h"
#include "plgChyba.h"

bool ParametrTicheInstalace(const std::vector<std::string>& parametry) {
  for (const std::string& p : parametry)
    if (p.size() >= 3 && (p[0] == '-' || p[0] == '/') && (p[1] == 'X' || p[1] == 'x') &&
        (p[2] == 'X' || p[2] == 'x'))
      return true;
  return false;
}

void SpustInstalaci(const TOrbeno& H, TplgKatalog& katalog, bool ticha) {
  const bool tichy = ticha || ParametrTicheInstalace(os::processArguments());
  TfrmInstalace dialog(H, katalog, tichy);
  dialog.ShowModalEx();
  // The host must not take an unfinished installation for a finished one, whether or not a person watched
  // it: the run fails with the error of the statement that stopped it (when one did) and the closing lines
  // that say where it stopped and what to do.
  if (!dialog.Dokonceno()) {
    std::string text = dialog.ChybaRevize();
    for (const std::string& r : dialog.Zaver()) text += (text.empty() ? "" : "\r") + r;
    throw EPlgChyba(text);
  }
}
