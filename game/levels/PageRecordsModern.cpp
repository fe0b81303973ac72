/*
 * Defines LevelModernScriptShared::classWide, the storage its reference fields are bound to.
 */
#include "engine/class_fields.h"
#include "game/levels/PageRecords.h"

namespace ct {

CT_CLASS_FIELDS(LevelModernScriptShared, LevelModernScriptClassWide, "LevelModernScript")

}  // namespace ct
