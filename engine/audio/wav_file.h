#pragma once

#include "engine/audio/audio_clip.h"

#include <filesystem>
#include <optional>

namespace engine {

/// Writes a clip as a 16-bit PCM WAV file. Returns false if the file cannot be written.
bool writeWav(const std::filesystem::path& path, const AudioClip& clip);
/// Reads a 16-bit PCM WAV file; nullopt if it is missing or not in that format.
std::optional<AudioClip> readWav(const std::filesystem::path& path);

} // namespace engine
