// AuthoredPath: a smooth curve through control points (local to its object), sampled by
// distance. Tiles fly along copies of one at the start of a level. Offers the length, the point
// and rotation at a distance (with what to do past the ends), the closest distance to a point,
// and an "updated" notification for whoever follows it.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace ct {

enum class EndOfPathInstruction { Loop = 0, Reverse = 1, Stop = 2 };

class AuthoredPath : public Component {
 public:
  // Catmull-Rom curve through the points (at least two); notifies the subscribers.
  void SetPoints(std::vector<Vec3> localPoints);
  const std::vector<Vec3>& points() const { return points_; }
  // Length in world units (the path's object is not scaled).
  float length() const { return samples_->empty() ? 0.0f : samples_->back().distance; }
  Vec3 GetPointAtDistance(float distance,
                          EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
  // Facing along the path (+z forward), +y up.
  Quat GetRotationAtDistance(float distance,
                             EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
  float GetClosestDistanceAlongPath(Vec3 worldPoint) const;

  // The "updated" notification; returns an id for Unsubscribe.
  int Subscribe(std::function<void()> handler);
  void Unsubscribe(int id);

 private:
  struct Sample {
    Vec3 local;
    float distance;
  };
  float Wrap(float distance, EndOfPathInstruction end) const;
  Vec3 LocalAt(float distance) const;

  std::vector<Vec3> points_;
  // Shared by every path made from the same points (each flying tile has its own copy of one
  // path), so the table a frame walks for all of them stays in the cache.
  std::shared_ptr<const std::vector<Sample>> samples_ = NoSamples();
  static std::shared_ptr<const std::vector<Sample>> NoSamples();
  std::vector<std::pair<int, std::function<void()>>> subscribers_;
  int nextId_ = 1;
};

}  // namespace ct
