// The screen as a drawing target: the frame the director draws each step, in design points,
// drawn onto the surface by the renderer at end(). Without a renderer end() keeps the list
// only (a platform that draws it itself takes it).
#pragma once

#include "engine/node/DrawTarget.h"
#include "engine/render/Renderer.h"

namespace acre {

class Screen final : public DrawTarget {
 public:
  Screen() : DrawTarget(DrawList().clear) {}

  Size size() const override { return size_; }
  void setSize(Size size) { size_ = size; }
  void setRenderer(Renderer* renderer) { renderer_ = renderer; }

  // Room for as many quads as a frame like the last one, before it is drawn.
  void reserveQuads(size_t quads) { list_.reserveQuads(quads); }
  // The finished drawing, moved out (the screen starts empty at the next begin()).
  DrawList takeList() { return std::move(list_); }

 private:
  void present(bool) override {
    if (renderer_) renderer_->drawScreen(list_);
  }

  Size size_;
  Renderer* renderer_ = nullptr;
};

}  // namespace acre
