// "Seen, not covered": an object the child must find or use at a step is on the frame, and more
// of it shows than is hidden. More than half of its opaque cells must be uncovered: a thing
// hidden in its greater part reads as part of what covers it, and a child does not look for it.
//
//   EXPECT_TRUE(isSeen(Coverage::ofFrame(*game), "HorseView_thorns.png", {391, 463}));
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/support/Coverage.h"

inline constexpr double kMostSeen = 0.5;

// The picture `picture` drawn with its centre within `within` units of `at`, seen in its greater
// part; the failure says how much shows and what covers the rest.
inline ::testing::AssertionResult isSeen(const Coverage& frame, const std::string& picture,
                                         acre::Vec2 at, float within = 40) {
  char place[64];
  std::snprintf(place, sizeof place, " at (%.0f, %.0f)", at.x, at.y);
  const int q = frame.quadNear(picture, at, within);
  if (q < 0) return ::testing::AssertionFailure() << picture << place << " is not drawn";
  const Coverage::Seen seen = frame.seen(q);
  if (seen.opaque == 0)
    return ::testing::AssertionFailure() << picture << place << " has no opaque cell on screen";
  if (seen.fraction() > kMostSeen) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << picture << place << " shows " << seen.visible << " of its " << seen.opaque
         << " cells; covered by " << frame.coveredBy(q);
}
