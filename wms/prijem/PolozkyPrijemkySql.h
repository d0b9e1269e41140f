// The statements of the receipt-item actions and of the palletization dialog: new batches split into boxes,
// pallets of a receipt and their contents, completion of batches and removal of the handling units of items.
#pragma once
#include <string>

namespace prijem {

//! 1 when the item is realized, else 0.
std::string SqlPolozkaRealizovana(long long idPolozky);
//! The item's unit.
std::string SqlMJPolozky(long long idPolozky);
//! What is left of a receipt item for new batches: its quantity less what its batches hold; no row for an
//! item that is not a receipt item.
std::string SqlZbyvaNaPolozce(long long idPolozky);
//! The batches of the item's goods (any warehouse) whose name begins with `nazev`: the name and 1 when it
//! equals `nazev`.
std::string SqlSarzeZbozi(long long idPolozky, const std::string& nazev);
//! The one batch that creates the batch, assigns it to the item and packs the total into boxes; answers 0,
//! 1 (the batch was not created), 2 (no categories) or 3 (no receiving zone), nothing when a box failed.
std::string SqlNovaSarze(const std::string& nazev, const std::string& sarzeDodavatele, long long idPolozky,
                         double mnozstvi, long long pocetBaleni);
//! 1 when an item of the item's receipt has less in handling units than its quantity, else 0.
std::string SqlMeneVBalenich(long long idPolozky);

//! Creates "#tabtempuziv" when missing and drops "#Oznacene", before the host fills it with the marked rows.
std::string SqlPripravaOznacenych();
//! The marked items of kinds 0, 2 and 4 with their kind.
std::string SqlOznacenePolozkyKDoplneni();
//! Fills the batches of one item from the free batches of its stock card.
std::string SqlDoplnVyrCis(long long idPolozky, bool prijem);
//! The marked items whose document is an unrealized receipt.
std::string SqlOznacenePolozkyKeSmazani();
//! Deletes the boxes of the item's batches, the pallets of its receipt and the item's batches.
std::string SqlSmazatManJed(long long idPolozky);

//! The receipt of the item.
std::string SqlDokladPolozky(long long idPolozky);
//! The units linked to the receipt (its pallets): ID and SSCC.
std::string SqlPaletyDokladu(long long idDokladu);
//! The condition on the handling-unit view `alias` that admits the boxes of the receipt standing on no
//! pallet.
std::string PodminkaNepriazenychKrabic(const std::string& alias, long long idDokladu);
//! The unassigned boxes of the receipt: ID, SSCC, goods number, goods name, batch name.
std::string SqlNepriazenaBaleni(long long idDokladu);
//! The boxes on the pallet: ID, SSCC, goods number, goods name, batch name.
std::string SqlObsahPalety(long long idPalety);
//! Creates a pallet for the item's receipt at the receiving zone; answers its ID and SSCC.
std::string SqlNovaPaleta(long long idPolozky);
//! Puts the boxes of "#Oznacene" onto the pallet.
std::string SqlNaPaletu(long long idPalety);
//! Takes the box off its pallet where it stands.
std::string SqlZPalety(long long idKrabice);
//! 1 when a unit stands on the pallet, else 0.
std::string SqlPaletaNese(long long idPalety);
//! Deletes the unit.
std::string SqlSmazaniPalety(long long idPalety);
//! The print form of handling units from the configuration.
std::string SqlTiskovyFormular();
//! The print condition of one unit on the handling-unit browse.
std::string PodminkaTiskuJednotky(long long idManJed);

}  // namespace prijem
