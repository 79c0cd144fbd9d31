#pragma once

#include <vector>

#include "engine/collision/internal/TOverlapList.h"

namespace velmoor {

class TGeom;

// The nodes of all overlap lists of one axis, with a free list. The lists of single intervals
// swell and shrink as intervals pass each other, but their total changes little; with one store
// the nodes freed by one list serve another, so once the store has reached the working size of
// the whole axis, the lists stop allocating.
class TOverlapStore {
public:
    struct Node {
        TGeom* geom = nullptr;
        int next = -1;
    };

    void PushBack(TOverlapList& list, TGeom* geom)
    {
        int node;
        if (_free >= 0) {
            node = _free;
            _free = _nodes[static_cast<size_t>(node)].next;
            _nodes[static_cast<size_t>(node)] = Node{geom, -1};
        } else {
            node = static_cast<int>(_nodes.size());
            _nodes.push_back(Node{geom, -1});
        }
        if (list._tail >= 0) {
            _nodes[static_cast<size_t>(list._tail)].next = node;
        } else {
            list._head = node;
        }
        list._tail = node;
        ++list._count;
    }

    // Removes the first occurrence of geom, keeping the order of the rest; tells whether it was there.
    bool Remove(TOverlapList& list, const TGeom* geom)
    {
        int previous = -1;
        for (int node = list._head; node >= 0; previous = node, node = _nodes[static_cast<size_t>(node)].next) {
            Node& n = _nodes[static_cast<size_t>(node)];
            if (n.geom != geom) {
                continue;
            }
            if (previous >= 0) {
                _nodes[static_cast<size_t>(previous)].next = n.next;
            } else {
                list._head = n.next;
            }
            if (list._tail == node) {
                list._tail = previous;
            }
            --list._count;
            n.next = _free;
            _free = node;
            return true;
        }
        return false;
    }

    bool Contains(const TOverlapList& list, const TGeom* geom) const
    {
        for (int node = list._head; node >= 0; node = _nodes[static_cast<size_t>(node)].next) {
            if (_nodes[static_cast<size_t>(node)].geom == geom) {
                return true;
            }
        }
        return false;
    }

    // Appends the nodes of `from`, in order, to `to` and leaves `from` empty; nothing is copied.
    void Splice(TOverlapList& to, TOverlapList& from)
    {
        if (from._count == 0) {
            return;
        }
        if (to._tail >= 0) {
            _nodes[static_cast<size_t>(to._tail)].next = from._head;
        } else {
            to._head = from._head;
        }
        to._tail = from._tail;
        to._count += from._count;
        from = TOverlapList();
    }

    // Hands all nodes back at once; every list of the store must be emptied with it.
    void Reset()
    {
        _nodes.clear();
        _free = -1;
    }

    // Walking a list: for (int n = First(list); n >= 0; n = Next(n)) ... Geom(n) ...
    static int First(const TOverlapList& list) { return list._head; }
    int Next(int node) const { return _nodes[static_cast<size_t>(node)].next; }
    TGeom* Geom(int node) const { return _nodes[static_cast<size_t>(node)].geom; }

    std::vector<TGeom*> ToVector(const TOverlapList& list) const
    {
        std::vector<TGeom*> geoms;
        for (int node = First(list); node >= 0; node = Next(node)) {
            geoms.push_back(Geom(node));
        }
        return geoms;
    }

private:
    std::vector<Node> _nodes;
    int _free = -1;
};

}  // namespace velmoor
