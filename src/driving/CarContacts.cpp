/*
 * Maps the tag of a touched object to the crash, side effects and near miss it causes, from one
 * constant table that callers read whole or by single tag.
 */
#include "driving/CarContacts.h"

namespace tv {

namespace {

using CrashKind::Dynamic;
using CrashKind::Static;
using ContactEffect::FallsFree;
using ContactEffect::KnocksDown;
using NearMiss::Emoji;
using NearMiss::Praise;

// A field left out of a row keeps its default of None or false: Konus gives no near miss, and
// TraficBarier crashes without stopping the car.
constexpr ContactReaction kReactions[] = {
    {.tag = Tag::Konus, .crash = Dynamic, .stopsCar = true, .untagsOther = true},
    {.tag = Tag::Barrier, .crash = Dynamic, .stopsCar = true, .untagsOther = true, .nearMiss = Praise},
    {.tag = Tag::StaticObstacle, .crash = Static, .stopsCar = true, .nearMiss = Praise},
    {.tag = Tag::StaticCar, .crash = Static, .stopsCar = true, .nearMiss = Praise},
    {.tag = Tag::TraficBarier, .crash = Dynamic, .untagsOther = true, .effect = FallsFree},
    {.tag = Tag::Character, .crash = Dynamic, .stopsCar = true, .effect = KnocksDown, .nearMiss = Emoji},
};

} // namespace

std::span<const ContactReaction> contactReactions() {
    return kReactions;
}

const ContactReaction* contactReaction(std::optional<Tag> tag) {
    if (!tag)
        return nullptr;
    for (const ContactReaction& r : kReactions)
        if (r.tag == *tag)
            return &r;
    return nullptr;
}

} // namespace tv
