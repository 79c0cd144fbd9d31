#pragma once

namespace velmoor {

// One end of a geometry's interval on one axis, as kept in the sorted extent list of that axis.
// A small value type so that the list is one contiguous array that the sort moves cheaply.
struct TExtent {
    // The sweep and prune keeps and sorts these records itself.
    friend class TExtentList;
    friend class TSweepAndPruneCollider;

    // The order of the extent list: by value, and at equal values a low end before a high end.
    static bool SortsBefore(const TExtent& c, const TExtent& e)
    {
        return c._value < e._value || (c._value == e._value && c._isMin && !e._isMin);
    }

    int IsMin() const { return _isMin; }
    float GetValue() const { return _value; }
    int GetInfo() const { return _info; }

    static TExtent Create(int info, float value, int isMin)
    {
        TExtent extent;
        extent._isMin = isMin;
        extent._value = value;
        extent._info = info;
        return extent;
    }

private:
    int _isMin = 0;       // 1 for the low end of the interval, 0 for the high end
    float _value = 0.0f;  // the coordinate of this end
    int _info = 0;        // the interval it belongs to: an index into the axis's info list
};

}  // namespace velmoor
