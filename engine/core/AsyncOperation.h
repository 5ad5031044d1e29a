#pragma once
// Progress of work that completes in a later frame (an asynchronous scene load).
namespace mr {

class AsyncOperation {
public:
    bool isDone() const { return done_; }
    float progress() const { return progress_; }
    // While false, a scene load stops at 0.9 and does not replace the current scene.
    bool allowSceneActivation = true;

    void setProgress(float p) { progress_ = p; }
    void complete() {
        progress_ = 1.0f;
        done_ = true;
    }

private:
    bool done_ = false;
    float progress_ = 0.0f;
};

}  // namespace mr
