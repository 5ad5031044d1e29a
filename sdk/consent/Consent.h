#pragma once
// The consent-management SDK: update the consent information, load and show the consent form,
// read the consent status. Completions may arrive on another thread (CallbackDelivery.h).
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace mr::sdk {

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
};

struct FormError {
    int code = 0;
    std::string message;
};

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };
// "unknown", "not_required", "required", "obtained".
const char* toString(ConsentStatus status);

class ConsentForm {
public:
    virtual ~ConsentForm() = default;
    // Shows the form; `onDismissed` receives nullopt when the user dismissed it normally.
    virtual void show(std::function<void(std::optional<FormError>)> onDismissed) = 0;
};

class Consent {
public:
    virtual ~Consent() = default;

    // `onUpdated` receives nullopt on success.
    virtual void requestConsentInfoUpdate(const ConsentRequestParameters& parameters,
                                          std::function<void(std::optional<FormError>)> onUpdated) = 0;
    // Valid after an update completed.
    virtual bool isConsentFormAvailable() const = 0;
    virtual ConsentStatus consentStatus() const = 0;
    // Ends with a form or an error.
    virtual void loadForm(std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)> onLoaded) = 0;
};

}  // namespace mr::sdk
