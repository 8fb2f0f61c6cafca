#pragma once
// A fresh headless game for one fuzz input: its own engine over the given store, a recording
// host, the game's scenes and message table, a fixed clock and seed, so that an input replays the
// same way every time.
#include <functional>
#include <string>

#include "economy/DateTimeCode.h"
#include "platform/Engine.h"
#include "platform/Host.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "scenes/ClassWideValues.h"
#include "scenes/Scenes.h"
#include "services/HostMessages.h"

// The scenes an input may start in: the start-up scene, the menu and the match.
inline const char* const kFuzzScenes[] = {"Varnholt", "MainMenu", "GameOnePlayer"};

inline void RunFuzzGame(eng::Settings& store, const std::string& scene,
                        const std::function<void(eng::Engine&)>& play) {
    eng::Log::SetQuiet(true);
    eng::Log::ClearHistory();
    ResetGameClassWideValues();
    {
        eng::RecordingHost host;
        eng::Engine::Options o;
        eng::Engine engine(o);
        engine.SetHost(&host);
        engine.SetSettings(&store);
        engine.random.Seed(7);
        DateTimeCode::StartClockAt({2026, 3, 2, 12, 0, 0}, [&engine] { return engine.time.unscaledTime; });
        RegisterAllScenes(engine);
        engine.LoadScene(scene);
        engine.ApplyPendingScene();
        play(engine);
        DateTimeCode::UseSystemClock();
    }
    ResetGameClassWideValues();
}
