/*
 * A list of a box's states and a cursor into it: Record and Reset change the list, and Step only
 * moves the cursor.
 */
#include "EditHistory.h"

void TEditHistory::Record(const TEditState& state)
{
    if (!states_.empty()) {
        // Drops the states past the current one, so a redo has nothing to bring back; a state
        // equal to the current one then adds nothing.
        states_.resize(at_ + 1);
        if (states_.back() == state)
            return;
    }
    states_.push_back(state);
    at_ = states_.size() - 1;
}

void TEditHistory::Reset(const TEditState& state)
{
    states_.assign(1, state);
    at_ = 0;
}

std::optional<TEditState> TEditHistory::Step(int by)
{
    if (states_.empty())
        return std::nullopt;
    const auto to = static_cast<long long>(at_) + by;
    if (to < 0 || to >= static_cast<long long>(states_.size()))
        return std::nullopt;
    at_ = static_cast<std::size_t>(to);
    return states_[at_];
}
