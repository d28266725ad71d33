#pragma once
// Declarative markers on game members, for tools (a stage launcher, a checker of
// factories that must not be missed). Nothing in the game reads them.
//
// C++ has no user attributes that the compiler keeps, so a marker is a value
// attached to a member's qualified name in the marker table:
//
//   using namespace Tessel::Core;
//   Markers::Attach("GameCheck::PlayStage", QuickCheckAttribute{});
//   Markers::AttachToParameter("GameCheck::PlayStage", "stage", RangedParameterAttribute{1, 100, 1});
//   Markers::Attach("GameView::Create", DontMissAttribute{});
//
//   for (const auto& member : Markers::MembersWith<QuickCheckAttribute>()) ...       // a tool
//   auto range = Markers::ParameterMarker<RangedParameterAttribute>("GameCheck::PlayStage", "stage");
//
// Attaching the same marker to the same member (and parameter) again replaces it.
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace Tessel::Core {

/// A member a quick-check tool may run on its own.
struct QuickCheckAttribute {};
/// A factory that must be present (a checker reports it when missing).
struct DontMissAttribute {};
/// The values a tool offers for an integer parameter: from, from + step, ... up to `to`.
struct RangedParameterAttribute {
    int from = 0;
    int to = 0;
    int step = 1;
};
/// The value choices a tool offers for a string parameter.
struct StringArrayParameterAttribute {
    std::vector<std::string> parameters;
};

using Marker = std::variant<QuickCheckAttribute, DontMissAttribute, RangedParameterAttribute, StringArrayParameterAttribute>;

class Markers {
public:
    struct Entry {
        std::string member;    ///< "Type::Method"
        std::string parameter; ///< empty: the member itself
        Marker marker;
    };

    static void Attach(const std::string& member, Marker marker) { AttachToParameter(member, "", std::move(marker)); }
    static void AttachToParameter(const std::string& member, const std::string& parameter, Marker marker);

    /// Every attachment, in the order first attached.
    static const std::vector<Entry>& All();
    /// The members (and parameters) carrying a marker of type M, in attachment order.
    template <class M> static std::vector<Entry> MembersWith() {
        std::vector<Entry> found;
        for (const auto& e : All())
            if (std::holds_alternative<M>(e.marker)) found.push_back(e);
        return found;
    }
    template <class M> static std::optional<M> MemberMarker(const std::string& member) { return ParameterMarker<M>(member, ""); }
    template <class M> static std::optional<M> ParameterMarker(const std::string& member, const std::string& parameter) {
        for (const auto& e : All())
            if (e.member == member && e.parameter == parameter && std::holds_alternative<M>(e.marker))
                return std::get<M>(e.marker);
        return std::nullopt;
    }

    static void ResetForTests();
};

} // namespace Tessel::Core
