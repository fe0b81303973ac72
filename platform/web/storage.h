// The browser's storage of the settings folder: an IndexedDB file system mounted on the folder,
// read back once before the first frame and written back after each change of the settings
// store. The only place of the program that talks to IndexedDB; the web runner drives it.
#pragma once

#include <string>

namespace ct::web {

// Mounts the storage on `dir` and starts reading it back; tells the settings store to report
// its writes.
void MountStorage(const std::string& dir);
// The read-back is done: the settings store may open.
bool StorageReady();
// Writes the folder back when the store changed since the last write-back (once per frame).
void FlushStorage();

}  // namespace ct::web
