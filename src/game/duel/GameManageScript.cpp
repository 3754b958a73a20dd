#include "game/duel/GameManageScript.h"
