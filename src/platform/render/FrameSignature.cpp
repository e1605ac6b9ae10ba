/*
 * Folds what a frame is drawn from into one 64-bit number, so that two frames can be compared
 * without drawing them. FrameSignature::of walks the scene's cameras, lights and mesh renderers
 * and then the overlay's items, feeding single fields to one running Hash. The order of the lists
 * counts as well as their content. Particles and trails add nothing to the number; they are
 * reported through moving, which a caller must look at too.
 */
#include "platform/render/FrameSignature.h"

#include "platform/core/Node.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList2D.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderScene.h"
#include "platform/render/TrailRenderer.h"

#include <string>

namespace tv {

namespace {

// FNV-1a over the fields fed to it one by one (never over padding).
class Hash {
public:
    void bytes(const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i)
            h_ = (h_ ^ p[i]) * 1099511628211ull;
    }
    // Hashes the raw bytes of the value, so T must have no padding. A pointer counts by its
    // address, not by what it points to.
    template <class T> void operator()(const T& value) { bytes(&value, sizeof value); }
    // The length goes in first, so that neighbouring strings cannot run together: "ab" then "c"
    // differs from "a" then "bc".
    void operator()(const std::string& s) {
        (*this)(s.size());
        bytes(s.data(), s.size());
    }
    uint64_t value() const { return h_; }

private:
    uint64_t h_ = 1469598103934665603ull;
};

// A slot without a material still feeds its null pointer, so gaining or losing one changes the
// number.
void addMaterial(Hash& h, const Material* m) {
    h(m);
    if (!m)
        return;
    h(m->color);
    h(m->transparent);
    h(m->unlit);
    h(m->doubleSided);
}

} // namespace

uint64_t FrameSignature::of(const RenderScene* scene, const DrawList2D* overlay, glm::ivec2 size,
                            bool* moving) {
    Hash h;
    bool live = false;
    h(size);
    if (scene) {
        for (const Camera* c : scene->cameras) {
            h(c->isActiveAndEnabled());
            h(c->node().localToWorld());
            h(c->orthographic);
            h(c->fieldOfView);
            h(c->orthographicSize);
            h(c->nearClip);
            h(c->farClip);
            h(c->depth);
            h(c->cullingMask);
            h(c->clearMode);
            h(c->clearColor);
            h(c->targetTexture.get());
        }
        for (const Light* l : scene->lights) {
            h(l->isActiveAndEnabled());
            h(l->node().localToWorld());
            h(l->color);
            h(l->intensity);
            h(l->ambientSky);
            h(l->ambientGround);
        }
        for (const MeshRenderer* mr : scene->meshRenderers) {
            h(mr);
            h(mr->visible);
            // A hidden or meshless renderer adds just its address and flag: moving it about leaves
            // the signature as it was.
            if (!mr->visible || !mr->mesh)
                continue;
            h(mr->mesh.get());
            // The address alone would miss a mesh edited in place; the version is there to tell
            // such edits apart.
            h(mr->mesh->version());
            h(mr->castsContactShadow);
            h(mr->layer());
            h(mr->node().localToWorld());
            for (int s = 0; s < mr->mesh->slotCount(); ++s)
                addMaterial(h, mr->materialForSlot(s));
        }
        // A playing system counts as live even with no particles yet, since it may emit some; a
        // stopped one counts until its last particle is gone.
        for (const ParticleSystem* p : scene->particleSystems)
            live = live || (p->isActiveAndEnabled() && (!p->particles().empty() || p->isPlaying()));
        for (const TrailRenderer* t : scene->trails)
            live = live || (t->isActiveAndEnabled() && !t->points().empty());
    }
    if (overlay)
        for (const DrawItem2D& item : overlay->items()) {
            h(item.kind);
            h(item.min);
            h(item.max);
            h(item.color);
            h(item.cornerRadius);
            h(item.rotationDegrees);
            h(item.pivot);
            h(item.icon);
            h(item.texture);
            h(item.fill);
            h(item.fillAmount);
            h(item.text);
            for (const DrawItem2D::ColorRun& run : item.colorRuns) {
                h(run.start);
                h(run.color);
            }
            h(item.fontSize);
            h(item.align);
            h(item.clip);
        }
    if (moving)
        *moving = live;
    return h.value();
}

} // namespace tv
