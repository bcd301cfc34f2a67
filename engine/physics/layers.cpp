/*
 * Maps layer names to indices, by their position in `names_`, and keeps one row of collision bits
 * per layer in `matrix_`. Both halves of the matrix are written together, so the order of a pair
 * does not matter.
 */
#include "engine/physics/layers.h"

#include <algorithm>

namespace engine {
namespace {

// An index out of range counts as the default layer, which keeps array accesses and shifts in
// bounds.
int valid(int layer) {
    return layer >= 0 && layer < Layers::kCount ? layer : Layers::kDefault;
}

} // namespace

Layers::Layers() : names_{"Default"} {
    matrix_.fill(kAll);
}

int Layers::layer(std::string_view name) {
    if (int found = find(name); found >= 0) {
        return found;
    }
    if (names_.size() >= static_cast<std::size_t>(kCount)) {
        return -1;
    }
    names_.emplace_back(name);
    return static_cast<int>(names_.size()) - 1;
}

int Layers::find(std::string_view name) const {
    auto it = std::find(names_.begin(), names_.end(), name);
    return it == names_.end() ? -1 : static_cast<int>(it - names_.begin());
}

// The reference points into `names_`, so adding a layer can invalidate it.
const std::string& Layers::name(int layer) const {
    static const std::string none;
    return layer >= 0 && layer < static_cast<int>(names_.size()) ? names_[static_cast<std::size_t>(layer)]
                                                                 : none;
}

std::uint32_t Layers::mask(std::string_view name) const {
    int found = find(name);
    return found < 0 ? 0u : 1u << found;
}

void Layers::setCollides(int a, int b, bool collides) {
    a = valid(a);
    b = valid(b);
    if (collides) {
        // setCollides(1, 3, true) sets bit 3 in row 1 and bit 1 in row 3.
        matrix_[a] |= 1u << b;
        matrix_[b] |= 1u << a;
    } else {
        matrix_[a] &= ~(1u << b);
        matrix_[b] &= ~(1u << a);
    }
}

bool Layers::collides(int a, int b) const {
    return (matrix_[valid(a)] >> valid(b)) & 1u;
}

} // namespace engine
