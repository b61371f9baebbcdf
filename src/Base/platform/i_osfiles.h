// Files, folders and file descriptors as the operating system has them. The
// paths are native ones (I_NativePath has mapped them). The body for POSIX
// systems is posix/i_posixfiles.cpp; another system gets its own body.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Anything at the path, a dangling link included.
bool I_OSPathExists(const std::string& path);
// What the path leads to, links followed.
enum class TOSPathKind { None, File, Directory };
TOSPathKind I_OSPathKind(const std::string& path);
// Every entry name of the folder ("." and ".." too), in the system's order;
// false when the folder cannot be read.
bool I_OSFolderEntries(const std::string& folder, std::vector<std::string>& names);
bool I_OSDeleteFile(const std::string& path);
bool I_OSMakeFolder(const std::string& path);
bool I_OSIsWritable(const std::string& path);
bool I_OSChangeFolder(const std::string& path);
// Empty when it cannot be told.
std::string I_OSCurrentFolder();
// The path with every link, "." and ".." resolved; empty when it cannot be.
std::string I_OSRealPath(const std::string& path);
// True when the stream is a terminal, where a person may answer.
bool I_OSIsTerminal(std::FILE* stream);
// The running program's file, empty when it cannot be told.
std::string I_OSExecutablePath();

// Byte files by descriptor. Mode 0 creates or truncates for reading and
// writing, 1 opens for reading, 2 for reading and writing, 3 creates a new
// file only its owner may read or write (failing when anything is at the
// path), 4 opens a regular file for reading and fails with EINVAL on devices,
// pipes and anything else, without waiting on them; folders never open.
// On failure the answer is -1 and errno says why.
int I_OSOpenFile(const std::string& path, int mode);
void I_OSCloseFile(int fd);
// Moves `count` bytes, repeating interrupted and partial transfers, until all
// moved, the end of the file or an error (left in `error`, else 0).
int32_t I_OSReadFile(int fd, void* buffer, int32_t count, int32_t& error);
int32_t I_OSWriteFile(int fd, const void* buffer, int32_t count, int32_t& error);
// The file's size; false (errno set) when it cannot be read.
bool I_OSFileSize(int fd, int64_t& size);
// The current position, -1 (errno set) on failure.
int64_t I_OSFilePosition(int fd);
// 0 or the error of moving to the absolute position.
int32_t I_OSSeekFile(int fd, int64_t position);
