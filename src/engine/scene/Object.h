// Object: base of scene objects and components, with a lifetime token for weak handles.
// Weak<T>: a handle that answers nullptr once its target has been destroyed.
#pragma once
#include <memory>

namespace engine {

class Object {
public:
    Object() : token(std::make_shared<char>(0)) {}
    // A copy is a new object: it never shares the original's lifetime.
    Object(const Object&) : token(std::make_shared<char>(0)) {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() = default;

    std::weak_ptr<const void> GetLifeToken() const { return token; }

private:
    std::shared_ptr<char> token;
};

template <class T>
class Weak {
public:
    Weak() = default;
    Weak(std::nullptr_t) {}
    Weak(T* target) : ptr(target) {
        if (target) token = static_cast<const Object*>(target)->GetLifeToken();
    }
    template <class U>
    Weak(const Weak<U>& other) : Weak(other.Get()) {}

    T* Get() const { return ptr && !token.expired() ? ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Weak& o) const { return Get() == o.Get(); }
    bool operator==(const T* o) const { return Get() == o; }
    void Reset() { *this = Weak(); }

private:
    std::weak_ptr<const void> token;
    T* ptr = nullptr;
};

// A field that holds run-time state: copying a component copies settings, never this.
template <class T>
class NotCopied {
public:
    NotCopied() = default;
    NotCopied(T v) : value(std::move(v)) {}
    NotCopied(const NotCopied&) : value() {}
    NotCopied& operator=(const NotCopied&) { return *this; }
    NotCopied& operator=(T v) {
        value = std::move(v);
        return *this;
    }
    T& operator*() { return value; }
    const T& operator*() const { return value; }
    T* operator->() { return &value; }
    const T* operator->() const { return &value; }
    operator T&() { return value; }
    operator const T&() const { return value; }

private:
    T value{};
};

}  // namespace engine
