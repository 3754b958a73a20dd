#include "platform/render/GlesDevice.h"

#include <GLES3/gl3.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/render/Material.h"
#include "platform/render/Texture2D.h"

namespace canopy {
namespace {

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

GLuint Compile(GLenum type, const char* source) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == 0) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        glDeleteShader(shader);
        throw std::runtime_error(std::string("sprite shader does not compile: ") + log);
    }
    return shader;
}

}  // namespace

GlesDevice::GlesDevice() {
    const GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader);
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (ok == 0) {
        throw std::runtime_error("sprite shader does not link");
    }
    uProjection_ = glGetUniformLocation(program_, "u_projection");
    uTint_ = glGetUniformLocation(program_, "u_tint");
    uTexture_ = glGetUniformLocation(program_, "u_texture");

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                          reinterpret_cast<void*>(offsetof(SpriteVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                          reinterpret_cast<void*>(offsetof(SpriteVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(SpriteVertex),
                          reinterpret_cast<void*>(offsetof(SpriteVertex, r)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBindVertexArray(0);
    EnsureIndexCapacity(1024);
    if (glGetError() != GL_NO_ERROR) {
        throw std::runtime_error("GL ES device set-up failed");
    }
}

GlesDevice::~GlesDevice() {
    for (auto& [id, texture] : textures_) {
        glDeleteTextures(1, &texture.name);
    }
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteProgram(program_);
}

void GlesDevice::EnsureIndexCapacity(std::size_t quads) {
    if (quads <= indexQuads_) {
        return;
    }
    // 16-bit indices reach 16384 quads per draw; longer runs are split in Draw.
    quads = std::min<std::size_t>(std::max(quads, indexQuads_ * 2), 16384);
    std::vector<std::uint16_t> indices(quads * 6);
    for (std::size_t q = 0; q < quads; ++q) {
        const auto base = static_cast<std::uint16_t>(q * 4);
        const std::uint16_t quad[6] = {
            base, static_cast<std::uint16_t>(base + 1), static_cast<std::uint16_t>(base + 2),
            base, static_cast<std::uint16_t>(base + 2), static_cast<std::uint16_t>(base + 3)};
        std::copy(quad, quad + 6, indices.begin() + static_cast<std::ptrdiff_t>(q * 6));
    }
    glBindVertexArray(vao_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)),
                 indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    indexQuads_ = quads;
}

unsigned int GlesDevice::TextureFor(const Texture2D& texture) {
    GpuTexture& gpu = textures_[texture.id()];
    if (gpu.name == 0) {
        glGenTextures(1, &gpu.name);
    }
    glBindTexture(GL_TEXTURE_2D, gpu.name);
    if (gpu.version != texture.version()) {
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
    return gpu.name;
}

void GlesDevice::BeginFrame(int width, int height, Color clearColor) {
    drawCalls_ = 0;
    width_ = width;
    height_ = height;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Straight-alpha colour, and destination alpha that accumulates coverage.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glClearColor(clearColor.r, clearColor.g, clearColor.b, clearColor.a);
    glClear(GL_COLOR_BUFFER_BIT);
    glUseProgram(program_);
    glUniform1i(uTexture_, 0);
    glActiveTexture(GL_TEXTURE0);
}

void GlesDevice::SetViewProjection(const Affine2D& m) {
    // Column-major 3x3 of the affine map.
    const GLfloat matrix[9] = {m.a, m.b, 0, m.c, m.d, 0, m.tx, m.ty, 1};
    glUseProgram(program_);
    glUniformMatrix3fv(uProjection_, 1, GL_FALSE, matrix);
}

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
    glFlush();
}

std::shared_ptr<Texture2D> GlesDevice::ReadPixels() {
    if (width_ <= 0 || height_ <= 0) {
        return nullptr;
    }
    std::vector<std::uint8_t> bottomUp(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) *
                                       4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    // GL reads the bottom row first; textures keep the top row first.
    std::vector<std::uint8_t> topDown(bottomUp.size());
    const std::size_t row = static_cast<std::size_t>(width_) * 4;
    for (int y = 0; y < height_; ++y) {
        std::copy_n(
            bottomUp.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * row), row,
            topDown.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(height_ - 1 - y) * row));
    }
    auto frame = std::make_shared<Texture2D>(width_, height_, std::move(topDown));
    frame->name = "frame";
    return frame;
}

}  // namespace canopy
