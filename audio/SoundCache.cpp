/*
 * Saves clips to a binary file and loads them back only if every check passes. write() sends the
 * header and clips through Writer, which hashes the bytes as they go out; read() takes the same
 * fields in the same order through Reader, which hashes them again and compares the sums at the
 * end. A change to the fields, their widths or their order has to be made in both functions.
 */
#include "audio/SoundCache.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <system_error>
#include <unistd.h>

namespace SoundCache {
namespace {

// Layout: magic, key, clip count, then per clip its name, sample rate, channels, sample count and
// samples (native floats), then a checksum of everything before it.
constexpr char kMagic[8] = {'C',
                            'B',
                            'S',
                            'N',
                            'D',
                            '1',
                            std::endian::native == std::endian::little ? 'L' : 'B',
                            static_cast<char>(sizeof(float))};
constexpr std::uint64_t kMaxSamples = 1ull << 26; // 256 MB of floats: far above any real sound
// Checked before the string is resized, so a damaged length cannot ask for a huge allocation.
constexpr std::uint32_t kMaxText = 4096;

/// A 64-bit checksum fed in pieces, eight bytes at a time where it can.
class Checksum {
public:
    // The result depends on how the data is cut into calls, because leftover bytes are mixed one
    // by one: eight bytes in one call make one mix, but two calls of four make eight. Reader and
    // Writer must therefore pass the same pieces.
    void add(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (; size >= 8; bytes += 8, size -= 8) {
            std::uint64_t word;
            std::memcpy(&word, bytes, 8);
            mix(word);
        }
        for (; size > 0; ++bytes, --size) {
            mix(*bytes);
        }
    }
    std::uint64_t value() const { return h_; }

private:
    void mix(std::uint64_t v) {
        h_ ^= v + 0x9e3779b97f4a7c15ull + (h_ << 6) + (h_ >> 2);
        h_ *= 0x100000001b3ull;
    }
    std::uint64_t h_ = 0xcbf29ce484222325ull;
};

class Reader {
public:
    // The error-code form of file_size does not throw for a missing file; the failure ends up in
    // ok_, and bytes() then refuses every read.
    explicit Reader(const std::filesystem::path& file) : in_(file, std::ios::binary) {
        std::error_code ec;
        left_ = std::filesystem::file_size(file, ec);
        ok_ = in_.good() && !ec;
    }
    bool ok() const { return ok_; }
    // A failure is permanent: once ok_ is false, later reads return false without touching their
    // output. The size is compared with what is left in the file before reading.
    bool bytes(void* out, std::uint64_t size) {
        if (!ok_ || size > left_ || !in_.read(static_cast<char*>(out), static_cast<std::streamsize>(size))) {
            return ok_ = false;
        }
        left_ -= size;
        sum_.add(out, size);
        return true;
    }
    template <class T> bool value(T& out) { return bytes(&out, sizeof(T)); }
    bool text(std::string& out) {
        std::uint32_t size = 0;
        if (!value(size) || size > kMaxText) {
            return ok_ = false;
        }
        out.resize(size);
        return bytes(out.data(), size);
    }
    std::uint64_t left() const { return left_; }
    /// Reads the stored checksum and compares it with what was read; true when it is the end too.
    bool checksumMatches() {
        // Taken before the read below, since bytes() also adds the stored checksum to sum_.
        const std::uint64_t expected = sum_.value();
        std::uint64_t stored = 0;
        return bytes(&stored, sizeof stored) && stored == expected && left_ == 0;
    }

private:
    std::ifstream in_;
    std::uint64_t left_ = 0;
    bool ok_ = false;
    Checksum sum_;
};

class Writer {
public:
    explicit Writer(const std::filesystem::path& file) : out_(file, std::ios::binary | std::ios::trunc) {}
    void bytes(const void* data, std::size_t size) {
        out_.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
        sum_.add(data, size);
    }
    template <class T> void value(const T& v) { bytes(&v, sizeof(T)); }
    void text(std::string_view s) {
        value(static_cast<std::uint32_t>(s.size()));
        bytes(s.data(), s.size());
    }
    bool finish() {
        const std::uint64_t sum = sum_.value();
        // Written directly and not through bytes(), so that the checksum does not include itself.
        // Stream errors persist, so the flush result below also reports an earlier write that
        // failed.
        out_.write(reinterpret_cast<const char*>(&sum), sizeof sum);
        return static_cast<bool>(out_.flush());
    }

private:
    std::ofstream out_;
    Checksum sum_;
};

} // namespace

std::optional<std::vector<engine::ClipPtr>> read(const std::filesystem::path& file, std::string_view key,
                                                 const std::vector<std::string>& names) {
    Reader in(file);
    char magic[sizeof kMagic];
    std::string storedKey;
    std::uint32_t count = 0;
    // The reads must stay in file order, and the chain stops at the first mismatch. Another key is
    // thus rejected before any clip is loaded.
    if (!in.ok() || !in.bytes(magic, sizeof magic) || std::memcmp(magic, kMagic, sizeof magic) != 0 ||
        !in.text(storedKey) || storedKey != key || !in.value(count) || count != names.size()) {
        return std::nullopt;
    }
    std::vector<engine::ClipPtr> clips;
    for (const std::string& name : names) {
        auto clip = std::make_shared<engine::AudioClip>();
        std::int32_t rate = 0, channels = 0;
        std::uint64_t samples = 0;
        // The order of the tests matters: channels is known to be at least 1 before it divides,
        // and samples is capped before it is multiplied by the size of a float. A stereo clip of 5
        // samples fails, as 5 % 2 is 1. The last test keeps the resize below within what the file
        // can really hold.
        if (!in.text(clip->name) || clip->name != name || !in.value(rate) || !in.value(channels) ||
            !in.value(samples) || rate <= 0 || channels < 1 || channels > 2 || samples % channels != 0 ||
            samples > kMaxSamples || samples * sizeof(float) > in.left()) {
            return std::nullopt;
        }
        clip->sampleRate = rate;
        clip->channels = channels;
        clip->samples.resize(samples);
        if (!in.bytes(clip->samples.data(), samples * sizeof(float))) {
            return std::nullopt;
        }
        for (float s : clip->samples) {
            // Written as a negation so that NaN, for which every comparison is false, is rejected
            // too.
            if (!(std::fabs(s) <= 1.0f)) {
                return std::nullopt;
            }
        }
        clips.push_back(std::move(clip));
    }
    if (!in.checksumMatches()) {
        return std::nullopt;
    }
    return clips;
}

bool write(const std::filesystem::path& file, std::string_view key,
           const std::vector<engine::ClipPtr>& clips) {
    std::error_code ec;
    // An error here is not checked, because opening the temporary file then fails and finish()
    // reports it.
    std::filesystem::create_directories(file.parent_path(), ec);
    // The name is extended in place, so the file lies in the same directory and can be renamed
    // over the target. The process id keeps two running processes from writing to the same
    // temporary file.
    const std::filesystem::path temporary = file.string() + ".tmp" + std::to_string(getpid());
    {
        // The enclosing block closes the stream before the rename.
        Writer out(temporary);
        out.bytes(kMagic, sizeof kMagic);
        out.text(key);
        out.value(static_cast<std::uint32_t>(clips.size()));
        for (const auto& clip : clips) {
            out.text(clip->name);
            out.value(static_cast<std::int32_t>(clip->sampleRate));
            out.value(static_cast<std::int32_t>(clip->channels));
            out.value(static_cast<std::uint64_t>(clip->samples.size()));
            out.bytes(clip->samples.data(), clip->samples.size() * sizeof(float));
        }
        if (!out.finish()) {
            std::filesystem::remove(temporary, ec);
            return false;
        }
    }
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

} // namespace SoundCache
