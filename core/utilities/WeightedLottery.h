#pragma once
// WeightedLottery: draws items with replacement, each with a chance proportional
// to its weight.
//
//   std::vector<std::pair<float, std::string>> prizes{{5, "coin"}, {3, "gem"}, {2, "key"}};
//   auto three = Tessel::Core::WeightedLottery::GetList(prizes, 3, 42);   // same items for seed 42
//   auto any = Tessel::Core::WeightedLottery::GetList(prizes, 3, -1);     // the global generator
//
// GetList sorts the caller's list in place by descending weight (weights closer than
// 0.00001 count as equal and keep their order). A seed other than -1 makes the draw
// reproducible: the same seed, weights and order give the same items.
// Weights must add up to a positive, finite sum: otherwise no draw can succeed, so
// GetList logs an error and returns what it drew (nothing) instead of trying forever.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/data/Log.h"
#include "engine/data/Random.h"
#include "engine/data/SubtractiveRandom.h"

namespace Tessel::Core {

class WeightedLottery {
public:
    static constexpr int UNSEEDED = -1;
    /// Draws in a row that may pick nothing before GetList gives up. With a positive
    /// sum a draw misses only when it lands exactly on the upper end.
    static constexpr int MAX_MISSED_DRAWS = 1000;

    template <class T> static std::vector<T> GetList(std::vector<std::pair<float, T>>& tuples, int count, int seed) {
        engine::SubtractiveRandom random(seed);
        if (tuples.empty()) {
            engine::Log::Warning("Lottery can't choose anything because tuples are empty.");
            return {};
        }
        // Heavier first. Stable, so pairs that compare equal keep the caller's order.
        std::stable_sort(tuples.begin(), tuples.end(), [](const std::pair<float, T>& a, const std::pair<float, T>& b) {
            return static_cast<int>((b.first - a.first) * 100000.0f) < 0;
        });
        float total = 0.0f;
        for (const auto& tuple : tuples) total += tuple.first;

        std::vector<T> result;
        if (count <= 0) return result;
        if (!(total > 0.0f) || !std::isfinite(total)) {
            engine::Log::Error("Lottery can't choose anything because the weights add up to ", total,
                               ", not above 0; returning 0 of the ", count, " items asked for.");
            return result;
        }
        int missed = 0;
        while (static_cast<int>(result.size()) < count) {
            float r = seed == UNSEEDED ? engine::Random::Range(0.0f, total)
                                       : static_cast<float>(random.NextDouble() * static_cast<double>(total));
            bool chosen = false;
            for (const auto& tuple : tuples) {
                if (r < tuple.first) {
                    result.push_back(tuple.second);
                    chosen = true;
                    break;
                }
                r -= tuple.first;
            }
            if (chosen) {
                missed = 0;
            } else if (++missed >= MAX_MISSED_DRAWS) {
                engine::Log::Error("Lottery gave up after ", MAX_MISSED_DRAWS, " draws in a row chose nothing; returning ",
                                   result.size(), " of the ", count, " items asked for.");
                break;
            }
        }
        return result;
    }
};

} // namespace Tessel::Core
