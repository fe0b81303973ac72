/*
 * Holds LevelScriptShared's class-wide page state and its reset, named "LevelScript".
 */
#include "game/previews/PageRecords.h"

#include "engine/class_fields.h"

namespace ct {

CT_CLASS_FIELDS(LevelScriptShared, LevelScriptClassWide, "LevelScript")

}  // namespace ct
