#pragma once

#include <string>

namespace bb {

// The one front for music and sound effects. Volumes are 1.0 or 0.0 from the player's two
// switches; they start at 0.0 until the game manager's load applies the saved switches.
class SoundUtil {
public:
    static SoundUtil* getInstance();
    // Drops the instance so the next getInstance starts fresh (tests).
    static void destroyInstance();

    virtual ~SoundUtil() = default;

    // Kept for callers; nothing else reads them.
    virtual int getCurrentBgmId() const { return currentBgmId_; }
    virtual void setCurrentBgmId(int id) { currentBgmId_ = id; }
    virtual int getCurrentSeId() const { return currentSeId_; }
    virtual void setCurrentSeId(int id) { currentSeId_ = id; }
    virtual float getBgmVolume() const { return bgmVolume_; }
    virtual void setBgmVolume(float volume) { bgmVolume_ = volume; }
    virtual float getSeVolume() const { return seVolume_; }
    virtual void setSeVolume(float volume) { seVolume_ = volume; }

    // Stops the current music and loops file at the music volume.
    void playBGM(const std::string& file);
    // Plays file once at the effects volume.
    void playSE(const std::string& file);
    // Pauses the music; effects already playing go on.
    void stopAll();
    // Resumes the paused music.
    void restart();
    // Saves the switch and applies its volume at once.
    void setBgmVolumeFlag(bool flag);
    void setSeVolumeFlag(bool flag);

private:
    int currentBgmId_ = 0;
    int currentSeId_ = 0;
    float bgmVolume_ = 0.0f;
    float seVolume_ = 0.0f;
};

}  // namespace bb
