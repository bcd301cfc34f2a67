#pragma once

#include "engine/audio/audio_clip.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Rendered sounds kept in a file between runs, so that start-up need not synthesise them again. The
/// file names the recipes it was rendered from (`key`) and carries a checksum; anything that does not
/// match in full is ignored.
namespace SoundCache {

/// The clips in `file` when it holds exactly the clips `names` (in that order) rendered under `key`,
/// intact; nothing when it is missing, damaged, for other recipes or for other clips.
std::optional<std::vector<engine::ClipPtr>> read(const std::filesystem::path& file, std::string_view key,
                                                 const std::vector<std::string>& names);

/// Writes the clips under `key`, through a temporary file renamed into place so that a reader never
/// sees half a file; false when it cannot.
bool write(const std::filesystem::path& file, std::string_view key,
           const std::vector<engine::ClipPtr>& clips);

} // namespace SoundCache
