#pragma once
// Ref<T>: a reference to an object or component of the world that turns null
// when its target is destroyed, and that follows template copies: when a
// template is instantiated, a Ref inside the copy that pointed into the
// template points at the matching part of the copy.

#include <memory>
#include <vector>

namespace tv {

// Base of everything a Ref can point at. The token dies with the target.
class Lifetime {
public:
    Lifetime() : token_(std::make_shared<char>(0)) {}
    Lifetime(const Lifetime&) : token_(std::make_shared<char>(0)) {}
    Lifetime& operator=(const Lifetime&) { return *this; }
    virtual ~Lifetime() = default;

    std::weak_ptr<char> lifetimeToken() const { return token_; }

private:
    std::shared_ptr<char> token_;
};

class RefBase;

// Collects the Refs copied while a template is being instantiated and maps
// the template's parts to their copies once every copy exists.
class CloneContext {
public:
    CloneContext();
    ~CloneContext();
    CloneContext(const CloneContext&) = delete;
    CloneContext& operator=(const CloneContext&) = delete;

    void map(const Lifetime* original, Lifetime* copy);
    Lifetime* find(const Lifetime* original) const;
    void registerRef(RefBase* ref) { refs_.push_back(ref); }
    // Points every registered Ref at the copy of its target, when it has one.
    void fixUp();

    static CloneContext* current();

private:
    std::vector<std::pair<const Lifetime*, Lifetime*>> pairs_;
    std::vector<RefBase*> refs_;
    CloneContext* previous_;
    bool sorted_ = false;
};

class RefBase {
public:
    RefBase() = default;
    explicit RefBase(Lifetime* target) { assign(target); }
    RefBase(const RefBase& other) : target_(other.target_), token_(other.token_) {
        if (CloneContext* ctx = CloneContext::current())
            ctx->registerRef(this);
    }
    RefBase& operator=(const RefBase& other) {
        target_ = other.target_;
        token_ = other.token_;
        return *this;
    }

    Lifetime* rawTarget() const { return token_.expired() ? nullptr : target_; }
    void assign(Lifetime* target) {
        target_ = target;
        token_ = target ? target->lifetimeToken() : std::weak_ptr<char>();
    }

private:
    Lifetime* target_ = nullptr;
    std::weak_ptr<char> token_;
};

template <class T> class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : RefBase(target) {}
    Ref& operator=(T* target) {
        assign(target);
        return *this;
    }

    T* get() const { return static_cast<T*>(rawTarget()); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }
};

} // namespace tv
