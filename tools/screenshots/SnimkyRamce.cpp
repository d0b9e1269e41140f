// The pictures of the action framework's forms: the prompts, the progress windows and the result list.
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLineEdit>

#include "SnimkyPomocne.h"
#include "TAkce.h"
#include "TAkceList.h"
#include "plgDotazy.h"
#include "ui/ObModal.h"

namespace snimky {

void SnimkyRamce(const TOrbeno& H) {
  Dotaz(
      "TfrmDotazCisloForm", [](QDialog& d) { d.findChild<QDoubleSpinBox*>("rxclcdthMnozstvi")->selectAll(); },
      [&] {
        double m = 24.5;
        TfrmDotazCisloForm::go(H, "Množství", "Zadejte množství:", m);
      });
  Dotaz(
      "TfrmDotazStringForm", [](QDialog& d) { d.findChild<QLineEdit*>("Edit1")->setFocus(); },
      [&] {
        std::string s = "Š-2024-117";
        TfrmDotazStringForm::go(H, "Nová šarže", "Číslo šarže:", s, 20);
      });
  Dotaz(
      "TfrmDotazBitForm", [](QDialog& d) { d.findChild<QCheckBox*>("chkCheck")->setFocus(); },
      [&] {
        bool b = false;
        TfrmDotazBitForm::go(H, "Tisk štítků", "Vytisknout paletové štítky", b);
      });

  bool stop = false;
  TAkce* a1 = TAkce::CShow1("Realizace dokladů", 0, 10, &stop, false, true);
  a1->Progres1(4, "");
  Uloz(*a1, "TAkce_1");
  TAkce::Kill(a1);
  TAkce* a2 = TAkce::CShow2("Inventura skladu 001", "Položka 37 z 120", 0, 5, nullptr, true);
  a2->Progres1(2, "");
  a2->SetProgres2(0, 120, "");
  a2->Progres2(37, "");
  Uloz(*a2, "TAkce_2");
  TAkce::Kill(a2);

  using P = TAkceListRadky::TPolozkaSloupcu;
  TAkceList* l = TAkceList::CreateAkce("Opožděná realizace dokladů",
                                       {P{"Doklad"}, P{135}, P{"Výsledek"}, P{300}, P{"ID"}}, 0, 8, &stop);
  l->AddRadek(FStOk, {"PR-2024-0001", "Zrealizováno", "101"});
  l->AddRadek(FStOk, {"PR-2024-0002", "Zrealizováno", "102"});
  l->AddRadek(FStWarning, {"PR-2024-0003", "Zrealizováno\rChybí šarže u 2 položek", "103"});
  l->AddRadek(FStError, {"VY-2024-0010", "Nedostatek zboží na skladě 001", "110"});
  l->AddRadek(FStOk, {"VY-2024-0011", "Zrealizováno", "111"});
  l->AddRadek(FStRuning, {"VY-2024-0012", "Probíhá realizace…", "112"});
  l->Progres(5);
  Uloz(*l, "TAkceList_probiha");
  l->EditLastRadek(FStOk, {1}, {"Zrealizováno"});
  l->Progres(8);
  obui::ScopedModalDriver konec([&](QDialog& d) {
    Uloz(d, "TAkceList_konec");
    return int(QDialog::Accepted);
  });
  TAkceList::setModalAndKill(l, true);
}

}  // namespace snimky
