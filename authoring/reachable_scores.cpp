// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "authoring/reachable_scores.h"

#include "engine/run.h"

#include <cstdlib>

namespace quorvel {

// Follows the totals a run can reach as bit sets, where adding points is a shift. Each press
// merges the sums of all choice states, hands that union to the shown positions and shifts each
// position's set by its points; Scores unites the sets. Presses must follow question order, since
// choices carry over.
ReachableScores ReachableScores::Plus(int points) const {
    ReachableScores sums;
    const auto shift = static_cast<std::size_t>(std::abs(points));
    sums.bits_ = points >= 0 ? bits_ << shift : bits_ >> shift;
    return sums;
}

bool ReachableScores::LeavesInt16With(int points) const {
    // The bits a shift would push out of the set are the sums outside 16 bits.
    const auto kept = static_cast<std::size_t>(kCount - std::abs(points));
    // With 1 point, `kept` is 65535 and only the bit of 32767 survives; with -1, only that of
    // -32768.
    return points > 0 ? (bits_ >> kept).any() : points < 0 && (bits_ << kept).any();
}

std::vector<int> ReachableScores::Scores() const {
    std::vector<int> scores;
    for (int i = 0; i < kCount; ++i) {
        if (bits_.test(static_cast<std::size_t>(i))) scores.push_back(ScoreAt(i));
    }
    return scores;
}

int RunScores::Press(const TestRecord& question) {
    std::array<std::int16_t, 4> points{};
    for (int position = 1; position <= 4; ++position) {
        points[static_cast<std::size_t>(position - 1)] = static_cast<std::int16_t>(PointsAt(question, position));
    }
    return Press(question.Count, points);
}

int RunScores::Press(std::int16_t count, const std::array<std::int16_t, 4>& points) {
    // Merged before the loop, or position 2 would build on sums already holding position 1's
    // points.
    ReachableScores any = chosen_[0];
    for (int position = 1; position <= 4; ++position) any |= chosen_[position];
    int overflowing = 0;
    for (int position = 1; position <= 4; ++position) {
        // Chosen now, when it is shown; or kept from before, shown or not.
        const bool shown = position <= ShownAnswerCount(count);
        const int added = points[static_cast<std::size_t>(position - 1)];
        ReachableScores& sums = chosen_[position];
        // A hidden position keeps its own sums, empty if it was never chosen.
        if (shown) sums = any;
        if (added == 0) continue;
        // Tested before Plus, which drops the sums out of range.
        if (overflowing == 0 && sums.LeavesInt16With(added)) overflowing = position;
        sums = sums.Plus(added);
    }
    return overflowing;
}

ReachableScores RunScores::Scores() const {
    ReachableScores scores;
    // Includes chosen_[0], so 0 stays reachable without a choice.
    for (const ReachableScores& set : chosen_) scores |= set;
    return scores;
}

}  // namespace quorvel
