// The screen (UI entity) of a type while it is open, as the autoplayer asks for popups and windows.
#pragma once

#include "framework/ui/UIManager.h"
#include "game/autoplay/PlayerView.h"

namespace wf {

// The open screen of type T; null while it is closed or there is no UI manager.
template <class T> T* OpenScreen() {
    UIManager* ui = PlayerView::Ui();
    T* entity = ui ? ui->ResolveUIEntity<T>() : nullptr;
    return entity && entity->IsOpen.Value() ? entity : nullptr;
}

} // namespace wf
