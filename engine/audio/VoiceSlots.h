#pragma once
// Fixed table of voices shared by the devices. An id carries the slot and the slot's generation,
// so an id kept past its voice's end never reaches the voice that reuses the slot.
#include <array>
#include <cstdint>

#include "engine/audio/AudioDevice.h"

namespace engine {

template <class Voice>
class VoiceSlots {
  public:
    static constexpr int kCapacity = kMaxVoices;
    static_assert(kCapacity < 256, "the slot lives in the id's low byte");

    // The voice an id names, if that playback still holds its slot.
    Voice* Find(VoiceId id) {
        const int slot = static_cast<int>(id & 0xffu) - 1;
        if (slot < 0 || slot >= kCapacity) return nullptr;
        Voice& v = voices_[static_cast<std::size_t>(slot)];
        return v.used && v.generation == (id >> 8) ? &v : nullptr;
    }
    const Voice* Find(VoiceId id) const { return const_cast<VoiceSlots*>(this)->Find(id); }

    // Claims a slot for a new playback and returns its id.
    VoiceId Claim(int slot) {
        Voice& v = voices_[static_cast<std::size_t>(slot)];
        v.generation = (v.generation + 1) & 0xffffffu;
        if (v.generation == 0) v.generation = 1;
        v.used = true;
        return (v.generation << 8) | static_cast<VoiceId>(slot + 1);
    }

    Voice& operator[](int slot) { return voices_[static_cast<std::size_t>(slot)]; }
    const Voice& operator[](int slot) const { return voices_[static_cast<std::size_t>(slot)]; }
    auto begin() { return voices_.begin(); }
    auto end() { return voices_.end(); }
    auto begin() const { return voices_.begin(); }
    auto end() const { return voices_.end(); }

  private:
    std::array<Voice, kCapacity> voices_{};
};

}  // namespace engine
