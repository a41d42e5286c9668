// The instanced circle renderer's side of a city: one view record per city, from which the city's
// white circle is drawn instead of by its own sprite renderer.
//
// Provided by the instanced renderer while it is there; without it every circle keeps its own
// sprite renderer.
#pragma once

namespace wf {

class CCity;

class ICityView {
public:
    virtual ~ICityView() = default;
    // A view record for the city (an older one of the city is deleted first), drawn when the city
    // asks for instanced drawing (DrawViaMeshInstancing).
    virtual void CreateView(CCity& city) = 0;
    // Copies the circle's world position and scale (WhiteCircleT) into the city's record; nothing
    // for a city without one.
    virtual void UpdateView(CCity& city) = 0;
    // Deletes the city's view record (the city left).
    virtual void DeleteView(CCity& city) = 0;
};

} // namespace wf
