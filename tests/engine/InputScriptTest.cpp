/*
 * Follows scripted input from text to effect. Parsing turns lines into commands that remember
 * their line number. A player, called before each director step, then feeds taps and keys to the
 * running scene, asks for pictures, and ends the director when the script is done. The Player
 * fixture notes events with the number of their frame, which pins down the order of waits, taps
 * and shots. The remaining tests cover a clock moved by frame time and a random generator with a
 * fixed seed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/platform/InputScript.h"
#include "engine/scene/Scene.h"
#include "engine/services/Random.h"
#include "engine/services/Screenshot.h"
#include "engine/services/Services.h"
#include "engine/services/SimulatedClock.h"
#include "support/Files.h"

namespace bb {
namespace {

using Kind = InputCommand::Kind;

// A script that fails to parse is reported and replaced by an empty one, so the empty optional is
// never dereferenced.
InputScript parseOk(const std::string& text) {
    std::string error;
    auto script = InputScript::parse(text, "s.txt", &error);
    EXPECT_TRUE(script) << error;
    return script ? *script : InputScript();
}

TEST(InputScript, ReadsEachCommandWithItsLineNumber) {
    const InputScript script = parseOk(
        "# a walk\n"
        "wait 2.5\n"
        "\n"
        "  tap 550 140  \r\n"
        "key escape\n"
        "key Left Shift   # held down\n"
        "shot out/title#1 page.png\t# a '#' inside a word is no comment\n"
        "wait 0\n");
    const auto& c = script.commands();
    ASSERT_EQ(c.size(), 6u);
    EXPECT_EQ(c[0].kind, Kind::Wait);
    EXPECT_DOUBLE_EQ(c[0].seconds, 2.5);
    EXPECT_EQ(c[0].line, 2);
    EXPECT_EQ(c[1].kind, Kind::Tap);
    EXPECT_EQ(c[1].point, Vec2(550, 140));
    EXPECT_EQ(c[1].line, 4);
    EXPECT_EQ(c[2].text, "Escape") << "spelled as the window reports it";
    EXPECT_EQ(c[3].text, "Left Shift");
    EXPECT_EQ(c[4].kind, Kind::Shot);
    EXPECT_EQ(c[4].text, "out/title#1 page.png");
    EXPECT_TRUE(script.hasShots());
    EXPECT_EQ(c[5].line, 8);
}

// The README's example is what people copy first: it must run as it stands.
TEST(InputScript, TheReadmeExampleParsesAsWritten) {
    const std::string readme = test::readFile(std::string(BB_TEST_SOURCE_DIR) + "/../README.md");
    const size_t section = readme.find("### Scripted play");
    ASSERT_NE(section, std::string::npos);
    const size_t open = readme.find("```\n", section);
    const size_t close = readme.find("```", open + 4);
    ASSERT_NE(close, std::string::npos);
    // The opening fence and its line break are 4 characters, so the example starts 4 past it and
    // runs up to the closing fence.
    const std::string example = readme.substr(open + 4, close - open - 4);
    std::string error;
    const auto script = InputScript::parse(example, "README", &error);
    ASSERT_TRUE(script) << error << "\n" << example;
    // Tied to the README's text: a command added to its example has to be counted here as well.
    EXPECT_EQ(script->commands().size(), 4u);
}

TEST(InputScript, ABadLineIsNamedWithItsNumberAndWhatIsWrong) {
    // A number has to fill its whole word, so 1s is turned down just like nan and -1. Messages are
    // matched as a part of the error, so an entry may leave out the file name.
    const struct {
        const char* text;
        const char* message;
    } kBad[] = {
        {"wait 1\njump 3\n", "s.txt line 2: unknown command \"jump\""},
        {"wait\n", "s.txt line 1: wait needs one number of seconds"},
        {"wait -1\n", "line 1: wait needs one number"},
        {"wait 1s\n", "line 1: wait needs one number"},
        {"wait nan\n", "line 1: wait needs one number"},
        {"wait 1 2\n", "line 1: wait needs one number"},
        {"\n\ntap 10\n", "s.txt line 3: tap needs two numbers"},
        {"tap x 10\n", "line 1: tap needs two numbers"},
        {"key\n", "line 1: key needs an SDL key name"},
        {"key NoSuchKey\n", "line 1: unknown key name \"NoSuchKey\""},
        {"shot\n", "line 1: shot needs a file name ending in .png or .jpg"},
        {"shot picture.bmp\n", "line 1: shot needs a file name ending in .png or .jpg"},
    };
    for (const auto& b : kBad) {
        SCOPED_TRACE(b.text);
        std::string error;
        EXPECT_FALSE(InputScript::parse(b.text, "s.txt", &error));
        EXPECT_NE(error.find(b.message), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(InputScript::load("/nonexistent/script.txt", &error));
    EXPECT_NE(error.find("cannot read input script /nonexistent/script.txt"), std::string::npos);
}

// Records what reaches the running scene, frame by frame.
class Player : public ::testing::Test {
protected:
    // The shot test calls this again after destroying the director, because the scene and the
    // listeners are registered with that one instance.
    void SetUp() override {
        auto scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        auto touches = EventListenerTouchOneByOne::create();
        touches->onTouchBegan = [this](Touch* t) {
            seen.push_back(frameTag() + "began " + point(t->getLocation()));
            return true;
        };
        touches->onTouchEnded = [this](Touch* t) {
            seen.push_back(frameTag() + "ended " + point(t->getLocation()));
        };
        auto keys = EventListenerKeyboard::create();
        keys->onKeyPressed = [this](const std::string& k) { seen.push_back(frameTag() + "down " + k); };
        keys->onKeyReleased = [this](const std::string& k) { seen.push_back(frameTag() + "up " + k); };
        auto* d = Director::getInstance()->getEventDispatcher();
        d->addEventListenerWithFixedPriority(touches, 1);
        d->addEventListenerWithFixedPriority(keys, 1);
    }
    std::string frameTag() const { return std::to_string(frame) + ": "; }
    static std::string point(Vec2 p) { return std::to_string(int(p.x)) + "," + std::to_string(int(p.y)); }

    // Frames of 1/60 s as the headless loop runs them, until the player ends the director.
    int play(InputScriptPlayer& player, int limit = 1000) {
        Director* director = Director::getInstance();
        // The loop counts in the member itself, so the listeners tag each event with the frame in
        // progress. The limit ends the loop if the player never ends the director.
        for (frame = 0; frame < limit && !director->isEnding(); ++frame) {
            // Comes before the step, so that input sent by the player belongs to the frame that is
            // about to run.
            player.beforeFrame(1.0f / 60);
            director->step(1.0f / 60);
        }
        return frame;
    }

    int frame = 0;
    std::vector<std::string> seen;
};

TEST_F(Player, WaitsAreWholeFramesAndTapsAndKeysLandInTheFrameAfterThem) {
    // At 60 frames a second, wait 1 lasts 60 frames and wait 0.5 another 30, so the events fall in
    // frames 0, 60 and 90. Counted from 0, frame 90 is the 91st.
    InputScriptPlayer player(parseOk("tap 10 20\nwait 1\nkey Escape\nwait 0.5\ntap 30 40\n"));
    const int frames = play(player);
    EXPECT_EQ(seen, (std::vector<std::string>{"0: began 10,20", "0: ended 10,20", "60: down Escape",
                                              "60: up Escape", "90: began 30,40", "90: ended 30,40"}));
    EXPECT_TRUE(player.isFinished());
    EXPECT_EQ(frames, 91) << "the last frame runs, then the loop ends";
}

// Captures that report back a frame later, like the renderer's.
class LaterScreenshot : public Screenshot {
public:
    explicit LaterScreenshot(bool ok) : ok_(ok) {}
    void capture(const std::string& fileName, Callback done) override {
        asked.push_back(fileName);
        // The posted call copies all it needs, ok_ included, and so does not depend on this object
        // still existing.
        Director::getInstance()->performInMainThread([done, fileName, ok = ok_] { done(ok, fileName); });
    }
    std::vector<std::string> asked;

private:
    bool ok_;
};

TEST_F(Player, AShotIsOfItsOwnFrameAndTheRunEndsOnceItIsWritten) {
    for (bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "written" : "failed");
        auto shots = std::make_shared<LaterScreenshot>(ok);
        Services::setScreenshot(shots);
        seen.clear();
        // The first round leaves its director ending, and play() would run no frame on it, so each
        // round gets a new one.
        Director::destroyInstance();
        SetUp();
        InputScriptPlayer player(parseOk("shot a.png\ntap 1 1\n"));
        play(player);
        ASSERT_EQ(shots->asked.size(), 1u);
        // The path depends on where the test runs, so only its two ends are checked: the root and
        // the last letter of .png.
        EXPECT_EQ(shots->asked[0].back(), 'g');
        EXPECT_EQ(shots->asked[0].front(), '/') << "relative to the working directory, made absolute";
        EXPECT_EQ(seen, (std::vector<std::string>{"1: began 1,1", "1: ended 1,1"}))
            << "the tap is not in the picture";
        // A capture that fails is counted, but the script still goes on to the tap and finishes.
        EXPECT_EQ(player.failedShots(), ok ? 0 : 1);
        EXPECT_TRUE(player.isFinished());
        Services::setScreenshot(nullptr);
    }
}

TEST(SimulatedClock, StartsAtItsSecondAndMovesOnlyWithTheFrames) {
    SimulatedClock clock(1'700'000'000);
    EXPECT_EQ(clock.now(), 1'700'000'000);
    // 59 of 60 parts of a second have passed, and the clock reports whole seconds only, so it
    // still shows the first one.
    for (int i = 0; i < 59; ++i) clock.advance(1.0f / 60);
    EXPECT_EQ(clock.now(), 1'700'000'000);
    clock.advance(1.0f / 60);
    EXPECT_EQ(clock.now(), 1'700'000'001) << "sixty frames are a second";
    // 216,000 frames make 3600 seconds. 1/60 has no exact binary form, so this also shows that
    // rounding does not add up to a wrong second over an hour.
    for (int i = 0; i < 60 * 3600; ++i) clock.advance(1.0f / 60);
    EXPECT_EQ(clock.now(), 1'700'003'601);
    clock.advance(-5);
    clock.advance(1.0 / 0.0);
    EXPECT_EQ(clock.now(), 1'700'003'601) << "never backwards, never a jump to infinity";
}

TEST(Rand48Pin, APinnedSeedReplacesEveryLaterSeed) {
    Rand48 reference;
    reference.seed(42);
    const int64_t first = reference.next();

    Rand48 pinned;
    pinned.pinSeed(42);
    EXPECT_EQ(pinned.next(), first);
    // The new seed is replaced, yet the call still has an effect: it starts the pinned sequence
    // over, so next() gives the first value again and not the second.
    pinned.seed(1'700'000'123);  // the game reseeding from the clock
    EXPECT_EQ(pinned.next(), first);
    EXPECT_TRUE(pinned.isPinned());
}

}  // namespace
}  // namespace bb
