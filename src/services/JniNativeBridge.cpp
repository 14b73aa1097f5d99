// JniNativeBridge: handles as global references, calls by name with checked exceptions.
#include "services/JniNativeBridge.h"

#include "base/Log.h"

// Calls methods of a Java object by name through JNI, keeping the class and the activity as global
// references behind integer handles. FindPlayerClass gives the class handle, GetCurrentActivity
// turns it into the activity handle, and Call uses that one with arguments that decide the Java
// signature. Env supplies the JNI environment to these three, and Java exceptions are cleared
// before work goes on, since most JNI functions must not run with one pending.
JniNativeBridge::JniNativeBridge(JavaVM* javaVm, std::string className)
    : vm(javaVm), playerClassName(std::move(className)) {}

JniNativeBridge::~JniNativeBridge() {
    JNIEnv* env = nullptr;
    // Only a thread already attached can drop the references; at process exit the VM takes them anyway.
    if (vm && vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK && env)
        for (jobject r : refs)
            if (r) env->DeleteGlobalRef(r);
}

// Attaches the thread only when the VM reports it as detached. Callers must test the result for
// null, which also covers a bridge built without a VM.
JNIEnv* JniNativeBridge::Env() {
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    jint rc = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (rc == JNI_EDETACHED && vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
        Log::Error("native plugin: cannot attach this thread to the Java VM");
        return nullptr;
    }
    return env;
}

bool JniNativeBridge::CheckException(JNIEnv* env, const std::string& what) {
    if (!env->ExceptionCheck()) return false;
    jthrowable error = env->ExceptionOccurred();
    // Cleared before the description is fetched, because FindClass and CallObjectMethod must not
    // run while an exception is pending.
    env->ExceptionClear();
    std::string text = "unknown Java exception";
    if (error) {
        jclass throwable = env->FindClass("java/lang/Throwable");
        jmethodID toString =
            throwable ? env->GetMethodID(throwable, "toString", "()Ljava/lang/String;") : nullptr;
        auto description = toString ? static_cast<jstring>(env->CallObjectMethod(error, toString)) : nullptr;
        if (env->ExceptionCheck()) {
            env->ExceptionClear();  // describing it failed too: keep the generic text
        } else if (description) {
            if (const char* chars = env->GetStringUTFChars(description, nullptr)) {
                text = chars;
                env->ReleaseStringUTFChars(description, chars);
            }
        }
        // Local references are deleted by hand: on an attached native thread they would otherwise
        // pile up until it detaches.
        if (description) env->DeleteLocalRef(description);
        if (throwable) env->DeleteLocalRef(throwable);
        env->DeleteLocalRef(error);
    }
    Log::Error("native plugin: " + what + " threw " + text);
    return true;
}

// Consumes the local reference and stores a global one, since a local one is valid only on its
// thread and for a limited time. The first object kept gets handle 1, which leaves 0 for failure.
// Each successful call adds an entry, even for the same object, so callers should keep the handle.
NativeBridge::Handle JniNativeBridge::Keep(JNIEnv* env, jobject local) {
    if (!local) return 0;
    jobject global = env->NewGlobalRef(local);
    env->DeleteLocalRef(local);
    if (!global) return 0;
    refs.push_back(global);
    return static_cast<Handle>(refs.size());
}

// Handles of 0, below 0 or past the end give null, so the result of a failed lookup can be passed
// on without a test.
jobject JniNativeBridge::Get(Handle h) const {
    return h > 0 && static_cast<size_t>(h) <= refs.size() ? refs[static_cast<size_t>(h - 1)] : nullptr;
}

NativeBridge::Handle JniNativeBridge::FindPlayerClass() {
    JNIEnv* env = Env();
    if (!env) return 0;
    jclass cls = env->FindClass(playerClassName.c_str());
    if (CheckException(env, "finding class " + playerClassName) || !cls) return 0;
    return Keep(env, cls);
}

NativeBridge::Handle JniNativeBridge::GetCurrentActivity(Handle playerClass) {
    JNIEnv* env = Env();
    auto cls = static_cast<jclass>(Get(playerClass));
    if (!env || !cls) return 0;
    // JNI matches the field by its exact type: class a/b/C is looked up as La/b/C; and a field
    // declared with a base class would not be found.
    std::string type = "L" + playerClassName + ";";
    jfieldID field = env->GetStaticFieldID(cls, "currentActivity", type.c_str());
    if (CheckException(env, "looking up currentActivity") || !field) return 0;
    jobject activity = env->GetStaticObjectField(cls, field);
    if (CheckException(env, "reading currentActivity")) return 0;
    return Keep(env, activity);
}

// An integer followed by a string gives (ILjava/lang/String;)V. The match is exact, so a Java
// method taking a long is not found for an integer.
std::string JniNativeBridge::SignatureOf(const std::vector<Arg>& args) {
    std::string sig = "(";
    for (const Arg& a : args) sig += std::holds_alternative<int32_t>(a) ? "I" : "Ljava/lang/String;";
    return sig + ")V";
}

// Decodes one code point per round and checks it before writing. NewStringUTF would not do
// instead, as it expects modified UTF-8, which encodes NUL and characters beyond U+FFFF
// differently.
std::u16string JniNativeBridge::Utf8ToUtf16(std::string_view s) {
    std::u16string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        // The lead byte tells how many continuation bytes follow: 0xE4 shifted right by 4 is 0xE,
        // so two. A stray continuation byte such as 0x80 fits no pattern and gives -1.
        int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        char32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
        size_t n = 1;
        bool ok = extra >= 0;
        for (int k = 1; ok && k <= extra; ++k) {
            // The offending byte is not counted in n, so decoding resumes at it: E4 41 gives
            // U+FFFD and then the letter A.
            if (i + n >= s.size() || (static_cast<unsigned char>(s[i + n]) & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + n]) & 0x3F);
            ++n;
        }
        // Smallest code point allowed for each length, indexed by extra. C0 80 decodes to 0, which
        // is below 0x80, and is rejected as overlong.
        static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (ok && (cp < kMin[static_cast<size_t>(extra)] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)))
            ok = false;
        if (!ok) {
            out.push_back(u'\uFFFD');
            i += n;  // skip the lead byte and the continuation bytes read so far
            continue;
        }
        // Beyond 16 bits a surrogate pair is needed: U+1F600 leaves 0xF600, which splits into D83D
        // and DE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += n;
    }
    return out;
}

void JniNativeBridge::Call(Handle activity, const std::string& method, const std::vector<Arg>& args) {
    JNIEnv* env = Env();
    jobject target = Get(activity);
    if (!env || !target) {
        if (!warnedNoActivity)
            Log::Error("native plugin: no activity, calls are dropped (first: " + method + ")");
        warnedNoActivity = true;
        return;
    }
    const std::string sig = SignatureOf(args);
    // A method ID belongs to a class and one overload, so the key holds the handle and the
    // signature too, as in 2:SetLevel(I)V.
    const std::string key = std::to_string(activity) + ":" + method + sig;
    if (missing.count(key)) return;
    auto it = methods.find(key);
    if (it == methods.end()) {
        jclass cls = env->GetObjectClass(target);
        jmethodID id = cls ? env->GetMethodID(cls, method.c_str(), sig.c_str()) : nullptr;
        if (cls) env->DeleteLocalRef(cls);
        if (env->ExceptionCheck()) env->ExceptionClear();  // NoSuchMethodError: reported below
        if (!id) {
            missing.insert(key);
            Log::Error("native plugin: the activity has no method " + method + sig +
                       "; its calls are skipped");
            return;
        }
        it = methods.emplace(key, id).first;
    }

    std::vector<jvalue> values(args.size());
    // Collects the strings made so far, so they are released below even when a later argument
    // fails and the Java call is skipped.
    std::vector<jstring> strings;
    bool ok = true;
    for (size_t k = 0; k < args.size(); ++k) {
        if (const auto* n = std::get_if<int32_t>(&args[k])) {
            values[k].i = *n;
            continue;
        }
        std::u16string text = Utf8ToUtf16(std::get<std::string>(args[k]));
        jstring js =
            env->NewString(reinterpret_cast<const jchar*>(text.data()), static_cast<jsize>(text.size()));
        if (CheckException(env, method + " argument") || !js) {
            ok = false;
            break;
        }
        strings.push_back(js);
        values[k].l = js;
    }
    if (ok) {
        env->CallVoidMethodA(target, it->second, values.data());
        CheckException(env, method);
    }
    for (jstring js : strings) env->DeleteLocalRef(js);
}
