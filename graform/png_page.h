// A printed page as a PNG file: the page image the bands printed, 1920 x 2376 dots, one bit a
// dot (black where a dot is printed), with its resolution of 240 x 216 dots per inch recorded.
#pragma once

#include <string>

#include "graform/bands.h"
#include "platform/file.h"

namespace graform {

// The PNG file of one page into bytes.
bool EncodePng(const PageImage& image, std::string* png, std::string* error);

// Writes the page to path, created owner-only (0600), replacing a regular file of that name;
// a symbolic link, a directory or a device is refused.
platform::Status WritePngFile(const PageImage& image, const std::string& path);

// The file of page n (1 or 2) of a run given FILE: "-n" before FILE's extension
// ("form.png" gives "form-1.png"); without an extension "-n.png" is added.
std::string PngPagePath(const std::string& file, int n);

}  // namespace graform
