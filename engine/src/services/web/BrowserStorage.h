#pragma once

namespace bb {

// The save folder in the browser is mounted on IndexedDB (app/web/WebMain.cpp mounts it and reads it
// back before the game starts). The SQLite store writes its file in memory; after every transaction
// it writes, writeBackBrowserStorage copies the folder to IndexedDB in one IndexedDB transaction, so
// a reload or a closed tab finds the save as it was before that write or with all of it.
// Rounds never overlap: a write during one asks for another round after it.
void writeBackBrowserStorage();
// False when the read-back failed (private browsing, storage refused): the game then plays from
// memory for this session, and the page has said so.
bool browserStorageIsPersistent();

}  // namespace bb
