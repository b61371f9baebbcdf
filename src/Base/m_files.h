// File and folder helpers. Every name goes through I_NativePath, so '\' and any
// case work. None of these reports an error: failures give false, 0 or empty.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "Base/m_stringlist.h"

class TDStream;

// Trimmed, at most 2047 characters; empty when unset.
std::string GetEnvVar(std::string_view name);

bool IsFile(std::string_view name);
bool IsDirectory(std::string_view name);
void DeleteFileIfExists(std::string_view name);
// One folder; true on success.
bool MakeDir(std::string_view name);
// The folder and its missing parents; failures are ignored.
void MakeDirs(std::string_view name);

// The mask, or "*.*" when it is empty.
std::string DefaultFileMask(std::string_view mask);
// True when a file name matches a mask of '*' and '?' (case-insensitive); a
// mask ending in ".*" also matches names without an extension, so "*.*"
// matches every entry.
bool FileMaskMatches(std::string_view mask, std::string_view name);
// Entry names (without folder) matching the mask's name part in the mask's
// folder, folders and "." and ".." included, sorted case-insensitively (then
// byte for byte) so that results do not depend on the file system.
std::string FirstMatchingFile(std::string_view mask);
std::unique_ptr<TDStringList> ListMatchingFiles(std::string_view mask);

// Mode 0 creates or truncates for reading and writing, 1 opens an existing
// file for reading, 2 an existing file for reading and writing; other modes
// fail without touching the disk. On failure `fd` is -1 and errno says why.
// Folders never open.
bool OpenFileRec(int& fd, std::string_view name, int mode);
// 0 when the file cannot be opened for reading.
int64_t FileSizeByName(std::string_view name);

// A whole file read, but only a regular one of at most `limit` bytes: devices,
// pipes and folders are told from the opened descriptor and never read, so a
// name can not make the reader wait for ever.
enum class TSmallFileRead { Read, Missing, NotRegular, TooLarge, ReadError };
TSmallFileRead ReadSmallRegularFile(std::string_view name, int64_t limit, std::string& bytes);

// True when the name lies below the folder, also once links are followed:
// ".." and links that lead out, dangling links included, make it false, and
// so does a folder that does not exist.
bool IsInsideFolder(std::string_view folder, std::string_view name);
// The whole stream (from 0 to its size) into a new file; the stream's position
// is put back. False when the file cannot be created or fully written.
bool SaveStreamToFile(TDStream& stream, std::string_view name);
