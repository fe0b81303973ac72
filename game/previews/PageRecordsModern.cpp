/*
 * Holds LevelModernScriptShared's class-wide page state and its reset, named "LevelModernScript".
 */
#include "engine/class_fields.h"
#include "game/previews/PageRecords.h"

namespace ct {

CT_CLASS_FIELDS(LevelModernScriptShared, LevelModernScriptClassWide, "LevelModernScript")

}  // namespace ct
