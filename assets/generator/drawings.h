// The drawing sets: iconify JSON files of SVG drawings (Fluent Emoji flat as "fe", Noto Emoji as
// "noto"), read with nlohmann-json and rendered with librsvg on cairo into a picture's box.
// Usage: DrawingSets sets; sets.load(dir); renderDrawing(canvas, layer, sets);
#pragma once

#include <map>
#include <string>
#include <vector>

#include "canvas.h"
#include "manifest.h"

namespace acre::assetgen {

class DrawingSets {
 public:
  // Reads "<dir>/fluent-emoji-flat/icons.json" and "<dir>/noto/icons.json". Returns the
  // reasons a set could not be read, one line each; the sets that could be read are kept.
  std::vector<std::string> load(const std::string& dir);
  bool has(const std::string& set, const std::string& name) const;
  bool loadedAny() const { return !icons_.empty(); }
  // The drawing as a whole SVG document whose view box is the drawing's own, or "".
  std::string svg(const std::string& set, const std::string& name) const;

 private:
  struct Icon {
    std::string body;
    double left = 0;
    double top = 0;
    double width = 16;
    double height = 16;
    bool hFlip = false;
    bool vFlip = false;
  };
  std::map<std::string, Icon> icons_;  // "set:name"
};

// Renders one layer into its box of the picture and blends it over what is there.
// Returns "" or why the layer could not be drawn (the canvas is then left as it was).
std::string renderDrawing(Canvas& canvas, const DrawingLayer& layer, const DrawingSets& sets);

}  // namespace acre::assetgen
