#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/collision/internal/TContactConstraint.h"
#include "engine/collision/internal/TContactImpulse.h"
#include "engine/collision/internal/TSolverBody.h"
#include "engine/math/Vector2.h"

namespace velmoor {

class TArbiterList;
class TBody;
class TContact;

// The batched contact solver: the contact model of TContactSolver (the same pre-step formulas,
// bias, friction, restitution, warm start and clamping), worked in another order. Each step the
// pairs (arbiters) are coloured greedily in list order: a pair takes the first colour that
// neither of its moving bodies has yet, so no colour touches a moving body twice. Bodies the
// solver cannot move (inverse mass and inertia 0, static ones among them) are only read and do
// not count. A colour is cut into groups of up to eight pairs, one pair a lane, on
// structure-of-arrays blocks, one block per contact point of the group; within a lane the points
// go in list order. A group is solved eight lanes at once in 256-bit registers where the
// processor has AVX (chosen at run time), else four at a time (SSE2, or plain code); all three
// do the same operations lane by lane, so they give the same bits. Within a colour no two lanes
// share a body that changes, so which pairs share a group does not change a bit either: the
// pairs of a colour are grouped by their number of points, so that few lanes idle. The pre-step and every iteration take the colours in order, then the
// overflow: pairs that found no free colour and pairs of a body with itself, done one by one in
// list order with the sequential solver's code. The order is all that differs, and it is fixed by
// the arbiter list, so a world gives the same bits in every run.
//
// Invariant: between PreStep and Finish, every body in the arrays has its _solverIndex set to its
// slot (slot 0 is a sink that the lanes of unmovable bodies and empty lanes write to; it belongs
// to no body and nothing reads it) and the arrays hold the current velocities and impulses
// (Publish/Reload hand them to the joints in between); outside, every _solverIndex is -1 and the
// arrays are empty, but for the point blocks, which only grow. Everything keeps its capacity, so
// a step in steady state allocates nothing.
class TBatchedContactSolver {
public:
    static constexpr int kLanes = 4;       // lanes of a quad
    static constexpr int kGroupLanes = 8;  // lanes of a group: two quads at most
    static constexpr int kColours = 24;

    void PreStep(const TArbiterList& arbiters, float inverseDt, float allowedPenetration, float biasFactor);
    void Iterate();
    // As TContactSolver's: the joints' passes run between the two and see the solver's state.
    void Publish(bool iterated) const;
    void Reload();
    void Finish(bool iterated);

    // Whether groups of eight lanes may take the 256-bit form where the processor has AVX (the
    // default); off, they take two quads. Both give the same bits (for tests and measurements).
    void SetWideLanes(bool wide) { _wideLanes = wide; }

    // What the last PreStep made of the pairs (for tests and the curious; 0 outside a step).
    int32_t GetColourCount() const { return _colourCount; }
    int32_t GetGroupCount() const { return static_cast<int32_t>(_groups.size()); }
    int32_t GetOverflowPairCount() const { return static_cast<int32_t>(_overflow.size()); }
    // Calls visit(colour, bodyA, bodyB) for every pair of the last PreStep, by colour (kColours:
    // the overflow), in solving order; between PreStep and Finish only.
    template <typename Visit>
    void VisitPairs(Visit visit) const
    {
        for (size_t colour = 0; colour <= kColours; ++colour) {
            for (int32_t i = _colourStart[colour]; i < _colourStart[colour + 1]; ++i) {
                const TPair& pair = _pairs[static_cast<size_t>(_pairOrder[static_cast<size_t>(i)])];
                visit(static_cast<int>(colour), static_cast<const TBody*>(_slots[static_cast<size_t>(pair.bodyA)].owner),
                      static_cast<const TBody*>(_slots[static_cast<size_t>(pair.bodyB)].owner));
            }
        }
    }

private:
    // The pairs of a colour go in these classes, in this order: two points, one, more, none.
    static constexpr int kCountClasses = 4;
    static constexpr uint32_t kUnmovable = 1u << 31;  // in TSlot::colours: a body the solver cannot move
    static_assert(kColours < 31, "the colours and kUnmovable share one word");
    static int _CountClass(int32_t contactCount)
    {
        return contactCount == 2 ? 0 : contactCount == 1 ? 1 : contactCount > 2 ? 2 : 3;
    }

    struct TPair {
        int32_t bodyA;
        int32_t bodyB;
        int32_t firstContact;
        int32_t contactCount;
        float friction;
        float restitution;
        int32_t colour;  // kColours: the overflow
        int32_t key;     // where the sort puts it: colour and class, the overflow last
    };
    // A body as the lanes read and write it: velocity and angular velocity, then their bias
    // forms, each in one aligned quad (the fourth float is scratch).
    struct alignas(16) TLaneBody {
        float v[4];   // vx, vy, w
        float vb[4];  // vbx, vby, wb
    };
    // The rest of what the solver keeps of a body, beside its lane record.
    struct TSlot {
        TBody* owner;      // null for the sink
        Vector2 position;  // where the body is this step
        float im;          // inverse mass
        float ii;          // inverse inertia
        uint32_t colours;  // the colours its pairs took, or kUnmovable
    };
    // One contact point of a group, eight lanes: the normal, the cross products of the offsets
    // with the normal and the tangent (what turns angular velocity into speed along them), the
    // pre-step's values and the accumulated impulses; all of it is what an iteration reads.
    struct alignas(32) TPointBlock {
        TPointBlock() {}  // zeroed group by group where it is filled
        float nx[kGroupLanes], ny[kGroupLanes];
        float rn1[kGroupLanes], rn2[kGroupLanes], rt1[kGroupLanes], rt2[kGroupLanes];
        float massNormal[kGroupLanes], massTangent[kGroupLanes], bias[kGroupLanes], bounce[kGroupLanes];
        float normalImpulse[kGroupLanes], normalImpulseBias[kGroupLanes], tangentImpulse[kGroupLanes];
    };
    // Up to eight pairs of one colour; its point p is block firstBlock + p.
    struct alignas(32) TGroup {
        TGroup() {}  // filled field by field where it is laid out: no zeroing first
        float friction[kGroupLanes];
        float imA[kGroupLanes], iiA[kGroupLanes], imB[kGroupLanes], iiB[kGroupLanes];
        int32_t readA[kGroupLanes];  // body slots read (an empty lane reads lane 0's)
        int32_t readB[kGroupLanes];
        int32_t writeA[kGroupLanes];  // body slots written: the sink for unmovable bodies and empty lanes
        int32_t writeB[kGroupLanes];
        // For the pre-step only: per lane the restitution, then where A and B are (x, y, x, y).
        float prepare[5][kGroupLanes];
        int32_t firstBlock;
        int32_t pointCount;
        int32_t quads;  // 1 or 2: the quads of four lanes that hold its pairs
        int32_t lanes;  // the pairs in it, in lanes 0 to lanes - 1
    };
    // A contact of the overflow, solved as the sequential solver does.
    using TConstraint = TContactConstraint;
    struct TOverflowPair {
        int32_t bodyA;
        int32_t bodyB;
        int32_t firstConstraint;
        int32_t endConstraint;
        float friction;
        int32_t pair;
    };

    // A group's iteration and its pre-step, on its quads or in 256-bit registers (blocks: the
    // group's first block; lanes: TGroup::prepare).
    template <int Quads>
    static void _SolveGroup(TLaneBody* bodies, const TGroup& group, TPointBlock* blocks);
    static void _SolveGroupWide(TLaneBody* bodies, const TGroup& group, TPointBlock* blocks);  // where AVX is
    template <int Quads>
    static void _PrepareGroup(TLaneBody* bodies, const TGroup& group, TPointBlock* blocks,
                              const float (*lanes)[kGroupLanes], float biasScale, float allowedPenetration);
    static void _PrepareGroupWide(TLaneBody* bodies, const TGroup& group, TPointBlock* blocks,
                                  const float (*lanes)[kGroupLanes], float biasScale, float allowedPenetration);
    int32_t _IndexOf(TBody& body);
    void _LayOut();
    void _Prepare(float inverseDt, float allowedPenetration, float biasFactor);
    void _PrepareOverflow(float inverseDt, float allowedPenetration, float biasFactor);
    void _SolveOverflow();
    void _StoreContacts(bool iterated) const;
    void _LoadContacts();
    TSolverBody _SolverBody(int32_t slot) const;
    void _TakeSolverBody(int32_t slot, const TSolverBody& body);

    std::vector<TLaneBody> _bodies;    // slot 0: the sink
    std::vector<TSlot> _slots;         // beside _bodies
    std::vector<TPair> _pairs;           // in list order
    std::vector<int32_t> _pairOrder;     // pair indices by colour, by class within one, list order within that
    std::array<int32_t, kColours * kCountClasses + 1> _classEnds{};  // where each colour's class ends in _pairOrder
    std::array<int32_t, kColours + 2> _colourStart{};
    int32_t _colourCount = 0;
    std::vector<TGroup> _groups;
    std::vector<TPointBlock> _blocks;
    std::vector<TContact*> _blockContacts;  // per block and lane (kGroupLanes a block): its contact, null for none
    std::vector<TOverflowPair> _overflow;
    std::vector<TConstraint> _overflowConstraints;
    std::vector<TContact*> _contacts;  // in list order
    bool _wideLanes = true;
};

}  // namespace velmoor
