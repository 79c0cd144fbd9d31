#pragma once

#include <optional>
#include <string_view>

namespace velmoor {

/// How a simulator's step resolves contacts (TPhysicsSimulator::SetContactSolver); the joints run the same either way.
enum class TContactSolverKind {
    /// One contact after the other in arbiter order (the default: every recorded result is built on it).
    Sequential = 0,
    /// Pairs coloured so no colour touches a moving body twice, solved four at a time: faster on stacks, other bits.
    Batched = 1,
};

/// The name of a contact solver as command lines write it: "sequential" or "batched" ("unknown" for any other value).
constexpr const char* ContactSolverName(TContactSolverKind kind)
{
    switch (kind) {
    case TContactSolverKind::Sequential: return "sequential";
    case TContactSolverKind::Batched: return "batched";
    }
    return "unknown";
}

/// The contact solver a name stands for ("sequential", "batched"); nothing for any other text (case matters).
constexpr std::optional<TContactSolverKind> ContactSolverFromName(std::string_view name)
{
    if (name == "sequential") return TContactSolverKind::Sequential;
    if (name == "batched") return TContactSolverKind::Batched;
    return std::nullopt;
}

}  // namespace velmoor
