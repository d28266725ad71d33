#pragma once
// XY: an integer grid address (column x, row y) with a cached hash.
//
//   Tessel::Core::XY cell(3, 4);
//   cell.GetHashCode();                 // 30000004 (y + x * DEFAULT_NUMBER)
//   for (XY n : XY::SurroundingXYs(cell)) ...        // the eight neighbours, clockwise from (x, y-1)
//   std::unordered_set<XY> visited;                  // std::hash is provided
//   XY::Step(a, b);                                  // Manhattan distance, -1 when either is Empty
//
// Equality compares x and y only, never the cached hash. The hash is computed on the
// first GetHashCode() and kept in that value; copies taken before compute it again.
#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace Tessel::Core {

struct XY {
    static constexpr int DEFAULT_NUMBER = 10000000; ///< the row stride of the hash
    static constexpr int HASH_NOT_COMPUTED = -2147483647 - 1;

    int x = 0;
    int y = 0;

    static const XY zero;  ///< (0, 0)
    static const XY Empty; ///< (lowest int, lowest int): "no address"

    constexpr XY() = default;
    constexpr XY(int x, int y) : x(x), y(y) {}

    bool isEmpty() const { return *this == Empty; }

    /// y + x * DEFAULT_NUMBER, in wrapping 32-bit arithmetic.
    static int GetHashCodeByXY(int x, int y);
    static int GetHashCodeByXY(const XY& address) { return GetHashCodeByXY(address.x, address.y); }
    /// Computes the hash on the first call and keeps it in this value.
    int GetHashCode() const;

    bool Equals(const XY& other) const { return x == other.x && y == other.y; }
    friend bool operator==(const XY& a, const XY& b) { return a.Equals(b); }
    friend bool operator!=(const XY& a, const XY& b) { return !a.Equals(b); }
    friend XY operator+(const XY& a, const XY& b) { return XY(a.x + b.x, a.y + b.y); }

    /// "(x, y)".
    std::string ToString() const;
    /// Four-neighbourhood: same x and y one apart, or same y and x one apart. Never itself.
    bool Adjacent(const XY& other) const;
    glm::vec2 ToVector2() const { return glm::vec2(static_cast<float>(x), static_cast<float>(y)); }
    /// (x, 0, y): y becomes the depth axis.
    glm::vec3 ToVector3() const { return glm::vec3(static_cast<float>(x), 0.0f, static_cast<float>(y)); }

    /// (|a.x - b.x|, |a.y - b.y|).
    static XY Delta(const XY& a, const XY& b);
    /// |a.x - b.x| + |a.y - b.y|; -1 when either is Empty.
    static int Step(const XY& a, const XY& b);
    /// (x, y-1), (x+1, y-1), (x+1, y), (x+1, y+1), (x, y+1), (x-1, y+1), (x-1, y), (x-1, y-1).
    static std::array<XY, 8> SurroundingXYs(const XY& xy);

    /// Row offsets dx in [-rangeHeightFront, rangeHeightBack), and within each row column
    /// offsets dy in [-rangeWidth, rangeWidth): (x + dx, y + dy), row by row.
    std::vector<XY> GetGrid(int rangeHeightFront, int rangeHeightBack, int rangeWidth) const;
    /// The same walk, keeping the addresses at or above `min` and below `max` (at or
    /// below it with `includeMax`).
    std::vector<XY> GetGrid(int rangeHeightFront, int rangeHeightBack, int rangeWidth, const XY& min, const XY& max,
                            bool includeMax) const;

private:
    mutable int _hashCode = HASH_NOT_COMPUTED;
};

} // namespace Tessel::Core

template <> struct std::hash<Tessel::Core::XY> {
    std::size_t operator()(const Tessel::Core::XY& xy) const noexcept {
        return static_cast<std::size_t>(static_cast<unsigned>(xy.GetHashCode()));
    }
};
