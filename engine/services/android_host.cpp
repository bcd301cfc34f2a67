/*
 * Connects the engine to a Java activity through JNI, in both directions. The constructor finds
 * the activity and the handler class and keeps them as global references, which the later calls
 * rely on. setListener publishes an inbox and hands the activity a Java proxy, whose messages come
 * back through postFromJava; send carries text the other way. The current inbox is shared by the
 * whole process under a mutex, because the static native method has no host to ask. If the
 * constructor fails, activity_ stays null, send does nothing and setListener only stores the
 * inbox.
 */
#include "engine/services/android_host.h"

#include "engine/core/log.h"

#include <algorithm>
#include <memory>
#include <mutex>

namespace engine {
namespace {

// The inbox the Java handler posts to. The handler holds no pointer of ours: a reply that arrives
// after the host went, or after the listener was cleared, is dropped.
std::mutex inboxMutex;
std::shared_ptr<HostInbox> currentInbox;

// Runs on whichever Java thread calls the static native "post". The array's bytes are copied
// unchanged, so the text keeps its encoding and any zero bytes inside it.
void JNICALL postFromJava(JNIEnv* env, jclass, jbyteArray utf8) {
    if (!utf8) {
        return;
    }
    std::string text(static_cast<std::size_t>(env->GetArrayLength(utf8)), '\0');
    env->GetByteArrayRegion(utf8, 0, static_cast<jsize>(text.size()), reinterpret_cast<jbyte*>(text.data()));
    std::shared_ptr<HostInbox> inbox;
    {
        // The lock covers only the copy of the shared pointer. The copy keeps the inbox alive if
        // the host goes away meanwhile, and post then takes the inbox's own mutex without this one
        // held.
        std::lock_guard lock(inboxMutex);
        inbox = currentInbox;
    }
    if (inbox) {
        inbox->post(std::move(text));
    }
}

// Clears a pending Java exception; true when there was one.
bool failed(JNIEnv* e) {
    if (!e->ExceptionCheck()) {
        return false;
    }
    // Most JNI functions must not be called while an exception is pending, so it is cleared before
    // the caller goes on.
    e->ExceptionClear();
    return true;
}

} // namespace

std::string jniClassName(std::string javaName) {
    std::replace(javaName.begin(), javaName.end(), '.', '/');
    return javaName;
}

AndroidHost::AndroidHost(JavaVM* vm, std::string playerClass, std::string listenerInterface)
    : vm_(vm), listenerInterface_(jniClassName(std::move(listenerInterface))) {
    ThreadEnv thread(vm_);
    JNIEnv* e = thread.get();
    jclass player = e->FindClass(jniClassName(std::move(playerClass)).c_str());
    jfieldID field =
        player ? e->GetStaticFieldID(player, "currentActivity", "Landroid/app/Activity;") : nullptr;
    jobject activity = field ? e->GetStaticObjectField(player, field) : nullptr;
    jclass handler = e->FindClass("engine/services/NativeInvocationHandler");
    static const JNINativeMethod natives[] = {
        {const_cast<char*>("post"), const_cast<char*>("([B)V"), reinterpret_cast<void*>(postFromJava)}};
    // The order matters: RegisterNatives is reached only with no exception pending and a handler
    // class found. The second failed() clears what RegisterNatives itself may have thrown.
    if (failed(e) || !activity || !handler || e->RegisterNatives(handler, natives, 1) != JNI_OK) {
        failed(e);
        log::error("android host: no current activity or no native handler class");
        return;
    }
    // The references found above are local and end with the frame of `thread`. Global ones outlive
    // it and are valid on other threads, which setListener and send need.
    activity_ = e->NewGlobalRef(activity);
    handlerClass_ = static_cast<jclass>(e->NewGlobalRef(handler));
}

AndroidHost::~AndroidHost() {
    {
        std::lock_guard lock(inboxMutex);
        // Cleared before the references go, so that a late call from Java finds no inbox and its
        // text is dropped.
        currentInbox.reset();
    }
    ThreadEnv thread(vm_);
    JNIEnv* e = thread.get();
    for (jobject ref : {proxy_, static_cast<jobject>(handlerClass_), activity_}) {
        if (ref) {
            e->DeleteGlobalRef(ref);
        }
    }
}

// Room for the local references of the longest call (setListener makes nine).
constexpr jint kLocalFrame = 16;

AndroidHost::ThreadEnv::ThreadEnv(JavaVM* vm) : vm_(vm) {
    // Only a thread attached here is marked for detaching; one the JVM already knew stays attached
    // after the call.
    if (vm_->GetEnv(reinterpret_cast<void**>(&env_), JNI_VERSION_1_6) == JNI_EDETACHED) {
        attached_ = vm_->AttachCurrentThread(reinterpret_cast<void**>(&env_), nullptr) == JNI_OK;
    }
    framed_ = env_ && env_->PushLocalFrame(kLocalFrame) == JNI_OK;
}

AndroidHost::ThreadEnv::~ThreadEnv() {
    // The frame goes first, since env_ is no longer valid once the thread is detached. The null
    // argument means no local reference is carried out of the frame.
    if (framed_) {
        env_->PopLocalFrame(nullptr);
    }
    if (attached_) {
        vm_->DetachCurrentThread();
    }
}

void AndroidHost::setListener(std::shared_ptr<HostInbox> inbox) {
    {
        // The inbox is published before Java gets the proxy, so a message sent from inside the
        // activity's setListener already has somewhere to go.
        std::lock_guard lock(inboxMutex);
        currentInbox = std::move(inbox);
    }
    if (!activity_ || proxy_) {
        return; // the registered proxy posts to whichever inbox is current
    }
    ThreadEnv thread(vm_);
    JNIEnv* e = thread.get();
    jobject handler = e->NewObject(handlerClass_, e->GetMethodID(handlerClass_, "<init>", "()V"));
    jclass iface = e->FindClass(listenerInterface_.c_str());
    jclass proxyClass = e->FindClass("java/lang/reflect/Proxy");
    jclass classClass = e->FindClass("java/lang/Class");
    if (failed(e) || !handler || !iface) {
        log::error("android host: no listener interface " + listenerInterface_);
        return;
    }
    jmethodID newProxy = e->GetStaticMethodID(
        proxyClass, "newProxyInstance",
        "(Ljava/lang/ClassLoader;[Ljava/lang/Class;Ljava/lang/reflect/InvocationHandler;)Ljava/lang/Object;");
    // A proxy class must be defined in a loader that can see the interface, so the interface's own
    // loader is used.
    jobject loader =
        e->CallObjectMethod(iface, e->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;"));
    jobjectArray interfaces = failed(e) ? nullptr : e->NewObjectArray(1, classClass, iface);
    jobject proxy =
        interfaces ? e->CallStaticObjectMethod(proxyClass, newProxy, loader, interfaces, handler) : nullptr;
    if (failed(e) || !proxy) {
        log::error("android host: could not create the listener proxy");
        return;
    }
    // For the interface "com/example/Listener" this gives "(Lcom/example/Listener;)V": the
    // activity's method must take exactly that type and return void.
    const std::string signature = "(L" + listenerInterface_ + ";)V";
    jmethodID setListener = e->GetMethodID(e->GetObjectClass(activity_), "setListener", signature.c_str());
    if (failed(e) || !setListener) {
        log::error("android host: the activity has no setListener" + signature);
        return;
    }
    e->CallVoidMethod(activity_, setListener, proxy);
    if (failed(e)) {
        log::error("android host: setListener threw");
        return;
    }
    // Set only once the activity has accepted the proxy. After an earlier failure it is still
    // null, so the next setListener call tries again.
    proxy_ = e->NewGlobalRef(proxy);
}

void AndroidHost::send(std::string_view message) {
    if (!activity_) {
        return;
    }
    ThreadEnv thread(vm_);
    JNIEnv* e = thread.get();
    // Through a byte array: JNI's own string functions use a modified UTF-8.
    jbyteArray bytes = e->NewByteArray(static_cast<jsize>(message.size()));
    e->SetByteArrayRegion(bytes, 0, static_cast<jsize>(message.size()),
                          reinterpret_cast<const jbyte*>(message.data()));
    jclass stringClass = e->FindClass("java/lang/String");
    jstring charset = e->NewStringUTF("UTF-8");
    jobject text = e->NewObject(stringClass, e->GetMethodID(stringClass, "<init>", "([BLjava/lang/String;)V"),
                                bytes, charset);
    jmethodID receive =
        e->GetMethodID(e->GetObjectClass(activity_), "receiveVelmMessage", "(Ljava/lang/String;)V");
    if (!failed(e) && text && receive) {
        e->CallVoidMethod(activity_, receive, text);
    }
    if (failed(e)) {
        log::error("android host: receiveVelmMessage failed");
    }
}

} // namespace engine
