// InputSurface: the full-screen object whose pointer events the gesture module reads.
//
// Put it on an object that is hit wherever nothing else takes the pointer (the input catcher
// behind the map, or a full-screen UI image): it re-sends the down, up, begin-drag, drag and
// end-drag events it receives as signals, and says when the application loses the focus or goes
// to the background, which takes every finger away without an up. Owns nothing but its signals;
// whoever listens keeps the subscriptions.
#pragma once

#include "platform/input/PointerHandlers.h"
#include "platform/reactive/Signal.h"
#include "platform/scene/Behaviour.h"

namespace wf {

class InputSurface : public Behaviour,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
public:
    Signal<PointerEventData> Pressed;
    Signal<PointerEventData> Released;
    Signal<PointerEventData> DragBegan;
    Signal<PointerEventData> Dragged;
    Signal<PointerEventData> DragEnded;
    // The focus went away or the application was paused: a press in progress will hear no up.
    Signal<> PointersLost;

    void OnPointerDown(const PointerEventData& data) override { Pressed.Execute(data); }
    void OnPointerUp(const PointerEventData& data) override { Released.Execute(data); }
    void OnBeginDrag(const PointerEventData& data) override { DragBegan.Execute(data); }
    void OnDrag(const PointerEventData& data) override { Dragged.Execute(data); }
    void OnEndDrag(const PointerEventData& data) override { DragEnded.Execute(data); }

protected:
    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;
};

} // namespace wf
