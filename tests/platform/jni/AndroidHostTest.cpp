// The advert bridge through the Android host binding, in a real JVM: a stand-in host activity
// (host/HostActivity.java) keeps what the game sends and replies from a Java thread of its own.
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/services/android_host.h"
#include "engine/store/pref_store.h"
#include "platform/AdsManagerInfo.h"
#include "platform/AndroidHostNames.h"
#include "platform/Const.h"
#include "tests/engine/scoped_services.h"

#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <jni.h>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// One JVM for the whole process (JNI allows no second one), with the stand-in host's classes.
JNIEnv* jvm() {
    static JavaVM* vm = [] {
        std::string classPath = "-Djava.class.path=" CURBSIDE_JNI_CLASSPATH;
        // -Xcheck:jni checks every call, and warns of local references past a frame's capacity.
        JavaVMOption options[] = {{classPath.data(), nullptr},
                                  {const_cast<char*>("-Xmx64m"), nullptr},
                                  {const_cast<char*>("-Xcheck:jni"), nullptr}};
        JavaVMInitArgs args{JNI_VERSION_1_8, 3, options, JNI_FALSE};
        JavaVM* created = nullptr;
        JNIEnv* env = nullptr;
        if (JNI_CreateJavaVM(&created, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
            return static_cast<JavaVM*>(nullptr);
        }
        return created;
    }();
    JNIEnv* env = nullptr;
    if (!vm || vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_8) != JNI_OK) {
        return nullptr;
    }
    return env;
}

// Unlike a JNIEnv, the JavaVM pointer may be used from any thread.
JavaVM* javaVm(JNIEnv* env) {
    JavaVM* vm = nullptr;
    env->GetJavaVM(&vm);
    return vm;
}

// Builds a Java byte[][] ("[B" is JNI's name for byte[]). The bytes are copied unchanged, whereas
// JNI's own string functions would expect modified UTF-8.
jobjectArray utf8Array(JNIEnv* env, const std::vector<std::string>& texts) {
    jobjectArray out = env->NewObjectArray(static_cast<jsize>(texts.size()), env->FindClass("[B"), nullptr);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        jbyteArray bytes = env->NewByteArray(static_cast<jsize>(texts[i].size()));
        env->SetByteArrayRegion(bytes, 0, static_cast<jsize>(texts[i].size()),
                                reinterpret_cast<const jbyte*>(texts[i].data()));
        env->SetObjectArrayElement(out, static_cast<jsize>(i), bytes);
    }
    return out;
}

class AndroidHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        env_ = jvm();
        ASSERT_NE(env_, nullptr) << "no JVM";
        // The test's own local references go with its frame.
        ASSERT_EQ(env_->PushLocalFrame(256), JNI_OK);
        hostClass_ = env_->FindClass("host/HostActivity");
        ASSERT_NE(hostClass_, nullptr);
        activity_ = env_->NewObject(hostClass_, env_->GetMethodID(hostClass_, "<init>", "()V"));
        // What the host's activity does when it starts: it becomes the player's current activity.
        jclass player =
            env_->FindClass(engine::jniClassName(std::string(android_host::kPlayerClass)).c_str());
        ASSERT_NE(player, nullptr);
        env_->SetStaticObjectField(
            player, env_->GetStaticFieldID(player, "currentActivity", "Landroid/app/Activity;"), activity_);
        Const::forceToExit = false;
        services_.emplace();
        services_->use(std::make_unique<engine::AndroidHost>(javaVm(env_),
                                                             std::string(android_host::kPlayerClass),
                                                             std::string(android_host::kListenerInterface)));
    }
    void TearDown() override {
        world_.reset();
        services_.reset();
        Const::forceToExit = false;
        env_->PopLocalFrame(nullptr);
    }

    // A second call destroys the old world in the assignment, before the new bridge is added, so
    // the old bridge cannot clear the new one's listener.
    AdsManagerInfo& makeBridge() {
        world_ = std::make_unique<engine::World>();
        return world_->createObject("AdsManager").addComponent<AdsManagerInfo>();
    }
    void frame() { world_->step(engine::Time::kDefaultFixedDeltaTime); }

    /// What the host received since the last call, as the bytes of its UTF-8.
    std::vector<std::string> received() {
        auto array = static_cast<jobjectArray>(
            env_->CallObjectMethod(activity_, env_->GetMethodID(hostClass_, "takeReceived", "()[[B")));
        EXPECT_FALSE(env_->ExceptionCheck());
        std::vector<std::string> out;
        for (jsize i = 0; array && i < env_->GetArrayLength(array); ++i) {
            auto bytes = static_cast<jbyteArray>(env_->GetObjectArrayElement(array, i));
            std::string text(static_cast<std::size_t>(env_->GetArrayLength(bytes)), '\0');
            env_->GetByteArrayRegion(bytes, 0, static_cast<jsize>(text.size()),
                                     reinterpret_cast<jbyte*>(text.data()));
            out.push_back(text);
        }
        return out;
    }
    /// The host replies, in this order, from a Java thread; returns once that thread has finished.
    void replyFromHostThread(const std::vector<std::string>& replies) {
        env_->CallVoidMethod(activity_, env_->GetMethodID(hostClass_, "replyFromAnotherThread", "([[B)V"),
                             utf8Array(env_, replies));
        ASSERT_FALSE(env_->ExceptionCheck());
    }

    JNIEnv* env_ = nullptr;
    jclass hostClass_ = nullptr;
    jobject activity_ = nullptr;
    std::unique_ptr<engine::World> world_;
    std::optional<engine::test::ScopedServices> services_;
};

TEST_F(AndroidHostTest, EveryMessageOfTheBridgeReachesTheHostByteExact) {
    AdsManagerInfo& bridge = makeBridge();
    // This also empties the host's list, so each case below sees only its own message.
    EXPECT_EQ(received(), std::vector<std::string>{R"({"cmd":"2","exit":"0"})"});
    struct Case {
        std::function<void(AdsManagerInfo&)> request;
        std::string message;
    };
    const Case cases[] = {
        {[](AdsManagerInfo& b) { b.PlayAdsVideo([] {}); }, R"({"cmd":"6"})"},
        {[](AdsManagerInfo& b) { b.AddInsertScreenAds([] {}); }, R"({"cmd":"7"})"},
        {[](AdsManagerInfo& b) { b.ShowBanner([] {}); }, R"({"cmd":"10"})"},
        {[](AdsManagerInfo& b) { b.HideBanner([] {}); }, R"({"cmd":"11"})"},
    };
    for (const Case& c : cases) {
        c.request(bridge);
        EXPECT_EQ(received(), std::vector<std::string>{c.message});
    }
    // A game whose remote switch forces the exit says so in its one initialise message.
    Const::forceToExit = true;
    // The message goes out once, when a bridge is created, so the changed flag needs a new bridge
    // to show.
    makeBridge();
    EXPECT_EQ(received(), std::vector<std::string>{R"({"cmd":"2","exit":"1"})"});
}

TEST_F(AndroidHostTest, RepliesFromAHostThreadReachTheGameOnItsMainLoopInOrder) {
    AdsManagerInfo& bridge = makeBridge();
    const auto mainThread = std::this_thread::get_id();
    int rewards = 0;
    bool onMainThread = false;
    bridge.PlayAdsVideo([&] {
        ++rewards;
        onMainThread = std::this_thread::get_id() == mainThread;
    });
    received();
    // Non-ASCII text crosses as UTF-8, not as JNI's modified UTF-8 (which the JSON reader rejects).
    const std::vector<std::string> replies = {
        R"({"cmd":"8","flag":"0"})",
        "not json",
        R"({"cmd":"6","flag":"1"})",
        "{\"cmd\":\"9\",\"flag\":\"1\",\"note\":\"\xF0\x9F\x9A\x95 caf\xC3\xA9\"}",
        R"({"cmd":"8","flag":"1"})",
    };
    engine::log::Capture logs;
    replyFromHostThread(replies);
    // The host thread has finished by now, yet nothing has run: replies wait until a frame hands
    // them out on the game's thread.
    EXPECT_EQ(rewards, 0) << "handled off the main loop";
    frame();
    // The listener logs each reply it hands to the bridge after a run of exactly 14 '='.
    std::vector<std::string> handled;
    std::istringstream lines(logs.text());
    for (std::string line; std::getline(lines, line);) {
        const auto start = line.find('=');
        const auto end = line.find_first_not_of('=', start);
        // In "==============not json" the run starts at 0 and ends at 14, so "not json" is kept.
        // Runs of another length belong to other messages, and a line without '=' gives npos.
        if (start != std::string::npos && end != std::string::npos && end - start == 14) {
            handled.push_back(line.substr(end));
        }
    }
    EXPECT_EQ(handled, replies) << logs.text();
    EXPECT_EQ(rewards, 1)
        << "the interstitial close runs the pending reward once; the later close finds none";
    EXPECT_TRUE(onMainThread);
}

TEST_F(AndroidHostTest, AReplyAfterTheBridgeWentIsDropped) {
    makeBridge();
    world_.reset(); // the bridge clears its listener
    // No listener is registered at this moment, so the reply must be lost and not stored for the
    // next bridge.
    replyFromHostThread({R"({"cmd":"8","flag":"1"})"});
    AdsManagerInfo& bridge = makeBridge();
    int rewards = 0;
    bridge.PlayAdsVideo([&] { ++rewards; });
    // A stored reply would be delivered in this frame and would pay out the waiting reward.
    frame();
    EXPECT_EQ(rewards, 0);
    // The same reply now counts, which shows that the zero before came from the dropped reply and
    // not from a deaf bridge.
    replyFromHostThread({R"({"cmd":"8","flag":"1"})"});
    frame();
    EXPECT_EQ(rewards, 1);
}

/// What the JVM writes to standard output (its -Xcheck:jni warnings) while `run` runs.
std::string jvmOutputOf(const std::function<void()>& run) {
    std::fflush(stdout);
    FILE* capture = std::tmpfile();
    const int saved = dup(STDOUT_FILENO);
    dup2(fileno(capture), STDOUT_FILENO);
    run();
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    std::string text;
    std::rewind(capture);
    for (int c; (c = std::fgetc(capture)) != EOF;) {
        text += static_cast<char>(c);
    }
    std::fclose(capture);
    return text;
}

TEST_F(AndroidHostTest, TheBridgeAndItsSendsLeaveNoLocalReferenceAndNoJniWarning) {
    // In a frame of 16 local references: -Xcheck:jni warns once a frame holds more than it planned,
    // and of a call made while an exception may be pending.
    const std::string output = jvmOutputOf([this] {
        ASSERT_EQ(env_->PushLocalFrame(16), JNI_OK);
        makeBridge();
        for (int i = 0; i < 200; ++i) {
            engine::nativeHost().send(R"({"cmd":"6"})");
        }
        env_->PopLocalFrame(nullptr);
    });
    EXPECT_EQ(output.find("WARNING"), std::string::npos) << output;
    EXPECT_EQ(received().size(), 201u) << "the bridge's initialise message and the 200 sends";
}

TEST_F(AndroidHostTest, ASendFromAThreadTheJvmDidNotStartDetachesItAndLeavesAJavaThreadAttached) {
    makeBridge();
    received();
    JavaVM* vm = javaVm(env_);
    jint afterSend = JNI_OK;
    std::thread native([&] {
        engine::nativeHost().send(R"({"cmd":"7"})");
        JNIEnv* env = nullptr;
        afterSend = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_8);
    });
    native.join();
    EXPECT_EQ(afterSend, JNI_EDETACHED) << "a thread left attached hangs DestroyJavaVM";
    // The main thread, attached by the JVM's creation, stays attached.
    engine::nativeHost().send(R"({"cmd":"10"})");
    JNIEnv* env = nullptr;
    EXPECT_EQ(vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_8), JNI_OK);
    EXPECT_EQ(received(), (std::vector<std::string>{R"({"cmd":"7"})", R"({"cmd":"10"})"}));
}

} // namespace
