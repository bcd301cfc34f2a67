#pragma once

#include <string_view>

/// The Java names the Android host uses: the engine's player class, whose static field
/// "currentActivity" holds the running activity, and the listener interface that the activity's
/// "setListener" takes and whose "sendToVelm" the host calls with each reply.
namespace android_host {
inline constexpr std::string_view kPlayerClass = "engine.services.Player";
inline constexpr std::string_view kListenerInterface = "com.kelvor.taxi.ExActivityListener";
} // namespace android_host
