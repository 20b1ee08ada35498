// UiTypes.h: registers the UI module's scene types.
#pragma once

namespace ovelka::ui {

void RegisterUiTypes();

}  // namespace ovelka::ui
