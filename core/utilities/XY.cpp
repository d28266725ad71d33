#include "core/utilities/XY.h"

#include <cstdint>
#include <cstdlib>

namespace Tessel::Core {

const XY XY::zero{0, 0};
const XY XY::Empty{HASH_NOT_COMPUTED, HASH_NOT_COMPUTED};

int XY::GetHashCodeByXY(int x, int y) {
    // Unsigned arithmetic wraps instead of overflowing.
    auto wrapped = static_cast<std::uint32_t>(y) + static_cast<std::uint32_t>(x) * static_cast<std::uint32_t>(DEFAULT_NUMBER);
    return static_cast<int>(wrapped);
}

int XY::GetHashCode() const {
    if (_hashCode == HASH_NOT_COMPUTED) _hashCode = GetHashCodeByXY(x, y);
    return _hashCode;
}

std::string XY::ToString() const {
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on a literal + std::to_string.
    std::string text = "(";
    text += std::to_string(x);
    text += ", ";
    text += std::to_string(y);
    text += ")";
    return text;
}

namespace {
// |a - b| without overflow for any two ints.
std::int64_t Distance(int a, int b) { return std::llabs(static_cast<std::int64_t>(a) - static_cast<std::int64_t>(b)); }
} // namespace

bool XY::Adjacent(const XY& other) const {
    if (*this == other) return false;
    return (x == other.x && Distance(y, other.y) == 1) || (y == other.y && Distance(x, other.x) == 1);
}

XY XY::Delta(const XY& a, const XY& b) { return XY(static_cast<int>(Distance(a.x, b.x)), static_cast<int>(Distance(a.y, b.y))); }

int XY::Step(const XY& a, const XY& b) {
    if (a.isEmpty() || b.isEmpty()) return -1;
    return static_cast<int>(Distance(a.x, b.x) + Distance(a.y, b.y));
}

std::array<XY, 8> XY::SurroundingXYs(const XY& c) {
    return {XY(c.x, c.y - 1), XY(c.x + 1, c.y - 1), XY(c.x + 1, c.y), XY(c.x + 1, c.y + 1),
            XY(c.x, c.y + 1), XY(c.x - 1, c.y + 1), XY(c.x - 1, c.y), XY(c.x - 1, c.y - 1)};
}

std::vector<XY> XY::GetGrid(int rangeHeightFront, int rangeHeightBack, int rangeWidth) const {
    std::vector<XY> grid;
    for (int dx = -rangeHeightFront; dx < rangeHeightBack; ++dx)
        for (int dy = -rangeWidth; dy < rangeWidth; ++dy) grid.emplace_back(x + dx, y + dy);
    return grid;
}

std::vector<XY> XY::GetGrid(int rangeHeightFront, int rangeHeightBack, int rangeWidth, const XY& min, const XY& max,
                            bool includeMax) const {
    std::vector<XY> grid;
    for (int dx = -rangeHeightFront; dx < rangeHeightBack; ++dx)
        for (int dy = -rangeWidth; dy < rangeWidth; ++dy) {
            int gx = x + dx, gy = y + dy;
            if (gx < min.x || gy < min.y) continue;
            bool inside = includeMax ? (gx <= max.x && gy <= max.y) : (gx < max.x && gy < max.y);
            if (inside) grid.emplace_back(gx, gy);
        }
    return grid;
}

} // namespace Tessel::Core
