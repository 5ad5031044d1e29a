#pragma once
// Coins of watched videos that the store has refused so far (a full disk, a folder that cannot
// be written). The videos were watched, so the coins stay owed for the rest of the process,
// whichever panel or scene earned them: they are held on an object of their own that survives
// scene loads, tried again about once a second and before the next payout, stored in one
// transaction, and reported as lost with one error line if the game ends still owing them.
#include "engine/core/Component.h"
#include "engine/reflect/TypeBuilderFwd.h"

#include <cstdint>
#include <string>

namespace mr::menus {

class OwedCoins final : public Behaviour {
public:
    // Listed for tools to read what is owed; nothing in it can be set or bound, as that would
    // pay coins without a video.
    static void describe(TypeBuilder<OwedCoins>& t);

    // The holder of `engine`, or null while nothing has been owed. Panels ask every second: the
    // engine keeps the holder at hand (the one of() made, or one that came another way once it
    // woke) rather than having every object searched for it.
    static OwedCoins* find(Engine& engine);
    // The holder of `engine`, made on an object kept across scene loads when there is none.
    static OwedCoins& of(Engine& engine);

    std::int32_t owed() const { return owed_; }
    // Keeps `coins` the store refused; they are tried again from the next second on.
    void owe(std::int32_t coins);
    // Stores what is owed now, in one transaction; true when nothing is owed after it.
    bool settle();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::int32_t owed_ = 0;
    double retryAt_ = 0.0;
    std::string problem_;  // why the last try was refused
};

}  // namespace mr::menus
