#pragma once
// The named states every fighter's body goes through, shared by the body, its attacks, the player
// control and the enemy AI.
#include <cstddef>

namespace bladebolt {

// Animation slots, in the order the content lists the states (`animArray`, `animSpeed`).
enum class AnimSlot : int {
    Idle = 0,
    Run = 1,
    Hurt = 2,
    Death = 3,
    Roll = 4,
    Attack1 = 5,
    Attack2 = 6,
    RunAttack1 = 7,
    RunAttack2 = 8,
};
constexpr size_t SlotIndex(AnimSlot slot) {
    return static_cast<size_t>(slot);
}

// Whether a fighter may act: free, held by a hit until the hurt animation ends, or dead. The
// numbers are the ones the state dump shows.
enum class Stun : int { Free = 0, Hit = 1, Dead = 2 };
// A roll's fast phase refuses hits; the slowing phase lets the fighter be hit again.
enum class RollPhase : int { None = 0, Fast = 1, Slowing = 2 };
// A silent timer only counts frames; a blink also shows the fighter on and off.
enum class FlashType : int { Timer = 0, Blink = 1 };

}  // namespace bladebolt
