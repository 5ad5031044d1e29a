#pragma once
// Paints opaque rectangles of one colour, with no texture and no blending, through the same
// projection of frame pixels as the user interface's other shapes, so that each covers exactly
// the pixels the same rectangle drawn by ImGui would. On a software rasteriser such a pixel costs
// about a third of one of ImGui's textured, blended quads.
#include "frontend/ShaderProgram.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <epoxy/gl.h>

namespace mr {

class Log;

class SolidRectPainter {
public:
    explicit SolidRectPainter(Log& log);
    ~SolidRectPainter();
    SolidRectPainter(const SolidRectPainter&) = delete;
    SolidRectPainter& operator=(const SolidRectPainter&) = delete;

    bool ready() const { return program_.id() != 0; }
    // Paints [min, max) of a frame of `frameSize` pixels (top-left origin) into the bound
    // framebuffer, within whatever scissor is set. Leaves its program and blending off.
    void paint(glm::vec2 frameSize, glm::vec2 min, glm::vec2 max, glm::vec4 colour) const;

private:
    ShaderProgram program_;
    GLuint vao_ = 0;
    GLint projection_ = -1;
    GLint corners_ = -1;
    GLint colour_ = -1;
};

}  // namespace mr
