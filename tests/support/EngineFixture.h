#pragma once
// A headless engine for tests: fixed 1/60 s frames, no drawing, in-memory settings, a
// recording host, and every class-wide value of the game at its start before and after each test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/Engine.h"
#include "platform/Host.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Settings.h"
#include "platform/UI.h"
#include "scenes/ClassWideValues.h"
#include "services/HostMessages.h"

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Log::SetQuiet(true);
        eng::Log::ClearHistory();
        ResetGameClassWideValues();
        settings = std::make_unique<eng::Settings>("");
        eng::Engine::Options o;
        o.width = 1280;
        o.height = 720;
        engine = std::make_unique<eng::Engine>(o);
        engine->SetHost(&host);
        engine->SetSettings(settings.get());
        engine->random.Seed(1234);
        AllowHostMessages(*engine);
    }
    void TearDown() override {
        engine.reset();
        ResetGameClassWideValues();
    }
    // Loads a scene built by fn right away.
    void Scene(const std::string& name, std::function<void(eng::Engine&)> fn) {
        engine->RegisterScene(name, std::move(fn));
        engine->LoadScene(name);
        engine->ApplyPendingScene();
    }
    // Frames with this frame's input committed first, as the app does.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine->input.Commit();
            engine->Frame();
        }
    }
    // Presses and releases the shown UI object of that name, like a scripted tap.
    void Tap(const std::string& name) {
        std::optional<eng::Vec2> at = eng::TapPoint(*engine, name);
        ASSERT_TRUE(at) << name;
        engine->input.PointerDown(*at);
        Step();
        engine->input.PointerUp();
        Step();
    }
    bool Logged(const std::string& part) const {
        for (auto& l : eng::Log::History())
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::unique_ptr<eng::Settings> settings;
    std::unique_ptr<eng::Engine> engine;
    eng::RecordingHost host;
};

// A fresh temporary folder, removed at the end of the test.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        auto base = std::filesystem::temp_directory_path();
        for (int i = 0;; ++i) {
            path = base / ("varnholt-test-" + std::to_string(::getpid()) + "-" + std::to_string(i));
            if (std::filesystem::create_directory(path)) break;
        }
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string operator/(const std::string& name) const { return (path / name).string(); }
};
