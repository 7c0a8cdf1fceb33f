/*
 * Writes each queued path from the same framebuffer, counting failures and dropping failed
 * requests without retrying.
 */
#include "frontend/frame_capture.h"

#include "frontend/screenshot.h"

namespace frontend {

int FrameCapture::WritePending(int width, int height) {
  int failed = 0;
  for (const auto& file : pending_) {
    if (!WriteFramebufferPng(file, width, height)) ++failed;
  }
  pending_.clear();
  return failed;
}

}  // namespace frontend
