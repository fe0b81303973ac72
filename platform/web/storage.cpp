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
//
// A page going away may be gone before its transaction commits (a reload right after a match,
// the tab closed): each file the transaction carries is also put in localStorage, which writes
// at once, and taken out again once the transaction has committed. The next start puts back what
// is still there (cubetilesRestore), and the next write-back carries it to IndexedDB.
EM_JS(void, InstallFlush, (), {
  Module.cubetilesFsDirty = 0;
  Module.cubetilesFsWriting = 0;
  Module.cubetilesKept = null;
  var mirrorKey = function(path) {
    return 'cubetiles-file:' + path;
  };
  var mirror = function(path, time, gone) {
    try {
      var m = {t : time};
      if (gone)
        m.gone = 1;
      else
        m.text = FS.readFile(path, {encoding : 'utf8'});
      localStorage.setItem(mirrorKey(path), JSON.stringify(m));
      return true;
    } catch (e) {
      return false;  // no localStorage (a sandboxed frame), or it is full: IndexedDB alone
    }
  };
  var unmirror = function(path, time) {
    try {
      var m = JSON.parse(localStorage.getItem(mirrorKey(path)) || 'null');
      if (m && m.t == time) localStorage.removeItem(mirrorKey(path));
    } catch (e) {
    }
  };
  Module.cubetilesRestore = function() {
    var prefix = mirrorKey(Module.cubetilesDataDir + '/'), kept = Module.cubetilesKept, n = 0;
    try {
      var keys = [];
      for (var i = 0; i < localStorage.length; ++i)
        if (localStorage.key(i).indexOf(prefix) == 0) keys.push(localStorage.key(i));
      keys.forEach(function(key) {
        var path = key.substring(mirrorKey('').length), m = JSON.parse(localStorage.getItem(key));
        // IndexedDB has it already (the page went after the commit, before the copy was let go),
        // or something newer.
        if (!m || (path in kept ? kept[path] >= m.t : m.gone)) {
          localStorage.removeItem(key);
          return;
        }
        if (m.gone) {
          if (FS.analyzePath(path).exists) FS.unlink(path);
        } else {
          FS.writeFile(path, m.text);
          FS.utime(path, m.t, m.t);
        }
        ++n;
      });
    } catch (e) {
      console.warn('warning: settings: a change kept in localStorage could not be put back: ' + e);
    }
    if (n) Module.cubetilesFsDirty = 1;
  };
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
    var mirrored = [];
    Object.keys(set).sort().forEach(function(path) {
      now[path] = set[path].timestamp.getTime();
      if (kept[path] == now[path]) return;
      IDBFS.loadLocalEntry(
          path, function(err, entry) {
            if (!err) store.put(entry, path);
          });
      if (!FS.isDir(set[path].mode) && mirror(path, now[path], false))
        mirrored.push([ path, now[path] ]);
    });
    var gone = Date.now();
    Object.keys(kept).forEach(function(path) {
      if (path in now) return;
      store.delete(path);
      if (mirror(path, gone, true)) mirrored.push([ path, gone ]);
    });
    Module.cubetilesKept = now;
    ++Module.cubetilesFsWriting;
    tx.oncomplete = function() {
      --Module.cubetilesFsWriting;
      mirrored.forEach(function(m) { unmirror(m[0], m[1]); });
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
           if (!Module.cubetilesKept) {
             Module.cubetilesTakeStock();
             Module.cubetilesRestore();
           }
           return 1;
         }) != 0;
}

void FlushStorage() {
  EM_ASM({ Module.cubetilesFlush(); });
}

}  // namespace ct::web
