/*
 * Owns up to two framebuffers: resolveFbo_, whose colour is a texture that can be sampled, and,
 * from two samples up, drawFbo_ with multisampled buffers. A frame goes through ensure,
 * bindForDrawing, the drawing itself and resolve, after which copyTo, read and colorTexture give
 * the finished picture. Without multisampling drawFbo_ stays 0 and drawing lands in resolveFbo_
 * directly. The GL context that made the buffers must be current for these calls.
 */
#include "frontend/FrameTarget.h"

#include <cstring>

namespace mr {

FrameTarget::~FrameTarget() { release(); }

void FrameTarget::release() {
    if (drawFbo_ != 0) glDeleteFramebuffers(1, &drawFbo_);
    if (resolveFbo_ != 0) glDeleteFramebuffers(1, &resolveFbo_);
    GLuint buffers[] = {drawColor_, depth_};
    for (GLuint b : buffers) {
        if (b != 0) glDeleteRenderbuffers(1, &b);
    }
    if (resolveColor_ != 0) glDeleteTextures(1, &resolveColor_);
    // Zeroed names make a second release harmless and force the next ensure to build everything
    // anew.
    drawFbo_ = drawColor_ = resolveFbo_ = resolveColor_ = depth_ = 0;
    width_ = height_ = samples_ = 0;
}

bool FrameTarget::ensure(int width, int height, int samples) {
    if (width < 1) width = 1;
    if (height < 1) height = 1;
    // One sample is the same as none. Requests are normalised before the comparison below, so
    // asking for 1 matches a stored 0 and does not rebuild the buffers each frame.
    if (samples < 2) samples = 0;
    if (width == width_ && height == height_ && samples == samples_ && resolveFbo_ != 0) return true;
    release();
    width_ = width;
    height_ = height;
    samples_ = samples;

    // A texture, so that a smaller frame can be stretched over a larger one by drawing it.
    glGenTextures(1, &resolveColor_);
    glBindTexture(GL_TEXTURE_2D, resolveColor_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &resolveFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolveColor_, 0);

    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    // Colour and depth attachments of one framebuffer must have the same sample count, so depth_
    // is allocated to match whichever buffer is drawn into.
    if (samples_ > 0) {
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH24_STENCIL8, width, height);
        glGenRenderbuffers(1, &drawColor_);
        glBindRenderbuffer(GL_RENDERBUFFER, drawColor_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width, height);
        glGenFramebuffers(1, &drawFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, drawColor_);
    } else {
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    }
    // This attaches to the framebuffer bound last: drawFbo_ when multisampling, otherwise
    // resolveFbo_, still bound from above.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
    const bool resolveComplete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    if (!complete || !resolveComplete) {
        // Nothing half-built remains after a failure, so the caller can try again with fewer
        // samples.
        release();
        return false;
    }
    return true;
}

void FrameTarget::bindForDrawing() const {
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_ != 0 ? drawFbo_ : resolveFbo_);
    glViewport(0, 0, width_, height_);
}

void FrameTarget::resolve() const {
    if (drawFbo_ == 0) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
    // GL requires equal rectangles when blitting from a multisampled buffer. That is why scaling
    // is left to copyTo, which reads the resolved picture.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// With multisampling, resolve must have run first, or this copies an older picture. Linear
// filtering smooths the result when the sizes differ. The window's framebuffer is left bound.
void FrameTarget::copyTo(GLuint framebuffer, int width, int height) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

PixelImage FrameTarget::read() const {
    if (resolveFbo_ == 0) return {};
    return readPixels(resolveFbo_, width_, height_);
}

PixelImage FrameTarget::readPixels(GLuint framebuffer, int width, int height) {
    PixelImage image;
    if (width < 1 || height < 1) return image;
    image.width = width;
    image.height = height;
    // Widening before multiplying keeps a large frame's byte count from overflowing int.
    image.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    // The window is read from its back buffer, so this has to happen before the swap, after which
    // that buffer's content is undefined.
    if (framebuffer == 0) glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // GL's rows start at the bottom.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> swap(row);
    // Swapping pairs up to the middle flips the picture in place: with 5 rows, 0 trades with 4 and
    // 1 with 3, while row 2 stays.
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* top = image.rgba.data() + static_cast<std::size_t>(y) * row;
        std::uint8_t* bottom = image.rgba.data() + static_cast<std::size_t>(height - 1 - y) * row;
        std::memcpy(swap.data(), top, row);
        std::memcpy(top, bottom, row);
        std::memcpy(bottom, swap.data(), row);
    }
    return image;
}

}  // namespace mr
