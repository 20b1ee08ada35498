// ServiceSteps.h: the input script's steps that drive the house ads and the network as the player or the network
// would (docs/headless.md): "ads next-load ok|fail TEXT", "ads next-show fail TEXT", "ads click",
// "ads pay MICROS CURRENCY", "ads close", "network none|carrier|local|system".
#pragma once

namespace ovelka {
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

// Hands input the drivers of the services there are (null: none, and its steps log an error).
void DriveServicesFromScripts(input::InputSystem& input, ads::HouseAds* ads, net::Net* network);

}  // namespace ovelka::app
