#pragma once
// Screenshots asked for during a frame (a tester's script), written once that frame's game picture
// is drawn and before anything is drawn over it (the developer options page) or it is shown.
#include <filesystem>
#include <vector>

namespace frontend {

class FrameCapture {
 public:
  void Request(std::filesystem::path file) { pending_.push_back(std::move(file)); }
  bool HasPending() const { return !pending_.empty(); }
  // Writes every requested file from the framebuffer; the number that could not be written
  // (each logged).
  int WritePending(int width, int height);

 private:
  std::vector<std::filesystem::path> pending_;
};

}  // namespace frontend
