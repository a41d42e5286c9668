/*
 * Holds the current token as one plain global pointer that is never null: an empty token stands in
 * for null, and nested scopes restore their predecessor in reverse order.
 */
#include "platform/async/CancellationToken.h"

namespace wf {
namespace {
const CancellationToken NoToken;
const CancellationToken* gAmbient = &NoToken;
} // namespace

const CancellationToken& AmbientToken::Current() {
    return *gAmbient;
}
void AmbientToken::Replace(const CancellationToken* token) {
    gAmbient = token ? token : &NoToken;
}

AmbientToken::Scope::Scope(const CancellationToken& token) : _token(token), _previous(gAmbient) {
    gAmbient = &_token;
}
AmbientToken::Scope::~Scope() {
    gAmbient = _previous;
}

} // namespace wf
