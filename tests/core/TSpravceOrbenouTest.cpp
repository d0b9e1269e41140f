// The host reference registry: removal by identity of the interface, look-up by the host's browse
// identity and owner resolution.
#include <gtest/gtest.h>

#include "FakeOrbeno.h"
#include "TSpravceOrbenou.h"
#include "plgChyba.h"

namespace {

// Action sets are opaque to the registry; distinct addresses stand for distinct sets.
int g_akce[3];
TplgAkcePrehledu* Akce(int i) {
  return reinterpret_cast<TplgAkcePrehledu*>(&g_akce[i]);
}

com::ComPtr<fake::Orbeno> Okno(int identita) {
  auto f = fake::Orbeno::Novy();
  f->FIdentita = identita;
  return f;
}

TEST(TSpravceOrbenou, TwoInterfacesOfOneBrowseFindTheLaterActionSet) {
  TSpravceOrbenou s;
  auto prvni = Okno(7), druhy = Okno(7), jiny = Okno(8);
  s.PridejOrbeno(fake::Obal(prvni));
  s.PridejOrbeno(fake::Obal(druhy));
  s.PridejOrbeno(fake::Obal(jiny));
  s.NastavAkce(fake::Obal(prvni), Akce(0));
  s.NastavAkce(fake::Obal(druhy), Akce(1));
  EXPECT_EQ(s.VratAkcePrehledu(fake::Obal(prvni)), Akce(1));
  EXPECT_EQ(s.VratAkcePrehledu(fake::Obal(jiny)), nullptr);
  EXPECT_EQ(s.VratAkcePrehledu(fake::Obal(Okno(9))), nullptr);
  EXPECT_EQ(s.VratAkcePrehledu(TOrbeno()), nullptr);
}

TEST(TSpravceOrbenou, RemovesTheLastEntryOfThatVeryInterface) {
  TSpravceOrbenou s;
  auto a = Okno(7), b = Okno(7);
  s.PridejOrbeno(fake::Obal(a));
  s.PridejOrbeno(fake::Obal(a));
  s.PridejOrbeno(TOrbeno());
  EXPECT_EQ(s.Pocet(), 2u);
  // Another interface of the same browse is not the same interface.
  s.OdeberOrbeno(fake::Obal(b));
  EXPECT_EQ(s.Pocet(), 2u);
  s.NastavAkce(fake::Obal(a), Akce(2));
  s.OdeberOrbeno(fake::Obal(a));
  EXPECT_EQ(s.Pocet(), 1u);
  // The remaining entry is the earlier one, without the action set set on the later one.
  EXPECT_EQ(s.VratAkcePrehledu(fake::Obal(a)), nullptr);
  s.OdeberOrbeno(fake::Obal(a));
  s.OdeberOrbeno(fake::Obal(a));
  EXPECT_EQ(s.Pocet(), 0u);
}

TEST(TSpravceOrbenou, OwnerResolvesToTheRegisteredInterfaceOfItsBrowse) {
  TSpravceOrbenou s;
  auto vlastnik = Okno(5);
  auto registrovany = Okno(5);
  auto dite = Okno(6);
  dite->FVlastnik = com::ComPtr<orbeno::IOrbeno>(vlastnik.get());
  s.PridejOrbeno(fake::Obal(registrovany));
  EXPECT_EQ(s.VratVlastnika(fake::Obal(dite)).get(), registrovany.get());

  TSpravceOrbenou prazdny;
  EXPECT_EQ(prazdny.VratVlastnika(fake::Obal(dite)).get(), vlastnik.get());

  auto sirotek = Okno(6);
  EXPECT_FALSE(s.VratVlastnika(fake::Obal(sirotek)));
  EXPECT_FALSE(s.VratVlastnika(TOrbeno()));
}

}  // namespace
