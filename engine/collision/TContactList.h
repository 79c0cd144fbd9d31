#pragma once

#include <memory>
#include <vector>

#include "engine/collision/TContact.h"

namespace velmoor {

class TContactPool;

/// An ordered list of contacts, deepest first once sorted.
class TContactList : public TObject {
public:
    /// The number of contacts.
    int Count() const { return static_cast<int>(_list.size()); }
    /// 1 when there is none, else 0.
    int IsEmpty() const { return _list.empty() ? 1 : 0; }
    /// Empties the list (the contacts are not handed back to the pool).
    void Clear() { _list.clear(); }
    /// Appends a contact (the list borrows it from the pool).
    void Add(TContact* contact) { _list.push_back(contact); }
    /// Makes room for `room` contacts, so that filling the list up to there allocates nothing.
    void Reserve(size_t room)
    {
        if (_list.capacity() < room) {
            _list.reserve(room);
        }
    }
    /// Trades contents with another list (no contact is copied, freed or allocated).
    void Swap(TContactList& other) { _list.swap(other._list); }
    /// The contact at position i (checked: throws std::out_of_range).
    TContact* AtIndex(int i) const { return _list.at(static_cast<size_t>(i)); }
    /// The contact at position i (unchecked).
    TContact& operator[](int i) const { return *_list[static_cast<size_t>(i)]; }
    /// Position of the first contact with the same id; -1 if none.
    int IndexOfSafe(const TContact& contact) const
    {
        for (size_t i = 0; i < _list.size(); ++i) {
            if (_list[i]->GetContactId() == contact.GetContactId()) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    /// Stable sort by separation, ascending (an insertion sort: the lists are short).
    void Sort()
    {
        for (size_t i = 1; i < _list.size(); ++i) {
            TContact* key = _list[i];
            size_t j = i;
            while (j > 0 && CompareSeparation(*_list[j - 1], *key) > 0) {
                _list[j] = _list[j - 1];
                --j;
            }
            _list[j] = key;
        }
    }
    /// Removes count contacts from start on and returns them to the pool (a TContactPool; a
    /// template so that this header needs only the pool's name, and the loop stays inline).
    template <class Pool = TContactPool>
    void RemoveRange(int start, int count, Pool& pool)
    {
        for (int i = start; i < start + count; ++i) {
            pool.Free(_list[static_cast<size_t>(i)]);
        }
        _list.erase(_list.begin() + start, _list.begin() + start + count);
    }
    /// Empties the list and returns every contact to the pool (a TContactPool).
    template <class Pool = TContactPool>
    void FreeAll(Pool& pool)
    {
        for (TContact* contact : _list) {
            pool.Free(contact);
        }
        _list.clear();
    }
    /// −1, 0 or 1 as a's separation is below, equal to or above b's.
    static int CompareSeparation(const TContact& a, const TContact& b)
    {
        if (a.Seperation < b.Seperation) return -1;
        if (a.Seperation > b.Seperation) return 1;
        return 0;
    }

    /// The first contact, for range-for.
    auto begin() const { return _list.begin(); }
    /// Past the last contact.
    auto end() const { return _list.end(); }

private:
    std::vector<TContact*> _list;
};

}  // namespace velmoor
