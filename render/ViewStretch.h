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
    void draw(GLuint texture) const;
    // The same, leaving out the pixels of `hidden` (of a frame of `frameSize`, which the viewport
    // must cover): what is drawn over them later does not show them.
    void draw(GLuint texture, glm::ivec2 frameSize, const std::vector<PixelRect>& hidden) const;

private:
    ShaderProgram program_;
    GLuint vao_ = 0;
};

}  // namespace mr
