// The battle backdrop: the scenery of each stage, its endless scrolling, the passing paintings
// of the art chapter and the bosses' scenery changes.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "LineViewFixture.h"
#include "engine/base/WeakPtr.h"
#include "engine/core/TextureCache.h"
#include "game/battle/BackGroundSprite.h"

using namespace bb;
using bb::test::LineViewTest;

namespace {

// Checks the backdrop behind the battle log: which layers a mission and stage select, how they
// scroll, and what changeBg does to them. A layer is a node holding two copies of its picture;
// scrolling moves the copies inside the layer, while a boss change moves or fades the layer, so
// the two motions are checked separately. The mission and stage are set with play() before the
// first view() call, since the scenery is chosen when the view is built. Expected sceneries are
// kept in tables that run from the rearmost layer to the front one.
constexpr float kWidth = 640, kHeight = 1136;

// Keeps the children's drawing order, rear to front, so indexes line up with the spec tables. A
// child of another type becomes null instead of being skipped, which keeps that alignment.
std::vector<BackGroundSprite*> layersOf(const StampLineView& view) {
    std::vector<BackGroundSprite*> out;
    for (const auto& child : view.getBgBase()->getChildren())
        out.push_back(dynamic_cast<BackGroundSprite*>(child.get()));
    return out;
}

// Tags in drawing order; comparing two such lists shows at once whether layers were added, removed
// or reordered.
std::vector<int> tagsOf(const StampLineView& view) {
    std::vector<int> out;
    for (const auto& child : view.getBgBase()->getChildren()) out.push_back(child->getTag());
    return out;
}

// Gives null when no layer has the tag, which is how the gallery tests see that a layer is gone.
BackGroundSprite* layer(const StampLineView& view, int tag) {
    return view.getBgBase()->getChildByTag<BackGroundSprite>(tag);
}

struct LayerSpec {
    const char* file;
    // Share of the common scrolling step along x or y; a layer with both at zero stands still.
    Vec2 ratio;
    int tag;
};

// Ratios grow towards the front, so near layers pass faster than far ones: with a step of 20 the
// road moves 10 per step and the rear buildings 0.2.
const std::vector<LayerSpec> kHighway = {{"bg_highway_sky.png", {0, 0}, 1000},
                                         {"bg_highway_back.png", {0.01f, 0}, 2000},
                                         {"bg_highway_front.png", {0.1f, 0}, 3000},
                                         {"bg_highway_way.png", {0.5f, 0}, 4000}};
// The tags 1 to 5 matter beyond lookup: the boss test uses them to find the old layers that have
// to move out of the way.
const std::vector<LayerSpec> kWaterside = {{"bg_mizu_sky.png", {0, 0}, 1},
                                           {"bg_mizu_bill.png", {0.01f, 0}, 2},
                                           {"bg_mizu_back.png", {0.05f, 0}, 3},
                                           {"bg_mizu_ike.png", {0.2f, 0}, 4},
                                           {"bg_mizu_front.png", {0.5f, 0}, 5}};
// Differs from the waterside only in its rearmost picture; tags and ratios are the same, so the
// same checks apply to both.
const std::vector<LayerSpec> kSunset = {{"bg_yuyake.jpg", {0, 0}, 1},
                                        {"bg_mizu_bill.png", {0.01f, 0}, 2},
                                        {"bg_mizu_back.png", {0.05f, 0}, 3},
                                        {"bg_mizu_ike.png", {0.2f, 0}, 4},
                                        {"bg_mizu_front.png", {0.5f, 0}, 5}};
const std::vector<LayerSpec> kGallery = {{"bg_marc_black.jpg", {0, 0}, 1000}};

// The pictures on a gallery layer other than its own two copies.
std::vector<Sprite*> extrasOn(BackGroundSprite* gallery) {
    // Paintings and the easel picture are children of the gallery layer next to its two copies, so
    // they are found by leaving those out.
    std::vector<Sprite*> out;
    for (const auto& child : gallery->getChildren())
        if (child.get() != gallery->getBg1() && child.get() != gallery->getBg2())
            out.push_back(dynamic_cast<Sprite*>(child.get()));
    return out;
}

// Both copies of a scrolling layer sit side by side (or one above the other) and together
// cover the whole screen.
::testing::AssertionResult seamless(const BackGroundSprite& l) {
    const Sprite *a = l.getBg1(), *b = l.getBg2();
    if (!a || !b) return ::testing::AssertionFailure() << "a copy is missing";
    // The axis follows from the ratio: anything without sideways speed is treated as vertical, so
    // only moving layers should be passed in.
    const bool sideways = l.getSpeedRatio().x != 0;
    const float pa = sideways ? a->getPositionX() : a->getPositionY();
    const float pb = sideways ? b->getPositionX() : b->getPositionY();
    const float size = sideways ? kWidth : kHeight;
    const float low = std::min(pa, pb), high = std::max(pa, pb);
    // The copies move separately, so float rounding lets the slowest layers drift apart by a
    // few hundredths of a pixel over a long battle; anything near a pixel would show.
    constexpr float kSlack = 0.05f;
    // Three things must hold: the copies are exactly one picture apart, the lower one starts at or
    // before 0, and the higher one reaches the far edge. Copies at -630 and 10 pass, being 640
    // apart and covering -630 to 650; copies at 5 and 645 fail because 0 to 5 is bare.
    if (std::abs(high - low - size) > kSlack || low > kSlack || high + size < size - kSlack)
        return ::testing::AssertionFailure() << "copies at " << pa << " and " << pb;
    if (sideways && (a->getPositionY() != 0 || b->getPositionY() != 0))
        return ::testing::AssertionFailure() << "a sideways copy left its row";
    return ::testing::AssertionSuccess();
}

// Where the picture's pattern stands after travelling `distance`: the copies' offset modulo
// one picture.
float phase(float position, float size) {
    // fmod keeps the sign of the position, so -10 with a size of 640 gives -10 and is shifted to
    // 630, the same place in the pattern.
    const float p = std::fmod(position, size);
    return p < 0 ? p + size : p;
}

}  // namespace

// Children are drawn in order, so this order is what keeps the log in front of the scenery and the
// scenery in front of the sky.
TEST_F(LineViewTest, BackdropStacksSkyLayersAndLogInThatOrder) {
    play("mission02", "stage01");
    const auto& children = view().getChildren();
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(children[0].get(), view().getSpBack());
    EXPECT_EQ(children[1].get(), view().getBgBase());
    EXPECT_EQ(children[2].get(), view().getSpStampBase());

    const Sprite* sky = view().getSpBack();
    EXPECT_TRUE(shows(sky, "bg_sky.jpg"));
    EXPECT_EQ(sky->getContentSize(), Size(kWidth, kHeight));
    EXPECT_EQ(sky->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(sky->getPosition(), Vec2(320, 568));
    EXPECT_EQ(view().getBgBase()->getContentSize(), Size(1'000'000, 2000));
    EXPECT_EQ(view().getSpStampBase()->getContentSize(), Size(kWidth, kHeight));
    EXPECT_EQ(view().getSpStampBase()->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(view().getSpStampBase()->getPosition(), Vec2(0, 0));
    EXPECT_FLOAT_EQ(view().getStampPositionY(), 550);
    EXPECT_EQ(view().getIndex(), 0);
    // Starting out as if the player had gone last is what gives a first player stamp the longer
    // step.
    EXPECT_TRUE(view().getPrevStampPlayer());
    ASSERT_NE(view().getTimer(), nullptr);
    // The limit is shorter than a frame at 60 per second, so at that rate the scenery steps on
    // every frame.
    EXPECT_FLOAT_EQ(view().getTimer()->getLimitTimer(), 0.01f);
}

TEST_F(LineViewTest, SceneryFollowsTheCurrentMissionAndStage) {
    const struct {
        const char *mission, *stage;  // null: no current mission
        // Refers to the shared tables above, which outlive the test, so nothing is copied per row.
        const std::vector<LayerSpec>& layers;
    } kCases[] = {
        {"mission01", "stage01", kHighway},   {"mission01", "stage02", kWaterside},
        {"mission02", "stage05", kWaterside}, {"mission03", "stage05", kWaterside},
        {"mission04", "stage01", kSunset},    {"mission04", "stage06", kSunset},
        {"mission05", "stage01", kGallery},   {"mission05", "stage07", kGallery},
        {"event01", "stage01", kWaterside},   {nullptr, nullptr, kWaterside},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mission ? std::string(c.mission) + "/" + c.stage : "no mission");
        view_ = nullptr;
        scene_->removeAllChildren();
        // Clears what the previous case selected; without this the case with no mission would
        // inherit event01 and prove nothing.
        gm().setMission(nullptr);
        gm().setStage(nullptr);
        if (c.mission) play(c.mission, c.stage);

        const std::vector<BackGroundSprite*> layers = layersOf(view());
        ASSERT_EQ(layers.size(), c.layers.size());
        for (size_t i = 0; i < layers.size(); ++i) {
            ASSERT_NE(layers[i], nullptr);
            EXPECT_EQ(layers[i]->getTag(), c.layers[i].tag);
            EXPECT_TRUE(shows(layers[i]->getBg1(), c.layers[i].file)) << c.layers[i].file;
            EXPECT_EQ(layers[i]->getSpeedRatio(), c.layers[i].ratio) << c.layers[i].file;
            EXPECT_FALSE(layers[i]->getSelfMove());
            // Stage scenery stands in place from the start; only boss layers begin elsewhere and
            // travel in.
            EXPECT_EQ(layers[i]->getPosition(), Vec2(0, 0));
        }
    }
}

// The final stage hangs one centred picture in the gallery in place of the crossing paintings. It
// shares the gallery layer, so it later fades and disappears with it.
TEST_F(LineViewTest, LastGalleryStageShowsTheEaselPictureAndNoPaintings) {
    play("mission05", "stage07");
    std::vector<Sprite*> extras = extrasOn(layer(view(), 1000));
    ASSERT_EQ(extras.size(), 1u);
    ASSERT_NE(extras[0], nullptr);
    EXPECT_TRUE(shows(extras[0], "st_05_op_02.jpg"));
    EXPECT_EQ(extras[0]->getTag(), 1);
    EXPECT_EQ(extras[0]->getPosition(), Vec2(320, 568));
    EXPECT_EQ(extras[0]->getAnchorPoint(), Vec2(0.5f, 0.5f));
}

TEST_F(LineViewTest, GalleryShowsOnePaintingMorePerStage) {
    const struct {
        const char* stage;
        // Equals the stage number for the stages tried here, while stage99 yields none.
        size_t paintings;
    } kCases[] = {{"stage01", 1}, {"stage03", 3}, {"stage06", 6}, {"stage99", 0}};
    const char* kPictures[] = {"bg_marc_01.png", "bg_marc_02.png", "bg_marc_03.png",
                               "bg_marc_04.png", "bg_marc_05.png", "bg_marc_06.png"};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.stage);
        view_ = nullptr;
        scene_->removeAllChildren();
        play("mission05", c.stage);
        const std::vector<Sprite*> paintings = extrasOn(layer(view(), 1000));
        ASSERT_EQ(paintings.size(), c.paintings);
        for (size_t u = 0; u < paintings.size(); ++u) {
            ASSERT_NE(paintings[u], nullptr);
            // The tag equals the painting's index, which also picks its picture, so the order of
            // creation is fixed.
            EXPECT_EQ(paintings[u]->getTag(), static_cast<int>(u));
            EXPECT_TRUE(shows(paintings[u], kPictures[u]));
            EXPECT_EQ(paintings[u]->getAnchorPoint(), Vec2(1, 0.5f));
            // The anchor is the middle of the right edge, so the painting's right side waits at
            // 1280, a full screen width beyond the visible area's edge.
            EXPECT_EQ(paintings[u]->getPosition(), Vec2(1280, 600));
        }
    }
}

// Stage 3 (index 2): painting u crosses during [7u + 2, 7u + 7] of every 30 s cycle.
TEST_F(LineViewTest, PaintingsCrossOneAfterAnotherAndComeRoundAgain) {
    play("mission05", "stage03");
    const std::vector<Sprite*> paintings = extrasOn(layer(view(), 1000));
    ASSERT_EQ(paintings.size(), 3u);
    constexpr float kDt = 0.05f;
    float now = 0;
    // Advances to an absolute time, so t must not go backwards. The loops below respect this: 1.5,
    // 4.5 and 7.5 for the first painting, 8.5, 11.5 and 14.5 for the second, up to 21.5, then 31.5
    // in the next cycle.
    const auto at = [&](float t) {
        run(t - now, kDt);
        now = t;
    };
    // The second pass, 30 s later, shows that the paintings return on the same timetable.
    for (float cycle : {0.0f, 30.0f}) {
        for (int u = 0; u < 3; ++u) {
            SCOPED_TRACE("cycle at " + std::to_string(cycle) + ", painting " + std::to_string(u));
            const float start = cycle + 7.0f * u + 2;
            at(start - 0.5f);
            EXPECT_FLOAT_EQ(paintings[u]->getPositionX(), 1280);
            at(start + 2.5f);
            // A crossing takes 5 s and carries the right edge from 1280 to 0, so after 2.5 s it is
            // at 640.
            EXPECT_NEAR(paintings[u]->getPositionX(), 640, 1);
            for (int other = 0; other < 3; ++other)
                if (other != u) {
                    // While one painting is halfway across, the others must be waiting at the
                    // start, so two are not seen together.
                    EXPECT_FLOAT_EQ(paintings[other]->getPositionX(), 1280) << other;
                }
            at(start + 5.5f);
            // Half a second after the crossing ends the painting is already back at its starting
            // point, ready for the next cycle.
            EXPECT_FLOAT_EQ(paintings[u]->getPositionX(), 1280);
            EXPECT_FLOAT_EQ(paintings[u]->getPositionY(), 600);
        }
    }
}

// Each step moves a layer by -20 times its ratio; the capped timer allows one step a frame.
TEST_F(LineViewTest, SceneryStepsAtMostOncePerFrame) {
    // One long frame of 0.5 s still gives one step, and ten frames of 1/60 s give ten although
    // 0.167 s holds sixteen limits of 0.01. Frames of 0.004 s have to add up first: nine of them
    // give three steps, and two reach only 0.008 and give none.
    const struct {
        float dt;
        int frames, steps;
    } kCases[] = {{0.5f, 1, 1}, {1.0f / 60, 10, 10}, {0.01f, 4, 4}, {0.004f, 9, 3}, {0.004f, 2, 0}};
    for (const auto& c : kCases) {
        SCOPED_TRACE("dt " + std::to_string(c.dt) + " x " + std::to_string(c.frames));
        view_ = nullptr;
        scene_->removeAllChildren();
        play("mission01", "stage01");
        // Builds the view before time runs, since a view created afterwards would not have
        // scrolled at all.
        view();
        run(c.dt * c.frames, c.dt);
        for (const BackGroundSprite* l : layersOf(view())) {
            // Ten steps move the road by -20 * 0.5 * 10 = -100. The smaller of the two positions
            // is the leading copy, which starts at 0, and these distances are too short for it to
            // wrap round.
            const float expected = -20 * l->getSpeedRatio().x * c.steps;
            EXPECT_NEAR(std::min(l->getBg1()->getPositionX(), l->getBg2()->getPositionX()), expected, 1e-3f)
                << l->getTag();
        }
    }
}

// Over many widths of travel, every scrolling layer of every scenery keeps its two copies
// joined, and the picture moves on by exactly its share of every step.
TEST_F(LineViewTest, ScrollingSceneryNeverShowsASeam) {
    const struct {
        const char *mission, *stage, *change;
    } kCases[] = {
        {"mission01", "stage01", nullptr},     {"mission02", "stage01", nullptr},
        {"mission04", "stage01", nullptr},     {"mission01", "stage02", "lion"},
        {"mission02", "stage05", "marimo"},    {"mission03", "stage05", "madagascar"},
        {"mission04", "stage06", "manjusaka"}, {"mission05", "stage07", "marcchagall"},
    };
    constexpr int kFrames = 1500;  // the fastest layer travels 30000, the slowest 300
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.mission) + "/" + c.stage + (c.change ? std::string(" ") + c.change : ""));
        view_ = nullptr;
        scene_->removeAllChildren();
        play(c.mission, c.stage);
        // The change comes before the layers are collected, so the old layers and the boss's new
        // ones are all followed while they slide into place.
        if (c.change) view().changeBg(c.change);
        struct Start {
            BackGroundSprite* layer;
            float position;
        };
        std::vector<Start> moving;
        for (BackGroundSprite* l : layersOf(view())) {
            const Vec2 r = l->getSpeedRatio();
            // Still layers have no seam to check. This also leaves out the gallery layer, which
            // changeBg removes during the run and whose stored pointer would then dangle.
            if (r.x == 0 && r.y == 0) continue;
            // The copy's position inside its layer is recorded, so the entrance slide of the whole
            // layer does not disturb the sums below.
            moving.push_back({l, r.x != 0 ? l->getBg1()->getPositionX() : l->getBg1()->getPositionY()});
        }
        // Without a moving layer the loops below would pass without having checked anything.
        ASSERT_FALSE(moving.empty());
        for (int frame = 1; frame <= kFrames; ++frame) {
            run(1.0f / 60);
            for (const Start& m : moving) {
                // Checked on every frame because a gap could open for the single frame in which a
                // copy wraps round.
                ASSERT_TRUE(seamless(*m.layer)) << "layer " << m.layer->getTag() << ", frame " << frame;
            }
        }
        for (const Start& m : moving) {
            const Vec2 r = m.layer->getSpeedRatio();
            const bool sideways = r.x != 0;
            const float size = sideways ? kWidth : kHeight;
            // A positive ratio moves a layer left when sideways but up when vertical, hence the
            // differing signs. A ratio of 0.5 gives -15000 over the run, and the vertical 0.2
            // gives +6000.
            const float travelled = sideways ? -20 * r.x * kFrames : 20 * r.y * kFrames;
            const Sprite* bg = m.layer->getBg1();
            const float now = sideways ? bg->getPositionX() : bg->getPositionY();
            const float drift = std::abs(phase(now, size) - phase(m.position + travelled, size));
            // Phases lie on a circle: 0.1 and 639.9 are 0.2 apart, not 639.8, so the shorter way
            // round is the one that counts.
            EXPECT_LT(std::min(drift, size - drift), 0.5f) << "layer " << m.layer->getTag();
        }
    }
}

// The new layers are added on top at their starting points and slide in while the old ones sink
// away. The start is checked before time runs, then one moment on the way, then the end.
TEST_F(LineViewTest, BossSceneryReplacesTheStageScenery) {
    struct NewLayer {
        LayerSpec spec;
        Vec2 start, end;
    };
    struct Where {
        int tag;
        Vec2 at;
    };
    const struct {
        const char *name, *mission, *stage;
        std::vector<NewLayer> added;
        // Empty for the gallery, which has no layers tagged 1 to 5.
        std::optional<Vec2> oldEnd;  // where layers 1 to 5 end up
        // For the lion, layer 1 has done 0.3 of its 0.7 s and stands near -429, while layer 5
        // needs 1.1 s and stands near -273. Layer 5001 has climbed 600 from -1450, and 5005 has
        // not started.
        std::vector<Where> at03;     // positions 0.3 s in: the layers start one after another
    } kCases[] = {
        {"lion",
         "mission01",
         "stage02",
         {{{"bg_malion_bill.png", {0.1f, 0}, 5005}, {0, -1000}, {0, 0}},
          {{"bg_sea_s_03.png", {0.2f, 0}, 5001}, {0, -1450}, {0, -450}},
          {{"bg_sea_s_02.png", {0.4f, 0}, 5002}, {0, -1350}, {0, -350}},
          {{"bg_sea_s_01.png", {0.6f, 0}, 5003}, {0, -1250}, {0, -250}},
          {{"bg_sea_s_00.png", {1.0f, 0}, 5004}, {0, -1150}, {0, -150}}},
         Vec2(0, -1000),
         {{1, {0, -1000 * 0.3f / 0.7f}},
          {5, {0, -1000 * 0.3f / 1.1f}},
          {5001, {0, -850}},
          {5005, {0, -1000}}}},
        {"marimo",
         "mission02",
         "stage05",
         {{{"bg_akanko_base.png", {0, 0}, 5000}, {0, -1000}, {0, 0}},
          {{"bg_akanko_minamo.png", {0.1f, 0}, 5001}, {0, -1500}, {0, 0}},
          {{"bg_akanko_marimo.png", {0, 0.2f}, 5002}, {0, -2000}, {0, 0}},
          {{"bg_akanko_hikari.png", {0.2f, 0}, 5003}, {0, 2000}, {0, 0}}},
         Vec2(0, -1000),
         {{1, {0, -400}}, {5, {0, 0}}, {5000, {0, -400}}, {5003, {0, 2000}}}},
        {"madagascar",
         "mission03",
         "stage05",
         {{{"bg_mada_sky.png", {0.01f, 0}, 5000}, {0, -1000}, {0, 0}},
          {{"bg_mada_tree_back.png", {0.05f, 0}, 5001}, {0, -1000}, {0, 0}},
          {{"bg_mada_tree_front.png", {0.1f, 0}, 5002}, {0, -1000}, {0, 0}},
          {{"bg_mada_ground.png", {0.1f, 0}, 5003}, {0, -1000}, {0, 0}}},
         Vec2(0, -1000),
         {{2, {0, -200}}, {5001, {0, -600}}}},
        {"manjusaka",
         "mission04",
         "stage06",
         {{{"bg_higanbana_sky.png", {0, 0}, 5000}, {0, -1000}, {0, 0}},
          {{"bg_higanbana_kusa.png", {0, 0}, 5001}, {0, -1000}, {0, 0}},
          {{"bg_higanbana_hana_back.png", {0.1f, 0}, 5002}, {1000, 0}, {0, 0}},
          {{"bg_higanbana_hana_front.png", {-0.2f, 0}, 5003}, {-1000, 0}, {0, 0}},
          {{"bg_higanbana_moon.png", {0, 0}, 5004}, {0, -2000}, {0, 0}}},
         Vec2(0, -1000),
         {{5002, {800, 0}}, {5004, {0, -2000}}}},
        {"marcchagall",
         "mission05",
         "stage07",
         {{{"bg_marc.png", {0.01f, 0}, 5000}, {0, 0}, {0, 0}}},
         std::nullopt,
         {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        view_ = nullptr;
        scene_->removeAllChildren();
        play(c.mission, c.stage);
        // Taken before the change, then extended with the new tags; the old layers have to be
        // there still, in their old order.
        std::vector<int> tags = tagsOf(view());
        view().changeBg(c.name);

        for (const NewLayer& n : c.added) tags.push_back(n.spec.tag);
        EXPECT_EQ(tagsOf(view()), tags);  // the new layers are drawn in front of the old ones
        for (const NewLayer& n : c.added) {
            BackGroundSprite* l = layer(view(), n.spec.tag);
            ASSERT_NE(l, nullptr) << n.spec.tag;
            EXPECT_TRUE(shows(l->getBg1(), n.spec.file));
            EXPECT_EQ(l->getSpeedRatio(), n.spec.ratio) << n.spec.file;
            EXPECT_FALSE(l->getSelfMove());
            // The starting position applies at once, so a new layer does not flash at its final
            // place for a frame.
            EXPECT_EQ(l->getPosition(), n.start) << n.spec.file;
        }
        run(0.3f);
        for (const Where& w : c.at03) {
            const Vec2 p = layer(view(), w.tag)->getPosition();
            EXPECT_NEAR(p.x, w.at.x, 1) << "layer " << w.tag << " at 0.3 s";
            EXPECT_NEAR(p.y, w.at.y, 1) << "layer " << w.tag << " at 0.3 s";
        }
        // Makes 1.5 s in all, by which time even the layers that start last have arrived.
        run(1.2f);
        for (const NewLayer& n : c.added) {
            EXPECT_NEAR(layer(view(), n.spec.tag)->getPositionX(), n.end.x, 1e-3f) << n.spec.file;
            EXPECT_NEAR(layer(view(), n.spec.tag)->getPositionY(), n.end.y, 1e-3f) << n.spec.file;
        }
        if (c.oldEnd) {
            for (int tag = 1; tag <= 5; ++tag) {
                // The old layers are moved down, not removed, so they can still be looked up by
                // tag.
                EXPECT_NEAR(layer(view(), tag)->getPositionX(), c.oldEnd->x, 1e-3f) << tag;
                EXPECT_NEAR(layer(view(), tag)->getPositionY(), c.oldEnd->y, 1e-3f) << tag;
            }
        }
    }
}

// The gallery fades away, and is gone then, while the dream painting, tiled with its mirror image, fades in.
TEST_F(LineViewTest, DreamPaintingFadesInOverTheGallery) {
    play("mission05", "stage07");
    // This pointer holds only until the fade ends and the layer is removed; after that the test
    // looks the gallery up by tag again.
    BackGroundSprite* gallery = layer(view(), 1000);
    view().changeBg("marcchagall");
    BackGroundSprite* dream = layer(view(), 5000);
    ASSERT_NE(dream, nullptr);
    EXPECT_FALSE(dream->getBg1()->isFlippedX());
    EXPECT_TRUE(dream->getBg2()->isFlippedX());
    EXPECT_EQ(dream->getBg1()->getOpacity(), 0);
    // Only the first copy fades in. The mirrored second copy is opaque from the start.
    EXPECT_EQ(dream->getBg2()->getOpacity(), 255);

    run(0.15f);
    // Half of the 0.3 s fade has passed, so about 127 of 255 is left.
    EXPECT_NEAR(gallery->getOpacity(), 0.5f * 255, 3);
    for (const Sprite* picture : extrasOn(gallery))
        EXPECT_EQ(picture->getDisplayedOpacity(), gallery->getOpacity());
    // The extra frame lets the removal that follows the finished fade take place.
    run(0.15f + 1.0f / 60);
    EXPECT_EQ(layer(view(), 1000), nullptr);
    // About 0.317 s of a one-second fade have gone by, which makes roughly 81 of 255.
    EXPECT_NEAR(dream->getBg1()->getOpacity(), 0.32f * 255, 3);
    run(0.8f);
    EXPECT_EQ(dream->getBg1()->getOpacity(), 255);
}

// Nothing shows the gallery's pictures once it is gone: they are freed, not kept by the cache.
TEST_F(LineViewTest, TheGallerysPicturesAreFreedWithIt) {
    play("mission05", "stage07");
    BackGroundSprite* gallery = layer(view(), 1000);
    ASSERT_NE(gallery, nullptr);
    // Weak pointers, so that the test does not itself keep the textures alive. They are gathered
    // before the change, while the gallery and its pictures still exist.
    std::vector<WeakPtr<Texture>> pictures{gallery->getBg1()->getTexture()};
    for (Sprite* extra : extrasOn(gallery)) pictures.emplace_back(extra->getTexture());
    ASSERT_EQ(pictures.size(), 2u);  // the wall and the easel
    view().changeBg("marcchagall");
    // Two frames past the 0.3 s fade, so that the layer has been removed and its references let
    // go.
    run(0.3f + 2.0f / 60);
    ASSERT_EQ(layer(view(), 1000), nullptr);
    for (const WeakPtr<Texture>& picture : pictures)
        EXPECT_FALSE(picture) << "a gallery picture is still alive";
    // Asks the cache by file name as well, since an entry left there would mean the picture was
    // still being held for reuse.
    EXPECT_EQ(TextureCache::getInstance()->getTextureForKey("bg_marc_black.jpg"), nullptr);
}

TEST_F(LineViewTest, AnyOtherNameSwapsTheSkyPictureOrKeepsTheSkyWhenThereIsNone) {
    // Names are matched exactly: "Lion" is not the boss scenery "lion", so it is taken for a
    // picture, none is found, and the sky stays.
    const struct {
        const char* name;
        const char* sky;
    } kCases[] = {{"bg_yuyake.jpg", "bg_yuyake.jpg"}, {"Lion", "bg_sky.jpg"}, {"", "bg_sky.jpg"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        view_ = nullptr;
        scene_->removeAllChildren();
        play("mission02", "stage01");
        const std::vector<int> tags = tagsOf(view());
        view().changeBg(c.name);
        // Unlike a boss's name, these add no layers and move none; only the sky node behind them
        // is touched.
        EXPECT_EQ(tagsOf(view()), tags);

        run(0.25f);
        EXPECT_TRUE(shows(view().getSpBack(), "bg_sky.jpg"));  // still turning edge-on
        // The sky narrows to an edge and widens again, and the picture is exchanged while it is
        // thinnest, between 0.25 s and 0.35 s, so the swap is hardly seen. The turn takes place
        // even when the picture stays the same.
        EXPECT_LT(view().getSpBack()->getScaleX(), 0.2f);
        EXPECT_FLOAT_EQ(view().getSpBack()->getScaleY(), 1);
        run(0.1f);
        EXPECT_TRUE(shows(view().getSpBack(), c.sky));
        run(0.3f);
        // At 0.65 s the turn is over, and the sky must be back at full width or the screen's sides
        // would be left uncovered.
        EXPECT_FLOAT_EQ(view().getSpBack()->getScaleX(), 1);
    }
}
