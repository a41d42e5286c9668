/*
 * Notes an answered purchase with the state, name and price it carries; an unanswered one leaves
 * no note.
 */
#include "game/autoplay/steps/ShownPurchase.h"

#include "game/autoplay/AutoplayNotes.h"

namespace wf {

void ShownPurchase::Finish(bool answered, AutoplayNotes& notes) {
    if (answered) {
        notes.Bought(Before, What, Price);
    }
}

} // namespace wf
