#pragma once
// A filled rectangle of the user interface. The fill fraction says how much of it is drawn
// (with FillMethod::Horizontal, from the left edge); it always stays within 0..1.
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace mr {

class Image final : public Component {
public:
    enum class FillMethod { None, Horizontal };

    static void describe(TypeBuilder<Image>& t);

    Color color;
    FillMethod fillMethod = FillMethod::None;
    // Whether the image catches clicks: a click on it goes to the nearest Button on its object or
    // above it, or to nothing, but never to what lies beneath.
    bool raycastTarget = true;

    float fillAmount() const { return fill_; }
    // Values outside 0..1 are clamped; NaN counts as 0.
    void setFillAmount(float value);

private:
    float fill_ = 1.0f;
};

}  // namespace mr
