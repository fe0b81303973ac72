/*
 * Holds LevelRandScriptShared's class-wide page state and its reset, named "LevelRandScript".
 */
#include "game/previews/PageRecordsRand.h"
#include "engine/class_fields.h"

namespace ct {

CT_CLASS_FIELDS(LevelRandScriptShared, LevelRandScriptClassWide, "LevelRandScript")

}  // namespace ct
