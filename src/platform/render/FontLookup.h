#pragma once
// Finds an installed font file through fontconfig, the way the desktop's
// own programs do, rather than at a path fixed when the game was built.

#include <string>

namespace tv {

// The interface's typeface, as fontconfig names it (Debian: fonts-dejavu-core).
inline constexpr const char* kInterfaceFontFamily = "DejaVu Sans";

// The file of the scalable font that fontconfig matches to family, or empty,
// with the reason in error, when fontconfig knows no font file at all. A
// missing family gives fontconfig's nearest match, so text is still drawn.
std::string findFontFile(const std::string& family = kInterfaceFontFamily, std::string* error = nullptr);

} // namespace tv
