#pragma once
// RenderTexture: an image that cameras and full-screen passes draw into, with a
// depth buffer that can be read as a texture (a camera's depth texture).
//
//   auto rt = std::make_shared<RenderTexture>(1000, 1000, 32);
//   rt->Create();                       // GPU storage now (else on first use)
//   camera->SetTargetTexture(rt);       // the camera draws into it
//   RenderTexture::SetActive(rt.get()); // what Texture2D::ReadPixels reads
//
// The screen has a stand-in, RenderTexture::Screen(): a destination of full-screen
// passes (OnRenderImage) that draws into the window. Sizes are pixels, at least 1.
// Release() frees the GPU storage; the next use creates it again.
#include <cstdint>
#include <memory>

namespace engine {

class Renderer;

class RenderTexture {
public:
    /// `depthBits`: 0 (no depth buffer), 16, 24 or 32.
    RenderTexture(int width, int height, int depthBits = 24);
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    /// Pixels (the Screen's for the screen stand-in).
    int Width() const;
    int Height() const;
    int DepthBits() const { return depthBits; }

    /// Makes the GPU storage (with the current renderer; CPU-only without one).
    bool Create();
    void Release();
    bool IsCreated() const { return isCreated; }
    bool IsScreen() const { return isScreen; }

    /// The window's stand-in (its size follows the Screen).
    static RenderTexture& Screen();

    /// The texture that reads (Texture2D::ReadPixels) come from; null: the screen.
    static RenderTexture* Active();
    static void SetActive(RenderTexture* texture);

    /// A pooled texture for one frame's passes: give it back with ReleaseTemporary.
    static RenderTexture* GetTemporary(int width, int height, int depthBits = 24);
    static void ReleaseTemporary(RenderTexture* texture);
    /// Frees pooled textures that have not been used for a while (the render loop calls it).
    static void CollectTemporaries();

    /// Counts what was drawn into it (draws, clears and passes): effects are told
    /// apart from behaviours that drew nothing.
    std::uint64_t WriteCount() const { return writeCount; }
    void MarkWritten() { ++writeCount; }

    // --- Backend --------------------------------------------------------------
    /// The backend's handle (0: none yet) and the renderer that made it.
    std::uint32_t NativeId() const { return nativeId; }
    Renderer* Owner() const { return owner; }
    void SetNative(Renderer* renderer, std::uint32_t id);
    /// The renderer went away: forget every handle it made.
    static void ForgetRenderer(Renderer* renderer);

private:
    struct ScreenTag {};
    explicit RenderTexture(ScreenTag);

    int width = 1, height = 1, depthBits = 24;
    bool isCreated = false;
    bool isScreen = false;
    std::uint64_t writeCount = 0;
    std::uint32_t nativeId = 0;
    Renderer* owner = nullptr;
};

} // namespace engine
