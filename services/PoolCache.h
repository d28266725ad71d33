#pragma once
// PoolCache / PoolManagerCache: remembered pool sizes per level, kept as data for a
// tool that sizes pools from play sessions. No pool operation reads them.
//
//   PoolCache coins("Coins", 10);
//   coins.UpdateSize(20);   // running average: poolSize 15, updatesCount 2
//   PoolManagerCache cache;
//   cache.UpdateCache("level-3", {coins});
#include <map>
#include <string>
#include <vector>

namespace engine {
class FieldVisitor;
}

class PoolCache {
public:
    PoolCache() = default;
    PoolCache(std::string poolName, int poolSize);

    /// poolSize = (updatesCount * poolSize + newSizeValue) / (updatesCount + 1), truncated;
    /// logs the change; updatesCount += 1.
    void UpdateSize(int newSizeValue);

    std::string poolName;
    bool ignoreCache = false;
    int poolSize = 0;
    int updatesCount = 1;

    void Reflect(engine::FieldVisitor& visitor);
};

class PoolManagerCache {
public:
    /// The list stored for `levelId`; null when none.
    std::vector<PoolCache>* GetPoolCache(const std::string& levelId);
    bool IsEmpty() const { return poolsCache.empty(); }
    bool ContainsLevel(const std::string& levelId) const { return poolsCache.count(levelId) > 0; }
    /// Stores `list` for `levelId`, replacing what was there.
    void UpdateCache(const std::string& levelId, std::vector<PoolCache> list) { poolsCache[levelId] = std::move(list); }
    void DeleteCache(const std::string& levelId) { poolsCache.erase(levelId); }

    std::map<std::string, std::vector<PoolCache>> poolsCache;
};
