#include "Scripts/course/CourseView.h"

#include "engine/object/GameObject.h"
#include "engine/data/Log.h"
#include "engine/object/FieldVisitor.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"

const std::array<int, 7> CourseView::dynamicCourseIds = {103, 201, 202, 301, 302, 303, 304};
thread_local std::unique_ptr<engine::SubtractiveRandom> CourseView::random;

void CourseView::EnsureRandom(int seed) {
    if (!random) random = std::make_unique<engine::SubtractiveRandom>(seed);
}

CourseView* CourseView::CreateDynamic(int seed, engine::Transform* parent) {
    EnsureRandom(seed);
    int index = random->Next(static_cast<int>(dynamicCourseIds.size()));
    engine::Log::Message("CourseView CreateDynamic id ", index);
    return CreateDynamicWithId(dynamicCourseIds[static_cast<size_t>(index)], seed, parent);
}

CourseView* CourseView::CreateDynamicWithId(int id, int seed, engine::Transform* parent) {
    EnsureRandom(seed);
    std::string path = DYNAMIC_PATH + std::to_string(id);
    return engine::InstantiateTemplate<CourseView>(path, parent, "CourseView", "course template");
}

engine::GameObject* CourseView::CreateManual(int id, engine::Transform* parent) {
    EnsureRandom(id);
    std::string path = MANUAL_PATH + std::to_string(id);
    return engine::InstantiateTemplate(path, parent, "CourseView", "course template");
}

void CourseView::Reflect(engine::FieldVisitor& v) {
    AbstractView::Reflect(v);
    v("lowerNextCourseY", lowerNextCourseY);
}
