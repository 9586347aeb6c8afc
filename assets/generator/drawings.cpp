// Reads the iconify drawing sets and renders one drawing into a picture's box with librsvg.
// Each drawing is fitted by its ink (the drawn outline, without the set's padding), so a drawing
// anchored at the bottom of its box stands on the box's bottom edge.
#include "drawings.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "pictures.h"

namespace acre::assetgen {
namespace {

// Six significant digits without trailing zeros, so 16.0 is written as "16" in the SVG attributes.
std::string fmt(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.6g", v);
  return buf;
}

// Straight RGBA from cairo's premultiplied native-endian ARGB.
void unpremultiply(uint32_t px, int& r, int& g, int& b, int& a) {
  // Alpha 0 returns early because the steps below divide by it. A premultiplied 64 at alpha 128
  // becomes 64 * 255 / 128 = 127, and the cap at 255 covers a channel larger than its alpha.
  a = static_cast<int>(px >> 24);
  if (a == 0) {
    r = g = b = 0;
    return;
  }
  r = std::min(255, static_cast<int>(((px >> 16) & 0xff) * 255 / a));
  g = std::min(255, static_cast<int>(((px >> 8) & 0xff) * 255 / a));
  b = std::min(255, static_cast<int>((px & 0xff) * 255 / a));
}

}  // namespace

// Each set is read on its own: a failure adds a line to the problems and moves on to the next set.
// The prefix goes into the key, so the same name can exist in both sets.
std::vector<std::string> DrawingSets::load(const std::string& dir) {
  std::vector<std::string> problems;
  const std::pair<const char*, const char*> sets[] = {{"fe", "fluent-emoji-flat"},
                                                      {"noto", "noto"}};
  for (const auto& [prefix, folder] : sets) {
    std::string path = dir + "/" + folder + "/icons.json";
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      problems.push_back("cannot read the drawing set " + path);
      continue;
    }
    // Exceptions are turned off here, so malformed text yields a discarded value, which the next
    // test reports.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("icons") || !j["icons"].is_object()) {
      problems.push_back("the drawing set " + path + " is not iconify JSON");
      continue;
    }
    // The file's own size and offset apply to each icon that doesn't state one; 16 x 16 at 0, 0
    // applies where the file is silent too.
    double defW = j.value("width", 16.0);
    double defH = j.value("height", 16.0);
    double defL = j.value("left", 0.0);
    double defT = j.value("top", 0.0);
    auto iconOf = [&](const nlohmann::json& e) {
      Icon ic;
      ic.body = e.value("body", std::string());
      ic.width = e.value("width", defW);
      ic.height = e.value("height", defH);
      ic.left = e.value("left", defL);
      ic.top = e.value("top", defT);
      ic.hFlip = e.value("hFlip", false);
      ic.vFlip = e.value("vFlip", false);
      return ic;
    };
    for (const auto& [name, e] : j["icons"].items()) {
      if (e.is_object() && e.contains("body") && e["body"].is_string())
        icons_[std::string(prefix) + ":" + name] = iconOf(e);
    }
    // An alias is its parent drawing, perhaps mirrored.
    if (j.contains("aliases") && j["aliases"].is_object()) {
      for (const auto& [name, e] : j["aliases"].items()) {
        if (!e.is_object() || !e.contains("parent") || !e["parent"].is_string()) continue;
        // The parent is looked up among the drawings already stored, so the icons must be read
        // before the aliases. An alias whose parent isn't found is skipped.
        auto parent = icons_.find(std::string(prefix) + ":" + e["parent"].get<std::string>());
        if (parent == icons_.end()) continue;
        Icon ic = parent->second;
        // The flips combine as exclusive or: a mirrored alias of a mirrored parent comes out
        // unmirrored. Body, size and offset stay the parent's.
        ic.hFlip = ic.hFlip != e.value("hFlip", false);
        ic.vFlip = ic.vFlip != e.value("vFlip", false);
        icons_[std::string(prefix) + ":" + name] = ic;
      }
    }
  }
  return problems;
}

bool DrawingSets::has(const std::string& set, const std::string& name) const {
  return icons_.count(set + ":" + name) > 0;
}

std::string DrawingSets::svg(const std::string& set, const std::string& name) const {
  auto it = icons_.find(set + ":" + name);
  if (it == icons_.end()) return "";
  const Icon& ic = it->second;
  std::string body = ic.body;
  if (ic.hFlip || ic.vFlip) {
    // Mirrors within the view box by mapping x to 2 * left + width - x. With left 0 and width 32,
    // x 5 lands on 27, so the view box can stay as it is.
    std::string t = "translate(" + fmt(ic.hFlip ? 2 * ic.left + ic.width : 0) + " " +
                    fmt(ic.vFlip ? 2 * ic.top + ic.height : 0) + ") scale(" +
                    (ic.hFlip ? "-1" : "1") + " " + (ic.vFlip ? "-1" : "1") + ")";
    body = "<g transform=\"" + t + "\">" + body + "</g>";
  }
  // Width and height repeat the view box's size, so one drawing unit is one pixel of the intrinsic
  // size that renderDrawing asks for.
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
         "viewBox=\"" +
         fmt(ic.left) + " " + fmt(ic.top) + " " + fmt(ic.width) + " " + fmt(ic.height) +
         "\" width=\"" + fmt(ic.width) + "\" height=\"" + fmt(ic.height) + "\">" + body + "</svg>";
}

std::string renderDrawing(Canvas& canvas, const DrawingLayer& l, const DrawingSets& sets) {
  std::string doc = sets.svg(l.set, l.name);
  if (doc.empty()) return "no drawing \"" + l.name + "\" in the set \"" + l.set + "\"";
  GError* err = nullptr;
  RsvgHandle* handle =
      rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(doc.data()), doc.size(), &err);
  if (!handle) {
    std::string why = std::string("librsvg cannot read \"") + l.name +
                      "\": " + (err ? err->message : "unknown error");
    // The message has been copied into the string by now, so the error can be freed.
    if (err) g_error_free(err);
    return why;
  }
  gdouble docW = 0;
  gdouble docH = 0;
  rsvg_handle_get_intrinsic_size_in_pixels(handle, &docW, &docH);
  RsvgRectangle whole{0, 0, docW, docH};
  RsvgRectangle ink{};
  RsvgRectangle logical{};
  // A null id measures the whole document. If that fails or nothing is drawn, the full page stands
  // in for the ink, which also keeps the divisions by its size below from meeting zero.
  if (!rsvg_handle_get_geometry_for_layer(handle, nullptr, &whole, &ink, &logical, nullptr) ||
      ink.width <= 0 || ink.height <= 0) {
    ink = whole;
  }
  double bx = l.x;
  double by = l.y;
  // A width or height of 0 or less means the canvas's own.
  double bw = l.w > 0 ? l.w : canvas.width;
  double bh = l.h > 0 ? l.h : canvas.height;
  // The drawing's size in the box: fitted (or stretched), then scaled about the box's middle.
  double sx = bw / ink.width;
  double sy = bh / ink.height;
  // The smaller factor keeps the proportions. Ink of 20 x 10 in a 100 x 100 box gives factors 5
  // and 10, so 5 is used and the drawing is 100 x 50: 25 down from the box's top when centred, 50
  // when anchored at the bottom.
  if (!l.fill) sx = sy = std::min(sx, sy);
  sx *= l.scale;
  sy *= l.scale;
  double tw = ink.width * sx;
  double th = ink.height * sy;
  double tx = bx + (bw - tw) / 2;
  double ty = by + (bh - th) / 2;
  using A = DrawingLayer::Anchor;
  // An anchor replaces the centring on its own axis only. It comes after the scaling, so the
  // anchored edge holds even when the scale makes the drawing overhang the box.
  if (l.anchor == A::Bottom) ty = by + bh - th;
  if (l.anchor == A::Top) ty = by;
  if (l.anchor == A::Left) tx = bx;
  if (l.anchor == A::Right) tx = bx + bw - tw;

  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, canvas.width, canvas.height);
  cairo_t* cr = cairo_create(surface);
  // Cairo applies these to the drawing in reverse order: the ink's corner goes to the origin, then
  // it is sized, centred, mirrored, turned and moved to its place. Sizing before turning keeps a
  // stretched drawing from being skewed.
  cairo_translate(cr, tx + tw / 2, ty + th / 2);
  cairo_rotate(cr, l.rotate * M_PI / 180);
  cairo_scale(cr, l.flip ? -1 : 1, l.vflip ? -1 : 1);
  cairo_translate(cr, -tw / 2, -th / 2);
  cairo_scale(cr, sx, sy);
  cairo_translate(cr, -ink.x, -ink.y);
  // The viewport must be the one the ink was measured in, or the offsets above would not match.
  bool ok = rsvg_handle_render_document(handle, cr, &whole, &err);
  cairo_destroy(cr);
  g_object_unref(handle);
  std::string why;
  if (!ok) {
    why = std::string("librsvg cannot draw \"") + l.name + "\": " + (err ? err->message : "");
    if (err) g_error_free(err);
  } else {
    // Cairo requires a flush before the pixels are read directly.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // Rows may be padded, so each is found by the stride and not by width * 4.
    int stride = cairo_image_surface_get_stride(surface);
    bool tinted = !l.tint.empty();
    Rgb tint = tinted ? familyColour(l.tint) : Rgb{};
    for (int y = 0; y < canvas.height; ++y) {
      const uint32_t* row =
          reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
      for (int x = 0; x < canvas.width; ++x) {
        int r, g, b, a;
        unpremultiply(row[x], r, g, b, a);
        if (a == 0) continue;
        Rgb c{r, g, b};
        if (tinted) {
          // The tint takes the drawing's light and shade: its brightness scales the colour.
          float lum = (0.3f * r + 0.59f * g + 0.11f * b) / 255.0f;
          // Black gives 0.3 of the tint, mid grey 0.85, and white would give 1.4 but is held at
          // 1.3. A tint channel of 200 then reaches 260 and is capped at 255.
          float k = std::min(1.3f, 0.3f + 1.1f * lum);
          c = {std::min(255, static_cast<int>(tint.r * k)),
               std::min(255, static_cast<int>(tint.g * k)),
               std::min(255, static_cast<int>(tint.b * k))};
        }
        canvas.blend(x, y, c, a / 255.0f * l.alpha);
      }
    }
  }
  cairo_surface_destroy(surface);
  return why;
}

}  // namespace acre::assetgen
