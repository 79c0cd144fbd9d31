#pragma once

#include <memory>

namespace velmoor {

class TGeom;

// One geometry in the sweep, with its box and its filtering data as read at the start of the
// step (nothing can change them before the sweep is over), and its extent on the axis not swept.
// Which of a wrapper's copies a refresh found changed.
struct TWrapperChanges {
    bool box;     // the box (and so whether it is a single point)
    bool filter;  // any of the filtering data
};

struct TWrapper {

    std::shared_ptr<TGeom> geom;
    TGeom* geomPtr = nullptr;  // the same geometry, for the hot loops
    int shouldAddNode = 1;     // 0 for a box that is a single point: it never opens an interval
    float minf = 0.0f;
    float maxf = 0.0f;
    // Copies of what the pair filter reads, so that testing a candidate touches no geometry or body.
    int collisionGroup = 0;
    int collisionCategories = 0;
    int collidesWith = 0;
    bool collisionEnabled = true;
    bool bodyEnabled = true;
    bool bodyStatic = false;
    int openGroup = 0;  // its group among the open intervals (by categories and collides-with set)

    static TWrapper Create(const std::shared_ptr<TGeom>& geom);
    using Changes = TWrapperChanges;
    // Reads the box and filtering data again and says which of them differ from before.
    Changes Refresh();
    // Refresh, with one answer: true when anything differs from before.
    bool Update()
    {
        const Changes changes = Refresh();
        return changes.box || changes.filter;
    }
    float GetXBegin() const { return _xBegin; }
    float GetXEnd() const { return _xEnd; }
    float GetYBegin() const { return _yBegin; }
    float GetYEnd() const { return _yEnd; }
    void SetX() { minf = _xBegin; maxf = _xEnd; }
    void SetY() { minf = _yBegin; maxf = _yEnd; }
    // The pair filter of the sweep, on the copies (the same rules as PassesPairFilter without the
    // same-body rule; all of them must hold, so the order they are tested in does not matter).
    static bool Passes(const TWrapper& a, const TWrapper& b)
    {
        return ((a.collisionCategories & b.collidesWith) != 0 || (b.collisionCategories & a.collidesWith) != 0) &&
               !(a.collisionGroup == b.collisionGroup && a.collisionGroup != 0) && a.collisionEnabled &&
               b.collisionEnabled && a.bodyEnabled && b.bodyEnabled && !(a.bodyStatic && b.bodyStatic);
    }

private:
    float _xBegin = 0.0f, _xEnd = 0.0f, _yBegin = 0.0f, _yEnd = 0.0f;  // the values of its four stubs
};

}  // namespace velmoor
