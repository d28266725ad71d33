#pragma once
// LocalTimestamp: the local time as "YYYYMMDD-HHMMSS", for names of files and
// keys that keep something aside (a corrupt database, an unreadable record).
#include <string>

namespace engine {

std::string LocalTimestamp();

} // namespace engine
