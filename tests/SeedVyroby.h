// The host rows of one production order, shared by the tests of production supply in and out of process.
#pragma once

//! Production warehouse 200 takes material from 100; the order makes goods 2 from goods 1 (two per piece),
//! planned twice: 5 pieces on the 10th and 3 on the 5th, each with 1 not handed over; the card of goods 1 in
//! 200 has 12 received, so the virtual stock is 12 - 2 - 2 = 8.
inline constexpr const char* kSeedVyroby =
    "INSERT TabStrom(Cislo, Nazev) VALUES(N'100', N'Hlavní'), (N'200', N'Výroba')\n"
    "INSERT TabStrom_EXT(ID, _SkladVyroba, _SkladMaterialuVyroba) VALUES(2, 1, N'100')\n"
    "INSERT TabKmenZbozi(SkupZbo, RegCis, Nazev1) VALUES(N'A', N'R1', N'Šroub'), (N'B', N'R2', N'Matice')\n"
    "INSERT TabKmenZbozi_EXT(ID, _noveWMS) VALUES(1, 1)\n"
    "INSERT TabStavSkladu(IDSklad, IDKmenZbozi, Mnozstvi, MnozSPrijBezVyd) VALUES(N'100', 1, 50, 0),\n"
    " (N'200', 1, 0, 12)\n"
    "INSERT TabPrikaz(Rada, StavPrikazu, KmenoveStredisko, IDTabKmen) VALUES(N'R1', 20, N'200', 2)\n"
    "INSERT TabPrKVazby(IDPrikaz, Doklad, nizsi, mnozstvi, Sklad, Prednastaveno) VALUES(1, 10, 1, 2, N'200', "
    "1)\n"
    "INSERT TabKvazby(vyssi, nizsi, mnozstvi) VALUES(2, 1, 2)\n"
    "INSERT GTabPlanVyrComes(IDPrikaz, IDStroje, OdhadZac, MnozstviPlan, ZbyvaVyrobit, MnozstviNeodvedene, "
    "Stav) VALUES(1, 1, '20250110', 5, 5, 1, 0), (1, 1, '20250105', 3, 3, 1, 0)";
