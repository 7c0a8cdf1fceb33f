#pragma once
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/prefs_store.h"

// A fresh engine per test with an in-memory preference store; the log is read from memory.
class PrefsFixture : public ::testing::Test {
 protected:
  PrefsFixture() { eng.SetPrefs(engine::PrefsStore::InMemory()); }

  engine::PrefsStore& Store() { return *eng.Prefs(); }
  engine::Log& Log() { return eng.GetLog(); }
  std::size_t Errors(std::string_view containing = {}) { return Log().Count(engine::LogLevel::Error, containing); }

  engine::Engine eng{engine::EngineOptions{.seed = engine::Random::DEFAULT_SEED, .consoleLog = false, .clock = nullptr}};
};
