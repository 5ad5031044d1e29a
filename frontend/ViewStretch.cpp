/*
 * Paints a texture over the viewport with one triangle, either in a single draw or once per region
 * that the hidden rectangles leave visible. The constructor builds the shader and vertex array in
 * the current OpenGL context, and draw() relies on both. After a draw, depth test, blending,
 * culling and scissor are off, whatever they were before.
 */
#include "frontend/ViewStretch.h"

#include "engine/log/Log.h"

#include <string>

namespace mr {

namespace {

// One triangle that covers the viewport; its corners come from the vertex index alone.
const char* kStretchVertex = R"(#version 330 core
out vec2 uv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    uv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kStretchFragment = R"(#version 330 core
in vec2 uv;
out vec4 color;
uniform sampler2D picture;
void main() { color = vec4(texture(picture, uv).rgb, 1.0); }
)";

}  // namespace

ViewStretch::ViewStretch(Log& log) {
    std::string error;
    if (!program_.build(kStretchVertex, kStretchFragment, error)) {
        log.error("render: cannot build the view stretch shader: " + error);
        return;
    }
    // A core profile needs a bound vertex array to draw, even though this shader reads no
    // attributes.
    glGenVertexArrays(1, &vao_);
}

ViewStretch::~ViewStretch() {
    if (vao_ != 0) glDeleteVertexArrays(1, &vao_);
}

void ViewStretch::draw(GLuint texture, glm::ivec2 pictureSize, glm::ivec2 frameSize, const std::vector<PixelRect>& hidden) const {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    program_.use();
    glUniform1i(program_.uniform("picture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    // 360x640 into 1080x1920 divides evenly and repeats pixels; into 1000x1920 it leaves 280 over
    // and filters. The size checks come first to keep zero out of the modulo.
    const bool wholeBlocks = pictureSize.x > 0 && pictureSize.y > 0 && frameSize.x % pictureSize.x == 0 &&
                             frameSize.y % pictureSize.y == 0;
    const GLint filter = wholeBlocks ? GL_NEAREST : GL_LINEAR;
    // The filter belongs to the texture object, so it stays set after this draw.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glBindVertexArray(vao_);
    if (hidden.empty()) {
        glDrawArrays(GL_TRIANGLES, 0, 3);
    } else {
        // The same triangle through a scissor per visible part: every pixel drawn gets the
        // colour it would get from one draw.
        glEnable(GL_SCISSOR_TEST);
        for (const PixelRect& part : uncoveredRegions(frameSize, hidden)) {
            // PixelRect counts y from the top, glScissor from the bottom: in a frame 100 high, y
            // 10 and h 20 give 70.
            glScissor(part.x, frameSize.y - part.y - part.h, part.w, part.h);
            glDrawArrays(GL_TRIANGLES, 0, 3);
        }
        glDisable(GL_SCISSOR_TEST);
    }
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
}

}  // namespace mr
