// The real program in an X server with a window manager (Xvfb and openbox; skipped without them):
// a window manager frames the window and places it by its frame, which SDL's off-screen driver,
// used by the other window tests, cannot show.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/platform/SdlView.h"
#include "engine/platform/WindowGeometry.h"
#include "support/ProgramRun.h"
#include "support/ScratchDir.h"
#include "support/XServer.h"

namespace bb {
namespace {

class DesktopWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test::XServer::available(test::XServer::Manager::Openbox))
            GTEST_SKIP() << "needs Xvfb and openbox";
        ASSERT_TRUE(x.isRunning());
    }

    // The game in a window for a few frames; the window's place as the game kept it at the end.
    std::optional<WindowGeometry> play(const std::string& extra = "") {
        const test::ProgramRun run = test::runBearbrawl(
            dir.path(), "--frames 20 --data-dir data --config none.json " + extra,
            {{"DISPLAY", x.display()},
             {"SDL_VIDEODRIVER", "x11"},
             {"SDL_AUDIODRIVER", "dummy"},
             {"LSAN_OPTIONS", "suppressions=" + std::string(BB_TEST_SOURCE_DIR) + "/support/lsan-x11.supp"}});
        EXPECT_EQ(run.status, 0) << run.output;
        return WindowGeometry::load(dir.file("data/window.json"));
    }

    test::XServer x{test::XServer::Manager::Openbox};
    test::ScratchDir dir;
};

TEST_F(DesktopWindow, ReopensExactlyWhereItWasClosed) {
    const auto first = play();
    ASSERT_TRUE(first);
    for (int launch = 2; launch <= 3; ++launch) {
        const auto again = play();
        ASSERT_TRUE(again);
        EXPECT_EQ(std::pair(again->x, again->y), std::pair(first->x, first->y)) << "launch " << launch;
        EXPECT_EQ(std::pair(again->width, again->height), std::pair(first->width, first->height));
    }
}

TEST_F(DesktopWindow, ASizeAskedForWinsOverASavedMaximisedWindowAndNoWindowGetsTooSmall) {
    const struct {
        const char* window;
        int width, height;
    } kCases[] = {
        {"400x700", 400, 700},
        {"100x100", SdlView::kMinWindowWidth, SdlView::kMinWindowHeight},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.window);
        WindowGeometry maximised;
        maximised.x = 10, maximised.y = 10, maximised.width = 500, maximised.height = 800;
        maximised.maximized = true;
        std::filesystem::create_directories(dir.file("data"));
        ASSERT_TRUE(maximised.save(dir.file("data/window.json")));
        const auto left = play(std::string("--window ") + c.window);
        ASSERT_TRUE(left);
        EXPECT_FALSE(left->maximized);
        EXPECT_EQ(std::pair(left->width, left->height), std::pair(c.width, c.height));
    }
}

}  // namespace
}  // namespace bb
