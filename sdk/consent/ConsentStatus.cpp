/*
 * Gives consent statuses their text form; a value outside the enum falls through to "unknown", the
 * same as Unknown.
 */
#include "sdk/consent/Consent.h"

namespace mr::sdk {

const char* toString(ConsentStatus status) {
    switch (status) {
    case ConsentStatus::Unknown: return "unknown";
    case ConsentStatus::NotRequired: return "not_required";
    case ConsentStatus::Required: return "required";
    case ConsentStatus::Obtained: return "obtained";
    }
    return "unknown";
}

}  // namespace mr::sdk
