/*
 * Keeps a Bullet world in step with the scene's colliders, bodies, wheels and joints. Components
 * only register themselves or mark their entry dirty; syncStructure later turns those marks into
 * Bullet objects, both before a step and before a ray is cast. A step then runs in a fixed order:
 * sync, pending forces and moves, Bullet's own step, poses back to the nodes, contact pairs
 * compared with the step before, and events handed to the components last. Everything is tied
 * together by entries, reached from a component's link and from a Bullet object's user pointer. An
 * entry that is given up is first marked dead and freed at the end of the next sync, so loops over
 * the entries stay valid.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/core/Object.h"
#include "platform/physics/BulletBridge.h"
#include "platform/physics/Colliders.h"
#include "platform/physics/Joint.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <numbers>
#include <optional>
#include <utility>

namespace tv {

using namespace physics_detail;

namespace {

// A manifold point this close (or deeper) starts a contact; the pair then
// lasts until Bullet drops the manifold's last point, so resting contacts
// that jitter by a hair do not begin again.
constexpr float kTouchSlop = 0.005f;
// Bullet now and then drops the manifold of a resting contact for a few
// steps; a pair ends only when the two are also this far apart.
constexpr float kSeparation = 0.02f;
// Caps a query's length, so that an infinite maxDistance still gives a finite end point for
// Bullet.
constexpr float kMaxRayDistance = 1.0e6f;
// A body without wheels that has moved slowly for this long sleeps, with the
// bodies it stands among, until something touches it. Bullet waits two
// seconds; set down on the ground, cones and barricades settle in a tenth of
// one and would otherwise keep the solver busy for the first two seconds of
// every level they stand in. Bullet reads its one process-wide setting: every
// world sets the same value.
constexpr float kSecondsStillToSleep = 0.5f;

// Broadphase pairs worth testing. A collision object's user index is the id
// of the body it belongs to (0 for none).
struct PairFilter : btOverlapFilterCallback {
    // Runs when the broadphase finds two boxes overlapping; a refused pair gets no manifold and so
    // no event either. Both layers must accept each other, which is why setLayerCollision changes
    // two masks.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        // The world holds nothing but collision objects, so the client object of a proxy can be
        // cast straight to one.
        const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        // Nothing happens between things that no body carries.
        if (a->getUserIndex() == 0 && b->getUserIndex() == 0)
            return false;
        // A body's own trigger zones do not see it.
        if (a->getUserIndex() == b->getUserIndex())
            return false;
        // Trigger zones are the objects without contact response. Two of them overlapping is of no
        // interest, while a zone and a solid thing are let through to the manifold that
        // collectContacts reads.
        const bool aSolid = a->hasContactResponse();
        const bool bSolid = b->hasContactResponse();
        if (!aSolid && !bSolid)
            return false;
        // Kinematic bodies neither push nor report static ones.
        return !(aSolid && bSolid && a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject());
    }
};

// Closest hit that skips one object and, unless asked for, trigger zones;
// remembers the compound child it hit.
struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    // The ignored object may be null, as it is for a query made through raycast; wheels pass their
    // own chassis.
    RayCallback(const btVector3& from, const btVector3& to, const btCollisionObject* ignore, bool triggers)
        : ClosestRayResultCallback(from, to), ignore(ignore), triggers(triggers) {}

    // The base class compares layer groups and masks first, so the cheap test settles most
    // refusals before the object is looked at.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ClosestRayResultCallback::needsCollision(proxy))
            return false;
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return o != ignore && (triggers || o->hasContactResponse());
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        // For a compound Bullet reports the child's index in the triangle index. Without shape
        // info the child is -1, which colliderOf reads as the first collider.
        child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }

    const btCollisionObject* ignore;
    bool triggers;
    int child = -1;
};

// A sleeping car stands on its wheels as it was left: its wheels cast no
// rays and push nothing until the chassis wakes.
class VehicleAction : public btActionInterface {
public:
    explicit VehicleAction(btRaycastVehicle& vehicle) : vehicle_(vehicle) {}
    void updateAction(btCollisionWorld* world, btScalar dt) override {
        if (vehicle_.getRigidBody()->isActive())
            vehicle_.updateAction(world, dt);
    }
    void debugDraw(btIDebugDraw*) override {}

private:
    // Only borrowed: the entry owns the vehicle, and buildVehicle frees this action before it.
    btRaycastVehicle& vehicle_;
};

// Where a ray from `from` to `to` (in the box's frame) first enters a box of
// half extents h, as a fraction of the ray, with the face's outward normal;
// nothing when it misses.
std::optional<std::pair<btScalar, btVector3>> rayIntoBox(const btVector3& from, const btVector3& to,
                                                         const btVector3& h) {
    // Slab test: each axis gives the stretch of the ray that lies between two opposite faces, and
    // the ray is in the box where all three stretches overlap. With h = (1, 1, 1), from (0, 3, 0)
    // to (0, -1, 0), the y axis gives 0.5 to 1, so the ray enters at 0.5 through the top face.
    const btVector3 d = to - from;
    btScalar enter = 0.0f;
    btScalar leave = 1.0f;
    int face = -1;
    for (int axis = 0; axis < 3; ++axis) {
        const btScalar f = from[axis];
        // A ray parallel to this pair of faces would divide by zero. It either runs between them
        // for its whole length, and the axis sets no limit, or misses the box altogether.
        if (d[axis] == 0.0f) {
            if (f < -h[axis] || f > h[axis])
                return std::nullopt;
            continue;
        }
        btScalar near = (-h[axis] - f) / d[axis];
        btScalar far = (h[axis] - f) / d[axis];
        // Going down an axis the ray meets the upper face first, so the two fractions come out in
        // reverse order.
        if (near > far)
            std::swap(near, far);
        // The last slab entered is the one that decides, and its axis names the face the ray comes
        // through.
        if (near > enter) {
            enter = near;
            face = axis;
        }
        leave = std::min(leave, far);
        // The ray has left one slab before it enters another, so there is no point inside all
        // three.
        if (enter > leave)
            return std::nullopt;
    }
    // No face was crossed after the start: the ray begins in the box or on its surface, and there
    // is no entry to report.
    if (face < 0)
        return std::nullopt;
    btVector3 normal(0.0f, 0.0f, 0.0f);
    // The normal points against the ray: travelling down in y (d negative) gives +1, the top face.
    normal[face] = d[face] > 0.0f ? -1.0f : 1.0f;
    return std::make_pair(enter, normal);
}

// The wheels' walk through the broadphase. A box, what wheels stand on nearly
// always, is met with the exact slab test in place of Bullet's iterative
// convex cast; any other shape, and a ray that starts inside a box, goes
// through Bullet's own ray test.
struct WheelRayWalk : btBroadphaseRayCallback {
    WheelRayWalk(const btVector3& from, const btVector3& to, RayCallback& result)
        : from(from), to(to), result(result) {
        // The broadphase tree tests its boxes with the inverse direction, the signs and the ray's
        // length, all of which the callback must supply. A ray from (0, 1, 0) to (0, 0.4, 0) has
        // direction (0, -1, 0) and m_lambda_max 0.6. The two ends must differ, or the direction
        // could not be normalized.
        btVector3 dir = to - from;
        dir.normalize();
        for (int i = 0; i < 3; ++i) {
            // An axis the ray does not move along gets a huge inverse in place of a division by
            // zero.
            m_rayDirectionInverse[i] = dir[i] == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        }
        m_lambda_max = dir.dot(to - from);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        // Nothing can be nearer than a hit at the very start of the ray.
        if (result.m_closestHitFraction == 0.0f)
            return false;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        // The same filter as for other rays: layers, the chassis itself and trigger zones.
        // Returning true goes on with the next object.
        if (!result.needsCollision(object->getBroadphaseHandle()))
            return true;
        const btCollisionShape* shape = object->getCollisionShape();
        const btTransform& pose = object->getWorldTransform();
        if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            // The extents include the collision margin, so this is the full box as it stands in
            // the world. The ray is brought into the box's frame, where its faces line up with the
            // axes.
            const btVector3 h = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
            const btVector3 localFrom = pose.invXform(from);
            // A start exactly on the surface counts as inside too, since rayIntoBox reports no
            // entry for it.
            const bool startsInside = std::fabs(localFrom.x()) <= h.x() &&
                                      std::fabs(localFrom.y()) <= h.y() && std::fabs(localFrom.z()) <= h.z();
            if (!startsInside) {
                if (auto hit = rayIntoBox(localFrom, pose.invXform(to), h);
                    hit && hit->first < result.m_closestHitFraction) {
                    // The fraction is the same in both frames, but the normal has to be turned
                    // back into the world; the true passed below says that this is done. There is
                    // no shape info, so the child stays -1.
                    btCollisionWorld::LocalRayResult local(object, nullptr, pose.getBasis() * hit->second,
                                                           hit->first);
                    result.addSingleResult(local, true);
                }
                return true;
            }
        }
        // Bullet's test takes the ends of the ray as transforms; a ray needs no rotation, hence
        // the identity.
        btCollisionWorld::rayTestSingle(btTransform(btMatrix3x3::getIdentity(), from),
                                        btTransform(btMatrix3x3::getIdentity(), to), object, shape, pose,
                                        result);
        return true;
    }

    btVector3 from, to;
    RayCallback& result;
};

// The wheels' rays. Bullet's vehicle forgets what a wheel stands on, so the
// caster keeps it: the vehicle casts once per wheel, in wheel order, per step.
class WheelRaycaster : public btVehicleRaycaster {
public:
    // One slot per wheel. There must be at least one, because castRay takes its index modulo the
    // number of slots; buildVehicle makes no caster for a body without wheels.
    WheelRaycaster(btCollisionWorld& world, const btRigidBody& chassis, size_t wheels)
        : world_(world), chassis_(chassis), hits_(wheels) {}

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        RayCallback ray(from, to, &chassis_, false);
        // The ray takes over the chassis's layer group and mask, so wheels stand on just the
        // layers the chassis collides with.
        if (const btBroadphaseProxy* proxy = chassis_.getBroadphaseHandle()) {
            ray.m_collisionFilterGroup = proxy->m_collisionFilterGroup;
            ray.m_collisionFilterMask = proxy->m_collisionFilterMask;
        }
        WheelRayWalk walk(from, to, ray);
        world_.getBroadphase()->rayTest(from, to, walk);
        // The vehicle does not say which wheel it casts for, so the slot follows from the count of
        // casts since restart. With four wheels, casts 0 to 3 fill slots 0 to 3. A miss is stored
        // as well, so that no wheel keeps the ground of an earlier step.
        Hit& hit = hits_[next_++ % hits_.size()];
        hit = {ray.hasHit() ? ray.m_collisionObject : nullptr, ray.child};
        if (!ray.hasHit())
            return nullptr;
        result.m_hitPointInWorld = ray.m_hitPointWorld;
        result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
        result.m_distFraction = ray.m_closestHitFraction;
        // A pointer that is not null tells the vehicle that the wheel has ground under it.
        return const_cast<btCollisionObject*>(ray.m_collisionObject);
    }

    // Must be called before each round of casts, or the slots would drift away from the wheels'
    // numbers.
    void restart() { next_ = 0; }
    const btCollisionObject* object(size_t wheel) const { return hits_[wheel].object; }
    int child(size_t wheel) const { return hits_[wheel].child; }

private:
    struct Hit {
        const btCollisionObject* object = nullptr;
        int child = -1;
    };
    btCollisionWorld& world_;
    const btRigidBody& chassis_;
    std::vector<Hit> hits_;
    size_t next_ = 0;
};

// Translation × rotation × scale, written out: multiplying the three
// matrices only adds zeros and multiplies by one, so this gives the same
// values at a fraction of the work.
glm::mat4 localMatrix(const Node& n) {
    // The columns of a rotation matrix are the node's axes, so scaling each column scales along
    // the node's own axes before it is turned.
    glm::mat4 m = glm::mat4_cast(n.localRotation());
    const glm::vec3& s = n.localScale();
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = glm::vec4(n.localPosition(), 1.0f);
    return m;
}

// Placement of a node relative to an ancestor, from the local values alone.
glm::mat4 relativeChain(const Node& node, const Node& top) {
    glm::mat4 m(1.0f);
    // Each parent is multiplied in from the left. For a collider on a door on a car the result is
    // door × collider, with the car's own placement left out. When node is top itself the loop
    // does not run and the identity comes back.
    for (const Node* n = &node; n && n != &top; n = n->parent())
        m = localMatrix(*n) * m;
    return m;
}

// Notes the chain from node up to top with the nodes' revisions.
void noteChain(PhysicsLink& link, const Node& node, const Node& top) {
    int n = 0;
    for (const Node* at = &node; at && at != &top; at = at->parent()) {
        // A fifth node does not fit. The length of -1 makes chainUnchanged say no each time, so
        // such a chain is worked out anew on each sync.
        if (n == PhysicsLink::kChainKept) {
            link.placedChainLength = -1;
            return;
        }
        link.placedChain[static_cast<size_t>(n++)] = {at, at->localRevision()};
    }
    link.placedChainLength = n;
}

// True when no node of the chain noted last has changed since.
bool chainUnchanged(const PhysicsLink& link, const Node& node, const Node& top) {
    if (link.placedChainLength < 0)
        return false;
    int n = 0;
    for (const Node* at = &node; at && at != &top; at = at->parent(), ++n) {
        // The chain has grown longer than the one noted.
        if (n == link.placedChainLength)
            return false;
        const PhysicsLink::ChainNode& kept = link.placedChain[static_cast<size_t>(n)];
        // The node is compared as well as its revision, since another node put into the chain
        // could happen to carry the same number.
        if (kept.node != at || kept.revision != at->localRevision())
            return false;
    }
    // Catches a chain that became shorter: the nodes left all match, but there are fewer of them.
    return n == link.placedChainLength;
}

// The placement of node within the body's node, worked out again only when
// a node between them changed; true when it moved.
bool replaceRelative(PhysicsLink& link, const Node& node, const Node& top) {
    if (chainUnchanged(link, node, top))
        return false;
    noteChain(link, node, top);
    const glm::mat4 rel = relativeChain(node, top);
    // A revision can change though the values end up the same. Reporting no move here saves a
    // rebuild of the body's shape.
    if (rel == link.placedRelative)
        return false;
    link.placedRelative = rel;
    return true;
}

// Used for joints and for both sides of an event, so that nothing switched off or about to be
// destroyed takes part.
bool usable(const Object& o) {
    return o.activeInHierarchy() && !o.destroyPending();
}

std::uint64_t pairKey(std::uint32_t a, std::uint32_t b) {
    // The first id fills the upper 32 bits: ids 2 and 5 give 0x0000000200000005. Callers put the
    // lower id first, so a pair has one key whichever way round Bullet reports it, and sorting by
    // key sorts by the lower id, then by the higher.
    return (static_cast<std::uint64_t>(a) << 32) | b;
}

} // namespace

// Owns the Bullet world and the records behind the components. Components are held by plain
// pointer and must be removed before they die, while entries, constraints and Bullet objects are
// owned here.
struct PhysicsWorld::Impl {
    // Solid contacts are only reported when they begin; just trigger pairs have an end that is
    // told.
    enum class EventKind { ContactBegin, TriggerEnter, TriggerExit };

    // One side's view of a meeting; each meeting queues two of these, one for each object.
    struct Event {
        EventKind kind;
        Object* self;
        Object* other;
        // Handlers run while a batch is delivered and may destroy objects named by later events.
        // The tokens show this before the plain pointers are followed.
        std::weak_ptr<char> selfLife;
        std::weak_ptr<char> otherLife;
        glm::vec3 point;
        glm::vec3 normal;
        glm::vec3 relativeVelocity;
        float impulse;
    };

    // A pair of entries touching (or overlapping) since an earlier step.
    struct Pair {
        std::uint64_t key;
        // Settled when the pair begins; it decides whether missPair reports an exit.
        bool trigger;
        Object* a;
        Object* b;
        std::weak_ptr<char> aLife;
        std::weak_ptr<char> bLife;
        // missPair measures the two boxes through these, so the pair must be dropped before either
        // Bullet object is freed; dropPairs sees to that.
        const btCollisionObject* aObject;
        const btCollisionObject* bObject;
    };

    // One contact manifold boiled down to its deepest point and its total impulse. It holds plain
    // entry pointers and is good only within collectContacts.
    struct Touch {
        std::uint64_t key;
        Entry* a;
        Entry* b;
        bool touching;
        // The distance between the surfaces, negative when they overlap, so the smaller value is
        // the deeper contact.
        float depth;
        btVector3 point;
        btVector3 normalOnB; // points from b towards a
        float impulse;
    };

    Impl() {
        gDeactivationTime = kSecondsStillToSleep;
        dynamics.setGravity(btVector3(0.0f, -9.81f, 0.0f));
        // Bullet would refit every object's box each step; static colliders
        // and sleeping bodies only move when we place them, and placing them
        // refits their box.
        dynamics.setForceUpdateAllAabbs(false);
        dynamics.getPairCache()->setOverlapFilterCallback(&filter);
        std::fill(std::begin(masks), std::end(masks), kAllLayers);
    }

    ~Impl() {
        // Constraints refer to bodies, and the world refers to both. They are taken out in that
        // order before the entries free the Bullet objects.
        for (JointRecord& r : joints)
            disconnect(r);
        for (auto& e : entries)
            removeFromWorld(*e);
        entries.clear();
    }

    // ---- joints ---------------------------------------------------------

    struct JointRecord {
        // a and b below are the entries the present constraint was made with, and null without
        // one. connectJoints compares them with the entries the bodies have now to see that a body
        // was replaced.
        Joint* joint;
        std::unique_ptr<btTypedConstraint> constraint;
        Entry* a = nullptr;
        Entry* b = nullptr;
    };

    void disconnect(JointRecord& r) {
        // The world keeps a plain pointer to the constraint, so it has to be taken out before it
        // is freed. The record itself stays, and connectJoints may fill it again.
        if (r.constraint)
            dynamics.removeConstraint(r.constraint.get());
        r.constraint.reset();
        r.a = r.b = nullptr;
    }

    // Before an entry's Bullet body is rebuilt or removed.
    void disconnectJointsOf(const Entry& e) {
        for (JointRecord& r : joints)
            if (r.constraint && (r.a == &e || r.b == &e))
                disconnect(r);
    }

    static Entry* simulatedBody(const RigidBody* body) {
        // Gives null for a missing body, one without an entry, one marked dead and one without a
        // Bullet body yet; a joint then waits and is tried again at the next sync.
        Entry* e = body ? body->link_.entry : nullptr;
        return e && !e->dead && e->simulated() && e->rigid() ? e : nullptr;
    }

    // A frame at the anchor whose x axis is the joint's axis (Bullet's twist axis).
    static btTransform jointFrame(const Joint& j) {
        const Node& n = j.object().node();
        const glm::vec3 at = n.position() + n.rotation() * j.anchor;
        glm::vec3 x = n.rotation() * j.axis;
        // A zero axis cannot be normalized and falls back to straight down, the default of the
        // joint.
        x = glm::length(x) > 0.0f ? glm::normalize(x) : glm::vec3(0.0f, -1.0f, 0.0f);
        // The helper must not be parallel to x, or their cross product would vanish. Within about
        // 26 degrees of the vertical (|x.y| of 0.9 or more) the world's x axis is used in place of
        // up. The default axis (0, -1, 0) so gives z = (0, 0, 1) and y = (1, 0, 0).
        const glm::vec3 helper =
            std::abs(x.y) < 0.9f ? glm::vec3(0.0f, 1.0f, 0.0f) : glm::vec3(1.0f, 0.0f, 0.0f);
        const glm::vec3 z = glm::normalize(glm::cross(x, helper));
        const glm::vec3 y = glm::cross(z, x);
        // Bullet's matrix takes its values row by row, so x, y and z end up as the columns.
        const btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
        return btTransform(basis, toBt(at));
    }

    // Runs at the end of each sync, when the bodies stand at their nodes, because the placement
    // found here becomes the rest pose. A joint that already holds the same two entries is left
    // alone.
    void connectJoints() {
        for (JointRecord& r : joints) {
            Joint& j = *r.joint;
            Entry* a = usable(j.object()) ? simulatedBody(j.object().getComponent<RigidBody>()) : nullptr;
            Entry* b = simulatedBody(j.connectedBody.get());
            // Either body was replaced, removed or switched off since the constraint was made.
            if (r.constraint && (r.a != a || r.b != b))
                disconnect(r);
            // Two kinematic bodies go where their nodes take them: nothing to hold.
            if (r.constraint || !a || !b || a == b || (a->body->kinematic_ && b->body->kinematic_))
                continue;
            btRigidBody& ra = *a->rigid();
            btRigidBody& rb = *b->rigid();
            const btTransform frame = jointFrame(j);
            // One frame in the world, seen from each body. Both views coincide at this moment, so
            // the new constraint starts without any error to pull out. The bodies' transforms sit
            // at their centres of mass, which is what Bullet expects.
            const btTransform inA = ra.getWorldTransform().inverse() * frame;
            const btTransform inB = rb.getWorldTransform().inverse() * frame;
            if (j.swingLimit > 0.0f) {
                auto cone = std::make_unique<btConeTwistConstraint>(ra, rb, inA, inB);
                const float swing = glm::radians(std::min(j.swingLimit, 180.0f));
                // The same limit for both swing directions makes the cone round. Angles are cut at
                // 180 degrees, and a negative twist limit becomes 0, which allows no twist.
                cone->setLimit(swing, swing, glm::radians(std::clamp(j.twistLimit, 0.0f, 180.0f)));
                r.constraint = std::move(cone);
            } else {
                r.constraint =
                    std::make_unique<btPoint2PointConstraint>(ra, rb, inA.getOrigin(), inB.getOrigin());
            }
            // The true switches off collisions between the two bodies, which usually overlap at
            // the joint.
            dynamics.addConstraint(r.constraint.get(), true);
            r.a = a;
            r.b = b;
        }
    }

    // ---- registration -------------------------------------------------

    Entry& newEntry(EntryKind kind, Object& owner) {
        auto e = std::make_unique<Entry>();
        // Ids count up and are not handed out again, so a pair key cannot come to mean another
        // entry. They start at 1, because 0 stands for no body.
        e->id = nextId++;
        e->kind = kind;
        e->owner = &owner;
        e->eventObject = &owner;
        // Entries live on the heap, so the pointers held by links, pairs and Bullet objects stay
        // good when the vector grows.
        entries.push_back(std::move(e));
        return *entries.back();
    }

    // Gives up an entry without freeing it, since callers may be in the middle of a loop over the
    // entries. Its colliders and wheels go back to the waiting lists and find a new home at the
    // next sync.
    void retire(Entry& e) {
        e.dead = true;
        e.body = nullptr;
        for (Collider* c : std::exchange(e.colliders, {})) {
            c->link_.entry = nullptr;
            // Only components still registered are queued, so that one being taken away is not
            // placed again.
            if (c->link_.registered)
                unplaced.push_back(c);
        }
        e.shapeColliders.clear();
        for (WheelCollider* w : std::exchange(e.wheels, {})) {
            w->link_.entry = nullptr;
            if (w->link_.registered)
                unplacedWheels.push_back(w);
        }
    }

    // Takes a collider out of wherever it is, waiting or placed, and may be called in either
    // state. A body lives on with a new shape, whereas a static or trigger entry exists for this
    // one collider and is given up with it.
    void detach(Collider& c) {
        std::erase(unplaced, &c);
        Entry* e = c.link_.entry;
        if (!e)
            return;
        // The link and the lists are cleared before retire runs; otherwise retire would find the
        // collider in the entry and queue it once more.
        c.link_.entry = nullptr;
        std::erase(e->colliders, &c);
        std::erase(e->shapeColliders, &c);
        if (e->kind == EntryKind::Body)
            e->shapeDirty = true;
        else
            retire(*e);
    }

    void unplace(Collider& c) {
        // detach also clears the waiting list, so a collider unplaced twice is still queued once.
        detach(c);
        if (c.link_.registered)
            unplaced.push_back(&c);
    }

    // A wheel may be waiting, loose or on a body, and all three are covered. The vehicle is not
    // touched here; the mark has it rebuilt without this wheel at the next sync.
    void detachWheel(WheelCollider& w) {
        std::erase(unplacedWheels, &w);
        std::erase(looseWheels, &w);
        if (Entry* e = w.link_.entry) {
            std::erase(e->wheels, &w);
            e->vehicleDirty = true;
        }
        w.link_.entry = nullptr;
        w.link_.index = -1;
        // A wheel without a vehicle has no ground, and nothing would update this value again until
        // it is placed.
        w.grounded_ = false;
    }

    void unplaceWheel(WheelCollider& w) {
        detachWheel(w);
        if (w.link_.registered)
            unplacedWheels.push_back(&w);
    }

    // Colliders and wheels below root look for their body again.
    void regroup(Object& root) {
        // Needed when a body appears above colliders that are static so far or that belong to a
        // body higher up. They are only queued here and choose the nearest body when they are
        // placed.
        for (Collider* c : root.getComponentsInChildren<Collider>())
            if (c->link_.registered)
                unplace(*c);
        for (WheelCollider* w : root.getComponentsInChildren<WheelCollider>())
            if (w->link_.registered)
                unplaceWheel(*w);
    }

    static Entry* bodyEntryAbove(Object& object) {
        // The search starts at the object itself, so a body on the same object wins over one
        // further up.
        for (Object* o = &object; o; o = o->parentObject())
            if (auto* rb = o->getComponent<RigidBody>(); rb && rb->link_.entry && !rb->link_.entry->dead)
                return rb->link_.entry;
        return nullptr;
    }

    // Three outcomes: a trigger gets an entry of its own even below a body, a solid collider joins
    // the nearest body's shape, and one with no body above it becomes a static entry.
    void place(Collider& c) {
        Entry* body = bodyEntryAbove(c.object());
        c.link_.placedParent = c.node().parent();
        if (c.isTrigger()) {
            Entry& e = newEntry(EntryKind::Trigger, c.object());
            // A trigger below a body reports its events to the body's object, so handlers there
            // hear from all of the body's zones. Without a body they go to the collider's own
            // object.
            e.eventObject = body ? body->owner : &c.object();
            // Lets PairFilter keep the zone from seeing its own body, and lets removeBody find the
            // zones that hung on it.
            e.bodyId = body ? body->id : 0;
            e.colliders.push_back(&c);
            c.link_.entry = &e;
        } else if (body) {
            body->colliders.push_back(&c);
            body->shapeDirty = true;
            c.link_.entry = body;
            // The starting point that later syncs compare with to see that the collider moved
            // within its body.
            c.link_.placedRelative = relativeChain(c.node(), body->owner->node());
            noteChain(c.link_, c.node(), body->owner->node());
        } else {
            Entry& e = newEntry(EntryKind::Static, c.object());
            e.colliders.push_back(&c);
            c.link_.entry = &e;
        }
    }

    void placeWheel(WheelCollider& w) {
        Entry* body = bodyEntryAbove(w.object());
        w.link_.placedParent = w.node().parent();
        if (!body) {
            // A wheel cannot work without a chassis; it waits here until addBody regroups the
            // objects below a new body.
            looseWheels.push_back(&w);
            return;
        }
        body->wheels.push_back(&w);
        body->vehicleDirty = true;
        w.link_.entry = body;
        w.link_.placedRelative = relativeChain(w.node(), body->owner->node());
        noteChain(w.link_, w.node(), body->owner->node());
    }

    // ---- bringing the components into Bullet ---------------------------

    void removeFromWorld(Entry& e) {
        // The action drives the chassis, so it goes first. Both parts check their own flag, which
        // makes the call harmless for an entry that is not in the world.
        if (e.vehicleInWorld) {
            dynamics.removeAction(e.vehicleAction.get());
            e.vehicleInWorld = false;
        }
        if (!e.inWorld)
            return;
        // Bullet keeps a separate list of rigid bodies, so these need their own removal; trigger
        // zones are plain collision objects.
        if (btRigidBody* rb = e.rigid())
            dynamics.removeRigidBody(rb);
        else
            dynamics.removeCollisionObject(e.object.get());
        e.inWorld = false;
    }

    // Makes the entry's Bullet shape from its colliders and creates the Bullet object the first
    // time. The entry is left out of the world with propsDirty set, so applyProps has to follow,
    // and then teleport, because the offset may have changed.
    void buildShape(Entry& e) {
        removeFromWorld(e);
        e.shapeDirty = false;
        e.propsDirty = true;
        // Wheel points are stored relative to the centre of mass, which may move with the new
        // shape.
        if (!e.wheels.empty())
            e.vehicleDirty = true;

        const Node& ownerNode = e.owner->node();
        const glm::vec3 ownerPos = ownerNode.position();
        // Placements are worked out in the owner's frame with rotation and position only. The
        // scale goes into the shapes themselves, since a Bullet transform carries none.
        const glm::quat ownerInv = glm::inverse(ownerNode.rotation());
        std::vector<std::unique_ptr<btCollisionShape>> shapes;
        std::vector<btTransform> placements;
        e.shapeColliders.clear();
        bool centred = true;
        for (Collider* c : e.colliders) {
            auto shape = c->makeShape(c->node().lossyScale());
            // A collider that gives no shape is left out of all three lists, so an index still
            // means the same thing in each of them.
            if (!shape)
                continue;
            const glm::vec3 at = ownerInv * (c->node().transformPoint(c->center()) - ownerPos);
            placements.push_back(toBt(at, ownerInv * c->node().rotation()));
            // True only while each shape sits on the owner's own node with no centre offset, and
            // so needs no placement.
            centred = centred && &c->object() == e.owner && c->center() == glm::vec3(0.0f);
            shapes.push_back(std::move(shape));
            e.shapeColliders.push_back(c);
        }

        const glm::vec3 com = e.kind == EntryKind::Body ? e.body->centerOfMass_ : glm::vec3(0.0f);
        std::unique_ptr<btCollisionShape> container;
        btCollisionShape* shape = nullptr;
        if (shapes.empty()) {
            if (e.kind == EntryKind::Body) {
                // A body without colliders still moves; it just touches nothing.
                container = std::make_unique<btEmptyShape>();
                shape = container.get();
            }
            // The offset leads from the node to the point Bullet treats as the body's origin, its
            // centre of mass: Bullet's pose is node pose × offset.
            e.offset = btTransform(btQuaternion::getIdentity(), toBt(com));
        } else if (e.kind != EntryKind::Body) {
            // Static and trigger entries have a single collider, so its shape is used bare and the
            // Bullet object itself is placed where the collider is.
            shape = shapes.front().get();
            e.offset = placements.front();
        } else if (shapes.size() == 1 && centred && com == glm::vec3(0.0f)) {
            // The common simple body: no compound is needed, which keeps its collisions cheaper
            // and lets wheel rays meet a lone box with the exact test.
            shape = shapes.front().get();
            e.offset = btTransform::getIdentity();
        } else {
            // With more than eight children Bullet is asked for a tree over them; for fewer a
            // plain walk is enough.
            auto compound = std::make_unique<btCompoundShape>(shapes.size() > 8);
            for (size_t i = 0; i < shapes.size(); ++i) {
                btTransform t = placements[i];
                // The compound's origin is the centre of mass. With a centre of (0, 0.5, 0), a
                // child at (0, 1, 0) in the node's frame goes to (0, 0.5, 0) in the compound.
                t.setOrigin(t.getOrigin() - toBt(com));
                // Child i matches shapeColliders[i]; colliderOf relies on this to turn a hit child
                // into a collider.
                compound->addChildShape(t, shapes[i].get());
            }
            container = std::move(compound);
            shape = container.get();
            e.offset = btTransform(btQuaternion::getIdentity(), toBt(com));
        }

        if (!shape) {
            // Pairs point at the Bullet object, so they go before it is freed. No exit event is
            // sent for them.
            dropPairs(e.id);
            e.object.reset();
        } else if (!e.object) {
            if (e.kind == EntryKind::Trigger) {
                e.object = std::make_unique<btCollisionObject>();
                e.object->setCollisionShape(shape);
            } else {
                // Created with no mass for now; applyProps sets mass and inertia before the body
                // enters the world.
                e.object = std::make_unique<btRigidBody>(
                    btRigidBody::btRigidBodyConstructionInfo(0.0f, nullptr, shape));
                if (e.kind == EntryKind::Body) {
                    // The velocities kept in the component, such as those removeBody saved, start
                    // the new body off.
                    e.rigid()->setLinearVelocity(toBt(e.body->velocity_));
                    e.rigid()->setAngularVelocity(toBt(e.body->angularVelocity_));
                }
            }
        } else {
            // The object is kept and only its shape replaced, so a body does not lose its speed
            // and current pairs stay valid.
            e.object->setCollisionShape(shape);
        }
        if (e.object) {
            e.object->setUserPointer(&e);
            // The index PairFilter compares: a body's own id, the id of the body above a trigger,
            // or 0 for things without a body.
            e.object->setUserIndex(static_cast<int>(e.kind == EntryKind::Body ? e.id : e.bodyId));
        }
        // The old shapes go only now that nothing refers to them.
        e.shapes = std::move(shapes);
        e.container = std::move(container);
    }

    void applyProps(Entry& e) {
        // Bullet reads layers, mass and gravity when an object is added, so a change takes effect
        // by taking it out and adding it again.
        removeFromWorld(e);
        e.propsDirty = false;
        // The layer is noted as the object gives it, before clamping, because syncStructure
        // compares it with that same value; a clamped one could look changed at each sync.
        e.syncedLayer = e.owner->layer();
        if (!e.object)
            return;
        const int layer = std::clamp(e.owner->layer(), 0, kLayerCount - 1);
        // The layer becomes one bit: layer 3 gives group 8. The mask holds the bits of the layers
        // it meets.
        const int group = static_cast<int>(1u << layer);
        const int mask = static_cast<int>(masks[layer]);
        if (e.kind == EntryKind::Trigger) {
            e.object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
            // Bullet skips a pair when both objects sleep. A zone that stays awake goes on
            // noticing bodies at rest inside it.
            e.object->forceActivationState(DISABLE_DEACTIVATION);
            dynamics.addCollisionObject(e.object.get(), group, mask);
            e.inWorld = true;
            return;
        }
        btRigidBody* rb = e.rigid();
        if (e.kind == EntryKind::Static) {
            // A mass of 0 is what makes a Bullet body static.
            rb->setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
            dynamics.addRigidBody(rb, group, mask);
            e.inWorld = true;
            return;
        }
        const RigidBody& b = *e.body;
        const float mass = b.kinematic_ ? 0.0f : b.mass_;
        btVector3 inertia(0.0f, 0.0f, 0.0f);
        if (!b.kinematic_) {
            // An empty shape has no inertia to calculate. The body is given that of a solid cube
            // one metre wide, mass / 6 about each axis: 12 kg gives 2.
            if (e.shapes.empty())
                inertia = btVector3(1.0f, 1.0f, 1.0f) * (mass / 6.0f);
            else
                rb->getCollisionShape()->calculateLocalInertia(mass, inertia);
        }
        rb->setMassProps(mass, inertia);
        // setMassProps marks a body of mass 0 as static. A kinematic body must carry the kinematic
        // flag in its place, and one that is dynamic again must carry neither.
        int flags = rb->getCollisionFlags() &
                    ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
        if (b.kinematic_)
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        rb->setCollisionFlags(flags);
        if (b.useGravity_) {
            rb->setFlags(rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        } else {
            // Adding a body with this flag leaves its gravity untouched, so a value from an
            // earlier time in the world has to be cleared by hand.
            rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            rb->setGravity(btVector3(0.0f, 0.0f, 0.0f));
        }
        const unsigned c = b.constraints_;
        // A factor of 0 lets no force or impulse move the body along that axis of the world.
        rb->setLinearFactor(btVector3(c & RigidBody::kFreezePositionX ? 0.0f : 1.0f,
                                      c & RigidBody::kFreezePositionY ? 0.0f : 1.0f,
                                      c & RigidBody::kFreezePositionZ ? 0.0f : 1.0f));
        rb->setAngularFactor(btVector3(c & RigidBody::kFreezeRotationX ? 0.0f : 1.0f,
                                       c & RigidBody::kFreezeRotationY ? 0.0f : 1.0f,
                                       c & RigidBody::kFreezeRotationZ ? 0.0f : 1.0f));
        rb->setDamping(b.drag_, b.angularDrag_);
        rb->updateInertiaTensor();
        // A changed body starts awake, whatever state it was in, so that it reacts to its new
        // mass, gravity or layer.
        rb->forceActivationState(awakeState(e));
        e.resting = false;
        rb->setDeactivationTime(0.0f);
        // Added last, as this is where Bullet reads the flags and hands out the world's gravity.
        dynamics.addRigidBody(rb, group, mask);
        e.inWorld = true;
        if (!e.wheels.empty())
            e.vehicleDirty = true;
    }

    // Half a second at the fixed step.
    static constexpr int kStillStepsToSleep = 25;

    // Kinematic bodies and vehicles must never fall asleep on their own.
    static int awakeState(const Entry& e) {
        // Vehicles still come to rest, but through restIfStill, which judges them by how far they
        // moved.
        return e.body->kinematic_ || !e.wheels.empty() ? DISABLE_DEACTIVATION : ACTIVE_TAG;
    }

    void rest(Entry& e) {
        btRigidBody* rb = e.rigid();
        // Only dynamic bodies can be put to rest. The kind is tested first, since entries without
        // a body have no component to ask.
        if (e.kind != EntryKind::Body || !e.simulated() || e.body->kinematic_ || !rb)
            return;
        rb->setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
        rb->setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
        rb->clearForces();
        // Forced, because a plain change of state is refused by a body that was told not to
        // deactivate, as vehicles are.
        rb->forceActivationState(ISLAND_SLEEPING);
        // The turn of the last step would otherwise linger in the wheels of a car that stands.
        if (e.vehicle)
            for (int i = 0; i < e.vehicle->getNumWheels(); ++i)
                e.vehicle->getWheelInfo(i).m_deltaRotation = 0.0f;
        e.resting = true;
        // The count may run too high when a body is put to rest twice; restoreWoken counts afresh.
        ++restingCount;
    }

    // A body put to rest that something woke since (a push, a move, a touch
    // by a moving body) sleeps again only when told to. Bullet marks a body at
    // rest that shares an island with an awake one as wanting to sleep, and
    // steps it with that island: that alone does not wake it, unless the step
    // moved it as much as would have kept it awake. Otherwise neighbours that
    // come to rest at different steps would wake each other forever.
    void restoreWoken(float dt) {
        // Most steps have nothing at rest to look at, and the walk over the entries is saved.
        if (restingCount == 0)
            return;
        restingCount = 0;
        for (auto& ep : entries) {
            Entry& e = *ep;
            if (!e.resting)
                continue;
            const btRigidBody* rb = e.dead || !e.simulated() ? nullptr : e.rigid();
            const bool islandOnly =
                rb && rb->getActivationState() == WANTS_DEACTIVATION && stillThisStep(e, dt);
            if (rb && rb->isActive() && !islandOnly) {
                e.resting = false;
                // Waking leaves a body in the plain active state. A car needs its own state back,
                // or Bullet could put it to sleep by its velocity.
                e.rigid()->forceActivationState(awakeState(e));
            } else {
                ++restingCount;
            }
        }
    }

    // Puts the Bullet object where its node is, after the node was moved or the offset changed.
    // The pose is noted even without an object, so the node does not count as moved again.
    void teleport(Entry& e, const glm::mat4& pose) {
        e.syncedPose = pose;
        if (!e.object)
            return;
        const Node& node = e.owner->node();
        const btTransform t = toBt(node.position(), node.rotation()) * e.offset;
        e.object->setWorldTransform(t);
        // Bullet derives a kinematic body's velocity from the difference between these two poses.
        // Setting both makes this a jump and not a sweep that would hurl things aside.
        e.object->setInterpolationWorldTransform(t);
        // A body at rest that was moved has to look for its footing again.
        e.object->activate();
        if (e.inWorld)
            dynamics.updateSingleAabb(e.object.get());
    }

    void buildVehicle(Entry& e) {
        // Builds the vehicle from nothing on each change. It needs the body in the world and at
        // its final pose, so syncStructure calls it after teleport.
        e.vehicleDirty = false;
        if (e.vehicleInWorld) {
            dynamics.removeAction(e.vehicleAction.get());
            e.vehicleInWorld = false;
        }
        // The action refers to the vehicle and the vehicle to the caster, so they are freed in
        // that order.
        e.vehicleAction.reset();
        e.vehicle.reset();
        e.raycaster.reset();
        btRigidBody* rb = e.rigid();
        if (e.kind != EntryKind::Body || !rb || !e.inWorld || e.wheels.empty())
            return;
        // Taken from the component, because the Bullet mass of a kinematic body is 0 and the
        // spring values below are divided by it.
        const float mass = e.body->mass_;
        auto raycaster = std::make_unique<WheelRaycaster>(dynamics, *rb, e.wheels.size());
        btRaycastVehicle::btVehicleTuning tuning;
        auto vehicle = std::make_unique<btRaycastVehicle>(tuning, rb, raycaster.get());
        // Right is x, up is y and forward is z.
        vehicle->setCoordinateSystem(0, 1, 2);
        const btTransform toChassis = rb->getWorldTransform().inverse();
        for (size_t i = 0; i < e.wheels.size(); ++i) {
            WheelCollider& w = *e.wheels[i];
            const float travel = w.suspensionDistance_;
            // Bullet's suspension constants are per unit of chassis mass.
            tuning.m_suspensionStiffness = w.spring_ / mass;
            // Damping is the same whether the spring is being pressed or released.
            tuning.m_suspensionCompression = w.damper_ / mass;
            tuning.m_suspensionDamping = w.damper_ / mass;
            // Bullet wants the travel in centimetres: 0.2 m becomes 20.
            tuning.m_maxSuspensionTravelCm = travel * 100.0f;
            tuning.m_frictionSlip = w.friction_;
            // Twice the spring's force at full travel, but no less than four times the weight, so
            // that soft springs can still catch a landing. With 1000 kg, a spring of 35000 and 0.2
            // m of travel the two are 14000 and 39240, and the larger holds.
            tuning.m_maxSuspensionForce = std::max(2.0f * w.spring_ * travel, 4.0f * mass * 9.81f);
            const btVector3 at = toChassis * toBt(w.node().transformPoint(w.center_));
            // The ray points down and the axle to the chassis's left. The travel serves as the
            // rest length of the suspension. The tuning is copied into the wheel, so one object
            // can be filled anew for each.
            btWheelInfo& info =
                vehicle->addWheel(at, btVector3(0.0f, -1.0f, 0.0f), btVector3(-1.0f, 0.0f, 0.0f), travel,
                                  w.radius_, tuning, false);
            info.m_rollInfluence = 0.1f;
            // The vehicle's wheels and the entry's list share one order, which applyInputs and
            // updateWheels count on.
            w.link_.index = static_cast<int>(i);
        }
        vehicle->resetSuspension();
        e.vehicleAction = std::make_unique<VehicleAction>(*vehicle);
        // Suspension forces would do nothing to a kinematic chassis, so its vehicle stays out of
        // the world and updateWheels casts the rays.
        if (!e.body->kinematic_) {
            dynamics.addAction(e.vehicleAction.get());
            e.vehicleInWorld = true;
        }
        // Moving the owners does not move the objects, so the pointers the vehicle and the action
        // hold stay good.
        e.raycaster = std::move(raycaster);
        e.vehicle = std::move(vehicle);
    }

    void dropPairs(std::uint32_t id) {
        // The id may be either half of the key. The remaining pairs keep their order, which the
        // merge in collectContacts needs.
        std::erase_if(pairs, [id](const Pair& p) {
            return static_cast<std::uint32_t>(p.key >> 32) == id || static_cast<std::uint32_t>(p.key) == id;
        });
    }

    // Structural changes and moved nodes into Bullet; safe at any time
    // outside Bullet's own step.
    void syncStructure() {
        // Colliders and wheels whose node moved to another parent, or moved
        // within their body, need placing again.
        for (auto& ep : entries) {
            // This first pass only queues what has to be placed again. Placing makes new entries,
            // and that would disturb the loop.
            Entry& e = *ep;
            if (e.dead)
                continue;
            // unplace takes the collider out of this very list, so the index moves on only when
            // the collider stays.
            for (size_t i = 0; i < e.colliders.size();) {
                Collider& c = *e.colliders[i];
                if (c.node().parent() != c.link_.placedParent) {
                    unplace(c);
                    // A static or trigger entry has died with its one collider, and there is
                    // nothing left to look at.
                    if (e.dead)
                        break;
                    continue;
                }
                // A collider on the owner's own node moves with the entry's pose, which is
                // compared further down; only those on nodes below can shift within the body.
                if (e.kind == EntryKind::Body && &c.object() != e.owner &&
                    replaceRelative(c.link_, c.node(), e.owner->node()))
                    e.shapeDirty = true;
                ++i;
            }
            for (size_t i = 0; i < e.wheels.size();) {
                WheelCollider& w = *e.wheels[i];
                if (w.node().parent() != w.link_.placedParent) {
                    unplaceWheel(w);
                    continue;
                }
                if (&w.object() != e.owner && replaceRelative(w.link_, w.node(), e.owner->node()))
                    e.vehicleDirty = true;
                ++i;
            }
        }
        // The list is emptied before it is walked, so that anything queued meanwhile waits for the
        // next sync.
        for (Collider* c : std::exchange(unplaced, {}))
            place(*c);
        for (WheelCollider* w : std::exchange(unplacedWheels, {}))
            placeWheel(*w);

        // Index loop: nothing below adds entries, but keep it obvious.
        for (size_t i = 0; i < entries.size(); ++i) {
            Entry& e = *entries[i];
            if (e.dead)
                continue;
            const Node& node = e.owner->node();
            const glm::mat4& pose = node.localToWorld();
            // writeBack notes the pose it gives a node, so a difference here means that something
            // other than the physics moved it.
            bool moved = pose != e.syncedPose;
            if (moved) {
                const glm::vec3 scale = node.lossyScale();
                // Shapes are made at the node's scale, so a new scale needs new shapes, while a
                // plain move needs only a new pose.
                if (scale != e.syncedScale) {
                    e.syncedScale = scale;
                    e.shapeDirty = true;
                }
            }
            if (filtersDirty || e.owner->layer() != e.syncedLayer)
                e.propsDirty = true;
            // Both steps below take the body out of the world, and its constraints must be gone by
            // then. connectJoints makes them again at the end.
            if (e.shapeDirty || e.propsDirty)
                disconnectJointsOf(e);
            if (e.shapeDirty) {
                // The four steps depend on each other: the shape fixes the offset and asks for the
                // properties, these put the object into the world, the new pose uses the offset,
                // and the vehicle measures its wheels from the posed chassis.
                buildShape(e);
                // Even when the node stood still, the offset may be new, and the Bullet object has
                // to be placed with it.
                moved = true;
            }
            if (e.propsDirty)
                applyProps(e);
            if (moved)
                teleport(e, pose);
            if (e.vehicleDirty)
                buildVehicle(e);
        }
        filtersDirty = false;

        bool anyDead = false;
        for (auto& e : entries) {
            if (!e->dead)
                continue;
            anyDead = true;
            // Nothing may refer to an entry when it is freed, so its joints, its place in the
            // world and its pairs go first. The entries are erased together after the loop.
            disconnectJointsOf(*e);
            removeFromWorld(*e);
            dropPairs(e->id);
        }
        if (anyDead)
            std::erase_if(entries, [](const std::unique_ptr<Entry>& e) { return e->dead; });
        // All bodies now stand where their nodes are, which is the pose a new joint takes as its
        // rest.
        connectJoints();
    }

    // Forces, physics moves and wheel inputs of the coming step.
    void applyInputs(float dt) {
        for (auto& ep : entries) {
            Entry& e = *ep;
            if (e.kind != EntryKind::Body || !e.simulated())
                continue;
            RigidBody& b = *e.body;
            btRigidBody* rb = e.rigid();
            RigidBody::Pending& p = b.pending_;
            // What the component gathered since the last step is used once and then cleared below.
            if (p.any) {
                if (p.position || p.rotation) {
                    // The offset is taken off to get the node's pose, so that a move giving only a
                    // position keeps the rotation, and the other way round.
                    const btTransform now = rb->getWorldTransform() * e.offset.inverse();
                    const glm::vec3 pos = p.position.value_or(toGlm(now.getOrigin()));
                    const glm::quat rot = p.rotation.value_or(toGlm(now.getRotation()));
                    const btTransform target = toBt(pos, rot) * e.offset;
                    rb->setWorldTransform(target);
                    // A kinematic body sweeps from where it was; Bullet turns
                    // the difference into its velocity for this step.
                    if (!b.kinematic_)
                        rb->setInterpolationWorldTransform(target);
                    rb->activate();
                    dynamics.updateSingleAabb(rb);
                    // Tells writeBack to update the node even for a kinematic body, which it
                    // otherwise leaves alone.
                    e.moved = true;
                }
                // Forces and velocity changes meant for a kinematic body are dropped with the rest
                // of the pending values.
                if (!b.kinematic_) {
                    rb->applyCentralForce(toBt(p.force));
                    rb->applyTorque(toBt(p.torque));
                    rb->applyCentralImpulse(toBt(p.impulse));
                    rb->applyTorqueImpulse(toBt(p.angularImpulse));
                    // Accelerations and velocity changes do not depend on mass, so they are turned
                    // straight into speed: 10 m/s² over 0.02 s adds 0.2 m/s.
                    const glm::vec3 dv = p.acceleration * dt + p.velocityChange;
                    const glm::vec3 dw = p.angularAcceleration * dt + p.angularVelocityChange;
                    // Setting a velocity goes past Bullet's own factors, so frozen axes are masked
                    // here by hand.
                    rb->setLinearVelocity(rb->getLinearVelocity() + toBt(dv) * rb->getLinearFactor());
                    rb->setAngularVelocity(rb->getAngularVelocity() + toBt(dw) * rb->getAngularFactor());
                    rb->activate();
                }
                p = {};
            }
            if (e.vehicle) {
                // A parked car wakes when a motor pulls. Steering or braking alone leaves it
                // asleep, as neither would set it moving.
                if (e.resting && std::any_of(e.wheels.begin(), e.wheels.end(),
                                             [](const WheelCollider* w) { return w->motorTorque != 0.0f; }))
                    rb->activate(true);
                // The coming step casts once per wheel, beginning with wheel 0.
                static_cast<WheelRaycaster&>(*e.raycaster).restart();
                for (size_t i = 0; i < e.wheels.size(); ++i) {
                    const WheelCollider& w = *e.wheels[i];
                    const int k = static_cast<int>(i);
                    // Torque over radius is the force at the ground: 200 N·m on a wheel of 0.4 m
                    // gives 500 N. Values that are not finite count as 0, so they cannot spread
                    // into the solver.
                    e.vehicle->applyEngineForce(finiteOr(w.motorTorque, 0.0f) / w.radius_, k);
                    // Bullet takes the brake as the largest impulse of one step, hence the dt: 800
                    // N·m at 0.4 m over 0.02 s gives 40 N·s. A negative brake counts as none.
                    e.vehicle->setBrake(std::max(finiteOr(w.brakeTorque, 0.0f), 0.0f) / w.radius_ * dt, k);
                    e.vehicle->setSteeringValue(glm::radians(finiteOr(w.steerAngle, 0.0f)), k);
                }
            }
            // Noted after all inputs and just before Bullet moves the body: events report this
            // speed as the one at impact, and stillThisStep measures from this pose.
            e.velocityBefore = rb->getLinearVelocity();
            e.poseBefore = rb->getWorldTransform();
        }
    }

    static Collider* colliderOf(const btCollisionObject* object, int child) {
        const auto* e = object ? static_cast<const Entry*>(object->getUserPointer()) : nullptr;
        if (!e || e->shapeColliders.empty())
            return nullptr;
        // Unknown or out-of-range children mean the first collider, which is right for a body with
        // a bare shape. Null comes back only without an entry or without shapes.
        const size_t i = child >= 0 && static_cast<size_t>(child) < e->shapeColliders.size()
                             ? static_cast<size_t>(child)
                             : 0;
        return e->shapeColliders[i];
    }

    void updateWheels(Entry& e, float dt) {
        if (!e.vehicle)
            return;
        // Runs after Bullet's step, when the vehicle's wheels match the entry's list: a change to
        // the list marks the vehicle, and the sync at the start of the step has rebuilt it.
        btRaycastVehicle& v = *e.vehicle;
        auto& caster = static_cast<WheelRaycaster&>(*e.raycaster);
        btRigidBody& chassis = *e.rigid();
        if (!e.body->kinematic_ && !chassis.isActive()) {
            // Asleep: the wheels stand where they were, and do not turn.
            for (WheelCollider* w : e.wheels)
                w->rpm_ = 0.0f;
            return;
        }
        if (e.body->kinematic_) {
            // Bullet does not run the vehicle of a kinematic chassis: find the
            // ground and roll the wheels here.
            caster.restart();
            for (int i = 0; i < v.getNumWheels(); ++i) {
                btWheelInfo& info = v.getWheelInfo(i);
                v.rayCast(info);
                const btVector3 rel = info.m_raycastInfo.m_hardPointWS - chassis.getCenterOfMassPosition();
                // The chassis's speed at the wheel's mount, along its forward axis, so that in a
                // turn the outer wheels roll faster than the inner ones.
                const btScalar along = v.getForwardVector().dot(chassis.getVelocityInLocalPoint(rel));
                // Distance over radius: 10 m/s for 0.02 s on a wheel of 0.4 m turns it by 0.5
                // radians.
                info.m_deltaRotation = along * dt / info.m_wheelsRadius;
                info.m_rotation += info.m_deltaRotation;
            }
        }
        for (int i = 0; i < v.getNumWheels(); ++i) {
            const btWheelInfo& info = v.getWheelInfo(i);
            WheelCollider& w = *e.wheels[static_cast<size_t>(i)];
            // Read the contact first: updating the wheel's transform clears it.
            w.grounded_ = info.m_raycastInfo.m_isInContact;
            // Radians per step to turns per minute: 0.5 radians in 0.02 s is 25 radians a second,
            // or about 239 rpm.
            w.rpm_ = info.m_deltaRotation / dt * 60.0f / (2.0f * std::numbers::pi_v<float>);
            if (w.grounded_) {
                const btVector3 n = info.m_raycastInfo.m_contactNormalWS;
                const btVector3 at = info.m_raycastInfo.m_contactPointWS;
                // The axle points left, so its opposite is right. Taking out the part along the
                // normal lays it flat on the ground, however the ground slopes.
                btVector3 right = -info.m_raycastInfo.m_wheelAxleWS;
                right -= n * n.dot(right);
                const btVector3 vel = chassis.getVelocityInLocalPoint(at - chassis.getCenterOfMassPosition());
                const btVector3 planar = vel - n * n.dot(vel);
                w.hit_.point = toGlm(at);
                w.hit_.normal = toGlm(n);
                // Bullet works out no suspension force for a kinematic chassis, so it is taken
                // from the spring alone: a spring of 35000 pressed in by 0.05 m gives 1750. A
                // stretched spring gives 0.
                w.hit_.force = e.body->kinematic_
                                   ? w.spring_ * std::max(0.0f, info.getSuspensionRestLength() -
                                                                    info.m_raycastInfo.m_suspensionLength)
                                   : info.m_wheelsSuspensionForce;
                // The share of the ground speed that goes sideways: 2 m/s across out of 10 m/s
                // gives 0.2. Below 1 m/s the speed itself is used, so a car that barely creeps
                // does not report full slip.
                w.hit_.sidewaysSlip = right.length2() > 0.0f
                                          ? right.normalized().dot(planar) / std::max(planar.length(), 1.0f)
                                          : 0.0f;
                // Slot i of the caster belongs to wheel i, because the count was restarted before
                // the casts.
                w.groundCollider_ =
                    colliderOf(caster.object(static_cast<size_t>(i)), caster.child(static_cast<size_t>(i)));
            } else {
                w.hit_ = {};
                w.groundCollider_ = nullptr;
            }
            // The false asks for the pose of this step and not one Bullet has interpolated.
            v.updateWheelTransform(i, false);
            const btTransform& t = info.m_worldTransform;
            w.posePosition_ = toGlm(t.getOrigin());
            w.poseRotation_ = toGlm(t.getRotation());
            w.hasPose_ = true;
        }
    }

    // Dynamic bodies, physics moves and wheels back to the nodes.
    void writeBack(float dt) {
        for (auto& ep : entries) {
            Entry& e = *ep;
            if (e.kind != EntryKind::Body || !e.simulated() || !e.body)
                continue;
            btRigidBody* rb = e.rigid();
            // Sleeping bodies have not moved, and kinematic ones follow their nodes. Leaving both
            // alone spares the nodes needless changes.
            if ((!e.body->kinematic_ && rb->isActive()) || e.moved) {
                const btTransform t = rb->getWorldTransform() * e.offset.inverse();
                Node& node = e.owner->node();
                node.setPositionAndRotation(toGlm(t.getOrigin()), toGlm(t.getRotation()));
                // Without this the next sync would take the physics' own movement for a move from
                // outside and teleport the body, waking it each step.
                e.syncedPose = node.localToWorld();
            }
            e.moved = false;
            updateWheels(e, dt);
            restIfStill(e, dt);
        }
    }

    // Bodies that may sleep on their own do once they have stood still for
    // a while. Stillness is read from how far the step moved the body, not
    // from its velocity: a car on its springs keeps one step's fall in its
    // vertical speed while it stands.
    void restIfStill(Entry& e, float dt) {
        btRigidBody* rb = e.rigid();
        // A threshold of 0 or less keeps the body awake for good. The count starts over for a body
        // that is asleep, at rest or kinematic, so an earlier spell of stillness is not carried
        // on.
        if (e.body->sleepThreshold_ <= 0.0f || e.body->kinematic_ || !rb->isActive() || e.resting) {
            e.stillSteps = 0;
            return;
        }
        // The still steps have to follow one another without a break.
        if (!stillThisStep(e, dt)) {
            e.stillSteps = 0;
            return;
        }
        if (++e.stillSteps >= kStillStepsToSleep) {
            e.stillSteps = 0;
            rest(e);
        }
    }

    // Whether the last step moved and turned the body by less than its sleep
    // threshold, in metres and radians a second; never for a threshold of 0.
    static bool stillThisStep(const Entry& e, float dt) {
        const float threshold = e.body->sleepThreshold_;
        const btTransform& now = e.rigid()->getWorldTransform();
        // Distance over time: with a threshold of 0.1 and steps of 0.02 s, a body that moved less
        // than 2 mm stood still.
        const float run = (now.getOrigin() - e.poseBefore.getOrigin()).length() / dt;
        // The shortest angle is used because two opposite quaternions mean the same rotation and
        // would otherwise look like a full turn.
        const float turn = now.getRotation().angleShortestPath(e.poseBefore.getRotation()) / dt;
        return run < threshold && turn < threshold;
    }

    // Velocity going into the last step: what the contact's solver undid.
    static glm::vec3 velocityOf(const Entry& e) {
        // Static and trigger entries have no velocity of their own and count as standing.
        return e.kind == EntryKind::Body ? toGlm(e.velocityBefore) : glm::vec3(0.0f);
    }

    void queue(EventKind kind, Entry& self, Entry& other, const btVector3& point, const btVector3& normal,
               float impulse) {
        Object* s = self.eventObject;
        Object* o = other.eventObject;
        // The velocity is that of self as seen from other, so the two events of one meeting carry
        // opposite values.
        events.push_back({kind, s, o, s->lifetimeToken(), o->lifetimeToken(), toGlm(point), toGlm(normal),
                          velocityOf(self) - velocityOf(other), impulse});
    }

    // Turns this step's manifolds into touches, merges them per pair and walks them beside the
    // pairs of the step before. A pair found only among the touches is new, one found only among
    // the pairs may have ended.
    void collectContacts() {
        touches.clear();
        const int count = dispatcher.getNumManifolds();
        for (int i = 0; i < count; ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const int points = m->getNumContacts();
            // Bullet keeps a manifold while two boxes overlap, even when nothing is near enough to
            // have a point.
            if (points == 0)
                continue;
            auto* a = static_cast<Entry*>(m->getBody0()->getUserPointer());
            auto* b = static_cast<Entry*>(m->getBody1()->getUserPointer());
            if (!a || !b || a->dead || b->dead)
                continue;
            int deepest = 0;
            float impulse = 0.0f;
            for (int k = 0; k < points; ++k) {
                // The impulse is summed over all points, while place and normal come from the
                // deepest one alone.
                impulse += m->getContactPoint(k).getAppliedImpulse();
                if (m->getContactPoint(k).getDistance() < m->getContactPoint(deepest).getDistance())
                    deepest = k;
            }
            const btManifoldPoint& p = m->getContactPoint(deepest);
            // The solver may stop a fast body just short of the surface: its
            // impulse counts as touching too.
            const bool touching = p.getDistance() <= kTouchSlop || impulse > 0.0f;
            Touch t{pairKey(a->id, b->id),
                    a,
                    b,
                    touching,
                    p.getDistance(),
                    (p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f,
                    p.m_normalWorldOnB,
                    impulse};
            // Bullet may name the two in either order. The lower id is put first, and the normal
            // turns with the swap, as it points from b towards a.
            if (a->id > b->id) {
                t.key = pairKey(b->id, a->id);
                std::swap(t.a, t.b);
                t.normalOnB = -t.normalOnB;
            }
            touches.push_back(t);
        }
        // Compound bodies give one manifold per child: merge them per pair.
        std::stable_sort(touches.begin(), touches.end(),
                         [](const Touch& x, const Touch& y) { return x.key < y.key; });
        // Both lists are sorted by key, so one walk through them is enough. What goes into next
        // comes out sorted as well, ready for the coming step.
        std::vector<Pair> next;
        size_t old = 0;
        for (size_t i = 0; i < touches.size();) {
            Touch t = touches[i];
            size_t j = i + 1;
            for (; j < touches.size() && touches[j].key == t.key; ++j) {
                // Touching anywhere is touching, impulses add up, and the deepest part gives the
                // point and the normal.
                t.touching = t.touching || touches[j].touching;
                t.impulse += touches[j].impulse;
                if (touches[j].depth < t.depth) {
                    t.depth = touches[j].depth;
                    t.point = touches[j].point;
                    t.normalOnB = touches[j].normalOnB;
                }
            }
            i = j;
            // Old pairs with a smaller key were passed over by this step's touches.
            while (old < pairs.size() && pairs[old].key < t.key)
                missPair(pairs[old++], next);
            const bool was = old < pairs.size() && pairs[old].key == t.key;
            // The pair goes on and nobody is told again, even if its points now lie further apart
            // than kTouchSlop.
            if (was) {
                next.push_back(std::move(pairs[old++]));
                continue;
            }
            // Near but not touching yet: no pair is made, so the event can still come in a later
            // step.
            if (!t.touching)
                continue;
            const bool trigger = t.a->kind == EntryKind::Trigger || t.b->kind == EntryKind::Trigger;
            next.push_back({t.key, trigger, t.a->eventObject, t.b->eventObject,
                            t.a->eventObject->lifetimeToken(), t.b->eventObject->lifetimeToken(),
                            t.a->object.get(), t.b->object.get()});
            const EventKind kind = trigger ? EventKind::TriggerEnter : EventKind::ContactBegin;
            // Each side hears of it with a normal that points towards itself, which is why the
            // second event turns it round.
            queue(kind, *t.a, *t.b, t.point, t.normalOnB, t.impulse);
            queue(kind, *t.b, *t.a, t.point, -t.normalOnB, t.impulse);
        }
        while (old < pairs.size())
            missPair(pairs[old++], next);
        pairs = std::move(next);
    }

    // A pair without a manifold point this step: kept a little, then ended.
    void missPair(Pair& p, std::vector<Pair>& next) {
        // Boxes are taken from the shapes at their present poses, without help from the
        // broadphase, whose pair may already be gone.
        btVector3 aMin, aMax, bMin, bMax;
        p.aObject->getCollisionShape()->getAabb(p.aObject->getWorldTransform(), aMin, aMax);
        p.bObject->getCollisionShape()->getAabb(p.bObject->getWorldTransform(), bMin, bMax);
        const btVector3 gap(kSeparation, kSeparation, kSeparation);
        if (TestAabbAgainstAabb2(aMin - gap, aMax + gap, bMin, bMax)) {
            // Kept as it was, so when the manifold returns the contact does not begin a second
            // time.
            next.push_back(std::move(p));
            return;
        }
        // A solid pair ends silently. A trigger pair ends with an exit for both sides, unless one
        // of the objects no longer exists.
        if (!p.trigger || p.aLife.expired() || p.bLife.expired())
            return;
        events.push_back({EventKind::TriggerExit, p.a, p.b, p.aLife, p.bLife, {}, {}, {}, 0.0f});
        events.push_back({EventKind::TriggerExit, p.b, p.a, p.bLife, p.aLife, {}, {}, {}, 0.0f});
    }

    void deliver() {
        // The queue is emptied before any handler runs, so the batch cannot change while it is
        // walked.
        std::vector<Event> batch = std::exchange(events, {});
        for (const Event& ev : batch) {
            // Checked for each event at its turn, because an earlier handler may have destroyed or
            // switched off either object. The tokens come first, as the pointers may only be
            // followed while the objects live.
            if (ev.selfLife.expired() || ev.otherLife.expired() || !usable(*ev.self) || !usable(*ev.other))
                continue;
            Collision collision;
            collision.other = ev.other;
            collision.otherTag = ev.other->tag();
            collision.otherNode = &ev.other->node();
            collision.point = ev.point;
            collision.normal = ev.normal;
            collision.relativeVelocity = ev.relativeVelocity;
            collision.impulse = ev.impulse;
            // Index loop: a handler may add components to its object.
            const auto& components = ev.self->components();
            // The object is checked again after each component, so that one handler switching it
            // off or destroying it keeps the rest from being called.
            for (size_t i = 0; i < components.size() && usable(*ev.self); ++i) {
                Component& c = *components[i];
                // Asked at the moment of the call, since a handler may have disabled a sibling.
                if (!c.isActiveAndEnabled())
                    continue;
                switch (ev.kind) {
                case EventKind::ContactBegin:
                    c.onContactBegin(collision);
                    break;
                case EventKind::TriggerEnter:
                    c.onTriggerEnter(collision);
                    break;
                case EventKind::TriggerExit:
                    c.onTriggerExit(collision);
                    break;
                }
            }
        }
    }

    // The order matters: inputs need the Bullet bodies the sync makes, contacts need the results
    // of the step, and handlers come last, when nothing here is still walking entries or pairs.
    void step(float dt) {
        syncStructure();
        applyInputs(dt);
        // Bodies woken by a move or a push get their proper awake state before Bullet decides who
        // sleeps.
        restoreWoken(dt);
        // With 0 substeps Bullet takes a single step of exactly dt, without splitting or
        // interpolating.
        dynamics.stepSimulation(dt, 0);
        // Once more, for bodies that a moving one ran into during the step, so that writeBack and
        // the wheels see them awake.
        restoreWoken(dt);
        writeBack(dt);
        collectContacts();
        deliver();
    }

    // Bullet fills pools of 4096 contact manifolds and collision algorithms
    // up front (4 MB, every page touched); a lot holds a few dozen touching
    // pairs, and pairs past the pools are allocated one by one.
    static btDefaultCollisionConstructionInfo poolSizes() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 256;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
        return info;
    }
    // The dynamics world uses the five parts above it by pointer. Members are made in this order
    // and destroyed in reverse, so the world goes before what it stands on.
    btDefaultCollisionConfiguration config{poolSizes()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;
    // Bit b of masks[a] says whether layers a and b collide; setLayerCollision changes both halves
    // together.
    std::uint32_t masks[kLayerCount];
    bool filtersDirty = false;
    std::uint32_t nextId = 1;
    size_t restingCount = 0;                     // at least the entries put to rest and not yet woken
    std::vector<std::unique_ptr<Entry>> entries; // creation order keeps Bullet's order repeatable
    std::vector<Collider*> unplaced;
    std::vector<WheelCollider*> unplacedWheels;
    std::vector<WheelCollider*> looseWheels; // no body above them yet
    std::vector<JointRecord> joints;         // in the order they were enabled
    std::vector<Pair> pairs;                 // sorted by key
    // Kept between steps only for its memory; it is cleared at the start of each collection.
    std::vector<Touch> touches;
    std::vector<Event> events;
};

PhysicsWorld::PhysicsWorld(World&) : impl_(std::make_unique<Impl>()) {}

// Defined here, where Impl is a complete type, as the unique_ptr needs it to be.
PhysicsWorld::~PhysicsWorld() = default;

glm::vec3 PhysicsWorld::gravity() const {
    return toGlm(impl_->dynamics.getGravity());
}

void PhysicsWorld::setGravity(const glm::vec3& gravity) {
    // A gravity with values that are not finite is replaced by the usual 9.81 downwards. The mark
    // below also wakes sleeping bodies, so they feel the change too.
    impl_->dynamics.setGravity(toBt(finiteOr(gravity, glm::vec3(0.0f, -9.81f, 0.0f))));
    // Bodies take the world's gravity when they are added.
    for (auto& e : impl_->entries)
        if (e->kind == EntryKind::Body)
            e->propsDirty = true;
}

void PhysicsWorld::setLayerCollision(int layerA, int layerB, bool collide) {
    // Layers out of range are ignored, since they would index past the masks.
    if (layerA < 0 || layerA >= kLayerCount || layerB < 0 || layerB >= kLayerCount)
        return;
    // Switching off layers 2 and 5 clears bit 5 in the mask of 2 and bit 2 in the mask of 5.
    auto set = [collide](std::uint32_t& mask, int bit) {
        mask = collide ? mask | (1u << bit) : mask & ~(1u << bit);
    };
    set(impl_->masks[layerA], layerB);
    set(impl_->masks[layerB], layerA);
    // Bullet holds a copy of each object's mask, so the next sync adds all entries again with the
    // new ones.
    impl_->filtersDirty = true;
}

bool PhysicsWorld::layersCollide(int layerA, int layerB) const {
    if (layerA < 0 || layerA >= kLayerCount || layerB < 0 || layerB >= kLayerCount)
        return false;
    // One direction is enough to ask, as both are kept the same.
    return (impl_->masks[layerA] >> layerB) & 1u;
}

std::uint32_t PhysicsWorld::layerMask(int layer) const {
    return impl_->masks[std::clamp(layer, 0, kLayerCount - 1)];
}

bool PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           RaycastHit* hit, std::uint32_t layerMask, bool hitTriggers) {
    const float length = glm::length(direction);
    // Written as a negated comparison so that a maxDistance that is not a number is refused as
    // well. An infinite or zero direction has no usable length.
    if (!finite(origin) || !std::isfinite(length) || length <= 0.0f || !(maxDistance > 0.0f))
        return false;
    maxDistance = std::min(maxDistance, kMaxRayDistance);
    // Colliders added or moved since the last step are brought in first, so the ray meets the
    // scene as it is now.
    impl_->syncStructure();
    const btVector3 from = toBt(origin);
    // The direction is brought to length 1, so its own length does not stretch the ray: (0, 0, 2)
    // with a maxDistance of 10 ends 10 away.
    const btVector3 to = toBt(origin + direction / length * maxDistance);
    RayCallback ray(from, to, nullptr, hitTriggers);
    // All bits are set, so the ray acts as if it were on each layer at once, and layerMask chooses
    // what it may hit.
    ray.m_collisionFilterGroup = -1;
    ray.m_collisionFilterMask = static_cast<int>(layerMask);
    impl_->dynamics.rayTest(from, to, ray);
    if (!ray.hasHit())
        return false;
    // The caller may pass null to ask only whether something is in the way. The result is left
    // untouched on a miss.
    if (hit) {
        const auto* e = static_cast<const Entry*>(ray.m_collisionObject->getUserPointer());
        hit->point = toGlm(ray.m_hitPointWorld);
        hit->normal = toGlm(ray.m_hitNormalWorld.normalized());
        // The fraction is of the capped length: 0.3 of a ray of 10 is a distance of 3.
        hit->distance = ray.m_closestHitFraction * maxDistance;
        hit->collider = Impl::colliderOf(ray.m_collisionObject, ray.child);
        hit->object = hit->collider ? &hit->collider->object() : e->owner;
        hit->body = hit->collider ? hit->collider->attachedRigidbody() : e->body;
    }
    return true;
}

int PhysicsWorld::objectCount() const {
    return impl_->dynamics.getNumCollisionObjects();
}

void PhysicsWorld::physicsStep(float dt) {
    impl_->step(dt);
}

void PhysicsWorld::addCollider(Collider& collider) {
    // Only queued. The next sync places it, so colliders and bodies of one object may be added in
    // any order.
    collider.link_.registered = true;
    impl_->unplaced.push_back(&collider);
}

void PhysicsWorld::removeCollider(Collider& collider) {
    // Clears the collider from the waiting list and from its entry, so no pointer to it is left
    // when it is destroyed.
    impl_->detach(collider);
    collider.link_.registered = false;
}

void PhysicsWorld::colliderChanged(Collider& collider) {
    Entry* e = collider.link_.entry;
    // Not placed yet: its settings are read when it is.
    if (!e)
        return;
    // Solid colliders and triggers live in different kinds of entry, so a switch between them
    // means being placed again; other changes only need a new shape.
    if ((e->kind == EntryKind::Trigger) != collider.isTrigger())
        impl_->unplace(collider);
    else
        e->shapeDirty = true;
}

void PhysicsWorld::addBody(RigidBody& body) {
    // A body gets its entry at once, unlike a collider, because place looks for body entries above
    // a collider and must find it.
    body.link_.registered = true;
    Entry& e = impl_->newEntry(EntryKind::Body, body.object());
    e.body = &body;
    e.bodyId = e.id;
    body.link_.entry = &e;
    impl_->regroup(body.object());
}

void PhysicsWorld::removeBody(RigidBody& body) {
    // The link is cleared first, so that bodyEntryAbove no longer finds this entry when its
    // colliders are placed again.
    Entry* e = body.link_.entry;
    body.link_.entry = nullptr;
    body.link_.registered = false;
    if (!e)
        return;
    // Keep what Bullet knew, should the body come back.
    if (const btRigidBody* rb = e->rigid()) {
        // addBody makes a new entry, and buildShape starts its Bullet body with these velocities.
        body.velocity_ = toGlm(rb->getLinearVelocity());
        body.angularVelocity_ = toGlm(rb->getAngularVelocity());
    }
    const std::uint32_t id = e->id;
    impl_->retire(*e);
    // Triggers have entries of their own, which retire does not reach. They look for another body
    // above them; unplace only marks entries dead, so this loop may go on.
    for (auto& other : impl_->entries)
        if (other->kind == EntryKind::Trigger && other->bodyId == id && !other->dead)
            impl_->unplace(*other->colliders.front());
}

void PhysicsWorld::bodyChanged(RigidBody& body, bool shape) {
    if (Entry* e = body.link_.entry) {
        e->propsDirty = true;
        // Joined with the earlier mark, so that a later change of properties alone does not cancel
        // a shape rebuild still due.
        e->shapeDirty = e->shapeDirty || shape;
    }
}

void PhysicsWorld::sleepBody(RigidBody& body) {
    // A body without an entry has nothing to put to rest.
    if (Entry* e = body.link_.entry)
        impl_->rest(*e);
}

void PhysicsWorld::addWheel(WheelCollider& wheel) {
    wheel.link_.registered = true;
    // As with colliders, the next sync looks for its chassis.
    impl_->unplacedWheels.push_back(&wheel);
}

void PhysicsWorld::removeWheel(WheelCollider& wheel) {
    impl_->detachWheel(wheel);
    wheel.link_.registered = false;
}

void PhysicsWorld::addJoint(Joint& joint) {
    joint.link_.registered = true;
    // The record starts empty. The constraint follows in connectJoints once both bodies are
    // simulated, which may take several syncs.
    impl_->joints.push_back({&joint, nullptr});
}

void PhysicsWorld::removeJoint(Joint& joint) {
    joint.link_.registered = false;
    auto& joints = impl_->joints;
    for (auto it = joints.begin(); it != joints.end(); ++it)
        if (it->joint == &joint) {
            // The constraint is taken out of the world before erasing the record frees it. Erasing
            // keeps the order of the other joints.
            impl_->disconnect(*it);
            joints.erase(it);
            return;
        }
}

bool PhysicsWorld::jointConnected(const Joint& joint) const {
    // A joint that is not registered has no record and counts as not connected, just like one
    // still waiting for its bodies.
    for (const Impl::JointRecord& r : impl_->joints)
        if (r.joint == &joint)
            return r.constraint != nullptr;
    return false;
}

void PhysicsWorld::wheelChanged(WheelCollider& wheel) {
    // Wheel settings are copied into the vehicle when it is built, so a change needs a new one.
    // Motor, brake and steering are read each step and do not.
    if (Entry* e = wheel.link_.entry)
        e->vehicleDirty = true;
}

} // namespace tv
