// TEMPORARY: placeholder bodies for the SC_Main members of the stamp panel, the allies and the
// buffs, so the battle links and runs before those land. Each goes away as its own source
// (SC_MainStampUi.cpp, SC_MainSummon.cpp, SC_MainBuff.cpp) implements it; delete this file
// once it is empty. Nothing here is the real behaviour: no panel, no allies, no buffs.
#include "game/battle/SC_Main.h"

#include "engine/scene/Sprite.h"

namespace bb {

// --- stamp panel -------------------------------------------------------------------------
RefPtr<Sprite> SC_Main::createPlayerStampUi(RefChara*) { return {}; }
void SC_Main::doAutoStamp(GO_Chara*, float) {}
void SC_Main::chargePlayerStamps(float) {}
bool SC_Main::pressStamp(int) { return false; }

// --- allies ----------------------------------------------------------------------------------
void SC_Main::summonsNakama(GO_Chara*, RefChara*) {}
void SC_Main::updateSummonPower() {}
void SC_Main::isHitNakama(GO_Chara*, GameObject*) {}
void SC_Main::playerVsNakama(GO_Chara*, GO_Chara*) {}
void SC_Main::isRemoveNakama(GO_Chara*) {}
GO_Chara* SC_Main::getNakamaGo(const std::string&) const { return nullptr; }
void SC_Main::chargePlayerSummon(float) {}
void SC_Main::chargeEnemySummon(float, GO_Chara*) {}
void SC_Main::pressNakamaButton() {}

// --- buffs -------------------------------------------------------------------------------------
void SC_Main::addBuff(GO_Chara*, GO_Chara*, RefBuff*) {}
void SC_Main::buff(GO_Chara*, float) {}

}  // namespace bb
