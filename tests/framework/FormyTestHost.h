// The host substitute for form tests: a connection to a scripted or simulated database whose batches go to
// the grammar check, a catalog of one table and its browse, and the record editor driven through the seam.
#pragma once
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "HostTestPomocne.h"
#include "QtApp.h"
#include "ScriptedDatabase.h"
#include "TfrmPlgEditor.h"
#include "plgAkce.h"
#include "plgKatalog.h"
#include "plgOrbeno.h"
#include "ui/ObModal.h"

namespace formy {

template <class Database>
struct HostitelNa : host_test::TSpojeniNa<Database> {
  HostitelNa() { TestApp(); }
  TOrbeno H() const { return this->spojeni.H(); }
  //! The first argument of every call of the operation, in order.
  std::vector<std::string> texty(const std::string& op) const {
    std::vector<std::string> out;
    for (const auto& e : this->transcript.ofOp(op)) out.push_back(e["args"][0].template get<std::string>());
    return out;
  }
};

using Hostitel = HostitelNa<host::ScriptedDatabase>;

//! A prepared catalog of the one table and its browse (both number 1); every other catalog holds only its
//! placeholder.
inline TplgKatalog KatalogJedneTabulky(const TplgTabulkaDef& tabulka,
                                       const TplgVychoziNastaveniBrowse& browse) {
  TplgKatalog k;
  k.Tabulky = {std::nullopt, tabulka};
  k.Soudky = {{}};
  k.Browse = {{}, browse};
  k.ExtAkce = {{}};
  k.ExtAttr = {{}};
  k.ExtTrigger = {{}};
  k.Vazby = {{}};
  k.Zmeny = {{}};
  k.UProc = {{}};
  k.Funkce = {{}};
  k.PripravStrukturu();
  return k;
}

//! Runs the action of `guid` with `krok` answering the editor form it opens; what `krok` returns is the
//! form's result.
inline void VEditoru(TplgAkcePrehledu& akce, const char* guid,
                     const std::function<int(TfrmPlgEditor&)>& krok) {
  obui::ScopedModalDriver ridic([&](QDialog& d) {
    auto* f = qobject_cast<TfrmPlgEditor*>(&d);
    EXPECT_NE(f, nullptr);
    if (!f) return int(QDialog::Rejected);
    return krok(*f);
  });
  akce.SpustAkci(guid);
}

//! The form's line edit of the field.
inline QLineEdit* Edit(QWidget& f, const char* pole) {
  auto* e = f.findChild<QLineEdit*>(pole);
  EXPECT_NE(e, nullptr) << pole;
  return e;
}

//! Types into a field as a user does: focus, select what it holds, keys.
inline void Napis(QWidget& f, const char* pole, const char* text) {
  QLineEdit* e = Edit(f, pole);
  if (!e) return;
  e->setFocus();
  e->selectAll();
  QTest::keyClicks(e, QString::fromUtf8(text));
}

}  // namespace formy
