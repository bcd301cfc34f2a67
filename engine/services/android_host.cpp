#include "engine/services/android_host.h"

#if defined(__ANDROID__)

#include "engine/core/log.h"

#include <memory>

namespace engine {
namespace {

std::shared_ptr<HostInbox>* heldInbox = nullptr; // owned here, read by the Java handler's native post

void JNICALL postFromJava(JNIEnv* env, jclass, jlong inbox, jstring message) {
    auto* target = reinterpret_cast<std::shared_ptr<HostInbox>*>(inbox);
    if (!target || !*target || !message) {
        return;
    }
    const char* chars = env->GetStringUTFChars(message, nullptr);
    (*target)->post(chars ? chars : "");
    env->ReleaseStringUTFChars(message, chars);
}

} // namespace

AndroidHost::AndroidHost(JavaVM* vm, std::string playerClass, std::string listenerInterface)
    : vm_(vm), playerClass_(std::move(playerClass)), listenerInterface_(std::move(listenerInterface)) {
    JNIEnv* e = env();
    jclass player = e->FindClass(playerClass_.c_str());
    jfieldID field =
        player ? e->GetStaticFieldID(player, "currentActivity", "Landroid/app/Activity;") : nullptr;
    jobject activity = field ? e->GetStaticObjectField(player, field) : nullptr;
    if (!activity) {
        e->ExceptionClear();
        log::error("android host: no current activity");
        return;
    }
    activity_ = e->NewGlobalRef(activity);
}

AndroidHost::~AndroidHost() {
    JNIEnv* e = env();
    if (proxy_) {
        e->DeleteGlobalRef(proxy_);
    }
    if (activity_) {
        e->DeleteGlobalRef(activity_);
    }
    delete heldInbox;
    heldInbox = nullptr;
}

JNIEnv* AndroidHost::env() const {
    JNIEnv* e = nullptr;
    if (vm_->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_6) != JNI_OK) {
        vm_->AttachCurrentThread(&e, nullptr);
    }
    return e;
}

void AndroidHost::setListener(std::shared_ptr<HostInbox> inbox) {
    if (!activity_) {
        return;
    }
    delete heldInbox;
    heldInbox = new std::shared_ptr<HostInbox>(std::move(inbox));
    JNIEnv* e = env();
    jclass handlerClass = e->FindClass("engine/services/NativeInvocationHandler");
    static const JNINativeMethod natives[] = {
        {"post", "(JLjava/lang/String;)V", reinterpret_cast<void*>(postFromJava)}};
    e->RegisterNatives(handlerClass, natives, 1);
    jobject handler = e->NewObject(handlerClass, e->GetMethodID(handlerClass, "<init>", "(J)V"),
                                   reinterpret_cast<jlong>(heldInbox));
    jclass iface = e->FindClass(listenerInterface_.c_str());
    jclass proxyClass = e->FindClass("java/lang/reflect/Proxy");
    jmethodID newProxy = e->GetStaticMethodID(
        proxyClass, "newProxyInstance",
        "(Ljava/lang/ClassLoader;[Ljava/lang/Class;Ljava/lang/reflect/InvocationHandler;)Ljava/lang/Object;");
    jclass classClass = e->FindClass("java/lang/Class");
    jobject loader =
        e->CallObjectMethod(iface, e->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;"));
    jobjectArray interfaces = e->NewObjectArray(1, classClass, iface);
    jobject proxy = e->CallStaticObjectMethod(proxyClass, newProxy, loader, interfaces, handler);
    if (!proxy || e->ExceptionCheck()) {
        e->ExceptionClear();
        log::error("android host: could not create the listener proxy");
        return;
    }
    if (proxy_) {
        e->DeleteGlobalRef(proxy_);
    }
    proxy_ = e->NewGlobalRef(proxy);
    const std::string signature = "(L" + listenerInterface_ + ";)V";
    jmethodID setListener = e->GetMethodID(e->GetObjectClass(activity_), "setListener", signature.c_str());
    e->CallVoidMethod(activity_, setListener, proxy_);
    e->ExceptionClear();
}

void AndroidHost::send(std::string_view message) {
    if (!activity_) {
        return;
    }
    JNIEnv* e = env();
    jmethodID receive =
        e->GetMethodID(e->GetObjectClass(activity_), "receiveVelmMessage", "(Ljava/lang/String;)V");
    jstring text = e->NewStringUTF(std::string(message).c_str());
    e->CallVoidMethod(activity_, receive, text);
    e->DeleteLocalRef(text);
    e->ExceptionClear();
}

} // namespace engine

#endif
