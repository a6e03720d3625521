#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace bb {

class SC_Main;
class Scene;

// Plays one stage headless with a bot in place of the player, on a throw-away copy of the
// save, with a fixed clock and seeded random sources: the same options give the same result.
class BattleSimulator {
public:
    struct Options {
        std::string mission;  // "mission01"
        std::string stage;    // "stage02"
        uint64_t seed = 0;
        std::string bot = "greedy";   // "greedy": first charged stamp, summon when lit; "idle": nothing
        std::string dataDir;          // a save to start from (read, never written); empty: a new game
        double maxSeconds = 1800;     // battle time before giving up ("unfinished")
        bool decodePictures = false;  // the bot needs only their sizes; measurements want the real work
        std::function<void(uint64_t frame)>
            afterFrame;  // called after each frame, from 0 (the scene entered)
    };

    struct Result {
        std::string outcome;  // "clear", "gameover", "timeout", "unfinished"
        int battlesWon = 0;
        double timeUsed = 0;  // seconds of battle time simulated
        int bearHp = 0;
        std::map<std::string, int> stampsPlayed;
        int damageDealt = 0;
        int damageTaken = 0;
        int moneyEarned = 0;
        std::string toJson() const;
    };

    // "greedy" or "idle".
    static bool isKnownBot(const std::string& name);
    // "MISSION/STAGE" into the options; false for anything else.
    static bool parseStage(const std::string& text, Options& options);
    // Makes that stage of a mission or event the current one (mission state 0); false when the
    // game has no such stage.
    static bool selectStage(const std::string& missionId, const std::string& stageId);
    // One frame of the greedy player: the first charged stamp, and the summon button whenever
    // it is lit.
    static void playGreedy(SC_Main& main);
    // The battle of a running scene, none when it holds no battle.
    static SC_Main* findBattle(Scene& scene);
    // How the battle ended: "clear", "gameover", "timeout" or "unfinished".
    static const char* outcomeOf(const SC_Main& main);
    // For a battle played on its own, with no story or home to go to: whatever would leave the
    // battle for them (the result's home button, a win that hands over to a story) tells onEnd
    // how the battle ended and ends the program.
    static void endPlayOnLeaving(std::function<void(const std::string& outcome)> onEnd);
    // Plays the stage; on an unknown stage or bot, an error text and an empty result.
    static Result run(const Options& options, std::string* error);

    static constexpr float kFrame = 1.0f / 60.0f;
};

}  // namespace bb
