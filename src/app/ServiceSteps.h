// ServiceSteps.h: the input script's steps that drive the house ads and the network as the player or the network
// would (docs/headless.md): "ads next-load ok|fail TEXT", "ads next-show fail TEXT", "ads click",
// "ads pay MICROS CURRENCY", "ads close", "network none|carrier|local|system"; and the app's lifecycle:
// "app background|foreground|context-lost".
#pragma once

namespace ovelka {
class Engine;
namespace ads {
class HouseAds;
}
namespace input {
class InputSystem;
}
namespace net {
class Net;
}
}  // namespace ovelka

namespace ovelka::app {

class Window;

// Hands input the drivers of the services there are (null: none, and its steps log an error).
void DriveServicesFromScripts(input::InputSystem& input, ads::HouseAds* ads, net::Net* network);
// The app steps: background and foreground pause and resume the engine as the system's events do; a context loss
// needs the window's graphics (headless: an error).
void DriveAppFromScripts(input::InputSystem& input, Engine& engine, Window* window);

}  // namespace ovelka::app
