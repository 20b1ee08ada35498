/*
 * Keeps three things in step: the stored quality index, the drop-down and the process-wide render
 * configuration. ApplyStoredQuality works from asset paths and needs no instance, while the
 * instance methods work from the scene's own list. A choice in the drop-down goes through
 * OnDropdownValueChanged to ApplyGraphicsSetting, which switches the configuration and saves the
 * index.
 */
#include "GraphicsSettingsManager.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace ovelka {

void GraphicsSettingsManager::Reflect(TypeBuilder<GraphicsSettingsManager>& t) {
    t.Field("_zorvAssets", &GraphicsSettingsManager::_zorvAssets)
        .Field("_graphicsDropdown", &GraphicsSettingsManager::_graphicsDropdown)
        .Method("ApplyGraphicsSetting", &GraphicsSettingsManager::ApplyGraphicsSetting)
        .Method("OnDropdownValueChanged", &GraphicsSettingsManager::OnDropdownValueChanged)
        .State("currentSettingIndex", &GraphicsSettingsManager::GetCurrentSettingIndex);
}

void GraphicsSettingsManager::ApplyStoredQuality(Engine& engine) {
    Settings& settings = engine.settings();
    // The reset comes first, so that both the early return and a failed load below end with the
    // start-up configuration.
    render::SetDefaultRenderConfig(nullptr);
    const int index = settings.GetInt(kSettingKey, 0);
    // The three paths make 0 to 2 the valid indices; a stored 3 or -1 stops here.
    if (index < 0 || index >= int(std::size(kQualityAssets))) return;
    // A broken configuration is the settings scene's error when it loads; here the game goes on with the start-up one.
    if (auto config = render::LoadRenderConfig(engine.AssetDir(), kQualityAssets[index]))
        render::SetDefaultRenderConfig(*config);
    else
        engine.log().Warning("Graphics quality not applied at start-up, the built-in one is in use: " + config.Error());
}

void GraphicsSettingsManager::Start() {
    ui::Dropdown* dropdown = _graphicsDropdown.Get();
    const int index = engine().settings().GetInt(kSettingKey, 0);
    if (dropdown) {
        dropdown->ClearOptions();
        dropdown->AddOptions({"Low", "Medium", "High"});
        dropdown->SetValue(index);
    }
    // Applied directly rather than through the drop-down, so the stored choice takes effect even
    // without one. The listener is added only afterwards, so filling in the value above does not
    // reach it.
    ApplyGraphicsSetting(index);
    // The lambda holds a Ref instead of a bare this, so a change reported after the manager is
    // gone does nothing.
    if (dropdown) dropdown->OnValueChanged().AddListener([self = Ref<GraphicsSettingsManager>(this)] {
        if (self) self->OnDropdownValueChanged();
    });
}

void GraphicsSettingsManager::ApplyGraphicsSetting(int settingIndex) {
    // A rejected index leaves the current configuration and the stored value as they were.
    if (settingIndex < 0 || settingIndex >= int(_zorvAssets.size())) {
        engine().log().Warning("Invalid graphics setting index!");
        return;
    }
    _currentAsset = _zorvAssets[size_t(settingIndex)];
    render::SetDefaultRenderConfig(_currentAsset);
    engine().settings().SetInt(kSettingKey, settingIndex);
    engine().settings().Save();
}

void GraphicsSettingsManager::OnDropdownValueChanged() {
    if (ui::Dropdown* dropdown = _graphicsDropdown.Get()) ApplyGraphicsSetting(dropdown->Value());
}

int GraphicsSettingsManager::GetCurrentSettingIndex() const {
    if (!_currentAsset) return -1;
    // The search compares configurations, so if the list holds the same one twice the first
    // position is returned.
    auto it = std::find(_zorvAssets.begin(), _zorvAssets.end(), _currentAsset);
    return it == _zorvAssets.end() ? -1 : int(it - _zorvAssets.begin());
}

}  // namespace ovelka
