#pragma once

#include "engine/services/native_host.h"

#include <jni.h>
#include <string>

namespace engine {

/// The native host of an Android build, through JNI: reads the player class's static field
/// "currentActivity", registers a proxy of the host's listener interface with the activity's
/// "setListener" and sends with its "receiveVelmMessage". The host calls the proxy's "sendToVelm" with
/// one string, from any thread; it goes to the inbox. Texts cross as UTF-8 both ways.
class AndroidHost : public NativeHost {
public:
    /// Class names as Java writes them ("com.example.Player"). Call from a thread the class loader
    /// of the game's classes is reachable from (on Android: JNI_OnLoad or a Java thread).
    AndroidHost(JavaVM* vm, std::string playerClass, std::string listenerInterface);
    ~AndroidHost() override;
    AndroidHost(const AndroidHost&) = delete;
    AndroidHost& operator=(const AndroidHost&) = delete;

    void setListener(std::shared_ptr<HostInbox> inbox) override;
    void send(std::string_view message) override;

private:
    /// The calling thread's JNI environment for one call, in a local frame that frees every local
    /// reference the call made. A thread the JVM does not know is attached for the call and detached
    /// after it (an attached thread left behind hangs DestroyJavaVM).
    class ThreadEnv {
    public:
        explicit ThreadEnv(JavaVM* vm);
        ~ThreadEnv();
        ThreadEnv(const ThreadEnv&) = delete;
        ThreadEnv& operator=(const ThreadEnv&) = delete;
        JNIEnv* get() const { return env_; }

    private:
        JavaVM* vm_;
        JNIEnv* env_ = nullptr;
        bool attached_ = false, framed_ = false;
    };

    JavaVM* vm_;
    std::string listenerInterface_; // JNI form, "com/example/Listener"
    jobject activity_ = nullptr;    // global reference
    jclass handlerClass_ = nullptr; // global reference
    jobject proxy_ = nullptr;       // global reference
};

/// "com.example.Name" in the form JNI's FindClass and signatures take: "com/example/Name".
std::string jniClassName(std::string javaName);

} // namespace engine
