// Copies of the player's store kept aside, as the game asks for them: once an hour of play, before
// an imported save replaces the player's, and at quit.
//
// The interface the game sees; the desktop's SQLite store provides it (StoreBackups). Where none is
// installed (the browser, whose store keeps its last generations itself, and tests) nothing is
// copied. Installed as an InstalledService for as long as the store lives.
#pragma once

#include "platform/core/InstalledService.h"

#include <string>

namespace wf {

class IStoreBackup {
public:
    virtual ~IStoreBackup() = default;
    // Starts a copy off the frame, unless one is under way; its outcome is logged later.
    virtual void BackUpInBackground() = 0;
    // Copies the store now and returns once the copy is whole; false and why when it is not.
    virtual bool BackUpNow(std::string& error) = 0;
};

using StoreBackupService = InstalledService<IStoreBackup>;

} // namespace wf
