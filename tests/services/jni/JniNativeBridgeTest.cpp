// The phone bridge on a real JVM: the game's activity class with a recording plugin, driven through
// PhonePluginHelper as the game drives it. Java records each call as "<activity> <method> <args>".
#include <gtest/gtest.h>
#include <jni.h>

#include <memory>
#include <string>

#include "base/Log.h"
#include "core/EventUtil.h"
#include "core/GameStartup.h"
#include "engine/scene/Scene.h"
#include "services/JniNativeBridge.h"
#include "services/PhonePluginHelper.h"

namespace {

// One VM per process: made on first use and kept to the end.
JavaVM* Vm() {
    // The lambda runs once, on the first call. If the VM cannot be created, null is stored and
    // returned from then on without another attempt, and SetUp turns that into a test failure.
    static JavaVM* vm = [] {
        // The first option points into this string, so it has to stay alive until JNI_CreateJavaVM
        // has returned.
        std::string classPath = std::string("-Djava.class.path=") + PF_JNI_CLASSES;
        JavaVMOption options[] = {{const_cast<char*>(classPath.c_str()), nullptr},
                                  {const_cast<char*>("-XX:-UsePerfData"), nullptr}};
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        // Must equal the number of entries in options, as the VM has no other way to know the
        // length of the array.
        args.nOptions = 2;
        args.options = options;
        JavaVM* made = nullptr;
        JNIEnv* env = nullptr;
        if (JNI_CreateJavaVM(&made, reinterpret_cast<void**>(&env), &args) != JNI_OK) made = nullptr;
        return made;
    }();
    return vm;
}

// GetEnv succeeds only on a thread attached to the VM. The thread that created it is attached, so
// the tests call this from that same thread.
JNIEnv* Env() {
    JNIEnv* env = nullptr;
    Vm()->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_8);
    return env;
}

jclass Recorder() { return Env()->FindClass("com/plankfall/game/RecordingPlugin"); }

// The recorder's state is held in Java statics and survives from one test to the next, so SetUp
// clears it by hand. A test drives plugin, or bridge directly, and then compares the drained lines
// with the expected text.
class JniBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(Vm(), nullptr) << "the JVM did not start";
        ASSERT_NE(Recorder(), nullptr) << "test classes missing from " << PF_JNI_CLASSES;
        Log::SetQuiet(true);
        EventUtil::Clear();
        GameStartup::ClearForTests();
        // An empty name matches no method, so this undoes whatever an earlier test told the
        // recorder to refuse.
        SetThrowOn("");
        // The result is dropped: the call is made only to discard lines left by an earlier test.
        Drain();
        // The activity is installed before the helper is created, so a current one exists whenever
        // the bridge looks for it.
        activity = Install();
        bridge = std::make_shared<JniNativeBridge>(Vm());
        PhonePluginHelper::InstallBridge(bridge);
        plugin = scene.CreateObject("PhonePluginHelper")->AddComponent<PhonePluginHelper>();
    }
    void TearDown() override {
        PhonePluginHelper::InstallBridge(nullptr);
        Log::SetQuiet(false);
        // A pending exception would spoil the JNI calls of the next test, so it is reported
        // against the test that left it.
        EXPECT_FALSE(Env()->ExceptionCheck()) << "a Java exception was left pending";
    }

    // A new activity with a recorder becomes currentActivity; its number tags its calls.
    static int Install() {
        jclass r = Recorder();
        return Env()->CallStaticIntMethod(r, Env()->GetStaticMethodID(r, "install", "()I"));
    }
    static std::string Drain() {
        JNIEnv* env = Env();
        jclass r = Recorder();
        auto s = static_cast<jstring>(
            env->CallStaticObjectMethod(r, env->GetStaticMethodID(r, "drain", "()Ljava/lang/String;")));
        const char* chars = env->GetStringUTFChars(s, nullptr);
        // The text is copied before the release below, after which chars is no longer valid.
        std::string out = chars;
        env->ReleaseStringUTFChars(s, chars);
        return out;
    }
    static void SetThrowOn(const char* method) {
        JNIEnv* env = Env();
        jclass r = Recorder();
        env->SetStaticObjectField(r, env->GetStaticFieldID(r, "throwOn", "Ljava/lang/String;"),
                                  env->NewStringUTF(method));
    }
    // Builds an expected line. The leading number tells which activity received the call, which
    // the short form takes from the one installed in SetUp.
    std::string Line(int who, const std::string& text) const { return std::to_string(who) + " " + text; }
    std::string Line(const std::string& text) const { return Line(activity, text); }

    engine::Scene scene;
    std::shared_ptr<JniNativeBridge> bridge;
    PhonePluginHelper* plugin = nullptr;
    int activity = 0;
};

TEST_F(JniBridgeTest, TheSixCallsArriveWithTheirArguments) {
    // The third argument is not forwarded, so the Java side sees two numbers, and it sees them
    // under the name OnVibrator.
    plugin->OnVibrate(120, -1, 0);
    plugin->SetLevel(7);
    plugin->MissionOnBegin("7");
    plugin->MissionOnCompleted("30");
    plugin->MissionOnFailed("12", "Reset Game");
    plugin->OnPurchase("底部_横幅广告展示");
    EXPECT_EQ(Drain(), Line("OnVibrator 120 -1") + "\n" + Line("SetLevel 7") + "\n" +
                           Line("MissionOnBegin 7") + "\n" + Line("MissionOnCompleted 30") + "\n" +
                           Line("MissionOnFailed 12 Reset Game") + "\n" +
                           Line("OnPurchase \\u5e95\\u90e8_\\u6a2a\\u5e45\\u5e7f\\u544a\\u5c55\\u793a"));
}

// The calls made after the second Install still carry the first activity's number, which shows
// that the bridge kept its reference and did not read currentActivity again.
TEST_F(JniBridgeTest, TheActivityIsFetchedOnceAndKept) {
    plugin->SetLevel(1);
    int later = Install();  // a new currentActivity must not be picked up
    ASSERT_NE(later, activity);
    plugin->SetLevel(2);
    plugin->OnPurchase("x");
    EXPECT_EQ(Drain(), Line("SetLevel 1") + "\n" + Line("SetLevel 2") + "\n" + Line("OnPurchase x"));
}

// A refused call leaves no recorded line, so only MissionOnBegin is drained. The exception has to
// be cleared within the call itself, because most JNI functions must not be used while one is
// pending.
TEST_F(JniBridgeTest, AThrowingMethodIsLoggedAndClearedAndLaterCallsGoOn) {
    SetThrowOn("SetLevel");
    LogCapture log;
    plugin->SetLevel(3);
    EXPECT_FALSE(Env()->ExceptionCheck());
    EXPECT_EQ(log.Count("SetLevel threw java.lang.IllegalStateException: refused SetLevel"), 1u);
    plugin->MissionOnBegin("3");
    plugin->SetLevel(4);  // still throwing: logged again, never fatal
    EXPECT_EQ(log.Count("threw"), 2u);
    EXPECT_EQ(Drain(), Line("MissionOnBegin 3"));
}

TEST_F(JniBridgeTest, AMissingMethodIsLoggedOnceAndSkipped) {
    NativeBridge::Handle cls = bridge->FindPlayerClass();
    NativeBridge::Handle act = bridge->GetCurrentActivity(cls);
    ASSERT_NE(act, 0);
    LogCapture log;
    // Six calls yield two log lines, one for each missing name and signature pair.
    for (int i = 0; i < 3; ++i) {
        bridge->Call(act, "OnShare", {std::string("x")});
        bridge->Call(act, "SetLevel", {std::string("7")});  // right name, wrong signature
    }
    EXPECT_EQ(log.Count("no method OnShare(Ljava/lang/String;)V"), 1u);
    EXPECT_EQ(log.Count("no method SetLevel(Ljava/lang/String;)V"), 1u);
    EXPECT_EQ(log.Lines().size(), 2u);
    // The failed lookup of SetLevel with a string must not block the version that takes an int, so
    // a remembered miss has to depend on the signature as well as the name.
    bridge->Call(act, "SetLevel", {int32_t{7}});
    EXPECT_EQ(Drain(), Line("SetLevel 7"));
}

// A refused call does not restart the cool-down. Had the one at 16.7 ms done so, only 16.6 ms
// would have passed by 33.3 ms and the last call would have been dropped too.
TEST_F(JniBridgeTest, TheVibrationCoolDownHoldsForTwentyMilliseconds) {
    plugin->OnVibrate(120, -1, 0);
    plugin->OnVibrate(120, -1, 0);  // same frame: cooling down
    scene.Frame(1.0f / 60.0f);      // 16.7 ms: still cooling
    plugin->OnVibrate(80, -1, 0);
    scene.Frame(1.0f / 60.0f);  // 33.3 ms: open again
    plugin->OnVibrate(90, 0, 0);
    EXPECT_EQ(Drain(), Line("OnVibrator 120 -1") + "\n" + Line("OnVibrator 90 0"));
}

// The four-byte character U+1FAB5 has to arrive as the surrogate pair d83e deb5, since Java
// strings hold UTF-16 units.
TEST_F(JniBridgeTest, AnyUtf8TextArrivesAsTheSameCharacters) {
    // Four-byte characters and NUL differ between UTF-8 and JNI's modified UTF-8; bad bytes must not
    // reach the VM as they are.
    plugin->OnPurchase("plank \xF0\x9F\xAA\xB5");
    // The explicit length of 3 keeps the NUL and the "b" after it. Built from the literal alone,
    // the string would end at "a".
    plugin->OnPurchase(std::string("a\0b", 3));
    // Four kinds of bad input: a lead byte with nothing after it, a three-byte sequence cut short,
    // an overlong form and an encoded surrogate. Each sequence becomes one U+FFFD, not one per
    // byte, and the text around it survives.
    plugin->OnPurchase("bad \xC3 \xE4\xB8 \xC0\xAF \xED\xA0\x80 end");
    EXPECT_EQ(Drain(), Line("OnPurchase plank \\ud83e\\udeb5") + "\n" + Line("OnPurchase a\\u0000b") + "\n" +
                           Line("OnPurchase bad \\ufffd \\ufffd \\ufffd \\ufffd end"));
}

TEST_F(JniBridgeTest, WithoutTheClassOrAnActivityCallsAreDroppedQuietly) {
    LogCapture log;
    auto lost = std::make_shared<JniNativeBridge>(Vm(), "com/plankfall/game/NoSuchActivity");
    EXPECT_EQ(lost->FindPlayerClass(), 0);
    // A failed FindClass leaves an exception pending in the VM, so the bridge must have cleared it
    // before returning 0.
    EXPECT_FALSE(Env()->ExceptionCheck());
    PhonePluginHelper::InstallBridge(lost);
    PhonePluginHelper* other = scene.CreateObject("Other")->AddComponent<PhonePluginHelper>();
    other->SetLevel(1);
    other->OnPurchase("x");
    // Two calls were dropped but the message appears once, so the helper does not repeat it for
    // each call.
    EXPECT_EQ(log.Count("no activity"), 1u);

    // The class is there but the activity is not yet: nothing is kept, so a later call finds it.
    JNIEnv* env = Env();
    jclass act = env->FindClass(JniNativeBridge::kPlayerClass);
    jfieldID field = env->GetStaticFieldID(act, "currentActivity", "Lcom/plankfall/game/PlankfallActivity;");
    // Kept so the static field can be restored below, which lets the same bridge object go from
    // finding no activity to finding one.
    jobject saved = env->GetStaticObjectField(act, field);
    env->SetStaticObjectField(act, field, nullptr);
    auto early = std::make_shared<JniNativeBridge>(Vm());
    EXPECT_EQ(early->GetCurrentActivity(early->FindPlayerClass()), 0);
    env->SetStaticObjectField(act, field, saved);
    EXPECT_NE(early->GetCurrentActivity(early->FindPlayerClass()), 0);
    EXPECT_EQ(Drain(), "");
}

TEST_F(JniBridgeTest, TheActivityPublishesItselfOnCreateAndWithdrawsOnDestroy) {
    JNIEnv* env = Env();
    jclass cls = env->FindClass(JniNativeBridge::kPlayerClass);
    jfieldID current =
        env->GetStaticFieldID(cls, "currentActivity", "Lcom/plankfall/game/PlankfallActivity;");
    // This local hides the fixture's integer of the same name: here it is the Java object, not the
    // recorder's number.
    jobject activity = env->NewObject(cls, env->GetMethodID(cls, "<init>", "()V"));
    env->CallVoidMethod(activity, env->GetMethodID(cls, "onCreate", "(Landroid/os/Bundle;)V"), nullptr);
    ASSERT_FALSE(env->ExceptionCheck());
    EXPECT_TRUE(env->IsSameObject(env->GetStaticObjectField(cls, current), activity));

    // Its own device plugin takes the calls (no vibrator here: it does nothing, and throws nothing).
    auto fresh = std::make_shared<JniNativeBridge>(Vm());
    NativeBridge::Handle act = fresh->GetCurrentActivity(fresh->FindPlayerClass());
    LogCapture log;
    fresh->Call(act, "OnVibrator", {int32_t{120}, int32_t{-1}});
    fresh->Call(act, "OnPurchase", {std::string("底部_横幅广告展示")});
    EXPECT_EQ(log.Lines().size(), 0u);
    EXPECT_EQ(Drain(), "") << "the recorder is not involved";

    env->CallVoidMethod(activity, env->GetMethodID(cls, "onDestroy", "()V"));
    // Comparing with null through IsSameObject checks that the static field was cleared. The next
    // test's Install sets it again.
    EXPECT_TRUE(env->IsSameObject(env->GetStaticObjectField(cls, current), nullptr));
}

}  // namespace
