/*
 * Passes an address to the installed opener and turns the outcome into a log line and a bool.
 * Having no opener counts as success; an empty address or the opener's refusal counts as failure.
 */
#include "platform/services/UrlOpener.h"

#include "platform/core/Log.h"

namespace wf {

bool UrlOpener::Open(const std::string& url) {
    if (url.empty()) {
        Log::Error("[UrlOpener]: no address to open");
        return false;
    }
    IUrlOpener* opener = InstalledService<IUrlOpener>::Get();
    if (!opener) {
        Log::Info("[UrlOpener]: no browser on this backend; the address is " + url);
        return true;
    }
    if (!opener->OpenUrl(url)) {
        Log::Error("[UrlOpener]: the system could not open " + url);
        return false;
    }
    Log::Info("[UrlOpener]: opened " + url);
    return true;
}

} // namespace wf
