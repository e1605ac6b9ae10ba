#pragma once
// Object: a thing in a world (or in a template) with a name, one text tag, a
// layer, an active flag, a node and a list of components.

#include "platform/core/Node.h"
#include "platform/core/Ref.h"

#include <memory>
#include <string>
#include <vector>

namespace tv {

class Component;
class World;
class ObjectStore;

namespace detail {
// One address per type, the key of the lookups an object remembers.
template <class T> inline constexpr char componentKey = 0;
} // namespace detail

class Object : public Lifetime {
public:
    Object(ObjectStore* store, std::string name);
    ~Object() override;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(const std::string& tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    // The object's own flag, and whether it and all its parents are active.
    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    Node& node() { return node_; }
    const Node& node() const { return node_; }
    Object* parentObject() const { return node_.parent() ? &node_.parent()->object() : nullptr; }

    // The world the object lives in; null for objects of a template.
    World* world() const;
    ObjectStore& store() const { return *store_; }
    bool destroyPending() const { return destroyPending_; }

    template <class T, class... Args> T* addComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        attach(std::move(component));
        return raw;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // The first component that is a T. The answer is remembered until a
    // component is added, so asking again costs no casts.
    template <class T> T* getComponent() const {
        const void* key = &detail::componentKey<T>;
        for (const Lookup& l : lookups_)
            if (l.key == key)
                return static_cast<T*>(l.found);
        T* found = nullptr;
        for (const auto& c : components_)
            if ((found = dynamic_cast<T*>(c.get())))
                break;
        lookups_.push_back({key, found});
        return found;
    }
    template <class T> std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()))
                out.push_back(t);
        return out;
    }
    // Depth first, this object first; inactive objects only when asked for.
    template <class T> T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && world())
            return nullptr;
        if (T* t = getComponent<T>())
            return t;
        for (Node* c : node_.children())
            if (T* t = c->object().getComponentInChildren<T>(includeInactive))
                return t;
        return nullptr;
    }
    template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren(out, includeInactive);
        return out;
    }
    // This object first, then each parent up to the root.
    template <class T> T* getComponentInParent() const {
        for (const Object* o = this; o; o = o->parentObject())
            if (T* t = o->getComponent<T>())
                return t;
        return nullptr;
    }

    // Child objects by name, directly below this one.
    Object* findChild(const std::string& name) const;
    // Depth-first search of the whole subtree (excluding this object).
    Object* findDescendant(const std::string& name) const;

private:
    friend class Node;
    friend class World;
    friend class ObjectStore;

    template <class T> void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_ && world())
            return;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()))
                out.push_back(t);
        for (Node* c : node_.children())
            c->object().collectInChildren(out, includeInactive);
    }

    void attach(std::unique_ptr<Component> component);
    void onParentChanged();
    void refreshActiveInHierarchy();

    ObjectStore* store_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool active_ = true;
    bool activeInHierarchy_ = true;
    bool destroyPending_ = false;
    Node node_;
    std::vector<std::unique_ptr<Component>> components_;
    struct Lookup {
        const void* key;
        void* found;
    };
    mutable std::vector<Lookup> lookups_;
};

} // namespace tv
