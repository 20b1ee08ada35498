// ServicesTypes.h: registers the ads and connectivity behaviours for scene files.
#pragma once

namespace ovelka {
void RegisterServicesTypes();
}
