#pragma once
// Shared helpers of the data tests: a quiet engine (for the log and the random generator), the
// folders of the shipped and the minimal assets, and a scratch copy to break.
#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "support/shipped_assets.h"

namespace data_test {

inline engine::EngineOptions Quiet(std::uint64_t seed = 1) {
  return engine::EngineOptions{.seed = seed, .consoleLog = false, .clock = nullptr};
}

using test_support::ShippedAssets;
inline std::filesystem::path MinimalAssets() {
  return std::filesystem::path(CABOOSE_SOURCE_DIR) / "tests" / "data" / "fixtures" / "minimal";
}

inline bool LogHas(engine::LogLevel level, std::string_view text) {
  return engine::Log::Current().Contains(level, text);
}

// A private copy of an assets folder, removed again at the end of the test.
class ScratchAssets {
 public:
  explicit ScratchAssets(const std::filesystem::path& from) {
    static std::atomic<int> counter{0};
    root_ = std::filesystem::path(CABOOSE_BINARY_DIR) / "test_data_scratch" /
            (std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    std::filesystem::copy(from, root_, std::filesystem::copy_options::recursive);
  }
  ~ScratchAssets() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  ScratchAssets(const ScratchAssets&) = delete;
  ScratchAssets& operator=(const ScratchAssets&) = delete;

  const std::filesystem::path& Root() const { return root_; }

  nlohmann::json Read(const std::string& relative) const {
    std::ifstream in(root_ / relative);
    return nlohmann::json::parse(in);
  }
  void Write(const std::string& relative, const nlohmann::json& document) const {
    WriteText(relative, document.dump(1));
  }
  void WriteText(const std::string& relative, const std::string& text) const {
    std::filesystem::create_directories((root_ / relative).parent_path());
    std::ofstream(root_ / relative, std::ios::binary) << text;
  }

 private:
  std::filesystem::path root_;
};

}  // namespace data_test
