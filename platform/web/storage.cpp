#include "platform/web/storage.h"

#include <emscripten.h>

#include "engine/settings.h"

namespace ct::web {

namespace {

// The write-back lives on the page (Module.cubetilesFlush), not in a frame: a hidden tab runs no
// frames, and a page going away (pagehide) runs none again. So it is one IndexedDB transaction,
// made at once and committed at once, with what changed since the last one (the folder's files
// by their times, as IDBFS keeps them): IDBFS's own syncfs first reads the whole store back,
// and a page that goes meanwhile never writes. Module.cubetilesKept is what IndexedDB holds (path
// to time), as read back at the start and written since.
EM_JS(void, InstallFlush, (), {
  Module.cubetilesFsDirty = 0;
  Module.cubetilesFsWriting = 0;
  Module.cubetilesKept = null;
  var local = function() {
    var set = null;
    IDBFS.getLocalSet(
        {mountpoint : Module.cubetilesDataDir}, function(err, got) {
          if (!err) set = got.entries;
        });
    return set;
  };
  Module.cubetilesTakeStock = function() {
    var set = local();
    Module.cubetilesKept = {};
    for (var path in set) Module.cubetilesKept[path] = set[path].timestamp.getTime();
  };
  Module.cubetilesFlush = function() {
    var db = IDBFS.dbs[Module.cubetilesDataDir];
    var set = Module.cubetilesFsDirty && db && Module.cubetilesKept ? local() : null;
    if (!set) return;
    Module.cubetilesFsDirty = 0;
    var kept = Module.cubetilesKept, now = {}, tx, store;
    try {
      tx = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
      store = tx.objectStore(IDBFS.DB_STORE_NAME);
    } catch (e) {
      // The browser closed the database under us: the IDBFS write-back opens it again.
      delete IDBFS.dbs[Module.cubetilesDataDir];
      ++Module.cubetilesFsWriting;
      FS.syncfs(
          false, function(err) {
            --Module.cubetilesFsWriting;
            if (err)
              console.warn('warning: settings: the browser did not keep the last change: ' + err);
            Module.cubetilesTakeStock();
          });
      return;
    }
    Object.keys(set).sort().forEach(function(path) {
      now[path] = set[path].timestamp.getTime();
      if (kept[path] == now[path]) return;
      IDBFS.loadLocalEntry(
          path, function(err, entry) {
            if (!err) store.put(entry, path);
          });
    });
    Object.keys(kept).forEach(function(path) {
      if (!(path in now)) store.delete(path);
    });
    Module.cubetilesKept = now;
    ++Module.cubetilesFsWriting;
    tx.oncomplete = function() {
      --Module.cubetilesFsWriting;
    };
    tx.onabort = function() {
      --Module.cubetilesFsWriting;
      console.warn('warning: settings: the browser did not keep the last change: ' + tx.error);
      // Written again in full by the next change.
      Module.cubetilesKept = {};
    };
    if (tx.commit) tx.commit();
  };
});

EM_JS(void, MarkChanged, (), { Module.cubetilesFsDirty = 1; });

EM_JS(int, WritingBack, (),
      { return Module.cubetilesFsDirty || Module.cubetilesFsSyncing ? 1 : 0; });

}  // namespace

void MountStorage(const std::string& dir) {
  InstallFlush();
  Settings::Store().SetAfterSave(MarkChanged);
  Settings::Store().SetAfterWriteBeside(MarkChanged);
  Settings::Store().SetWritesPending([] { return WritingBack() != 0; });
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
  // Once read back, the folder holds what IndexedDB does: the write-backs start from there.
  return EM_ASM_INT({
           if (!Module.cubetilesFsReady) return 0;
           if (!Module.cubetilesKept) Module.cubetilesTakeStock();
           return 1;
         }) != 0;
}

void FlushStorage() {
  EM_ASM({ Module.cubetilesFlush(); });
}

}  // namespace ct::web
