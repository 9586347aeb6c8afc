// The desktop's photo gallery: a photo is copied into the user's pictures folder under a new
// name (Acreland-1.png, Acreland-2.png, ...); a picture already there is never overwritten.
//
//   if (auto saved = acre::desktop::saveToGallery(writable / "ImageSave.png", pictures))
//     std::cout << "saved " << *saved << "\n";
#pragma once

#include <filesystem>
#include <optional>

namespace acre::desktop {

// The new file, or nothing with one error line (no photo, folder not writable, disk full); a
// partly written copy is removed. The folder is made when it is missing.
std::optional<std::filesystem::path> saveToGallery(const std::filesystem::path& photo,
                                                   const std::filesystem::path& folder);

}  // namespace acre::desktop
