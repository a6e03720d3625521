// Which renderer a window draws with: on a display without direct rendering, GL would be Mesa's
// software rasteriser, so the window takes SDL's software renderer (less memory, a faster start).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/platform/Application.h"
#include "engine/platform/SdlView.h"
#include "engine/scene/Scene.h"
#include "platform/X11Desktop.h"
#include "support/XServer.h"

using namespace bb;

TEST(WindowRenderer, OnlySoftwareGLWithoutDirectRenderingOrWhenMesaIsToldSo) {
    const std::vector<std::string> bareServer = {"BIG-REQUESTS", "Composite", "GLX",
                                                 "MIT-SHM",      "RENDER",    "XTEST"};
    const std::vector<std::string> gpuServer = {"DRI2", "DRI3", "GLX", "MIT-SHM", "Present", "RENDER"};
    struct Case {
        std::vector<std::string> extensions;
        const char* alwaysSoftware;
        bool only;
    };
    // clang-format off
    const Case cases[] = {
        {bareServer, nullptr, true},              // Xvfb, a remote desktop
        {{"GLX"}, nullptr, true},
        {gpuServer, nullptr, false},
        {{"DRI2", "GLX"}, nullptr, false},        // an older GPU driver
        {{"NV-GLX", "GLX"}, nullptr, false},      // a vendor's own GL
        {{}, nullptr, false},                     // nothing known of the server
        {gpuServer, "1", true},
        {gpuServer, "true", true},
        {gpuServer, "0", false},
        {gpuServer, "no", false},
        {bareServer, "0", true},                  // the variable cannot conjure a GPU
    };
    // clang-format on
    for (const Case& c : cases) {
        std::string named;
        for (const std::string& e : c.extensions) named += e + " ";
        EXPECT_EQ(onlySoftwareGL(c.extensions, c.alwaysSoftware), c.only)
            << named << "LIBGL_ALWAYS_SOFTWARE=" << (c.alwaysSoftware ? c.alwaysSoftware : "(unset)");
    }
}

TEST(WindowRenderer, AWindowOnAVirtualFrameBufferDrawsWithTheSoftwareRenderer) {
    if (const std::string why = test::XServer::whyNoSdlWindows(); !why.empty()) GTEST_SKIP() << why;
    test::XServer x(test::XServer::Manager::None);
    ASSERT_TRUE(x.isRunning());
    x.useForSdl();

    class App : public Application {
    public:
        App() : Application("Renderer") {}
        bool applicationDidFinishLaunching() override {
            Director::getInstance()->runWithScene(Scene::create());
            setFrameHook([this](float) { driver = getView()->getRenderer().getDriverName(); });
            return true;
        }
        std::string driver;
    } app;
    LaunchOptions o;
    o.frames = 2;
    o.window = Size(320, 568);
    ASSERT_EQ(app.run(o), 0);
    EXPECT_EQ(app.driver, "software");
}
