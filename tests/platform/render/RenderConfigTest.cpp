/*
 * Follows render configurations from JSON text to a component's field: parsing, error messages,
 * the shipped assets, the process-wide default and lists of configuration paths in a scene. Bad
 * texts are made from one valid text by changing a single key, so that each error has one cause.
 * Loaded configurations are shared, so several checks compare pointers, not contents. The default
 * outlives a test, so the test that sets it also resets it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/TypeBuilder.h"
#include "platform/render/RenderConfig.h"
#include "SceneSupport.h"
#include "support/SourceAssets.h"

using namespace ovelka;
using namespace ovelka::render;

namespace {

const char* kValid = R"({"name": "Test", "shadowMapSize": 1024, "softShadows": true, "resolutionScale": 0.5,
  "multisampling": 2, "lightCount": 4, "postEffects": {"vignette": true, "filmGrain": false, "lightBeam": false}})";

// kValid with one key's value replaced (or the key removed, for a null replacement).
std::string With(const std::string& key, const nlohmann::json& value) {
    // Parsed anew on each call, so one case's change does not reach the next.
    auto j = nlohmann::json::parse(kValid);
    auto* target = &j;
    std::string k = key;
    // A dot leads into a nested object: "postEffects.bloom" sets key "bloom" inside "postEffects".
    // The text is split at the first dot, so one level of nesting is as deep as this goes.
    if (auto dot = key.find('.'); dot != std::string::npos) {
        target = &j[key.substr(0, dot)];
        k = key.substr(dot + 1);
    }
    // Null marks removal, so this helper cannot produce a key whose value is null. A key that
    // kValid lacks is added, which is how the unknown-key cases are made.
    if (value.is_null()) target->erase(k);
    else (*target)[k] = value;
    return j.dump();
}

// A component with a list of configurations, as the graphics settings keep them.
struct ConfigList : Behaviour {
    std::vector<RenderConfigRef> configs;
    // Scene files and error messages know the field by the name given here, not by the member's
    // name.
    static void Reflect(TypeBuilder<ConfigList>& t) { t.Field("_configs", &ConfigList::configs); }
};

// Resets the default from a destructor, so that it also happens when a failed ASSERT leaves the
// test early.
struct DefaultRestorer {
    ~DefaultRestorer() { SetDefaultRenderConfig(nullptr); }
};

}  // namespace

TEST(RenderConfig, ParsesEveryKey) {
    auto parsed = ParseRenderConfig(kValid, "test.json");
    ASSERT_TRUE(parsed) << parsed.Error();
    const RenderConfig& c = *parsed;
    EXPECT_EQ(c.name, "Test");
    EXPECT_EQ(c.shadowMapSize, 1024);
    EXPECT_TRUE(c.softShadows);
    EXPECT_FLOAT_EQ(c.resolutionScale, 0.5f);
    EXPECT_EQ(c.multisampling, 2);
    EXPECT_EQ(c.lightCount, 4);
    EXPECT_TRUE(c.vignette);
    EXPECT_FALSE(c.filmGrain);
    EXPECT_FALSE(c.lightBeam);
    // 0 is no power of two but is accepted as a shadow map size.
    auto off = ParseRenderConfig(With("shadowMapSize", 0), "test.json");
    ASSERT_TRUE(off) << off.Error();
    EXPECT_EQ(off->shadowMapSize, 0);
}

// The text is a std::string because With returns a temporary that a pointer would outlive; the
// other two members point at literals.
struct BadConfig {
    const char* what;
    std::string text;
    const char* expected;  // part of the error
};

class RenderConfigErrors : public testing::TestWithParam<BadConfig> {};

TEST_P(RenderConfigErrors, NameTheFileAndTheKey) {
    auto parsed = ParseRenderConfig(GetParam().text, "render/Bad.json");
    EXPECT_FALSE(parsed);
    const std::string& error = parsed.Error();
    EXPECT_NE(error.find("render/Bad.json"), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().expected), std::string::npos) << error;
}

// 1000 lies between the powers 512 and 1024 and is refused for that; 8192 is a power of two and is
// still refused, being too large. The "effect" case expects both the outer and the inner key in
// the message.
INSTANTIATE_TEST_SUITE_P(
    Render, RenderConfigErrors,
    testing::Values(BadConfig{"malformed", "{\"name\": ", "malformed JSON"},
                    BadConfig{"not an object", "[1, 2]", "expected an object"},
                    BadConfig{"missing", With("lightCount", nullptr), "key 'lightCount': missing"},
                    BadConfig{"unknown", With("bloom", true), "key 'bloom': unknown key"},
                    BadConfig{"wrong type", With("softShadows", "yes"), "key 'softShadows': expected true or false"},
                    BadConfig{"odd shadow map", With("shadowMapSize", 1000), "key 'shadowMapSize': expected 0 or a power"},
                    BadConfig{"huge shadow map", With("shadowMapSize", 8192), "key 'shadowMapSize'"},
                    BadConfig{"scale", With("resolutionScale", 2.0), "key 'resolutionScale'"},
                    BadConfig{"samples", With("multisampling", 3), "key 'multisampling': expected 0, 2, 4 or 8"},
                    BadConfig{"no lights", With("lightCount", 0), "key 'lightCount'"},
                    BadConfig{"empty name", With("name", ""), "key 'name'"},
                    BadConfig{"effect", With("postEffects.bloom", true), "key 'postEffects': key 'bloom': unknown"},
                    BadConfig{"effect missing", With("postEffects.vignette", nullptr), "key 'vignette': missing"}),
    [](const auto& info) {
        // GoogleTest accepts letters, digits and underscores in these names, so "not an object"
        // becomes "not_an_object". The results must stay distinct. The cast is needed because
        // isalnum is undefined for negative char values.
        std::string n = info.param.what;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(RenderConfig, ShippedConfigurationsLoadAndCostMoreFromLowToHigh) {
    auto loadedLow = LoadRenderConfig(test::SourceAssetDir(), "render/Low.json");
    auto loadedMedium = LoadRenderConfig(test::SourceAssetDir(), "render/Medium.json");
    auto loadedHigh = LoadRenderConfig(test::SourceAssetDir(), "render/High.json");
    ASSERT_TRUE(loadedLow && loadedMedium && loadedHigh)
        << loadedLow.Error() << loadedMedium.Error() << loadedHigh.Error();
    RenderConfigRef low = *loadedLow, medium = *loadedMedium, high = *loadedHigh;
    EXPECT_EQ(low->name, "Low");
    EXPECT_EQ(medium->name, "Medium");
    EXPECT_EQ(high->name, "High");
    EXPECT_EQ(high->assetPath, "render/High.json");
    // Neighbours may be equal in a setting but must not fall. Two pairs are enough, since Low <=
    // Medium and Medium <= High give Low <= High.
    for (auto [a, b] : {std::pair{low, medium}, std::pair{medium, high}}) {
        EXPECT_LE(a->shadowMapSize, b->shadowMapSize);
        EXPECT_LE(a->resolutionScale, b->resolutionScale);
        EXPECT_LE(a->multisampling, b->multisampling);
        EXPECT_LE(a->lightCount, b->lightCount);
    }
    // Strictly less, so that Low and High cannot end up costing the same: equal values would pass
    // all the checks above.
    EXPECT_LT(low->shadowMapSize * low->resolutionScale, high->shadowMapSize * high->resolutionScale);
    // Read once: the same asset is the same configuration wherever it is asked for.
    EXPECT_EQ(*LoadRenderConfig(test::SourceAssetDir(), "render/High.json"), high);
    // A name with no asset behind it must give an error that names the file, not some fallback
    // configuration.
    auto ultra = LoadRenderConfig(test::SourceAssetDir(), "render/Ultra.json");
    EXPECT_FALSE(ultra);
    EXPECT_NE(ultra.Error().find("Ultra.json"), std::string::npos) << ultra.Error();
}

TEST(RenderConfig, DefaultIsProcessWide) {
    DefaultRestorer restore;
    // Kept for the comparison at the end. It is the startup configuration as long as no earlier
    // test has left another default in place.
    const RenderConfigRef startup = DefaultRenderConfig();
    ASSERT_TRUE(startup);
    EXPECT_EQ(startup->name, "Startup");
    auto loaded = LoadRenderConfig(test::SourceAssetDir(), "render/Low.json");
    ASSERT_TRUE(loaded) << loaded.Error();
    RenderConfigRef low = *loaded;
    SetDefaultRenderConfig(low);
    EXPECT_EQ(DefaultRenderConfig(), low);
    // Null brings back the very same startup object; the comparison is of pointers.
    SetDefaultRenderConfig(nullptr);
    EXPECT_EQ(DefaultRenderConfig(), startup);
}

class RenderConfigField : public testing::Test, protected test::SceneFixture {
protected:
    // Assets is static because it runs before the base class, and so the engine, exists. The type
    // must be registered before a scene that names it is loaded; the registry is process-wide, so
    // each test of this fixture registers it again.
    RenderConfigField() : SceneFixture(Assets()) { TypeRegistry::Get().Register<ConfigList>("ConfigList"); }
    // An asset folder with a good and a bad configuration.
    static std::string Assets() {
        // Each test uses the same folder: create_directories accepts one that exists, and the
        // files are written afresh.
        const std::filesystem::path assets = std::filesystem::path(testing::TempDir()) / "render-config-field";
        std::filesystem::create_directories(assets / "render");
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a scene load reads it.
        std::ofstream(assets / "render/Good.json") << kValid;
        std::ofstream(assets / "render/Bad.json") << With("multisampling", 5);
        return assets.string();
    }
    // Takes the JSON array for the field as text and puts it into a scene of one object. The name
    // given last is the one that errors must mention. Returns the base Load's error, empty on
    // success.
    std::string Load(const std::string& configs) {
        return SceneFixture::Load(
            R"({"objects": [{"name": "Settings", "components": [{"type": "ConfigList", "_configs": )" + configs +
                "}]}]}",
            "Settings.json");
    }
};

TEST_F(RenderConfigField, ReadsTheAssetsWhileTheSceneLoads) {
    ASSERT_EQ(Load(R"(["render/Good.json", null])"), "");
    auto* list = engine.scene().FindObjectOfType<ConfigList>();
    ASSERT_TRUE(list);
    // A null entry keeps its place in the list as an empty reference; dropping it would shift the
    // entries after it.
    ASSERT_EQ(list->configs.size(), 2u);
    ASSERT_TRUE(list->configs[0]);
    EXPECT_EQ(list->configs[0]->name, "Test");
    EXPECT_FALSE(list->configs[1]);
    // The field holds the same object that a direct load returns, not a copy of it.
    EXPECT_EQ(list->configs[0], *LoadRenderConfig(engine.AssetDir(), "render/Good.json"));
    // Writing the field gives back the paths, not the contents of the configurations, so what was
    // read comes out unchanged.
    const FieldInfo* f = list->Type()->FindField("_configs");
    EXPECT_EQ(f->write(*list), nlohmann::json::parse(R"(["render/Good.json", null])"));
}

TEST_F(RenderConfigField, WrongConfigurationFailsTheSceneNamingObjectFieldAndFile) {
    // One case each for a file that is not there, a file that does not parse and an entry that is
    // no path. All run in one engine, so anything left from one load would show up in the next.
    for (auto [configs, expected] : {std::pair{R"(["render/Missing.json"])", "does not exist"},
                                     std::pair{R"(["render/Bad.json"])", "key 'multisampling'"},
                                     std::pair{R"([3])", "expected the path of a render configuration"}}) {
        const std::string error = Load(configs);
        EXPECT_NE(error.find("Settings.json"), std::string::npos) << error;
        EXPECT_NE(error.find("object 'Settings'"), std::string::npos) << error;
        EXPECT_NE(error.find("field 'ConfigList._configs'"), std::string::npos) << error;
        EXPECT_NE(error.find(expected), std::string::npos) << error;
        EXPECT_FALSE(engine.scene().FindObjectOfType<ConfigList>(true)) << "nothing of a failed file remains";
    }
}
