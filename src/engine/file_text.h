#pragma once
// Reading an asset or settings file whole, and saying what stands at a path when it is not a file.
//
// The kind is judged on the opened file itself, before anything is read, so a named pipe is never
// waited on (it is opened without blocking and refused), a folder or a device is never read, and
// none of them, nor a chain of symbolic links that loops, is ever called missing.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

enum class FileKind : std::uint8_t {
  Regular,
  Folder,
  Missing,
  BrokenLink,  // a symbolic link to nothing
  LinkLoop,    // symbolic links that lead back to themselves
  Pipe,
  Device,
  Socket,
  Unreadable,  // there, but not to be looked at or read (no permission, an I/O error)
};

// What stands at `path`, following symbolic links; the path is never opened.
FileKind KindOfPath(const std::filesystem::path& path);

// For messages: "file", "folder", "missing", "symbolic link to nothing", "symbolic link loop",
// "named pipe (FIFO)", "device", "socket", "unreadable entry".
const char* FileKindName(FileKind kind);

struct FileText {
  FileKind kind = FileKind::Missing;
  std::optional<std::string> text;  // the whole file; set exactly when it was a file and read
  // When there is no text, what is wrong, to follow a file name: "missing file",
  // "folder, not a file", "named pipe (FIFO), not a file", "unreadable file (Permission denied)".
  std::string problem;

  bool Ok() const { return text.has_value(); }
};

FileText ReadFileText(const std::filesystem::path& file);

}  // namespace engine
