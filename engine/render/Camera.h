#pragma once
// Camera: how a view of the scene is projected. The renderer draws enabled cameras
// by depth; the conversion maths lives here so that every backend agrees.
//
// Conventions:
//   - A camera looks along its transform's +z (Transform::Forward()); its +y is up
//     on the screen and its +x is right. A camera at the origin with no rotation
//     sees +x to the right and +y up, looking toward +z.
//   - Screen points are pixels of the camera's target (the Screen unless a target
//     size is set), origin at the lower-left corner, y up; their z is the distance
//     in world units in front of the camera, along its forward axis.
//   - The camera draws into its viewport rectangle `rect`, fractions of the target
//     ((0, 0, 1, 1): all of it; (0.5, 0, 0.5, 1): the right half). Viewport points
//     have x and y as fractions 0..1 of that rectangle, and the projection's aspect
//     is the rectangle's.
//   - WorldToCameraMatrix() uses the usual GL camera space (x right, y up, looking
//     down -z) so that ProjectionMatrix() is a standard GL projection (depth -1..1).
//     Since the world is right-handed while the view puts +x right looking along
//     +z, this matrix mirrors (determinant -1): a triangle whose front faces the
//     eye (counter-clockwise in world terms, see Mesh.h) lands clockwise on the
//     screen, so backends treat clockwise screen triangles as front faces.
//   - The camera's own scale is ignored.
//
//   glm::vec3 world = uiCamera.ScreenToWorldPoint({pointer.x, pointer.y, 5});  // 5 units in front
//   glm::vec3 screen = camera.WorldToScreenPoint(world);                       // and back
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/object/Behaviour.h"
#include "engine/object/Color.h"
#include "engine/object/Geometry.h"
#include "engine/object/RectTransform.h"

namespace engine {

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

/// Extra textures a camera renders (flags): Depth makes its depth readable by the
/// full-screen passes after it ("_CameraDepthTexture").
enum class DepthTextureMode { None = 0, Depth = 1, DepthNormals = 2, MotionVectors = 4 };
constexpr DepthTextureMode operator|(DepthTextureMode a, DepthTextureMode b) {
    return static_cast<DepthTextureMode>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasFlag(DepthTextureMode modes, DepthTextureMode flag) {
    return (static_cast<int>(modes) & static_cast<int>(flag)) != 0;
}

class RenderTexture;

class Camera : public Behaviour {
public:
    float fieldOfView = 60.0f; ///< vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f; ///< half the view height, world units
    float depth = 0.0f;            ///< drawing order: lower first
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    int cullingMask = -1; ///< bit i: draws objects on layer i
    DepthTextureMode depthTextureMode = DepthTextureMode::None;
    /// The viewport as fractions of the target: x, y (lower left), width, height.
    /// In templates "rect": [x, y, width, height]. Clipped to the target.
    Rect rect{0.0f, 0.0f, 1.0f, 1.0f};
    /// Draws its image at the render scale (RenderScale) when it draws the whole
    /// screen, stretched over it in one bilinear draw; its camera-space canvases are
    /// drawn after that, at full resolution.
    bool allowDynamicResolution = false;

    /// The first enabled camera tagged "MainCamera", else the first enabled camera.
    static Camera* Main();
    /// The active and enabled cameras of the current scene, by depth (ties: hierarchy order).
    static std::vector<Camera*> AllCameras();

    // --- Target ------------------------------------------------------------
    /// Draws into `texture` (null: the screen); the target size follows it.
    void SetTargetTexture(std::shared_ptr<RenderTexture> texture);
    const std::shared_ptr<RenderTexture>& TargetTexture() const { return targetTexture; }
    /// Renders this camera once, now, into its target (even while disabled); does
    /// nothing when no renderer is installed.
    void Render();
    /// Renders into a target of this many pixels (a render texture) instead of the screen.
    void SetTargetSize(int width, int height);
    void ClearTargetSize();
    bool HasTargetSize() const { return targetWidth > 0; }
    /// Pixels of the whole target: the target size, else Screen::Width() / Height().
    int TargetWidth() const;
    int TargetHeight() const;
    /// The viewport in target pixels (rounded to whole pixels, at least one).
    struct PixelRectangle {
        int x = 0, y = 0, width = 1, height = 1;
    };
    PixelRectangle PixelRect() const;
    /// Pixels of the viewport.
    int PixelWidth() const { return PixelRect().width; }
    int PixelHeight() const { return PixelRect().height; }
    /// PixelWidth / PixelHeight.
    float Aspect() const;

    // --- Matrices ----------------------------------------------------------
    /// Perspective (fieldOfView, Aspect, near, far) or orthographic (orthographicSize).
    glm::mat4 ProjectionMatrix() const;
    /// World to GL camera space (see the conventions above).
    glm::mat4 WorldToCameraMatrix() const;
    glm::mat4 CameraToWorldMatrix() const;

    // --- Conversions (see the conventions above) ---------------------------
    /// x, y in pixels; z = distance in front of the camera along its forward axis.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    /// `screen.z` is the distance in front of the camera; the result lies on the
    /// plane at that distance, under the screen point.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    /// The same as if the viewport had the aspect `aspect` (width / height): a plane
    /// of a fixed shape whatever the shape of the screen.
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport, float aspect) const;
    glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
    glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;
    /// From the near plane through the screen point (z is ignored); unit direction.
    Ray ScreenPointToRay(const glm::vec3& screen) const;
    Ray ViewportPointToRay(const glm::vec3& viewport) const;

    void Reflect(FieldVisitor& visitor) override;

    ~Camera() override;

protected:
    // Registration follows the behaviour's activity (Main and AllCameras read the registry).
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderRegistry;
    int renderListIndex = -1;

    /// Half the view's height in world units at `distance` in front of the camera.
    float HalfHeightAt(float distance) const;

    int targetWidth = 0, targetHeight = 0;
    std::shared_ptr<RenderTexture> targetTexture;
};

} // namespace engine
