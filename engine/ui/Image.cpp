/*
 * Registers an image's fields and keeps its fill fraction in range. The fraction gets a codec of
 * its own that goes through the accessors, because writing the float member directly would bypass
 * the clamp.
 */
#include "engine/ui/Image.h"

#include "engine/reflect/TypeRegistry.h"

#include <algorithm>
#include <cmath>

namespace mr {
namespace {

// The fill fraction is read and written through the accessors, so scene data is clamped too.
FieldInfo fillAmountField() {
    // A copy, so that replacing its functions leaves the shared float codec as it was.
    auto codec = std::make_shared<ValueCodec>(*reflect_detail::codecFor<float>());
    const auto plain = reflect_detail::codecFor<float>();
    codec->expected = "a number (kept within 0..1)";
    codec->read = [plain](const void* v) {
        const float f = static_cast<const Image*>(static_cast<const Component*>(v))->fillAmount();
        return plain->read(&f);
    };
    codec->write = [plain](void* v, const nlohmann::json& in, const RefResolver& refs, FieldError& error) {
        // Parsed into a local first, so a failed write leaves the image's fill unchanged.
        float f = 0.0f;
        if (!plain->write(&f, in, refs, error)) return false;
        static_cast<Image*>(static_cast<Component*>(v))->setFillAmount(f);
        return true;
    };
    FieldInfo field;
    field.name = "fillAmount";
    field.kind = codec->kind;
    field.codec = std::move(codec);
    field.locate = [](void* owner) { return owner; };  // the component itself: the codec calls its accessors
    return field;
}

}  // namespace

// NaN is tested separately because std::clamp would return it unchanged.
void Image::setFillAmount(float value) { fill_ = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f); }

void Image::describe(TypeBuilder<Image>& t) {
    t.field("color", &Image::color)
        .field(fillAmountField())
        .field("fillMethod", &Image::fillMethod, {{"None", FillMethod::None}, {"Horizontal", FillMethod::Horizontal}})
        .field("raycastTarget", &Image::raycastTarget)
        .handler("setFillAmount", &Image::setFillAmount);
}

}  // namespace mr
