/*
 * Checks how the file reader classifies whatever stands at a path and which problem it reports. A
 * table pairs a function that creates one kind of entry with the expected kind and message. Each
 * case gets an empty scratch directory, asks for the kind alone, then reads on another thread, so
 * that a blocked read becomes a failure instead of a hang.
 */
#include "engine/file_text.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>

namespace fs = std::filesystem;

namespace {

// The process id keeps parallel test processes apart, but within one process the name is the same
// each time, so two instances must not be alive together.
class ScratchDir {
 public:
  ScratchDir() : dir_(fs::temp_directory_path() / ("caboose-file-text-" + std::to_string(::getpid()))) {
    // Clears what an earlier run with the same process id may have left behind.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  ~ScratchDir() { fs::remove_all(dir_); }
  fs::path operator/(const std::string& name) const { return dir_ / name; }

 private:
  fs::path dir_;
};

}  // namespace

// Each thing that can stand where a file is expected, with what the reader makes of it.
TEST(FileText, WhatStandsAtThePathIsReportedAsWhatItIs) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    engine::FileKind kind;
    const char* problem;
  };
  // The loop case links to its own bare file name, which resolves in the same folder and so leads
  // back to itself.
  const Case cases[] = {
      {"file", [](const fs::path& p) { std::ofstream(p) << "{\"a\": 1}"; }, engine::FileKind::Regular, ""},
      {"missing", [](const fs::path&) {}, engine::FileKind::Missing, "missing file"},
      {"link to nothing", [](const fs::path& p) { fs::create_symlink(p.parent_path() / "nowhere", p); },
       engine::FileKind::BrokenLink, "missing file (a symbolic link to nothing)"},
      {"link loop", [](const fs::path& p) { fs::create_symlink(p.filename(), p); }, engine::FileKind::LinkLoop,
       "symbolic link loop, not a file"},
      {"folder", [](const fs::path& p) { fs::create_directory(p); }, engine::FileKind::Folder, "folder, not a file"},
      {"named pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, engine::FileKind::Pipe,
       "named pipe (FIFO), not a file"},
      {"socket",
       [](const fs::path& p) {
         const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un addr{};
         addr.sun_family = AF_UNIX;
         // Copies one byte less than the buffer holds, so the zero from the initialiser stays as
         // terminator.
         std::strncpy(addr.sun_path, p.c_str(), sizeof addr.sun_path - 1);
         // Binding creates the entry in the file system, and it remains there after the descriptor
         // is closed. A failed assertion leaves only this lambda, not the whole test.
         ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
         ::close(fd);
       },
       engine::FileKind::Socket, "socket, not a file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    const fs::path path = dir / "settings.json";
    c.make(path);
    EXPECT_EQ(engine::KindOfPath(path), c.kind);
    // A pipe with no writer would hold a blocking open or read forever: the read runs aside and
    // must be done long before that.
    auto read = std::async(std::launch::async, [&path] { return engine::ReadFileText(path); });
    // The future of std::async waits for its thread when destroyed, so leaving the loop body with
    // the read still blocked would hang the test.
    if (read.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
      ADD_FAILURE() << "the read is waiting on the path";
      std::ofstream{path};  // a writer that closes at once: the read sees the end
      continue;
    }
    const engine::FileText text = read.get();
    EXPECT_EQ(text.kind, c.kind);
    EXPECT_EQ(text.problem, c.problem);
    EXPECT_EQ(text.Ok(), c.kind == engine::FileKind::Regular);
    if (text.Ok()) {
      EXPECT_EQ(*text.text, "{\"a\": 1}");
    }
  }
}
