// The engine's sprite draw calls are interposed here: the bench executable defines the SDL entry
// points, so the engine (linked statically into it) calls these, which forward to SDL's own through
// dlsym(RTLD_NEXT) and, while capturing, record the call.
#include "bench/sdl_capture.h"

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>

namespace {

using CopyF = int (*)(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_FRect*);
using CopyExF = int (*)(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_FRect*, double,
                        const SDL_FPoint*, SDL_RendererFlip);
using Geometry = int (*)(SDL_Renderer*, SDL_Texture*, const SDL_Vertex*, int, const int*, int);

// RTLD_NEXT searches the libraries loaded after this executable, which skips the functions of the
// same name defined below. A missing symbol aborts, as there would be nothing to forward to.
template <class Fn> Fn real(const char* name) {
    void* symbol = dlsym(RTLD_NEXT, name);
    if (!symbol) {
        std::fprintf(stderr, "curbside_bench: no %s in SDL\n", name);
        std::abort();
    }
    return reinterpret_cast<Fn>(symbol);
}

// The lookup runs on the first call and is then kept, so later draws pay only for an indirect
// call. The two getters below work the same way.
CopyF realCopyF() {
    static const CopyF fn = real<CopyF>("SDL_RenderCopyF");
    return fn;
}
CopyExF realCopyExF() {
    static const CopyExF fn = real<CopyExF>("SDL_RenderCopyExF");
    return fn;
}
Geometry realGeometry() {
    static const Geometry fn = real<Geometry>("SDL_RenderGeometry");
    return fn;
}

// Shared by the entry points and the capture functions without a lock, so capturing and drawing
// belong on one thread.
bool capturing = false;
std::vector<bench::DrawCommand> captured;

// The rectangles are copied because the caller's pointers need not outlive the call. Tint and
// blend mode live in the texture, and the next sprite may change them, so they are read now.
bench::DrawCommand record(bench::DrawCommand::Kind kind, SDL_Texture* texture, const SDL_Rect* src,
                          const SDL_FRect* dst) {
    bench::DrawCommand c;
    c.kind = kind;
    c.texture = texture;
    if (src) {
        c.hasSrc = true;
        c.src = *src;
    }
    if (dst) {
        c.dst = *dst;
    }
    if (texture) {
        SDL_GetTextureColorMod(texture, &c.r, &c.g, &c.b);
        SDL_GetTextureAlphaMod(texture, &c.a);
        SDL_GetTextureBlendMode(texture, &c.blend);
    }
    return c;
}

// Puts the recorded state back on the texture, which several commands may share with different
// tints.
void tint(const bench::DrawCommand& c) {
    if (c.texture) {
        SDL_SetTextureColorMod(c.texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(c.texture, c.a);
        SDL_SetTextureBlendMode(c.texture, c.blend);
    }
}

} // namespace

// C linkage gives the function the very symbol name the engine's call is linked against.
extern "C" int SDL_RenderCopyF(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src,
                               const SDL_FRect* dst) {
    if (capturing) {
        captured.push_back(record(bench::DrawCommand::Kind::Copy, texture, src, dst));
    }
    return realCopyF()(renderer, texture, src, dst);
}

extern "C" int SDL_RenderCopyExF(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src,
                                 const SDL_FRect* dst, const double angle, const SDL_FPoint* centre,
                                 const SDL_RendererFlip flip) {
    if (capturing) {
        bench::DrawCommand c = record(bench::DrawCommand::Kind::CopyEx, texture, src, dst);
        c.angle = angle;
        c.flip = flip;
        // A null centre makes SDL turn the sprite about the middle of dst; hasCentre lets replay()
        // pass null again.
        if (centre) {
            c.hasCentre = true;
            c.centre = *centre;
        }
        captured.push_back(std::move(c));
    }
    return realCopyExF()(renderer, texture, src, dst, angle, centre, flip);
}

extern "C" int SDL_RenderGeometry(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Vertex* vertices,
                                  int numVertices, const int* indices, int numIndices) {
    // DrawCommand has no room for indices, so an indexed call is forwarded but not recorded.
    if (capturing && !indices) {
        bench::DrawCommand c = record(bench::DrawCommand::Kind::Geometry, texture, nullptr, nullptr);
        c.vertices.assign(vertices, vertices + numVertices);
        captured.push_back(std::move(c));
    }
    return realGeometry()(renderer, texture, vertices, numVertices, indices, numIndices);
}

void bench::startCapture() {
    // Besides dropping old commands, this gives the vector a known state again after stopCapture()
    // has moved from it.
    captured.clear();
    capturing = true;
}

std::vector<bench::DrawCommand> bench::stopCapture() {
    capturing = false;
    return std::move(captured);
}

// Calls SDL's own functions directly, so a replay is not recorded even during a capture. The
// textures must still exist, and they are left with the tint of the last command that used them.
void bench::replay(SDL_Renderer* renderer, const std::vector<DrawCommand>& commands) {
    for (const DrawCommand& c : commands) {
        tint(c);
        const SDL_Rect* src = c.hasSrc ? &c.src : nullptr;
        switch (c.kind) {
        case DrawCommand::Kind::Copy:
            realCopyF()(renderer, c.texture, src, &c.dst);
            break;
        case DrawCommand::Kind::CopyEx:
            realCopyExF()(renderer, c.texture, src, &c.dst, c.angle, c.hasCentre ? &c.centre : nullptr,
                          c.flip);
            break;
        case DrawCommand::Kind::Geometry:
            realGeometry()(renderer, c.texture, c.vertices.data(), static_cast<int>(c.vertices.size()),
                           nullptr, 0);
            break;
        }
    }
}
