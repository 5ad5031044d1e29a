#pragma once
// The race's form buttons as the player sees and types them: entry i of `buttons` selects form
// number i (the scene binds it so) and answers the i-th form key (1..9, 0, then Q..O along the
// keyboard's top row; each label shows its key) and a gamepad's buttons: A, B, X, Y and the d-pad's
// up, right, down and left for buttons 1-8, the same with the left shoulder held for buttons
// 9-16, and A, B, X with the right shoulder held for buttons 17-19 (each key label shows the pad's
// button while the pad is in use). Every frame the buttons show what holds now:
// the active form lit, the forms a decision zone does not allow greyed out while it holds the
// racer, and, while a zone slows or stops the racer, its form marked wrong and the wanted one
// marked to press.
//
// The buttons' Image, Button and label Texts are looked up once and kept (as weak references)
// until the buttons change or the engine's structure count says that some object's components or
// children did. They are painted when what their looks follow changes (the active and wanted
// forms, the blink, the allowed forms, a pause, the colours, their parts), not every frame.
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"
#include "engine/reflect/TypeBuilderFwd.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace mr {
class Button;
class Image;
class Text;
}  // namespace mr

namespace mr::game {

class PlayerController;

class FormButtons : public Behaviour {
public:
    static void describe(TypeBuilder<FormButtons>& t);

    static constexpr int kKeyCount = 19;
    // The engine's name of the key for button `index` ("Alpha1", ..., "Q"), "" past the last.
    static std::string_view keyName(int index);
    // What a label shows for that key ("1", ..., "Q").
    static std::string_view keyLabel(int index);
    // What a label shows for button `index` while a gamepad is in use ("A", ..., "Rt" for the d-pad's
    // right, "LB A", ..., "RB X"; short, as a key label is narrow).
    static std::string_view padLabel(int index);
    // The button a gamepad selects: `face` is the engine's name of the pad button that went down
    // ("PadA"), `leftShoulder`/`rightShoulder` whether those are held. -1 for none.
    static int padIndex(std::string_view face, bool leftShoulder, bool rightShoulder);

    std::vector<WeakRef<GameObject>> buttons;
    Color idleColor{0.17f, 0.23f, 0.29f, 1.0f};
    Color activeColor{0.12f, 0.54f, 0.35f, 1.0f};
    Color disabledColor{0.17f, 0.23f, 0.29f, 0.35f};
    Color wrongColor{0.75f, 0.22f, 0.17f, 1.0f};
    Color wantedColor{0.94f, 0.71f, 0.16f, 1.0f};

    void Update() override;

    enum class Look { Idle, Active, Disabled, Wrong, Wanted };
    // How button `index` looks now.
    Look lookOf(int index) const;
    // The form number the zone holding the racer wants pressed while it slows or stops the racer,
    // or nothing.
    std::optional<int> wantedForm() const;

private:
    // What button `index` is made of, as found on its object and the object's children.
    struct Parts {
        // The object they were found on, only compared with what `buttons` names now (the
        // structure count changes before any object goes, so it is never followed).
        const GameObject* object = nullptr;
        WeakRef<Button> button;
        WeakRef<Image> image;
        std::vector<WeakRef<Text>> labels;
        WeakRef<Text> keyText;  // the label named "Key", which shows the key or the pad button
    };
    // What every button's look follows, besides the colours and the allowed forms.
    struct LookInputs {
        int active = -1;
        std::optional<int> wanted;
        bool blinkOn = false;  // only while a button is wanted
        bool standing = false;
        bool restricted = false;
        bool pad = false;  // the labels name the gamepad's buttons
        bool operator==(const LookInputs&) const = default;
    };
    struct Painted {
        bool valid = false;
        LookInputs inputs;
        std::array<Color, 5> colors;
        std::vector<std::int32_t> allowed;
    };

    static Look lookOf(int index, int active, std::optional<int> wanted);
    static std::optional<int> wantedForm(const PlayerController* pc);
    void typeKeys();
    void paint();
    // Finds the buttons' parts again if the buttons or the scene's structure changed since they
    // were found, and then asks for a repaint.
    void refreshParts();
    bool paintedAsNow(const LookInputs& now) const;

    std::vector<Parts> parts_;  // by button, as `buttons`
    std::vector<unsigned char> foundFrom_;  // the bytes of `buttons` when parts_ was last checked
    std::uint64_t partsStructure_ = 0;  // the engine's structure count when parts_ was found
    Painted painted_;
};

// The form number of the first form of `kind` in the racer's list that may be selected now, or
// -1 (used by the cues and by the autoplay bot, which looks at the same buttons).
int formNumberOf(const PlayerController& controller, int kind);
// Whether the form buttons obey form number `number` now (a decision zone may restrict them).
bool formAllowedNow(int number);

}  // namespace mr::game
