// The daily reward: a rewarded video watched on the main menu gives every level started on that
// calendar day one more hint and one more reshuffle. The menu stores the day, the play scene asks
// at each level's start; both read it here, so the rule is written once.
#pragma once

namespace ct {

constexpr int kRewardBonusHints = 1;
constexpr int kRewardBonusReshuffles = 1;

// Whether the stored reward day is month/day. Only month and day are stored, so the same day of a
// later year counts as rewarded too.
bool IsRewardDay(int month, int day);

// Whether today's local date (Device::Today) is the stored reward day.
bool RewardedToday();

}  // namespace ct
