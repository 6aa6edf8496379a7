#pragma once
// Reads the Windows bitmap files the program carries as resources (the
// window icon): uncompressed, 24 or 32 bits per pixel, bottom-up or top-down,
// the 32-bit kind with or without an alpha mask. Decoding them here spares
// the toolkit's image readers, which would load every image format plug-in
// on the system to read one small icon.

#include <optional>
#include <string_view>

#include "platform/services.h"

namespace kv::platform {

// The picture as 0xAARRGGBB pixels, top row first (alpha 0xFF where the file
// has none); nothing for a file of another kind or a damaged one.
std::optional<Image> decodeBitmapFile(std::string_view bytes);

}  // namespace kv::platform
