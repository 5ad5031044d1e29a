/*
 * Plays out a consent flow as the scenario's consent section dictates. Each request copies that
 * section under the core's lock and schedules its outcome on the timeline, so a later scenario
 * change doesn't alter a request already made. A successful update writes the status and form
 * availability, which the getters and loadForm then read. Callbacks go out through Core::deliver
 * after the lock is released, because deliver takes the same lock.
 */
#include "sdk/sandbox/SandboxConsent.h"

#include "engine/core/Engine.h"

namespace mr::sdk {

namespace {

class SandboxConsentForm final : public ConsentForm {
public:
    explicit SandboxConsentForm(std::weak_ptr<Core> core) : core_(std::move(core)) {}
    void show(std::function<void(std::optional<FormError>)> onDismissed) override {
        auto core = core_.lock();
        if (!core) return;
        ConsentScenario sc;
        {
            std::lock_guard lock(core->mutex);
            sc = core->scenario.consent;
            ++core->formShows;
            core->note("consent.show");
            if (core->formShown) {
                // One form at a time: a second show is refused at once.
                auto done = std::move(onDismissed);
                // Pushed straight onto the timeline because Core::schedule would lock the mutex
                // already held here, and it is not recursive.
                if (done)
                    core->timeline.push_back({core->clockNow(), core->nextSeq++, [core, done] {
                                                  core->deliver([done] { done(FormError{5, "The consent form is already on screen."}); });
                                              }});
                return;
            }
            core->formShown = true;
            core->formDismissed = std::move(onDismissed);
        }
        // With any other user setting the form stays up until something else calls
        // dismissConsentForm.
        if (sc.user == SheetUser::Dismiss) {
            core->schedule(sc.latency, [core, error = sc.show_error] { dismissConsentForm(*core, error); });
        }
    }

private:
    // Weak, so a form the app keeps doesn't hold the core alive; once the core is gone, show
    // returns without calling back.
    std::weak_ptr<Core> core_;
};

std::optional<FormError> formError(const std::optional<std::string>& message) {
    if (!message) return std::nullopt;
    return FormError{1, *message};
}

}  // namespace

// Returns false when no form is up. The shown state is cleared before the callback is delivered,
// so that callback can show another form.
bool dismissConsentForm(Core& core, const std::optional<std::string>& error) {
    std::function<void(std::optional<FormError>)> done;
    {
        std::lock_guard lock(core.mutex);
        if (!core.formShown) return false;
        core.formShown = false;
        done = std::move(core.formDismissed);
        core.formDismissed = nullptr;
        // A dismissal with an error leaves Required in place, so consent still counts as
        // outstanding.
        if (!error && core.consentStatus == ConsentStatus::Required) core.consentStatus = ConsentStatus::Obtained;
    }
    if (done) core.deliver([done, e = formError(error)] { done(e); });
    return true;
}

void SandboxConsent::requestConsentInfoUpdate(const ConsentRequestParameters& parameters,
                                              std::function<void(std::optional<FormError>)> onUpdated) {
    auto core = core_;
    ConsentScenario sc;
    {
        std::lock_guard lock(core->mutex);
        ++core->consentUpdates;
        core->note(parameters.tagForUnderAgeOfConsent ? "consent.update(underAge)" : "consent.update");
        sc = core->scenario.consent;
    }
    core->schedule(sc.latency, [core, sc, onUpdated] {
        {
            std::lock_guard lock(core->mutex);
            // A failed update keeps the earlier status and availability; the callback gets only
            // the error.
            if (!sc.update_error) {
                core->consentUpdated = true;
                core->consentStatus = sc.status;
                core->consentFormAvailable = sc.form_available;
            }
        }
        if (onUpdated) core->deliver([onUpdated, e = formError(sc.update_error)] { onUpdated(e); });
    });
}

bool SandboxConsent::isConsentFormAvailable() const {
    std::lock_guard lock(core_->mutex);
    return core_->consentFormAvailable;
}

ConsentStatus SandboxConsent::consentStatus() const {
    std::lock_guard lock(core_->mutex);
    return core_->consentStatus;
}

void SandboxConsent::loadForm(std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)> onLoaded) {
    auto core = core_;
    ConsentScenario sc;
    bool available = false;
    {
        std::lock_guard lock(core->mutex);
        ++core->formLoads;
        core->note("consent.load");
        sc = core->scenario.consent;
        // Read at the call, not when the answer is due. With latency 0.5 and no form available
        // yet, an update at 0 and a load at 0.2 still end in error 2 at 0.7, though the update
        // landed at 0.5.
        available = core->consentFormAvailable;
    }
    core->schedule(sc.latency, [core, sc, available, onLoaded] {
        if (!onLoaded) return;
        if (sc.form_error || !available) {
            const FormError error{2, sc.form_error.value_or("No consent form is available.")};
            core->deliver([onLoaded, error] { onLoaded(nullptr, error); });
            return;
        }
        auto form = std::make_shared<SandboxConsentForm>(core);
        core->deliver([onLoaded, form] { onLoaded(form, std::nullopt); });
    });
}

}  // namespace mr::sdk
