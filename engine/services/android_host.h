#pragma once

// The native host of an Android build, through JNI. Compiled only when building for Android; it has
// never been run here (there is no Android device or SDK in this build), so treat it as untested.

#if defined(__ANDROID__)

#include "engine/services/native_host.h"

#include <jni.h>
#include <string>

namespace engine {

/// Talks to the running activity: reads the player class's static field "currentActivity", registers
/// a proxy of the host's listener interface with "setListener" and sends with "receiveVelmMessage".
/// The host calls the proxy's "sendToVelm" with one string, from any thread; it goes to the inbox.
class AndroidHost : public NativeHost {
public:
    /// `playerClass` and `listenerInterface` are JNI class names ("com/example/Player").
    AndroidHost(JavaVM* vm, std::string playerClass, std::string listenerInterface);
    ~AndroidHost() override;

    void setListener(std::shared_ptr<HostInbox> inbox) override;
    void send(std::string_view message) override;

private:
    JNIEnv* env() const;

    JavaVM* vm_;
    std::string playerClass_;
    std::string listenerInterface_;
    jobject activity_ = nullptr; // global reference
    jobject proxy_ = nullptr;    // global reference
};

} // namespace engine

#endif
