#pragma once

// Every action, for code that builds animations. The rules they share:
// - "By" moves, jumps, curves, turns and scales are relative and stack: each folds what
//   else changed the property since its last update into its start, so two at once add
//   up. Moves, jumps and curves "to" a point stack the same way (their distance is taken
//   when they start); turn/scale/fade/tint "to" set the value and end exactly on it.
// - Every action reads its start values when it starts: at runAction, or when a sequence
//   reaches it.
// - A sequence passes leftover time on within the frame; instant steps that a long frame
//   skips still fire, once each. Repeat restarts its action each round.
// - A step may remove its node, stop its own sequence or run new actions (those first
//   step next frame); nothing after it in the stopped run happens.
#include "engine/action/Action.h"
#include "engine/action/ActionEase.h"
#include "engine/action/BezierBy.h"
#include "engine/action/BezierTo.h"
#include "engine/action/Blink.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/EaseIn.h"
#include "engine/action/EaseInOut.h"
#include "engine/action/EaseOut.h"
#include "engine/action/EaseRate.h"
#include "engine/action/EaseSineIn.h"
#include "engine/action/EaseSineInOut.h"
#include "engine/action/EaseSineOut.h"
#include "engine/action/FadeIn.h"
#include "engine/action/FadeOut.h"
#include "engine/action/FadeTo.h"
#include "engine/action/FlipX.h"
#include "engine/action/FlipY.h"
#include "engine/action/Hide.h"
#include "engine/action/JumpBy.h"
#include "engine/action/JumpTo.h"
#include "engine/action/MoveBy.h"
#include "engine/action/MoveTo.h"
#include "engine/action/Place.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/Repeat.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/RotateBy.h"
#include "engine/action/RotateTo.h"
#include "engine/action/ScaleBy.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/action/Show.h"
#include "engine/action/Spawn.h"
#include "engine/action/SpriteFlip.h"
#include "engine/action/TargetedAction.h"
#include "engine/action/TintBy.h"
#include "engine/action/TintTo.h"
#include "engine/action/ToggleVisibility.h"
