#include "platform/backend/web/PageNetworkProbe.h"

#include <emscripten.h>

namespace wf {

bool PageNetworkProbe::IsReachable() {
    return EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) != 0;
}

} // namespace wf
