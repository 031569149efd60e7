/*
 * Turns values into bytes and back for the replay records. ByteWriter appends to a vector owned by
 * the caller; ByteReader walks a byte range it does not own, and its calls must mirror the
 * writer's in type and order, since nothing in the bytes tells the types apart. A failed read
 * yields zero or an empty string and clears ok() for good, so a caller can read a run of fields
 * and check once at the end.
 */
#pragma once
// Little-endian bytes for replay records: variable-length integers, floats as their bits,
// strings with their length. The reader never reads past its end; it reports running out.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace bladebolt {

class ByteWriter {
  public:
    explicit ByteWriter(std::vector<std::uint8_t>& out) : out_(out) {}

    void Byte(std::uint8_t b) { out_.push_back(b); }
    // Seven bits a byte, lowest first, with the top bit set while more follow: 300 becomes AC 02.
    // The cast drops the higher bits, which the shift keeps for later rounds.
    void Varint(std::uint64_t v) {
        while (v >= 0x80) {
            out_.push_back(static_cast<std::uint8_t>(v | 0x80));
            v >>= 7;
        }
        out_.push_back(static_cast<std::uint8_t>(v));
    }
    void Fixed32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void Fixed64(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void Float(float f) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &f, sizeof bits);
        Fixed32(bits);
    }
    void String(std::string_view s) {
        Varint(s.size());
        out_.insert(out_.end(), s.begin(), s.end());
    }

  private:
    std::vector<std::uint8_t>& out_;
};

class ByteReader {
  public:
    ByteReader(const std::uint8_t* data, size_t size) : at_(data), end_(data + size) {}

    bool ok() const { return ok_; }
    bool atEnd() const { return at_ == end_; }
    size_t left() const { return static_cast<size_t>(end_ - at_); }
    const std::uint8_t* position() const { return at_; }

    std::uint8_t Byte() {
        if (!Have(1)) return 0;
        return *at_++;
    }
    // Ten bytes at most (shifts 0 to 63); a tenth with its top bit still set fails the reader.
    std::uint64_t Varint() {
        std::uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const std::uint8_t b = Byte();
            if (!ok_) return 0;
            v |= static_cast<std::uint64_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) return v;
        }
        ok_ = false;  // longer than any 64-bit number
        return 0;
    }
    std::uint32_t Fixed32() {
        if (!Have(4)) return 0;
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(*at_++) << (8 * i);
        return v;
    }
    std::uint64_t Fixed64() {
        const std::uint64_t lo = Fixed32();
        return lo | (static_cast<std::uint64_t>(Fixed32()) << 32);
    }
    float Float() {
        const std::uint32_t bits = Fixed32();
        float f = 0;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    // The length is checked against the bytes left before the string is built, so a damaged length
    // cannot cause a huge allocation.
    std::string String() {
        const std::uint64_t n = Varint();
        if (!Have(n)) return {};
        std::string s(reinterpret_cast<const char*>(at_), static_cast<size_t>(n));
        at_ += n;
        return s;
    }
    void Skip(std::uint64_t n) {
        if (Have(n)) at_ += n;
    }

  private:
    // Compares with left() rather than advancing the pointer, which a large n could overflow. A
    // failure also moves to the end, so atEnd() is then true and has to be checked together with
    // ok().
    bool Have(std::uint64_t n) {
        if (ok_ && n <= left()) return true;
        ok_ = false;
        at_ = end_;
        return false;
    }

    const std::uint8_t* at_;
    const std::uint8_t* end_;
    bool ok_ = true;
};

}  // namespace bladebolt
