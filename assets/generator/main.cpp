// acre_assetgen: makes the game's assets from the manifest.
// Usage: acre_assetgen --manifest assets/manifest --out build/assets [--sheet sheet.png]
//        [--drawings DIR] [--font DejaVuSans-Bold.ttf] [--jobs N] [--stamp FILE]
#include <cstdlib>
#include <iostream>
#include <string>

#include "generate.h"

// Fills the options from the command line and hands them to the generator, whose result becomes
// the exit code. Bad usage exits with 2, which keeps it apart from the 1 of a failed generation.
int main(int argc, char** argv) {
  acre::assetgen::Options o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the argument after the current one and moves i past it, so the loop does not read it
    // as an option. It must be called at most once per option.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::cerr << "acre_assetgen: " << a << " needs a value\n";
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--manifest")
      o.manifestPath = value();
    else if (a == "--out")
      o.outDir = value();
    else if (a == "--sheet")
      o.sheetPath = value();
    else if (a == "--drawings")
      o.drawingsDir = value();
    else if (a == "--font")
      o.fontPath = value();
    else if (a == "--stamp")
      o.stampPath = value();
    else if (a == "--jobs")
      o.jobs = std::atoi(value().c_str());
    else {
      std::cerr << "acre_assetgen: unknown argument " << a << "\n";
      return 2;
    }
  }
  if (o.manifestPath.empty() || o.outDir.empty()) {
    std::cerr << "usage: acre_assetgen --manifest FILE --out DIR [--sheet FILE] [--drawings DIR] "
                 "[--font FILE] "
                 "[--jobs N] [--stamp FILE]\n";
    return 2;
  }
  return acre::assetgen::generate(o);
}
