#pragma once
// FNV-1a, 64 bits: a hash of exact bits, for the determinism tests (a run that
// repeats must hash the same, to the last bit of every float).
//
//   testsupport::Fnv1a hash;
//   hash.Add(position.x);              // a float's bits, lowest byte first
//   hash.Add(line.data(), line.size());
//   std::uint64_t value = hash.Value();
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace testsupport {

class Fnv1a {
public:
    void Add(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) AddByte(bytes[i]);
    }
    void Add(float f) {
        std::uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        for (int i = 0; i < 4; ++i) AddByte(static_cast<unsigned char>((bits >> (8 * i)) & 0xffu));
    }
    std::uint64_t Value() const { return hash; }

private:
    void AddByte(unsigned char byte) {
        hash ^= byte;
        hash *= 1099511628211ull; // the 64-bit FNV prime
    }
    std::uint64_t hash = 1469598103934665603ull; // the 64-bit FNV offset basis
};

} // namespace testsupport
