// The asset generator as a whole: reads the manifest and writes every picture, particle file
// and sound into one folder, plus a contact sheet of all pictures for review.
#pragma once

#include <string>

namespace acre::assetgen {

struct Options {
  std::string manifestPath;
  std::string outDir;
  std::string sheetPath;  // empty: no contact sheet
  std::string stampPath;  // written only when every asset was made, sounds included
  // The installed drawing sets (scripts/fetch-drawings.sh): "<dir>/fluent-emoji-flat/icons.json"
  // and "<dir>/noto/icons.json". Empty or unreadable: the pictures get only their own shapes.
  std::string drawingsDir;
  std::string fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  int jobs = 0;  // 0: one per core
};

// Returns 0 when everything the manifest names was made (a missing sound tool or drawing set
// only warns, and leaves no stamp),
// 1 when a manifest line was bad or something could not be written. Errors go to stderr,
// one line each; whatever can be made is made.
int generate(const Options& options);

}  // namespace acre::assetgen
