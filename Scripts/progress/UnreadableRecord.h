#pragma once
// What a store does with a stored value it cannot read: nothing stored is lost.
// The value moves, exactly as stored, to "<key>.unreadable-<local time>" (with
// "-2", "-3"... when that key is taken), and one warning names the record, the
// reason and the new key and quotes the old value. When the store does not take
// the copy (full, read-only) the value stays where it is and the warning says so.
#include <string>

namespace Project {

/// `what` names the record in the warning ("the progress", "the stage results").
/// False when the copy could not be written: the value is still under `key`.
bool KeepUnreadableAside(const std::string& key, const std::string& what, const std::string& why);

} // namespace Project
