// The pictures of the receipt-item dialogs: the new batch, and palletization open for changes and read-only.
// The dialogs read their contents through a host of their own over a scripted database with sample rows.
#include <QLineEdit>
#include <QListWidget>

#include "HostSession.h"
#include "ScriptedDatabase.h"
#include "SnimkyPomocne.h"
#include "prijem/PolozkyPrijemkySql.h"
#include "prijem/TfrmNovaSarze.h"
#include "prijem/TfrmPaletizace.h"

namespace snimky {

namespace {

com::Variant T(const char* t) {
  return com::Variant::fromUtf8(t);
}
com::Variant I(int v) {
  return com::Variant(std::int32_t(v));
}

// The answers are keyed by the statements that the same Sql functions build for the dialogs. The
// ids form a chain: item 501 belongs to document 77, the pallets and loose boxes are asked for by
// 77, and the contents by pallet 900. Change an id in all its places.
void Vzorek(host::ScriptedDatabase& db) {
  db.answer(prijem::SqlMJPolozky(501), {{{"MJ"}, {{T("kg")}}}});
  // 120 are left on the item; the 4 boxes of 25 typed in below make 100, which stays within it.
  db.answer(prijem::SqlZbyvaNaPolozce(501), {{{""}, {{com::Variant(120.0)}}}});
  db.answer(prijem::SqlDokladPolozky(501), {{{"IDDoklad"}, {{I(77)}}}});
  db.answer(prijem::SqlPaletyDokladu(77),
            {{{"ID", "SSCC"}, {{I(900), T("385912340000009001")}, {I(901), T("385912340000009018")}}}});
  db.answer(prijem::SqlNepriazenaBaleni(77),
            {{{"ID", "SSCC", "CisloZbozi", "Nazev1", "VyrCislo"},
              {{I(35), T("385912340000000351"), T("M-1042"), T("Plech DC01 1,5 mm"), T("Š-2024-117/2")},
               {I(36), T("385912340000000368"), T("M-1042"), T("Plech DC01 1,5 mm"), T("Š-2024-117/2")}}}});
  // TPaletizace reads these columns by position, so their order matters. The first row becomes
  // "385912340000000313 (M-1042 Plech DC01 1,5 mm Š-2024-117)".
  db.answer(prijem::SqlObsahPalety(900),
            {{{"ID", "SSCC", "CisloZbozi", "Nazev1", "Nazev"},
              {{I(31), T("385912340000000313"), T("M-1042"), T("Plech DC01 1,5 mm"), T("Š-2024-117")},
               {I(32), T("385912340000000320"), T("M-1042"), T("Plech DC01 1,5 mm"), T("Š-2024-117")},
               {I(33), T("385912340000000337"), T("M-1042"), T("Plech DC01 1,5 mm"), T("Š-2024-117")}}}});
}

}  // namespace

void SnimkyPrijmu(const TOrbeno&) {
  host::ScriptedDatabase db;
  Vzorek(db);
  host::Transcript transcript;
  host::Answers answers;
  host::HostState s;
  // Has to be the item that Vzorek has answers for.
  s.currentId = I(501);
  auto session = host::HostSession::create(s, db, transcript, answers);
  const TOrbeno H(session.get());

  Dotaz(
      "TfrmNovaSarze",
      [](QDialog& d) {
        auto& f = dynamic_cast<TfrmNovaSarze&>(d);
        f.eCisloSarze->setText("Š-2024-117");
        f.eSarzeDodavatele->setText("DOD-88412");
        f.ePocetVBaleni->setText("4");
        f.eMnozstvi->setText("25");
        f.eCisloSarze->setFocus();
      },
      [&] {
        std::string cislo, dodavatel;
        long long pocet = 1;
        double mnozstvi = 0;
        TfrmNovaSarze::go(H, cislo, dodavatel, pocet, mnozstvi);
      });
  Dotaz(
      "TfrmPaletizace",
      [](QDialog& d) {
        auto& f = dynamic_cast<TfrmPaletizace&>(d);
        Vykresli();
        // Entry 0 of the pallets stands for boxes on no pallet, so 1 is pallet 900, the one whose
        // contents are scripted.
        f.lbPalety->setCurrentRow(1);
        // Setting the row from code is no click, so the handler is called directly. It has to come
        // before the next line, because item(1) of an unfilled list is null.
        f.lbPaletyClick();
        f.lbObsah->item(1)->setSelected(true);
      },
      [&] { TfrmPaletizace::go(H, false, true); });
  Dotaz(
      "TfrmPaletizace_realizovano", [](QDialog&) { Vykresli(); },
      [&] { TfrmPaletizace::go(H, true, false); });
}

}  // namespace snimky
