/*
 * Polls the save store each update, so the notice clears itself once writing works again.
 */
#include "ui/SaveNotice.h"

#include "common/ScreenKit.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PreferenceStore.h"

namespace tv {

void SaveNotice::update(float) {
    const PreferenceStore* store = engine().services().prefs;
    setActive(Notice, store && store->refusing());
}

} // namespace tv
