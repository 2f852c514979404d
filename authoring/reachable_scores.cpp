// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "authoring/reachable_scores.h"

#include "engine/run.h"

#include <cstdlib>

namespace quorvel {

ReachableScores ReachableScores::Plus(int points) const {
    ReachableScores sums;
    const auto shift = static_cast<std::size_t>(std::abs(points));
    sums.bits_ = points >= 0 ? bits_ << shift : bits_ >> shift;
    return sums;
}

bool ReachableScores::LeavesInt16With(int points) const {
    // The bits a shift would push out of the set are the sums outside 16 bits.
    const auto kept = static_cast<std::size_t>(kCount - std::abs(points));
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
    ReachableScores any;
    for (const ReachableScores& scores : chosen_) any |= scores;
    std::array<ReachableScores, 5> next;
    next[0] = chosen_[0];
    int overflowing = 0;
    for (int position = 1; position <= 4; ++position) {
        // Kept from before, shown or not; or chosen now, when it is shown.
        const bool shown = position <= ShownAnswerCount(question.Count);
        const ReachableScores& from = shown ? any : chosen_[position];
        const int points = PointsAt(question, position);
        next[position] = from.Plus(points);
        if (overflowing == 0 && from.LeavesInt16With(points)) overflowing = position;
    }
    chosen_ = next;
    return overflowing;
}

ReachableScores RunScores::Scores() const {
    ReachableScores scores;
    for (const ReachableScores& set : chosen_) scores |= set;
    return scores;
}

}  // namespace quorvel
