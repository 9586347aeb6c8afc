// Runs the whole generation: pictures and sounds on a small pool of threads, then the
// particle files and the contact sheet. Output names come only from checked manifest lines.
#include "generate.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include "canvas.h"
#include "drawings.h"
#include "manifest.h"
#include "particles.h"
#include "pictures.h"
#include "png_file.h"
#include "sounds.h"

namespace acre::assetgen {
namespace fs = std::filesystem;
namespace {

// Turns a parsed manifest into files. Drawings and sound tools are checked first, then a pool of
// threads takes job numbers from one shared counter, sounds before pictures. Each picture is
// composed from its layers, written under a temporary name, renamed into place and, if a contact
// sheet is wanted, shrunk into its own slot for it. After the threads have joined, a single thread
// writes the particle files, prunes old output, draws the sheet and last of all leaves the stamp.
// Errors in the jobs go through one locked reporter that marks the run as failed without stopping
// the other jobs.
constexpr int kThumbW = 190;
constexpr int kThumbH = 110;
constexpr int kCellW = 200;
// The 30 pixels beyond the thumbnail's height are 5 above it and 25 below, where the two caption
// lines go.
constexpr int kCellH = 140;
constexpr int kSheetColumns = 14;

struct Thumb {
  int width = 0;
  int height = 0;
  std::vector<float> premul;  // r, g, b, a, premultiplied, 0..1
};

// Shrinks to fit 190x110 but never enlarges: 1024x512 gets the scale 190/1024 and becomes 190x95.
// A very thin picture still keeps at least one pixel each way.
Thumb thumbnail(const Canvas& c) {
  float scale = std::min(
      {1.0f, static_cast<float>(kThumbW) / c.width, static_cast<float>(kThumbH) / c.height});
  Thumb t;
  t.width = std::max(1, static_cast<int>(std::lround(c.width * scale)));
  t.height = std::max(1, static_cast<int>(std::lround(c.height * scale)));
  t.premul.assign(static_cast<size_t>(t.width) * t.height * 4, 0);
  // Box filter: every source pixel adds into the thumbnail pixel it falls in.
  std::vector<int> counts(static_cast<size_t>(t.width) * t.height, 0);
  for (int y = 0; y < c.height; ++y) {
    // The size was rounded, so the last source rows can land one past the end (a scaled height of
    // 100.3 gives 100 rows, yet y * scale may reach 100.1); the clamp keeps them in the last row.
    int ty = std::min(t.height - 1, static_cast<int>(y * scale));
    for (int x = 0; x < c.width; ++x) {
      int tx = std::min(t.width - 1, static_cast<int>(x * scale));
      const uint8_t* p = &c.rgba[(static_cast<size_t>(y) * c.width + x) * 4];
      float a = p[3] / 255.0f;
      float* q = &t.premul[(static_cast<size_t>(ty) * t.width + tx) * 4];
      // Colour is weighted by alpha before averaging, so the hidden colour of transparent pixels
      // does not bleed into the edges.
      q[0] += p[0] / 255.0f * a;
      q[1] += p[1] / 255.0f * a;
      q[2] += p[2] / 255.0f * a;
      q[3] += a;
      ++counts[static_cast<size_t>(ty) * t.width + tx];
    }
  }
  for (size_t i = 0; i < counts.size(); ++i) {
    // Rounding up can leave a last row or column that no source pixel fell into; the 1 avoids
    // dividing by zero there and it stays transparent.
    for (int k = 0; k < 4; ++k) t.premul[i * 4 + k] /= std::max(1, counts[i]);
  }
  return t;
}

// thumbs must run parallel to pics. A picture that could not be written has a 0x0 thumbnail, so
// its cell shows only the captions.
bool writeSheet(const std::string& path, const std::vector<PictureSpec>& pics,
                const std::vector<Thumb>& thumbs, const Font& font) {
  // Rounds up: 15 pictures need (15 + 13) / 14 = 2 rows. With no pictures this is 0, and the sheet
  // below still gets one row.
  int rows = (static_cast<int>(pics.size()) + kSheetColumns - 1) / kSheetColumns;
  Canvas sheet(kSheetColumns * kCellW, std::max(1, rows) * kCellH);
  for (int y = 0; y < sheet.height; ++y)
    for (int x = 0; x < sheet.width; ++x) sheet.set(x, y, Rgb{70, 70, 78}, 255);
  for (size_t i = 0; i < pics.size(); ++i) {
    int cx = static_cast<int>(i % kSheetColumns) * kCellW;
    int cy = static_cast<int>(i / kSheetColumns) * kCellH;
    const Thumb& t = thumbs[i];
    int ox = cx + (kCellW - t.width) / 2;
    int oy = cy + 5 + (kThumbH - t.height) / 2;
    for (int y = 0; y < t.height; ++y) {
      for (int x = 0; x < t.width; ++x) {
        // A checkerboard under each picture shows what is transparent.
        float bg = ((x / 8 + y / 8) % 2 == 0) ? 0.8f : 0.62f;
        const float* q = &t.premul[(static_cast<size_t>(y) * t.width + x) * 4];
        // The thumbnail is premultiplied, so its colour is added as it is and only the background
        // is scaled by what shows through. A fully transparent pixel becomes 0.8 * 255 = 204 or
        // 0.62 * 255 = 158.
        Rgb px{static_cast<int>(std::lround((q[0] + bg * (1 - q[3])) * 255)),
               static_cast<int>(std::lround((q[1] + bg * (1 - q[3])) * 255)),
               static_cast<int>(std::lround((q[2] + bg * (1 - q[3])) * 255))};
        sheet.set(ox + x, oy + y, px, 255);
      }
    }
    // The caption: the file and its size, and under it the label (what the picture shows).
    std::string caption =
        pics[i].name + "  " + std::to_string(pics[i].width) + "x" + std::to_string(pics[i].height);
    // Text shrinks in half steps from 12 until it fits the cell less 6 pixels. At 6 it is drawn
    // however wide it is.
    float px = 12;
    while (px > 6 && font.measure(caption, px) > kCellW - 6) px -= 0.5f;
    font.draw(sheet, caption, cx + kCellW / 2.0f, cy + kThumbH + 14.0f, px, Rgb{255, 255, 255},
              Rgb{40, 40, 45});
    if (!pics[i].label.empty()) {
      px = 11;
      while (px > 6 && font.measure(pics[i].label, px) > kCellW - 6) px -= 0.5f;
      font.draw(sheet, pics[i].label, cx + kCellW / 2.0f, cy + kThumbH + 27.0f, px,
                Rgb{255, 230, 140}, Rgb{40, 40, 45});
    }
  }
  // The sheet was filled opaque at the start, so its alpha is dropped and the file is written with
  // three channels.
  std::vector<unsigned char> rgb(static_cast<size_t>(sheet.width) * sheet.height * 3);
  for (size_t i = 0; i < rgb.size() / 3; ++i) {
    for (int k = 0; k < 3; ++k) rgb[i * 3 + k] = sheet.rgba[i * 4 + k];
  }
  return writePng(path, sheet.width, sheet.height, 3, rgb.data());
}

// One of the generator's own shapes painted into the layer's box (mirrored if it says so).
void paintOwnLayer(Canvas& c, const PictureSpec& p, const DrawingLayer& l) {
  // A stand-alone picture the size of the layer's box, painted by the same painter as a whole
  // picture. Without a box it takes the full picture size, and without a tint the picture's own
  // colour.
  PictureSpec sub;
  sub.width = std::max(1, static_cast<int>(std::lround(l.w > 0 ? l.w : p.width)));
  sub.height = std::max(1, static_cast<int>(std::lround(l.h > 0 ? l.h : p.height)));
  sub.shape = l.name;
  sub.colour = l.tint.empty() ? p.colour : l.tint;
  Canvas own = paintPicture(sub);
  blendOver(c, own, static_cast<int>(std::lround(l.x)), static_cast<int>(std::lround(l.y)), l.alpha,
            l.flip, l.vflip);
}

// The generator's own shape and the drawings of the sets, in the manifest's order. Without the
// sets only the generator's own shapes are painted.
Canvas compose(const PictureSpec& p, const DrawingSets* sets, std::string& why) {
  // The shape is painted even when layers follow, because the loop below decides where in the
  // stack it goes.
  Canvas shape = paintPicture(p);
  if (p.drawing.empty()) return shape;
  Canvas c(p.width, p.height);
  // Runs one step past the last layer so that the shape can also lie on top of them all. For "fe:a
  // + paint + own:b" shapeAt is 1: step 0 draws a, step 1 lays the shape over it and then draws b.
  for (size_t i = 0; i <= p.drawing.size(); ++i) {
    if (static_cast<int>(i) == p.shapeAt) {
      if (i == 0)
        c = shape;
      else
        blendOver(c, shape);
    }
    if (i == p.drawing.size()) break;
    if (p.drawing[i].set == "own") {
      paintOwnLayer(c, p, p.drawing[i]);
      continue;
    }
    if (!sets || !sets->has(p.drawing[i].set, p.drawing[i].name))
      continue;  // named before painting
    std::string w = renderDrawing(c, p.drawing[i], *sets);
    // Only the first problem is kept; the remaining layers are still drawn.
    if (!w.empty() && why.empty()) why = w;
  }
  return c;
}

bool writeText(const fs::path& path, const std::string& text) {
  // Written beside the target and renamed, so the final name does not appear with half the text in
  // it.
  fs::path tmp = path;
  tmp += ".part";
  {
    std::ofstream f(tmp, std::ios::binary);
    if (!(f << text)) return false;
  }
  // The stream's block has ended, so the file is flushed and closed before it is renamed.
  std::error_code ec;
  fs::rename(tmp, path, ec);
  return !ec;
}

// Removes generated files of an earlier run whose manifest line has gone.
void pruneStale(const fs::path& dir, const std::set<std::string>& keep) {
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(dir, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file()) continue;
    std::string ext = it->path().extension().string();
    // Other kinds of file in the folder are left alone. No manifest name can end in ".part", so
    // leftovers of a broken run go here.
    if (ext != ".png" && ext != ".plist" && ext != ".mp3" && ext != ".part") continue;
    // Forward slashes on every platform, to compare equal with the names in the manifest.
    std::string rel = fs::relative(it->path(), dir, ec).generic_string();
    if (!keep.count(rel)) fs::remove(it->path(), ec);
  }
}

}  // namespace

int generate(const Options& o) {
  std::ifstream in(o.manifestPath, std::ios::binary);
  if (!in) {
    std::cerr << "acre_assetgen: cannot read the manifest " << o.manifestPath << "\n";
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();
  Manifest m = parseManifest(text.str(), o.manifestPath);
  // Bad lines fail the run in the end, but the good ones are still made.
  bool failed = !m.errors.empty();
  for (const std::string& e : m.errors) std::cerr << e << "\n";

  std::error_code ec;
  fs::create_directories(o.outDir, ec);
  if (ec) {
    std::cerr << "acre_assetgen: cannot make the folder " << o.outDir << ": " << ec.message()
              << "\n";
    return 1;
  }
  Font font;
  if (!font.load(o.fontPath)) {
    std::cerr << "acre_assetgen: cannot read the font " << o.fontPath
              << "; the contact sheet is made without captions (fonts-dejavu-core)\n";
  }
  DrawingSets sets;
  bool haveSets = false;
  // The sets are loaded only if some layer uses them; "own" layers are painted without them.
  bool needSets = std::any_of(m.pictures.begin(), m.pictures.end(), [](const PictureSpec& p) {
    return std::any_of(p.drawing.begin(), p.drawing.end(),
                       [](const DrawingLayer& l) { return l.set != "own"; });
  });
  if (needSets) {
    std::vector<std::string> problems =
        o.drawingsDir.empty() ? std::vector<std::string>{"no drawing folder given (--drawings)"}
                              : sets.load(o.drawingsDir);
    haveSets = problems.empty();
    for (const std::string& why : problems) {
      std::cerr << "acre_assetgen: " << why
                << "; pictures are made with their own shapes only (scripts/fetch-drawings.sh "
                   "installs the sets)\n";
    }
  }
  if (haveSets) {
    // A drawing the sets do not hold is a bad line, named before anything is painted.
    for (const PictureSpec& p : m.pictures) {
      for (const DrawingLayer& l : p.drawing) {
        if (l.set == "own" || sets.has(l.set, l.name)) continue;
        std::cerr << o.manifestPath << ":" << p.line << ": no drawing \"" << l.name
                  << "\" in the set \"" << l.set << "\": " << p.name << "\n";
        failed = true;
      }
    }
  }
  std::vector<std::string> missing = missingSoundTools();
  bool makeSounds = missing.empty();
  if (!makeSounds && !m.sounds.empty()) {
    std::string names;
    for (const std::string& t : missing) names += (names.empty() ? "" : ", ") + t;
    std::cerr << "acre_assetgen: sounds not made: " << names
              << " not found (scripts/install-deps.sh installs them)\n";
  }

  // This is a global of the stb library, so it is set before any thread starts.
  stbi_write_png_compression_level = 6;
  // Sized in full beforehand: each worker writes only its own element, so no lock is needed and
  // nothing moves.
  std::vector<Thumb> thumbs(m.pictures.size());
  std::mutex errLock;
  // The lock guards the failed flag as well as the output, since several workers may report at
  // once.
  auto report = [&](const std::string& line) {
    std::lock_guard<std::mutex> hold(errLock);
    std::cerr << line << "\n";
    failed = true;
  };
  // Sounds first: they wait on other processes while the pictures keep the cores busy.
  size_t soundJobs = makeSounds ? m.sounds.size() : 0;
  // One range of numbers covers both kinds. With 3 sounds and 5 pictures, 0 to 2 are sounds and 3
  // to 7 are pictures, so job 3 is picture 0.
  size_t total = soundJobs + m.pictures.size();
  std::atomic<size_t> next{0};
  auto worker = [&]() {
    // The atomic increment hands each number to exactly one worker. A number past the end just
    // ends that worker's loop.
    for (size_t i = next++; i < total; i = next++) {
      if (i < soundJobs) {
        const SoundSpec& s = m.sounds[i];
        std::string why = makeSound(s, o.outDir);
        if (!why.empty()) {
          report(o.manifestPath + ":" + std::to_string(s.line) + ": sound " + s.name + ": " + why);
        }
        continue;
      }
      const PictureSpec& p = m.pictures[i - soundJobs];
      std::string why;
      Canvas c = compose(p, haveSets ? &sets : nullptr, why);
      // A layer that failed is reported, but the picture is still written with what could be
      // drawn.
      if (!why.empty()) report(o.manifestPath + ":" + std::to_string(p.line) + ": " + why);
      fs::path target = fs::path(o.outDir) / p.name;
      fs::path tmp = target;
      tmp += ".part";
      std::error_code wec;
      fs::create_directories(target.parent_path(), wec);
      if (!writePng(tmp.string(), c.width, c.height, 4, c.rgba.data())) {
        report(o.manifestPath + ":" + std::to_string(p.line) + ": cannot write " + target.string());
        continue;
      }
      fs::rename(tmp, target, wec);
      if (!o.sheetPath.empty()) thumbs[i - soundJobs] = thumbnail(c);
    }
  };
  unsigned jobs = o.jobs > 0 ? static_cast<unsigned>(o.jobs)
                             : std::max(2u, std::thread::hardware_concurrency());
  // hardware_concurrency may return 0, hence the floor of 2 above; a count asked for by the caller
  // is capped at 16 too.
  jobs = std::min<unsigned>(jobs, 16);
  std::vector<std::thread> pool;
  for (unsigned i = 0; i < jobs; ++i) pool.emplace_back(worker);
  // From here on only this thread runs, and every thumbnail is complete.
  for (std::thread& t : pool) t.join();

  for (const ParticleSpec& p : m.particles) {
    if (!writeText(fs::path(o.outDir) / p.name, particlePlist(p))) {
      report(o.manifestPath + ":" + std::to_string(p.line) + ": cannot write " + p.name);
    }
  }
  std::set<std::string> keep;
  for (const auto& p : m.pictures) keep.insert(p.name);
  for (const auto& p : m.particles) keep.insert(p.name);
  // Sounds are kept even when their tools are missing, so those made by an earlier run survive.
  for (const auto& s : m.sounds) keep.insert(s.name);
  // Must come before the sheet is written: a sheet inside the output folder is not in keep and
  // would be deleted.
  pruneStale(o.outDir, keep);

  if (!o.sheetPath.empty()) {
    fs::create_directories(fs::path(o.sheetPath).parent_path(), ec);
    if (!writeSheet(o.sheetPath, m.pictures, thumbs, font)) {
      report("acre_assetgen: cannot write the contact sheet " + o.sheetPath);
    }
  }
  // A manifest without sounds or set drawings does not need the tools or the sets to earn its
  // stamp.
  if (!failed && !o.stampPath.empty() && (makeSounds || m.sounds.empty()) &&
      (haveSets || !needSets)) {
    // A run without the sound tools or the drawing sets leaves no stamp, so the build tries
    // again once they exist.
    if (!writeText(o.stampPath, "generated\n")) {
      report("acre_assetgen: cannot write " + o.stampPath);
    }
  }
  return failed ? 1 : 0;
}

}  // namespace acre::assetgen
