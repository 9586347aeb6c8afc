// The error line of an asset that could not be had.
#include "engine/files/AssetSource.h"

#include "engine/base/Log.h"

namespace acre {

void logAssetProblem(const std::string& kind, const std::string& name, AssetStatus status,
                     const std::string& why) {
  if (status == AssetStatus::Missing) {
    logError("missing " + kind + ": " + name);
  } else if (status == AssetStatus::Unreadable) {
    logError("unreadable " + kind + ": " + name + (why.empty() ? "" : ": " + why));
  }
}

}  // namespace acre
