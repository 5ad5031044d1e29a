#pragma once
// A reflected field that tools read but never write: what a manager holds of the ads SDK (an ad,
// a banner view, a request) or a callback a caller handed over. Scene files and the driver get
// "read-only" when they try to set it.
#include "engine/core/Component.h"
#include "engine/reflect/FieldInfo.h"

#include <functional>
#include <memory>
#include <string>

namespace mr::ads {

template <class T>
FieldInfo readOnlyField(std::string name, FieldKind kind, std::function<nlohmann::json(const T&)> read) {
    auto codec = std::make_shared<ValueCodec>();
    codec->kind = kind;
    codec->expected = "nothing: it is read-only";
    codec->read = [read](const void* owner) { return read(*static_cast<const T*>(static_cast<const Component*>(owner))); };
    codec->write = [](void*, const nlohmann::json&, const RefResolver&, FieldError& error) {
        error = {"", "nothing: the field is read-only"};
        return false;
    };
    FieldInfo f;
    f.name = std::move(name);
    f.kind = kind;
    f.codec = std::move(codec);
    f.locate = [](void* owner) { return owner; };
    return f;
}

}  // namespace mr::ads

namespace mr::ads {

// How a held ad of the SDK reads: "empty", or its unit id and whether it can be shown.
template <class Ad>
nlohmann::json describeAd(const std::shared_ptr<Ad>& ad) {
    if (!ad) return "empty";
    return "held: " + ad->adUnitId() + (ad->canShowAd() ? ", showable" : ", not showable");
}

}  // namespace mr::ads
