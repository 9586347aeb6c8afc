#include "tests/support/Strokes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr float kFrame = 1.0f / 60;
// A stroke runs 40 to 220 units, about a child's forearm swing over a picture of this size.
constexpr float kShortestStroke = 40;
constexpr float kLongestStroke = 220;
// Most strokes come back the way they went (within 50 degrees); one in four sets off anew.
constexpr float kTurnBackSpread = 50 * std::numbers::pi_v<float> / 180;
constexpr int kTurnBackOneIn = 4;
constexpr int kTries = 24;
}  // namespace

RandomStrokes::RandomStrokes(const std::vector<acre::Vec2>& cells, uint32_t seed)
    : cells_(cells), random_(seed) {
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
  angle_ = std::uniform_real_distribution<float>(0, 2 * std::numbers::pi_v<float>)(random_);
  newStroke(false);
}

bool RandomStrokes::onShape(acre::Vec2 p) const {
  const int x = static_cast<int>(std::floor(p.x)) - minX_;
  const int y = static_cast<int>(std::floor(p.y)) - minY_;
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
  return on_[static_cast<size_t>(y) * width_ + x];
}

void RandomStrokes::newStroke(bool turnBack) {
  speed_ = std::uniform_real_distribution<float>(kSlowest, kFastest)(random_) * kFrame;
  left_ = std::uniform_real_distribution<float>(kShortestStroke, kLongestStroke)(random_);
  if (!turnBack) return;
  if (std::uniform_int_distribution<int>(1, kTurnBackOneIn)(random_) == 1)
    angle_ = std::uniform_real_distribution<float>(0, 2 * std::numbers::pi_v<float>)(random_);
  else
    angle_ += std::numbers::pi_v<float> +
              std::uniform_real_distribution<float>(-kTurnBackSpread, kTurnBackSpread)(random_);
}

acre::Vec2 RandomStrokes::next() {
  if (cells_.empty()) return at_;
  if (left_ <= 0) newStroke(true);
  auto ahead = [&](float angle) {
    return at_ + acre::Vec2{std::cos(angle), std::sin(angle)} * speed_;
  };
  auto fits = [&](float angle) {
    // The point a frame on and the way there both lie on the shape.
    return onShape(ahead(angle)) && onShape((at_ + ahead(angle)) * 0.5f);
  };
  if (!fits(angle_)) {
    // At the edge: the hand turns back inside the shape, the nearer the way back the likelier.
    bool turned = false;
    for (int i = 0; i < kTries && !turned; ++i) {
      newStroke(true);
      turned = fits(angle_);
    }
    if (!turned) {
      // A corner too tight for this speed: slower, in any direction that fits.
      for (int i = 0; i < kTries && !turned; ++i) {
        angle_ = std::uniform_real_distribution<float>(0, 2 * std::numbers::pi_v<float>)(random_);
        speed_ = kSlowest * kFrame;
        turned = fits(angle_);
      }
    }
    if (!turned) return at_;  // stays a frame, as a hand pauses
  }
  at_ = ahead(angle_);
  left_ -= speed_;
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

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}
