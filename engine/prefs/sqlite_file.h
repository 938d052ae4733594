// What the SQLite stores of the data directory share: telling a damaged file from a busy or full
// system, and moving a damaged file aside (with its journal) so an empty store can take its place
// and nothing is ever deleted.
#pragma once

#include <filesystem>
#include <string>

namespace eng::sqlite_file {

// Result codes that mean the file itself is damaged or not a store of ours. Everything else (a
// journal that cannot be created or opened, a read error, no space, no inodes) is the
// environment's, and the file stays where it is.
bool IsDamage(int resultCode);

// Renames the file and its journal siblings (-wal, -shm, -journal) to one unused
// "<name>.corrupt-<local date>-<time>[-n]" family. Returns the new name of the main file, or empty
// with *why.
std::filesystem::path MoveAside(const std::filesystem::path& file, std::string* why);

}  // namespace eng::sqlite_file
