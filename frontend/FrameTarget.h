#pragma once
// An off-screen framebuffer (multisampled when asked), resolved into a plain one that can be read
// back or copied to another framebuffer, scaled. The front end draws into one when a frame must
// not depend on the window (screenshots: shown, covered or focused alike), when it multisamples,
// or when the 3D view is drawn at a lower resolution than the window.
#include "frontend/PixelImage.h"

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
    // Copies the resolved picture into `framebuffer` (0: the window's), stretched to its size.
    void copyTo(GLuint framebuffer, int width, int height) const;
    void copyToWindow(int windowWidth, int windowHeight) const { copyTo(0, windowWidth, windowHeight); }
    PixelImage read() const;
    GLuint framebuffer() const { return resolveFbo_; }
    GLuint colorTexture() const { return resolveColor_; }  // the resolved picture

    int width() const { return width_; }
    int height() const { return height_; }

    // The pixels of `framebuffer` (0: the window's back buffer), top row first.
    static PixelImage readPixels(GLuint framebuffer, int width, int height);

private:
    void release();


    int width_ = 0;
    int height_ = 0;
    int samples_ = 0;
    GLuint drawFbo_ = 0;  // multisampled; zero when drawing straight into the resolve buffer
    GLuint drawColor_ = 0;
    GLuint resolveFbo_ = 0;
    GLuint resolveColor_ = 0;  // a texture
    GLuint depth_ = 0;
};

}  // namespace mr
