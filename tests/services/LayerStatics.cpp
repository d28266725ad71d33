// services' statics, reset before every test (see support/StaticReset.h).
#include "services/FacebookManager.h"
#include "services/GlobalData.h"
#include "services/PoolManager.h"
#include "support/StaticReset.h"

namespace {

const testsupport::StaticReset SERVICES_STATICS("services", [] {
    PoolManager::ResetForTests();
    GlobalData::ResetForTests();
    Project::FacebookManager::ResetForTests();
});

} // namespace
