#include "frontend/SolidRectPainter.h"

#include "engine/log/Log.h"

#include <string>

namespace mr {

namespace {

// The corners come from the vertex index; the projection is the one ImGui's OpenGL back end uses
// (a matrix times the pixel position), so both rasterise the same edges.
const char* kRectVertex = R"(#version 330 core
uniform mat4 projection;
uniform vec4 corners;  // min x, min y, max x, max y
void main() {
    const vec2 pick[6] = vec2[6](vec2(0, 0), vec2(1, 0), vec2(1, 1), vec2(0, 0), vec2(1, 1), vec2(0, 1));
    vec2 t = pick[gl_VertexID];
    // Chosen, not interpolated, so each corner is exactly the position given.
    vec2 p = vec2(t.x > 0.5 ? corners.z : corners.x, t.y > 0.5 ? corners.w : corners.y);
    gl_Position = projection * vec4(p.xy, 0, 1);
}
)";

const char* kRectFragment = R"(#version 330 core
uniform vec4 colour;
out vec4 outColour;
void main() { outColour = colour; }
)";

}  // namespace

SolidRectPainter::SolidRectPainter(Log& log) {
    std::string error;
    if (!program_.build(kRectVertex, kRectFragment, error)) {
        log.error("render: cannot build the solid rectangle shader: " + error);
        return;
    }
    projection_ = program_.uniform("projection");
    corners_ = program_.uniform("corners");
    colour_ = program_.uniform("colour");
    glGenVertexArrays(1, &vao_);
}

SolidRectPainter::~SolidRectPainter() {
    if (vao_ != 0) glDeleteVertexArrays(1, &vao_);
}

void SolidRectPainter::paint(glm::vec2 frameSize, glm::vec2 min, glm::vec2 max, glm::vec4 colour) const {
    // Written as ImGui's back end writes it, term for term.
    const float L = 0.0f, R = frameSize.x, T = 0.0f, B = frameSize.y;
    const float projection[4][4] = {
        {2.0f / (R - L), 0.0f, 0.0f, 0.0f},
        {0.0f, 2.0f / (T - B), 0.0f, 0.0f},
        {0.0f, 0.0f, -1.0f, 0.0f},
        {(R + L) / (L - R), (T + B) / (B - T), 0.0f, 1.0f},
    };
    glDisable(GL_BLEND);
    program_.use();
    glUniformMatrix4fv(projection_, 1, GL_FALSE, &projection[0][0]);
    glUniform4f(corners_, min.x, min.y, max.x, max.y);
    glUniform4f(colour_, colour.r, colour.g, colour.b, colour.a);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glBindVertexArray(0);
}

}  // namespace mr
