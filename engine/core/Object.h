/*
 * Gives each object an id, a name and a counted life token, and lets Ref test that token instead
 * of touching an object that may be gone. Object's destructor marks the token dead and gives up
 * its own count; whichever holder lets go last deletes it. A Ref therefore never keeps its target
 * alive, only the token.
 */
#pragma once
// Base of everything that lives in a scene, and the weak reference that tests false once its
// target is destroyed.
#include <cstdint>
#include <string>
#include <type_traits>

namespace engine {

// Shared between an object and the references to it; outlives the object while referenced.
struct LifeToken {
    // Starts at 1 for the object itself. With two Refs it is 3; destroying the object leaves 2 and
    // alive false, and the second Ref to go deletes the token. The count is a plain int, so the
    // Refs to one object must not be copied or dropped on several threads at once.
    int refs = 1;
    bool alive = true;
};

class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return name_; }
    virtual void SetName(std::string n) { name_ = std::move(n); }
    int GetInstanceID() const { return id_; }
    LifeToken* lifeToken() const { return token_; }

  private:
    std::string name_;
    LifeToken* token_;
    int id_;
};

// Weak reference: `if (ref)` holds while the target exists.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { Reset(p); }
    Ref(const Ref& o) : ptr_(o.ptr_), token_(o.token_) { Retain(); }
    // Reads through get(), so converting from a Ref whose target is dead gives an empty one, while
    // a same-type copy keeps the dead token.
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : ptr_(o.get()), token_(o.get() ? o.token() : nullptr) {
        Retain();
    }
    Ref(Ref&& o) noexcept : ptr_(o.ptr_), token_(o.token_) {
        o.ptr_ = nullptr;
        o.token_ = nullptr;
    }
    ~Ref() { Release(); }
    Ref& operator=(const Ref& o) {
        // Release clears the members, so without this test self-assignment would lose the target.
        if (this != &o) {
            Release();
            ptr_ = o.ptr_;
            token_ = o.token_;
            Retain();
        }
        return *this;
    }
    Ref& operator=(Ref&& o) noexcept {
        if (this != &o) {
            Release();
            ptr_ = o.ptr_;
            token_ = o.token_;
            o.ptr_ = nullptr;
            o.token_ = nullptr;
        }
        return *this;
    }
    Ref& operator=(T* p) {
        Reset(p);
        return *this;
    }

    T* get() const { return (token_ && token_->alive) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    // Compares what get() returns, so a Ref to a destroyed object equals null and any other dead
    // Ref.
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    LifeToken* token() const { return token_; }

  private:
    void Reset(T* p) {
        Release();
        ptr_ = p;
        // The cast needs T to be a complete type derived from Object wherever this is
        // instantiated.
        token_ = p ? static_cast<const Object*>(p)->lifeToken() : nullptr;
        Retain();
    }
    void Retain() {
        if (token_) ++token_->refs;
    }
    void Release() {
        if (token_ && --token_->refs == 0) delete token_;
        token_ = nullptr;
        ptr_ = nullptr;
    }

    T* ptr_ = nullptr;
    LifeToken* token_ = nullptr;
};

}  // namespace engine
