#include "engine/ui/Image.h"

#include <vector>

#include "engine/object/RectTransform.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/ImageMesh.h"
#include "engine/object/FieldVisitor.h"

namespace engine {

void Image::DrawUi(UiDrawContext& context) {
    const RectTransform* rect = GetRectTransform();
    if (!rect) return;
    ImageMesh mesh = BuildImageMesh(*this, rect->GetRect());
    if (mesh.IsEmpty()) return;
    glm::mat4 m = rect->LocalToWorldMatrix();
    std::vector<UiVertex> vertices;
    vertices.reserve(mesh.vertices.size());
    for (const ImageMesh::Vertex& v : mesh.vertices) vertices.push_back({glm::vec3(m * glm::vec4(v.position, 0, 1)), v.uv});
    context.AddTriangles(vertices.data(), vertices.size(), mesh.indices.data(), mesh.indices.size(), color,
                         sprite ? sprite->Texture().get() : nullptr);
}

void Image::Reflect(FieldVisitor& v) {
    Graphic::Reflect(v);
    v("sprite", sprite);
    v("preserveAspect", preserveAspect);
    // "type" names the component in a template, so the image type goes by another name.
    v("imageType", type);
    v("fillCenter", fillCenter);
    v("pixelsPerUnitMultiplier", pixelsPerUnitMultiplier);
    v("fillMethod", fillMethod);
    v("fillOrigin", fillOrigin);
    v("fillAmount", fillAmount);
    v("fillClockwise", fillClockwise);
}

} // namespace engine
