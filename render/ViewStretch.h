#pragma once
// Stretches a picture (a texture) over the whole viewport of the bound framebuffer, filtered
// linearly. The front end uses it for a 3D view drawn below the window's resolution: on a software
// renderer, drawing one textured triangle costs a fraction of a scaling glBlitFramebuffer, and each
// pixel left out saves as much again.
#include "render/PixelRect.h"
#include "render/ShaderProgram.h"

#include <epoxy/gl.h>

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
    // instead (even blocks need no filtering, and cost a software rasteriser half as much).
    void draw(GLuint texture, glm::ivec2 pictureSize, glm::ivec2 frameSize, const std::vector<PixelRect>& hidden) const;

private:
    ShaderProgram program_;
    GLuint vao_ = 0;
};

}  // namespace mr
