/*
 * Gathers quads as vertices in memory and sends them to GL in batches. beginFrame sets the
 * transform, the frame area and the GL state, drawQuad adds to the pending batch, and flush turns
 * that batch into one draw call. Whatever changes the state queued quads rely on, be it the clip,
 * the page or the atlas contents, flushes first, so they are drawn as they were queued. GL objects
 * are made on first need by ensureGlObjects, which also recovers from a lost context. Counts
 * gather in current_ and are published by endFrame.
 */
#include "engine/gl/gles2_renderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/image.h"
#include "engine/log.h"

namespace engine {

namespace {

// 16-bit indices reach 65536 vertices; a batch stops well below that.
constexpr std::size_t kMaxBatchQuads = 4096;

// linkProgram binds the attributes to these fixed locations, so prepareFramebuffer can use them
// without asking the program.
constexpr GLuint kPositionAttribute = 0, kUvAttribute = 1, kColorAttribute = 2;

// Design points to clip space: x' = l.x*x + l.z*y + o.x, y' = l.y*x + l.w*y + o.y. The tint is
// premultiplied here because the textures are.
constexpr const char* kVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_uv;
attribute vec4 a_color;
uniform vec4 u_linear;
uniform vec2 u_offset;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    gl_Position = vec4(u_linear.x * a_position.x + u_linear.z * a_position.y + u_offset.x,
                       u_linear.y * a_position.x + u_linear.w * a_position.y + u_offset.y, 0.0, 1.0);
    v_uv = a_uv;
    v_color = vec4(a_color.rgb * a_color.a, a_color.a);
}
)";

// High precision where the GPU has it: texel addresses on a 2048 page need more than 10 bits.
constexpr const char* kFragmentShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D u_texture;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    gl_FragColor = texture2D(u_texture, v_uv) * v_color;
}
)";

// A failed compile is logged, yet the shader's name is still returned; linkProgram goes on with it
// and reports the link status as well.
GLuint compileShader(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char message[512] = {};
        glGetShaderInfoLog(shader, sizeof message, nullptr, message);
        log("renderer: shader does not compile: %s", message);
    }
    return shader;
}

GLuint linkProgram() {
    GLuint vertex = compileShader(GL_VERTEX_SHADER, kVertexShader);
    GLuint fragment = compileShader(GL_FRAGMENT_SHADER, kFragmentShader);
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // Attribute locations take effect only at the next link, so they are bound before
    // glLinkProgram.
    glBindAttribLocation(program, kPositionAttribute, "a_position");
    glBindAttribLocation(program, kUvAttribute, "a_uv");
    glBindAttribLocation(program, kColorAttribute, "a_color");
    glLinkProgram(program);
    // A shader attached to a program is only marked here; GL frees it when the program goes.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char message[512] = {};
        glGetProgramInfoLog(program, sizeof message, nullptr, message);
        log("renderer: shader program does not link: %s", message);
    }
    return program;
}

const char* glText(GLenum name) {
    const GLubyte* text = glGetString(name);
    return text ? reinterpret_cast<const char*>(text) : "?";
}

// Rectangles that do not meet give a zero size, never a negative one, which glScissor would
// refuse. Spans 0 to 10 and 20 to 25 give x0 = 20, x1 = 10 and so width 0.
PixelRect intersect(const PixelRect& a, const PixelRect& b) {
    int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    int x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

}  // namespace

// The smaller ratio wins, so both sides fit. An 800 x 600 frame in 1920 x 1080 has ratios 2.4 and
// 1.8; 1.8 gives 1440 x 1080 at x = 240, y = 0. An empty frame returns before the division.
PixelRect fitCentred(Size frame, Size drawable) {
    if (frame.width <= 0 || frame.height <= 0) return {};
    float scale = std::min(drawable.width / frame.width, drawable.height / frame.height);
    int width = static_cast<int>(std::lround(frame.width * scale));
    int height = static_cast<int>(std::lround(frame.height * scale));
    int x = (static_cast<int>(drawable.width) - width) / 2;
    int y = (static_cast<int>(drawable.height) - height) / 2;
    return {x, y, width, height};
}

Gles2Renderer::Gles2Renderer(int atlasPageSize) : atlas_(atlasPageSize) {
    // Room for a full batch, 16384 vertices; drawQuad flushes at that size, so gathering does not
    // reallocate.
    vertices_.reserve(kMaxBatchQuads * 4);
    clips_.reserve(16);
}

Gles2Renderer::~Gles2Renderer() {
    if (lost_) {
        atlas_.abandon();
        return;
    }
    if (!ready_) return;
    glDeleteProgram(program_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteBuffers(1, &indexBuffer_);
}

void Gles2Renderer::ensureGlObjects() {
    if (lost_) {
        // The names died with the old context; deleting them would hit the new one.
        atlas_.abandon();
        // Clearing ready_ makes the check below build the program and buffers anew. The pending
        // batch is dropped too, since its page and texture coordinates belong to the abandoned
        // atlas.
        ready_ = false;
        lost_ = false;
        batchPage_ = nullptr;
        vertices_.clear();
    }
    if (!ready_) createGlObjects();
}

void Gles2Renderer::createGlObjects() {
    log("renderer: %s on %s", glText(GL_VERSION), glText(GL_RENDERER));
    program_ = linkProgram();
    linearUniform_ = glGetUniformLocation(program_, "u_linear");
    offsetUniform_ = glGetUniformLocation(program_, "u_offset");
    glUseProgram(program_);
    // The sampler's unit is kept by the program, so setting it once is enough. Unit 0 is the one
    // prepareFramebuffer makes active.
    glUniform1i(glGetUniformLocation(program_, "u_texture"), 0);

    std::vector<GLushort> indices(kMaxBatchQuads * 6);
    // Each quad is two triangles sharing the diagonal from corner 0 to corner 2; quad 1 gets 4, 5,
    // 6, 4, 6, 7. The pattern never changes, so one static buffer serves every batch, which draws
    // as much of its start as it needs.
    for (std::size_t quad = 0; quad < kMaxBatchQuads; ++quad) {
        auto first = static_cast<GLushort>(quad * 4);
        const GLushort corners[6] = {0, 1, 2, 0, 2, 3};
        for (int i = 0; i < 6; ++i) indices[quad * 6 + i] = static_cast<GLushort>(first + corners[i]);
    }
    glGenBuffers(1, &indexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)),
                 indices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &vertexBuffer_);
    ready_ = true;
}

TextureSlot Gles2Renderer::createTexture(const Image& image) {
    ensureGlObjects();
    if (inFrame_) {
        // A label drawn for the first time uploads mid-frame: the pending batch may use the page.
        flush();
        // With no batch page, the next quad looks its page up again instead of relying on a
        // pointer taken before the atlas changed.
        batchPage_ = nullptr;
    }
    return atlas_.add(image);
}

void Gles2Renderer::destroyTexture(TextureId id) {
    ensureGlObjects();
    // Quads already queued may still sample this texture, so they are drawn before its slot is
    // given up.
    if (inFrame_) {
        flush();
        batchPage_ = nullptr;
    }
    atlas_.remove(id);
}

std::uint64_t Gles2Renderer::memoryAfterUpload(Size pixels) const {
    return atlas_.bytesAfterAdding(static_cast<int>(pixels.width), static_cast<int>(pixels.height));
}

// Mid-frame too: the batch gathered so far goes out first, drawn from the pages as they are; the
// quads after it take the new slots.
bool Gles2Renderer::compactTextures(Size room) {
    // Without live GL objects this declines and, unlike createTexture, does not build them.
    if (lost_ || !ready_) return false;
    if (inFrame_) flush();
    batchPage_ = nullptr;
    return atlas_.compact(static_cast<int>(room.width), static_cast<int>(room.height));
}

// The GL state of a frame: viewport, the frame area cleared, blending, the program, the transform
// and the vertex layout.
void Gles2Renderer::prepareFramebuffer(Size drawable, bool letterboxed, Color4 clear) {
    // The viewport spans the whole drawable, not just the frame area; designToDrawable_ and the
    // scissor place the frame inside it.
    glViewport(0, 0, static_cast<GLsizei>(drawable.width), static_cast<GLsizei>(drawable.height));
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    // glClear obeys the scissor. It is off here so that the black reaches the bars, then on so
    // that the clear colour stays inside the frame area.
    if (letterboxed) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glEnable(GL_SCISSOR_TEST);
    glScissor(frameArea_.x, frameArea_.y, frameArea_.width, frameArea_.height);
    glClearColor(clear.r / 255.0f, clear.g / 255.0f, clear.b / 255.0f, clear.a / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    glUseProgram(program_);
    // An empty drawable counts as one pixel, which keeps the divisions below finite.
    const float w = std::max(1.0f, drawable.width), h = std::max(1.0f, drawable.height);
    const Affine& m = designToDrawable_;
    // Clip space runs from -1 to 1, so a pixel p becomes 2 * p / w - 1: with w = 1280, pixels 0,
    // 640 and 1280 land on -1, 0 and 1. The -1 belongs to the offset alone.
    glUniform4f(linearUniform_, 2 * m.a / w, 2 * m.b / h, 2 * m.c / w, 2 * m.d / h);
    glUniform2f(offsetUniform_, 2 * m.tx / w - 1, 2 * m.ty / h - 1);
    glActiveTexture(GL_TEXTURE0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    // glVertexAttribPointer records the buffer bound at that moment, so this comes before the
    // layout. flush refills the same buffer, and the layout stays valid all frame.
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glEnableVertexAttribArray(kPositionAttribute);
    glEnableVertexAttribArray(kUvAttribute);
    glEnableVertexAttribArray(kColorAttribute);
    glVertexAttribPointer(kPositionAttribute, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, x)));
    glVertexAttribPointer(kUvAttribute, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, u)));
    // Normalised: a byte of 255 reaches the shader as 1.0.
    glVertexAttribPointer(kColorAttribute, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, r)));
}

void Gles2Renderer::beginFrame(Size framebufferPixels, const Affine& designToPixels, Color4 clear) {
    ensureGlObjects();
    // Allocating a page takes a GPU some twenty milliseconds at the 2x set's size: at the launch it is
    // done here, while the workers decode the first screen's images, not after the first of them.
    atlas_.makeFirstPage();
    const bool letterboxed = drawable_.width > 0 && drawable_.height > 0 && !(drawable_ == framebufferPixels);
    const Size drawable = letterboxed ? drawable_ : framebufferPixels;
    frameArea_ = letterboxed ? fitCentred(framebufferPixels, drawable)
                             : PixelRect{0, 0, static_cast<int>(framebufferPixels.width),
                                         static_cast<int>(framebufferPixels.height)};
    const float frameWidth = std::max(1.0f, framebufferPixels.width);
    const float frameHeight = std::max(1.0f, framebufferPixels.height);
    // The right-hand factor applies first: scale, then shift. For 800 x 600 in 1920 x 1080, the
    // centre (400, 300) scales to (720, 540) and shifts to (960, 540), the drawable's centre.
    const Affine frameToDrawable =
        Affine::translation(static_cast<float>(frameArea_.x), static_cast<float>(frameArea_.y)) *
        Affine::scale(frameArea_.width / frameWidth, frameArea_.height / frameHeight);
    designToDrawable_ = frameToDrawable * designToPixels;

    if (drawing_) prepareFramebuffer(drawable, letterboxed, clear);

    clips_.clear();
    // The bottom clip stays for the whole frame: popClip refuses to remove it, so pushClip and
    // applyClip can rely on clips_.back().
    clips_.push_back(frameArea_);
    vertices_.clear();
    batchPage_ = nullptr;
    current_ = {};
    inFrame_ = true;
}

void Gles2Renderer::drawQuad(const Quad& quad) {
    if (!inFrame_) {
        log("renderer: a quad outside beginFrame/endFrame is dropped");
        return;
    }
    const TextureAtlas::Page* page = nullptr;
    bool solid = quad.texture == kNoTexture;
    if (solid) {
        // A solid quad can use the white texel of the batch's own page, so a plain rectangle
        // between two images of one page does not split the batch.
        page = batchPage_ && batchPage_->packer ? batchPage_ : &atlas_.whitePage();
    } else {
        page = atlas_.pageOf(quad.texture);
        if (!page) {
            // Logged once in the renderer's life; later quads of this kind are skipped silently.
            if (!warnedUnknownTexture_)
                log("renderer: quads of unknown texture %u are skipped", quad.texture);
            warnedUnknownTexture_ = true;
            return;
        }
    }
    // flush draws with batchPage_, so it must run before the new page is stored. The size limit
    // keeps the batch within the index buffer.
    if (page != batchPage_ || vertices_.size() >= kMaxBatchQuads * 4) {
        flush();
        batchPage_ = page;
    }
    for (int i = 0; i < 4; ++i) {
        Vec2 uv = solid ? page->whiteUv : quad.uv[i];
        vertices_.push_back({quad.corner[i].x, quad.corner[i].y, uv.x, uv.y, quad.color.r, quad.color.g,
                             quad.color.b, quad.color.a});
    }
    ++current_.quads;
    if (!batching_) flush();
}

void Gles2Renderer::flush() {
    if (vertices_.empty()) return;
    if (drawing_) {
        glBindTexture(GL_TEXTURE_2D, batchPage_->texture);
        // Giving the buffer a fresh store each time lets the driver avoid waiting for a draw that
        // still reads the old one.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                     vertices_.data(), GL_STREAM_DRAW);
        // Four vertices make six indices: 3 quads are 12 vertices, 12 / 4 * 6 = 18. The null
        // pointer means offset 0 in the bound index buffer.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(vertices_.size() / 4 * 6), GL_UNSIGNED_SHORT,
                       nullptr);
    }
    // Counted with drawing off as well, so the statistics do not depend on it.
    ++current_.drawCalls;
    vertices_.clear();
}

void Gles2Renderer::pushClip(const Rect& designRect) {
    if (!inFrame_) return;
    flush();
    // The scissor can only be upright, so under a rotated transform the clip becomes the box
    // around the turned rectangle.
    Rect pixels = transformRect(designRect, designToDrawable_);
    // The edges are rounded, not the size, so clips that share an edge meet without a gap. Edges
    // 10.4 and 20.6 become 10 and 21, a width of 11.
    int x0 = static_cast<int>(std::lround(pixels.minX())), y0 = static_cast<int>(std::lround(pixels.minY()));
    int x1 = static_cast<int>(std::lround(pixels.maxX())), y1 = static_cast<int>(std::lround(pixels.maxY()));
    // Intersecting with the enclosing clip means a nested one can only narrow the area.
    clips_.push_back(intersect(clips_.back(), {x0, y0, x1 - x0, y1 - y0}));
    applyClip();
}

void Gles2Renderer::popClip() {
    if (!inFrame_) return;
    if (clips_.size() <= 1) {
        log("renderer: popClip without a matching pushClip");
        return;
    }
    // Quads queued under the inner clip must go out before the scissor returns to the outer one.
    flush();
    clips_.pop_back();
    applyClip();
}

void Gles2Renderer::applyClip() {
    const PixelRect& clip = clips_.back();
    if (drawing_) glScissor(clip.x, clip.y, clip.width, clip.height);
}

void Gles2Renderer::endFrame() {
    if (!inFrame_) return;
    flush();
    if (drawing_) glDisable(GL_SCISSOR_TEST);
    // Leftover clips are only reported; the next beginFrame empties the stack.
    if (clips_.size() > 1) log("renderer: %zu clips still pushed at the end of the frame", clips_.size() - 1);
    inFrame_ = false;
    current_.textureBytes = atlas_.bytes();
    last_ = current_;
}

bool Gles2Renderer::readPixels(Image& out) {
    if (!ready_ || lost_ || frameArea_.width <= 0 || frameArea_.height <= 0) return false;
    out.width = frameArea_.width;
    out.height = frameArea_.height;
    const std::size_t rowBytes = static_cast<std::size_t>(out.width) * 4;
    out.pixels.resize(rowBytes * out.height);
    // Rows are packed without padding whatever was set before, as the rowBytes arithmetic below
    // needs.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(frameArea_.x, frameArea_.y, out.width, out.height, GL_RGBA, GL_UNSIGNED_BYTE,
                 out.pixels.data());
    // GL's first row is the bottom one.
    for (int top = 0, bottom = out.height - 1; top < bottom; ++top, --bottom) {
        // With an odd height the loop stops short of the middle row, which is its own mirror
        // image.
        std::swap_ranges(out.pixels.begin() + top * rowBytes, out.pixels.begin() + (top + 1) * rowBytes,
                         out.pixels.begin() + bottom * rowBytes);
    }
    // The framebuffer holds premultiplied colour; images are straight.
    for (std::size_t i = 0; i < out.pixels.size(); i += 4) {
        std::uint8_t alpha = out.pixels[i + 3];
        // At alpha 0 there is no colour to recover and the division would be by zero; at 255 both
        // forms are equal.
        if (alpha == 0 || alpha == 255) continue;
        for (int c = 0; c < 3; ++c) {
            // Adding alpha / 2 rounds to the nearest value: 64 at alpha 128 gives (16320 + 64) /
            // 128 = 128. The cap holds a colour larger than its alpha within a byte.
            out.pixels[i + c] =
                static_cast<std::uint8_t>(std::min(255, (out.pixels[i + c] * 255 + alpha / 2) / alpha));
        }
    }
    return true;
}

}  // namespace engine
