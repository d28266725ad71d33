#pragma once
// RenderStudio: a small photo studio far below the playing area. A camera on a
// two-axis orbit (outerAxis turns, innerAxis sets the distance) looks at a
// container of models and, between StartCamera and StopCamera, renders every frame
// into a render texture that a UI can show.
//
//   RenderStudio* studio = RenderStudio::Create("shop", nullptr);   // 1000 x 1000 texture
//   studio->AddObject(model);
//   studio->SetDistance(5);
//   studio->SetTurnSpeed(2);                                       // degrees per frame
//   auto texture = studio->StartCamera();
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "core/views/AbstractView.h"
#include "engine/object/Ref.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"

class RenderStudio : public Tessel::Core::AbstractView {
public:
    /// Every live studio, in creation order; null before the first Create.
    static const std::vector<engine::Ref<RenderStudio>>* List();

    std::string label;
    engine::Ref<engine::Camera> renderCamera;
    engine::Ref<engine::GameObject> outerAxis;
    engine::Ref<engine::GameObject> innerAxis;
    engine::Ref<engine::GameObject> container;
    std::shared_ptr<engine::RenderTexture> renderTexture;
    float angleH = 0.0f;
    float angleV = 0.0f;
    float distance = -1.0f;
    float turnSpeed = 0.0f; ///< degrees per frame
    float fieldOfView = 45.0f;
    glm::vec3 containerPosition{0.0f};

    /// A new studio named "RenderStudio - <name>" at (1000 x studios so far, -1000, 0),
    /// rendering into `rt` (null: a new 1000 x 1000 texture with a 32-bit depth buffer).
    static RenderStudio* Create(const std::string& name, std::shared_ptr<engine::RenderTexture> rt);
    /// The first studio labelled `label`, or null.
    static RenderStudio* GetStudio(const std::string& label);

    void SetAngle(float angleH, float angleV);
    void SetDistance(float distance);
    void SetContainerPosition(const glm::vec3& position);
    void SetTurnSpeed(float turnSpeed);
    void SetFieldOfView(float fieldOfView);
    /// Makes the studio a child of `client`, keeping its world position.
    void AddTo(engine::GameObject& client);
    /// The camera renders only the layer named `layer`. An unknown name logs an error
    /// and leaves the mask as it was.
    void SetLayer(const std::string& layer);
    /// Puts `go` in the container at a local position and Euler rotation (degrees).
    void AddObject(engine::GameObject& go, const glm::vec3& position, const glm::vec3& rotation);
    void AddObject(engine::GameObject& go) { AddObject(go, glm::vec3(0.0f), glm::vec3(0.0f)); }
    std::shared_ptr<engine::RenderTexture> StartCamera();
    void StopCamera();
    /// Destroys every model (at the end of the frame), logging "model count i" for each.
    void ClearModels();

    /// Empties the list (tests).
    static void ResetForTests();

protected:
    void Update() override { adjustCamera(); }
    void OnDestroy() override;

private:
    void adjustCamera();
};
