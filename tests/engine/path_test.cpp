// The authored path: points by distance along it, and paths that share one set of points.
#include <gtest/gtest.h>

#include <vector>

#include "engine/path.h"
#include "engine/world.h"
#include "tests/support/engine_fixture.h"

namespace ct {
namespace {

class PathTest : public test::EngineTest {};

AuthoredPath& MakePath(const char* name, std::vector<Vec3> points) {
  AuthoredPath& p = World::Get().Create(name)->AddComponent<AuthoredPath>();
  p.SetPoints(std::move(points));
  return p;
}

// On a straight path the point at distance d lies d along the line, whichever samples the
// look-up lands between.
TEST_F(PathTest, PathPointAtDistanceFollowsTheLine) {
  struct Case {
    const char* name;
    std::vector<Vec3> points;
  };
  const Case cases[] = {
      {"two points", {{0, 0, 0}, {10, 0, 0}}},
      {"three points", {{0, 0, 0}, {4, 0, 0}, {10, 0, 0}}},
      {"four points", {{0, 0, 0}, {2, 0, 0}, {7, 0, 0}, {10, 0, 0}}},
  };
  for (const Case& c : cases) {
    AuthoredPath& p = MakePath(c.name, c.points);
    ASSERT_NEAR(p.length(), 10.0f, 1e-4f) << c.name;
    for (int i = 0; i <= 400; ++i) {
      const float d = 0.025f * static_cast<float>(i);
      const Vec3 at = p.GetPointAtDistance(d, EndOfPathInstruction::Stop);
      EXPECT_NEAR(at.x, d, 1e-3f) << c.name << " at " << d;
      EXPECT_EQ(at.y, 0.0f) << c.name << " at " << d;
    }
    EXPECT_EQ(p.GetPointAtDistance(-3.0f, EndOfPathInstruction::Stop).x, 0.0f) << c.name;
    EXPECT_NEAR(p.GetPointAtDistance(13.0f, EndOfPathInstruction::Stop).x, 10.0f, 1e-4f) << c.name;
  }
}

// Paths made from the same points share one table: each gives what it gave alone, and new
// points on one of them leave the others as they were.
TEST_F(PathTest, PathsOfTheSamePointsStayApart) {
  const std::vector<Vec3> arc{{0, 12, 20}, {-7, 8, 12}, {-5, 3, 5}, {0, -2, 0}};
  const std::vector<Vec3> line{{0, 0, 0}, {3, 0, 0}};
  AuthoredPath& first = MakePath("first", arc);
  const float arcLength = first.length();
  std::vector<Vec3> alone;
  for (int i = 0; i <= 20; ++i)
    alone.push_back(first.GetPointAtDistance(arcLength * static_cast<float>(i) / 20.0f));
  AuthoredPath& second = MakePath("second", arc);
  first.SetPoints(line);
  EXPECT_NEAR(first.length(), 3.0f, 1e-4f);
  EXPECT_EQ(second.length(), arcLength);
  AuthoredPath& third = MakePath("third", arc);
  EXPECT_EQ(third.length(), arcLength);
  for (int i = 0; i <= 20; ++i) {
    const float d = arcLength * static_cast<float>(i) / 20.0f;
    EXPECT_EQ(second.GetPointAtDistance(d), alone[static_cast<size_t>(i)]) << d;
    EXPECT_EQ(third.GetPointAtDistance(d), alone[static_cast<size_t>(i)]) << d;
  }
  // Too few points make no path, and a path with none left is of no length.
  second.SetPoints({{1, 1, 1}});
  EXPECT_EQ(second.length(), 0.0f);
  EXPECT_EQ(third.length(), arcLength);
}

}  // namespace
}  // namespace ct
