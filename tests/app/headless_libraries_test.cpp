// A headless run that draws nothing never maps the window, GL, audio,
// font or desktop-notification libraries: they are opened only when a
// window, a sound device, text to draw or a pop-up needs them.

#include "RunTarvello.h"

#include "app/Application.h"
#include "platform/core/SharedLibrary.h"

#include <gtest/gtest.h>

using namespace tvtest;

namespace {

constexpr const char* kOnDemandLibraries[] = {"libSDL2-2.0.so.0", "libGLESv2.so.2", "libEGL.so.1",
                                              "libnotify.so.4",   "libX11.so.6",    "libfontconfig.so.1",
                                              "libfreetype.so.6"};

TEST(HeadlessLibraries, APlayRunWithoutAPictureLoadsNoneOfThem) {
    for (const char* name : kOnDemandLibraries)
        if (tv::SharedLibrary::ifLoaded(name))
            GTEST_SKIP() << name << " was loaded by an earlier test in this process";
    const std::filesystem::path dir = makeTempDir("tarvello-headless-libs");
    // A drag across the play field, then time for the car to drive and a focus loss that saves.
    writeFile(dir / "script.json", R"([{"wait": 1.0}, {"press": [270, 700]}, {"drag": [270, 500]},
                                       {"drag": [270, 300]}, {"release": [270, 300]}, {"wait": 2.0},
                                       {"focus": false}, {"focus": true}])");
    {
        tv::Application app(inProcessRun(dir, kPlayWorld));
        ASSERT_EQ(app.startHeadless(), 0);
        for (int frame = 1; !app.scriptDone() && frame < 60 * 10; ++frame)
            app.runHeadlessFrame();
        EXPECT_TRUE(app.scriptDone());
    }
    for (const char* name : kOnDemandLibraries)
        EXPECT_FALSE(tv::SharedLibrary::ifLoaded(name)) << name;
    std::filesystem::remove_all(dir);
}

} // namespace
