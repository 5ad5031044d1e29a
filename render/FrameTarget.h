#pragma once
// The off-screen framebuffer every frame is drawn into (multisampled when asked), resolved into a
// plain one that is read back for screenshots and copied to the window for display. Drawing off
// screen makes the read-back independent of whether the window is shown, covered or has focus.
#include "render/PixelImage.h"

#include <epoxy/gl.h>

namespace mr {

class FrameTarget {
public:
    FrameTarget() = default;
    ~FrameTarget();
    FrameTarget(const FrameTarget&) = delete;
    FrameTarget& operator=(const FrameTarget&) = delete;

    // (Re)creates the buffers when the size or sample count changes. False if the driver refused.
    bool ensure(int width, int height, int samples);
    void bindForDrawing() const;
    // Resolves the multisampled buffer (if any) into the plain one.
    void resolve() const;
    void copyToWindow(int windowWidth, int windowHeight) const;
    PixelImage read() const;

    int width() const { return width_; }
    int height() const { return height_; }

private:
    void release();

    int width_ = 0;
    int height_ = 0;
    int samples_ = 0;
    GLuint drawFbo_ = 0;  // multisampled; zero when drawing straight into the resolve buffer
    GLuint drawColor_ = 0;
    GLuint resolveFbo_ = 0;
    GLuint resolveColor_ = 0;
    GLuint depth_ = 0;
};

}  // namespace mr
