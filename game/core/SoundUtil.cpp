/*
 * Forwards music and effect calls to the AudioEngine together with the volumes held in this
 * object. The play methods send the volume with each call, while the flag setters pass the switch
 * to GameManager, update the volume here and send it at once.
 */
#include "game/core/SoundUtil.h"

#include <memory>

#include "engine/services/AudioEngine.h"
#include "engine/services/Services.h"
#include "game/core/GameManager.h"

namespace bb {
namespace {

// Shared by getInstance() and destroyInstance(); a pointer obtained earlier is dangling once the
// slot is reset.
std::unique_ptr<SoundUtil>& instanceSlot() {
    static std::unique_ptr<SoundUtil> instance;
    return instance;
}

float volumeOf(bool flag) { return flag ? 1.0f : 0.0f; }

}  // namespace

SoundUtil* SoundUtil::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) slot = std::make_unique<SoundUtil>();
    return slot.get();
}

void SoundUtil::destroyInstance() { instanceSlot().reset(); }

void SoundUtil::playBGM(const std::string& file) {
    AudioEngine& audio = Services::audio();
    audio.stopBackgroundMusic();
    audio.playBackgroundMusic(file, true);
    // Music is started even at volume 0.0, so switching it on later only has to raise the volume.
    audio.setBackgroundMusicVolume(getBgmVolume());
}

void SoundUtil::playSE(const std::string& file) {
    AudioEngine& audio = Services::audio();
    audio.playEffect(file, false, 1.0f, 0.0f, 1.0f);
    audio.setEffectsVolume(getSeVolume());
}

void SoundUtil::stopAll() { Services::audio().pauseBackgroundMusic(); }

void SoundUtil::restart() { Services::audio().resumeBackgroundMusic(); }

void SoundUtil::setBgmVolumeFlag(bool flag) {
    GameManager::getInstance()->setBgmVolumeFlag(flag);
    setBgmVolume(volumeOf(flag));
    Services::audio().setBackgroundMusicVolume(getBgmVolume());
}

void SoundUtil::setSeVolumeFlag(bool flag) {
    GameManager::getInstance()->setSeVolumeFlag(flag);
    setSeVolume(volumeOf(flag));
    Services::audio().setEffectsVolume(getSeVolume());
}

}  // namespace bb
