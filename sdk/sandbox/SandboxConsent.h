#pragma once
// The sandbox's consent stand-in: the information update, the form and its dismissal, as the
// scenario's consent section says.
#include "sdk/consent/Consent.h"
#include "sdk/sandbox/SandboxCore.h"

#include <memory>

namespace mr::sdk {

class SandboxConsent final : public Consent {
public:
    explicit SandboxConsent(std::shared_ptr<Core> core) : core_(std::move(core)) {}
    void requestConsentInfoUpdate(const ConsentRequestParameters& parameters,
                                  std::function<void(std::optional<FormError>)> onUpdated) override;
    bool isConsentFormAvailable() const override;
    ConsentStatus consentStatus() const override;
    void loadForm(std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)> onLoaded) override;

private:
    std::shared_ptr<Core> core_;
};

// Closes the consent form on screen: `error` empty for a normal dismissal.
bool dismissConsentForm(Core& core, const std::optional<std::string>& error);

}  // namespace mr::sdk
