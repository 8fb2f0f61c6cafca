// The start-up scene "Varnholt": for now it hands straight over to the main menu; the loading
// screen will live here.
#include "platform/Engine.h"
#include "platform/Render.h"
#include "scenes/Scenes.h"

namespace {

class StartupHandOver : public eng::Component {
public:
    void Start() override { engine().LoadScene("MainMenu"); }
};

}  // namespace

void RegisterStartupScene(eng::Engine& engine) {
    engine.RegisterScene("Varnholt", [](eng::Engine& e) {
        e.CreateObject("Main Camera")->Add<eng::Camera>()->background = eng::Color::Hex(0x4a90d9);
        e.CreateObject("Startup")->Add<StartupHandOver>();
    });
}
