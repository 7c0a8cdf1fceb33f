#pragma once
#include <string>
#include <vector>

#include "engine/engine.h"

// A fresh engine per test, quiet on the console; the log stays readable in memory.
class EngineTest : public ::testing::Test {
 protected:
  // Declared before the engine: components may still write to it while the engine tears down.
  std::vector<std::string> j;
  engine::Engine eng{engine::EngineOptions{.seed = 1, .consoleLog = false, .clock = nullptr}};
};

// Records the hooks it receives into a shared journal.
class Recorder : public engine::Component {
 public:
  Recorder(std::vector<std::string>& journal, std::string name) : journal_(journal), name_(std::move(name)) {}
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* hook) { journal_.push_back(name_ + "." + hook); }
  std::vector<std::string>& journal_;
  std::string name_;
};
