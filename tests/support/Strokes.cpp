#include "tests/support/Strokes.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
constexpr float kFrame = 1.0f / 60;
// Tries at a stroke's end point, and at a point to turn at on the way there; a hand that finds
// no way pauses a frame and tries again.
constexpr int kTries = 24;
// It looks again a quarter of a second after it last looked, not before.
constexpr int kLookEvery = 15;
// It rubs about one place (within this many design units) for three strokes out of four.
constexpr float kAbout = 100;
constexpr int kStrokesAtOnePlace = 4;
}  // namespace

RandomStrokes::RandomStrokes(const std::vector<acre::Vec2>& cells, uint32_t seed, Way way)
    : cells_(cells), targets_(cells), way_(way), random_(seed) {
  if (cells_.empty()) return;
  float lx = cells_[0].x, hx = lx, ly = cells_[0].y, hy = ly;
  for (acre::Vec2 c : cells_) {
    lx = std::min(lx, c.x);
    hx = std::max(hx, c.x);
    ly = std::min(ly, c.y);
    hy = std::max(hy, c.y);
  }
  minX_ = static_cast<int>(std::floor(lx));
  minY_ = static_cast<int>(std::floor(ly));
  width_ = static_cast<int>(std::floor(hx)) - minX_ + 1;
  height_ = static_cast<int>(std::floor(hy)) - minY_ + 1;
  on_.assign(static_cast<size_t>(width_) * height_, false);
  for (acre::Vec2 c : cells_)
    on_[static_cast<size_t>(static_cast<int>(std::floor(c.y)) - minY_) * width_ +
        (static_cast<int>(std::floor(c.x)) - minX_)] = true;
  at_ = cells_[std::uniform_int_distribution<size_t>(0, cells_.size() - 1)(random_)];
  newStroke();
}

void RandomStrokes::aimAt(const std::vector<acre::Vec2>& targets) {
  targets_ = targets.empty() ? cells_ : targets;
  ways_.clear();
  if (!cells_.empty()) newStroke();
}

bool RandomStrokes::onShape(acre::Vec2 p) const {
  const int x = static_cast<int>(std::floor(p.x)) - minX_;
  const int y = static_cast<int>(std::floor(p.y)) - minY_;
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
  return on_[static_cast<size_t>(y) * width_ + x];
}

bool RandomStrokes::reaches(acre::Vec2 from, acre::Vec2 to) const {
  if (way_ == Way::Straight) return true;
  // Looked at every half unit: a way that grazes a corner of the shape leaves it.
  const int steps = static_cast<int>(from.distance(to) * 2) + 1;
  for (int k = 1; k <= steps; ++k)
    if (!onShape(from + (to - from) * (static_cast<float>(k) / steps))) return false;
  return true;
}

void RandomStrokes::lookBeforeEachStroke(std::function<std::vector<acre::Vec2>()> look) {
  look_ = std::move(look);
  sinceLook_ = kLookEvery;
  ways_.clear();
}

void RandomStrokes::newStroke() {
  speed_ = std::uniform_real_distribution<float>(kSlowest, kFastest)(random_) * kFrame;
  if (look_ && sinceLook_ >= kLookEvery) {
    targets_ = look_();
    sinceLook_ = 0;
  }
  // A hand that sees rubs where it saw work still to do: a few strokes about the place it is at,
  // then off to another such place; anywhere on the shape once it sees none.
  std::vector<acre::Vec2> near;
  if (look_ && ++strokesHere_ < kStrokesAtOnePlace) {
    for (acre::Vec2 p : targets_)
      if (p.distance(at_) <= kAbout) near.push_back(p);
  } else {
    strokesHere_ = 0;
  }
  if (!strokeTo(near) && !strokeTo(targets_) && !strokeTo(cells_)) ways_ = {at_};
}

bool RandomStrokes::strokeTo(const std::vector<acre::Vec2>& ends) {
  if (ends.empty()) return false;
  std::uniform_int_distribution<size_t> anyCell(0, cells_.size() - 1);
  std::uniform_int_distribution<size_t> anyEnd(0, ends.size() - 1);
  // The end is any of `ends`: reached straight, or round a corner of the shape through a point
  // that sees both ends.
  for (int i = 0; i < kTries; ++i) {
    const acre::Vec2 to = ends[anyEnd(random_)];
    if (reaches(at_, to)) {
      ways_ = {to};
      return true;
    }
    for (int j = 0; j < kTries; ++j) {
      const acre::Vec2 via = cells_[anyCell(random_)];
      if (reaches(at_, via) && reaches(via, to)) {
        ways_ = {to, via};  // taken from the back
        return true;
      }
    }
  }
  return false;
}

acre::Vec2 RandomStrokes::next() {
  if (cells_.empty()) return at_;
  ++sinceLook_;
  if (ways_.empty()) newStroke();
  const acre::Vec2 to = ways_.back();
  const float left = at_.distance(to);
  if (left <= speed_) {
    at_ = to;
    ways_.pop_back();
  } else {
    at_ = at_ + (to - at_) * (speed_ / left);
  }
  return at_;
}

double RandomStrokes::strokeUntil(const std::function<void(acre::Vec2)>& move,
                                  const std::function<bool()>& done, double limitSeconds) {
  const int limit = static_cast<int>(limitSeconds * 60 + 0.5);
  int frames = 0;
  while (frames < limit && !done()) {
    move(next());
    ++frames;
  }
  return frames / 60.0;
}

std::vector<acre::Vec2> straightStroke(acre::Vec2 from, acre::Vec2 to, float speed) {
  const int frames = std::max(1, static_cast<int>(std::ceil(from.distance(to) / (speed * kFrame))));
  std::vector<acre::Vec2> points;
  for (int i = 1; i <= frames; ++i)
    points.push_back(from + (to - from) * (static_cast<float>(i) / frames));
  return points;
}

std::vector<acre::Vec2> rowStrokes(float left, float right, float top, float bottom, float rowGap,
                                   float perMove, acre::Vec2 shift) {
  std::vector<float> rows;
  for (float y = top; y >= bottom; y -= rowGap) rows.push_back(y);
  for (size_t i = rows.size(); i-- > 0;) rows.push_back(rows[i]);
  std::vector<acre::Vec2> path;
  acre::Vec2 at{left, rows.front()};
  bool toRight = true;
  auto go = [&](acre::Vec2 to) {
    const int moves = std::max(1, static_cast<int>(at.distance(to) / perMove));
    for (int i = 1; i <= moves; ++i)
      path.push_back(at + (to - at) * (static_cast<float>(i) / moves) + shift);
    at = to;
  };
  for (float y : rows) {
    go({at.x, y});
    go({toRight ? right : left, y});
    toRight = !toRight;
  }
  return path;
}

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}
