/*
 * Defines the shared selection fields; a reset assigns in place, keeping references valid.
 */
#include "game/menu/Selection.h"

#include "engine/class_fields.h"

namespace ct {

CT_CLASS_FIELDS(Selection, MenuScriptClassWide, "MenuScript")

void Selection::ResetSelection() {
  ResetClassFields();
}

}  // namespace ct
