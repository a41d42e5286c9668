#include "platform/backend/web/PageNetworkProbe.h"

#include <emscripten.h>

namespace wf {

namespace {

// clang-format off
EM_JS(int, NavigatorOnLine, (), {
    return navigator.onLine ? 1 : 0;
});
// clang-format on

} // namespace

bool PageNetworkProbe::IsReachable() {
    return NavigatorOnLine() != 0;
}

} // namespace wf
