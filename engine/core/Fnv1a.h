#pragma once
// FNV-1a, 64 bits: a fast, stable hash for telling whether two runs or two content trees are the
// same. Not for anything an attacker picks to collide.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace engine {

class Fnv1a {
  public:
    void Mix(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) value_ = (value_ ^ bytes[i]) * kPrime;
    }
    void Mix(std::string_view text) { Mix(text.data(), text.size()); }
    std::uint64_t value() const { return value_; }

  private:
    static constexpr std::uint64_t kPrime = 1099511628211ull;
    std::uint64_t value_ = 14695981039346656037ull;
};

}  // namespace engine
