// A stand-in for the system browser: keeps every address the game hands it, and accepts or
// refuses as told.
#pragma once

#include "platform/services/UrlOpener.h"

#include <string>
#include <vector>

namespace wf::test {

class RecordingBrowser : public IUrlOpener {
public:
    bool OpenUrl(const std::string& url) override {
        Opened.push_back(url);
        return Accept;
    }
    std::vector<std::string> Opened;
    bool Accept = true;
};

} // namespace wf::test
