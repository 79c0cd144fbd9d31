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
// not count. A colour is cut into groups of four pairs, one pair a lane, and a group is solved in
// four lanes at once (SSE2, or plain code that gives the same bits) on structure-of-arrays
// blocks, one block per contact point of the group; within a lane the points go in list order.
// The pre-step and every iteration take the colours in order, then the overflow: pairs that found
// no free colour and pairs of a body with itself, done one by one in list order with the
// sequential solver's code. The order is all that differs, and it is fixed by the arbiter list,
// so a world gives the same bits in every run.
//
// Invariant: between PreStep and Finish, every body in the arrays has its _solverIndex set to its
// slot (slot 0 is a sink that writes of the lanes of unmovable bodies and of empty lanes land
// in; it belongs to no body) and the arrays hold the current velocities and impulses
// (Publish/Reload hand them to the joints in between); outside, every _solverIndex is -1 and the
// arrays are empty. Everything keeps its capacity, so a step in steady state allocates nothing.
class TBatchedContactSolver {
public:
    static constexpr int kLanes = 4;
    static constexpr int kColours = 24;

    void PreStep(const TArbiterList& arbiters, float inverseDt, float allowedPenetration, float biasFactor);
    void Iterate();
    // As TContactSolver's: the joints' passes run between the two and see the solver's state.
    void Publish(bool iterated) const;
    void Reload();
    void Finish(bool iterated);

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
                visit(static_cast<int>(colour), static_cast<const TBody*>(_bodyOwners[static_cast<size_t>(pair.bodyA)]),
                      static_cast<const TBody*>(_bodyOwners[static_cast<size_t>(pair.bodyB)]));
            }
        }
    }

private:
    struct TPair {
        int32_t bodyA;
        int32_t bodyB;
        int32_t firstContact;
        int32_t contactCount;
        float friction;
        float restitution;
        int32_t colour;  // kColours: the overflow
    };
    // Four lanes of one contact point of a group: the normal, the cross products of the offsets
    // with the normal and the tangent (what turns angular velocity into speed along them), the
    // pre-step's values and the accumulated impulses.
    struct alignas(16) TPointBlock {
        float nx[kLanes], ny[kLanes];
        float rn1[kLanes], rn2[kLanes], rt1[kLanes], rt2[kLanes];
        float massNormal[kLanes], massTangent[kLanes], bias[kLanes], bounce[kLanes];
        float normalImpulse[kLanes], normalImpulseBias[kLanes], tangentImpulse[kLanes];
    };
    struct alignas(16) TGroup {
        float friction[kLanes];
        float restitution[kLanes];
        int32_t readA[kLanes];  // body slots read
        int32_t readB[kLanes];
        int32_t writeA[kLanes];  // body slots written: the sink for unmovable bodies
        int32_t writeB[kLanes];
        int32_t pair[kLanes];  // the lane's pair, -1 for an empty lane
        int32_t firstBlock;
        int32_t pointCount;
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

    // A group's iteration and its pre-step (block: the group's first point).
    static void _SolveGroup(TSolverBody* bodies, const TGroup& group, TPointBlock* block);
    static void _PrepareGroup(TSolverBody* bodies, const TGroup& group, TPointBlock* block, float biasScale,
                              float allowedPenetration);
    int32_t _IndexOf(TBody& body);
    bool _IsUnmovable(int32_t slot) const;
    void _Colour();
    void _LayOut();
    void _Prepare(float inverseDt, float allowedPenetration, float biasFactor);
    // Calls visit(contact index, block, lane) for every contact of the groups, group by group.
    template <typename Visit>
    void _VisitLaneContacts(Visit visit) const;
    void _StoreContacts(bool iterated) const;
    void _LoadContacts();

    std::vector<TSolverBody> _bodies;  // slot 0: the sink
    std::vector<TBody*> _bodyOwners;   // beside _bodies (null for the sink)
    std::vector<Vector2> _positions;   // beside _bodies: where the bodies are this step
    std::vector<uint32_t> _bodyColours;  // per slot: the colours its pairs took
    std::vector<TPair> _pairs;           // in list order
    std::vector<int32_t> _pairOrder;     // pair indices by colour, list order within one
    std::array<int32_t, kColours + 2> _colourStart{};
    int32_t _colourCount = 0;
    std::vector<TGroup> _groups;
    std::vector<TPointBlock> _blocks;
    std::vector<TOverflowPair> _overflow;
    std::vector<TConstraint> _overflowConstraints;
    std::vector<TContact*> _contacts;     // in list order
    std::vector<Vector2> _offsets;        // beside _contacts: r1 and r2 of the lanes' contacts (handed back)
};

}  // namespace velmoor
