#pragma once
// A line of user-interface text, drawn inside its RectTransform.
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/reflect/TypeBuilderFwd.h"

#include <string>

namespace mr {

class Text final : public Component {
public:
    enum class Alignment { Left, Center, Right };

    static void describe(TypeBuilder<Text>& t);

    std::string text;
    float fontSize = 32.0f;  // pixels of the reference canvas
    Color color{0.0f, 0.0f, 0.0f, 1.0f};
    Alignment alignment = Alignment::Center;

    void setText(const std::string& value) { text = value; }
};

}  // namespace mr
