#pragma once
// A real engine with recording services over the in-memory store, running
// the game's own worlds headless, for the start-up, focus and hearts tests.

#include "profile/SaveStoreFixture.h"

#include "common/Vocabulary.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/services/Haptics.h"
#include "platform/services/JsonRemoteVariables.h"
#include "platform/services/JsonlAnalytics.h"
#include "platform/services/RecordingNotifications.h"
#include "profile/LoadingSystem.h"
#include "worlds/Worlds.h"

namespace tv::test {

class SpineWorldFixture : public SaveStoreFixture {
protected:
    void SetUp() override {
        SaveStoreFixture::SetUp();
        LoadingSystem::PushInit = false;
        // Case tables run several starts in one test: each begins focused with nothing scheduled.
        engine.shutdown();
        engine.setFocus(true);
        notifications = RecordingNotifications{};
        store.deleteAll();
        Services& s = engine.services();
        s.clock = &clock;
        s.prefs = &store;
        s.haptics = &haptics;
        s.notifications = &notifications;
        s.analytics = &analytics;
        s.remote = &remote;
        registerGameWorlds(engine, TARVELLO_SOURCE_DATA_DIR);
    }

    void TearDown() override {
        engine.shutdown();
        SaveStoreFixture::TearDown();
    }

    // Builds the world and runs its first frame, so its loader has started.
    void start(int worldIndex) {
        engine.loadWorldNow(worldIndex);
        engine.runFrame(1.0 / 60.0);
    }

    template <class T> T& find() {
        for (Object* o : engine.world()->activeObjects())
            if (T* t = o->getComponent<T>())
                return *t;
        throw std::logic_error("component not laid out");
    }

    Engine engine;
    Haptics haptics;
    RecordingNotifications notifications;
    JsonlAnalytics analytics{{}, [this] { return engine.time(); }};
    JsonRemoteVariables remote;
};

} // namespace tv::test
