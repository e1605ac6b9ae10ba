#pragma once
// The drawable parts of one world: components register here while they are
// active, so the renderer never walks the whole object tree.

#include "platform/core/World.h"

#include <algorithm>
#include <vector>

namespace tv {

class MeshRenderer;
class Camera;
class Light;
class ParticleSystem;
class TrailRenderer;

class RenderScene : public WorldSystem {
public:
    explicit RenderScene(World&) {}

    std::vector<MeshRenderer*> meshRenderers;
    std::vector<Camera*> cameras;
    std::vector<Light*> lights;
    std::vector<ParticleSystem*> particleSystems;
    std::vector<TrailRenderer*> trails;

    template <class T> static void add(std::vector<T*>& list, T* item) {
        if (std::find(list.begin(), list.end(), item) == list.end())
            list.push_back(item);
    }
    template <class T> static void remove(std::vector<T*>& list, T* item) { std::erase(list, item); }
};

} // namespace tv
