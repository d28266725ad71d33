#pragma once
// EnumerableExtensions: random picks and shuffles of lists and arrays.
//
//   std::string tip = Tessel::Core::EnumerableExtensions::RandomPick(tips);           // global generator
//   engine::SubtractiveRandom random(stage);
//   int kind = Tessel::Core::EnumerableExtensions::RandomPick(kinds, random);          // reproducible
//   Tessel::Core::EnumerableExtensions::Shuffle(deck);                                  // in place
//
// An empty list picks the element type's default value (null for pointers and Refs).
// Shuffle is Fisher-Yates on the global generator: every order is equally likely.
#include <array>
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/data/Random.h"
#include "engine/data/SubtractiveRandom.h"

namespace Tessel::Core {

class EnumerableExtensions {
public:
    template <class T> static T RandomPick(const std::vector<T>& list) {
        if (list.empty()) return T{};
        return list[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
    }
    /// `list[random.Next(count)]`.
    template <class T> static T RandomPick(const std::vector<T>& list, engine::SubtractiveRandom& random) {
        if (list.empty()) return T{};
        return list[static_cast<std::size_t>(random.Next(static_cast<int>(list.size())))];
    }

    template <class T> static void Shuffle(std::vector<T>& list) { ShuffleRange(list.data(), list.size()); }
    template <class T, std::size_t N> static void Shuffle(std::array<T, N>& array) { ShuffleRange(array.data(), N); }
    template <class T, std::size_t N> static void Shuffle(T (&array)[N]) { ShuffleRange(array, N); }

private:
    template <class T> static void ShuffleRange(T* items, std::size_t count) {
        for (int index = static_cast<int>(count) - 1; index >= 1; --index) {
            int j = engine::Random::Range(0, index + 1); // 0 .. index, both included
            if (j != index) std::swap(items[index], items[j]);
        }
    }
};

} // namespace Tessel::Core
