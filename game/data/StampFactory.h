#pragma once

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "game/data/RefChara.h"
#include "game/data/RefGacha.h"
#include "game/stamps/RefStamp.h"

namespace bb {

// Ids of the bear's stamps: catalogue keys and keys of the owned-copies counter.
inline constexpr char kStampKumaPunch[] = "stamp_kuma_punch";
inline constexpr char kStampKumaKee[] = "stamp_kuma_kee";
inline constexpr char kStampKumaSha[] = "stamp_kuma_sha";
inline constexpr char kStampKumaGuard[] = "stamp_kuma_guard";
inline constexpr char kStampKumaHiraniHirani[] = "stamp_kuma_hiranihirani";
inline constexpr char kStampKumaMagokoro[] = "stamp_kuma_magokoro";
inline constexpr char kStampKumaShikuzan[] = "stamp_kuma_shikuzan";
inline constexpr char kStampKumaTetsuzanko[] = "stamp_kuma_tetsuzanko";
inline constexpr char kStampKumaManta[] = "stamp_kuma_manta";
inline constexpr char kStampKumaStamp[] = "stamp_kuma_stamp";
inline constexpr char kStampKumaRolling[] = "stamp_kuma_rolling";
inline constexpr char kStampKumaShockWave[] = "stamp_kuma_shockwave";
inline constexpr char kStampKumaCoffee[] = "stamp_kuma_coffee";
inline constexpr char kStampKumaSalmonMissile[] = "stamp_kuma_salmon_missile";
inline constexpr char kStampKumaFire[] = "stamp_kuma_fire";
inline constexpr char kStampKumaShower[] = "stamp_kuma_shower";

// A levelled madani is asked for as this prefix followed by its level.
inline constexpr char kMadaniDiffPrefix[] = "madani_diff-";

// Builds characters, stamps and gachas by id from the game's catalogues. Every call builds
// new, independent records; nothing is cached.
class StampFactory {
public:
    static StampFactory* getInstance();

    // None for an id the catalogue does not hold. The record's CharaId is the id as asked.
    RefPtr<RefChara> createChara(const std::string& id);
    // A madani of the level written after the prefix (0 when it cannot be read).
    RefPtr<RefChara> createMadaniDiff(const std::string& id);
    // One of the bear's stamps; none for an unknown id.
    RefPtr<RefStamp> createStamp(const std::string& id);
    // Display name of the stamp's rank; an unknown rank reads as normal.
    std::string getRankString(const RefStamp* stamp) const;
    // A kind that is not offered gives a record with empty texts and zero weights.
    RefPtr<RefGacha> createGacha(StampGacha kind);

    // The ids of the character table, in table order (support tools and tests).
    static std::vector<std::string> charaIds();
    // The ids of the bear's stamps, in matching order (support tools and tests).
    static std::vector<std::string> stampIds();

private:
    StampFactory() = default;
};

}  // namespace bb
