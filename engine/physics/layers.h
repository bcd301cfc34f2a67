#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Named physics layers of one physics world and which pairs of them touch. Layer 0 is "Default";
/// every pair of layers collides until told otherwise. An object's layer is `GameObject::layer()`.
class Layers {
public:
    static constexpr int kCount = 32;
    static constexpr int kDefault = 0;
    /// A mask that lets every layer through.
    static constexpr std::uint32_t kAll = 0xFFFFFFFFu;

    Layers();

    /// The index of the named layer; a new name takes the next free index (-1 when all are taken).
    int layer(std::string_view name);
    /// The index of the named layer, or -1 when no layer has that name.
    int find(std::string_view name) const;
    /// The name of a layer, empty for an unnamed or invalid index.
    const std::string& name(int layer) const;
    /// The mask holding only the named layer (0 for an unknown name).
    std::uint32_t mask(std::string_view name) const;

    /// Sets whether colliders on layers `a` and `b` touch at all (contacts and triggers).
    void setCollides(int a, int b, bool collides);
    bool collides(int a, int b) const;

private:
    std::vector<std::string> names_;
    std::array<std::uint32_t, kCount> matrix_{};
};

} // namespace engine
