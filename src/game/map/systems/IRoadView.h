// The instanced road renderer's side of a road: one view record per road, drawn once the road has
// grown in.
//
// Provided by the instanced renderer once it is built; without it a finished road keeps its line
// as its look.
#pragma once

namespace wf {

class CRoad;

class IRoadView {
public:
    virtual ~IRoadView() = default;
    // A view record for the road, not drawn yet (made when the road registers).
    virtual void CreateView(CRoad& road) = 0;
    // Copies the placed quad (SquareT) into the view record and starts drawing it.
    virtual void UpdateView(CRoad& road) = 0;
    // Deletes the road's view record (the road left).
    virtual void DeleteView(CRoad& road) = 0;
};

} // namespace wf
