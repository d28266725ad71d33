#pragma once
// CourseView: one course piece (track geometry and coins), on the root of its
// template. Random-course stages draw their inner pieces from seven kinds with a
// generator shared by all pieces and seeded by the stage number.
#include <array>
#include <memory>
#include <string>

#include "core/views/AbstractView.h"
#include "engine/object/Transform.h"
#include "engine/data/SubtractiveRandom.h"

class CourseView : public Tessel::Core::AbstractView {
public:
    static inline const char* DYNAMIC_PATH = "Prefabs/Game/Courses/Dynamic/CourseView_";
    static inline const char* MANUAL_PATH = "Prefabs/Game/Courses/Manual/Stage";
    static const std::array<int, 7> dynamicCourseIds;

    /// A random piece (one draw of the shared generator).
    static CourseView* CreateDynamic(int seed, engine::Transform* parent);
    /// The piece with identifier `id`; seeds the shared generator if it is absent.
    static CourseView* CreateDynamicWithId(int id, int seed, engine::Transform* parent);
    /// The hand-made layout of stage `id`.
    static engine::GameObject* CreateManual(int id, engine::Transform* parent);

    /// The height change from this piece to the next.
    float NextCourseY() const { return lowerNextCourseY; }

    /// The shared generator; absent until a creator needs it.
    static engine::SubtractiveRandom* Random() { return random.get(); }
    /// Makes the shared generator absent; the next creator seeds a new one.
    static void ClearRandom() { random.reset(); }

    void Reflect(engine::FieldVisitor& visitor) override;

private:
    static void EnsureRandom(int seed);

    float lowerNextCourseY = 0;
    static thread_local std::unique_ptr<engine::SubtractiveRandom> random;
};
