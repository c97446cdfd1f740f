// A text box's own undo and redo, for a platform whose boxes have none of
// their own (a browser page's undo is the whole page's): each box keeps its
// states, the user's edits one after the other, and a program's set starts
// the history anew, as a desktop box does.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "Types.h"

struct TEditState {
    String Text;
    std::size_t SelectionStart = 0;
    std::size_t SelectionEnd = 0;
    friend bool operator==(const TEditState&, const TEditState&) = default;
};

class TEditHistory {
public:
    // The box's state after an edit of the user's: what a redo would have
    // brought back is gone.
    void Record(const TEditState& state);
    // A program's set: the history is this state alone.
    void Reset(const TEditState& state);
    // The state `by` steps back (-1, undo) or forward (+1, redo), which is
    // then the current one; none where there is no such step.
    std::optional<TEditState> Step(int by);

private:
    std::vector<TEditState> states_;
    std::size_t at_ = 0;  // the current state, where there are any
};
