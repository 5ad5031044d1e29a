#pragma once
// Stretches a picture (a texture) over the whole viewport of the bound framebuffer, filtered
// linearly. The front end uses it for a 3D view drawn below the window's resolution: on a software
// renderer, drawing one textured triangle costs a fraction of a scaling glBlitFramebuffer.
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

private:
    ShaderProgram program_;
    GLuint vao_ = 0;
};

}  // namespace mr
