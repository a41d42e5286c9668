/*
 * Turns a failed write into the fault text; empty means success.
 */
#include "app/run/ExitDump.h"

namespace wf {

std::string ExitDump::AtExit() {
    std::string why;
    if (_write(_path, why)) {
        return {};
    }
    return "No " + _what + " in " + _path + ": " + why;
}

} // namespace wf
