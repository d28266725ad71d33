#include "core/utilities/Markers.h"

namespace Tessel::Core {

namespace {
std::vector<Markers::Entry>& Table() {
    thread_local std::vector<Markers::Entry> table;
    return table;
}
} // namespace

void Markers::AttachToParameter(const std::string& member, const std::string& parameter, Marker marker) {
    for (auto& e : Table())
        if (e.member == member && e.parameter == parameter && e.marker.index() == marker.index()) {
            e.marker = std::move(marker);
            return;
        }
    Table().push_back({member, parameter, std::move(marker)});
}

const std::vector<Markers::Entry>& Markers::All() { return Table(); }

void Markers::ResetForTests() { Table().clear(); }

} // namespace Tessel::Core
