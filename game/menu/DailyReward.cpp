/*
 * Compares the month and day kept in Settings with a given date or with the device's current date.
 */
#include "game/menu/DailyReward.h"

#include "engine/engine.h"
#include "engine/settings.h"

namespace ct {

bool IsRewardDay(int month, int day) {
  return Settings::GetInt("GetRewardMonth") == month && Settings::GetInt("GetRewardDay") == day;
}

bool RewardedToday() {
  const Device::Date today = Device::Today();
  return IsRewardDay(today.month, today.day);
}

}  // namespace ct
