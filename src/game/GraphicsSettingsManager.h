// GraphicsSettingsManager.h: the graphics quality chooser. Fills the drop-down with "Low", "Medium" and "High",
// restores the stored choice and applies a choice by making that render configuration the engine's default, storing
// its index under "GraphicsQuality".
#pragma once

#include <vector>

#include "platform/core/TypeBuilder.h"
#include "platform/render/RenderConfig.h"
#include "platform/ui/Dropdown.h"

namespace ovelka {

class GraphicsSettingsManager : public Behaviour {
public:
    static void Reflect(TypeBuilder<GraphicsSettingsManager>& t);

    static constexpr const char* kSettingKey = "GraphicsQuality";
    // The configurations of the settings scene's list, for the start-up apply: Low, Medium, High.
    static constexpr const char* kQualityAssets[] = {"render/Low.json", "render/Medium.json", "render/High.json"};
    // Applies the stored quality (Low when nothing is stored, as the drop-down shows it) before the first scene, so
    // what renders is what the settings page shows from the first frame of the application. The configuration is
    // process-wide: with an index out of range it goes back to the start-up one, so that what an earlier run in the
    // same process chose does not hold for this one.
    static void ApplyStoredQuality(Engine& engine);

    void Start() override;

    void ApplyGraphicsSetting(int settingIndex);
    void OnDropdownValueChanged();
    // The position of the configuration applied last in _zorvAssets, or -1.
    int GetCurrentSettingIndex() const;

private:
    std::vector<render::RenderConfigRef> _zorvAssets;  // 0: Low, 1: Medium, 2: High
    Ref<ui::Dropdown> _graphicsDropdown;
    render::RenderConfigRef _currentAsset;
};

}  // namespace ovelka
