#pragma once

#include <future>

namespace engine {

/// How work meant for a worker is started with std::async: on its own thread where the platform has
/// threads, else deferred to the first wait for its result (the browser build has no threads).
inline constexpr std::launch kWorkerLaunch =
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    std::launch::deferred;
#else
    std::launch::async;
#endif

} // namespace engine
