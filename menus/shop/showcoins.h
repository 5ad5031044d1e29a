#pragma once
// A text that shows the stored coin balance, when enabled and on SetCoins.
#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"
#include "engine/reflect/TypeBuilderFwd.h"
#include "engine/ui/Text.h"

namespace mr::menus {

class showcoins : public Behaviour {
public:
    static void describe(TypeBuilder<showcoins>& t);

    WeakRef<Text> txt;  // optional

    void OnEnable() override { SetCoins(); }
    void SetCoins();
};

}  // namespace mr::menus
