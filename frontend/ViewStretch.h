#pragma once
// Stretches a picture (a texture) over the whole viewport of the bound framebuffer, filtered
// linearly (or repeated in even blocks, see draw()). The front end uses it for a 3D view drawn below the window's resolution: on a software
// renderer, drawing one textured triangle costs a fraction of a scaling glBlitFramebuffer, and the
// cost grows with the pixels drawn, so those the user interface paints over are left out.
#include "frontend/PixelRect.h"
#include "frontend/ShaderProgram.h"

#include <epoxy/gl.h>
#include <glm/vec2.hpp>

#include <vector>

namespace mr {

class Log;

class ViewStretch {
public:
    explicit ViewStretch(Log& log);
    ~ViewStretch();
    ViewStretch(const ViewStretch&) = delete;
    ViewStretch& operator=(const ViewStretch&) = delete;

    bool ready() const { return program_.id() != 0; }
    // Leaves out the pixels of `hidden` (of a frame of `frameSize`, which the viewport must
    // cover): what is drawn over them later does not show them. A picture of `pictureSize`
    // that goes into the frame a whole number of times each way is repeated pixel by pixel
    // instead of filtered (even blocks, at about half the cost on a software rasteriser).
    void draw(GLuint texture, glm::ivec2 pictureSize, glm::ivec2 frameSize, const std::vector<PixelRect>& hidden) const;

private:
    ShaderProgram program_;
    GLuint vao_ = 0;
};

}  // namespace mr
