#pragma once
// Which of an attacker's sound lists answers a hit. The lists are content: a template that gives
// no heavy or armour list keeps its plain one for every hit.
#include <vector>

namespace bladebolt {

class SCR_sound;

struct HitSounds {
    const std::vector<SCR_sound*>* plain;
    const std::vector<SCR_sound*>* heavy;   // a blow that fells, or a boosted shot
    const std::vector<SCR_sound*>* armour;  // a struck body in plate
};

// A heavy hit sounds heavy whatever it strikes: its weight is what the player should hear first.
inline const std::vector<SCR_sound*>& ChooseHitSound(const HitSounds& s, bool heavy,
                                                     bool armoured) {
    if (heavy && s.heavy && !s.heavy->empty()) return *s.heavy;
    if (armoured && s.armour && !s.armour->empty()) return *s.armour;
    return *s.plain;
}

}  // namespace bladebolt
