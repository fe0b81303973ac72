#include "platform/web/storage.h"

#include <emscripten.h>

#include "engine/settings.h"

namespace ct::web {

namespace {
bool g_changed = false;  // the store wrote its file since the last write-back began
}

void MountStorage(const std::string& dir) {
  Settings::Store().SetAfterSave([] { g_changed = true; });
  Settings::Store().SetAfterWriteBeside([] { g_changed = true; });
  EM_ASM(
      {
        var dir = UTF8ToString($0);
        if (Module.cubetilesDataDir == dir) return;  // our page mounted it before the start-up
        Module.cubetilesDataDir = dir;
        FS.mkdirTree(dir);
        FS.mount(IDBFS, {}, dir);
        FS.syncfs(
            true, function(err) { Module.cubetilesFsReady = 1; });
      },
      dir.c_str());
}

bool StorageReady() {
  return EM_ASM_INT({ return Module.cubetilesFsReady ? 1 : 0; }) != 0;
}

void FlushStorage() {
  if (!g_changed) return;
  // One write-back at a time: a change during one is written by the next.
  if (EM_ASM_INT({ return Module.cubetilesFsSyncing ? 1 : 0; })) return;
  g_changed = false;
  EM_ASM({
    Module.cubetilesFsSyncing = 1;
    FS.syncfs(
        false, function(err) { Module.cubetilesFsSyncing = 0; });
  });
}

}  // namespace ct::web
