// The two singleton forms of the game's managers, as mixins for components:
//   class GoldManager : public engine::ComponentT<GoldManager>, public GuardedSingleton<GoldManager>
// The component calls RegisterInstance() when it is created (Awake) and, for the guarded form,
// MarkQuitting() when it is destroyed (OnDestroy). The getter never creates or searches.
#pragma once
#include "base/ProcessState.h"

// Getter answers nullptr once any instance of T was destroyed: the flag is never cleared, so late
// callers during teardown get nothing. A second instance replaces the registered one.
template <class T>
class GuardedSingleton {
public:
    static T* GetInstance() { return _applicationIsQuitting ? nullptr : _instance; }
    static bool IsApplicationQuitting() { return _applicationIsQuitting; }

    // Tests only: forget the instance and the quitting flag so a case starts fresh.
    static void ResetForTests() {
        _instance = nullptr;
        registered = nullptr;
        _applicationIsQuitting = false;
    }

protected:
    GuardedSingleton() = default;
    GuardedSingleton(const GuardedSingleton&) {}  // a copy (clone) is not registered
    GuardedSingleton& operator=(const GuardedSingleton&) { return *this; }
    ~GuardedSingleton() {
        // Safety net for an object destroyed without MarkQuitting: never leave a dangling pointer.
        if (registered == this) {
            _instance = nullptr;
            registered = nullptr;
        }
    }

    void RegisterInstance() {
        ProcessState::Register(&GuardedSingleton::ResetForTests);
        _instance = static_cast<T*>(this);
        registered = this;
    }
    void MarkQuitting() {
        ProcessState::Register(&GuardedSingleton::ResetForTests);
        _applicationIsQuitting = true;
        if (registered == this) {
            _instance = nullptr;
            registered = nullptr;
        }
    }

private:
    static inline T* _instance = nullptr;
    static inline const GuardedSingleton* registered = nullptr;  // base address, safe to compare in ~
    static inline bool _applicationIsQuitting = false;
};

// Getter returns the registered instance unconditionally. UnregisterInstance() (from OnDestroy)
// and the destructor clear it only if this object is the registered one, so the getter never
// hands out a destroyed object.
template <class T>
class PlainSingleton {
public:
    static T* GetInstance() { return _instance; }

    // Tests only: forget the instance.
    static void ResetForTests() {
        _instance = nullptr;
        registered = nullptr;
    }

protected:
    PlainSingleton() = default;
    PlainSingleton(const PlainSingleton&) {}
    PlainSingleton& operator=(const PlainSingleton&) { return *this; }
    ~PlainSingleton() { UnregisterInstance(); }

    void RegisterInstance() {
        ProcessState::Register(&PlainSingleton::ResetForTests);
        _instance = static_cast<T*>(this);
        registered = this;
    }
    void UnregisterInstance() {
        if (registered == this) {
            _instance = nullptr;
            registered = nullptr;
        }
    }

private:
    static inline T* _instance = nullptr;
    static inline const PlainSingleton* registered = nullptr;
};
