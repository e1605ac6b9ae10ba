#include "fog/FowUnit.h"

#include "fog/Fow_Script.h"
#include "fog/Fow_Script2D.h"

#include <algorithm>

namespace tv {

namespace {

void addOnce(std::vector<FowUnit*>& list, FowUnit* unit) {
    if (std::find(list.begin(), list.end(), unit) == list.end())
        list.push_back(unit);
}

} // namespace

void FowUnit::onEnable() {
    addOnce(Fow_Script::units_, this);
    addOnce(Fow_Script2D::units_, this);
}

void FowUnit::onDisable() {
    std::erase(Fow_Script::units_, this);
    std::erase(Fow_Script2D::units_, this);
}

void FowUnit::onDestroy() {
    // Already off the lists when it was deactivated first; this keeps them
    // exact whichever way the unit goes.
    onDisable();
}

} // namespace tv
