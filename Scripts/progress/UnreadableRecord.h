#pragma once
// What a store does with a stored value it cannot read: nothing stored is lost.
// The value moves, exactly as stored, to "<key>.unreadable-<local time>" (with
// "-2", "-3"... when that key is taken), and one warning names the record, the
// reason and the new key and quotes the old value.
#include <string>

namespace Project {

/// `what` names the record in the warning ("the progress", "the stage results").
void KeepUnreadableAside(const std::string& key, const std::string& what, const std::string& why);

} // namespace Project
