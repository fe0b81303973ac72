#include "game/menu/MenuScript.h"

#include "engine/class_fields.h"
namespace ct {

CT_CLASS_FIELDS(MenuScript, MenuScriptClassWide, "MenuScript")

void MenuScript::ResetSelection() {
  ResetClassFields();
}

}  // namespace ct
