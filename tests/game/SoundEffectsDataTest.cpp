// The effect names and the shipped catalogue.
#include <gtest/gtest.h>

#include <map>

#include "game/SoundEffectsData.h"
#include "support/SourceAssets.h"

using namespace ovelka;

TEST(SoundEffectsData, EffectNamesAreTheValues0To20InOrder) {
    const auto entries = EnumEntries(SoundEffectType{});
    ASSERT_EQ(entries.size(), 21u);
    // Entry i must have the value i, so a gap, a duplicate or a changed order fails here and shows
    // the name concerned.
    for (size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(int32_t(entries[i].first), int32_t(i)) << entries[i].second;
    EXPECT_EQ(EnumName(SoundEffectType(0)), "GlassBottle");
    EXPECT_EQ(EnumName(SoundEffectType(5)), "JumpScare_0");
    EXPECT_EQ(EnumName(SoundEffectType(12)), "TesmiScream");
    EXPECT_EQ(EnumName(SoundEffectType(20)), "OvelkaChase");
}

TEST(SoundEffectsData, TheShippedCatalogueGivesEveryEffectItsOwnClipOnce) {
    const auto loaded = SoundEffectsData::Load(test::SourceAssetDir(), "audio/SoundEffectsData.json");
    ASSERT_TRUE(loaded) << loaded.Error();
    const auto& data = *loaded;
    EXPECT_EQ(data->Path(), "audio/SoundEffectsData.json");
    std::map<SoundEffectType, int> seen;
    for (const SoundEffectsData::SoundEffect& e : data->SoundEffects) {
        const std::string name(EnumName(e.SoundEffectType));
        SCOPED_TRACE(name);
        ++seen[e.SoundEffectType];
        // The path is derived from the name: DoorOpen must use audio/effects/DoorOpen.ogg.
        // Renaming an effect therefore means renaming its file too.
        EXPECT_EQ(e.Clip.path, "audio/effects/" + name + ".ogg");
        EXPECT_GT(e.Volume, 0);
        EXPECT_LE(e.Volume, 2);
    }
    // The map holds a key only for types that occurred. A missing effect lowers the size below 21,
    // while a repeated one leaves the size alone and shows as a count of 2.
    EXPECT_EQ(seen.size(), 21u);
    for (auto& [type, count] : seen) EXPECT_EQ(count, 1) << EnumName(type);
}
