#include "engine/render/gl/GlRenderer.h"

#include "engine/data/Log.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cstdlib>

#include <cstring>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/GlApi.h"
#include "engine/resources/Resources.h"

namespace engine {

bool AreGlErrorChecksEnabled() {
#ifndef NDEBUG
    return true;
#else
    const char* value = std::getenv("TUMBLE_GL_CHECKS");
    return value && *value && std::strcmp(value, "0") != 0;
#endif
}

namespace {

// Drawn when a shader is missing or broken: plainly wrong, never invisible.
const char* ERROR_VERTEX = R"(
layout(location = 0) in vec3 a_Position;
uniform mat4 u_Model;
uniform mat4 u_ViewProj;
void main() { gl_Position = u_ViewProj * u_Model * vec4(a_Position, 1.0); }
)";
const char* ERROR_FRAGMENT = R"(
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vec4(1.0, 0.0, 1.0, 1.0); }
)";
// A full-screen triangle from the vertex index (no vertex buffer).
const char* FULLSCREEN_VERTEX = R"(
out vec2 v_Uv;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    v_Uv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";
const char* COPY_FRAGMENT = R"(
uniform sampler2D _MainTex;
in vec2 v_Uv;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = texture(_MainTex, v_Uv); }
)";
// The copy with the first UI rectangle over it (GlRenderer::DrawDynamic): the tint
// blends as the UI's own draw would, over the pixels whose centres lie in u_TintRect
// (window pixels: left, bottom, right, top). A program of its own: a software driver
// copies through the plain one faster than any shader with arithmetic.
const char* TINTED_COPY_FRAGMENT = R"(
uniform sampler2D _MainTex;
uniform vec4 u_TintRect;
uniform vec4 u_TintColor;
in vec2 v_Uv;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 color = texture(_MainTex, v_Uv);
    vec2 p = gl_FragCoord.xy;
    vec2 inside = step(u_TintRect.xy, p) * (1.0 - step(u_TintRect.zw, p));
    float a = u_TintColor.a * inside.x * inside.y;
    fragColor = vec4(mix(color.rgb, u_TintColor.rgb, a), a + color.a * (1.0 - a));
}
)";

/// The built-in uniforms a shader may declare, resolved once when it links.
enum Builtin {
    U_MODEL,
    U_VIEW_PROJ,
    U_INV_VIEW_PROJ,
    U_NORMAL_MATRIX,
    U_CAMERA_POS,
    U_TOWARD_LIGHT,
    U_LIGHT_COLOR,
    U_AMBIENT_SKY,
    U_AMBIENT_EQUATOR,
    U_AMBIENT_GROUND,
    U_TIME,
    U_SCREEN_SIZE,
    BUILTIN_COUNT
};
const char* BuiltinName(int builtin) {
    switch (builtin) {
    case U_MODEL: return "u_Model";
    case U_VIEW_PROJ: return "u_ViewProj";
    case U_INV_VIEW_PROJ: return "u_InvViewProj";
    case U_NORMAL_MATRIX: return "u_NormalMatrix";
    case U_CAMERA_POS: return "u_CameraPos";
    case U_TOWARD_LIGHT: return "u_TowardLight";
    case U_LIGHT_COLOR: return "u_LightColor";
    case U_AMBIENT_SKY: return "u_AmbientSky";
    case U_AMBIENT_EQUATOR: return "u_AmbientEquator";
    case U_AMBIENT_GROUND: return "u_AmbientGround";
    case U_TIME: return "u_Time";
    case U_SCREEN_SIZE: return "u_ScreenSize";
    default: return "";
    }
}

struct Program {
    GLuint id = 0;
    bool isError = false;
    // Compiling and linking were started and not yet asked about: the driver (a
    // browser with parallel compilation) may still be at work on them.
    bool isPending = false;
    // Its ProgramName, and whether a draw has used it yet (ProgramsUsed).
    std::string name;
    bool isUsed = false;
    GLuint vertexShader = 0, fragmentShader = 0;
    GLint builtins[BUILTIN_COUNT];
    struct Property {
        std::string name;
        GLint location;
        GLenum type;
        // What the uniform holds now: a draw sets it only when its value differs
        // (every uniform call makes the driver revalidate the shader's constants).
        bool isSet = false;
        glm::mat4 value{0.0f}; // a colour or float in its first column
    };
    std::vector<Property> properties;
    // The view (SetView count) and model the built-ins were last set for.
    std::uint64_t viewSerial = 0;
    bool isModelSet = false;
    glm::mat4 model{1.0f};
    Program() { std::fill(std::begin(builtins), std::end(builtins), -1); }
};

/// A shader asset's text and the programs built from it, one per variant.
struct ShaderEntry {
    bool isFound = false;
    std::string vertex, fragment; // without the #variant lines
    // The material floats that choose a variant ("#variant _Glossiness"): bit i is set
    // when the material's variants[i] is not 0, and the program is built with
    // HAS_Glossiness defined.
    std::vector<std::string> variants;
    std::unordered_map<unsigned, Program> programs; // by variant bits
};

struct GpuMesh {
    std::weak_ptr<Mesh> owner;
    std::uint64_t version = 0;
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    // What the index buffer holds: the mesh's whole list (empty), or these runs of it.
    std::vector<IndexRun> uploadedRuns;
    std::vector<std::uint32_t> scratch;
};

struct GpuTexture {
    const Texture2D* owner = nullptr;
    std::uint64_t version = 0;
    GLuint id = 0;
};

struct GpuTarget {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
    // A depth clear was asked for and not yet done (see GlRenderer::Clear).
    bool isDepthClearPending = false;
};

/// The shader text without its "#variant NAME" lines (kept as empty lines, so the
/// driver's line numbers still match the file); their names are added to `variants`.
std::string StripVariantLines(const std::string& source, std::vector<std::string>& variants) {
    std::string out;
    out.reserve(source.size());
    size_t at = 0;
    while (at < source.size()) {
        size_t end = source.find('\n', at);
        if (end == std::string::npos) end = source.size();
        const std::string line = source.substr(at, end - at);
        const char* directive = "#variant ";
        if (line.rfind(directive, 0) == 0) {
            std::string name = line.substr(std::strlen(directive));
            while (!name.empty() && (name.back() == ' ' || name.back() == '\r')) name.pop_back();
            if (!name.empty() && std::find(variants.begin(), variants.end(), name) == variants.end()) variants.push_back(name);
        } else {
            out += line;
        }
        if (end < source.size()) out += '\n';
        at = end + 1;
    }
    return out;
}

/// The variant bits of `material` for a shader of these variant floats.
std::string NameOf(const ShaderEntry& entry, const std::string& shaderName, unsigned variant) {
    std::vector<std::string> keys;
    for (size_t i = 0; i < entry.variants.size() && i < 32; ++i)
        if (variant & (1u << i)) keys.push_back(entry.variants[i]);
    return ProgramName(shaderName, keys);
}

unsigned VariantOf(const ShaderEntry& entry, const Material& material) {
    unsigned bits = 0;
    for (size_t i = 0; i < entry.variants.size() && i < 32; ++i)
        if (material.GetFloat(entry.variants[i], 0.0f) != 0.0f) bits |= 1u << i;
    return bits;
}

class GlRenderer final : public Renderer {
public:
    GlRenderer();
    ~GlRenderer() override;

    const char* Name() const override { return "gl"; }
    void BeginFrame(int screenWidth, int screenHeight) override;
    void EndFrame() override;
    bool CreateRenderTexture(RenderTexture& texture) override;
    void ReleaseRenderTexture(RenderTexture& texture) override;
    void SetTarget(RenderTexture* target) override;
    void Clear(bool color, bool depth, const Color& clearColor) override;
    void SetView(const ViewState& view, const LightingState& lighting) override;
    void DrawSkybox(const Material& material) override;
    void DrawMesh(const std::shared_ptr<Mesh>& mesh, const glm::mat4& model, const Material& material, bool transparent,
                  const std::vector<IndexRun>* runs) override;
    void DrawDynamic(const DynamicDraw& draw, const Material& material) override;
    void Blit(RenderTexture& source, RenderTexture* destination, const Material* material, RenderTexture* depthSource) override;
    bool ReadPixels(RenderTexture* source, int x, int y, int width, int height, std::vector<std::uint8_t>& rgba) override;
    void ForgetTexture(const Texture2D& texture) override;

private:
    void PrepareProgram(const std::string& shader, const std::vector<std::string>& variants) override;
    std::vector<std::string> ProgramsUsed() const override { return programsUsed; }
    bool CompilesInParallel() const override { return hasParallelCompile; }
    Program& ProgramFor(const Material& material);
    Program& ProgramFor(ShaderEntry& entry, const std::string& shaderName, unsigned variant);
    /// Starts the variant's program unless it exists (draws, PrepareProgram).
    void StartVariant(ShaderEntry& entry, const std::string& shaderName, unsigned variant);
    ShaderEntry* EntryFor(const std::string& shaderName);
    Program& ErrorProgram();
    Program& CopyProgram();
    Program& TintedCopyProgram();
    /// Starts compiling and linking; the result is asked for by Finish.
    Program StartBuild(const std::string& vertex, const std::string& fragment, const std::string& defines);
    /// Waits for a started build; false (with the driver's message in `why`) when it failed.
    bool Finish(Program& program, std::string& why);
    Program Build(const std::string& vertex, const std::string& fragment, std::string& why) {
        Program program = StartBuild(vertex, fragment, std::string());
        Finish(program, why);
        return program;
    }
    void Use(Program& program, const glm::mat4& model, const Material* material, const Texture2D* mainTexture,
             GLuint mainTextureId, GLuint depthTextureId);
    /// glBindTexture through the cache below.
    void BindTexture(int unit, GLuint id);
    /// A texture was bound outside BindTexture (uploads, render targets) on the active unit.
    void NoteBound(GLuint id) {
        if (activeUnit >= 0) boundTextures[activeUnit] = id;
    }
    /// glDeleteTextures, and the cache forgets it (GL unbinds it and may reuse the name).
    void DeleteTexture(GLuint id);
    /// The context's bindings are unknown again (the start of a frame).
    void ForgetBindings();
    GpuMesh& Upload(const std::shared_ptr<Mesh>& mesh);
    GLuint TextureId(const Texture2D& texture);
    GpuTarget* TargetOf(RenderTexture& texture);
    /// The storage of a render texture to sample: only one this renderer made already
    /// (making one here would change the framebuffer in the middle of a draw).
    GpuTarget* DrawnTargetOf(const RenderTexture& texture);
    void SetState(bool cull, bool depthTest, bool depthWrite, bool blend);
    /// Draws the copy onto the window that Blit left waiting, with a tint over
    /// `rect` (window pixels: left, bottom, right, top) when `tint` has any alpha.
    void FlushPendingCopy(const glm::vec4& rect = glm::vec4(0.0f), const Color& tint = Color::Clear());
    /// The first quad of a UI draw onto the window right after a waiting copy, when
    /// it is a plain rectangle of one colour: folded into the copy (true), which then
    /// blends it over the pixels it passes anyway instead of a second pass over them.
    bool FoldIntoPendingCopy(const DynamicDraw& draw, const Material& material);
    /// SetState for a draw into the current target, with its pending depth clear
    /// done first when the draw writes depth, or its depth test dropped when it
    /// only tests: every depth is still the clear value, which any fragment passes.
    void SetDrawState(bool cull, bool depthTest, bool depthWrite, bool blend);
    void SetViewport(int x, int y, int width, int height) {
        viewport[0] = x, viewport[1] = y, viewport[2] = width, viewport[3] = height;
        glViewport(x, y, width, height);
    }
    /// Does the pending depth clear of the current target (of the whole target).
    void ClearPendingDepth();
    /// Does the pending depth clear of a target about to be sampled.
    void ClearPendingDepthOf(GpuTarget& target);
    void SweepMeshes();

    std::string header;
    std::unordered_map<std::string, ShaderEntry> shaders;
    Program errorProgram, copyProgram, tintedCopyProgram;
    std::vector<std::string> programsUsed;
    bool isErrorProgramTried = false, isCopyProgramTried = false, isTintedCopyProgramTried = false;
    std::unordered_map<const Mesh*, GpuMesh> meshes;
    std::unordered_map<const Texture2D*, GpuTexture> textures;
    std::unordered_map<std::uint32_t, GpuTarget> targets;
    std::uint32_t nextTargetId = 1;
    std::set<std::string> reportedTextures;
    GLuint dynamicVao = 0, dynamicVbo = 0, dynamicIbo = 0, emptyVao = 0;
    GLuint whiteTexture = 0;
    ViewState view;
    LightingState lighting;
    glm::mat4 viewProj{1.0f}, invViewProj{1.0f};
    int screenWidth = 1, screenHeight = 1;
    int targetWidth = 1, targetHeight = 1;
    int framesSinceSweep = 0;
    // The current target's pending depth clear flag (the screen's is its own).
    bool isScreenDepthClearPending = false;
    bool* currentDepthClearPending = &isScreenDepthClearPending;
    GLuint currentFbo = 0;
    bool isScissorOn = false;
    int viewport[4] = {0, 0, 1, 1};
    // A plain copy onto the window (the render scale's upscale) waits for the next
    // call: the first UI rectangle drawn over it may be folded into it.
    GLuint pendingCopySource = 0;
    GLint copyTintRect = -1, copyTintColor = -1;
    bool isErrorReported = false;
    const bool isErrorCheckEnabled = AreGlErrorChecksEnabled();
    bool hasParallelCompile = false;
    // Cached fixed-function state.
    int cullState = -1, depthTestState = -1, depthWriteState = -1, blendState = -1;
    // Cached binding state: what the context holds, so unchanged bindings cost no call.
    static constexpr int TEXTURE_UNITS = 8;
    static constexpr GLuint UNKNOWN = ~0u;
    GLuint currentProgram = UNKNOWN;
    int activeUnit = -1;
    GLuint boundTextures[TEXTURE_UNITS] = {UNKNOWN, UNKNOWN, UNKNOWN, UNKNOWN, UNKNOWN, UNKNOWN, UNKNOWN, UNKNOWN};
    std::uint64_t viewSerial = 1;
};

GlRenderer::GlRenderer() {
    header =
        gl::IsDesktopContext() ? "#version 330 core\n" : "#version 300 es\nprecision highp float;\nprecision highp sampler2D;\n";
    // A browser runs WebGL in its GPU process: the page's calls are queued there, so a
    // program started early compiles beside the page's own work until its status is
    // first asked for (KHR_parallel_shader_compile, where present, runs several at
    // once, but even without it the compile leaves the page's thread). Mesa on the
    // desktop compiles on the calling thread: starting programs up front there would
    // only move the wait, and its software drivers build the machine code at the
    // first draw anyway.
    hasParallelCompile = !gl::IsDesktopContext();
    // The built-in programs (error colour, plain copy) are built when something first
    // needs them: a start-up compiles no shader its first frame does not show.

    glGenVertexArrays(1, &dynamicVao);
    glGenBuffers(1, &dynamicVbo);
    glGenBuffers(1, &dynamicIbo);
    glBindVertexArray(dynamicVao);
    glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, dynamicIbo);
    const GLsizei stride = sizeof(DynamicVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(DynamicVertex, position)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(DynamicVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(DynamicVertex, color)));
    glDisableVertexAttribArray(1);
    // Dynamic geometry has no normals: the generic value (context state, set once) faces the camera.
    glVertexAttrib3f(1, 0.0f, 0.0f, -1.0f);
    glGenVertexArrays(1, &emptyVao);
    glBindVertexArray(0);

    glGenTextures(1, &whiteTexture);
    glBindTexture(GL_TEXTURE_2D, whiteTexture);
    // The sampler state of the images it stands in for (linear, clamped), and a size
    // that is not a power of two, as theirs mostly are not: a software driver builds
    // a shader's code anew for each sampler state and size class it meets (the UI
    // would compile its shader twice for the first frame), and a white image looks
    // the same whatever its size and filter.
    const std::vector<std::uint8_t> white(3 * 3 * 4, 255);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 3, 3, 0, GL_RGBA, GL_UNSIGNED_BYTE, white.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    // The view mirrors (see Camera.h): front faces land clockwise.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glDepthFunc(GL_LEQUAL);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

GlRenderer::~GlRenderer() {
    for (auto& [name, entry] : shaders)
        for (auto& [variant, p] : entry.programs) {
            if (p.id) glDeleteProgram(p.id);
            if (p.vertexShader) glDeleteShader(p.vertexShader);
            if (p.fragmentShader) glDeleteShader(p.fragmentShader);
        }
    if (errorProgram.id) glDeleteProgram(errorProgram.id);
    if (copyProgram.id) glDeleteProgram(copyProgram.id);
    if (tintedCopyProgram.id) glDeleteProgram(tintedCopyProgram.id);
    for (auto& [key, m] : meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [key, t] : textures) glDeleteTextures(1, &t.id);
    for (auto& [id, t] : targets) {
        glDeleteFramebuffers(1, &t.fbo);
        glDeleteTextures(1, &t.color);
        if (t.depth) glDeleteTextures(1, &t.depth);
    }
    glDeleteVertexArrays(1, &dynamicVao);
    glDeleteVertexArrays(1, &emptyVao);
    glDeleteBuffers(1, &dynamicVbo);
    glDeleteBuffers(1, &dynamicIbo);
    glDeleteTextures(1, &whiteTexture);
}

// --- Shaders -------------------------------------------------------------------

Program GlRenderer::StartBuild(const std::string& vertex, const std::string& fragment, const std::string& defines) {
    Program program;
    auto compile = [&](GLenum stage, const std::string& source) {
        GLuint shader = glCreateShader(stage);
        const std::string text = header + defines + source;
        const char* ptr = text.c_str();
        glShaderSource(shader, 1, &ptr, nullptr);
        glCompileShader(shader);
        return shader;
    };
    program.vertexShader = compile(GL_VERTEX_SHADER, vertex);
    program.fragmentShader = compile(GL_FRAGMENT_SHADER, fragment);
    program.id = glCreateProgram();
    glAttachShader(program.id, program.vertexShader);
    glAttachShader(program.id, program.fragmentShader);
    // No status is asked for here: that would wait for the compiler, which a driver
    // with parallel compilation runs beside the frames until the program is first used.
    glLinkProgram(program.id);
    program.isPending = true;
    return program;
}

bool GlRenderer::Finish(Program& program, std::string& why) {
    if (!program.isPending) return program.id != 0;
    program.isPending = false;
    const GLuint id = program.id;
    GLint ok = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (!ok) {
        auto info = [](GLuint object, bool isShader) {
            GLint length = 0;
            isShader ? glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length) : glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
            std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
            isShader ? glGetShaderInfoLog(object, length, nullptr, log.data())
                     : glGetProgramInfoLog(object, length, nullptr, log.data());
            return std::string(log.c_str());
        };
        bool isCompiled = true;
        for (GLuint shader : {program.vertexShader, program.fragmentShader}) {
            GLint compiled = 0;
            glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
            if (compiled) continue;
            isCompiled = false;
            why += std::string(shader == program.vertexShader ? "vertex" : "fragment") + " stage: " + info(shader, true);
        }
        if (isCompiled) why += "link: " + info(id, false);
        glDeleteProgram(id);
        program.id = 0;
    }
    glDeleteShader(program.vertexShader);
    glDeleteShader(program.fragmentShader);
    program.vertexShader = program.fragmentShader = 0;
    if (!ok) return false;
    GLint count = 0;
    glGetProgramiv(id, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
        char buffer[128];
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(id, static_cast<GLuint>(i), sizeof buffer, &length, &size, &type, buffer);
        std::string uniform(buffer, static_cast<size_t>(length));
        GLint location = glGetUniformLocation(id, uniform.c_str());
        if (location < 0) continue;
        if (uniform.rfind("u_", 0) == 0) {
            for (int b = 0; b < BUILTIN_COUNT; ++b)
                if (uniform == BuiltinName(b)) program.builtins[b] = location;
        } else {
            program.properties.push_back({uniform, location, type});
        }
    }
    return true;
}

Program& GlRenderer::ErrorProgram() {
    if (!errorProgram.id && !isErrorProgramTried) {
        isErrorProgramTried = true;
        std::string why;
        errorProgram = Build(ERROR_VERTEX, ERROR_FRAGMENT, why);
        errorProgram.name = "Hidden/Error";
        errorProgram.isError = true;
        if (!errorProgram.id) Log::Error("GL: the built-in error shader failed: ", why);
    }
    return errorProgram;
}

Program& GlRenderer::CopyProgram() {
    if (!copyProgram.id && !isCopyProgramTried) {
        isCopyProgramTried = true;
        std::string why;
        copyProgram = Build(FULLSCREEN_VERTEX, COPY_FRAGMENT, why);
        copyProgram.name = "Hidden/Blit";
        if (!copyProgram.id) Log::Error("GL: the built-in copy shader failed: ", why);
    }
    return copyProgram;
}

Program& GlRenderer::TintedCopyProgram() {
    if (!tintedCopyProgram.id && !isTintedCopyProgramTried) {
        isTintedCopyProgramTried = true;
        std::string why;
        tintedCopyProgram = Build(FULLSCREEN_VERTEX, TINTED_COPY_FRAGMENT, why);
        tintedCopyProgram.name = "Hidden/TintedBlit";
        if (!tintedCopyProgram.id) Log::Error("GL: the built-in tinted copy shader failed: ", why);
        copyTintRect = tintedCopyProgram.id ? glGetUniformLocation(tintedCopyProgram.id, "u_TintRect") : -1;
        copyTintColor = tintedCopyProgram.id ? glGetUniformLocation(tintedCopyProgram.id, "u_TintColor") : -1;
    }
    return tintedCopyProgram;
}

ShaderEntry* GlRenderer::EntryFor(const std::string& shaderName) {
    auto it = shaders.find(shaderName);
    if (it != shaders.end()) return it->second.isFound ? &it->second : nullptr;
    ShaderEntry& entry = shaders[shaderName];
    if (shaderName == "Hidden/Error") return nullptr;
    const std::string base = "Shaders/" + shaderName;
    auto vertex = Resources::ReadText(base, ".vert");
    auto fragment = Resources::ReadText(base, ".frag");
    if (!vertex || !fragment) {
        Log::Error("shader \"", shaderName, "\" not found (", base, !vertex ? ".vert" : ".frag",
                   "); its materials draw in the error colour");
        return nullptr;
    }
    entry.isFound = true;
    entry.vertex = StripVariantLines(*vertex, entry.variants);
    entry.fragment = StripVariantLines(*fragment, entry.variants);
    return &entry;
}

Program& GlRenderer::ProgramFor(ShaderEntry& entry, const std::string& shaderName, unsigned variant) {
    StartVariant(entry, shaderName, variant);
    Program& program = entry.programs[variant];
    if (program.isPending) {
        std::string why;
        if (!Finish(program, why))
            Log::Error("shader \"", shaderName, "\" does not build; its materials draw in the error colour: ", why);
    }
    return program.id ? program : ErrorProgram();
}

Program& GlRenderer::ProgramFor(const Material& material) {
    const std::string& shaderName = material.Shader();
    if (shaderName == "Hidden/Blit") return CopyProgram();
    ShaderEntry* entry = EntryFor(shaderName);
    if (!entry) return ErrorProgram();
    return ProgramFor(*entry, shaderName, VariantOf(*entry, material));
}

void GlRenderer::PrepareProgram(const std::string& shader, const std::vector<std::string>& variants) {
    ShaderEntry* entry = shader.rfind("Hidden/Blit", 0) == 0 ? nullptr : EntryFor(shader);
    if (!entry) return;
    unsigned variant = 0;
    for (const std::string& key : variants) {
        auto at = std::find(entry->variants.begin(), entry->variants.end(), key);
        if (at == entry->variants.end()) {
            Log::Warning("shader \"", shader, "\" has no variant ", key, "; not prepared");
            return;
        }
        variant |= 1u << (at - entry->variants.begin());
    }
    StartVariant(*entry, shader, variant);
}

void GlRenderer::StartVariant(ShaderEntry& entry, const std::string& shaderName, unsigned variant) {
    if (entry.programs.count(variant)) return;
    std::string defines;
    for (size_t i = 0; i < entry.variants.size(); ++i)
        if (variant & (1u << i)) defines += "#define HAS" + entry.variants[i] + " 1\n";
    Program& program = entry.programs[variant] = StartBuild(entry.vertex, entry.fragment, defines);
    program.name = NameOf(entry, shaderName, variant);
}

void GlRenderer::DeleteTexture(GLuint id) {
    glDeleteTextures(1, &id);
    for (GLuint& bound : boundTextures)
        if (bound == id) bound = 0;
}

void GlRenderer::ForgetBindings() {
    currentProgram = UNKNOWN;
    activeUnit = -1;
    std::fill(std::begin(boundTextures), std::end(boundTextures), UNKNOWN);
}

void GlRenderer::BindTexture(int unit, GLuint id) {
    if (boundTextures[unit] == id) return;
    if (activeUnit != unit) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        activeUnit = unit;
    }
    glBindTexture(GL_TEXTURE_2D, id);
    boundTextures[unit] = id;
}

void GlRenderer::Use(Program& program, const glm::mat4& model, const Material* material, const Texture2D* mainTexture,
                     GLuint mainTextureId, GLuint depthTextureId) {
    if (!program.isUsed) {
        program.isUsed = true;
        programsUsed.push_back(program.name);
    }
    if (currentProgram != program.id) {
        glUseProgram(program.id);
        currentProgram = program.id;
    }
    const GLint* at = program.builtins;
    if (program.viewSerial != viewSerial) {
        program.viewSerial = viewSerial;
        auto setColor = [](GLint l, const Color& c) {
            if (l >= 0) glUniform4f(l, c.r, c.g, c.b, c.a);
        };
        if (at[U_VIEW_PROJ] >= 0) glUniformMatrix4fv(at[U_VIEW_PROJ], 1, GL_FALSE, glm::value_ptr(viewProj));
        if (at[U_INV_VIEW_PROJ] >= 0) glUniformMatrix4fv(at[U_INV_VIEW_PROJ], 1, GL_FALSE, glm::value_ptr(invViewProj));
        if (at[U_CAMERA_POS] >= 0) glUniform3fv(at[U_CAMERA_POS], 1, glm::value_ptr(view.cameraPosition));
        if (at[U_TOWARD_LIGHT] >= 0) glUniform3fv(at[U_TOWARD_LIGHT], 1, glm::value_ptr(lighting.towardLight));
        setColor(at[U_LIGHT_COLOR], lighting.lightColor);
        setColor(at[U_AMBIENT_SKY], lighting.ambientSky);
        setColor(at[U_AMBIENT_EQUATOR], lighting.ambientEquator);
        setColor(at[U_AMBIENT_GROUND], lighting.ambientGround);
        if (at[U_TIME] >= 0) glUniform1f(at[U_TIME], lighting.time);
        if (at[U_SCREEN_SIZE] >= 0)
            glUniform2f(at[U_SCREEN_SIZE], static_cast<float>(targetWidth), static_cast<float>(targetHeight));
    }
    if ((at[U_MODEL] >= 0 || at[U_NORMAL_MATRIX] >= 0) && (!program.isModelSet || program.model != model)) {
        program.isModelSet = true;
        program.model = model;
        if (at[U_MODEL] >= 0) glUniformMatrix4fv(at[U_MODEL], 1, GL_FALSE, glm::value_ptr(model));
        if (at[U_NORMAL_MATRIX] >= 0) {
            glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
            glUniformMatrix3fv(at[U_NORMAL_MATRIX], 1, GL_FALSE, glm::value_ptr(normal));
        }
    }

    int unit = 2;
    for (Program::Property& p : program.properties) {
        switch (p.type) {
        case GL_FLOAT_VEC4: {
            Color c = material && material->HasColor(p.name) ? material->GetColor(p.name)
                      : p.name == "_Color"                   ? Color::White()
                                                             : Color::Clear();
            glm::vec4 v(c.r, c.g, c.b, c.a);
            if (p.isSet && p.value[0] == v) break;
            p.isSet = true;
            p.value[0] = v;
            glUniform4f(p.location, c.r, c.g, c.b, c.a);
            break;
        }
        case GL_FLOAT: {
            float f = material ? material->GetFloat(p.name, 0.0f) : 0.0f;
            if (p.isSet && p.value[0][0] == f) break;
            p.isSet = true;
            p.value[0][0] = f;
            glUniform1f(p.location, f);
            break;
        }
        case GL_FLOAT_MAT4: {
            glm::mat4 m = material ? material->GetMatrix(p.name) : glm::mat4(1.0f);
            if (p.isSet && p.value == m) break;
            p.isSet = true;
            p.value = m;
            glUniformMatrix4fv(p.location, 1, GL_FALSE, glm::value_ptr(m));
            break;
        }
        case GL_SAMPLER_2D: {
            GLuint id = whiteTexture;
            int useUnit = unit;
            // A render texture the material names wins over a texture path of that name.
            RenderTexture* rendered = material ? material->GetRenderTexture(p.name) : nullptr;
            GpuTarget* renderedTarget = rendered ? DrawnTargetOf(*rendered) : nullptr;
            if (p.name == "_MainTex") {
                useUnit = 0;
                if (mainTextureId)
                    id = mainTextureId;
                else if (mainTexture)
                    id = TextureId(*mainTexture);
                else if (renderedTarget)
                    id = renderedTarget->color;
                else if (material) {
                    const auto& textures = material->Textures();
                    auto named = textures.find(p.name);
                    if (named != textures.end() && !named->second.empty())
                        if (auto t = Resources::Load<Texture2D>(named->second)) id = TextureId(*t);
                }
            } else if (p.name == "_CameraDepthTexture") {
                useUnit = 1;
                if (depthTextureId) id = depthTextureId;
            } else {
                ++unit;
                std::string path = material ? material->GetTexture(p.name) : std::string();
                if (renderedTarget) {
                    id = renderedTarget->color;
                } else if (!path.empty()) {
                    if (auto t = Resources::Load<Texture2D>(path)) {
                        id = TextureId(*t);
                    } else if (reportedTextures.insert(path).second) {
                        Log::Error("texture \"", path, "\" not found (", path, ".png); drawing white instead");
                    }
                }
            }
            BindTexture(useUnit, id);
            // A sampler's unit follows from the uniform order alone: set once.
            if (!p.isSet || p.value[0][0] != static_cast<float>(useUnit)) {
                p.isSet = true;
                p.value[0][0] = static_cast<float>(useUnit);
                glUniform1i(p.location, useUnit);
            }
            break;
        }
        default: break;
        }
    }
}

// --- Resources -------------------------------------------------------------------

GpuMesh& GlRenderer::Upload(const std::shared_ptr<Mesh>& mesh) {
    GpuMesh& gpu = meshes[mesh.get()];
    if (gpu.owner.lock() != mesh) {
        // A new mesh (or a new one at a freed address): start over.
        gpu.owner = mesh;
        gpu.version = 0;
    }
    if (gpu.vao && gpu.version == mesh->Version()) return gpu;
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ibo);
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
        const GLsizei stride = 12 * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
    } else {
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    }
    const auto& v = mesh->Vertices();
    const auto& n = mesh->Normals();
    const auto& uv = mesh->Uvs();
    const auto& c = mesh->Colors();
    std::vector<float> data;
    data.reserve(v.size() * 12);
    for (size_t i = 0; i < v.size(); ++i) {
        glm::vec3 normal = i < n.size() ? n[i] : glm::vec3(0, 1, 0);
        glm::vec2 t = i < uv.size() ? uv[i] : glm::vec2(0.0f);
        Color col = i < c.size() ? c[i] : Color::White();
        const float f[12] = {v[i].x, v[i].y, v[i].z, normal.x, normal.y, normal.z, t.x, t.y, col.r, col.g, col.b, col.a};
        data.insert(data.end(), f, f + 12);
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_DYNAMIC_DRAW);
    const auto& idx = mesh->Indices();
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(std::uint32_t)), idx.data(),
                 GL_DYNAMIC_DRAW);
    gpu.indexCount = static_cast<GLsizei>(idx.size());
    gpu.uploadedRuns.clear();
    gpu.version = mesh->Version();
    return gpu;
}

void GlRenderer::SweepMeshes() {
    for (auto it = meshes.begin(); it != meshes.end();) {
        if (it->second.owner.expired()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = meshes.erase(it);
        } else {
            ++it;
        }
    }
}

GLuint GlRenderer::TextureId(const Texture2D& texture) {
    GpuTexture& gpu = textures[&texture];
    if (gpu.id && gpu.version == texture.Version()) return gpu.id;
    if (!gpu.id) glGenTextures(1, &gpu.id);
    gpu.owner = &texture;
    gpu.version = texture.Version();
    glBindTexture(GL_TEXTURE_2D, gpu.id);
    NoteBound(gpu.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.Width(), texture.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture.Pixels().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return gpu.id;
}

void GlRenderer::ForgetTexture(const Texture2D& texture) {
    auto it = textures.find(&texture);
    if (it == textures.end()) return;
    DeleteTexture(it->second.id);
    textures.erase(it);
}

bool GlRenderer::CreateRenderTexture(RenderTexture& texture) {
    FlushPendingCopy();
    if (texture.NativeId() != 0 && texture.Owner() == this) {
        GpuTarget& t = targets[texture.NativeId()];
        if (t.width == texture.Width() && t.height == texture.Height()) return true;
        ReleaseRenderTexture(texture);
    }
    GpuTarget t;
    t.width = texture.Width();
    t.height = texture.Height();
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    NoteBound(t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    if (texture.DepthBits() > 0) {
        // A depth texture rather than a render buffer: image effects sample it.
        glGenTextures(1, &t.depth);
        glBindTexture(GL_TEXTURE_2D, t.depth);
        NoteBound(t.depth);
        GLenum format = texture.DepthBits() <= 16 ? GL_DEPTH_COMPONENT16 : GL_DEPTH_COMPONENT24;
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), t.width, t.height, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                     nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, t.depth, 0);
    }
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, currentFbo);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("GL: a ", t.width, "x", t.height, " render texture is incomplete (status 0x", std::hex, status, ")");
        glDeleteFramebuffers(1, &t.fbo);
        DeleteTexture(t.color);
        if (t.depth) DeleteTexture(t.depth);
        return false;
    }
    std::uint32_t id = nextTargetId++;
    targets[id] = t;
    texture.SetNative(this, id);
    return true;
}

void GlRenderer::ReleaseRenderTexture(RenderTexture& texture) {
    auto it = targets.find(texture.NativeId());
    if (it == targets.end() || texture.Owner() != this) return;
    FlushPendingCopy();
    if (currentFbo == it->second.fbo) {
        // GL binds the window's framebuffer when the bound one is deleted.
        currentFbo = 0;
        currentDepthClearPending = &isScreenDepthClearPending;
    }
    glDeleteFramebuffers(1, &it->second.fbo);
    DeleteTexture(it->second.color);
    if (it->second.depth) DeleteTexture(it->second.depth);
    targets.erase(it);
    texture.SetNative(nullptr, 0);
}

GpuTarget* GlRenderer::TargetOf(RenderTexture& texture) {
    if (texture.IsScreen()) return nullptr;
    if (texture.Owner() != this || texture.NativeId() == 0 || targets[texture.NativeId()].width != texture.Width() ||
        targets[texture.NativeId()].height != texture.Height()) {
        if (!CreateRenderTexture(texture)) return nullptr;
    }
    auto it = targets.find(texture.NativeId());
    return it == targets.end() ? nullptr : &it->second;
}

GpuTarget* GlRenderer::DrawnTargetOf(const RenderTexture& texture) {
    if (texture.IsScreen() || texture.Owner() != this || texture.NativeId() == 0) return nullptr;
    auto it = targets.find(texture.NativeId());
    return it == targets.end() ? nullptr : &it->second;
}

// --- Frame -------------------------------------------------------------------

void GlRenderer::SetState(bool cull, bool depthTest, bool depthWrite, bool blend) {
    auto toggle = [](int& cached, bool want, GLenum cap) {
        if (cached == static_cast<int>(want)) return;
        cached = want;
        want ? glEnable(cap) : glDisable(cap);
    };
    toggle(cullState, cull, GL_CULL_FACE);
    toggle(depthTestState, depthTest, GL_DEPTH_TEST);
    toggle(blendState, blend, GL_BLEND);
    if (depthWriteState != static_cast<int>(depthWrite)) {
        depthWriteState = depthWrite;
        glDepthMask(depthWrite ? GL_TRUE : GL_FALSE);
    }
}

void GlRenderer::SetDrawState(bool cull, bool depthTest, bool depthWrite, bool blend) {
    if (*currentDepthClearPending && (depthTest || depthWrite)) {
        if (depthWrite)
            ClearPendingDepth();
        else
            depthTest = false;
    }
    SetState(cull, depthTest, depthWrite, blend);
}

void GlRenderer::ClearPendingDepth() {
    *currentDepthClearPending = false;
    // The clear asked for covered the whole target; a camera's viewport may have
    // turned the scissor on since.
    if (isScissorOn) glDisable(GL_SCISSOR_TEST);
    SetState(cullState == 1, depthTestState == 1, true, blendState == 1); // clears honour the depth mask
    glClear(GL_DEPTH_BUFFER_BIT);
    if (isScissorOn) glEnable(GL_SCISSOR_TEST);
}

void GlRenderer::ClearPendingDepthOf(GpuTarget& target) {
    if (!target.isDepthClearPending) return;
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    bool* current = currentDepthClearPending;
    currentDepthClearPending = &target.isDepthClearPending;
    ClearPendingDepth();
    currentDepthClearPending = current;
    glBindFramebuffer(GL_FRAMEBUFFER, currentFbo);
}

void GlRenderer::BeginFrame(int w, int h) {
    screenWidth = std::max(1, w);
    screenHeight = std::max(1, h);
    cullState = depthTestState = depthWriteState = blendState = -1;
    ForgetBindings();
    SetTarget(nullptr);
}

void GlRenderer::EndFrame() {
    FlushPendingCopy();
    if (++framesSinceSweep >= 120) {
        framesSinceSweep = 0;
        SweepMeshes();
    }
    // glGetError makes the driver finish every queued call first (in a browser the
    // page waits for the GPU process): debug builds and tests only.
    if (!isErrorCheckEnabled || isErrorReported) return;
    GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        isErrorReported = true;
        Log::Error("GL error 0x", std::hex, error, " during the frame (reported once)");
    }
}

void GlRenderer::SetTarget(RenderTexture* target) {
    if (target && !target->IsScreen()) FlushPendingCopy();
    GpuTarget* t = target ? TargetOf(*target) : nullptr;
    if (t) {
        currentFbo = t->fbo;
        currentDepthClearPending = &t->isDepthClearPending;
        targetWidth = t->width;
        targetHeight = t->height;
    } else {
        currentFbo = 0;
        currentDepthClearPending = &isScreenDepthClearPending;
        targetWidth = screenWidth;
        targetHeight = screenHeight;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, currentFbo);
    ++viewSerial; // u_ScreenSize follows the target
    SetViewport(0, 0, targetWidth, targetHeight);
    glDisable(GL_SCISSOR_TEST);
    isScissorOn = false;
}

void GlRenderer::Clear(bool color, bool depth, const Color& c) {
    ++stats.clears;
    GLbitfield bits = 0;
    if (color) {
        glClearColor(c.r, c.g, c.b, c.a);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if (depth) {
        // A depth clear of the whole target waits for the first draw that writes
        // depth: until then every depth is the clear value (1, which every fragment
        // passes), so draws that only test need no test, and a target whose depth
        // nothing writes (the window's, under full-screen passes and the UI) is
        // never cleared at all. A clear of a camera's viewport alone is done now,
        // unless a whole clear is pending anyway.
        if (!isScissorOn) {
            *currentDepthClearPending = true;
        } else if (!*currentDepthClearPending) {
            SetState(false, false, true, false); // clears honour the depth mask (the clear depth stays 1)
            bits |= GL_DEPTH_BUFFER_BIT;
        }
    }
    if (bits) {
        FlushPendingCopy();
        glClear(bits);
    }
}

void GlRenderer::SetView(const ViewState& v, const LightingState& l) {
    view = v;
    lighting = l;
    ++viewSerial;
    viewProj = v.projection * v.view;
    invViewProj = glm::inverse(viewProj);
    // A camera's viewport rectangle: draws and clears stay inside it.
    if (v.viewportWidth > 0 && v.viewportHeight > 0) {
        SetViewport(v.viewportX, v.viewportY, v.viewportWidth, v.viewportHeight);
        glScissor(v.viewportX, v.viewportY, v.viewportWidth, v.viewportHeight);
        glEnable(GL_SCISSOR_TEST);
        isScissorOn = true;
    } else {
        SetViewport(0, 0, targetWidth, targetHeight);
        glDisable(GL_SCISSOR_TEST);
        isScissorOn = false;
    }
}

void GlRenderer::DrawSkybox(const Material& material) {
    ++stats.skyboxes;
    FlushPendingCopy();
    // At the far plane with the depth test: only the pixels no mesh covered are shaded.
    SetDrawState(false, true, false, false);
    Use(ProgramFor(material), glm::mat4(1.0f), &material, nullptr, 0, 0);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

void GlRenderer::DrawMesh(const std::shared_ptr<Mesh>& mesh, const glm::mat4& model, const Material& material, bool transparent,
                          const std::vector<IndexRun>* runs) {
    if (!mesh || mesh->IsEmpty()) return;
    FlushPendingCopy();
    GpuMesh& gpu = Upload(mesh);
    const auto& indices = mesh->Indices();
    const auto total = static_cast<std::uint32_t>(indices.size());
    const bool isWhole = !runs || (runs->size() == 1 && (*runs)[0].first == 0 && (*runs)[0].count >= total);
    if (isWhole ? !gpu.uploadedRuns.empty() : gpu.uploadedRuns != *runs) {
        // The runs go into the mesh's own index buffer as one list: the driver shades
        // only their vertices, and the buffer changes only when the runs do.
        glBindVertexArray(gpu.vao);
        if (isWhole) {
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                         GL_DYNAMIC_DRAW);
            gpu.uploadedRuns.clear();
        } else {
            gpu.scratch.clear();
            for (const IndexRun& run : *runs) {
                const std::uint32_t first = std::min(run.first, total);
                const std::uint32_t end = first + std::min(run.count, total - first);
                gpu.scratch.insert(gpu.scratch.end(), indices.begin() + first, indices.begin() + end);
            }
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(gpu.scratch.size() * sizeof(std::uint32_t)),
                         gpu.scratch.data(), GL_DYNAMIC_DRAW);
            gpu.uploadedRuns = *runs;
        }
        gpu.indexCount = static_cast<GLsizei>(isWhole ? indices.size() : gpu.scratch.size());
    }
    if (gpu.indexCount == 0) return;
    ++stats.meshDraws;
    stats.triangles += static_cast<int>(gpu.indexCount / 3);
    SetDrawState(true, true, !transparent, transparent);
    Use(ProgramFor(material), model, &material, nullptr, 0, 0);
    glBindVertexArray(gpu.vao);
    glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
}

void GlRenderer::DrawDynamic(const DynamicDraw& draw, const Material& material) {
    if (!draw.vertexCount || !draw.indexCount) return;
    if (pendingCopySource && FoldIntoPendingCopy(draw, material)) {
        if (draw.indexCount <= 6) return;
        DynamicDraw rest = draw;
        rest.indices += 6;
        rest.indexCount -= 6;
        DrawDynamic(rest, material);
        return;
    }
    FlushPendingCopy();
    ++stats.dynamicDraws;
    stats.triangles += static_cast<int>(draw.indexCount / 3);
    SetDrawState(false, draw.depthTest, draw.depthWrite, true);
    GpuTarget* rendered = draw.renderTexture ? DrawnTargetOf(*draw.renderTexture) : nullptr;
    Use(ProgramFor(material), glm::mat4(1.0f), &material, draw.texture, rendered ? rendered->color : 0, 0);
    glBindVertexArray(dynamicVao);
    glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo);
    // Orphan the buffers: the driver need not wait for the previous draw.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(draw.vertexCount * sizeof(DynamicVertex)), draw.vertices,
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(draw.indexCount * sizeof(std::uint32_t)), draw.indices,
                 GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(draw.indexCount), GL_UNSIGNED_INT, nullptr);
}

void GlRenderer::Blit(RenderTexture& source, RenderTexture* destination, const Material* material, RenderTexture* depthSource) {
    ++stats.blits;
    FlushPendingCopy();
    GpuTarget* src = TargetOf(source);
    if (!material && !depthSource && (!destination || destination->IsScreen()) && src) {
        // Drawn by the next call (see FlushPendingCopy).
        SetTarget(nullptr);
        pendingCopySource = src->color;
        return;
    }
    GpuTarget* depth = depthSource ? TargetOf(*depthSource) : nullptr;
    if (depth) ClearPendingDepthOf(*depth);
    SetTarget(destination && !destination->IsScreen() ? destination : nullptr);
    SetState(false, false, false, false);
    Program& p = material ? ProgramFor(*material) : CopyProgram();
    Use(p, glm::mat4(1.0f), material, nullptr, src ? src->color : whiteTexture, depth ? depth->depth : 0);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

void GlRenderer::FlushPendingCopy(const glm::vec4& rect, const Color& tint) {
    if (!pendingCopySource) return;
    const GLuint source = pendingCopySource;
    pendingCopySource = 0;
    // Over the whole window, whatever viewport and scissor the calls since have set.
    if (currentFbo != 0) glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, screenWidth, screenHeight);
    if (isScissorOn) glDisable(GL_SCISSOR_TEST);
    SetState(false, false, false, false);
    const bool isTinted = tint.a > 0.0f && rect.z > rect.x && rect.w > rect.y && TintedCopyProgram().id;
    Use(isTinted ? TintedCopyProgram() : CopyProgram(), glm::mat4(1.0f), nullptr, nullptr, source, 0);
    if (isTinted) {
        glUniform4f(copyTintRect, rect.x, rect.y, rect.z, rect.w);
        glUniform4f(copyTintColor, tint.r, tint.g, tint.b, tint.a);
    }
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    if (isScissorOn) glEnable(GL_SCISSOR_TEST);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    if (currentFbo != 0) glBindFramebuffer(GL_FRAMEBUFFER, currentFbo);
}

bool GlRenderer::FoldIntoPendingCopy(const DynamicDraw& draw, const Material& material) {
    if (currentFbo != 0 || draw.indexCount < 6 || draw.vertexCount < 4 || draw.texture || draw.renderTexture) return false;
    if (material.Shader() != "UI/Default" || !material.GetTexture("_MainTex").empty() || material.GetRenderTexture("_MainTex"))
        return false;
    // Blending alone: no depth written, and none tested (or only against a clear).
    if (draw.depthWrite || (draw.depthTest && !*currentDepthClearPending)) return false;
    // A quad as the UI adds it: corners b..b+3 in the triangles (0 1 2) (0 2 3), one colour.
    const std::uint32_t b = draw.indices[0];
    const std::uint32_t quad[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
    if (!std::equal(quad, quad + 6, draw.indices) || b + 4 > draw.vertexCount) return false;
    const DynamicVertex* v = draw.vertices + b;
    for (int i = 1; i < 4; ++i)
        if (v[i].color.r != v[0].color.r || v[i].color.g != v[0].color.g || v[i].color.b != v[0].color.b ||
            v[i].color.a != v[0].color.a)
            return false;
    // Its corners in window pixels: an upright rectangle, or nothing to fold.
    glm::vec2 corners[4];
    for (int i = 0; i < 4; ++i) {
        const glm::vec4 clip = viewProj * glm::vec4(v[i].position, 1.0f);
        if (clip.w <= 1e-6f || std::abs(clip.z) > clip.w) return false;
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        corners[i] = {static_cast<float>(viewport[0]) + (ndc.x * 0.5f + 0.5f) * static_cast<float>(viewport[2]),
                      static_cast<float>(viewport[1]) + (ndc.y * 0.5f + 0.5f) * static_cast<float>(viewport[3])};
    }
    auto same = [](float a, float b) { return std::abs(a - b) <= 1e-3f; };
    const bool isUpright = (same(corners[0].x, corners[1].x) && same(corners[2].x, corners[3].x) &&
                            same(corners[0].y, corners[3].y) && same(corners[1].y, corners[2].y)) ||
                           (same(corners[0].y, corners[1].y) && same(corners[2].y, corners[3].y) &&
                            same(corners[0].x, corners[3].x) && same(corners[1].x, corners[2].x));
    if (!isUpright || !TintedCopyProgram().id) return false;
    glm::vec4 rect(std::min(corners[0].x, corners[2].x), std::min(corners[0].y, corners[2].y),
                   std::max(corners[0].x, corners[2].x), std::max(corners[0].y, corners[2].y));
    if (isScissorOn) { // the UI's own draw would stay inside the camera's viewport
        const glm::vec4 inside(viewport[0], viewport[1], viewport[0] + viewport[2], viewport[1] + viewport[3]);
        rect = glm::vec4(glm::max(glm::vec2(rect), glm::vec2(inside)),
                         glm::min(glm::vec2(rect.z, rect.w), glm::vec2(inside.z, inside.w)));
    }
    const Color materialColor = material.HasColor("_Color") ? material.GetColor("_Color") : Color::White();
    const Color tint{v[0].color.r * materialColor.r, v[0].color.g * materialColor.g, v[0].color.b * materialColor.b,
                     v[0].color.a * materialColor.a};
    ++stats.dynamicDraws;
    FlushPendingCopy(rect, tint);
    return true;
}

bool GlRenderer::ReadPixels(RenderTexture* source, int x, int y, int w, int h, std::vector<std::uint8_t>& rgba) {
    FlushPendingCopy();
    GpuTarget* t = source && !source->IsScreen() ? TargetOf(*source) : nullptr;
    if (source && !source->IsScreen() && !t) return false;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, t ? t->fbo : 0);
    if (!t) glReadBuffer(GL_BACK);
    rgba.resize(static_cast<size_t>(std::max(0, w)) * static_cast<size_t>(std::max(0, h)) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return glGetError() == GL_NO_ERROR;
}

} // namespace

std::unique_ptr<Renderer> CreateGlRenderer(std::string& why) {
    int version = gl::ContextVersion();
    bool desktop = gl::IsDesktopContext();
    if ((desktop && version < 33) || (!desktop && version < 30)) {
        why = "the OpenGL context is version " + std::to_string(version / 10) + "." + std::to_string(version % 10) +
              (desktop ? "" : " ES") + "; the renderer needs 3.3 (or ES 3.0)";
        return nullptr;
    }
    return std::make_unique<GlRenderer>();
}

} // namespace engine
