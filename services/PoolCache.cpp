#include "services/PoolCache.h"

#include "engine/data/Log.h"
#include "engine/object/FieldVisitor.h"

PoolCache::PoolCache(std::string poolName, int poolSize) : poolName(std::move(poolName)), poolSize(poolSize) {}

void PoolCache::UpdateSize(int newSizeValue) {
    // 64-bit: the weighted sum must not overflow for large sizes or many updates.
    long long sum = static_cast<long long>(updatesCount) * poolSize + newSizeValue;
    int newSize = static_cast<int>(sum / (updatesCount + 1));
    engine::Log::Message("## updating cache for ", poolName, " old value: ", poolSize, " new val: ", newSizeValue,
                         " updates count: ", updatesCount, "\n## new size: ", newSize, " updates count:", updatesCount + 1);
    poolSize = newSize;
    updatesCount += 1;
}

void PoolCache::Reflect(engine::FieldVisitor& v) {
    v("poolName", poolName);
    v("ignoreCache", ignoreCache);
    v("poolSize", poolSize);
    v("updatesCount", updatesCount);
}

std::vector<PoolCache>* PoolManagerCache::GetPoolCache(const std::string& levelId) {
    auto it = poolsCache.find(levelId);
    return it == poolsCache.end() ? nullptr : &it->second;
}
