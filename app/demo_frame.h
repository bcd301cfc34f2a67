#pragma once

namespace engine {
class SdlApp;
class World;
} // namespace engine

/// One 1/60 s frame of a demo screen: steps the world, presents, and in a window waits out the rest
/// of the frame.
void stepDemoFrame(engine::SdlApp& app, engine::World& world);
