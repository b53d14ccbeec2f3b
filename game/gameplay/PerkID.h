#pragma once
// The identifier of a perk in the perk bank, as level configurations name their starter perks.
//
// The bank and its items are defined with the perks; this header only names them, so a level can list
// perk ids before the catalogue is loaded (an id is a plain number in JSON, 0 = none). Looking an id
// up (Item()) needs the perk headers.
//
// The shipped levels assume this catalogue order of ids:
//    1 extra ball          2 ball speed        3 big balls         4 bouncy floor
//    5 coins               6 damage            7 double shot       8 explosive balls
//    9 health restore     10 long aim         11 push back        12 slow down
#include "game/core/DataBank.h"

namespace Orvane::Perks {

struct PerkConfig;
struct PerkBank;

struct PerkID : DataBanks::DataBankItemID<PerkBank, PerkConfig> {
    PerkID() = default;
    explicit PerkID(int32_t value) { id = value; }
    bool operator==(const PerkID& o) const { return id == o.id; }
};

} // namespace Orvane::Perks
