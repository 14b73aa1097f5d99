// JniNativeBridge: the phone side of NativeBridge. It reaches the game's activity through the static
// field "currentActivity" of the player class and calls its plugin methods by name over JNI.
// A Java exception thrown by a call is logged and cleared, never left pending; a method the activity
// lacks is logged once and skipped from then on. Strings go to Java through UTF-16, so any UTF-8 text
// (Chinese, emoji, even an embedded NUL) arrives intact; malformed bytes become U+FFFD.
#pragma once
#include <jni.h>

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "services/NativeBridge.h"

class JniNativeBridge : public NativeBridge {
public:
    // The game's activity class (JNI binary name); it holds "currentActivity" and the plugin methods.
    static constexpr const char* kPlayerClass = "com/plankfall/game/PlankfallActivity";

    // vm: the process's Java VM (on the phone, the one SDL was loaded into). Calls must come from
    // one thread; an unattached thread is attached on first use.
    explicit JniNativeBridge(JavaVM* vm, std::string playerClassName = kPlayerClass);
    ~JniNativeBridge() override;
    JniNativeBridge(const JniNativeBridge&) = delete;
    JniNativeBridge& operator=(const JniNativeBridge&) = delete;

    Handle FindPlayerClass() override;
    Handle GetCurrentActivity(Handle playerClass) override;
    // The Java signature follows the arguments: int as I, string as java.lang.String, void result.
    void Call(Handle activity, const std::string& method, const std::vector<Arg>& args) override;

    // "(II)V", "(Ljava/lang/String;)V", ... for an argument list.
    static std::string SignatureOf(const std::vector<Arg>& args);
    // UTF-8 to UTF-16 for NewString; malformed or overlong sequences and surrogates give U+FFFD.
    static std::u16string Utf8ToUtf16(std::string_view utf8);

private:
    JNIEnv* Env();
    // Clears a pending exception and logs it with its Java description; true when there was one.
    bool CheckException(JNIEnv* env, const std::string& what);
    Handle Keep(JNIEnv* env, jobject local);  // a global reference, as a handle
    jobject Get(Handle h) const;

    JavaVM* vm;
    std::string playerClassName;
    std::vector<jobject> refs;                 // global references; handle = index + 1
    std::map<std::string, jmethodID> methods;  // by name + signature
    std::set<std::string> missing;             // logged once, then skipped
    bool warnedNoActivity = false;
};
