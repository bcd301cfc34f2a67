/*
 * Converts between an AudioClip's float samples and a RIFF/WAVE file of 16-bit PCM. Writing emits
 * a fixed 44-byte header and then the samples, field by field through the put helpers. Reading
 * loads the entire file into memory, walks its chunks with the get helpers and returns at the
 * first data chunk that follows a usable format chunk. The helpers handle one byte at a time, so
 * the little-endian order on disk does not depend on the machine.
 */
#include "engine/audio/wav_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace engine {

namespace {

void put32(std::ofstream& out, std::uint32_t v) {
    const char b[4] = {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff),
                       static_cast<char>((v >> 16) & 0xff), static_cast<char>((v >> 24) & 0xff)};
    out.write(b, 4);
}
void put16(std::ofstream& out, std::uint16_t v) {
    const char b[2] = {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff)};
    out.write(b, 2);
}
std::uint32_t get32(const unsigned char* p) {
    // The top byte becomes unsigned before the shift, because 0x80 or more shifted by 24 does not
    // fit in an int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t get16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

} // namespace

bool writeWav(const std::filesystem::path& path, const AudioClip& clip) {
    std::ofstream out(path, std::ios::binary);
    if (!out) {
        return false;
    }
    const auto channels = static_cast<std::uint16_t>(clip.channels);
    const auto dataBytes = static_cast<std::uint32_t>(clip.samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte prefix: 44 header bytes minus 8 gives 36, plus the
    // sample data.
    put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);
    put16(out, channels);
    put32(out, static_cast<std::uint32_t>(clip.sampleRate));
    // Bytes per second: 44100 Hz in stereo gives 44100 * 2 * 2 = 176400.
    put32(out, static_cast<std::uint32_t>(clip.sampleRate) * channels * 2);
    put16(out, static_cast<std::uint16_t>(channels * 2));
    put16(out, 16);
    out.write("data", 4);
    put32(out, dataBytes);
    for (float s : clip.samples) {
        // Clamping first keeps out-of-range samples from wrapping in the 16-bit cast: 1.5 is
        // stored as 32767, not as a negative value.
        const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
    return static_cast<bool>(out);
}

std::optional<AudioClip> readWav(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        return std::nullopt;
    }
    AudioClip clip;
    clip.name = path.stem().string();
    bool haveFormat = false;
    std::size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        const std::uint32_t size = get32(&bytes[pos + 4]);
        const unsigned char* body = &bytes[pos + 8];
        // A chunk may claim more bytes than the file holds, so a truncated data chunk yields the
        // samples that are present.
        const std::size_t available = std::min<std::size_t>(size, bytes.size() - pos - 8);
        if (std::memcmp(&bytes[pos], "fmt ", 4) == 0 && available >= 16) {
            if (get16(body) != 1 || get16(body + 14) != 16) {
                return std::nullopt;
            }
            clip.channels = get16(body + 2);
            clip.sampleRate = static_cast<int>(get32(body + 4));
            // With zero channels the format does not count, so a following data chunk is skipped.
            haveFormat = clip.channels > 0;
        } else if (std::memcmp(&bytes[pos], "data", 4) == 0 && haveFormat) {
            clip.samples.resize(available / 2);
            for (std::size_t i = 0; i < clip.samples.size(); ++i) {
                clip.samples[i] =
                    static_cast<float>(static_cast<std::int16_t>(get16(body + 2 * i))) / 32768.0f;
            }
            return clip;
        }
        pos += 8 + size + (size & 1);
    }
    return std::nullopt;
}

} // namespace engine
