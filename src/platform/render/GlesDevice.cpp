/*
 * Draws sprite quads and full-screen image passes with OpenGL ES 3.0, keeping the GL objects
 * behind textures, render textures and shaders in maps keyed by their ids. BeginFrame sets the
 * blend state, program and texture unit that Draw counts on, and SetViewProjection gives the
 * sprite program its matrix. A blit through a shader needs SupportsShader first, because that is
 * where the passes BlitPass looks up are compiled. BlitPass restores the sprite program, blending
 * and unit 0 afterwards, but leaves its destination bound as the framebuffer. GL objects are made
 * on first use and shared by later calls through the maps.
 */
#include "platform/render/GlesDevice.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/log/Debug.h"
#include "platform/render/Material.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture2D.h"

namespace canopy {
namespace {

// The attribute locations 0, 1 and 2 are fixed here and must match the glVertexAttribPointer calls
// in the constructor. The matrix takes positions straight to clip space, with z fixed at 0.
const char* const kVertexShader = R"(#version 300 es
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat3 u_projection;
out vec2 v_uv;
out vec4 v_color;
void main() {
    vec3 p = u_projection * vec3(a_position, 1.0);
    gl_Position = vec4(p.xy, 0.0, 1.0);
    v_uv = a_uv;
    v_color = a_color;
}
)";

// The result is a plain product, so white in any of the three factors leaves the other two
// unchanged. Draw relies on this for runs without a texture or a material.
const char* const kFragmentShader = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
uniform vec4 u_tint;
out vec4 fragColor;
void main() {
    fragColor = texture(u_texture, v_uv) * v_color * u_tint;
}
)";

// The vertex stage of every blit: one triangle covering the target, no vertex buffer.
const char* const kBlitVertexShader = R"(#version 300 es
out vec2 v_uv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_uv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The input v_uv has to keep the name and type that kBlitVertexShader writes, or the two stages do
// not link. The same holds for every pass given to SupportsShader.
const char* const kCopyFragmentShader = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
uniform sampler2D _MainTex;
out vec4 fragColor;
void main() {
    fragColor = texture(_MainTex, v_uv);
}
)";

// 0 and the compiler's message in `log` when the source does not compile.
GLuint TryCompile(GLenum type, const char* source, std::string& log) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == 0) {
        char text[2048] = {};
        // At most 2047 characters and the terminator are written, so a longer message is cut off.
        glGetShaderInfoLog(shader, sizeof text, nullptr, text);
        log = text;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// A linked program of the two stages; 0 and the message in `log` when either fails.
GLuint TryLink(const char* vertex, const char* fragment, std::string& log) {
    const GLuint vs = TryCompile(GL_VERTEX_SHADER, vertex, log);
    if (vs == 0) {
        return 0;
    }
    const GLuint fs = TryCompile(GL_FRAGMENT_SHADER, fragment, log);
    if (fs == 0) {
        // No program holds the vertex shader yet, so it has to be deleted here.
        glDeleteShader(vs);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Shaders attached to a program are only marked for deletion; GL frees them when the program
    // goes. Deleting them here, whether or not the link worked, leaves the program name as the one
    // thing to look after.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == 0) {
        char text[2048] = {};
        glGetProgramInfoLog(program, sizeof text, nullptr, text);
        log = text;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

}  // namespace

GlesDevice::GlesDevice() {
    std::string log;
    program_ = TryLink(kVertexShader, kFragmentShader, log);
    if (program_ == 0) {
        throw std::runtime_error("sprite shader does not build: " + log);
    }
    // No attribute is ever enabled in this vertex array, so a blit fetches nothing from buffers
    // and works from gl_VertexID alone.
    glGenVertexArrays(1, &blitVao_);
    uProjection_ = glGetUniformLocation(program_, "u_projection");
    uTint_ = glGetUniformLocation(program_, "u_tint");
    uTexture_ = glGetUniformLocation(program_, "u_texture");

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    // glVertexAttribPointer records the buffer bound at the time of the call, so vbo_ must be
    // bound before the attributes are described. Draw later refills the same buffer name, which
    // keeps these descriptions valid.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // NOLINTBEGIN(performance-no-int-to-ptr): GL takes an attribute's offset in the buffer as a pointer
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                          reinterpret_cast<void*>(offsetof(SpriteVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                          reinterpret_cast<void*>(offsetof(SpriteVertex, u)));
    glEnableVertexAttribArray(2);
    // GL_TRUE normalises the colour bytes: 255 reaches the shader as 1.0 and 51 as 0.2.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(SpriteVertex),
                          reinterpret_cast<void*>(offsetof(SpriteVertex, r)));
    // NOLINTEND(performance-no-int-to-ptr)
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBindVertexArray(0);
    // The first call finds a capacity of 0 and makes room for 1024 quads, which is 6144 indices or
    // 12288 bytes.
    EnsureIndexCapacity(1024);
    if (glGetError() != GL_NO_ERROR) {
        throw std::runtime_error("GL ES device set-up failed");
    }
}

// The GL context must still be current here. The maps hold only names, so dropping them without
// these calls would free nothing on the GL side.
GlesDevice::~GlesDevice() {
    for (auto& [id, texture] : textures_) {
        glDeleteTextures(1, &texture.name);
    }
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteVertexArrays(1, &blitVao_);
    glDeleteProgram(program_);
    if (copy_.name != 0) {
        glDeleteProgram(copy_.name);
    }
    for (auto& [id, target] : targets_) {
        glDeleteFramebuffers(1, &target.framebuffer);
        glDeleteTextures(1, &target.texture);
    }
    for (auto& [id, shader] : shaders_) {
        for (Program& pass : shader.passes) {
            glDeleteProgram(pass.name);
        }
    }
}

// The answer is cached even when it is -1, so a uniform the program lacks is looked up only once.
// GL ignores glUniform calls at location -1, which lets BlitPass set values without checking
// whether a shader uses them.
int GlesDevice::Program::Location(const std::string& uniform) {
    auto it = locations.find(uniform);
    if (it == locations.end()) {
        it = locations.emplace(uniform, glGetUniformLocation(name, uniform.c_str())).first;
    }
    return it->second;
}

// A non-zero framebuffer marks an entry as already made. Making one leaves the new texture and
// framebuffer bound, so callers must bind what they need after this call, not before it.
GlesDevice::GpuTarget& GlesDevice::TargetFor(const RenderTexture& texture) {
    GpuTarget& target = targets_[texture.id()];
    if (target.framebuffer == 0) {
        glGenTextures(1, &target.texture);
        glBindTexture(GL_TEXTURE_2D, target.texture);
        // GL's default minifying filter expects mipmaps, and this texture has a single level, so
        // it could not be sampled without this. Linear also matches the initial `point = false`
        // that UseFilter compares with.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // No pixels are supplied: this only reserves storage, and the contents mean nothing until
        // something is drawn or cleared.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, nullptr);
        glGenFramebuffers(1, &target.framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.texture, 0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            throw std::runtime_error("render texture framebuffer is incomplete");
        }
    }
    return target;
}

// The parameters go to whatever is bound on the active texture unit, so the caller binds the
// target's texture first. Otherwise another texture would change while `point` records the change
// for this one.
void GlesDevice::UseFilter(GpuTarget& target, bool point) {
    if (target.point != point) {
        const GLint filter = point ? GL_NEAREST : GL_LINEAR;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        target.point = point;
    }
}

void GlesDevice::BindTarget(const RenderTexture& target) {
    glBindFramebuffer(GL_FRAMEBUFFER, target.isScreen() ? 0 : TargetFor(target).framebuffer);
    // The viewport is not part of a framebuffer, so it is set with each bind; otherwise a smaller
    // or larger target would be drawn at the previous one's size.
    glViewport(0, 0, target.width(), target.height());
}

void GlesDevice::SetRenderTarget(const RenderTexture& target, std::optional<Color> clear) {
    BindTarget(target);
    if (clear) {
        glClearColor(clear->r, clear->g, clear->b, clear->a);
        glClear(GL_COLOR_BUFFER_BIT);
    }
}

// An unknown id does nothing, which covers a render texture this device never used. Materials may
// still hold the id; BlitPass then finds no entry and binds texture 0 in its place.
void GlesDevice::ReleaseRenderTarget(std::uint64_t id) {
    auto it = targets_.find(id);
    if (it != targets_.end()) {
        glDeleteFramebuffers(1, &it->second.framebuffer);
        glDeleteTextures(1, &it->second.texture);
        targets_.erase(it);
    }
}

bool GlesDevice::SupportsShader(const Shader& shader) {
    auto found = shaders_.find(shader.id());
    if (found != shaders_.end()) {
        return found->second.supported;
    }
    // The entry goes in with `supported` false before anything is compiled, so a failure below is
    // remembered and the shader is not compiled or logged again.
    ShaderPrograms& programs = shaders_[shader.id()];
    for (int p = 0; p < shader.passCount(); ++p) {
        std::string log;
        const GLuint name = TryLink(kBlitVertexShader, shader.pass(p).c_str(), log);
        if (name == 0) {
            Debug::LogError("shader " + shader.name() + " pass " + std::to_string(p) +
                            " does not build on this device: " + log);
            // One bad pass refuses the whole shader. The passes already built are deleted and the
            // list emptied, so the destructor does not delete the same names a second time.
            for (Program& built : programs.passes) {
                glDeleteProgram(built.name);
            }
            programs.passes.clear();
            return false;
        }
        programs.passes.push_back({name, {}});
    }
    // A shader without passes has nothing to draw with and counts as unsupported.
    programs.supported = shader.passCount() > 0;
    return programs.supported;
}

// Without a material, or with one that has no shader program, this is a plain copy and `pass` is
// ignored.
void GlesDevice::BlitPass(const RenderTexture& source, const RenderTexture& destination,
                          const Material* material, int pass) {
    Program* program = nullptr;
    if (material == nullptr || !material->shaderProgram()) {
        // Built on the first blit: a frame without image effects needs none.
        if (copy_.name == 0) {
            std::string log;
            copy_.name = TryLink(kBlitVertexShader, kCopyFragmentShader, log);
            if (copy_.name == 0) {
                throw std::runtime_error("copy shader does not build: " + log);
            }
        }
        program = &copy_;
    } else {
        // Both lookups throw std::out_of_range unless SupportsShader has already built this shader
        // here and `pass` is one of its passes.
        program = &shaders_.at(material->shaderProgram()->id()).passes.at(static_cast<std::size_t>(pass));
    }
    // The source comes before BindTarget because making its target binds the new framebuffer,
    // which would displace the destination. The reference stays good if BindTarget adds an entry,
    // since unordered_map keeps its elements in place when it grows.
    GpuTarget& sourceTarget = TargetFor(source);
    BindTarget(destination);
    // The pass replaces the destination's pixels; with blending on, a translucent source would mix
    // with what was there.
    glDisable(GL_BLEND);
    glUseProgram(program->name);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sourceTarget.texture);
    UseFilter(sourceTarget, source.filterMode == FilterMode::Point);
    static const std::string kMainTex = "_MainTex";
    static const std::string kTexelSize = "_MainTex_TexelSize";
    glUniform1i(program->Location(kMainTex), 0);
    const auto w = static_cast<float>(source.width());
    const auto h = static_cast<float>(source.height());
    // For a 320 by 180 source this is (0.003125, 0.00556, 320, 180), so a shader can step one
    // texel by adding x or y to its coordinates.
    glUniform4f(program->Location(kTexelSize), 1.0f / w, 1.0f / h, w, h);
    // Globals are set before the material's own floats, so a material value of the same name wins.
    for (const auto& [name, value] : Shader::globalFloats()) {
        glUniform1f(program->Location(name), value);
    }
    if (material != nullptr) {
        for (const auto& [name, value] : material->floats()) {
            glUniform1f(program->Location(name), value);
        }
        for (const auto& [name, v] : material->vectors()) {
            glUniform4f(program->Location(name), v.x, v.y, v.z, v.w);
        }
        // Unit 0 holds the source, so the material's textures count up from 1, and the render
        // textures below carry on from there. With two textures and one render texture in use, the
        // units are 1, 2 and 3.
        GLint unit = 1;
        for (const auto& [name, texture] : material->textures()) {
            const GLint location = program->Location(name);
            // A property the pass does not use takes no unit and causes no upload.
            if (location < 0 || !texture) {
                continue;
            }
            // The unit is made active first because TextureFor binds to the active one; otherwise
            // it would replace the source on unit 0.
            glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
            TextureFor(*texture);
            glUniform1i(location, unit++);
        }
        for (const auto& [name, id] : material->renderTextures()) {
            const GLint location = program->Location(name);
            if (location < 0) {
                continue;
            }
            glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
            auto target = targets_.find(id);
            // A target that is gone samples as the transparent black of an empty texture.
            glBindTexture(GL_TEXTURE_2D, target == targets_.end() ? 0 : target->second.texture);
            if (target != targets_.end()) {
                // Only the id is known here, not the render texture's filterMode, so it is sampled
                // bilinearly.
                UseFilter(target->second, false);
            }
            glUniform1i(location, unit++);
        }
    }
    glBindVertexArray(blitVao_);
    // Vertex ids 0, 1 and 2 give the corners (-1,-1), (3,-1) and (-1,3). That triangle covers the
    // whole clip square, and the parts outside it are clipped away.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    ++drawCalls_;
    // Back to the sprite state the other draws expect.
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_BLEND);
    // Draw sets its tint without selecting a program, so the sprite program has to be current
    // again.
    glUseProgram(program_);
}

void GlesDevice::EnsureIndexCapacity(std::size_t quads) {
    if (quads <= indexQuads_) {
        return;
    }
    // 16-bit indices reach 16384 quads per draw; longer runs are split in Draw.
    quads = std::min<std::size_t>(std::max(quads, indexQuads_ * 2), 16384);
    // Capacity at least doubles up to the limit: from 1024, a request for 1500 gives 2048, one for
    // 5000 gives 5000, and one for 20000 gives 16384. At that limit the highest index is 16384 * 4
    // - 1 = 65535, the largest a 16-bit index can hold.
    std::vector<std::uint16_t> indices(quads * 6);
    for (std::size_t q = 0; q < quads; ++q) {
        const auto base = static_cast<std::uint16_t>(q * 4);
        // Two triangles share the diagonal between corners 0 and 2, so the vertices must run
        // around the quad in order. Quad 2 has base 8 and gives 8, 9, 10 and 8, 10, 11.
        const std::uint16_t quad[6] = {
            base, static_cast<std::uint16_t>(base + 1), static_cast<std::uint16_t>(base + 2),
            base, static_cast<std::uint16_t>(base + 2), static_cast<std::uint16_t>(base + 3)};
        std::copy(quad, quad + 6, indices.begin() + static_cast<std::ptrdiff_t>(q * 6));
    }
    // The index buffer binding is stored in the bound vertex array, so vao_ is bound before ibo_.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)),
                 indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    indexQuads_ = quads;
}

// Leaves the texture bound on the active unit, which is what both callers use it for.
unsigned int GlesDevice::TextureFor(const Texture2D& texture) {
    GpuTexture& gpu = textures_[texture.id()];
    if (gpu.name == 0) {
        glGenTextures(1, &gpu.name);
    }
    glBindTexture(GL_TEXTURE_2D, gpu.name);
    if (gpu.version != texture.version()) {
        // The filter is read only along with an upload, so a change of filterMode alone has no
        // effect until the texture's version changes too.
        const GLint filter = texture.filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, texture.pixels().data());
        gpu.version = texture.version();
    }
    // The GPU copy is current: a file texture needs no pixels of its own until they are read.
    texture.ReleasePixelsAfterUpload();
    return gpu.name;
}

// Must come before the frame's sprite draws, as it sets the state they share. The size is kept for
// ReadPixels.
void GlesDevice::BeginFrame(int width, int height, std::optional<Color> clear) {
    drawCalls_ = 0;
    width_ = width;
    height_ = height;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // Example for the alpha factors below: coverage 0.5 drawn over 0.5 gives 0.5 + 0.5 * (1 - 0.5)
    // = 0.75.
    glEnable(GL_BLEND);
    // Straight-alpha colour, and destination alpha that accumulates coverage.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (clear) {
        glClearColor(clear->r, clear->g, clear->b, clear->a);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glUseProgram(program_);
    glUniform1i(uTexture_, 0);
    glActiveTexture(GL_TEXTURE0);
}

void GlesDevice::SetViewProjection(const Affine2D& m) {
    // Column-major 3x3 of the affine map.
    const GLfloat matrix[9] = {m.a, m.b, 0, m.c, m.d, 0, m.tx, m.ty, 1};
    // glUniform calls write to the program in use, which may be another one at this point. The
    // matrix then stays with the sprite program until the next call.
    glUseProgram(program_);
    glUniformMatrix3fv(uProjection_, 1, GL_FALSE, matrix);
}

// `vertices` starts at the run's own first vertex and must hold four per quad; the size of the
// span is not checked.
void GlesDevice::Draw(const SpriteBatchRun& run, std::span<const SpriteVertex> vertices) {
    if (run.quadCount == 0) {
        return;
    }
    const Texture2D& texture = run.texture ? *run.texture : *Texture2D::whiteTexture();
    TextureFor(texture);
    const Color tint = run.material ? run.material->color() : Color::white();
    glUniform4f(uTint_, tint.r, tint.g, tint.b, tint.a);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    EnsureIndexCapacity(run.quadCount);
    std::size_t done = 0;
    while (done < run.quadCount) {
        // The indices count from 0, so each portion's vertices are copied to the start of the
        // buffer, from four times `done` onwards in the span.
        const std::size_t count = std::min<std::size_t>(run.quadCount - done, indexQuads_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * 4 * sizeof(SpriteVertex)),
                     vertices.data() + done * 4, GL_STREAM_DRAW);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_SHORT, nullptr);
        ++drawCalls_;
        done += count;
    }
    glBindVertexArray(0);
}

void GlesDevice::EndFrame() {
    // Hands the queued commands to the driver without waiting for them; Finish is the call that
    // blocks until they are done.
    glFlush();
}

void GlesDevice::Finish() {
    glFinish();
}

// Reads the window's framebuffer at the size given to the last BeginFrame, and returns null when
// that size is empty or no frame has begun. The window's framebuffer stays bound afterwards, so
// drawing to a render texture needs its target set again.
std::shared_ptr<Texture2D> GlesDevice::ReadPixels() {
    if (width_ <= 0 || height_ <= 0) {
        return nullptr;
    }
    // The factors are widened before they are multiplied, so a large frame does not overflow int.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) *
                                     4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL reads the bottom row first; textures keep the top row first. Flipped in place, so a frame
    // costs one copy of the screen, not two.
    const std::size_t row = static_cast<std::size_t>(width_) * 4;
    const std::size_t rows = static_cast<std::size_t>(height_);
    // Only half the rows are visited, since each swap settles two. With 5 rows, 0 trades with 4
    // and 1 with 3, and row 2 stays where it is; going through all the rows would undo the flip.
    for (std::size_t y = 0; y < rows / 2; ++y) {
        std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(y * row),
                         pixels.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                         pixels.begin() + static_cast<std::ptrdiff_t>((rows - 1 - y) * row));
    }
    auto frame = std::make_shared<Texture2D>(width_, height_, std::move(pixels));
    frame->name = "frame";
    return frame;
}

}  // namespace canopy
