/*
 * Checks how a window's geometry is kept as JSON and made to fit the screens present. A saved
 * geometry must load back equal, while text that breaks the format, or a file that is too large,
 * must give an empty result instead of a half-filled one. Fitting then takes a loaded geometry and
 * the list of screen rectangles, trims the size where needed and sets `centred` when the old
 * position is no longer usable. Files live in a scratch directory, and a log capture shows that a
 * rejected file is named in the log.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "engine/platform/WindowGeometry.h"
#include "support/Files.h"
#include "support/LogCapture.h"
#include "support/ScratchDir.h"

using namespace bb;

namespace {

WindowGeometry geometry(int x, int y, int w, int h, bool full = false, bool max = false) {
    WindowGeometry g;
    g.x = x;
    g.y = y;
    g.width = w;
    g.height = h;
    g.fullScreen = full;
    g.maximized = max;
    return g;
}

}  // namespace

TEST(WindowGeometry, SavedAndLoadedItIsTheSameAndTheFileIsPrivate) {
    test::ScratchDir dir;
    const std::string file = dir.file("state/window.json");
    // The second geometry has a negative position, as on a screen left of or above the main one,
    // and both states set, so signs and flags must survive too.
    for (const WindowGeometry& g :
         {geometry(120, 80, 540, 960), geometry(-1800, -20, 700, 1200, true, true)}) {
        ASSERT_TRUE(g.save(file));
        const auto back = WindowGeometry::load(file);
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, g) << g.toJson();
    }
    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    // Masks out the file type and leaves the permission bits: 0600 is read and write for the
    // owner, nothing for group or others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(WindowGeometry, AFileThatIsNotAGeometryGivesNothing) {
    const char* kBad[] = {
        "",
        "not json",
        "{\"x\": 1, \"y\": 2, \"width\": 300, \"height\"",  // cut short
        "[1, 2, 300, 400]",
        "{\"x\": 1, \"y\": 2, \"width\": 300}",                       // no height
        "{\"x\": \"1\", \"y\": 2, \"width\": 300, \"height\": 400}",  // a string
        "{\"x\": 1.5, \"y\": 2, \"width\": 300, \"height\": 400}",    // not whole
        "{\"x\": 1, \"y\": 2, \"width\": 0, \"height\": 400}",        // no size
        "{\"x\": 1, \"y\": 2, \"width\": -300, \"height\": 400}",
        "{\"x\": 1, \"y\": 2, \"width\": 300, \"height\": 99999}",       // larger than any window
        "{\"x\": 99999999, \"y\": 2, \"width\": 300, \"height\": 400}",  // beyond any desktop
        "{\"x\": 1, \"y\": 2, \"width\": 300, \"height\": 400, \"fullScreen\": 1}",
    };
    for (const char* text : kBad) EXPECT_FALSE(WindowGeometry::parse(text)) << text;
    // Deeper than the stack would take if the reader recursed, closed or not.
    const std::string deep = std::string(1'000'000, '[') + std::string(1'000'000, ']');
    EXPECT_FALSE(WindowGeometry::parse(deep));
    EXPECT_FALSE(WindowGeometry::parse("{\"x\":" + std::string(1'000'000, '{')));

    // An older file without the two states reads as a plain window.
    const auto plain =
        WindowGeometry::parse("{\"x\": 1, \"y\": 2, \"width\": 300, \"height\": 400, \"extra\": 7}");
    ASSERT_TRUE(plain);
    // The unknown key "extra" is passed over, and both missing states come out false.
    EXPECT_EQ(*plain, geometry(1, 2, 300, 400));

    test::ScratchDir dir;
    EXPECT_FALSE(WindowGeometry::load(dir.file("missing.json")));
    test::writeFile(dir.file("window.json"), "\x89PNG garbage");
    // Capturing starts after the missing file was tried, so nothing is claimed here about whether
    // that case is logged.
    test::LogCapture log;
    EXPECT_FALSE(WindowGeometry::load(dir.file("window.json")));
    EXPECT_EQ(log.count("window.json is not a window geometry"), 1u) << log.joined();

    // A valid geometry padded far beyond any real file is not read whole, and says why.
    const std::string padded = geometry(1, 2, 300, 400).toJson() + std::string(1 << 20, ' ');
    test::writeFile(dir.file("padded.json"), padded);
    EXPECT_FALSE(WindowGeometry::load(dir.file("padded.json")));
    EXPECT_EQ(log.count("padded.json (larger than"), 1u) << log.joined();
}

TEST(WindowGeometry, FittingKeepsAWindowOnItsScreenAndBringsBackOneThatIsOnNone) {
    // The second screen stands to the right of the first and begins 200 higher: it spans x 1920 to
    // 3000 and y -200 to 1690.
    const std::vector<ScreenRect> screens = {{0, 0, 1920, 1050}, {1920, -200, 1080, 1890}};
    // At x -492 a window 540 wide still reaches to x 48 and stays put; at -520 it reaches only to
    // 20 and is centred. A window at x 3200 lies past the right end at 3000. The 1136 high one is
    // cut to the screen's 1050 and keeps its width of 640.
    const struct {
        const char* what;
        WindowGeometry in;
        WindowGeometry out;
        bool centred;
    } kCases[] = {
        {"on the first screen", geometry(100, 60, 540, 960), geometry(100, 60, 540, 960), false},
        {"on the second screen", geometry(2000, -100, 540, 960), geometry(2000, -100, 540, 960), false},
        {"title bar just reachable", geometry(-492, 10, 540, 960), geometry(-492, 10, 540, 960), false},
        {"title bar off the left", geometry(-520, 10, 540, 960), geometry(-520, 10, 540, 960), true},
        {"above every screen", geometry(100, -400, 540, 960), geometry(100, -400, 540, 960), true},
        {"on a screen unplugged since", geometry(3200, 100, 540, 960), geometry(3200, 100, 540, 960), true},
        {"taller than its screen", geometry(100, 0, 640, 1136), geometry(100, 0, 640, 1050), false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        const WindowGeometry fitted = c.in.fittedTo(screens);
        EXPECT_EQ(fitted.centred, c.centred);
        EXPECT_EQ(fitted.width, c.out.width);
        EXPECT_EQ(fitted.height, c.out.height);
        // For a centred window the old position no longer counts, so x and y are compared only
        // when it stays where it was.
        if (!c.centred) {
            EXPECT_EQ(fitted, c.out);
        }
    }
    // With an empty list there is nothing to fit to, so even a far-off position comes back
    // unchanged.
    EXPECT_EQ(geometry(5000, 5000, 300, 400).fittedTo({}), geometry(5000, 5000, 300, 400))
        << "no screens known";
}
