/*
 * Turns control points into a table of curve samples, each with its running distance from the
 * start, and answers queries by distance from that table. SetPoints builds or reuses the table,
 * then calls the subscribers. Point and rotation queries first bring the distance into range with
 * Wrap, then interpolate in LocalAt, and only the result goes through the object's transform. The
 * table is in local space, so moving the object needs no rebuild.
 */
#include "engine/path.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ct {

namespace {
constexpr int kSamplesPerSegment = 24;

// Runs from p1 at t = 0 to p2 at t = 1; p0 and p3 only shape the slopes, which are (p2 - p0) / 2
// at p1 and (p3 - p1) / 2 at p2.
Vec3 CatmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
  float t2 = t * t, t3 = t2 * t;
  return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                 (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}
}  // namespace

// A shared empty table rather than null, because length() and LocalAt dereference samples_
// unchecked.
std::shared_ptr<const std::vector<AuthoredPath::Sample>> AuthoredPath::NoSamples() {
  static const auto none = std::make_shared<const std::vector<Sample>>();
  return none;
}

void AuthoredPath::SetPoints(std::vector<Vec3> pts) {
  points_ = std::move(pts);
  // The last table worked out, with its points: the start flights set the same points on every
  // tile's path. Compared bit for bit, so the table is the one these points would give.
  static std::vector<Vec3> lastPoints;
  static std::shared_ptr<const std::vector<Sample>> lastSamples;
  const bool same = lastSamples && lastPoints.size() == points_.size() &&
                    (points_.empty() || std::memcmp(lastPoints.data(), points_.data(),
                                                    points_.size() * sizeof(Vec3)) == 0);
  if (same) {
    samples_ = lastSamples;
  } else if (points_.size() < 2) {
    samples_ = NoSamples();
  } else {
    auto samples = std::make_shared<std::vector<Sample>>();
    const size_t n = points_.size();
    // Repeats the end points where a segment has no outer neighbour: index -1 reads point 0, and
    // index n reads point n - 1.
    auto at = [&](long i) {
      return points_[static_cast<size_t>(std::clamp<long>(i, 0, static_cast<long>(n) - 1))];
    };
    samples->push_back({points_.front(), 0.0f});
    for (size_t s = 0; s + 1 < n; ++s) {
      auto i = static_cast<long>(s);
      for (int k = 1; k <= kSamplesPerSegment; ++k) {
        float t = static_cast<float>(k) / kSamplesPerSegment;
        Vec3 p = CatmullRom(at(i - 1), at(i), at(i + 1), at(i + 2), t);
        // Adds up straight chords, so distances never decrease along the table, which the search
        // in LocalAt relies on.
        float d = samples->back().distance + glm::distance(samples->back().local, p);
        samples->push_back({p, d});
      }
    }
    samples_ = std::move(samples);
    lastPoints = points_;
    lastSamples = samples_;
  }
  // Copy: a handler may unsubscribe.
  auto subs = subscribers_;
  // Runs after samples_ is in place, so handlers read the new curve. One removed by an earlier
  // handler still runs this round.
  for (auto& [id, fn] : subs) fn();
}

// With length 10, Loop takes -3 to 7 and 10 to 0, while Reverse takes 13 to 7, on the way back.
float AuthoredPath::Wrap(float d, EndOfPathInstruction end) const {
  float len = length();
  if (len <= 0.0f) return 0.0f;
  switch (end) {
    case EndOfPathInstruction::Stop:
      return std::clamp(d, 0.0f, len);
    case EndOfPathInstruction::Loop: {
      float m = std::fmod(d, len);
      return m < 0.0f ? m + len : m;
    }
    case EndOfPathInstruction::Reverse: {
      float m = std::fmod(std::abs(d), 2.0f * len);
      return m > len ? 2.0f * len - m : m;
    }
  }
  return 0.0f;
}

Vec3 AuthoredPath::LocalAt(float d) const {
  const std::vector<Sample>& samples = *samples_;
  if (samples.empty()) return Vec3(0.0f);
  // The first sample not short of d, as std::lower_bound finds it, halving without branches:
  // every flying tile asks once a frame, at a distance no branch predictor can guess.
  const Sample* base = samples.data();
  size_t n = samples.size();
  // Distances 0, 1, 2, 3 with d = 1.5: base skips two entries, then stays, ending at 2. The last
  // step below moves on by one if even that entry is short of d.
  while (n > 1) {
    const size_t half = n / 2;
    base += static_cast<size_t>(base[half - 1].distance < d) * half;
    n -= half;
  }
  const auto it = samples.begin() + (base - samples.data()) + (base->distance < d ? 1 : 0);
  if (it == samples.begin()) return it->local;
  if (it == samples.end()) return samples.back().local;
  const Sample& b = *it;
  const Sample& a = *(it - 1);
  float span = b.distance - a.distance;
  float t = span > 0.0f ? (d - a.distance) / span : 0.0f;
  return a.local + (b.local - a.local) * t;
}

Vec3 AuthoredPath::GetPointAtDistance(float d, EndOfPathInstruction end) const {
  return transform().TransformPoint(LocalAt(Wrap(d, end)));
}

Quat AuthoredPath::GetRotationAtDistance(float d, EndOfPathInstruction end) const {
  float w = Wrap(d, end);
  float len = length();
  // The direction comes from points 0.05 either side, cut off at the ends rather than wrapped, so
  // at 0 it looks only ahead.
  float a = std::max(0.0f, w - 0.05f), b = std::min(len, w + 0.05f);
  Vec3 dir = transform().TransformDirection(LocalAt(b) - LocalAt(a));
  return LookRotation(dir);
}

float AuthoredPath::GetClosestDistanceAlongPath(Vec3 worldPoint) const {
  const std::vector<Sample>& samples = *samples_;
  if (samples.empty()) return 0.0f;
  Vec3 p = transform().InverseTransformPoint(worldPoint);
  float best = 0.0f, bestD2 = 1e30f;
  for (size_t i = 0; i + 1 < samples.size(); ++i) {
    Vec3 a = samples[i].local, ab = samples[i + 1].local - a;
    float len2 = glm::dot(ab, ab);
    // Projects onto the segment and clamps to its ends; a zero-length segment counts as its start
    // point.
    float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    Vec3 q = a + ab * t;
    float d2 = glm::dot(p - q, p - q);
    // Strictly less, so on a tie the earlier distance wins.
    if (d2 < bestD2) {
      bestD2 = d2;
      best = samples[i].distance + (samples[i + 1].distance - samples[i].distance) * t;
    }
  }
  return best;
}

int AuthoredPath::Subscribe(std::function<void()> handler) {
  subscribers_.emplace_back(nextId_, std::move(handler));
  return nextId_++;
}

void AuthoredPath::Unsubscribe(int id) {
  subscribers_.erase(std::remove_if(subscribers_.begin(), subscribers_.end(),
                                    [id](const auto& s) { return s.first == id; }),
                     subscribers_.end());
}

}  // namespace ct
