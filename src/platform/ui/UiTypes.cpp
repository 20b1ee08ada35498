/*
 * Adds the UI's component classes to the shared type registry, each under a string name. The name
 * is separate from the class name, so UiImage goes in as "Image" and renaming a class leaves its
 * registered name alone.
 */
#include "UiTypes.h"

#include "Button.h"
#include "Canvas.h"
#include "CanvasGroup.h"
#include "Dropdown.h"
#include "EventSystem.h"
#include "EventTrigger.h"
#include "Image.h"
#include "Slider.h"
#include "Text.h"

namespace ovelka::ui {

void RegisterUiTypes() {
    TypeRegistry& r = TypeRegistry::Get();
    r.Register<RectTransform>("RectTransform");
    r.Register<Canvas>("Canvas");
    r.Register<CanvasGroup>("CanvasGroup");
    r.Register<UiImage>("Image");
    r.Register<Text>("Text");
    r.Register<Button>("Button");
    r.Register<Slider>("Slider");
    r.Register<Dropdown>("Dropdown");
    r.Register<EventTrigger>("EventTrigger");
    r.Register<EventSystem>("EventSystem");
}

}  // namespace ovelka::ui
