/*
 * Turns a path into either the whole contents of a regular file or a FileKind with a printable
 * reason. ReadFileText opens first and then asks the descriptor what it is, so the kind belongs to
 * the very file that gets read. When the open or stat itself fails, errno is sorted into a kind
 * instead, and KindOfPath shares that sorting.
 */
#include "engine/file_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace engine {

namespace {

FileKind KindOfMode(mode_t mode) {
  if (S_ISREG(mode)) return FileKind::Regular;
  if (S_ISDIR(mode)) return FileKind::Folder;
  if (S_ISFIFO(mode)) return FileKind::Pipe;
  if (S_ISSOCK(mode)) return FileKind::Socket;
  return FileKind::Device;
}

// After a failed stat or open of `path` with `error`.
FileKind KindOfFailure(const std::filesystem::path& path, int error) {
  if (error == ELOOP) return FileKind::LinkLoop;
  if (error == ENXIO) return FileKind::Socket;  // what open() says of a socket
  if (error != ENOENT && error != ENOTDIR) return FileKind::Unreadable;
  struct stat link {};
  // stat reports ENOENT for a dangling link too, so lstat looks at the last entry itself: a link
  // whose target is gone gives BrokenLink, a path with no entry gives Missing.
  if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) return FileKind::BrokenLink;
  return FileKind::Missing;
}

std::string Problem(FileKind kind, int error) {
  switch (kind) {
    case FileKind::Missing: return "missing file";
    case FileKind::BrokenLink: return "missing file (a symbolic link to nothing)";
    case FileKind::Unreadable: return "unreadable file (" + std::generic_category().message(error) + ")";
    default: return std::string(FileKindName(kind)) + ", not a file";
  }
}

// Leaves text unset, which is what makes Ok() false.
FileText Failed(FileKind kind, int error) {
  FileText out;
  out.kind = kind;
  out.problem = Problem(kind, error);
  return out;
}

}  // namespace

FileKind KindOfPath(const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return KindOfFailure(path, errno);
  return KindOfMode(st.st_mode);
}

const char* FileKindName(FileKind kind) {
  switch (kind) {
    case FileKind::Regular: return "file";
    case FileKind::Folder: return "folder";
    case FileKind::Missing: return "missing";
    case FileKind::BrokenLink: return "symbolic link to nothing";
    case FileKind::LinkLoop: return "symbolic link loop";
    case FileKind::Pipe: return "named pipe (FIFO)";
    case FileKind::Device: return "device";
    case FileKind::Socket: return "socket";
    case FileKind::Unreadable: return "unreadable entry";
  }
  return "?";
}

FileText ReadFileText(const std::filesystem::path& file) {
  // Without blocking: opening a pipe for reading would otherwise wait for a writer.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    // Copied at once, since the lstat in KindOfFailure may overwrite errno before the message is
    // built.
    const int error = errno;
    return Failed(KindOfFailure(file, error), error);
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    const int error = errno;
    ::close(fd);
    return Failed(FileKind::Unreadable, error);
  }
  if (const FileKind kind = KindOfMode(st.st_mode); kind != FileKind::Regular) {
    ::close(fd);
    // Zero will do, because only the Unreadable message uses the error number.
    return Failed(kind, 0);
  }
  std::string text;
  // The size is just a hint for the reserve; the loop below reads until end of file, whatever size
  // was reported.
  if (st.st_size > 0) text.reserve(static_cast<std::size_t>(st.st_size));
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      // A signal interrupted the read before it delivered anything, so repeating it loses no
      // bytes.
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(fd);
      return Failed(FileKind::Unreadable, error);
    }
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  FileText out;
  out.kind = FileKind::Regular;
  // An empty file stores an empty string here, so Ok() is still true for it.
  out.text = std::move(text);
  return out;
}

}  // namespace engine
