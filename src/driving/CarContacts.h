#pragma once
// What a player car's touch does, by the tag of what it touched: the one
// table CarController reads for its contacts and near misses.

#include "common/Vocabulary.h"

#include <optional>
#include <span>

namespace tv {

// The crash a contact reports to the path follower.
enum class CrashKind {
    None,
    // The follower stops at once (StaticLose).
    Static,
    // The car slides on while the follower brakes (DinamycLose).
    Dynamic,
};

// What else the contact does to the touched object.
enum class ContactEffect {
    None,
    // It breaks off its parent and falls free (a barrier arm).
    FallsFree,
    // The pedestrian it belongs to is hit and goes down, before the crash.
    KnocksDown,
};

// What passing close by the object (its trigger zone) does while the car drives.
enum class NearMiss {
    None,
    // The pedestrian's emoji reaction plays.
    Emoji,
    // The praise popup is asked for at the object's nearest point.
    Praise,
};

struct ContactReaction {
    Tag tag;
    CrashKind crash = CrashKind::None;
    // The car stops being driven (IsMove false).
    bool stopsCar = false;
    // The touched object's tag becomes "Untagged", so it cannot crash another car.
    bool untagsOther = false;
    ContactEffect effect = ContactEffect::None;
    NearMiss nearMiss = NearMiss::None;
};

// Every tag a player car reacts to; a tag not listed does nothing.
std::span<const ContactReaction> contactReactions();
// The reaction to an object of that tag, or null.
const ContactReaction* contactReaction(std::optional<Tag> tag);

} // namespace tv
