#include "plgNabidkaImportu.h"

#include <filesystem>

#include "TfrmPlgAutoImport.h"
#include "plgCestaPluginu.h"

void AutomatickyImport(const TOrbeno& H, int legislativa, bool ticha, const std::string& slozkaPluginu,
                       const TPluginKonfigBase& konfigurace) {
  const std::string slozka =
      slozkaPluginu.empty() ? std::filesystem::path(CestaPluginu()).parent_path().string() : slozkaPluginu;
  TplgAutoImport import(H, legislativa, slozka, konfigurace);
  import.Najdi();
  if (!import.NecoNoveho()) return;
  if (ticha) {
    // Nobody answers in a silent installation: every new file is imported, as the form offers it.
    import.Zpracuj({true, true, true});
    return;
  }
  TfrmPlgAutoImport form(import);
  form.ShowModalEx();
}
